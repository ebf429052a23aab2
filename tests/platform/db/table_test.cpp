#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/rt/date.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class TableTest : public DbTest {};

TEST_F(TableTest, AddGetPutDelAndRecords) {
  EXPECT_EQ(add_tqa("E1", 20240131, "", 10.5, 1), 1);
  EXPECT_EQ(add_tqa("E2", 20240229, "1", 20, 2), 2);
  EXPECT_EQ(TQA.records(), 2);

  TQA.clear();
  TQA.CNS = 2;
  ASSERT_TRUE(TQA.get(TQA.TQALLAVE0));
  EXPECT_EQ(TQA.EMPLEADO, "E2");
  EXPECT_EQ(TQA.F_RETIRO, rt::date(2, 29, 2024));
  EXPECT_EQ(TQA.VALOR, 20.0);

  TQA.VALOR = 99.25;
  TQA.ESTADO = "2";
  ASSERT_TRUE(TQA.put()) << TQA.driver_error();
  TQA.clear();
  TQA.EMPLEADO = "E2";
  TQA.NUM = 2;
  ASSERT_TRUE(TQA.get(TQA.TQALLAVE2));
  EXPECT_EQ(TQA.CNS, 2);
  EXPECT_EQ(TQA.VALOR, 99.25);
  EXPECT_EQ(TQA.ESTADO, "2");

  ASSERT_TRUE(TQA.del());
  EXPECT_EQ(TQA.records(), 1);
  EXPECT_FALSE(TQA.put());  // the row is gone
  EXPECT_EQ(TQA.error_code(), db::kNoRecord);
  EXPECT_FALSE(TQA.del());
  EXPECT_EQ(TQA.error_code(), db::kNoRecord);

  // A key with no date finds the row without one.
  const int undated = add_tqa("E3", 0, "", 1, 3);
  TQA.clear();
  TQA.EMPLEADO = "E3";
  ASSERT_TRUE(TQA.get(TQA.TQALLAVE));
  EXPECT_EQ(TQA.CNS, undated);

  // A miss leaves the buffer as it was.
  TQA.clear();
  TQA.CNS = 77;
  TQA.EMPLEADO = "KEEP";
  EXPECT_FALSE(TQA.get(TQA.TQALLAVE0));
  EXPECT_EQ(TQA.error_code(), db::kNotFound);
  EXPECT_EQ(TQA.EMPLEADO, "KEEP");
}

TEST_F(TableTest, ValuesComeBackAsStored) {
  TQA.clear();
  TQA.EMPLEADO = "Núñez Peña-largo";  // cut to 10 characters, not bytes
  TQA.F_RETIRO = 0;                   // no date
  TQA.VALOR = -1234567.125;
  TQA.NUM = -7;
  TQA.HORA = rt::time_of(13, 45, 7, 25);
  TQA.FCH_MDF_DATE = rt::date(12, 31, 2024);
  TQA.FCH_MDF_TIME = rt::time_of(23, 59, 58, 99);
  ASSERT_TRUE(TQA.add()) << TQA.driver_error();
  const int cns = TQA.CNS;

  TQA.clear();
  TQA.CNS = cns;
  ASSERT_TRUE(TQA.get(TQA.TQALLAVE0));
  EXPECT_EQ(TQA.EMPLEADO.str(), "Núñez Peña");
  EXPECT_EQ(TQA.F_RETIRO, 0);
  EXPECT_EQ(TQA.VALOR, -1234567.125);
  EXPECT_EQ(TQA.NUM, -7);
  EXPECT_EQ(TQA.HORA, rt::time_of(13, 45, 7, 25));
  EXPECT_EQ(TQA.FCH_MDF_DATE, rt::date(12, 31, 2024));
  EXPECT_EQ(TQA.FCH_MDF_TIME, rt::time_of(23, 59, 58, 99));
  // No date is NULL in the database; a text is never NULL.
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE F_RETIRO IS NULL"), 1);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE ESTADO IS NULL"), 0);
}

