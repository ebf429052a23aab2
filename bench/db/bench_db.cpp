// Adding N settlement lines (LQD) through the table layer and walking them with the
// pass-through, against the same work written with plain SOCI prepared statements.
// SQLite on a file always; PostgreSQL when KLLD_TEST_PG names a server (in a schema of
// its own, dropped at the end). Each N is added in one transaction in both variants.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../engines.h"
#include "platform/db/ddl.h"
#include "platform/db/native.h"
#include "platform/db/scalar.h"
#include "platform/db/transaction.h"
#include "platform/db/view.h"
#include "platform/rt/date.h"
#include "shared/lqd.h"

namespace {

using bench::Engine;
using bench::millis;
bench::Engines* g_engines = nullptr;

void use(const Engine& e) {
  g_engines->use(e);
}

// Row i of the run: 20 concepts per settlement.
void fill(LQDRecord& r, int i) {
  r.clear();
  r.CNS_LQE = i / 20 + 1;
  r.EMPLEADO = fmt::format("E{:06}", i / 20);
  r.F_RETIRO = rt::date(1, 1, 2024) + i / 20 % 300;
  r.CONCEPTO = fmt::format("{:03}", i % 20);
  r.VALOR = 1000.5 + i;
  r.HORAS = i % 8;
  r.SAL_PRO = 2500000;
  r.DIAS_PORC = 30;
  r.N_PRESTAMO = " ";
  r.MANUAL_ = i % 7 == 0 ? "1" : "";
  r.DPTO = "ADMINISTRACION";
  r.CCOSTO = "CC-100";
  r.SUCURSAL = "BOGOTA";
  r.TIPO_NOM = "N";
  r.CLASE_NOM = "M";
  r.MONEDA = "COP";
  r.ESTADO = i % 11 == 0 ? "2" : "";
  r.COMPANIA = "01";
  r.USUARIO = "ADMIN";
  r.FCH_MDF.date = rt::date(6, 30, 2024);
  r.FCH_MDF.time = rt::time_of(10, 30, 0);
}

void empty_lqd() {
  const db::Status st = db::execute("DELETE FROM LQD");
  if (st.code != db::kOk) std::fprintf(stderr, "DELETE LQD: %s\n", st.driver.c_str());
}

// ---- table layer ----

void add_layer(int n) {
  db::Transaction tx;
  for (int i = 0; i < n; ++i) {
    fill(LQD, i);
    if (!LQD.add()) std::fprintf(stderr, "add: %s\n", LQD.driver_error().c_str());
  }
  tx.commit();
}

double walk_layer() {
  double sum = 0;
  LQD.sql("SELECT * FROM LQD");
  while (LQD.next()) sum += LQD.VALOR + LQD.F_RETIRO + LQD.EMPLEADO.str().size();
  return sum;
}

// The same walk with a statement run after its first row: on SQLite the rest of the result
// is then read into memory (the cost of a walk that changes the walked table).
double walk_layer_drained() {
  double sum = 0;
  LQD.sql("SELECT * FROM LQD");
  bool first = true;
  while (LQD.next()) {
    if (first) db::scalar("SELECT 1");
    first = false;
    sum += LQD.VALOR + LQD.F_RETIRO + LQD.EMPLEADO.str().size();
  }
  return sum;
}

// ---- plain SOCI: one typed variable per column, bound once ----

struct SociRow {
  std::vector<int> ints;
  std::vector<double> reals;
  std::vector<std::string> texts;
  std::vector<std::tm> tms;
  std::vector<soci::indicator> inds;
};

// Binds a variable of the column's type for every column but the autonumber.
void bind_uses(soci::statement& st, SociRow& v, const LQDRecord& proto, bool pg) {
  const auto& fields = proto.fields();
  v.ints.reserve(fields.size());
  v.reals.reserve(fields.size());
  v.texts.reserve(fields.size());
  v.inds.reserve(fields.size());
  for (const db::Field* f : fields) {
    if (f->autonum()) continue;
    switch (f->kind()) {
      case db::Kind::Real:
        st.exchange(soci::use(v.reals.emplace_back()));
        break;
      case db::Kind::CString:
      case db::Kind::String:
        st.exchange(soci::use(v.texts.emplace_back()));
        break;
      case db::Kind::Date:
        st.exchange(soci::use(v.ints.emplace_back(), v.inds.emplace_back()));
        break;
      case db::Kind::Stamp:
        st.exchange(soci::use(v.texts.emplace_back(), v.inds.emplace_back()));
        break;
      default:
        st.exchange(soci::use(v.ints.emplace_back()));
        break;
    }
  }
  (void)pg;
}

// The values of row i, from the same fill as the layer's, in the variables.
void load_uses(SociRow& v, const LQDRecord& r) {
  size_t ni = 0, nr = 0, nt = 0, nd = 0;
  for (const db::Field* f : r.fields()) {
    if (f->autonum()) continue;
    switch (f->kind()) {
      case db::Kind::Real:
        v.reals[nr++] = f->number();
        break;
      case db::Kind::CString:
      case db::Kind::String: {
        std::string& s = v.texts[nt++];
        s = static_cast<const db::TextField*>(f)->str();
        s.erase(s.find_last_not_of(' ') + 1);
        break;
      }
      case db::Kind::Date: {
        const int d = static_cast<const db::DateField*>(f)->value();
        v.ints[ni++] = rt::to_yyyymmdd(d);
        v.inds[nd++] = d ? soci::i_ok : soci::i_null;
        break;
      }
      case db::Kind::Stamp: {
        const auto* s = static_cast<const db::StampField*>(f);
        const int ymd = rt::to_yyyymmdd(s->date);
        v.texts[nt++] =
            fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", ymd / 10000, ymd / 100 % 100,
                        ymd % 100, rt::hours(s->time), rt::minutes(s->time), rt::seconds(s->time));
        v.inds[nd++] = s->date.value() ? soci::i_ok : soci::i_null;
        break;
      }
      default:
        v.ints[ni++] = static_cast<int>(f->number());
        break;
    }
  }
}

