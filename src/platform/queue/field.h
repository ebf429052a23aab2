#pragma once
// Fields of a queue entry named by member pointers, for keys and sort orders:
//   q.sort({q::asc(&E::CNS), q::desc(&E::CAMPO)});   q.get({&E::INDICE, &E::CODIGO});
// Text compares with trailing blanks ignored; other values by their own order.
#include <cstddef>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace q {

namespace detail {

inline std::string_view clipped(std::string_view s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

template <class T>
int compare(const T& a, const T& b) {
  if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    const int c = clipped(a).compare(clipped(b));
    return (c > 0) - (c < 0);
  } else {
    return a < b ? -1 : b < a ? 1 : 0;
  }
}

// A default entry to measure member offsets on: the offset tells two fields apart.
template <class E>
const E& probe() {
  static const E e{};
  return e;
}

}  // namespace detail

template <class E>
class Field {
 public:
  // Ascending; written as a plain member pointer inside a key or order list.
  template <class T>
  Field(T E::*member, bool descending = false)  // NOLINT: implicit on purpose
      : compare_(
            [member](const E& a, const E& b) { return detail::compare(a.*member, b.*member); }),
        offset_(static_cast<size_t>(reinterpret_cast<const char*>(&(detail::probe<E>().*member)) -
                                    reinterpret_cast<const char*>(&detail::probe<E>()))),
        descending_(descending) {}

  // Three-way comparison in this field's direction.
  int compare(const E& a, const E& b) const {
    const int c = compare_(a, b);
    return descending_ ? -c : c;
  }
  bool equal(const E& a, const E& b) const { return compare_(a, b) == 0; }
  bool same_field(const Field& o) const { return offset_ == o.offset_; }
  bool operator==(const Field& o) const {
    return offset_ == o.offset_ && descending_ == o.descending_;
  }

 private:
  std::function<int(const E&, const E&)> compare_;
  size_t offset_;
  bool descending_;
};

template <class E>
using Order = std::vector<Field<E>>;

template <class E, class T>
Field<E> asc(T E::*member) {
  return Field<E>(member, false);
}

template <class E, class T>
Field<E> desc(T E::*member) {
  return Field<E>(member, true);
}

}  // namespace q
