// KLLD:DISRMPTO: the group break of the report row about to be printed, by the chosen
// criteria: their columns, the row's group key and the description of its group.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "classification/classification.h"
#include "platform/rt/text.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "shared/module_globals.h"
#include "suite/siblings/criteria.h"
#include "suite/tables.h"

namespace classification {
namespace {

// The descriptions read while a DescriptionsOnce lives on this thread, by criterion and code.
thread_local std::unordered_map<std::string, std::optional<std::string>>* descriptions = nullptr;

// The description read() gives for the code, read once per run when a run keeps them.
template <class F>
std::optional<std::string> once(std::string_view label, std::string_view code, F read) {
  if (!descriptions) return read();
  std::string k(label);
  k += '\x1f';
  k += code;
  auto it = descriptions->find(k);
  if (it == descriptions->end()) it = descriptions->emplace(std::move(k), read()).first;
  return it->second;
}

std::string key(std::string_view s) {
  return rt::upper(rt::clip(s));
}

// The current row of a table of the report: the line, the header, the employee.
db::Record* row_of(std::string_view table) {
  const std::string t = key(table);
  if (t == "LQD") return &LQD;
  if (t == "LQE") return &LQE;
  if (t == "EMP") return &EMP;
  return nullptr;
}

// The values of the names in the field list ("LQD:DPTO,LQD:CCOSTO"); nothing when a name is
// not a field of the current rows.
bool values_of(std::string_view list, std::vector<std::string>& out) {
  while (true) {
    const size_t comma = list.find(',');
    const std::string name = rt::trim(list.substr(0, comma));
    const size_t sep = name.find_first_of(":.");
    if (sep == std::string::npos) return false;
    db::Record* row = row_of(name.substr(0, sep));
    const db::Field* f = row ? row->field(rt::trim(name.substr(sep + 1))) : nullptr;
    if (!f) return false;
    out.push_back(f->text());
    if (comma == std::string_view::npos) return true;
    list = list.substr(comma + 1);
  }
}

// The values joined so that different groups never give the same key: each value marks its
// end, and the mark inside a value is escaped.
std::string group_key(const std::vector<std::string>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += '|';
    for (char c : rt::clip(values[i])) {
      if (c == '|' || c == '\\') out += '\\';
      out += c;
    }
  }
  return out;
}

// Clears the buffer, fetches by the key, clears it again when the row is missing.
template <class T, class F>
void fetch(T& table, const db::Key& k, F prime) {
  table.clear();
  prime(table);
  if (!table.get(k)) table.clear();
}

// The description of a structure criterion's value of the line; nullopt when the label is
// no defined index.
std::optional<std::string> structure_description(const suite::QclEntry& c,
                                                 const std::string& code) {
  const std::string label = rt::clip(c.CLASIFICA);
  if (VERDTR(label).empty()) return std::nullopt;
  if (DTR.IND_CIA.value() != 0) {
    DTX.clear();
    DTX.COMPANIA = GLO.CIAUSR.text();
    DTX.INDICE = label;
    DTX.CODIGO = code;
    DTX.get_or_clear(DTX.DTXLLAVE);
    return DTX.DESCRIPCION.text();
  }
  DTS.clear();
  DTS.INDICE = label;
  DTS.CODIGO = code;
  DTS.get_or_clear(DTS.DTSLLAVE);
  return DTS.DESCRIPCION.text();
}

enum class Part { None, Plain, Structure };

// The description of the row's value for the criterion, and how it joins the text.
Part describe(const suite::QclEntry& c, std::string& text) {
  const std::string label = key(c.CLASIFICA);
  if (label == "CONCEPTO") {
    text = *once(label, LQD.CONCEPTO.text(), [] {
      fetch(CPT, CPT.CPTLLAVE, [](auto& t) { t.CONCEPTO = LQD.CONCEPTO; });
      return CPT.DESCRIPCION.text();
    });
  } else if (label == "AREA") {
    text = *once(label, LQD.AREA.text(), [] {
      fetch(ARE, ARE.ARELLAVE, [](auto& t) { t.AREA = LQD.AREA; });
      return ARE.DESCRIPCION.text();
    });
  } else if (label == "DEPARTAMENTO" || label == "DEPTO") {
    text = *once("DEPTO", LQD.DPTO.text(), [] {
      fetch(DPT, DPT.DPTLLAVE, [](auto& t) { t.DPTO = LQD.DPTO; });
      return DPT.DESCRIPCION.text();
    });
  } else if (label == "CENTRO COSTO" || label == "CCOSTO") {
    text = *once("CCOSTO", LQD.CCOSTO.text(), [] {
      fetch(CCO, CCO.CCOLLAVE, [](auto& t) { t.CCOSTO = LQD.CCOSTO; });
      return CCO.DESCRIPCION.text();
    });
  } else if (label == "EMPLEADO") {
    text = rt::clip(EMP.APELLIDO.text()) + " " + rt::clip(EMP.NOMBRE.text());
  } else if (label == "SUCURSAL AMA") {
    // By the whole code: a shorter prefix could name another branch.
    text = *once(label, LQD.SUCURSALAMA.text(), [] {
      fetch(SUC, SUC.SUCLLAVE, [](auto& t) { t.SUCURSAL = LQD.SUCURSALAMA; });
      return SUC.DESCRIPCION.text();
    });
  } else if (label == "FORMA PAGO") {
    text = *once(label, LQE.FORMAPAGO.text(), [] {
      fetch(FPF, FPF.FPFLLAVE, [](auto& t) { t.FORMAPAGO = LQE.FORMAPAGO; });
      return FPF.DESCRIPCION.text();
    });
  } else if (label == "MOTIVO RETIRO") {
    text = *once(label, LQE.MOT_RETIRO.text(), [] {
      fetch(MTR, MTR.MTRLLAVE, [](auto& t) { t.MOT_RETIRO = LQE.MOT_RETIRO; });
      return rt::clip(MTR.DESCRIPCION.empty() ? MTR.MOTIVO.text() : MTR.DESCRIPCION.text());
    });
  } else if (label == "NOMINA") {
    text = *once(label, LQD.TIPO_NOM.text() + '\x1f' + LQD.CLASE_NOM.text(), [] {
      fetch(NOM, NOM.NOMLLAVE, [](auto& t) {
        t.TIPO_NOM = LQD.TIPO_NOM;
        t.CLASE_NOM = LQD.CLASE_NOM;
      });
      return rt::clip(NOM.DESCRIPCION.text());
    });
  } else {
    static const std::pair<const char*, const char*> kStructure[] = {
        {"UBICACION", "UBICACION"}, {"GRUPO", "GRUPO"},       {"SUBGRUPO", "SUBGRUPO"},
        {"NIVEL", "NIVEL"},         {"PROYECTO", "PROYECTO"}, {"SECCION", "SECCION"},
        {"SUCURSAL", "SUCURSAL"}};
    for (const auto& [name, column] : kStructure) {
      if (label != name) continue;
      const std::string code = LQD.field(column)->text();
      const auto d = once(label, code + '\x1f' + GLO.CIAUSR.text(),
                          [&] { return structure_description(c, code); });
      if (!d) return Part::None;
      text = *d;
      return Part::Structure;
    }
    return Part::None;
  }
  return Part::Plain;
}

}  // namespace

