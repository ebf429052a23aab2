/*
 * Checks a queue template through a small record: adding, reading, writing back, deleting, sorting
 * and finding entries by position or by key. Data passes through one public buffer: a test fills
 * it, runs an operation, then compares the result, the one-based pointer and the entries. Cases
 * with fixed values come first, then a long random run is held against a plain vector model, and
 * the last two tests cover volume and concurrent adds. Pointer 0 means that no entry is current,
 * so whether a put or delete succeeds depends on what the operations before it left current.
 */
#include "platform/queue/queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// CNS and CLASIFICA serve as the keys. CAMPO mostly tells apart entries whose keys are equal,
// which makes the order among duplicates visible.
struct Crit {
  int32_t CNS = 0;
  std::string CLASIFICA;
  std::string CAMPO;
  double VALOR = 0;
};

using Q = q::Queue<Crit>;

// Replaces the whole buffer, so no field left by an earlier get can slip into the new entry.
void add(Q& queue, int32_t cns, std::string cla, std::string campo = "") {
  queue.buf = Crit{cns, std::move(cla), std::move(campo), 0};
  queue.add();
}

// Reduces the queue to one column in its current order, so a whole order is compared in one check.
std::vector<std::string> labels(const Q& queue) {
  std::vector<std::string> out;
  for (const Crit& c : queue.entries()) out.push_back(c.CLASIFICA);
  return out;
}

using V = std::vector<std::string>;

TEST(Queue, BufferIsApartFromTheEntries) {
  Q queue;
  add(queue, 1, "Depto");
  add(queue, 2, "Nomina");
  EXPECT_EQ(queue.records(), 2);
  // A plain add appends and makes the new entry current, hence the pointer equals the count.
  EXPECT_EQ(queue.pointer(), 2);

  ASSERT_TRUE(queue.get(1));
  EXPECT_EQ(queue.buf.CLASIFICA, "Depto");
  queue.buf.CLASIFICA = "Cambiado";  // no put: the entry stays
  ASSERT_TRUE(queue.get(1));
  EXPECT_EQ(queue.buf.CLASIFICA, "Depto");

  queue.buf.CLASIFICA = "Depto2";
  // The second get made entry 1 current again, so the put lands there and leaves entry 2 alone.
  ASSERT_TRUE(queue.put());
  EXPECT_EQ(labels(queue), (V{"Depto2", "Nomina"}));

  ASSERT_TRUE(queue.get(2));
  ASSERT_TRUE(queue.del());
  EXPECT_EQ(labels(queue), (V{"Depto2"}));
  queue.free();
  EXPECT_EQ(queue.records(), 0);
  // The buffer was last filled by get(2); neither the delete nor the free has touched it since.
  EXPECT_EQ(queue.buf.CLASIFICA, "Nomina");  // free leaves the buffer
}

TEST(Queue, FailuresSetEntryNotFoundAndKeepTheBuffer) {
  Q queue;
  add(queue, 1, "Depto");
  queue.buf.CLASIFICA = "mine";
  // With one entry only position 1 exists: 0 and 2 are its nearest neighbours, -1 a negative one.
  for (int position : {0, 2, -1}) {
    EXPECT_FALSE(queue.get(position));
    EXPECT_EQ(queue.error_code(), q::kNotFound);
    EXPECT_EQ(queue.error(), "Entry Not Found");
    EXPECT_EQ(queue.buf.CLASIFICA, "mine");
  }
  queue.buf.CNS = 7;
  // The single entry has CNS 1, so key 7 finds nothing. The buffer must keep its text even though
  // a search was made.
  EXPECT_FALSE(queue.get({&Crit::CNS}));
  EXPECT_EQ(queue.buf.CLASIFICA, "mine");
  EXPECT_TRUE(queue.get(1));
  // A success resets the code, so an earlier failure does not linger.
  EXPECT_EQ(queue.error_code(), q::kOk);
  ASSERT_TRUE(queue.del());
  EXPECT_FALSE(queue.put());  // nothing is current after a delete
  EXPECT_FALSE(queue.del());
  EXPECT_EQ(queue.error_code(), q::kNotFound);
  EXPECT_EQ(queue.records(), 0);
}