std::string insert_sql(const LQDRecord& proto) {
  std::string cols, vals;
  int n = 0;
  for (const db::Field* f : proto.fields()) {
    if (f->autonum()) continue;
    cols += (cols.empty() ? "" : ", ") + std::string(f->name());
    vals += fmt::format("{}:v{}", vals.empty() ? "" : ", ", ++n);
  }
  return fmt::format("INSERT INTO LQD ({}) VALUES ({}) RETURNING CNS", cols, vals);
}

void add_soci(int n, bool pg) {
  soci::session& sql = db::native_session();
  LQDRecord r;
  SociRow v;
  int cns = 0;
  soci::transaction tx(sql);
  soci::statement st(sql);
  st.alloc();
  bind_uses(st, v, r, pg);
  st.exchange(soci::into(cns));
  st.prepare(insert_sql(r));
  st.define_and_bind();
  for (int i = 0; i < n; ++i) {
    fill(r, i);
    load_uses(v, r);
    st.execute(true);
    if (!pg) st.fetch();  // SQLite: step past the returned row so the insert completes
  }
  tx.commit();
}

double walk_soci(bool pg) {
  soci::session& sql = db::native_session();
  LQDRecord proto;
  const auto& fields = proto.fields();
  std::vector<int> ints(fields.size());
  std::vector<double> reals(fields.size());
  std::vector<std::string> texts(fields.size());
  std::vector<std::tm> tms(fields.size());
  std::vector<soci::indicator> inds(fields.size());
  soci::statement st(sql);
  st.alloc();
  for (size_t i = 0; i < fields.size(); ++i) {
    switch (fields[i]->kind()) {
      case db::Kind::Real:
        st.exchange(soci::into(reals[i], inds[i]));
        break;
      case db::Kind::CString:
      case db::Kind::String:
        st.exchange(soci::into(texts[i], inds[i]));
        break;
      case db::Kind::Date:
        if (pg)
          st.exchange(soci::into(tms[i], inds[i]));
        else
          st.exchange(soci::into(ints[i], inds[i]));
        break;
      case db::Kind::Stamp:
        if (pg)
          st.exchange(soci::into(tms[i], inds[i]));
        else
          st.exchange(soci::into(texts[i], inds[i]));
        break;
      default:
        st.exchange(soci::into(ints[i], inds[i]));
        break;
    }
  }
  st.prepare("SELECT * FROM LQD");
  st.define_and_bind();
  double sum = 0;
  const size_t empleado = 2, f_retiro = 3, valor = 5;
  st.execute(false);
  while (st.fetch())
    sum += reals[valor] + (pg ? tms[f_retiro].tm_mday : ints[f_retiro]) + texts[empleado].size();
  return sum;
}

