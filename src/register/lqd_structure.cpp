// The structure codes of a settlement line, criteria variant: built from the structure
// criteria of the line table, edited one by one, followed through a change of company and
// from a parent code to its only child code; and, for both variants, written back into the
// line.
#include <mutex>
#include <string>

#include "classification/classification.h"
#include "frame/frame.h"
#include "platform/rt/text.h"
#include "platform/ui/message.h"
#include "register/register.h"
#include "suite/siblings/criteria.h"
#include "suite/siblings/list_text.h"
#include "suite/tables.h"

namespace register_ {
namespace {

// GLO:CIA_TRC and LQDTUP are the process's: one build at a time.
std::mutex build_mu;

struct WriteBackColumn {
  const char* index;
  const char* column;
};
constexpr WriteBackColumn kWriteBack[] = {
    {"Area", "AREA"},
    {"Ccosto", "CCOSTO"},
    {"Depto", "DPTO"},
    {"Grupo", "GRUPO"},
    {"Producto", "PRODUCTO"},
    {"Subgrupo", "SUBGRUPO"},
    {"Seccion", "SECCION"},
    {"Sucursal", "SUC_CIA"},
    {"Ubicacion", "UBICACION"},
    {"Proyecto", "PROYECTO"},
    {"Nivel", "NIVEL"},
    {"Oficio", "OFICIO"},
    {"ClaseEmpleado", "CLASE_EMP"},
    {"Division", "DIVISION"},
    {"Subdivision", "SUBDIVISION"},
};

std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}

bool company_index(std::string_view index) {
  const std::string company = key(GLO.TRCINDICECIA.text());
  return !company.empty() && company == key(index);
}

// The line column of an entry in field notation ("LQD.DPTO" -> "LQD:DPTO").
std::string field_name(const std::string& campo) {
  return rt::cut(OCHGCAMPO(campo, ".", ":"), 20);
}

std::string column_value(const std::string& campo) {
  const db::Field* f = LQD.field(field_name(campo));
  return f ? f->text() : std::string();
}

q::Order<QtrcEntry> by_index() {
  return {&QtrcEntry::INDICE};
}

// Position of the entry of that index (compared clipped and in capitals), 0 when none.
int find_entry(q::Queue<QtrcEntry>& list, std::string_view index) {
  const std::string want = key(index);
  const std::vector<QtrcEntry> all = list.entries();
  for (size_t i = 0; i < all.size(); ++i)
    if (key(all[i].INDICE) == want) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

void describe_structure_entry(QtrcEntry& e) {
  if (e.IND_CIA == 1) {
    DTX.clear();
    DTX.INDICE = e.INDICE;
    DTX.CODIGO = e.CODIGO;
    DTX.COMPANIA = e.CIA_TRC;
    e.DESCRIPCION = DTX.get(DTX.DTXLLAVE) ? rt::cut(DTX.DESCRIPCION.text(), 45) : std::string();
    return;
  }
  DTS.clear();
  DTS.INDICE = e.INDICE;
  DTS.CODIGO = e.CODIGO;
  e.DESCRIPCION = DTS.get(DTS.DTSLLAVE) ? rt::cut(DTS.DESCRIPCION.text(), 45) : std::string();
}

const char* structure_line_column(std::string_view index) {
  const std::string want = key(index);
  for (const WriteBackColumn& w : kWriteBack)
    if (key(w.index) == want) return w.column;
  return nullptr;
}

void LineStructure::Build() {
  if (variant_ == Variant::CompanyList)
    build_from_company();
  else
    build_from_criteria();
}

int LineStructure::Edit(int row, const std::function<void()>& redisplay) {
  return variant_ == Variant::CompanyList ? edit_company(row, redisplay)
                                          : edit_criteria(row, redisplay);
}

void LineStructure::build_from_criteria() {
  Entries.free();
  {
    std::lock_guard lock(build_mu);
    // The criteria go to a queue of the build's own: GLO:QCL may hold the ranked criteria of
    // an open classification or programming window.
    q::Queue<suite::QclEntry> criteria;
    const int32_t saved = GLO.ACTIVAEMPRESTRUC.get();
    GLO.ACTIVAEMPRESTRUC = 1;
    O_CREARQCL("LQD", criteria);
    GLO.ACTIVAEMPRESTRUC = saved;
    criteria.sort({q::desc(&suite::QclEntry::CNS1), q::desc(&suite::QclEntry::CLA2)});
    GLO.CIA_TRC = GLO.CIAUSR.text();
    for (const suite::QclEntry& c : criteria.entries()) {
      if (c.ESTRUCTURA != 1) continue;
      QtrcEntry& e = Entries.buf;
      e = QtrcEntry{};
      e.INDICE = rt::cut(c.CLASIFICA, 20);
      e.IND_CIA = c.IND_CIA;
      e.CAMPO = rt::cut(c.CAMPO, 20);
      if (company_index(e.INDICE)) GLO.CIA_TRC = column_value(e.CAMPO);
      if (company_index(e.INDICE) || e.IND_CIA == 1) e.CIA_TRC = GLO.CIA_TRC.text();
      e.CODIGO = rt::cut(column_value(e.CAMPO), 20);
      describe_structure_entry(e);
      Entries.add(by_index());
    }
  }
  Entries.sort(by_index());

  // Each dependency takes its parent's line field. LQDTUP is kept in parent order, so the
  // parent is matched once per run of its dependencies, and only rows that change are
  // written.
  frame::ensure_lqdtup();
  std::vector<std::pair<std::string, std::string>> fields;  // index in capitals, line field
  for (const QtrcEntry& e : Entries.entries())
    fields.emplace_back(key(e.INDICE), field_name(e.CAMPO));
  std::vector<std::pair<int, const std::string*>> changes;
  std::string parent;
  const std::string* field = nullptr;
  int position = 0;
  for (const LqdtupEntry& d : GLO.LQDTUP.entries()) {
    ++position;
    if (position == 1 || d.INDICEPAPA != parent) {
      parent = d.INDICEPAPA;
      const std::string k = key(parent);
      field = nullptr;
      for (const auto& f : fields)
        if (f.first == k) {
          field = &f.second;
          break;
        }
    }
    if (field && d.CAMPO_INDICEPAPA != *field) changes.emplace_back(position, field);
  }
  for (const auto& [at, value] : changes) {
    if (!GLO.LQDTUP.get(at)) break;
    GLO.LQDTUP.buf.CAMPO_INDICEPAPA = *value;
    GLO.LQDTUP.put();
  }
}

int LineStructure::edit_criteria(int row, const std::function<void()>& redisplay) {
  const auto show = [&] {
    if (redisplay) redisplay();
  };
  if (Entries.records() == 0) return fw::RequestCancelled;
  if (row < 1 || row > Entries.records()) row = 1;
  Entries.get(row);

  const bool company = company_index(Entries.buf.INDICE);
  const std::string previous = rt::clip(Entries.buf.CODIGO);
  const std::string company_name = rt::clip(GLO.TRCINDICECIA.text());
  if (company)
    ui::message("Va a cambiar el Codigo de la Compañia " + previous, " Indice " + company_name,
                notice_);

  int response = klld_FrmQTRC(Entries);

  // Only a stored company code is followed: after a cancel the buffer may hold a code the
  // user typed and gave up.
  if (company && response == fw::RequestCompleted && rt::clip(Entries.buf.CODIGO) != previous) {
    const std::string code = rt::clip(Entries.buf.CODIGO);
    ui::message("Por Cambio del Codigo de la Compañia " + code,
                " Indice " + company_name + " Codigo Anterior " + previous, notice_);
    const int n = Entries.records();
    for (int i = 1; i <= n; ++i) {
      if (!Entries.get(i) || Entries.buf.IND_CIA == 0) continue;
      Entries.buf.CIA_TRC = code;
      Entries.put();
      GLO.CIA_TRC = code;
      response = klld_FrmQTRC(Entries);
    }
    show();
  }

  // A parent code with a single child code fills the child entry.
  if (response == fw::RequestCompleted && GLO.LQDTUP.records() > 0) {
    const std::string parent = key(Entries.buf.INDICE);
    const std::string parent_code = key(Entries.buf.CODIGO);
    for (const LqdtupEntry& d : GLO.LQDTUP.entries()) {
      if (d.NRO != 1 || key(d.INDICEPAPA) != parent || key(d.CODIGOPAPA) != parent_code) continue;
      const int child = find_entry(Entries, d.INDICEHIJO);
      if (!child || !Entries.get(child)) continue;
      Entries.buf.CODIGO = rt::cut(key(d.CODIGOHIJO), 20);
      describe_structure_entry(Entries.buf);
      Entries.put();
    }
  }
  show();
  return response;
}

void LineStructure::write_back(LQDRecord& lqd) const {
  for (const QtrcEntry& e : Entries.entries()) {
    const std::string code = rt::clip(e.CODIGO);
    if (code.empty()) continue;
    if (const char* column = structure_line_column(e.INDICE))
      if (db::Field* f = lqd.field(column)) f->set_text(code);
  }
}

ui::ListFormat LineStructure::Format() const {
  ui::ListFormat format{
      {{.heading = "Indice", .width = 80, .picture = "@s20"},
       {.heading = "Codigo", .width = 80, .picture = "@s20"},
       {.heading = "Descripción", .width = 120, .picture = "@s45"},
       {.heading = "Ind_CIa", .width = 20, .picture = "@n3", .align = ui::Align::Right},
       {.heading = "Campo", .width = 60, .picture = "@s20"},
       {.heading = "Hijo?", .width = 20, .picture = "@n3", .align = ui::Align::Right},
       {.heading = "Indice Papa", .width = 60, .picture = "@s20"},
       {.heading = "Cia Trc", .width = 60, .picture = "@s20"}},
      {}};
  if (variant_ == Variant::CompanyList) format.columns.resize(3);
  return format;
}

std::vector<ui::Row> LineStructure::Rows() const {
  std::vector<ui::Row> rows;
  const size_t columns = Format().columns.size();
  for (const QtrcEntry& e : Entries.entries()) {
    ui::Row r;
    for (ui::Value v :
         {ui::Value(variant_ == Variant::CompanyList ? rt::upper(e.INDICE) : e.INDICE),
          ui::Value(e.CODIGO), ui::Value(e.DESCRIPCION), ui::Value(static_cast<double>(e.IND_CIA)),
          ui::Value(e.CAMPO), ui::Value(static_cast<double>(e.ES_HIJO)), ui::Value(e.INDICEPAPA),
          ui::Value(e.CIA_TRC)})
      if (r.cells.size() < columns) r.cells.push_back({std::move(v), {}, 0});
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace register_
