#include "classification/catalogues.h"

#include <algorithm>

#include "platform/rt/text.h"
#include "suite/siblings/text_fit.h"

namespace classification {
namespace {

// The report catalogue: label, prompt, header column, line column (null: no row).
struct ReportRow {
  const char* label;
  const char* prompt;
  const char* header;
  const char* line;
};

const ReportRow kReport[] = {
    {"Area", "Area", "LQE:AREA", "LQD:AREA"},
    {"Caja", "Caja", "LQE:CDG_CCF", "LQD:CDG_CCF"},
    {"Ccosto", "Centro Costo", "LQE:CCOSTO", "LQD:CCOSTO"},
    {"Depto", "Departamento", "LQE:DPTO", "LQD:DPTO"},
    {"Division", "Division", "LQE:DIVISION", "LQD:DIVISION"},
    {"Empleado", "Empleado", "LQE:EMPLEADO", "LQD:EMPLEADO"},
    {"Forma Pago", "Forma Pago", "LQE:FORMAPAGO", "LQE:FORMAPAGO"},
    {"Grupo", "Grupo", "LQE:GRUPO", "LQD:GRUPO"},
    {"Motivo Retiro", "Motivo Retiro", "LQE:MOT_RETIRO", "LQE:MOT_RETIRO"},
    {"Nivel", "Nivel", "LQE:NIVEL", "LQD:NIVEL"},
    {"Nomina", "Nomina", "LQE:TIPO_NOM,LQE:CLASE_NOM", "LQD:TIPO_NOM,LQD:CLASE_NOM"},
    {"Proyecto", "Proyecto", "LQE:PROYECTO", "LQD:PROYECTO"},
    {"Seccion", "Seccion", "LQE:SECCION", "LQD:SECCION"},
    {"SubDivision", "SubDivision", "LQE:SUBDIVISION", "LQD:SUBDIVISION"},
    {"Subgrupo", "SubGrupo", "LQE:SUBGRUPO", "LQD:SUBGRUPO"},
    {"Sucursal", "Sucursal", nullptr, "LQD:SUCURSAL"},
    {"Sucursal AMA", "Sucursal AMA", "LQE:SUCURSALAMA", "LQD:SUCURSALAMA"},
    {"Ubicacion", "Ubicacion", "LQE:UBICACION", "LQD:UBICACION"},
};

std::vector<CatalogueRow> report_rows(bool headers) {
  std::vector<CatalogueRow> out;
  for (const ReportRow& r : kReport) {
    const char* column = headers ? r.header : r.line;
    if (column) out.push_back({r.label, r.prompt, column});
  }
  return out;
}

const std::vector<CatalogueRow> kSettlements = {
    {"Fecha de Retiro", "Fecha de Retiro", "LQE.F_RETIRO"},
    {"Fecha de Liquidacion", "Fecha de Liquidacion", "LQE.F_LIQ"},
    {"Fecha Contable", "Fecha Contable", "LQE.FECHACTABLE"},
    {"Sucursal AMA", "Sucursal AMA", "LQD:SUCURSALAMA"},
    {"Forma Pago", "Forma Pago", "LQE.FORMAPAGO"},
    {"CCosto", "Centro Costo", "LQE.CCOSTO"},
    {"Depto", "Departamento", "LQE.DPTO"},
    {"Seccion", "Seccion", "LQE.SECCION"},
    {"Area", "Area", "LQE.AREA"},
    {"Nivel", "Nivel", "LQE.NIVEL"},
    {"Ubicacion", "Ubicacion", "LQE.UBICACION"},
    {"Grupo", "Grupo", "LQE.GRUPO"},
    {"Subgrupo", "Subgrupo", "LQE.SUBGRUPO"},
    {"Division", "Division", "LQE.DIVISION"},
    {"Subdivision", "Subdivision", "LQE.SUBDIVISION"},
    {"Relacion Laboral", "Relacion Laboral", "LQE.REL_LABORAL"},
    {"Relacion Sindical", "Relacion Sindical", "LQE.REL_SINDICAL"},
    {"Tipo Contrato", "Tipo Contrato", "LQE.TP_CONTR"},
    {"Oficio", "Oficio", "LQE.OFICIO"},
    {"Nomina", "Nomina", "LQE.TIPO_NOM,LQE.CLASE_NOM"},
    {"PeriodoAcum", "PeriodoAcum", "LQE.PER_PRO_ACUM"},
};

std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}

}  // namespace

