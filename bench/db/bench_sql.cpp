// The statements a long run sends through a table's pass-through (translated, split, sent),
// side by side with plain SOCI sending the same statement in the engine's own words: a keyed
// SELECT * read to its row, an UPDATE of one row, an INSERT, a SELECT of one aggregate. Each
// shape runs kCalls times inside one transaction, with a new value in its text every call.
// On the engines of ../engines.h. The counter layer/soci is the layer's time over plain SOCI's.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "platform/db/ddl.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "shared/lqd.h"

namespace {

constexpr int kRows = 20000;
constexpr int kCalls = 2000;

using bench::check;
using bench::Engine;
using bench::millis;
bench::Engines* g_engines = nullptr;

void use(const Engine& e) {
  if (!g_engines->use(e)) return;
  check(db::execute("DELETE FROM LQD"), "DELETE");
  db::Transaction tx;
  for (int i = 0; i < kRows; ++i) {
    LQD.clear();
    LQD.CNS_LQE = i / 20 + 1;
    LQD.EMPLEADO = fmt::format("E{:06}", i / 20);
    LQD.F_RETIRO = 82000 + i / 20 % 300;
    LQD.CONCEPTO = fmt::format("{:04}", i % 20);
    LQD.VALOR = 1000 + i;
    LQD.MANUAL_ = " ";
    if (!LQD.add()) std::exit(1);
  }
  tx.commit();
  check(db::execute(e.pg() ? "ANALYZE LQD" : "ANALYZE"), "ANALYZE");
}

int first_cns() {
  return static_cast<int>(db::scalar_number("SELECT MIN(CNS) FROM LQD"));
}

// A statement of each shape for call k: as the module writes it, and in the engine's words.
struct Shape {
  const char* name;
  std::function<std::string(int k, int cns)> module;
  std::function<std::string(int k, int cns)> native;
  enum class Read { Row, Aggregate, None } read;
};

const std::vector<Shape>& shapes() {
  static const std::vector<Shape> list = {
      {"keyed-select",
       [](int k, int cns) {
         return fmt::format("SELECT * FROM LQD WHERE LQD.CNS = {}", cns + k * 7 % kRows);
       },
       [](int k, int cns) {
         return fmt::format("SELECT * FROM LQD WHERE LQD.CNS = {}", cns + k * 7 % kRows);
       },
       Shape::Read::Row},
      {"update-one",
       [](int k, int cns) {
         return fmt::format("UPDATE LQD SET LQD.VALOR = {} WHERE LQD.CNS = {}", k,
                            cns + k * 7 % kRows);
       },
       [](int k, int cns) {
         return fmt::format("UPDATE LQD SET VALOR = {} WHERE LQD.CNS = {}", k, cns + k * 7 % kRows);
       },
       Shape::Read::None},
      {"insert",
       [](int k, int) {
         return fmt::format(
             "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, MANUAL_) VALUES "
             "({}, 'N{:06}', '20240630', '0500', {}, '1')",
             k, k, k * 3.5);
       },
       [](int k, int) {
         return fmt::format(
             "INSERT INTO LQD (CNS_LQE, EMPLEADO, F_RETIRO, CONCEPTO, VALOR, MANUAL_) VALUES "
             "({}, 'N{:06}', '20240630', '0500', {}, '1')",
             k, k, k * 3.5);
       },
       Shape::Read::None},
      {"aggregate",
       [](int k, int) {
         return fmt::format("SELECT SUM(LQD.VALOR) FROM LQD WHERE LQD.EMPLEADO = 'E{:06}'",
                            k * 7 % (kRows / 20));
       },
       [](int k, int) {
         return fmt::format("SELECT SUM(LQD.VALOR) FROM LQD WHERE LQD.EMPLEADO = 'E{:06}'",
                            k * 7 % (kRows / 20));
       },
       Shape::Read::Aggregate},
  };
  return list;
}

double run_layer(const Shape& s, int cns) {
  double sum = 0;
  db::Transaction tx;
  db::Table<LQDRecord> t;
  for (int k = 0; k < kCalls; ++k) {
    if (!t.sql(s.module(k, cns))) {
      std::fprintf(stderr, "%s: %s\n", s.name, t.driver_error().c_str());
      std::exit(1);
    }
    if (s.read == Shape::Read::Row && t.next()) sum += t.VALOR + t.EMPLEADO.str().size();
    if (s.read == Shape::Read::Aggregate && t.next()) sum += t.CNS;
  }
  tx.rollback();
  return sum;
}

double run_soci(const Shape& s, int cns) {
  soci::session& sql = db::native_session();
  double sum = 0;
  soci::transaction tx(sql);
  for (int k = 0; k < kCalls; ++k) {
    const std::string text = s.native(k, cns);
    switch (s.read) {
      case Shape::Read::Row: {
        soci::row r;
        sql << text, soci::into(r);
        if (sql.got_data()) sum += r.get<double>(5) + r.get<std::string>(2).size();
        break;
      }
      case Shape::Read::Aggregate: {
        double v = 0;
        soci::indicator ind = soci::i_ok;
        sql << text, soci::into(v, ind);
        sum += v;
        break;
      }
      case Shape::Read::None:
        sql << text;
        break;
    }
  }
  tx.rollback();
  return sum;
}

// Each iteration times both, alternating which goes first, so that the ratio is not skewed
// by the machine drifting between runs.
void BM_Shape(benchmark::State& state, const Engine* e, const Shape* s) {
  use(*e);
  const int cns = first_cns();
  double layer = 0, soci = 0;
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      if ((k + turn) % 2 == 0)
        layer += millis([&] { benchmark::DoNotOptimize(run_layer(*s, cns)); });
      else
        soci += millis([&] { benchmark::DoNotOptimize(run_soci(*s, cns)); });
    }
    ++turn;
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["layer_us"] = 1000 * layer / calls;
  state.counters["soci_us"] = 1000 * soci / calls;
  state.counters["layer/soci"] = layer / soci;
}

}  // namespace

int main(int argc, char** argv) {
  bench::Engines engines("sql");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (const Shape& s : shapes())
      benchmark::RegisterBenchmark(fmt::format("{}/{}", e.name, s.name).c_str(), BM_Shape, &e, &s)
          ->Iterations(5)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
