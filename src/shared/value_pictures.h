#pragma once
// One picture per kind of value, for every window and document that shows a settlement, so
// that a value reads the same wherever it is seen. Amounts carry their sign (a deduction's
// value shows with its minus, shared::signed_value) and two decimals; a line's days or
// percentage keeps the four decimals its rates have (0.035 is "0.0350", never "0.04").
namespace shared {

inline constexpr const char* kAmountPicture = "@n-15.2";
inline constexpr const char* kRatePicture = "@n-10.4";

}  // namespace shared
