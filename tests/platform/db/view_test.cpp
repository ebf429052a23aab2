#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/db/view.h"
#include "support/db_fixture.h"
#include "test_tables.h"

namespace {

using dbtest::DbTest;

class ViewTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (IsSkipped()) return;
    // 23 settlements of 5 employees (one without a name row), some without a date.
    for (int i = 0; i < 23; ++i)
      add_tqa(("E" + std::to_string(i % 5)).c_str(), i % 4 == 0 ? 0 : 20240100 + i % 9 + 1,
              i % 3 == 0 ? "1" : "", i, i);
    for (int e = 0; e < 4; ++e) {
      TQK.clear();
      TQK.CODIGO = "E" + std::to_string(e);
      TQK.NOMBRE = "Nombre " + std::to_string(e);
      TQK.ORDEN = e;
      ASSERT_TRUE(TQK.add());
    }
  }

  // "CNS:NOMBRE" of every row, reading the page.
  static std::vector<std::string> page(db::View& v) {
    std::vector<std::string> out;
    for (size_t i = 0; i < v.rows(); ++i) {
      v.fetch(i);
      out.push_back(std::to_string(TQA.CNS) + ":" + TQK.NOMBRE.text());
    }
    return out;
  }
  static std::vector<std::string> all_pages(db::View& v) {
    std::vector<std::string> out;
    for (bool more = v.first_page(); more; more = v.next_page())
      for (auto& r : page(v)) out.push_back(r);
    return out;
  }
  // The same rows as the walk in TQALLAVE order.
  static std::vector<std::string> by_key(bool only_blank_state) {
    std::vector<std::string> out;
    db::Table<TQARecord> t;
    db::Table<TQKRecord> k;
    t.clear();
    t.set(t.TQALLAVE);
    while (t.next()) {
      if (only_blank_state && !t.ESTADO.empty()) continue;
      k.clear();
      k.CODIGO = t.EMPLEADO;
      std::string name = k.get(k.TQKLLAVE) ? k.NOMBRE.text() : "";
      out.push_back(std::to_string(t.CNS) + ":" + name);
    }
    return out;
  }
};

TEST_F(ViewTest, PagesCoverEveryRowOnceInOrder) {
  db::View v(TQA);
  v.join(TQK, {{TQA.EMPLEADO, TQK.CODIGO}});
  v.set_order(TQA.TQALLAVE);
  v.set_page_size(5);
  const auto expect = by_key(false);
  ASSERT_EQ(expect.size(), 23u);
  EXPECT_EQ(all_pages(v), expect);
  EXPECT_EQ(v.count(), 23);

  // From the end backwards.
  ASSERT_TRUE(v.last_page());
  std::vector<std::string> back;
  do {
    auto p = page(v);
    back.insert(back.begin(), p.begin(), p.end());
  } while (v.previous_page());
  EXPECT_EQ(back, expect);
  EXPECT_EQ(v.rows(), 3u);  // past the start the page stays (23 rows, pages from the end)

  // A lookup without its row leaves that buffer cleared.
  v.set_filter("TQA.EMPLEADO = 'E4'");
  ASSERT_TRUE(v.first_page());
  v.fetch(0);
  EXPECT_EQ(TQA.EMPLEADO, "E4");
  EXPECT_TRUE(TQK.CODIGO.empty());
}

TEST_F(ViewTest, FilterAndOrderByColumns) {
  db::View v(TQA);
  v.join(TQK, {{TQA.EMPLEADO, TQK.CODIGO}});
  v.set_filter("TQA.ESTADO = ' '");
  ASSERT_TRUE(v.set_order("TQA.EMPLEADO, TQA.F_RETIRO"));
  v.set_page_size(4);
  EXPECT_EQ(all_pages(v), by_key(true));

  // Descending on a lookup's column (NULL for E4), ties broken by the row number.
  ASSERT_TRUE(v.set_order("TQK.NOMBRE DESC"));
  v.set_filter("");
  std::vector<std::string> got = all_pages(v);
  ASSERT_EQ(got.size(), 23u);
  for (size_t i = 1; i < got.size(); ++i) {
    const auto name = [](const std::string& s) { return s.substr(s.find(':') + 1); };
    const auto cns = [](const std::string& s) { return std::stoi(s); };
    EXPECT_TRUE(name(got[i - 1]) > name(got[i]) ||
                (name(got[i - 1]) == name(got[i]) && cns(got[i - 1]) < cns(got[i])))
        << got[i - 1] << " then " << got[i];
  }
  EXPECT_EQ(got.back().substr(got.back().find(':') + 1), "");  // no name last

  // Names from data are checked: an unknown column changes nothing.
  EXPECT_FALSE(v.set_order("TQA.EMPLEADO; DROP TABLE TQA"));
  EXPECT_FALSE(v.set_order("TQA.NADA"));
  EXPECT_EQ(v.status().code, db::kDriverError);
}

TEST_F(ViewTest, LocatorAndProcessWalk) {
  db::View v(TQA);
  v.set_order(TQA.TQALLAVE);
  v.set_page_size(3);
  TQA.clear();
  TQA.EMPLEADO = "E2";
  ASSERT_TRUE(v.seek_page());
  v.fetch(0);
  EXPECT_EQ(TQA.EMPLEADO, "E2");
  EXPECT_EQ(TQA.F_RETIRO, 0);  // a row without date comes first

  int n = 0;
  v.reset();
  while (v.next()) ++n;
  EXPECT_EQ(n, 23);
  EXPECT_EQ(v.status().code, db::kNoRecord);
}

TEST_F(ViewTest, RefusedFilterShowsNoRows) {
  db::View v(TQA);
  ASSERT_TRUE(v.first_page());
  v.set_filter("TQA.NO_SUCH_COLUMN = 1");
  EXPECT_FALSE(v.first_page());
  EXPECT_EQ(v.rows(), 0u);
  EXPECT_EQ(v.status().code, db::kDriverError);
  EXPECT_FALSE(v.status().driver.empty());
  EXPECT_EQ(v.count(), -1);
  v.reset();
  EXPECT_FALSE(v.next());
  v.set_filter("");
  EXPECT_TRUE(v.first_page());
}

}  // namespace