const std::vector<CatalogueRow>& catalogue(Catalogue c) {
  static const std::vector<CatalogueRow> headers = report_rows(true);
  static const std::vector<CatalogueRow> lines = report_rows(false);
  switch (c) {
    case Catalogue::ReportHeaders:
      return headers;
    case Catalogue::ReportLines:
      return lines;
    case Catalogue::Settlements:
      break;
  }
  return kSettlements;
}

Catalogue report_catalogue(std::string_view tpclasif) {
  return key(tpclasif) == "E" ? Catalogue::ReportHeaders : Catalogue::ReportLines;
}

bool queue_holds(Catalogue c) {
  const std::vector<CatalogueRow>& rows = catalogue(c);
  const std::vector<suite::QclEntry> queue = suite::glo().QCL.entries();
  if (queue.size() != rows.size()) return false;
  std::vector<bool> matched(rows.size(), false);
  for (const suite::QclEntry& e : queue) {
    bool found = false;
    for (size_t i = 0; i < rows.size() && !found; ++i) {
      if (matched[i] || key(e.CLASIFICA) != key(rows[i].label) ||
          rt::clip(e.CAMPO) != rows[i].column)
        continue;
      matched[i] = found = true;
    }
    if (!found) return false;
  }
  return true;
}

void prepare_queue(Catalogue c) {
  if (queue_holds(c)) return;
  auto& qcl = suite::glo().QCL;
  qcl.free();
  for (const CatalogueRow& r : catalogue(c)) {
    suite::QclEntry& e = qcl.buf;
    e = suite::QclEntry{};
    e.CLASIFICA = r.label;
    e.CAMPO = r.column;
    e.CLA2 = sib::fit(r.label, 20);
    e.PROMPT = sib::fit(r.prompt, 40);
    qcl.add(suite::qcl_llave());
  }
}

std::string settlement_column(std::string_view label) {
  for (const CatalogueRow& r : kSettlements)
    if (key(r.label) == key(label)) return r.column;
  return {};
}

ui::ListFormat queue_list_format() {
  using ui::Align;
  return {{{.heading = "Prioridad", .width = 33, .picture = "@n3", .align = Align::Right},
           {.heading = "Prompt", .width = 160, .picture = "@s40"},
           {.heading = "Desde", .width = 80, .picture = "@s20"},
           {.heading = "Hasta", .width = 80, .picture = "@s20"},
           {.heading = "Clasificacion", .width = 84, .picture = "@s20"},
           {.heading = "", .width = 160, .picture = "@s40"},
           {.heading = "", .width = 15, .picture = "@s24"},
           {.heading = "Cns1", .width = 12, .picture = "@n3", .align = Align::Right},
           {.heading = "Cla2", .width = 80, .picture = "@s20"},
           {.heading = "Indcia", .width = 4, .picture = "@n1", .align = Align::Right}},
          {}};
}

std::vector<ui::Row> queue_list_rows() {
  std::vector<ui::Row> rows;
  for (const suite::QclEntry& e : suite::glo().QCL.entries()) {
    // LLAVE: the priority copy (four characters) and the label copy.
    const std::string llave = rt::right(std::to_string(e.CNS1), 4) + sib::fit(e.CLA2, 20);
    ui::Row r;
    for (ui::Value v :
         {ui::Value(static_cast<double>(e.CNS)), ui::Value(e.PROMPT), ui::Value(e.DESDE),
          ui::Value(e.HASTA), ui::Value(e.CLASIFICA), ui::Value(e.CAMPO), ui::Value(llave),
          ui::Value(static_cast<double>(e.CNS1)), ui::Value(e.CLA2),
          ui::Value(static_cast<double>(e.IND_CIA))})
      r.cells.push_back({std::move(v), {}, 0});
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace classification