TEST(Queue, GetByKeyMatchesEveryFieldExactly) {
  Q queue;
  add(queue, 1, "Depto", "EMP.DPTO");
  add(queue, 1, "Ccosto", "EMP.CCOSTO");
  add(queue, 2, "Depto", "LQE.DPTO");
  queue.buf = Crit{2, "Depto  ", "", 0};  // trailing blanks carry no meaning
  // The first entry matches CLASIFICA but not CNS, the second neither, so the search has to reach
  // the third.
  ASSERT_TRUE(queue.get({&Crit::CNS, &Crit::CLASIFICA}));
  EXPECT_EQ(queue.buf.CAMPO, "LQE.DPTO");
  EXPECT_EQ(queue.pointer(), 3);
  queue.buf = Crit{1, "depto", "", 0};  // case counts
  EXPECT_FALSE(queue.get({&Crit::CNS, &Crit::CLASIFICA}));
  // CNS 0 exists in no entry, yet it does no harm: only fields named in the key are compared.
  queue.buf = Crit{0, "Depto", "", 0};
  ASSERT_TRUE(queue.get({&Crit::CLASIFICA}));  // the first of two
  EXPECT_EQ(queue.buf.CAMPO, "EMP.DPTO");
}

TEST(Queue, SortIsStableByFieldsEachWithItsDirection) {
  Q queue;
  add(queue, 2, "b", "1");
  add(queue, 1, "a", "2");
  add(queue, 2, "a", "3");
  add(queue, 1, "a", "4");
  add(queue, 2, "c", "5");
  // CNS 2 comes first and is ordered a, b, c, giving tags 3, 1, 5. CNS 1 follows with two equal
  // "a" entries, tags 2 and 4, in the order they were added.
  queue.sort({q::desc(&Crit::CNS), q::asc(&Crit::CLASIFICA)});
  std::vector<std::string> order;
  for (const Crit& c : queue.entries()) order.push_back(c.CAMPO);
  EXPECT_EQ(order, (V{"3", "1", "5", "2", "4"}));  // duplicates kept in their order
  EXPECT_EQ(queue.records(), 5);
}

TEST(Queue, AddAndPutInKeyOrder) {
  const q::Order<Crit> key = {&Crit::CNS, &Crit::CLASIFICA};
  Q queue;
  for (auto [cns, cla] :
       {std::pair{0, "Nomina"}, {0, "Depto"}, {3, "Ccosto"}, {1, "Banco"}, {0, "Depto "}}) {
    queue.buf = Crit{cns, cla, "", 0};
    // CNS decides before the label. "Depto" goes ahead of "Nomina" under 0, "Banco" with 1 slips
    // in before "Ccosto" with 3, and the last "Depto " equals the first one and lands just behind
    // it, at position 2.
    queue.add(key);
  }
  EXPECT_EQ(labels(queue), (V{"Depto", "Depto ", "Nomina", "Banco", "Ccosto"}));
  EXPECT_EQ(queue.pointer(), 2);  // an equal entry goes after those already there

  // An edit written back in key order moves the entry to its place.
  ASSERT_TRUE(queue.get(1));
  // With CNS 2 the entry belongs after "Banco" (1) and before "Ccosto" (3). The pointer follows it
  // from 1 to 4.
  queue.buf.CNS = 2;
  ASSERT_TRUE(queue.put(key));
  EXPECT_EQ(labels(queue), (V{"Depto ", "Nomina", "Banco", "Depto", "Ccosto"}));
  EXPECT_EQ(queue.pointer(), 4);
  // An unchanged key keeps its place among equals.
  ASSERT_TRUE(queue.get(1));
  ASSERT_TRUE(queue.put(key));
  EXPECT_EQ(labels(queue), (V{"Depto ", "Nomina", "Banco", "Depto", "Ccosto"}));

  // Keys found after adds and puts in order, and after a put that broke the order.
  queue.buf = Crit{3, "Ccosto", "", 0};
  ASSERT_TRUE(queue.get(key));
  EXPECT_EQ(queue.pointer(), 5);
  ASSERT_TRUE(queue.get(2));
  queue.buf.CNS = 9;
  // CNS 9 now sits between 0 and 1. A search that still relied on key order could miss it, so the
  // lookups below prove that the queue noticed the change.
  ASSERT_TRUE(queue.put());  // in place: the queue is no longer in key order
  queue.buf = Crit{9, "Nomina", "", 0};
  ASSERT_TRUE(queue.get(key));
  EXPECT_EQ(queue.pointer(), 2);
  queue.buf = Crit{1, "Banco", "", 0};
  ASSERT_TRUE(queue.get({&Crit::CNS}));
  EXPECT_EQ(queue.pointer(), 3);
}