TEST_F(TableTest, DuplicateKeysAreToldApart) {
  TQK.clear();
  TQK.CODIGO = "A";
  ASSERT_TRUE(TQK.add());
  TQK.NOMBRE = "otro";
  EXPECT_FALSE(TQK.add());
  EXPECT_EQ(TQK.error_code(), db::kDuplicate);

  add_tqa("E1", 20240101, "", 0, 1);
  TQA.clear();
  TQA.EMPLEADO = "E1";
  TQA.NUM = 1;  // TQALLAVE2 is unique
  EXPECT_FALSE(TQA.add());
  EXPECT_EQ(TQA.error_code(), db::kDuplicate);

  // A change into an existing key, too.
  add_tqa("E1", 20240101, "", 0, 2);
  TQA.NUM = 1;
  EXPECT_FALSE(TQA.put());
  EXPECT_EQ(TQA.error_code(), db::kDuplicate);

  // Other failures are the engine's, with its text; the session goes on.
  EXPECT_FALSE(TQA.sql("SELECT NO_SUCH_COLUMN FROM TQA"));
  EXPECT_EQ(TQA.error_code(), db::kDriverError);
  EXPECT_FALSE(TQA.driver_error().empty());
  EXPECT_FALSE(TQA.status().statement.empty());
  EXPECT_FALSE(TQA.next());
  EXPECT_EQ(TQA.records(), 2);
}

// Walks: rows in key order from the buffer's key values, across several chunks, with ties
// and missing dates in the key.
TEST_F(TableTest, WalksInKeyOrderBothWays) {
  std::vector<std::pair<std::string, int>> expect;  // (EMPLEADO, CNS) in TQALLAVE order
  for (int i = 0; i < 150; ++i) {
    const std::string emp = "E" + std::to_string(100 + i % 7);
    const int ymd = i % 5 == 0 ? 0 : 20240100 + i % 3 + 1;  // ties, and no date
    const int cns = add_tqa(emp.c_str(), ymd, "", i, i);
    expect.push_back({emp + "/" + std::to_string(ymd), cns});
  }
  std::sort(expect.begin(), expect.end());  // NULL date (0) first, ties by number

  auto key_of = [] {
    return TQA.EMPLEADO.text() + "/" + std::to_string(rt::to_yyyymmdd(TQA.F_RETIRO));
  };
  TQA.clear();
  TQA.set(TQA.TQALLAVE);
  std::vector<std::pair<std::string, int>> got;
  while (TQA.next()) got.push_back({key_of(), TQA.CNS});
  EXPECT_EQ(TQA.error_code(), db::kNoRecord);
  EXPECT_EQ(got, expect);

  // Backward from the end.
  TQA.clear();
  TQA.set(TQA.TQALLAVE);
  got.clear();
  while (TQA.previous()) got.push_back({key_of(), TQA.CNS});
  EXPECT_EQ(got, std::vector(expect.rbegin(), expect.rend()));

  // From the key values in the buffer, including a missing date.
  TQA.clear();
  TQA.EMPLEADO = "E103";
  TQA.set(TQA.TQALLAVE);
  ASSERT_TRUE(TQA.next());
  const auto first =
      std::find_if(expect.begin(), expect.end(), [](auto& e) { return e.first >= "E103"; });
  EXPECT_EQ(TQA.CNS, first->second);
  // Turning round gives the rows before it.
  ASSERT_TRUE(TQA.next());
  ASSERT_TRUE(TQA.previous());
  EXPECT_EQ(TQA.CNS, first->second);
  ASSERT_TRUE(TQA.previous());
  EXPECT_EQ(TQA.CNS, (first - 1)->second);

  TQA.clear();
  TQA.EMPLEADO = "E104";
  TQA.F_RETIRO = rt::from_yyyymmdd(20240102);
  TQA.set(TQA.TQALLAVE);
  ASSERT_TRUE(TQA.previous());
  const auto last = std::find_if(expect.rbegin(), expect.rend(),
                                 [](auto& e) { return e.first <= "E104/20240102"; });
  EXPECT_EQ(TQA.CNS, last->second);

  // Natural order: the row number.
  TQA.set();
  int n = 0, prev = 0;
  while (TQA.next()) {
    EXPECT_GT(TQA.CNS, prev);
    prev = TQA.CNS;
    ++n;
  }
  EXPECT_EQ(n, 150);
}

