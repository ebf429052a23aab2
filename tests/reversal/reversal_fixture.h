#pragma once
// The reversal over settlements the posting run posted: a company of a few pending
// settlements, posted with a voucher and the chosen financial document, and undo steps that
// record their order and can fail at a chosen one. Runs through the web request or on the
// desktop with a script.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rt/date.h"
#include "platform/ui/script_display.h"
#include "posting/posting_steps.h"
#include "reversal/undo_steps.h"
#include "shared/lqe.h"
#include "support/db_fixture.h"
#include "support/fixture/settlements.h"
#include "support/statements.h"
#include "support/user_settings.h"

namespace revtest {

using testsupport::count;
using testsupport::exec;
using testsupport::variable;

// The posting's steps with a voucher of its own (a header MCP with two lines MCH); the
// financial document is the posting's.
class PostingWithDocuments : public posting::PostingSteps {
 public:
  bool voucher(posting::Run& r) override;
  int round = 1;  // a settlement posted again after its reversal gets a voucher of its own

 private:
  std::string suffix() const { return round == 1 ? "" : "-" + std::to_string(round); }
};

// What the recording steps saw and did.
struct Record {
  std::vector<std::string> calls;
  std::string fail_at;  // the step that fails, after writing an accounting line
  reversal::Posted posted;
  reversal::Document doc;  // the reversal's own document
  std::string division, voucher_type, book, grouping, next_period, date;
  std::string actces, motor;  // the settings as the reversal read them
};

class RecordingUndo : public reversal::UndoSteps {
 public:
  explicit RecordingUndo(Record& rec) : rec_(rec) {}
  bool start(reversal::Run& r) override { return step(r, "start"); }
  void begin_settlement(reversal::Run& r) override;
  bool crear_contabilidad(reversal::Run& r) override { return step(r, "crear_contabilidad"); }
  // Counts the settlement's lines, then calls its two steps.
  bool ver_desacumular(reversal::Run& r) override;
  bool ver_mlqe(reversal::Run& r) override { return step(r, "ver_mlqe"); }
  bool verces(reversal::Run& r) override { return step(r, "verces"); }
  bool mov_financiero(reversal::Run& r) override { return step(r, "mov_financiero"); }
  bool registro_reversa_acu(reversal::Run& r) override { return step(r, "registro_reversa_acu"); }
  bool retirement_record(reversal::Run& r) override { return step(r, "retirement_record"); }
  bool cancela_dte(reversal::Run& r) override { return step(r, "cancela_dte"); }
  bool social_security(reversal::Run& r) override { return step(r, "social_security"); }
  // Reinstates the employee (state blank, no retirement date).
  bool updateemp(reversal::Run& r) override;
  bool procesamcn(reversal::Run& r) override { return step(r, "procesamcn"); }

 private:
  bool step(reversal::Run& r, const std::string& name);
  Record& rec_;
};

class ReversalTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::string value(const std::string& sql);
  // Rights of ANA on the procedure of KLLD, not view-only.
  static void grant(const char* procedure) { testsupport::grant("KLLD", procedure, 1, 1, 1, 0); }

  // Posts the settlement through the posting run, natively, with the financial document
  // asked: "FCT" (invoice), "MBC" (bank movement), "CHQT" (payment order) or "" (none).
  void post(int cns, const std::string& document = "FCT");
  // The i-th settlement of the company (1-based).
  int settlement(int i) const { return company.first_settlement + i - 1; }

  // A web request of the reversal window: scope (12), day number (8), settlement (8).
  static std::string request(const std::string& scope, rt::Date fecha, int cns);
  struct Web {
    int code = -1;
    std::vector<std::string> log;
    bool has(const std::string& part) const;
    std::string all() const;
  };
  Web web(const std::string& request);
  Web reverse(int cns, rt::Date fecha = 0);  // 0: the day the run globals fix
  // fn on a thread of its own under the script; the lines of the run log it showed.
  std::vector<std::string> desktop(ui::ScriptDisplay& script, const std::function<void()>& fn);

  static rt::Date today();
  std::string state(int cns);
  static LQERecord header(int cns);

  fixture::Company company;
  Record rec;
  std::string dir;

 private:
  int posts_ = 0;
};

}  // namespace revtest
