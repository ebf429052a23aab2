#pragma once
// Memory queues: a record buffer `buf` apart from the entries, as the run time's queues.
//
//   struct QclEntry { int32_t CNS; std::string CLASIFICA; ... };
//   q::Queue<QclEntry> QCL;
//   QCL.buf.CNS = 1; QCL.add({&QclEntry::CNS});   // add in key order
//   if (QCL.get(3)) QCL.buf ...                     // get by 1-based position
//
// get copies an entry into the buffer; put writes the buffer back over the entry last read
// or added; editing the buffer alone changes no entry. A get that finds nothing, and a
// put or del with no current entry, set error 30 (kNotFound) and leave the buffer as it was.
//
// Each operation locks the queue, so a process-wide queue can be used from several threads;
// a sequence of operations (a get then a put) is not atomic, and the buffer itself is not
// guarded: threads that share a queue must not touch its buffer at the same time.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/queue/field.h"
#include "platform/queue/key_index.h"
#include "platform/queue/rows.h"

namespace q {

inline constexpr int kOk = 0;
inline constexpr int kNotFound = 30;

// The run time's text for an error code ("Entry Not Found" for 30).
std::string error_text(int code);

template <class E>
class Queue {
 public:
  E buf{};

  Queue() = default;
  Queue(const Queue&) = delete;
  Queue& operator=(const Queue&) = delete;

  // The buffer as a new last entry.
  void add() {
    std::lock_guard lock(m_);
    const auto h = rows_.insert(rows_.size(), buf);
    current_ = rows_.size();
    keep_order_at(current_ - 1);
    index_.appended(h);
    ok();
  }

  // The buffer as a new entry after every entry that does not sort after it in order.
  void add(const Order<E>& order) {
    std::lock_guard lock(m_);
    adopt(order);
    const size_t at = insert_point(order, buf);
    const auto h = rows_.insert(at, buf);
    current_ = at + 1;
    keep_order_at(at);
    if (current_ == rows_.size())
      index_.appended(h);
    else
      index_.forget();
    ok();
  }

  // The entry at a 1-based position into the buffer.
  bool get(int position) {
    std::lock_guard lock(m_);
    if (position < 1 || static_cast<size_t>(position) > rows_.size()) return fail();
    buf = rows_.at(static_cast<size_t>(position) - 1);
    current_ = static_cast<size_t>(position);
    return ok();
  }

  // The first entry whose key fields equal the buffer's.
  bool get(const Order<E>& key) {
    std::lock_guard lock(m_);
    if (!is_prefix(key)) adopt(key);
    const size_t at = is_prefix(key) ? find(key) : index_.find(rows_, key, buf);
    if (at == rows_.size()) return fail();
    buf = rows_.at(at);
    current_ = at + 1;
    return ok();
  }

  // The buffer back over the current entry, in its place.
  bool put() {
    std::lock_guard lock(m_);
    if (!has_current()) return fail();
    index_.changing(rows_.at(current_ - 1), buf);
    rows_.at(current_ - 1) = buf;
    keep_order_at(current_ - 1);
    not_in_order_.clear();
    return ok();
  }

  // The buffer back over the current entry, which moves to its place in order (it stays
  // where it is when it still fits there).
  bool put(const Order<E>& order) {
    std::lock_guard lock(m_);
    if (!has_current()) return fail();
    size_t at = current_ - 1;
    index_.changing(rows_.at(at), buf);
    rows_.at(at) = buf;
    not_in_order_.clear();
    const bool fits = (at == 0 || !before(order, rows_.at(at), rows_.at(at - 1))) &&
                      (at + 1 == rows_.size() || !before(order, rows_.at(at + 1), rows_.at(at)));
    if (!fits) {
      E row = rows_.erase(at);
      index_.forget();
      adopt(order);
      at = insert_point(order, row);
      rows_.insert(at, std::move(row));
      current_ = at + 1;
    }
    keep_order_at(at);
    return ok();
  }

  // Deletes the current entry; no entry is current afterwards.
  bool del() {
    std::lock_guard lock(m_);
    if (!has_current()) return fail();
    index_.erasing(rows_.handle(current_ - 1));
    rows_.erase(current_ - 1);
    current_ = 0;
    not_in_order_.clear();
    return ok();
  }

