#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/procedures.h"
#include "platform/db/scalar.h"
#include "platform/db/view.h"
#include "platform/rt/date.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class SqlTest : public DbTest {
 protected:
  // The CNS numbers the statement returns, in order.
  std::vector<int> numbers(const std::string& sql) {
    std::vector<int> out;
    EXPECT_TRUE(TQA.sql(sql)) << sql << ": " << TQA.driver_error();
    while (TQA.next()) out.push_back(TQA.CNS);
    return out;
  }
};

// Trailing blanks never count: a blank state equals ' ', and values come back clipped.
TEST_F(SqlTest, TextComparesAsChar) {
  const int blank = add_tqa("A", 20240101, "");
  const int zero = add_tqa("B", 20240101, "0");
  const int one = add_tqa("C", 20240101, "1");
  ASSERT_TRUE(TQA.sql("UPDATE TQA SET EMPLEADO = 'X  ' WHERE CNS = " + std::to_string(one)));

  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE ESTADO = ' ' ORDER BY CNS"), std::vector{blank});
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE ESTADO IN (' ','0') ORDER BY CNS"),
            (std::vector{blank, zero}));
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE ESTADO > ' ' ORDER BY CNS"), (std::vector{zero, one}));
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE EMPLEADO = 'X' ORDER BY CNS"), std::vector{one});
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE ESTADO <> '' ORDER BY CNS"), (std::vector{zero, one}));

  TQA.clear();
  TQA.CNS = one;
  ASSERT_TRUE(TQA.get(TQA.TQALLAVE0));
  EXPECT_EQ(TQA.EMPLEADO.str(), "X");

  // A row written without the text columns holds blanks, never NULL.
  ASSERT_TRUE(TQA.sql("INSERT INTO TQA (NUM) VALUES (9)"));
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE EMPLEADO = ' ' AND ESTADO = ''"), 1);
}

// Date literals as the module writes them (yyyymmdd) compare as dates; no date is NULL.
TEST_F(SqlTest, DateLiterals) {
  const int a = add_tqa("A", 20231231);
  const int b = add_tqa("B", 20240101);
  add_tqa("C", 0);
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE F_RETIRO >= '20240101'"), std::vector{b});
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE F_RETIRO < '20240101'"), std::vector{a});
  EXPECT_EQ(numbers("SELECT * FROM TQA WHERE F_RETIRO = '20231231'"), std::vector{a});
  // An aggregate of dates reads back as a date, by position.
  TQA.clear();
  ASSERT_TRUE(TQA.sql("SELECT COUNT(*), MIN(EMPLEADO), MAX(F_RETIRO) FROM TQA"));
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.CNS, 3);
  EXPECT_EQ(TQA.EMPLEADO, "A");
  EXPECT_EQ(TQA.F_RETIRO, rt::date(1, 1, 2024));
}

// next() fills the buffer by position: a shorter result fills the leading fields and leaves
// the rest; extra columns are left out.
TEST_F(SqlTest, FillsByPosition) {
  const int cns = add_tqa("E1", 20240315, "1", 12.5, 3);
  TQA.clear();
  TQA.ESTADO = "Z";
  TQA.VALOR = -1;
  ASSERT_TRUE(TQA.sql("SELECT CNS, EMPLEADO, F_RETIRO FROM TQA"));
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.CNS, cns);
  EXPECT_EQ(TQA.EMPLEADO, "E1");
  EXPECT_EQ(TQA.F_RETIRO, rt::date(3, 15, 2024));
  EXPECT_EQ(TQA.ESTADO, "Z");
  EXPECT_EQ(TQA.VALOR, -1);
  EXPECT_FALSE(TQA.next());
  EXPECT_EQ(TQA.error_code(), db::kNoRecord);

  // Other columns than the table's, converted to each field's kind.
  ASSERT_TRUE(TQK.sql("SELECT EMPLEADO, ESTADO, NUM * 10, 'extra', 5 FROM TQA"));
  ASSERT_TRUE(TQK.next());
  EXPECT_EQ(TQK.CODIGO, "E1");
  EXPECT_EQ(TQK.NOMBRE, "1");
  EXPECT_EQ(TQK.ORDEN, 30);

  // SELECT * maps column by column; the row read can then be changed.
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA"));
  ASSERT_TRUE(TQA.next());
  EXPECT_EQ(TQA.VALOR, 12.5);
  TQA.VALOR = 13;
  ASSERT_TRUE(TQA.put());
  EXPECT_EQ(db::scalar_number("SELECT VALOR FROM TQA"), 13);
  // A result without the row's identity gives no row to change.
  ASSERT_TRUE(TQA.sql("SELECT EMPLEADO FROM TQA"));
  ASSERT_TRUE(TQA.next());
  EXPECT_FALSE(TQA.put());
  EXPECT_EQ(TQA.error_code(), db::kNoRecord);
}