// ---- benchmarks ----
// Each iteration times both variants, alternating which goes first, so that the ratio is
// not skewed by the machine drifting between runs. Counters: milliseconds per variant and
// run, and the layer's throughput as a share of plain SOCI's.

void report(benchmark::State& state, double layer, double soci, int n) {
  const double runs = static_cast<double>(state.iterations());
  state.counters["layer_ms"] = layer / runs;
  state.counters["soci_ms"] = soci / runs;
  state.counters["layer_us_row"] = 1000 * layer / runs / n;
  state.counters["layer/soci"] = soci / layer;
}

void BM_Add(benchmark::State& state, const Engine* e) {
  use(*e);
  const int n = static_cast<int>(state.range(0));
  const bool pg = e->name == "pg";
  double layer = 0, soci = 0;
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      empty_lqd();
      if ((k + turn) % 2 == 0)
        layer += millis([&] { add_layer(n); });
      else
        soci += millis([&] { add_soci(n, pg); });
    }
    ++turn;
  }
  report(state, layer, soci, n);
}

void prepare_rows(int n) {
  if (db::scalar_number("SELECT COUNT(*) FROM LQD") == n) return;
  empty_lqd();
  add_soci(n, g_engines->current()->pg());
}

void BM_Walk(benchmark::State& state, const Engine* e) {
  use(*e);
  const int n = static_cast<int>(state.range(0));
  const bool pg = e->name == "pg";
  prepare_rows(n);
  double layer = 0, soci = 0, in_memory = 0;
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      if ((k + turn) % 2 == 0)
        layer += millis([&] { benchmark::DoNotOptimize(walk_layer()); });
      else
        soci += millis([&] { benchmark::DoNotOptimize(walk_soci(pg)); });
    }
    in_memory += millis([&] { benchmark::DoNotOptimize(walk_layer_drained()); });
    ++turn;
  }
  report(state, layer, soci, n);
  state.counters["in_memory_ms"] = in_memory / static_cast<double>(state.iterations());
}

// A browse over the lines: first, next and last page in key order. Their cost should not
// grow with the table.
void BM_ViewPages(benchmark::State& state, const Engine* e) {
  use(*e);
  const int n = static_cast<int>(state.range(0));
  prepare_rows(n);
  db::View v(LQD);
  v.set_order(LQD.LQDLLAVE);
  v.set_filter("LQD.ESTADO <> '2'");
  v.set_page_size(50);
  for (auto _ : state) {
    if (!v.first_page() || !v.next_page() || !v.last_page() || !v.previous_page())
      state.SkipWithError(v.status().driver.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::Engines engines("db");
  g_engines = &engines;
  for (const Engine& e : engines.list())
    for (int n : {1000, 100000}) {
      const int iters = n >= 100000 ? 3 : 20;
      using Fn = void (*)(benchmark::State&, const Engine*);
      const std::pair<const char*, Fn> cases[] = {
          {"add", BM_Add}, {"walk", BM_Walk}, {"view-4-pages", BM_ViewPages}};
      for (auto [name, fn] : cases)
        benchmark::RegisterBenchmark(fmt::format("{}/{}", e.name, name).c_str(), fn, &e)
            ->Arg(n)
            ->Iterations(iters)
            ->Unit(benchmark::kMillisecond);
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
