// What the closing steps share: the log, the failure, the SQL check and the record of what
// they changed for the settlement.
#include "settlement/closing_steps.h"

#include "platform/rt/picture.h"
#include "platform/rt/text.h"
#include "shared/tables.h"
#include "suite/siblings/sql_literal.h"
#include "suite/tables.h"

namespace computation {

// Gives the closing steps their period codes and one way to fail: a refused statement or a journal
// error ends as the failure mark on the step context and a false return. That mark outlives the
// step, so begin_settlement() has to run before each settlement. Deletions pass through the
// journal, which runs its statements through sql() here, so they fail the same way.
AccPeriod period_of(std::string_view per_pro_acum) {
  const std::string p = rt::trim(per_pro_acum);
  return {rt::sub(p, 1, 4), rt::sub(p, 5, 2), rt::sub(p, 7, 2)};
}

// A retirement on 15 March 2024 gives "2024", "03", "01"; the day plays no part.
AccPeriod period_of_retirement(rt::Date f_retiro) {
  return {rt::format(double(rt::year(f_retiro)), "@n04"),
          rt::format(double(rt::month(f_retiro)), "@n02"), "01"};
}

ClosingSteps::ClosingSteps(const Profile& profile, Settings settings, settlement::StepContext& ctx)
    : profile_(profile), settings_(std::move(settings)), ctx_(ctx), journal_(profile.process) {
  ctx_.clear_failure();
}

void ClosingSteps::begin_settlement() {
  ctx_.clear_failure();
  chqt_failed_ = false;
  chqt_kind_ = 0;
}

// Returns false in every case, so a step can end with "return fail(...)"; an empty line marks the
// failure without logging.
bool ClosingSteps::fail(std::string_view line) {
  if (!line.empty()) log(line);
  ctx_.mark_failed();
  return false;
}

bool ClosingSteps::sql(db::TableAccess& t, const std::string& statement) {
  return ctx_.sql(t, statement) || fail({});
}

bool ClosingSteps::sql(db::TableAccess& t, std::string_view text, const db::Args& args) {
  return ctx_.sql(t, text, args) || fail({});
}

bool ClosingSteps::resettlement() const {
  const std::string r = rt::upper(rt::trim(LQE.INDRELIQ.text()));
  return r == "1" || r == "2";
}

// The comparison is strict: retiring on the seniority date itself does not meet the rule.
bool ClosingSteps::contract_rule() const {
  return rt::upper(rt::trim(settings_.LiquidaCont)) == "S" && LQE.F_RETIRO < EMP.F_ANTIGUEDAD;
}

bool ClosingSteps::delete_recorded(db::TableAccess& t, const std::string& where) {
  if (journal_.delete_where(t, where, [this](db::TableAccess& a, const std::string& statement) {
        return sql(a, statement);
      }))
    return true;
  // A refused statement has failed the settlement already.
  return journal_.error().empty() ? false : fail(journal_.error());
}

}  // namespace computation