  // Stable: entries equal on every field keep their relative order.
  void sort(const Order<E>& order) {
    std::lock_guard lock(m_);
    rows_.stable_sort([&](const E& a, const E& b) { return before(order, a, b); });
    sorted_by_ = order;
    index_.forget();
    not_in_order_.clear();
    current_ = 0;
    ok();
  }

  int records() const {
    std::lock_guard lock(m_);
    return static_cast<int>(rows_.size());
  }

  // Position of the entry last read, added or written (0 when none).
  int pointer() const {
    std::lock_guard lock(m_);
    return static_cast<int>(current_);
  }

  // Removes every entry; the buffer keeps its values.
  void free() {
    std::lock_guard lock(m_);
    rows_.clear();
    current_ = 0;
    sorted_by_.clear();
    index_.forget();
    not_in_order_.clear();
    ok();
  }

  // A copy of the entries in queue order, for lists and exports; buffer and position stay.
  std::vector<E> entries() const {
    std::lock_guard lock(m_);
    std::vector<E> out;
    out.reserve(rows_.size());
    rows_.each([&](const E& e) { out.push_back(e); });
    return out;
  }

  int error_code() const { return error_.load(); }
  std::string error() const { return error_text(error_.load()); }

 private:
  static bool before(const Order<E>& order, const E& a, const E& b) {
    for (const Field<E>& f : order)
      if (const int c = f.compare(a, b)) return c < 0;
    return false;
  }

  // The place after the last entry that does not sort after e: a binary search when the
  // queue is known to be in this order, otherwise the first entry that sorts after e.
  size_t insert_point(const Order<E>& order, const E& e) const {
    if (order == sorted_by_)
      return rows_.partition_point([&](const E& r) { return !before(order, e, r); });
    return rows_.find_if([&](const E& r) { return before(order, e, r); });
  }

  // Index of the first entry equal to the buffer on a key made of the leading fields of the
  // queue's known order: a binary search; rows_.size() when none.
  size_t find(const Order<E>& key) const {
    const auto equal = [&](const E& r) {
      return std::all_of(key.begin(), key.end(),
                         [&](const Field<E>& f) { return f.equal(r, buf); });
    };
    if (is_prefix(key)) {
      const Order<E> lead(sorted_by_.begin(),
                          sorted_by_.begin() + static_cast<std::ptrdiff_t>(key.size()));
      const size_t at = rows_.partition_point([&](const E& r) { return before(lead, r, buf); });
      return at < rows_.size() && equal(rows_.at(at)) ? at : rows_.size();
    }
    return rows_.size();
  }

  bool is_prefix(const Order<E>& key) const {
    if (key.empty() || key.size() > sorted_by_.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
      if (!key[i].same_field(sorted_by_[i])) return false;
    return true;
  }

  // Takes order as the known order when the entries are in it: one scan, after which
  // adds and gets in that order search instead of scanning. An order the entries were found
  // out of is not scanned again until a change could have put them in it (adds cannot).
  void adopt(const Order<E>& order) {
    if (order.empty() || order == sorted_by_ || order == not_in_order_) return;
    const E* last = nullptr;
    bool sorted = true;
    rows_.each([&](const E& e) {
      if (sorted && last && before(order, e, *last)) sorted = false;
      last = &e;
    });
    if (sorted)
      sorted_by_ = order;
    else
      not_in_order_ = order;
  }

  // Forgets the known order when the entry at i broke it.
  void keep_order_at(size_t i) {
    if (sorted_by_.empty()) return;
    if ((i > 0 && before(sorted_by_, rows_.at(i), rows_.at(i - 1))) ||
        (i + 1 < rows_.size() && before(sorted_by_, rows_.at(i + 1), rows_.at(i))))
      sorted_by_.clear();
  }

  bool has_current() const { return current_ >= 1 && current_ <= rows_.size(); }
  bool ok() {
    error_.store(kOk);
    return true;
  }
  bool fail() {
    error_.store(kNotFound);
    return false;
  }

  mutable std::mutex m_;
  detail::Rows<E> rows_;
  size_t current_ = 0;     // 1-based; 0 = no current entry
  Order<E> sorted_by_;     // an order the entries are known to be in
  Order<E> not_in_order_;  // an order they were found out of, since the last change
  detail::KeyIndex<E> index_;
  std::atomic<int> error_{kOk};
};

}  // namespace q