// A walk that changes rows of the table it walks, through the same and another object,
// sees each original row once: pass-through results and key walks alike.
TEST_F(TableTest, NestedWalksChangeTheWalkedTable) {
  for (int i = 0; i < 40; ++i) add_tqa(("E" + std::to_string(i)).c_str(), 20240101, "", i, i);

  db::Table<TQARecord> other;
  ASSERT_TRUE(TQA.sql("SELECT * FROM TQA ORDER BY CNS"));
  int seen = 0, prev = 0;
  while (TQA.next()) {
    ASSERT_GT(TQA.CNS, prev);
    prev = TQA.CNS;
    ++seen;
    TQA.ESTADO = "1";
    ASSERT_TRUE(TQA.put()) << TQA.driver_error();
    if (seen == 1) {
      // The change is committed at once: another thread sees it and may write as well.
      double count = -1;
      bool wrote = false;
      std::thread([&] {
        count = db::scalar_number("SELECT COUNT(*) FROM TQA WHERE ESTADO = '1'");
        wrote = db::execute("UPDATE TQA SET NUM = NUM WHERE CNS = 1").code == db::kOk;
        db::close_thread_session();
      }).join();
      EXPECT_EQ(count, 1);
      EXPECT_TRUE(wrote);
    }
    ASSERT_TRUE(
        other.sql("UPDATE TQA SET VALOR = VALOR + 1000 WHERE CNS = " + std::to_string(TQA.CNS)));
    other.clear();
    other.EMPLEADO = "N" + std::to_string(seen);
    other.NUM = 1000 + seen;
    ASSERT_TRUE(other.add()) << other.driver_error();
  }
  EXPECT_EQ(seen, 40);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE ESTADO = '1' AND VALOR >= 1000"), 40);

  // A key walk with changes inside reads on past them.
  TQA.clear();
  TQA.set(TQA.TQALLAVE0);
  seen = 0;
  while (TQA.next()) {
    ++seen;
    ASSERT_TRUE(other.sql("SELECT COUNT(*) FROM TQA"));
    ASSERT_TRUE(other.next());
    TQA.ESTADO = "2";
    ASSERT_TRUE(TQA.put());
  }
  EXPECT_EQ(seen, 80);
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQA WHERE ESTADO = '2'"), 80);
}

TEST_F(TableTest, TableWithoutIdentity) {
  for (const char* t : {"b", "a", "b", "c"}) {
    TQN.clear();
    TQN.TEXTO = t;
    TQN.N = 1;
    ASSERT_TRUE(TQN.add());
  }
  TQN.clear();
  TQN.TEXTO = "b";
  TQN.set(TQN.TQNLLAVE);
  std::string order;
  while (TQN.next()) order += TQN.TEXTO.text();
  EXPECT_EQ(order, "bbc");
  // put and del touch one row of equal ones.
  TQN.clear();
  TQN.TEXTO = "b";
  ASSERT_TRUE(TQN.get(TQN.TQNLLAVE));
  TQN.N = 5;
  ASSERT_TRUE(TQN.put());
  EXPECT_EQ(db::scalar_number("SELECT COUNT(*) FROM TQN WHERE N = 5"), 1);
  ASSERT_TRUE(TQN.del());
  EXPECT_EQ(TQN.records(), 3);
}

// Threads have sessions of their own; writers wait for one another instead of failing.
TEST_F(TableTest, ThreadsWriteAtTheSameTime) {
  constexpr int kThreads = 4, kRows = 100;
  std::vector<std::thread> threads;
  std::vector<int> failures(kThreads, 0);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &failures] {
      db::Table<TQARecord> tqa;
      for (int i = 0; i < kRows; ++i) {
        tqa.clear();
        tqa.EMPLEADO = "T" + std::to_string(t);
        tqa.NUM = i;
        if (!tqa.add()) ++failures[t];
      }
      db::close_thread_session();
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  EXPECT_EQ(TQA.records(), kThreads * kRows);
}

