// The posting run's settings: user variables read once, in this order, at the run's start.
#include <array>

#include "platform/rt/text.h"
#include "posting/run_steps.h"
#include "shared/module_globals.h"
#include "shared/run_variables.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting {
namespace {

using shared::Shape;
using F = shared::Field<Settings>;

// Each row ties a user variable to the Settings member it fills, with the shape its text is given.
// The rows are in reading order, so a new one belongs where its variable should be read. Cmpbte is
// cut because it becomes the run's voucher type.
const std::array kStart{
    F{&shared::kNativaMCH, &Settings::NativaMCH, Shape::Number},
    F{&shared::kDacaDebug, &Settings::debug, Shape::Number},
    F{&shared::kMnjAlias, &Settings::MnjAlias, Shape::FirstCharacter},
    F{&shared::kMonedaPais, &Settings::MonedaPais},
    F{&shared::kActces, &Settings::Actces},
    F{&shared::kTpNativa, &Settings::TpNativa, Shape::Trimmed},
    F{&shared::kFNCFONDO, &Settings::FNCFONDO},
    F{&shared::kContaEspecielqd, &Settings::ContaEspecielqd},
    F{&shared::kUsarMultCbtelqd, &Settings::UsarMultCbtelqd},
    F{&shared::kCbteCCULQE, &Settings::CbteCCULQE},
    F{&shared::kFechaPRD, &Settings::FechaPRD},
    F{&shared::kBuscarPro, &Settings::BuscarPro},
    F{&shared::kRUTA, &Settings::RUTA, Shape::Cut, 255},
    F{&shared::kCHQPorFecha, &Settings::CHQPorFecha, Shape::FirstCharacter},
    F{&shared::kMotor, &Settings::Motor},
    F{&shared::kCONTABILIZA, &Settings::CONTABILIZA},
    F{&shared::kCANC_MSP_AXE, &Settings::CANC_MSP_AXE},
    F{&shared::kSOLOCONT, &Settings::SOLOCONT},
    F{&shared::kChqIndiceDts, &Settings::ChqIndiceDts, Shape::Trimmed},
    F{&shared::kVerifNvsMesPosting, &Settings::VerifNvsMes},
    F{&shared::kCmpbtePosting, &Settings::Cmpbte, Shape::Cut, 12},
};

// After the date format, which GLO:FORMATFECHA gives first.
const std::array kClosing{
    F{&shared::kAsociacion, &Settings::Asociacion},
    F{&shared::kConceptoASE, &Settings::ConceptoASE},
    F{&shared::kMnjAPV, &Settings::MnjAPV},
    F{&shared::kMnjAFC, &Settings::MnjAFC},
    F{&shared::kBENEF_PPG, &Settings::BENEF_PPG},
    F{&shared::kBENEF_PAI, &Settings::BENEF_PAI},
    F{&shared::kLiquidaCont, &Settings::LiquidaCont},
    F{&shared::kStoreMCP, &Settings::StoreMCP},
    F{&shared::kLIBRO, &Settings::LIBRO},
    F{&shared::kCONTNIIF, &Settings::CONTNIIF},
    F{&shared::kCREARCHQT, &Settings::CREARCHQT},
    F{&shared::kCntNormal, &Settings::CntNormal},
    F{&shared::kCntMLQNit, &Settings::CntMLQNit},
    F{&shared::kContNeg, &Settings::ContNeg},
};

// Kept apart from kClosing because Lqe:AplicaRet is read between the two tables.
const std::array kRollback{
    F{&shared::kBorraAcuRollback, &Settings::borraAcuRollback, Shape::FirstIsS},
    F{&shared::kBorraMcnRollback, &Settings::borraMcnRollback, Shape::FirstIsS},
};

// Reads one variable in the same posting context as the tables, for values that depend on a
// condition and so cannot be rows.
std::string read(const shared::RunVariable& v) {
  return shared::read(v, shared::kPosting);
}

}  // namespace

// Fills the settings in stages and clears the stop flag. The rotation and grouping settings are
// not touched here; they have their own functions.
void read_settings(Run& r) {
  Settings& s = r.settings;
  shared::fill<Settings>(s, shared::kPosting, kStart);
  // A date format already in the global wins and the user variable is then not read.
  s.FormatFecha =
      GLO.FORMATFECHA.empty() ? read(shared::kFormatFecha) : rt::trim(GLO.FORMATFECHA.text());
  shared::fill<Settings>(s, shared::kPosting, kClosing);
  r.stop = false;
  s.AplicaRet = rt::cut(VARCPTGEN(VSY.CPTO_PARM.text(), "No", "No", "Lqe:AplicaRet"), 5);
  shared::fill<Settings>(s, shared::kPosting, kRollback);
  // The run works on its own copies of voucher type and book. They are taken after the tables are
  // filled, or they would hold the values from before this reading.
  r.voucher_type = s.Cmpbte;
  r.book = s.LIBRO;
}

// Agrupcco is read only when RotaDias is "S" or "s"; otherwise it is emptied, so no value from an
// earlier reading remains.
void read_rotation_settings(Run& r) {
  Settings& s = r.settings;
  s.RotaDias = read(shared::kRotaDias);
  s.Agrupcco = rt::upper(s.RotaDias) == "S" ? read(shared::kAgrupcco) : "";
}

// AgrSalenAplz is emptied first and read only under control "X". With "x" and a value of "12" the
// filter is on; with "N", or with "X" and a blank value, it is off.
void read_grouping_settings(Run& r) {
  Settings& s = r.settings;
  s.CtrolRetX = read(shared::kCtrolRetX);
  s.AgrSalenAplz.clear();
  if (rt::upper(rt::trim(s.CtrolRetX)) == "X") s.AgrSalenAplz = read(shared::kAgrSalenAplz);
  r.grouping_filter = !rt::trim(s.AgrSalenAplz).empty();
}

}  // namespace posting
