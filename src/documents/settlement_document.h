#pragma once
// What the settlement documents wnld:Lqd645r and wnld:Lqd650r share: the printed layout of
// one document (header block, lines, totals, closing band with the receipt) and the amount in
// words cut to the receipt's lines.
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/layout.h"

namespace documents {

// How the two documents' layouts differ.
struct DocumentLayout {
  std::string name;        // the procedure's name
  bool letter = false;     // letter paper; else the 11 x 11 inch sheet
  bool landscape = false;  // letter paper turned (the receipts)
  std::string title = "Liquidacion Definitiva de Prestaciones Sociales";
  std::string retirement_caption = "Fechas de Retiro :";
  std::string reference;              // "Ref - wnld:Lqd645r"
  std::string subtitle;               // "Detalladas General"
  bool job_caption = false;           // the job title's caption is the value LOC:PROMOFI
  bool full_cost_centre = false;      // the cost-centre code @s20 instead of @s6
  bool concept_one_line = false;      // "Concepto" on one line
  const char* base_picture = "@n10";  // the line's base salary
  bool authorisation = false;         // the closing band's LOC:AUTORIZA line
};

report::Layout document_layout(const DocumentLayout& d);

// The amount in words on the receipt: up to 15 characters after the figures, up to 80 on the
// next line and what remains on one more, each line broken at a blank (a word longer than
// its line is cut). Lines not needed are empty.
struct WordLines {
  std::string first, second, rest;
};
WordLines word_lines(std::string_view words);

}  // namespace documents
