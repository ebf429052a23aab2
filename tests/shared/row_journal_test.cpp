// The journal of the rows a process writes for a settlement, and its undo: tables come back
// row for row, whatever the values hold.
#include "shared/row_journal.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/date.h"
#include "shared/tables.h"
#include "suite/tables.h"
#include "support/db_fixture.h"
#include "support/table_rows.h"

namespace {

constexpr int32_t kCns = 7;
constexpr const char* kProcess = "DACA1";
// A value with everything an image or a key has to carry.
const std::string kAwkward = "O'Neil\t|a\\b\nc\r\nd=e";

class RowJournalTest : public dbtest::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    EMP.clear();
    EMP.EMPLEADO = "E'1|x";
    EMP.APELLIDO = kAwkward;
    EMP.ESTADO = " ";
    EMP.F_RETIRO = 0;
    EMP.SALARIO = 1234567.891;
    EMP.FCH_MDF_DATE = rt::date(3, 1, 2026);
    EMP.FCH_MDF_TIME = 1000;
    ASSERT_TRUE(EMP.add()) << EMP.driver_error();
    for (const char* s : {"01", "02"}) {
      ESE.clear();
      ESE.EMPLEADO = "E'1|x";
      ESE.SERVICIO = s;
      ESE.ESTADO = " ";
      ESE.SALARIO = 0.1 + 0.2;
      ESE.F_VIGENCIA = rt::date(1, 1, 2020);
      ASSERT_TRUE(ESE.add()) << ESE.driver_error();
    }
    for (int i = 0; i < 3; ++i) {
      ACU.clear();
      ACU.EMPLEADO = "E'1|x";
      ACU.CONCEPTO = "0001";
      ACU.PERIODO = std::to_string(i);
      ACU.VALOR = i + 0.5;
      ACU.CCOSTO = i == 1 ? "a\tb" : "";
      ASSERT_TRUE(ACU.add()) << ACU.driver_error();
    }
  }

  struct Snapshot {
    std::vector<std::string> emp, ese, acu, nvs;
    bool operator==(const Snapshot&) const = default;
  };
  static Snapshot snapshot() {
    return {dbtest::table_rows("EMP"), dbtest::table_rows("ESE"), dbtest::table_rows("ACU"),
            dbtest::table_rows("NVS")};
  }
  static long long journal(const std::string& where) {
    return static_cast<long long>(db::scalar_number("SELECT COUNT(*) FROM LQEMOV WHERE " + where));
  }

  // What a closing does: adds a novelty, changes the employee and an affiliation, and
  // deletes accumulation rows and an affiliation.
  static void close(shared::RowJournal& j) {
    NVS.clear();
    NVS.EMPLEADO = "E'1|x";
    NVS.COD_NOVEDAD = "RET";
    NVS.USUARIO = kAwkward;
    ASSERT_TRUE(NVS.add()) << NVS.driver_error();
    ASSERT_TRUE(j.added(NVS)) << j.error();

    EMP.clear();
    EMP.EMPLEADO = "E'1|x";
    ASSERT_TRUE(EMP.get(*EMP.key("EMPLLAVE")));
    std::string before = shared::row_image(EMP, {"ESTADO", "F_RETIRO", "APELLIDO", "SALARIO"});
    EMP.ESTADO = "R";
    EMP.F_RETIRO = rt::date(3, 31, 2026);
    EMP.APELLIDO = "plain";
    EMP.SALARIO = 0;
    ASSERT_TRUE(EMP.put()) << EMP.driver_error();
    ASSERT_TRUE(j.changed(EMP, before)) << j.error();

    ESE.clear();
    ESE.EMPLEADO = "E'1|x";
    ESE.SERVICIO = "01";
    ASSERT_TRUE(ESE.get(*ESE.key("ESELLAVE")));
    before = shared::row_image(ESE, {"ESTADO"});
    ESE.ESTADO = "R";
    ASSERT_TRUE(ESE.put());
    ASSERT_TRUE(j.changed(ESE, before)) << j.error();

    // The added novelty changed too, and an earlier row deleted: undone newest first.
    before = shared::row_image(NVS, {"COD_NOVEDAD"});
    NVS.COD_NOVEDAD = "X";
    ASSERT_TRUE(NVS.put());
    ASSERT_TRUE(j.changed(NVS, before)) << j.error();

    ASSERT_TRUE(j.delete_where(ACU, "ACU.PERIODO IN ('0','1')")) << j.error();
    ASSERT_TRUE(j.delete_where(ESE, "ESE.SERVICIO = '02'")) << j.error();
  }
};