// The plain meaning of each operation, to check the queue's searches and known orders.
struct Model {
  std::vector<Crit> rows;
  // One-based like the queue's pointer; 0 means no current row.
  size_t current = 0;
  Crit buf;

  // The first field that differs decides. Equal rows give false both ways, which a stable sort
  // needs and which puts a new row behind its equals.
  static bool before(const q::Order<Crit>& o, const Crit& a, const Crit& b) {
    for (const auto& f : o)
      if (int c = f.compare(a, b)) return c < 0;
    return false;
  }
  // Stops at the first row that the buffer sorts before, also when the rows are not in this order.
  // The queue must choose the same place in that case too.
  void add_in(const q::Order<Crit>& o) {
    size_t i = 0;
    while (i < rows.size() && !before(o, buf, rows[i])) ++i;
    rows.insert(rows.begin() + i, buf);
    current = i + 1;
  }
  // Takes the first match from the top. On a miss the buffer and the current row stay as they
  // were.
  bool get_key(const q::Order<Crit>& key) {
    for (size_t i = 0; i < rows.size(); ++i) {
      bool all = true;
      for (const auto& f : key) all = all && f.equal(rows[i], buf);
      if (all) {
        buf = rows[i];
        current = i + 1;
        return true;
      }
    }
    return false;
  }
};

