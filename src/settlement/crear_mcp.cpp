// The voucher's headers step: one header MCP per voucher type among the settlement's lines
// (CREAR MCP, or the header of the document handed in), the lines linked to it, its totals
// counted from the lines it holds, and the summary in the voucher text file and the log.
#include <map>

#include "platform/rt/text.h"
#include "platform/run/clock_key.h"
#include "settlement/native_voucher.h"
#include "shared/run_log.h"
#include "suite/siblings/kllq.h"
#include "suite/tables.h"

namespace posting {

using shared::log_date;

namespace {

struct Count {
  int lines = 0;
  int64_t debit = 0, credit = 0;  // cents
};

// A condition with its values bound to its "?" markers.
struct Condition {
  std::string text;
  db::Args args;
};

// The lines of the settlement of one voucher type made under key.
Condition settlement_lines(const VoucherSource& src, const std::string& key,
                           const std::string& type) {
  Condition c{" MCH.COMPANIA = ?", {src.company}};
  if (!src.chq_por_fecha) {
    c.text += " AND MCH.ANO = ? AND MCH.MES = ?";
    c.args.emplace_back(rt::trim(src.cpc_ano));
    c.args.emplace_back(rt::trim(src.cpc_mes));
  }
  c.text += " AND MCH.PROGRAMA = " + FNSQLFMT("DACA") +
            " AND MCH.TABLA = ? AND MCH.CNSTABLA = ? AND MCH.MCPCNS = ?";
  c.args.emplace_back(rt::trim(src.tabla));
  c.args.emplace_back(stored_posting_key(src));
  c.args.emplace_back(key);
  if (!type.empty()) {
    c.text += " AND MCH.COMPROBANTE = ?";
    c.args.emplace_back(type);
  }
  return c;
}

// Counts the lines that the condition selects: the debit lines ("DB" exactly) and the rest.
bool count_lines(settlement::StepContext& ctx, const Condition& condition, Count& n) {
  n = {};
  db::Table<MCHRecord> mch;
  const std::string statement = "SELECT * FROM MCH WHERE " + condition.text;
  ctx.traced([&] { return "Para Contar MCH " + db::with_values(statement, condition.args); });
  if (!ctx.sql(mch, statement, condition.args)) return false;
  while (mch.next()) {
    ++n.lines;
    (mch.TIPO.text() == "DB" ? n.debit : n.credit) += to_cents(mch.VALOR.value());
    ctx.traced([&] {
      return "Contando MCH " + std::to_string(n.lines) + " Debitos$ " + cents_text(n.debit) +
             " Creditos$ " + cents_text(n.credit);
    });
  }
  return true;
}

void put_count(MCPRecord& mcp, const Count& n) {
  mcp.NROASIENTOS = n.lines;
  mcp.NROASIENTOS2 = n.lines;
  mcp.TOTALDEBITO = from_cents(n.debit);
  mcp.TOTALDEBITO2 = from_cents(n.debit);
  mcp.TOTALCREDITO = from_cents(n.credit);
  mcp.TOTALCREDITO2 = from_cents(n.credit);
}

// The eight summary lines of a new header, in the voucher text file and in the log.
void summary(settlement::StepContext& ctx, const VoucherSource& src, const std::string& type,
             const std::string& document) {
  const std::string lines[] = {
      std::string(86, '-'),
      "",
      "        PARA NOMINA           " + rt::trim(src.payroll_type) + rt::trim(src.payroll_class),
      "        PARA PERIODO          " + src.ano + src.mes + src.periodo,
      "        SE GENERA COMPROBANTE " + rt::trim(type),
      "        SE GENERA DOCUMENTO   " + rt::trim(document),
      "        IMPRIMA INFORMACION DE COMPRONTE CONTABLE ",
      ""};
  for (const std::string& l : lines) ctx.det().add(l);
  for (const std::string& l : lines) ctx.line(l);
}

// CREAR MCP: a new header of the voucher type, numbered (or of the document handed in),
// with the totals of its lines.
bool crear_mcp(settlement::StepContext& ctx, const VoucherSource& src, const std::string& type,
               rt::Date date, const Count& n, db::Table<MCPRecord>& mcp) {
  std::string period = rt::trim(src.cpc_ano);
  db::Table<CBTRecord> cbt;
  cbt.clear();
  cbt.COMPANIA = src.company;
  cbt.COMPROBANTE = type;
  cbt.get_or_clear(cbt.CBTLLAVE);
  if (cbt.PERIODOCTBLE.value() == 1) period += rt::trim(src.cpc_mes);
  mcp.clear();
  mcp.COMPANIA = src.company;
  mcp.ANO = rt::trim(src.cpc_ano);
  mcp.MES = rt::trim(src.cpc_mes);
  mcp.COMPROBANTE = type;
  const std::string document =
      rt::trim(src.document).empty() ? OGENCBT(type, period, "9") : rt::trim(src.document);
  ctx.traced([&] {
    return " CBT:OBLIGATORIO " + cbt.OBLIGATORIO.text() + " CBT:COMPROBANTE " +
           cbt.COMPROBANTE.text() + " LOC:MCPCOMPROBANTE " + type + " CBT:PeriodoCtble " +
           cbt.PERIODOCTBLE.text() + " loc:PeridoCtble " + period + " GLO:CIAUSR " + src.company +
           " LOC:DOCUM " + rt::trim(src.document);
  });
  if (document.empty()) {
    ctx.line(" No se pudo tomar el documento del comprobante " + type + " periodo " + period);
    return false;
  }
  mcp.DOCUMENTO = document;
  mcp.FECHA = date;
  put_count(mcp, n);
  mcp.USUARIO = rt::trim(src.usuario);
  mcp.FECHA_MDF = rt::today();
  mcp.HORA_MDF = rt::clock();
  mcp.ORIGEN = "DEFINIT";
  mcp.DETALLE = rt::trim(src.detalle);
  const bool added = run::add_with_clock_key(
      mcp, [&](const run::Stamp& s) { mcp.MCPCNS = "DACA" + s.ymd() + s.clock8(); });
  ctx.traced(
      [&] { return " CREAR MCP " + mcp.MCPCNS.text() + " ERROR " + (added ? "" : mcp.error()); });
  if (!added) return ctx.failed_call(mcp, "MCP " + type);
  ctx.box("PARA LA NOMINA " + rt::trim(src.payroll_type) + rt::trim(src.payroll_class) +
              " PERRIODO " + src.ano + src.mes + src.periodo + " DEL COMPROBANTE " + type +
              " GENERANDO DOCUMENTO " + document,
          " CONTINUAR");
  summary(ctx, src, type, document);
  return true;
}

// BUSCAMCP: the header of the document handed in, of the voucher type and period.
bool buscamcp(settlement::StepContext& ctx, const VoucherSource& src, const std::string& type,
              db::Table<MCPRecord>& mcp, bool& found) {
  const std::string statement = "SELECT * FROM MCP WHERE MCP.COMPANIA = " + FNSQLFMT(src.company) +
                                " AND MCP.ANO = " + FNSQLFMT(rt::trim(src.cpc_ano)) +
                                " AND MCP.MES = " + FNSQLFMT(rt::trim(src.cpc_mes)) +
                                " AND MCP.COMPROBANTE = " + FNSQLFMT(type) +
                                " AND MCP.DOCUMENTO = " + FNSQLFMT(rt::trim(src.document));
  ctx.traced([&] { return " BUSCAMCP  " + statement; });
  if (!ctx.sql(mcp, statement)) return false;
  found = mcp.next();
  ctx.traced([&] { return " ENCONTROMCP#  " + std::string(found ? "1" : "0"); });
  return true;
}

// The lines of the voucher type made under key go to the header.
bool link_lines(settlement::StepContext& ctx, const VoucherSource& src, const std::string& key,
                const std::string& type, const MCPRecord& mcp) {
  Condition lines = settlement_lines(src, key, type);
  const std::string statement = "UPDATE MCH SET MCPCNS = ?, DOCUMENTO = ? WHERE " + lines.text;
  db::Args args = {mcp.MCPCNS.text(), mcp.DOCUMENTO.text()};
  args.insert(args.end(), lines.args.begin(), lines.args.end());
  ctx.traced([&] { return "Actualizando MCH " + db::with_values(statement, args); });
  db::Table<WDUMRecord> t;
  return ctx.sql(t, statement, args);
}

}  // namespace

bool voucher_headers_step(settlement::StepContext& ctx, const VoucherSource& src,
                          const std::string& key, std::vector<VoucherMade>& made) {
  // The voucher types of the settlement's lines, in order, each with its first line's date.
  std::map<std::string, rt::Date> types;
  {
    db::Table<MCHRecord> mch;
    const Condition lines = settlement_lines(src, key, "");
    const std::string statement =
        "SELECT * FROM MCH WHERE " + lines.text + " ORDER BY MCH.COMPROBANTE, MCH.CNSMCH";
    ctx.traced([&] { return " FILTRO DISTINT MCH " + db::with_values(statement, lines.args); });
    if (!ctx.sql(mch, statement, lines.args)) return false;
    while (mch.next()) types.try_emplace(rt::trim(mch.COMPROBANTE.text()), mch.FECHACTABLE);
  }
  if (types.empty()) {
    const std::string none = " SIN REGISTROS (QMCH) PARA CONTABILIZAR ";
    ctx.line(none);
    ctx.box(" LA LIQUIDACION DEL EMPLEADO " + rt::trim(src.employee) + none, "REVISE");
    return false;
  }
  ctx.traced([&] {
    return " RECORDS(QMCH) " + std::to_string(types.size()) + " GLO:STRING " +
           rt::trim(src.document);
  });
  for (const auto& [type, date] : types) {
    ctx.traced([&] { return " QMCH:FECHACTABLE " + std::to_string(date) + " " + log_date(date); });
    db::Table<MCPRecord> mcp;
    bool found = false;
    if (!rt::trim(src.document).empty() && !buscamcp(ctx, src, type, mcp, found)) return false;
    Count n;
    if (found) {
      // The header keeps the lines it holds: its totals are counted again with this
      // settlement's lines in it.
      if (!link_lines(ctx, src, key, type, mcp)) return false;
      if (!count_lines(ctx, {" MCH.MCPCNS = ?", {mcp.MCPCNS.text()}}, n)) return false;
      put_count(mcp, n);
      if (!mcp.put()) return ctx.failed_call(mcp, "MCP " + mcp.MCPCNS.text());
    } else {
      if (!count_lines(ctx, settlement_lines(src, key, type), n)) return false;
      if (!crear_mcp(ctx, src, type, date, n, mcp)) return false;
      if (!link_lines(ctx, src, key, type, mcp)) return false;
    }
    ctx.traced([&] {
      return " ACTUALIZA NROASIENTOS  " + std::to_string(n.lines) + " MCP:TotalDebito " +
             cents_text(n.debit) + " MCP:TotalCredito " + cents_text(n.credit);
    });
    made.push_back({type, rt::trim(mcp.DOCUMENTO.text()), rt::trim(mcp.MCPCNS.text())});
  }
  return true;
}

}  // namespace posting
