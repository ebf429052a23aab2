// The frame values of the thirteen reports.
#include "documents/report_values.h"

#include <stdexcept>
#include <string>

namespace documents {

// Keeps the fixed export and index settings of each report in one table and merges an entry with a
// caller's layout and columns into a ReportDefinition. The table is built on the first call and
// handed out by reference from then on, so pointers from the lookup stay valid. make_definition
// goes through that lookup and checks the column count before it builds anything. Because the
// table lives inside the function, definitions at namespace scope in other sources can use it
// during their own initialisation.
const std::vector<FrameValues>& frame_values() {
  static const std::vector<FrameValues> v = {
      {"liq630r", 13, "0", "",
       "#REPORT,AT(208,1531,10523,6554),PAPER(PAPER:LETTER)#DETAIL,AT(8,,10508,146)", true},
      {"liq640", 13, "0", "Reporte de Liquidaciones Confirmadas",
       "#REPORT,AT(365,2323,10315,8038),PAPER(PAPER:USER,11000,11000)#DETAIL,AT(,,,238)", true},
      {"wnld:Lqd645r", 9, "0", "Liquidaciones Definitivas General Detallada",
       "#REPORT,AT(365,885,10315,9477),PAPER(PAPER:USER,11000,11000)#DETAIL,AT(,,,3154)", false},
      {"wnld:Lqd650r", 28, "1", "Reporte Liquidacion Definitiva Confirmada ",
       "#REPORT,AT(262,1715,8000,8708),PAPER(PAPER:LETTER)#DETAIL,AT(,,,3731)", false},
      {"Klld:RptLqeRlq", 28, "1", "Reporte Liquidacion Definitiva Confirmada ",
       "#REPORT,AT(365,885,10362,7200),PAPER(PAPER:LETTER)#DETAIL,AT(,,,3731)", false},
      {"Klld:RptLqeRlqManual", 28, "1", "Reporte Liquidacion Definitiva Confirmada ",
       "#REPORT,AT(365,885,10362,7200),PAPER(PAPER:LETTER)#DETAIL,AT(,,,3731)", false},
      {"Klld:RptLqeRlqEsp", 28, "1", "Reporte Liquidacion Definitiva Confirmada ",
       "#REPORT,AT(365,1135,7844,9427),PAPER(PAPER:LETTER)#DETAIL,AT(,,,3354)", false},
      {"KLLD:CptLiqDef", 11, "0", "Report the VSV",
       "#REPORT,AT(354,2292,8063,8083),PAPER(PAPER:LETTER)#DETAIL,AT(,,,146)", true},
      {"KLLD:CptLiqRes", 9, "0", "Report the VSV",
       "#REPORT,AT(250,1531,10490,6479),PAPER(PAPER:LETTER)#DETAIL,AT(,,,83)", true},
      {"KLLD:TotCptLiqDef", 6, "0", "Liquidaciones Definitivas General",
       "#REPORT,AT(354,2292,7813,8083),PAPER(PAPER:LETTER)#DETAIL,AT(,,,104)", true},
      {"KLLD:RelPagLiqDef", 9, "0", "Relaciones Pago Liquidaciones Definitivas General",
       "#REPORT,AT(354,2292,8031,8083),PAPER(PAPER:LETTER)#DETAIL,AT(,,,219)", true},
      {"KLLD:RelPagLiqDefBan", 5, "0", "Report the VSV",
       "#REPORT,AT(354,2292,7813,8083),PAPER(PAPER:LETTER)#DETAIL,AT(,,,208)", false},
      {"KLLD:RelPagLiqDefTBan", 3, "0",
       "Relaciones Pago Liquidaciones Definitivas por Banco Sumariia",
       "#REPORT,AT(354,2292,7813,8083),PAPER(PAPER:LETTER)#DETAIL,AT(,,,83)", false},
  };
  return v;
}

const FrameValues* frame_values(std::string_view procedure) {
  // Names are matched exactly, case included: "Klld:RptLqeRlq" is found, "KLLD:RptLqeRlq" is not.
  for (const FrameValues& f : frame_values())
    if (f.procedure == procedure) return &f;
  return nullptr;
}

ReportDefinition make_definition(std::string_view procedure, const report::Layout& (*layout)(),
                                 std::vector<ExportColumn> export_columns) {
  const FrameValues* f = frame_values(procedure);
  // For a definition at namespace scope this throw happens before main, where nothing can catch
  // it, so a mistyped name stops the program at start.
  if (!f) throw std::logic_error("no es un reporte del módulo: " + std::string(procedure));
  // A layout with 27 columns for "Klld:RptLqeRlq" is refused here, since its entry says 28.
  if (static_cast<int>(export_columns.size()) != f->export_columns)
    throw std::logic_error(std::string(procedure) + " exporta " +
                           std::to_string(f->export_columns) + " columnas, no " +
                           std::to_string(export_columns.size()));
  // The layout function is passed on without being called, so no layout is built at this point.
  // Views become owned strings, and the columns are moved only after their count has been checked.
  return {.procedure = std::string(procedure),
          .layout = layout,
          .index_line = std::string(f->index_line),
          .export_columns = std::move(export_columns),
          .entry5 = std::string(f->entry5),
          .export_title = std::string(f->export_title)};
}

}  // namespace documents