// A value neither engine keeps as it is refuses the write on both alike, with the reason, and
// the table stays as it was; so does a statement text holding one.
TEST_F(TableTest, ValuesNoEngineKeepsAreRefusedBeforeAnyWrite) {
  const int cns = add_tqa("E1", 20240101, "", 10);
  struct Case {
    const char* what;
    std::string empleado;
    double valor;
    const char* reason;
    rt::Date retiro = 0;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {"NUL", std::string("E\0X", 3), 1, "EMPLEADO contiene un carácter nulo"},
      {"no UTF-8", "E\xFFX", 1, "EMPLEADO contiene bytes que no son texto UTF-8"},
      {"cut sequence", "E\xC3", 1, "EMPLEADO contiene bytes que no son texto UTF-8"},
      {"+Inf", "E2", inf, "VALOR no tiene un valor numérico válido"},
      {"-Inf", "E2", -inf, "VALOR no tiene un valor numérico válido"},
      {"NaN", "E2", std::numeric_limits<double>::quiet_NaN(), "VALOR no tiene un valor"},
      {"after 9999", "E2", 1, "F_RETIRO tiene una fecha posterior al 31.12.9999",
       rt::last_date() + 1},
      {"nine digits", "E2", 1, "F_RETIRO tiene una fecha posterior al 31.12.9999", 999999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TQA.clear();
    TQA.EMPLEADO = c.empleado;
    TQA.VALOR = c.valor;
    TQA.F_RETIRO = c.retiro;
    EXPECT_FALSE(TQA.add());
    EXPECT_EQ(TQA.error_code(), db::kDriverError);
    EXPECT_NE(TQA.driver_error().find(c.reason), std::string::npos) << TQA.driver_error();

    TQA.clear();
    TQA.CNS = cns;
    ASSERT_TRUE(TQA.get(TQA.TQALLAVE0));
    TQA.EMPLEADO = c.empleado;
    TQA.VALOR = c.valor;
    TQA.F_RETIRO = c.retiro;
    EXPECT_FALSE(TQA.put());
    EXPECT_NE(TQA.driver_error().find(c.reason), std::string::npos) << TQA.driver_error();

    const std::string raw = "UPDATE TQA SET EMPLEADO = '" + c.empleado + "'";
    if (c.empleado != "E2") {
      EXPECT_FALSE(TQA.sql(raw));
      EXPECT_EQ(TQA.error_code(), db::kDriverError);
    }
  }
  EXPECT_EQ(TQA.records(), 1);
  TQA.clear();
  TQA.CNS = cns;
  ASSERT_TRUE(TQA.get(TQA.TQALLAVE0));
  EXPECT_EQ(TQA.EMPLEADO.text(), "E1");
  EXPECT_EQ(TQA.VALOR.value(), 10);
}

// add_or_sum adds a row the first time its key comes and sums into it after, leaving the
// rest of the row as it was; a key that differs only by trailing blanks is the same row.
// Inside a transaction too, where the row added is summed into before the commit.
TEST_F(TableTest, AddOrSumAddsOnceThenSums) {
  struct Call {
    const char* codigo;
    const char* nombre;
    int orden;
    bool added;
    int stored;  // ORDEN after the call
  };
  const Call calls[] = {{"A", "uno", 5, true, 5},
                        {"A", "otro", 3, false, 8},
                        {"B", "dos", 1, true, 1},
                        {"A  ", "tres", -2, false, 6}};
  for (const bool in_transaction : {false, true}) {
    SCOPED_TRACE(in_transaction ? "in a transaction" : "each call on its own");
    ASSERT_TRUE(db::execute("DELETE FROM TQK").code == db::kOk);
    std::optional<db::Transaction> tx;
    if (in_transaction) tx.emplace();
    for (const Call& c : calls) {
      SCOPED_TRACE(c.codigo);
      TQK.clear();
      TQK.CODIGO = c.codigo;
      TQK.NOMBRE = c.nombre;
      TQK.ORDEN = c.orden;
      bool added = !c.added;
      ASSERT_TRUE(TQK.add_or_sum(TQK.TQKLLAVE, {"ORDEN"}, added)) << TQK.driver_error();
      EXPECT_EQ(added, c.added);
      EXPECT_EQ(TQK.ORDEN.value(), c.stored);
      EXPECT_EQ(TQK.NOMBRE.text(), c.codigo[0] == 'A' ? "uno" : "dos");
    }
    if (tx) ASSERT_TRUE(tx->commit());
    TQK.clear();
    TQK.CODIGO = "A";
    ASSERT_TRUE(TQK.get(TQK.TQKLLAVE));
    EXPECT_EQ(TQK.ORDEN.value(), 6);
    EXPECT_EQ(TQK.NOMBRE.text(), "uno");
    EXPECT_EQ(TQK.records(), 2);
  }
}

}  // namespace