TEST(Queue, BehavesAsThePlainModelUnderMixedOperations) {
  const std::vector<q::Order<Crit>> orders = {
      {&Crit::CNS},
      {&Crit::CNS, &Crit::CLASIFICA},
      {q::desc(&Crit::CLASIFICA), &Crit::CNS},
  };
  // The fixed seed repeats the same steps on each run, so a step number printed by a failure can
  // be reached again.
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Q queue;
  Model model;
  for (int step = 0; step < 6000; ++step) {
    const auto& order = orders[pick(3)];
    // Four CNS values and three letters give only 12 keys, so duplicates are frequent. The step
    // number in CAMPO identifies the entry.
    Crit fresh{pick(4), std::string(1, static_cast<char>('a' + pick(3))), std::to_string(step), 0};
    bool a = true, b = true;
    switch (pick(9)) {
      case 0:
        queue.buf = model.buf = fresh;
        queue.add();
        model.rows.push_back(fresh);
        model.current = model.rows.size();
        break;
      case 1:
      case 2:
        queue.buf = model.buf = fresh;
        queue.add(order);
        model.add_in(order);
        break;
      case 3: {
        // Ranges from 0 to one past the last row, so positions just outside both ends are tried as
        // well.
        const int pos = pick(static_cast<int>(model.rows.size()) + 2);
        a = queue.get(pos);
        b = pos >= 1 && pos <= static_cast<int>(model.rows.size());
        if (b) model.buf = model.rows[pos - 1], model.current = pos;
        break;
      }
      case 4:
      case 5: {
        // Only the key fields change. CAMPO keeps its old tag, so a failed get that disturbed the
        // buffer would show below.
        queue.buf.CNS = model.buf.CNS = fresh.CNS;
        queue.buf.CLASIFICA = model.buf.CLASIFICA = fresh.CLASIFICA;
        // Uses the first field alone or a longer prefix, up to the whole order.
        const q::Order<Crit> key(order.begin(),
                                 order.begin() + 1 + pick(static_cast<int>(order.size())));
        a = queue.get(key);
        b = model.get_key(key);
        break;
      }
      case 6: {
        queue.buf.CNS = model.buf.CNS = fresh.CNS;
        b = model.current >= 1;
        const bool reorder = pick(2);
        a = reorder ? queue.put(order) : queue.put();
        if (b) {
          model.rows[model.current - 1] = model.buf;
          if (reorder) {
            const size_t at = model.current - 1;
            // A row may stay where it is when it does not sort before its predecessor and its
            // successor does not sort before it. Equal neighbours therefore do not move it.
            const bool fits =
                (at == 0 || !Model::before(order, model.rows[at], model.rows[at - 1])) &&
                (at + 1 == model.rows.size() ||
                 !Model::before(order, model.rows[at + 1], model.rows[at]));
            if (!fits) {
              // The row is taken out first, so it is not compared with itself when its new place
              // is sought.
              model.rows.erase(model.rows.begin() + at);
              model.add_in(order);
            }
          }
        }
        break;
      }
      case 7:
        a = queue.del();
        b = model.current >= 1;
        if (b) model.rows.erase(model.rows.begin() + model.current - 1), model.current = 0;
        break;
      case 8:
        queue.sort(order);
        std::stable_sort(model.rows.begin(), model.rows.end(),
                         [&](const Crit& x, const Crit& y) { return Model::before(order, x, y); });
        // After a sort no entry is current, so a put or delete that follows must fail until a get
        // or an add.
        model.current = 0;
        break;
    }
    // The result, pointer, buffer tag and full order are compared after each step, so a difference
    // stops the run where it first appears.
    ASSERT_EQ(a, b) << "step " << step;
    ASSERT_EQ(queue.pointer(), static_cast<int>(model.current)) << "step " << step;
    ASSERT_EQ(queue.buf.CAMPO, model.buf.CAMPO) << "step " << step;
    const auto got = queue.entries();
    ASSERT_EQ(got.size(), model.rows.size());
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i].CAMPO, model.rows[i].CAMPO) << step;
  }
}

TEST(Queue, ManyEntriesInKeyOrderStayFast) {
  // Adding and finding 100,000 entries by key must not cost a scan per entry.
  const q::Order<Crit> key = {&Crit::CNS};
  Q queue;
  for (int32_t i = 0; i < 100000; ++i) {
    // 7919 shares no factor with 100000, so the products visit each key from 0 to 99999 once, in
    // scattered order. The largest product, about 792 million, still fits in 32 bits.
    queue.buf.CNS = (i * 7919) % 100000;
    queue.add(key);
  }
  for (int32_t i = 0; i < 100000; i += 997) {
    queue.buf.CNS = i;
    ASSERT_TRUE(queue.get(key));
    // Each key occurs once and they start at 0, so key i stands at position i + 1.
    EXPECT_EQ(queue.pointer(), i + 1);
  }
}

TEST(Queue, OperationsFromSeveralThreadsAreEachWhole) {
  Q shared;  // no thread writes the buffer: the entries are what counts
  shared.buf.CLASIFICA = "Depto";
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        shared.add();
        // All entries have CNS 0, so this add in key order competes with the plain adds for the
        // end of the same queue.
        shared.add({&Crit::CNS});
        // Copies the entries while other threads are inserting, so reading overlaps with growth.
        if (i % 100 == 0) (void)shared.entries();
      }
    });
  for (auto& th : threads) th.join();
  // 4 threads × 2000 passes × 2 adds; a lost insertion would leave fewer.
  EXPECT_EQ(shared.records(), 16000);
}

}  // namespace
