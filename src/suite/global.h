#pragma once
// Holders for the process-wide globals. Every thread reads and writes them, last writer
// wins; the mutex only keeps a read from seeing half a write.
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/rt/text.h"

namespace suite {

template <class T>
class Global {
 public:
  Global() = default;
  explicit Global(T v) : v_(std::move(v)) {}
  Global(const Global&) = delete;
  Global& operator=(const Global& o) {
    set(o.get());
    return *this;
  }

  T get() const {
    std::lock_guard lock(m_);
    return v_;
  }
  void set(T v) {
    std::lock_guard lock(m_);
    v_ = std::move(v);
  }
  operator T() const { return get(); }
  Global& operator=(T v) {
    set(std::move(v));
    return *this;
  }
  // Read-modify-write in one step: f gets the value by reference under the lock.
  template <class F>
  decltype(auto) update(F&& f) {
    std::lock_guard lock(m_);
    return std::forward<F>(f)(v_);
  }
  template <class V>
  requires std::is_arithmetic_v<T> && std::is_arithmetic_v<V> Global& operator+=(V v) {
    update([&](T& x) { x = static_cast<T>(x + v); });
    return *this;
  }

 private:
  mutable std::mutex m_;
  T v_{};
};

// A text global of a declared size in characters: assignment cuts to it, comparison
// ignores trailing blanks (as the text fields of the records do).
class GlobalText {
 public:
  explicit GlobalText(size_t chars, std::string_view init = {})
      : chars_(chars), v_(rt::cut(init, chars)) {}
  GlobalText(const GlobalText&) = delete;
  GlobalText& operator=(const GlobalText& o) { return *this = o.get(); }

  size_t capacity() const { return chars_; }
  std::string get() const {  // as stored
    std::lock_guard lock(m_);
    return v_;
  }
  std::string text() const { return rt::clip(get()); }  // trailing blanks removed
  void set(std::string_view s) {
    std::string cut = rt::cut(s, chars_);
    std::lock_guard lock(m_);
    v_ = std::move(cut);
  }
  void clear() { set({}); }
  bool empty() const { return text().empty(); }  // blank or empty
  operator std::string() const { return get(); }
  GlobalText& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  GlobalText& operator=(const std::string& s) { return *this = std::string_view(s); }
  GlobalText& operator=(const char* s) { return *this = std::string_view(s); }
  bool operator==(std::string_view s) const { return rt::equal_clipped(get(), s); }
  bool operator==(const std::string& s) const { return *this == std::string_view(s); }
  bool operator==(const char* s) const { return *this == std::string_view(s); }

 private:
  size_t chars_;
  mutable std::mutex m_;
  std::string v_;
};

inline std::string operator+(const std::string& a, const GlobalText& b) {
  return a + b.get();
}
inline std::string operator+(const GlobalText& a, const std::string& b) {
  return a.get() + b;
}
inline std::string operator+(const char* a, const GlobalText& b) {
  return a + b.get();
}
inline std::string operator+(const GlobalText& a, const char* b) {
  return a.get() + b;
}

}  // namespace suite
