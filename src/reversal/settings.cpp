// The reversal's settings: user variables read at the start of every run, in this order, and
// the few read once the reversal date was accepted.
#include <array>

#include "platform/rt/text.h"
#include "reversal/run_steps.h"
#include "shared/run_variables.h"

namespace reversal {
namespace {

using shared::Shape;
using F = shared::Field<Settings>;

const std::array kStart{
    F{&shared::kNativaMCH, &Settings::NativaMCH, Shape::Number},
    F{&shared::kDacdDebug, &Settings::debug, Shape::Number},
    F{&shared::kMnjAlias, &Settings::MnjAlias, Shape::FirstCharacter},
    F{&shared::kActces, &Settings::Actces},
    F{&shared::kTpNativa, &Settings::TpNativa, Shape::Trimmed},
    F{&shared::kContaEspecielqd, &Settings::ContaEspecielqd},
    F{&shared::kUsarMultCbtelqd, &Settings::UsarMultCbtelqd},
    F{&shared::kCbteCCULQE, &Settings::CbteCCULQE},
    F{&shared::kBuscarPro, &Settings::BuscarPro},
    F{&shared::kRUTA, &Settings::RUTA, Shape::Cut, 255},
    F{&shared::kCHQPorFecha, &Settings::CHQPorFecha, Shape::FirstCharacter},
    F{&shared::kMotor, &Settings::Motor},
    F{&shared::kCONTABILIZA, &Settings::CONTABILIZA},
    F{&shared::kChqIndiceDts, &Settings::ChqIndiceDts, Shape::Trimmed},
    F{&shared::kCmpbte, &Settings::Cmpbte, Shape::Cut, 12},
    F{&shared::kFormatFecha, &Settings::FormatFecha},
    F{&shared::kDevIntegrada, &Settings::DevIntegrada},
    F{&shared::kStoreMCP, &Settings::StoreMCP},
    F{&shared::kCntMLQNit, &Settings::CntMLQNit},
    F{&shared::kBorraMCP, &Settings::BorraMCP},
    F{&shared::kCONTNIIF, &Settings::CONTNIIF},
    F{&shared::kInteg_Dev, &Settings::Integ_Dev},
};

std::string read(const shared::RunVariable& v) {
  return shared::read(v, shared::kReversal);
}

}  // namespace

void read_settings(Run& r) {
  Settings& s = r.settings;
  shared::fill<Settings>(s, shared::kReversal, kStart);
  r.voucher_type = s.Cmpbte;
}

void read_date_settings(Run& r) {
  Settings& s = r.settings;
  s.LIBRO = read(shared::kLIBRO);
  r.book = rt::cut(s.LIBRO, 16);
  r.voucher_type = rt::cut(read(shared::kCmpbte), 12);
  s.ReversarAcu = read(shared::kReversarAcu);
  s.RotaDias = read(shared::kRotaDias);
  s.Agrupcco = rt::upper(s.RotaDias) == "S" ? read(shared::kAgrupcco) : "";
  // Without the rotation the cost histories are grouped by nothing, as the posting does.
  r.grouping = s.Agrupcco;
}

}  // namespace reversal