DescriptionsOnce::DescriptionsOnce() : previous_(descriptions) {
  descriptions = new std::unordered_map<std::string, std::optional<std::string>>();
}

DescriptionsOnce::~DescriptionsOnce() {
  delete descriptions;
  descriptions = static_cast<decltype(descriptions)>(previous_);
}

}  // namespace classification

void KLLD_DISRMPTO() {
  using namespace classification;
  GLO.RPMTO.clear();
  GLO.DESCPMTO.clear();
  GLO.CAMRPMTO.clear();
  GLO.STRING99.clear();
  std::string fields;
  std::string description;
  int n = 0;
  for (const suite::QclEntry& c : GLO.QCL.entries()) {
    if (c.CNS <= 0) continue;
    ++n;
    fields = n == 1 ? rt::clip(c.CAMPO) : rt::clip(fields) + "," + rt::clip(c.CAMPO);
    std::string text;
    const Part part = describe(c, text);
    if (part == Part::None) continue;
    if (n == 1)
      description = text;
    else if (part == Part::Plain || !rt::clip(description).empty())
      description = rt::clip(description) + "," + text;
    else
      description = rt::clip(description) + text;
  }
  if (!rt::clip(fields).empty()) {
    GLO.CAMRPMTO = fields;
    std::vector<std::string> values;
    GLO.RPMTO = values_of(GLO.CAMRPMTO.text(), values) ? group_key(values) : std::string();
  }
  GLO.DESCPMTO = description;
  GLO.STRING99 = rt::cut(GLO.CAMRPMTO.text(), 20);
}
