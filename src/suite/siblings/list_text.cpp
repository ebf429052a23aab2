/*
 * Splits comma lists into rows of the shared GLO:QTX queue and replaces text within strings.
 */
#include "suite/siblings/list_text.h"

#include "platform/rt/text.h"
#include "suite/globals.h"

std::string O_BUSCAGR(std::string_view list, int max_items) {
  std::string inner = rt::trim(list);
  if (inner.size() >= 2 && inner.front() == '(' && inner.back() == ')')
    inner = rt::trim(std::string_view(inner).substr(1, inner.size() - 2));
  auto& qtx = suite::glo().QTX;
  qtx.free();
  // Tested after the free, so an empty list still drops the rows of an earlier call.
  if (inner.empty()) return inner;
  int count = 0;
  size_t start = 0;
  while (count < max_items) {
    const size_t comma = inner.find(',', start);
    const std::string_view item = std::string_view(inner).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    // Two commas in a row give a blank row: "(A,,B)" adds A, a blank and B.
    qtx.buf.TEXTO = rt::trim(item);
    qtx.add();
    ++count;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return inner;
}

std::string OCHGCAMPO(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  if (from.empty()) return out;
  // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
  // again.
  for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
    out.replace(at, from.size(), to);
  return out;
}
