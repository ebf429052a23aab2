// LIQ020 and LIQ021: the settlement consultations, which headers each lists and its columns,
// run in the window the reversal browses share.
#include "documents/documents.h"
#include "platform/rt/text.h"
#include "settlement/brwlqe.h"
#include "settlement/settled_browse.h"
#include "shared/codes.h"
#include "shared/value_pictures.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace documents {
namespace {

// Every header the user's self-service condition lets through; a consultation is not kept to
// the user's company.
std::string general_filter(bool) {
  return register_::self_service_condition("LQE");
}

// The state test is the first term in every case, so a self-service condition can follow it with
// AND. When that condition is empty nothing is appended, which keeps a dangling AND out of the
// statement.
std::string confirmed_filter(bool) {
  std::string c = "ESTADO  = " + FNSQLFMT(shared::kStateClosed);
  if (const std::string self = register_::self_service_condition("LQE"); !self.empty())
    c += " AND " + self;
  return c;
}

// Matches general_filter, which sets no condition on the header's state.
bool every_header(const LQERecord&, bool) {
  return true;
}

// The state test of confirmed_filter applied to a record in memory. Clipping and upper-casing come
// first so that a padded ESTADO still equals kStateClosed; the self-service condition is not
// tested here.
bool confirmed(const LQERecord& lqe, bool) {
  return rt::upper(rt::clip(lqe.ESTADO.text())) == shared::kStateClosed;
}

// The general and settlement parameter rows, each missing one said without a caption.
bool parameters() {
  const register_::ParameterCheck check{"", ui::Icon::Exclamation};
  // Both checks are stored before they are combined, so two missing rows give two messages. Joined
  // directly with &&, the second check would be skipped once the first failed.
  const bool vsy = check.exists(VSY, "SELECT * FROM VSY", register_::kNoGeneralParameters);
  const bool vld = check.exists(VLD, "SELECT * FROM VLD", register_::kNoSettlementParameters);
  return vsy && vld;
}

// Leaves the alignment at its default; a column that needs another one is written out in full, as
// CNS is.
ui::Column col(const char* heading, int width, const char* picture) {
  return ui::Column{.heading = heading, .width = width, .picture = picture};
}

// The employee picture is a parameter because the two consultations differ in it: twenty
// characters in LIQ020, twelve in LIQ021.
void header_columns(register_::HeaderList& h, const char* employee_picture) {
  h.AddField(LQE.EMPLEADO, col("Empleado", 41, employee_picture));
  h.AddField(h.nombres, col("Nombres y Apellidos", 111, "@s35"));
  h.AddField(LQE.F_RETIRO, col("Retiro", 43, "@d6."));
  h.AddField(LQE.F_LIQ, col("Liquidación", 44, "@d6."));
  h.AddField(LQE.F_INGRESO, col("Ingreso", 40, "@d6."));
  h.AddField(LQE.ESTADO, col("Estado", 13, "@s1"));
  h.AddField(LQE.SAL_BAS_MES, col("Salario Básico Mensual", 60, shared::kAmountPicture));
  h.AddField(LQE.MOT_RETIRO, col("Motivos de Retiro", 41, "@s2"));
  h.AddField(MTR.MOTIVO, col("Motivo", 60, "@s20"));
  h.AddField(LQE.FORMAPAGO, col("Forma de Pago", 64, "@s20"));
  h.AddGroup("Fechas de", 3, 6);
}

void general_columns(register_::HeaderList& h) {
  header_columns(h, "@s20");
}

// CNS is added after the shared columns, so it stands last.
void confirmed_columns(register_::HeaderList& h) {
  header_columns(h, "@s12");
  h.AddField(LQE.CNS,
             {.heading = "CNS", .width = 56, .picture = "@n-14", .align = ui::Align::Right});
}

constexpr reversal::SettledBrowseKind kGeneral{
    .procedure = "LIQ020",
    .window_id = "LIQ020",
    .caption = "Consultar Liquidación Definitiva General",
    .reversal = false,
    .observacion = false,
    .filter = general_filter,
    .keeps = every_header,
    .header_columns = general_columns,
    .entry_picture = "@s12",
    .parameters = parameters,
    .consultation = true,
};

// filter and keeps have to select the same state: one narrows the statement, the other judges a
// single record. Changing one alone would let them disagree about a header.
constexpr reversal::SettledBrowseKind kConfirmed{
    .procedure = "LIQ021",
    .window_id = "LIQ021",
    .caption = "Consultar Liquidación Definitivas Confirmadas",
    .reversal = false,
    .observacion = false,
    .filter = confirmed_filter,
    .keeps = confirmed,
    .header_columns = confirmed_columns,
    .entry_picture = "@s20",
    .parameters = parameters,
    .consultation = true,
};

}  // namespace
}  // namespace documents

void LIQ020() {
  reversal::run_settled_browse(documents::kGeneral);
}

void LIQ021() {
  reversal::run_settled_browse(documents::kConfirmed);
}
