/*
 * Prepares statements with "?" markers through SOCI so that they can run again with new values.
 * The constructor numbers the markers, prepares the text, finds the result columns and binds
 * parameters and slots. After that, set only overwrites the bound members, so it has to come
 * before each run, with values of the same kinds in the same order as at construction.
 */
#include "platform/db/bound.h"

#include <stdexcept>

#include <fmt/format.h>
#include <soci/postgresql/soci-postgresql.h>

#include "platform/db/translate.h"

namespace db {
namespace {
thread_local uint64_t prepared = 0;

// The type SOCI reads a PostgreSQL column of the type oid as.
soci::data_type pg_type(Oid oid) {
  switch (oid) {
    case 16:  // bool
    case 21:  // int2
    case 23:  // int4
    case 26:  // oid
      return soci::dt_integer;
    case 20:  // int8
      return soci::dt_long_long;
    case 700:   // float4
    case 701:   // float8
    case 1700:  // numeric
      return soci::dt_double;
    default:
      return soci::dt_string;
  }
}

// Each marker becomes a parameter of its own, numbered in order.
std::string numbered(const std::string& sql, size_t& count) {
  // "a = ? and b = ?" becomes "a = :p1 and b = :p2", with count set to 2.
  const std::vector<size_t> at = markers(sql);
  count = at.size();
  std::string out;
  size_t from = 0;
  for (size_t k = 0; k < at.size(); ++k) {
    out.append(sql, from, at[k] - from);
    out += fmt::format(":p{}", k + 1);
    from = at[k] + 1;
  }
  out.append(sql, from);
  return out;
}

}  // namespace

uint64_t statements_prepared() {
  return prepared;
}

namespace detail {

std::vector<CellKind> kinds_of(const Args& args) {
  std::vector<CellKind> out;
  out.reserve(args.size());
  for (const Arg& a : args) {
    switch (a.kind()) {
      case Arg::Kind::Int:
      case Arg::Kind::Date:
        out.push_back(CellKind::Int);
        break;
      case Arg::Kind::Real:
        out.push_back(CellKind::Real);
        break;
      // A null has no type of its own and counts as text. The same statement with a null where a
      // number stood therefore has a different list of kinds.
      default:
        out.push_back(CellKind::Text);
        break;
    }
  }
  return out;
}

BoundStatement::BoundStatement(Session& session, const std::string& sql,
                               const std::vector<CellKind>& kinds, int bind, bool once)
    : st(session.sql) {
  size_t count = 0;
  text = numbered(sql, count);
  // Checked before anything is allocated or prepared, so a wrong number of values fails without
  // reaching the server.
  if (count != kinds.size())
    throw std::runtime_error(
        fmt::format("La sentencia tiene {} marcas ? y se le dan {} valores", count, kinds.size()));
  st.alloc();
  st.prepare(text, once ? soci::details::st_one_time_query : soci::details::st_repeatable_query);
  auto* be = st.get_backend();
  std::vector<soci::data_type> types;
  if (once) {
    // No result to describe.
  } else if (session.pg()) {
    // The prepared statement tells its columns without being run (describing through the
    // backend would run it with no values).
    auto* pg = static_cast<soci::postgresql_statement_backend*>(be);
    auto* conn = static_cast<soci::postgresql_session_backend*>(session.sql.get_backend())->conn_;
    PGresult* d = PQdescribePrepared(conn, pg->statementName_.c_str());
    if (PQresultStatus(d) != PGRES_COMMAND_OK) {
      // The message belongs to the result, so it is copied before PQclear frees it. The result
      // must be cleared on this path as well as on the normal one.
      const std::string why = PQresultErrorMessage(d);
      PQclear(d);
      throw std::runtime_error(why);
    }
    ncols = static_cast<size_t>(PQnfields(d));
    for (size_t i = 0; i < ncols; ++i) {
      names.emplace_back(PQfname(d, static_cast<int>(i)));
      types.push_back(pg_type(PQftype(d, static_cast<int>(i))));
    }
    PQclear(d);
  } else {
    // This call returns the number of columns, and describe_column counts them from 1, hence i + 1
    // below.
    ncols = static_cast<size_t>(be->prepare_for_describe());
    names.resize(ncols);
    types.resize(ncols);
    for (size_t i = 0; i < ncols; ++i)
      be->describe_column(static_cast<int>(i + 1), types[i], names[i]);
  }
  // With five columns, a bind of -1 gives 5 slots, 3 gives 3 and 8 gives 5. A one-time statement
  // has no columns, so it gets none.
  const size_t nb = bind < 0 ? ncols : std::min(ncols, static_cast<size_t>(bind));
  // Both vectors take their final size before binding, because SOCI keeps references to the bound
  // members. Resizing either one later would leave those references dangling.
  slots.resize(nb);
  for (size_t i = 0; i < nb; ++i) slots[i].as = slot_kind(types[i]);
  params.resize(kinds.size());
  for (size_t k = 0; k < kinds.size(); ++k) params[k].kind = kinds[k];
  for (Param& p : params) p.bind(st);
  for (Slot& s : slots) s.bind(st);
  st.define_and_bind();
  // Reached only if nothing above threw, so a failed preparation is not counted.
  if (!once) ++prepared;
}

void BoundStatement::set(const Args& args) {
  for (size_t k = 0; k < args.size(); ++k) {
    Param& p = params[k];
    const Arg& a = args[k];
    // The indicator is reset for each value, since an earlier run may have left it at null.
    p.ind = soci::i_ok;
    switch (a.kind()) {
      case Arg::Kind::Null:
        p.ind = soci::i_null;
        break;
      case Arg::Kind::Int:
      case Arg::Kind::Date:
        p.i = a.integer();
        break;
      case Arg::Kind::Real:
        p.d = a.real();
        break;
      case Arg::Kind::Text:
      case Arg::Kind::Refused:
        p.s = a.text();
        break;
    }
  }
}

}  // namespace detail
}  // namespace db
