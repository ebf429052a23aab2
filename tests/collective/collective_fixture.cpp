/*
 * Sets up each collective test, builds programming rows, runs the processing window under the
 * script, and reads back what it left in LQE. A test fills a list, plans the window's answers,
 * then calls the run, which works on a second thread and changes that same list. The run's logs
 * come back as lines, so checks on them, on the list and on the table follow the join. A trigger
 * held for a scope can make the inserts of one employee fail meanwhile.
 */
#include "collective_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/proc/thread.h"
#include "shared/lqe.h"
#include "support/db_fixture.h"
#include "support/run_logs.h"

namespace collectivetest {

void CollectiveTest::SetUp() {
  BrowseTest::SetUp();
  // A skip in the base set-up only returns from the base, so it has to be tested again here before
  // anything is granted.
  if (IsSkipped()) return;
  for (const char* p : {"Klld:WinSlcEmp", "Klld:WinSlcEmpCNV", "KlldFrmQLQE"}) grant(p);
  collective::clear_published();
}

// A cns of 0 means the row has no header yet; a test that passes an existing header's number
// should pass the matching observation too.
QlqeEntry CollectiveTest::programmed(const char* employee, const char* name,
                                     const std::string& observation, int cns, bool marked) {
  QlqeEntry r;
  r.MARCA = marked ? 1 : 0;
  r.EMPLEADO = employee;
  r.NOMBRE = name;
  r.F_RETIRO = browsetest::retired_on();
  r.F_LIQ = programmed_liq();
  r.F_INGRESO = rt::date(1, 15, 2020);
  r.ESTADO = observation;
  r.MOT_RETIRO = "02";
  r.PER_PRO_ULP = "20240601";
  r.F_ULP = rt::date(6, 16, 2024);
  r.PER_PRO_ACUM = "20240602";
  r.FORMAPAGO = "EFECTIVO";
  r.INDAFECTSS = "S";
  r.F_RET_ANT = rt::date(6, 29, 2024);
  r.FECHACTABLE = rt::date(7, 1, 2024);
  r.BANCO = "BANCOLARGO";
  r.SUCURSAL = "CENTRO";
  r.CTA_BCO = "123-456";
  r.CNS = cns;
  return r;
}

void CollectiveTest::add(ProgrammingList& list, const QlqeEntry& row) {
  list.buf = row;
  list.add();
}

std::vector<std::vector<std::string>> CollectiveTest::process(ProgrammingList& list,
                                                              bool agreement) {
  testsupport::ScriptOpener opener(script());
  {
    // The display must be in place before the thread starts and stay until it is joined, because
    // the window opens on that thread.
    ui::ScopedDisplay on(script());
    const int t = proc::start([&list, agreement] {
      if (agreement) {
        // The agreement window takes no argument: the list reaches it by being published, and its
        // result is taken back the same way.
        collective::publish(list);
        Klld_WinSlcEmpCNV();
        collective::take_published(list);
      } else {
        collective::process_programming(list);
      }
    });
    EXPECT_NE(t, 0);
    EXPECT_TRUE(proc::join(t, std::chrono::seconds(60)));
  }
  std::vector<std::vector<std::string>> logs;
  for (const ui::TextRequest& t : script().texts_shown()) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : t.text) {
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    // Text after the last newline is still a line, while a closing newline adds none: "a\r\nb\n"
    // gives "a" and "b".
    if (!line.empty()) lines.push_back(line);
    logs.push_back(std::move(lines));
  }
  return logs;
}

std::string CollectiveTest::column(int cns, const std::string& name) {
  return db::scalar("SELECT " + name + " FROM LQE WHERE CNS = " + std::to_string(cns)).value_or("");
}

bool CollectiveTest::read_header(int cns) {
  LQE.clear();
  LQE.CNS = cns;
  return LQE.get(LQE.LQELLAVE0);
}

RefuseHeaderOf::RefuseHeaderOf(const std::string& employee) {
  // The PostgreSQL function body is itself a quoted string, hence the doubled quotes around the
  // employee; SQLite tests the employee in the trigger's WHEN.
  const std::string text =
      dbtest::pg_engine()
          ? "CREATE FUNCTION klld_refuse_header() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN IF "
            "NEW.EMPLEADO = ''" +
                employee +
                "'' THEN RAISE EXCEPTION ''encabezado rechazado''; END IF; RETURN NEW; END'; "
                "CREATE TRIGGER klld_refuse_header BEFORE INSERT ON LQE FOR EACH ROW EXECUTE "
                "FUNCTION klld_refuse_header()"
          : "CREATE TRIGGER klld_refuse_header BEFORE INSERT ON LQE WHEN NEW.EMPLEADO = '" +
                employee + "' BEGIN SELECT RAISE(ABORT, 'encabezado rechazado'); END";
  db::native_session() << text;
}

RefuseHeaderOf::~RefuseHeaderOf() {
  // The trigger goes first, since PostgreSQL will not drop a function that a trigger still uses.
  const db::Status st =
      db::execute(dbtest::pg_engine()
                      ? "DROP TRIGGER IF EXISTS klld_refuse_header ON LQE; DROP FUNCTION IF EXISTS "
                        "klld_refuse_header()"
                      : std::string("DROP TRIGGER IF EXISTS klld_refuse_header"));
  EXPECT_EQ(st.code, db::kOk) << st.driver;
}

std::vector<std::string> all_lines(const std::vector<std::vector<std::string>>& logs) {
  std::vector<std::string> out;
  for (const auto& l : logs) out.insert(out.end(), l.begin(), l.end());
  return out;
}

}  // namespace collectivetest
