// The closing text of the special re-settlement receipt: the bank-account sentence, or with
// Klld:OtroMenRlq "ET" the release ("PAZ Y SALVO") text.
#include <algorithm>

#include "documents/rptlqerlq_closing.h"
#include "documents/rptlqerlqesp.h"
#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "suite/siblings/amount_words.h"

namespace documents {
namespace {

std::string amount_text(double amount, std::string_view picture) {
  return rt::trim(rt::format(amount, picture));
}

}  // namespace

std::string receipt_words(double amount) {
  std::string words = rt::cut(O_LETRAS(kllq::whole_amount(amount)), 150);
  words = rt::clip(words);
  if (const size_t at = words.find("CON 00 CTVS"); at != std::string::npos) words.resize(at);
  return words;
}

std::vector<std::string> break_at_blanks(std::string_view text, const std::vector<int>& widths) {
  std::vector<std::string> out;
  std::string rest = rt::trim(text);
  for (size_t i = 0; i < widths.size(); ++i) {
    const int width = widths[i];
    if (i + 1 == widths.size() || static_cast<int>(rt::length(rest)) <= width) {
      out.push_back(rest);
      rest.clear();
      continue;
    }
    // The last blank among the first width + 1 characters ends the line.
    const std::string head = rt::sub(rest, 1, width + 1);
    const size_t blank = head.rfind(' ');
    if (blank == std::string::npos || blank == 0) {
      out.push_back(rt::sub(rest, 1, width));
      rest = rt::sub(rest, width + 1, static_cast<int>(rt::length(rest)));
    } else {
      out.push_back(rt::clip(head.substr(0, blank)));
      rest = rt::trim(std::string_view(rest).substr(blank));
    }
  }
  return out;
}

std::vector<std::string> special_closing_lines(const ReceiptClosing& c) {
  std::vector<std::string> l(9);
  const std::string company = rt::clip(c.company);
  const std::string words = receipt_words(c.amount);
  if (rt::upper(rt::trim(c.variant)) == "ET") {
    // The release text of the re-settlement receipts' variant "ET", as they print it.
    const ClosingLines et = documents::closing_lines(
        "ET", {.company = company, .amount_et = amount_text(c.amount, "@n$-15.2"), .words = words});
    std::copy_n(et.begin(), l.size(), l.begin());
    return l;
  }
  const std::string s =
      "Recibí de " + company + " la suma de " + amount_text(c.amount, "@n$-18.2") + " (" + words +
      "), autorizo expresamente a la empresa a consignar dicho valor a la cuenta " +
      rt::clip(c.bank) + " No. " + rt::clip(c.account) + ".";
  // Broken at blanks within the widths of the three lines, so no word is split.
  const std::vector<std::string> lines = break_at_blanks(s, {83, 84, 87});
  for (size_t i = 0; i < lines.size(); ++i) l[i] = lines[i];
  return l;
}

}  // namespace documents
