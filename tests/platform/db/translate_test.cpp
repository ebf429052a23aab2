/*
 * Checks the rewriting of SQL Server style texts for SQLite and PostgreSQL, as pure text work on
 * strings. The tests go from single statements, through procedure calls and the splitting of a
 * text at its semicolons, to the combined reading, which must agree with splitting first and
 * translating after. Results are compared letter by letter, so spaces, letter case and a closing
 * semicolon count too.
 */
#include <gtest/gtest.h>

#include "platform/db/translate.h"

namespace {

using db::Engine;

TEST(Translate, SqlServerForms) {
  struct Case {
    const char* in;
    const char* out;
  };
  // A TOP moves to the end of its own SELECT as a LIMIT: in the nested case it lands before the
  // closing parenthesis, not at the end of the outer query. A TOP directly in an arm of a UNION
  // comes back as it went in, since a LIMIT before UNION is a syntax error and one at the end
  // would cut the whole union.
  const Case cases[] = {
      {"SELECT TOP 1 * FROM EMP WHERE A = 'x'", "SELECT * FROM EMP WHERE A = 'x' LIMIT 1"},
      {"select top 10 A, B from T order by A", "select A, B from T order by A LIMIT 10"},
      {"SELECT DISTINCT TOP 5 A FROM T", "SELECT DISTINCT A FROM T LIMIT 5"},
      {"SELECT TOP (3) A FROM T;", "SELECT A FROM T LIMIT 3;"},
      {"SELECT A FROM T WHERE B IN (SELECT TOP 1 B FROM U ORDER BY C) AND D = 1",
       "SELECT A FROM T WHERE B IN (SELECT B FROM U ORDER BY C LIMIT 1) AND D = 1"},
      {" SELECT TOP 1 * FROM EMP  WHERE  EMP.TIPO_NOM = 'N'  ",
       " SELECT * FROM EMP  WHERE  EMP.TIPO_NOM = 'N' LIMIT 1  "},
      {"DELETE MCH WHERE MCH.A = 1", "DELETE FROM MCH WHERE MCH.A = 1"},
      {"delete T", "delete FROM T"},
      {"DELETE FROM T WHERE A = 1", "DELETE FROM T WHERE A = 1"},
      {"DELETE T FROM T JOIN U ON T.A = U.A", "DELETE T FROM T JOIN U ON T.A = U.A"},
      {"UPDATE AXE SET AXE.ACUMULADO = AXE.ACUMULADO + 1, AXE.B = 'x,y' WHERE AXE.C = 2",
       "UPDATE AXE SET ACUMULADO = AXE.ACUMULADO + 1, B = 'x,y' WHERE AXE.C = 2"},
      {"UPDATE T SET A = f(T.B, 2), T.C = (SELECT MAX(U.D) FROM U)",
       "UPDATE T SET A = f(T.B, 2), C = (SELECT MAX(U.D) FROM U)"},
      // Untouched: literals, comments, concatenation, other statements.
      {"SELECT 'SELECT TOP 1 x' + A FROM T", "SELECT 'SELECT TOP 1 x' + A FROM T"},
      {"SELECT A || 'DELETE T' FROM T -- TOP 3", "SELECT A || 'DELETE T' FROM T -- TOP 3"},
      {"SELECT TOP 10 PERCENT A FROM T", "SELECT TOP 10 PERCENT A FROM T"},
      {"SELECT TOP 1 A FROM T UNION SELECT B FROM U",
       "SELECT TOP 1 A FROM T UNION SELECT B FROM U"},
      {"SELECT A FROM T WHERE A IN (SELECT TOP 1 B FROM U) UNION SELECT C FROM V",
       "SELECT A FROM T WHERE A IN (SELECT B FROM U LIMIT 1) UNION SELECT C FROM V"},
      {"INSERT INTO T (A) VALUES ('it''s')", "INSERT INTO T (A) VALUES ('it''s')"},
      {"DELETE T WHERE A = 1; UPDATE T SET T.A = 2",
       "DELETE FROM T WHERE A = 1; UPDATE T SET A = 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(db::translate(c.in, Engine::SQLite), c.out) << c.in;
    EXPECT_EQ(db::translate(c.in, Engine::PostgreSQL), c.out) << c.in;
  }
}

TEST(Translate, ExecBecomesCallOnPostgreSql) {
  EXPECT_EQ(db::translate("EXEC PROC_CONTAB_MCN '1','N',2024", Engine::PostgreSQL),
            "CALL PROC_CONTAB_MCN('1','N',2024)");
  EXPECT_EQ(db::translate("CALL P ('1')", Engine::PostgreSQL), "CALL P ('1')");
  // SQLite runs it through the procedure registry, unchanged.
  EXPECT_EQ(db::translate("EXEC P 1", Engine::SQLite), "EXEC P 1");

  // A comma inside quotes does not split, a doubled quote becomes one, and blanks around a bare
  // value go: 'O''Neil' gives O'Neil. NULL arrives as ordinary text.
  const auto call = db::procedure_call("EXEC PROC_CONTAB_MCN 'a,b','O''Neil', 12 ,NULL");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->name, "PROC_CONTAB_MCN");
  EXPECT_EQ(call->args, (std::vector<std::string>{"a,b", "O'Neil", "12", "NULL"}));
  const auto c2 = db::procedure_call("CALL P ('x', 3)");
  ASSERT_TRUE(c2);
  EXPECT_EQ(c2->args, (std::vector<std::string>{"x", "3"}));
  EXPECT_FALSE(db::procedure_call("SELECT 1"));
}

TEST(Translate, SplitsStatementsOutsideLiterals) {
  // The semicolon inside quotes and the one in the comment do not split. Pieces that are empty or
  // hold just a comment are dropped, while the blank before B is kept.
  EXPECT_EQ(db::split_statements("A 'x;y'; B;; -- c;\n"),
            (std::vector<std::string>{"A 'x;y'", " B"}));
}

// The one reading of a text gives what splitting and translating each piece gives; a text
// said to go as written really does.
TEST(Translate, ATextIsReadOnceIntoItsStatements) {
  struct Case {
    const char* text;
    bool as_written;
  };
  const Case cases[] = {
      {"SELECT SUM(LQD.VALOR) FROM LQD WHERE LQD.EMPLEADO = 'E1'", true},
      {"INSERT INTO T (A, B) VALUES (1, 'x')", true},
      {" SELECT * FROM LQD WHERE LQD.CNS = 5 ", true},
      {"SELECT TOP 1 * FROM EMP", false},
      {"DELETE MCH WHERE MCH.A = 1", false},
      {"UPDATE T SET T.A = 2", false},
      {"SELECT A FROM T; SELECT B FROM U", false},
      {"EXEC P 'a'", false},
      {"SELECT 'STOP' FROM T", false},  // only costs the long way
      {"   ", false},
  };
  for (const Case& c : cases)
    for (Engine e : {Engine::SQLite, Engine::PostgreSQL}) {
      // as_written is not told the engine, so a yes has to hold for both.
      EXPECT_EQ(db::as_written(c.text), c.as_written) << c.text;
      std::vector<std::string> expected;
      for (const std::string& piece : db::split_statements(c.text))
        expected.push_back(db::translate(piece, e));
      std::vector<std::string> got;
      for (const db::Statement& st : db::statements_for(c.text, e)) got.push_back(st.sql);
      EXPECT_EQ(got, expected) << c.text;
      // The text must come back whole, blanks at both ends included, as the third case shows.
      if (c.as_written) EXPECT_EQ(got, std::vector<std::string>{c.text});
    }
  const auto on_sqlite = db::statements_for("EXEC P 'a'; SELECT 1", Engine::SQLite);
  ASSERT_EQ(on_sqlite.size(), 2u);
  ASSERT_TRUE(on_sqlite[0].call);
  EXPECT_EQ(on_sqlite[0].call->name, "P");
  EXPECT_EQ(on_sqlite[0].call->args, std::vector<std::string>{"a"});
  EXPECT_FALSE(on_sqlite[1].call);
  // PostgreSQL runs the procedure itself, so it gets CALL text and no parsed call; on SQLite
  // above, the name and arguments are filled in.
  const auto on_pg = db::statements_for("EXEC P 'a'", Engine::PostgreSQL);
  ASSERT_EQ(on_pg.size(), 1u);
  EXPECT_FALSE(on_pg[0].call);
  EXPECT_EQ(on_pg[0].sql, "CALL P('a')");
}

}  // namespace
