/*
 * Checks the state shared by the whole process: sized text and numeric globals, the object behind
 * suite::glo(), the framework record ZEF and the criteria queue. Values are written and read back,
 * in one test by several threads at once. The later tests change the process's own objects in
 * place, so what they set can outlast them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "suite/globals.h"

namespace {

TEST(GlobalText, CutsToItsSizeAndComparesClipped) {
  suite::GlobalText t{4, "abcdef"};
  EXPECT_EQ(t.get(), "abcd");
  t = "Peñalosa";  // characters, not bytes
  EXPECT_EQ(t.get(), "Peña");
  // The trailing spaces are stored, as the joined text shows; == and text() drop them. A value of
  // spaces alone therefore counts as empty.
  t = "ab  ";
  EXPECT_TRUE(t == "ab");
  EXPECT_EQ(t.text(), "ab");
  EXPECT_EQ("<" + t + ">", "<ab  >");
  t = " ";
  EXPECT_TRUE(t.empty());
  suite::GlobalText other{2};
  other = t = "xyz";  // copies the value, cut to the target's size
  EXPECT_EQ(other.get(), "xy");
}

// Readers on other threads see whole values only: one of those written, never a mix.
TEST(Global, ConcurrentWritersAndReaders) {
  suite::GlobalText text{40};
  suite::Global<int32_t> count;
  // The values differ in letter and length, so a read that caught part of two writes would give a
  // text outside this set.
  const std::vector<std::string> values = {std::string(40, 'a'), std::string(3, 'b'),
                                           std::string(25, 'c'), ""};
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < 4; ++w)
    threads.emplace_back([&, w] {
      for (int i = 0; i < 20000; ++i) {
        text = values[(w + i) % values.size()];
        count += 1;
      }
    });
  for (int r = 0; r < 4; ++r)
    threads.emplace_back([&] {
      const std::set<std::string> allowed(values.begin(), values.end());
      while (!stop.load())
        if (!allowed.count(text.get())) ++bad;
    });
  // Writers, threads 0 to 3, are joined before stop is set, so the readers are kept going until
  // the last write is done.
  for (int w = 0; w < 4; ++w) threads[w].join();
  stop = true;
  for (size_t i = 4; i < threads.size(); ++i) threads[i].join();
  EXPECT_EQ(bad.load(), 0);
  // Four writers add 1 in 20,000 rounds each; a lost update would leave the total below 80,000.
  EXPECT_EQ(count.get(), 80000);  // += is one locked step
}

TEST(Globals, OneCopyForTheProcess) {
  // Without the module bound, the platform's own object answers, the same on every thread.
  suite::glo().USUARIO = "ADMIN";
  std::string seen;
  std::thread([&] { seen = suite::glo().USUARIO.text(); }).join();
  EXPECT_EQ(seen, "ADMIN");
  EXPECT_EQ(suite::glo().DRIVERPEGAR.text(), "||");
}

TEST(Framework, WebModeAndRightsSum) {
  ZEF.PROCESO_WEB = "kweb.exe  ";
  EXPECT_TRUE(ZEF.web_mode());
  ZEF.PROCESO_WEB = "klld";
  EXPECT_FALSE(ZEF.web_mode());
  // A_VERONLY counts like the other rights: 1 + 1 + 0 + 1 = 3.
  ZEF.A_ADI = 1;
  ZEF.A_MOD = 1;
  ZEF.A_BOR = 0;
  ZEF.A_VERONLY = 1;
  EXPECT_EQ(ZEF.rights_sum(), 3);
  ZEF.SELFSV.ARCHIVO = "LQE";
  ZEF.SELFSV.clear();
  EXPECT_TRUE(ZEF.SELFSV.ARCHIVO.empty());
}

TEST(CriteriaQueue, KeptInPriorityThenLabelOrder) {
  auto& qcl = suite::glo().QCL;
  qcl.free();
  // CNS1 ranks first and CLA2 breaks ties, so the two entries with 0 come out as Area, then Caja.
  for (auto [cns, label] : {std::pair{2, "Depto"}, {0, "Area"}, {1, "Ccosto"}, {0, "Caja"}}) {
    // Clearing the buffer keeps fields of the previous entry out of the next one.
    qcl.buf = {};
    qcl.buf.CNS1 = cns;
    qcl.buf.CLA2 = label;
    qcl.add(suite::qcl_llave());
  }
  std::vector<std::string> order;
  for (const auto& e : qcl.entries()) order.push_back(e.CLA2);
  EXPECT_EQ(order, (std::vector<std::string>{"Area", "Caja", "Ccosto", "Depto"}));
  qcl.free();
}

}  // namespace
