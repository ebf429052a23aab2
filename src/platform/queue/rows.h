#pragma once
// The entries of a queue: pointers held in blocks of a few hundred, so that an insert or a
// delete anywhere moves one block's pointers, not the whole queue's, and positions and
// ordered searches stay cheap for queues of 100,000 entries.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace q::detail {

template <class T>
class Rows {
 public:
  using Ptr = std::unique_ptr<T>;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& at(size_t i) {
    auto [b, k] = locate(i);
    return *blocks_[b][k];
  }
  const T& at(size_t i) const { return const_cast<Rows*>(this)->at(i); }

  void insert(size_t i, Ptr p) {
    if (blocks_.empty()) blocks_.emplace_back();
    auto [b, k] = i == size_ ? std::pair{blocks_.size() - 1, blocks_.back().size()} : locate(i);
    auto& block = blocks_[b];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(k), std::move(p));
    ++size_;
    if (block.size() > 2 * kBlock) {
      std::vector<Ptr> tail(std::make_move_iterator(block.begin() + kBlock),
                            std::make_move_iterator(block.end()));
      block.resize(kBlock);
      blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(tail));
    }
  }

  Ptr erase(size_t i) {
    auto [b, k] = locate(i);
    auto& block = blocks_[b];
    Ptr p = std::move(block[k]);
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(k));
    if (block.empty()) blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
    --size_;
    return p;
  }

  void clear() {
    blocks_.clear();
    size_ = 0;
  }

  // The first position whose entry fails pred, which must hold for a leading run only.
  template <class Pred>
  size_t partition_point(Pred pred) const {
    size_t before = 0, b = 0;
    for (; b < blocks_.size() && pred(*blocks_[b].back()); ++b) before += blocks_[b].size();
    if (b == blocks_.size()) return size_;
    const auto& block = blocks_[b];
    const auto it =
        std::partition_point(block.begin(), block.end(), [&](const Ptr& p) { return pred(*p); });
    return before + static_cast<size_t>(it - block.begin());
  }

  // The first position whose entry meets pred (size() when none), in one pass.
  template <class Pred>
  size_t find_if(Pred pred) const {
    size_t i = 0;
    for (const auto& block : blocks_)
      for (const auto& p : block) {
        if (pred(*p)) return i;
        ++i;
      }
    return size_;
  }

  template <class F>
  void each(F f) const {
    for (const auto& block : blocks_)
      for (const auto& p : block) f(*p);
  }

  // Reorders every entry by a stable sort.
  template <class Less>
  void stable_sort(Less less) {
    std::vector<Ptr> all;
    all.reserve(size_);
    for (auto& block : blocks_)
      for (auto& p : block) all.push_back(std::move(p));
    std::stable_sort(all.begin(), all.end(),
                     [&](const Ptr& a, const Ptr& b) { return less(*a, *b); });
    blocks_.clear();
    for (size_t i = 0; i < all.size(); i += kBlock) {
      const size_t end = std::min(all.size(), i + kBlock);
      blocks_.emplace_back(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(i)),
                           std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
    }
  }

 private:
  static constexpr size_t kBlock = 256;

  std::pair<size_t, size_t> locate(size_t i) const {
    size_t b = 0;
    while (i >= blocks_[b].size()) i -= blocks_[b++].size();
    return {b, i};
  }

  std::vector<std::vector<Ptr>> blocks_;
  size_t size_ = 0;
};

}  // namespace q::detail