TEST_F(RowJournalTest, UndoGivesTheTablesBackRowForRow) {
  if (IsSkipped()) return;
  // Records of another settlement and another process, and the posting's keys, stay.
  shared::RowJournal other("OTRO", kCns);
  ASSERT_TRUE(other.record('A', "NVS", "999", {}));
  shared::RowJournal keys(kProcess, kCns);
  ASSERT_TRUE(keys.record('K', "DOCTO_REF", "X1", {}));

  const Snapshot before = snapshot();
  {
    db::Transaction tx;
    shared::RowJournal j(kProcess, kCns);
    close(j);
    ASSERT_FALSE(HasFatalFailure());
    tx.commit();
  }
  EXPECT_NE(snapshot(), before);
  EXPECT_EQ(journal("CLASE = 'B'"), 3);

  shared::Undone u = shared::undo_journal(kCns, kProcess);
  ASSERT_TRUE(u) << u.error;
  EXPECT_EQ(u.rows, 7);
  const Snapshot after = snapshot();
  EXPECT_EQ(after.emp, before.emp);
  EXPECT_EQ(after.ese, before.ese);
  EXPECT_EQ(after.acu, before.acu);  // the deleted rows have their own numbers again
  EXPECT_EQ(after.nvs, before.nvs);
  EXPECT_EQ(journal("PROCESO = 'DACA1' AND CLASE <> 'K'"), 0);
  EXPECT_EQ(journal("CLASE = 'K'"), 1);
  EXPECT_EQ(journal("PROCESO = 'OTRO'"), 1);

  // Nothing left to undo is no failure.
  u = shared::undo_journal(kCns, kProcess);
  EXPECT_TRUE(u) << u.error;
  EXPECT_EQ(u.rows, 0);
}

TEST_F(RowJournalTest, UndoOfSomeTablesLeavesTheRest) {
  if (IsSkipped()) return;
  const Snapshot before = snapshot();
  shared::RowJournal j(kProcess, kCns);
  close(j);
  ASSERT_FALSE(HasFatalFailure());
  const Snapshot closed = snapshot();

  shared::UndoOptions only;
  only.tables = {"ESE", "NVS"};
  int statements = 0;
  only.sql_check = [&](std::string_view, const db::Status& s) {
    ++statements;
    EXPECT_EQ(s.code, db::kOk);
  };
  const shared::Undone u = shared::undo_journal(kCns, kProcess, only);
  ASSERT_TRUE(u) << u.error;
  EXPECT_GT(statements, 0);
  const Snapshot after = snapshot();
  EXPECT_EQ(after.ese, before.ese);
  EXPECT_EQ(after.nvs, before.nvs);
  EXPECT_EQ(after.emp, closed.emp);
  EXPECT_EQ(after.acu, closed.acu);
  EXPECT_EQ(journal("TABLA IN ('EMP','ACU')"), 3);
}

// Records the caller does not accept stay for a later undo.
TEST_F(RowJournalTest, RecordsNotAcceptedStay) {
  if (IsSkipped()) return;
  Snapshot expected = snapshot();
  shared::RowJournal j(kProcess, kCns);
  close(j);
  ASSERT_FALSE(HasFatalFailure());
  expected.emp = snapshot().emp;
  shared::UndoOptions not_emp;
  not_emp.accept = [](std::string_view table, std::string_view) { return table != "EMP"; };
  const shared::Undone u = shared::undo_journal(kCns, kProcess, not_emp);
  ASSERT_TRUE(u) << u.error;
  EXPECT_EQ(snapshot(), expected);
  EXPECT_EQ(journal("CLASE <> 'K'"), 1);
  EXPECT_EQ(journal("TABLA = 'EMP'"), 1);
}

