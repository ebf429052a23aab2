#pragma once
// The entries of a queue, in blocks of a few hundred: an insert or a delete anywhere moves one
// block's pointers, not the whole queue's. A tree of block sizes finds a position's block in
// O(log n), so appends, reads by position and ordered searches stay cheap for a million
// entries, and each entry knows its block, so that its position is found from the entry.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace q::detail {

template <class T>
class Rows {
  struct Block;
  struct Node {
    T value;
    Block* owner = nullptr;
  };
  struct Block {
    std::vector<std::unique_ptr<Node>> items;
    size_t index = 0;  // in blocks_
  };

 public:
  // An entry, stable while it stays in the rows.
  using Handle = Node*;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  T& at(size_t i) { return handle(i)->value; }
  const T& at(size_t i) const { return const_cast<Rows*>(this)->at(i); }
  Handle handle(size_t i) {
    auto [b, k] = locate(i);
    return blocks_[b]->items[k].get();
  }
  static T& value(Handle h) { return h->value; }
  static const T& value(const Node* h) { return h->value; }
  size_t position(const Node* h) const {
    const auto& items = h->owner->items;
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const std::unique_ptr<Node>& n) { return n.get() == h; });
    return prefix(h->owner->index) + static_cast<size_t>(it - items.begin());
  }

  Handle insert(size_t i, T value) {
    auto node = std::make_unique<Node>(Node{std::move(value), nullptr});
    Handle h = node.get();
    if (i == size_) {
      if (blocks_.empty() || blocks_.back()->items.size() >= kBlock) push_block();
      Block& last = *blocks_.back();
      node->owner = &last;
      last.items.push_back(std::move(node));
      grow(last.index, 1);
      ++size_;
      return h;
    }
    auto [b, k] = locate(i);
    Block& block = *blocks_[b];
    node->owner = &block;
    block.items.insert(block.items.begin() + static_cast<std::ptrdiff_t>(k), std::move(node));
    ++size_;
    if (block.items.size() <= 2 * kBlock) {
      grow(b, 1);
      return h;
    }
    auto tail = std::make_unique<Block>();
    tail->items.assign(std::make_move_iterator(block.items.begin() + kBlock),
                       std::make_move_iterator(block.items.end()));
    block.items.resize(kBlock);
    for (auto& n : tail->items) n->owner = tail.get();
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, std::move(tail));
    rebuild();
    return h;
  }

  T erase(size_t i) {
    auto [b, k] = locate(i);
    Block& block = *blocks_[b];
    T value = std::move(block.items[k]->value);
    block.items.erase(block.items.begin() + static_cast<std::ptrdiff_t>(k));
    --size_;
    if (block.items.empty()) {
      blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
      rebuild();
    } else {
      grow(b, -1);
    }
    return value;
  }

  void clear() {
    blocks_.clear();
    tree_.clear();
    size_ = 0;
  }

  // The first position whose entry fails pred, which must hold for a leading run only.
  template <class Pred>
  size_t partition_point(Pred pred) const {
    size_t lo = 0, hi = blocks_.size();
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (pred(blocks_[mid]->items.back()->value))
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo == blocks_.size()) return size_;
    const auto& items = blocks_[lo]->items;
    const auto it = std::partition_point(
        items.begin(), items.end(), [&](const std::unique_ptr<Node>& n) { return pred(n->value); });
    return prefix(lo) + static_cast<size_t>(it - items.begin());
  }

  // The first position whose entry meets pred (size() when none), in one pass.
  template <class Pred>
  size_t find_if(Pred pred) const {
    size_t i = 0;
    for (const auto& block : blocks_)
      for (const auto& n : block->items) {
        if (pred(n->value)) return i;
        ++i;
      }
    return size_;
  }

  template <class F>
  void each(F f) const {
    for (const auto& block : blocks_)
      for (const auto& n : block->items) f(static_cast<const T&>(n->value));
  }
  // The entries in order, as handles.
  template <class F>
  void each_handle(F f) {
    for (const auto& block : blocks_)
      for (const auto& n : block->items) f(n.get());
  }

  // Reorders every entry by a stable sort.
  template <class Less>
  void stable_sort(Less less) {
    std::vector<std::unique_ptr<Node>> all;
    all.reserve(size_);
    for (auto& block : blocks_)
      for (auto& n : block->items) all.push_back(std::move(n));
    std::stable_sort(all.begin(), all.end(),
                     [&](const std::unique_ptr<Node>& a, const std::unique_ptr<Node>& b) {
                       return less(a->value, b->value);
                     });
    blocks_.clear();
    for (size_t i = 0; i < all.size(); i += kBlock) {
      auto block = std::make_unique<Block>();
      const size_t end = std::min(all.size(), i + kBlock);
      for (size_t j = i; j < end; ++j) {
        all[j]->owner = block.get();
        block->items.push_back(std::move(all[j]));
      }
      blocks_.push_back(std::move(block));
    }
    rebuild();
  }

 private:
  static constexpr size_t kBlock = 256;

  // The tree: tree_[j] (1-based) holds the entries of blocks j - lowbit(j) .. j - 1.
  static size_t low_bit(size_t j) { return j & (~j + 1); }

  // Entries in the blocks before block b.
  size_t prefix(size_t b) const {
    size_t sum = 0;
    for (size_t j = b; j > 0; j -= low_bit(j)) sum += tree_[j];
    return sum;
  }

  void grow(size_t b, long delta) {
    for (size_t j = b + 1; j < tree_.size(); j += low_bit(j))
      tree_[j] = static_cast<size_t>(static_cast<long>(tree_[j]) + delta);
  }

  // An empty block at the end, its tree node made from the blocks it covers.
  void push_block() {
    auto block = std::make_unique<Block>();
    block->index = blocks_.size();
    blocks_.push_back(std::move(block));
    if (tree_.empty()) tree_.push_back(0);
    const size_t j = tree_.size();
    tree_.push_back(prefix(j - 1) - prefix(j - low_bit(j)));
  }

  void rebuild() {
    tree_.assign(blocks_.size() + 1, 0);
    for (size_t b = 0; b < blocks_.size(); ++b) {
      blocks_[b]->index = b;
      const size_t j = b + 1;
      tree_[j] += blocks_[b]->items.size();
      if (const size_t up = j + low_bit(j); up < tree_.size()) tree_[up] += tree_[j];
    }
  }

  // The block of position i and the place in it: a descent of the tree. Blocks are never
  // empty, so the block is the last one whose start is at most i.
  std::pair<size_t, size_t> locate(size_t i) const {
    size_t pos = 0;
    size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2)
      if (pos + step < tree_.size() && tree_[pos + step] <= i) {
        pos += step;
        i -= tree_[pos];
      }
    return {pos, i};
  }

  std::vector<std::unique_ptr<Block>> blocks_;
  std::vector<size_t> tree_;  // index 0 unused
  size_t size_ = 0;
};

}  // namespace q::detail