// Each rewritten form, sent to the engine in use.
TEST_F(SqlTest, SqlServerFormsRunOnTheEngine) {
  for (int i = 1; i <= 5; ++i) add_tqa(("E" + std::to_string(i)).c_str(), 20240101, "", i, i);
  EXPECT_EQ(numbers("SELECT TOP 2 * FROM TQA ORDER BY CNS DESC"), (std::vector{5, 4}));
  EXPECT_EQ(numbers("SELECT TOP (1) * FROM TQA WHERE VALOR > 2 ORDER BY CNS"), std::vector{3});
  ASSERT_TRUE(TQK.sql("SELECT DISTINCT TOP 1 ESTADO FROM TQA"));
  ASSERT_TRUE(TQK.next());
  EXPECT_FALSE(TQK.next());
  EXPECT_EQ(
      numbers("SELECT * FROM TQA WHERE CNS IN (SELECT TOP 1 CNS FROM TQA ORDER BY VALOR DESC)"),
      std::vector{5});

  ASSERT_TRUE(TQA.sql("UPDATE TQA SET TQA.ESTADO = '1', TQA.VALOR = TQA.VALOR + 1 WHERE CNS = 2"));
  EXPECT_EQ(db::scalar_number("SELECT VALOR FROM TQA WHERE ESTADO = '1'"), 3);

  ASSERT_TRUE(TQA.sql("DELETE TQA WHERE CNS > 3"));
  EXPECT_EQ(TQA.records(), 3);
  // Literals are left alone.
  EXPECT_EQ(*db::scalar("SELECT 'SELECT TOP 1 x' FROM TQA WHERE CNS = 1"), "SELECT TOP 1 x");
  // Two statements in one text both run.
  ASSERT_TRUE(TQA.sql("DELETE TQA WHERE CNS = 1; DELETE FROM TQA WHERE CNS = 2"));
  EXPECT_EQ(TQA.records(), 1);
  // A form the engines lack fails loudly.
  EXPECT_FALSE(TQA.sql("SELECT TOP 10 PERCENT * FROM TQA"));
  EXPECT_EQ(TQA.error_code(), db::kDriverError);
}

// EXEC runs a registered procedure on SQLite and a real procedure on PostgreSQL.
TEST_F(SqlTest, StoredProcedures) {
  if (pg()) {
    ASSERT_EQ(db::execute("CREATE OR REPLACE PROCEDURE klld_proc_prueba(e text, n integer) "
                          "LANGUAGE sql AS $$ INSERT INTO TQA (EMPLEADO, NUM) VALUES (e, n) $$")
                  .code,
              db::kOk);
  } else {
    db::register_procedure("KLLD_PROC_PRUEBA", [](const std::vector<std::string>& args) {
      if (args.size() != 2) throw std::runtime_error("dos argumentos");
      TQA.clear();
      TQA.EMPLEADO = args[0];
      TQA.NUM = std::stoi(args[1]);
      if (!TQA.add()) throw std::runtime_error(TQA.driver_error());
    });
  }
  db::Table<TQARecord> t;
  ASSERT_TRUE(t.sql("EXEC klld_proc_prueba 'O''Neil',7")) << t.driver_error();
  ASSERT_TRUE(t.sql("CALL klld_proc_prueba ('B',8)")) << t.driver_error();
  EXPECT_EQ(*db::scalar("SELECT EMPLEADO FROM TQA WHERE NUM = 7"), "O'Neil");
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA"), 2);
  EXPECT_FALSE(t.sql("EXEC klld_no_existe 1"));
  EXPECT_EQ(t.error_code(), db::kDriverError);
}

TEST_F(SqlTest, ScalarAndExecute) {
  add_tqa("E1", 20240101, "", 2.5);
  EXPECT_EQ(db::scalar_number("SELECT SUM(VALOR) FROM TQA"), 2.5);
  EXPECT_EQ(*db::scalar("SELECT EMPLEADO FROM TQA"), "E1");
  EXPECT_FALSE(db::scalar("SELECT EMPLEADO FROM TQA WHERE CNS = 0"));
  db::Status st;
  EXPECT_FALSE(db::scalar("SELECT FROM WHERE", &st));
  EXPECT_EQ(st.code, db::kDriverError);
  EXPECT_EQ(db::execute("DELETE TQA").code, db::kOk);
  EXPECT_EQ(db::execute("DELETE NOPE").code, db::kDriverError);
  EXPECT_EQ(db::quote("O'Neil  "), "'O''Neil'");
}

// A result the engine breaks off in the middle (row 3 overflows; SQLite fails there, after
// handing out rows, PostgreSQL at once) is a failure, never a short result: for a walk whose
// rest another statement read into memory, and for a page.
TEST_F(SqlTest, AResultThatBreaksOffIsAFailure) {
  for (int i = 1; i <= 4; ++i) add_tqa("A", 20240101, "", 0, i);
  const std::string breaks = "abs(CNS - 3 - 9223372036854775807 - 1) >= 0";
  std::vector<int> read;
  bool failed = !TQA.sql("SELECT * FROM TQA WHERE " + breaks + " ORDER BY CNS");
  if (!failed) {
    ASSERT_TRUE(TQA.next()) << TQA.driver_error();
    read.push_back(TQA.CNS);
    EXPECT_TRUE(db::scalar("SELECT COUNT(*) FROM TQA"));
    while (TQA.next()) read.push_back(TQA.CNS);
    failed = TQA.error_code() == db::kDriverError;
  }
  EXPECT_TRUE(failed) << TQA.error_code();
  EXPECT_LE(read.size(), 2u);

  db::View view(TQA);
  view.set_filter(breaks);
  EXPECT_FALSE(view.first_page());
  EXPECT_EQ(view.status().code, db::kDriverError);
  EXPECT_EQ(view.rows(), 0u);
}

}  // namespace