// A record whose row moved since the closing is left as it stands and reported; the rest is
// undone.
TEST_F(RowJournalTest, RowsMovedSinceTheClosingAreReportedAndLeft) {
  if (IsSkipped()) return;
  struct Case {
    const char* name;
    const char* meddle;  // what happened to the rows after the closing
    const char* moved;
    // The tables as the undo leaves them, from those before the closing and after the meddling.
    std::function<void(Snapshot& expected, const Snapshot& meddled)> left;
  };
  const Case cases[] = {
      {"added and changed row gone", "DELETE FROM NVS", "La fila cambiada NVS",
       [](Snapshot&, const Snapshot&) {}},
      {"changed row gone", "DELETE FROM EMP", "La fila cambiada EMP E'1\\|x ya no existe",
       [](Snapshot& e, const Snapshot& m) { e.emp = m.emp; }},
      {"deleted row back", "INSERT INTO ESE (EMPLEADO, SERVICIO) VALUES ('E''1|x', '02')",
       "La fila borrada ESE E'1\\|x|02 ya existe",
       [](Snapshot& e, const Snapshot& m) { e.ese.back() = m.ese.back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dbtest::empty_tables();
    SetUp();
    Snapshot expected = snapshot();
    shared::RowJournal j(kProcess, kCns);
    close(j);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(db::execute(c.meddle).code, db::kOk);
    c.left(expected, snapshot());
    const shared::Undone u = shared::undo_journal(kCns, kProcess);
    ASSERT_TRUE(u) << u.error;
    ASSERT_FALSE(u.moved.empty());
    EXPECT_NE(u.moved.front().find(c.moved), std::string::npos) << u.moved.front();
    EXPECT_EQ(snapshot(), expected);
    EXPECT_EQ(journal("CLASE <> 'K'"), 0);
  }
  shared::RowJournal j("OTRO", kCns);
  ASSERT_TRUE(j.record('A', "NVS", "12345", {}));
  const shared::Undone u = shared::undo_journal(kCns, "OTRO");
  EXPECT_TRUE(u);
  EXPECT_EQ(u.moved, std::vector<std::string>{"La fila agregada NVS 12345 ya no existe"});
}

TEST_F(RowJournalTest, AFailureStopsTheUndoWithItsReason) {
  if (IsSkipped()) return;
  shared::RowJournal j(kProcess, kCns);
  ASSERT_TRUE(j.record('A', "NOSUCHTABLE", "1", {}));
  ASSERT_TRUE(j.record('A', "ESE", "only-one-part", {}));
  for (const char* why :
       {"La llave only-one-part no es la de una fila de ESE", "La tabla NOSUCHTABLE no existe"}) {
    const long long records = journal("1 = 1");
    db::Transaction tx;
    const shared::Undone u = shared::undo_journal(kCns, {std::string(kProcess), "OTRO"});
    EXPECT_EQ(u.error, why);
    EXPECT_EQ(journal("1 = 1"), records);  // nothing consumed
    ASSERT_EQ(db::execute("DELETE FROM LQEMOV WHERE TABLA = 'ESE'").code, db::kOk);
    tx.commit();
  }
}

TEST_F(RowJournalTest, WhatCannotBeKeptWholeIsRefused) {
  if (IsSkipped()) return;
  shared::RowJournal j(kProcess, kCns);
  EXPECT_FALSE(j.record('M', "EMP", "E1", std::string(9000, 'x')));
  EXPECT_NE(j.error().find("NO CABE"), std::string::npos) << j.error();
  EXPECT_FALSE(j.record('A', "EMP", std::string(300, 'k'), {}));
  EXPECT_EQ(journal("1 = 1"), 0);
}

// A step's records go as one row (as few as ANTES takes) and come back as rows of their own
// do: by table, by what the caller accepts, and newest first across both forms.
TEST_F(RowJournalTest, AStepsRecordsShareARowAndUndoAsRowsOfTheirOwn) {
  if (IsSkipped()) return;
  const Snapshot before = snapshot();
  {
    db::Transaction tx;
    shared::JournalStep step;
    shared::RowJournal j(kProcess, kCns);
    close(j);
    ASSERT_FALSE(HasFatalFailure());
    // A key is no record to undo: it is written at once, as ever.
    ASSERT_TRUE(j.record('K', "DOCTO_REF", "X1", {}));
    EXPECT_EQ(journal("CLASE <> 'K'"), 0);
    ASSERT_TRUE(step.write()) << step.error();
    tx.commit();
  }
  const Snapshot closed = snapshot();
  EXPECT_EQ(journal("CLASE = 'L'"), 1);
  EXPECT_EQ(journal("CLASE <> 'K'"), 1);

  shared::UndoOptions only;
  only.tables = {"ESE", "NVS"};
  shared::Undone u = shared::undo_journal(kCns, kProcess, only);
  ASSERT_TRUE(u) << u.error;
  EXPECT_EQ(u.rows, 4);
  Snapshot after = snapshot();
  EXPECT_EQ(after.ese, before.ese);
  EXPECT_EQ(after.nvs, before.nvs);
  EXPECT_EQ(after.emp, closed.emp);
  EXPECT_EQ(after.acu, closed.acu);

  shared::UndoOptions not_emp;
  not_emp.accept = [](std::string_view table, std::string_view) { return table != "EMP"; };
  u = shared::undo_journal(kCns, kProcess, not_emp);
  ASSERT_TRUE(u) << u.error;
  EXPECT_EQ(u.rows, 2);
  EXPECT_EQ(snapshot().acu, before.acu);
  EXPECT_EQ(snapshot().emp, closed.emp);
  EXPECT_EQ(journal("CLASE = 'L'"), 1);

  u = shared::undo_journal(kCns, kProcess);
  ASSERT_TRUE(u) << u.error;
  EXPECT_EQ(u.rows, 1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(journal("CLASE <> 'K'"), 0);
  EXPECT_EQ(journal("CLASE = 'K'"), 1);
}

TEST_F(RowJournalTest, RowsOfTheirOwnAndStepRowsUndoNewestFirst) {
  if (IsSkipped()) return;
  // Each change of the employee's name, in one form or the other; the undo gives back the
  // first name whichever form each change took.
  const auto rename = [](shared::RowJournal& j, const std::string& name) {
    EMP.clear();
    EMP.EMPLEADO = "E'1|x";
    ASSERT_TRUE(EMP.get(*EMP.key("EMPLLAVE")));
    const std::string before = shared::row_image(EMP, {"APELLIDO"});
    EMP.APELLIDO = name;
    ASSERT_TRUE(EMP.put());
    ASSERT_TRUE(j.changed(EMP, before)) << j.error();
  };
  for (const bool step_first : {true, false}) {
    SCOPED_TRACE(step_first ? "step first" : "row of its own first");
    const Snapshot before = snapshot();
    shared::RowJournal j(kProcess, kCns);
    for (int round = 0; round < 2; ++round) {
      if ((round == 0) == step_first) {
        shared::JournalStep step;
        rename(j, "step a");
        rename(j, "step b");
        ASSERT_TRUE(step.write()) << step.error();
      } else {
        rename(j, "own");
      }
    }
    const shared::Undone u = shared::undo_journal(kCns, kProcess);
    ASSERT_TRUE(u) << u.error;
    EXPECT_EQ(u.rows, 3);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(journal("1 = 1"), 0);
  }
}

// A step's text passes ANTES' size: its records go over several rows, none cut, and a
// record too long to share a row goes as one of its own. A step not written leaves nothing.
TEST_F(RowJournalTest, AStepLongerThanARowGoesOverSeveralWholeRows) {
  if (IsSkipped()) return;
  const std::string long_before = "APELLIDO=" + std::string(3000, 'a');
  const std::string doubling(7000, '\\');  // fits a row of its own, not its escaped line
  shared::RowJournal j(kProcess, kCns);
  {
    shared::JournalStep dropped;
    ASSERT_TRUE(j.record('A', "NVS", "1", {}));
  }
  EXPECT_EQ(journal("1 = 1"), 0);
  shared::JournalStep step;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(j.record('M', "EMP", "E" + std::to_string(i), long_before));
  ASSERT_TRUE(j.record('M', "EMP", "E9", doubling));
  EXPECT_FALSE(j.record('M', "EMP", "E10", std::string(9000, 'x')));
  EXPECT_NE(j.error().find("NO CABE"), std::string::npos) << j.error();
  ASSERT_TRUE(step.write()) << step.error();
  EXPECT_EQ(journal("CLASE = 'L'"), 2);  // two records to a row; the fifth alone, as ever
  EXPECT_EQ(journal("CLASE = 'M'"), 2);
  EXPECT_EQ(journal("CLASE = 'M' AND LLAVE = 'E9'"), 1);

  std::vector<std::string> keys;
  shared::UndoOptions none;
  none.accept = [&](std::string_view, std::string_view key) {
    keys.emplace_back(key);
    return false;
  };
  ASSERT_TRUE(shared::undo_journal(kCns, kProcess, none));
  EXPECT_EQ(keys, (std::vector<std::string>{"E9", "E4", "E3", "E2", "E1", "E0"}));
}

// Within a step, one process deletes a row and another adds it again: the undo takes the
// addition back first, as it came last, although the adding process wrote earlier records.
TEST_F(RowJournalTest, AStepKeepsTheOrderOfOneTablesRecordsAcrossProcesses) {
  if (IsSkipped()) return;
  const Snapshot before = snapshot();
  shared::RowJournal first(kProcess, kCns), second("OTRO", kCns);
  {
    shared::JournalStep step;
    NVS.clear();
    NVS.EMPLEADO = "E'1|x";
    NVS.COD_NOVEDAD = "RET";
    ASSERT_TRUE(NVS.add()) << NVS.driver_error();
    ASSERT_TRUE(first.added(NVS)) << first.error();
    ASSERT_TRUE(second.delete_where(ESE, "ESE.SERVICIO = '02'")) << second.error();
    ESE.clear();
    ESE.EMPLEADO = "E'1|x";
    ESE.SERVICIO = "02";
    ESE.ESTADO = "N";
    ASSERT_TRUE(ESE.add()) << ESE.driver_error();
    ASSERT_TRUE(first.added(ESE)) << first.error();
    ASSERT_TRUE(step.write()) << step.error();
  }
  const shared::Undone u = shared::undo_journal(kCns, {std::string(kProcess), "OTRO"});
  ASSERT_TRUE(u) << u.error;
  EXPECT_EQ(u.moved, std::vector<std::string>{});
  EXPECT_EQ(snapshot(), before);
}

}  // namespace
