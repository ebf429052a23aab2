#pragma once
// The catalogues of criteria that the classification windows put into GLO:QCL: the report
// catalogue on settlement-header columns ('E') or on line columns (any other GLO:TPCLASIF),
// and the settlement catalogue of the runs over settlement headers.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/list.h"
#include "suite/globals.h"

namespace classification {

struct CatalogueRow {
  const char* label;   // QCL:CLASIFICA
  const char* prompt;  // QCL:PROMPT
  const char* column;  // QCL:CAMPO
};

enum class Catalogue { ReportHeaders, ReportLines, Settlements };

const std::vector<CatalogueRow>& catalogue(Catalogue c);
// The report catalogue for a GLO:TPCLASIF value: 'E' (any case) headers, otherwise lines.
Catalogue report_catalogue(std::string_view tpclasif);

// Whether GLO:QCL holds exactly the rows of the catalogue (labels and columns), whatever
// priorities and bounds they carry.
bool queue_holds(Catalogue c);
// GLO:QCL as a window of that catalogue needs it: kept when it holds the catalogue's rows,
// otherwise emptied and filled with the catalogue, every row unchosen with blank bounds.
void prepare_queue(Catalogue c);

// The column of a settlement-catalogue label (compared clipped, without regard to case);
// blank when the catalogue has no such label.
std::string settlement_column(std::string_view label);

// The list of the classification windows: its columns and its rows from GLO:QCL.
ui::ListFormat queue_list_format();
std::vector<ui::Row> queue_list_rows();

}  // namespace classification
