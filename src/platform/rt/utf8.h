#pragma once
// UTF-8 stepping shared by the text and picture code. A byte that does not start a valid
// sequence counts as one character of its own, so bad input never splits or loops.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt::utf8 {

// Length in bytes of the character starting at s[i] (1 for an invalid byte).
size_t step(std::string_view s, size_t i);
// Code point of the character at s[i]; an invalid byte gives 0xFFFD.
char32_t decode(std::string_view s, size_t i);
void append(std::string& out, char32_t cp);
// True when every byte belongs to a valid sequence.
bool valid(std::string_view s);
// Byte offset of the character number n (0-based), or s.size() when s is shorter.
size_t offset(std::string_view s, size_t n);

}  // namespace rt::utf8
