#pragma once
// The entries of a queue ordered by a key that is not the queue's own order, for keyed reads:
// built at the first read by that key, kept up to date by appends, deletions and changes that
// leave the key alone, and built again after any other change. Entries equal on the key keep
// their queue order, so a read finds the first of them.
#include <algorithm>
#include <cstddef>
#include <set>
#include <vector>

#include "platform/queue/field.h"
#include "platform/queue/rows.h"

namespace q::detail {

template <class E>
class KeyIndex {
  using Handle = typename Rows<E>::Handle;

  struct Less {
    using is_transparent = void;
    const Order<E>* key;
    int compare(const E& a, const E& b) const {
      for (const Field<E>& f : *key)
        if (const int c = f.compare(a, b)) return c;
      return 0;
    }
    bool operator()(Handle a, Handle b) const {
      return compare(Rows<E>::value(a), Rows<E>::value(b)) < 0;
    }
    bool operator()(Handle a, const E& b) const { return compare(Rows<E>::value(a), b) < 0; }
    bool operator()(const E& a, Handle b) const { return compare(a, Rows<E>::value(b)) < 0; }
  };

 public:
  KeyIndex() = default;
  KeyIndex(const KeyIndex&) = delete;
  KeyIndex& operator=(const KeyIndex&) = delete;

  // Position of the first entry equal to probe on key; rows.size() when none.
  size_t find(Rows<E>& rows, const Order<E>& key, const E& probe) {
    if (!built_ || !(key_ == key)) build(rows, key);
    const auto it = set_.lower_bound(probe);
    if (it == set_.end() || Less{&key_}.compare(Rows<E>::value(*it), probe) != 0)
      return rows.size();
    return rows.position(*it);
  }

  void appended(Handle h) {
    if (built_) set_.insert(set_.end(), h);
  }
  // Before the entry is overwritten with next.
  void changing(const E& now, const E& next) {
    if (built_ && Less{&key_}.compare(now, next) != 0) forget();
  }
  void erasing(Handle h) {
    if (!built_) return;
    auto [from, to] = set_.equal_range(h);
    const auto it = std::find(from, to, h);
    if (it != to) set_.erase(it);
  }
  void forget() {
    built_ = false;
    set_.clear();
  }

 private:
  void build(Rows<E>& rows, const Order<E>& key) {
    set_.clear();
    key_ = key;
    // Sorted first (stably, so equal keys keep their queue order), then each placed at
    // the end of the set, which costs no search.
    std::vector<Handle> all;
    all.reserve(rows.size());
    rows.each_handle([&](Handle h) { all.push_back(h); });
    std::stable_sort(all.begin(), all.end(), Less{&key_});
    for (Handle h : all) set_.insert(set_.end(), h);
    built_ = true;
  }

  Order<E> key_;
  std::multiset<Handle, Less> set_{Less{&key_}};
  bool built_ = false;
};

}  // namespace q::detail
