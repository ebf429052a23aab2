// The re-settlement header forms, automatic and manual: the window, the copy a new
// re-settlement starts from, the checks of the employee, the periods, the payment form and the
// state, and what a completed form refreshes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "header_form_rlq_fixture.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "suite/siblings/audit_log.h"

namespace rlqtest {
namespace {

using regtest::dmy;

// The settlement to re-settle, with a value in every kind of field the priming treats apart.
int full_closed() {
  // The changes below run after closed() has set its own defaults, so they win over them. Dates
  // are day, month, year: dmy(5, 7, 2024) is 5 July.
  return ResettlementTest::closed([](LQERecord& h) {
    h.CNSFINANCIERO = "CXP-9";
    h.DESTINOFINANCIERO = "FCT";
    h.DOCUMENTO = "D-1";
    h.ANO = "2024";
    h.MES = "07";
    h.OBSERVACION = "17.07.2024ENC.TXT";  // an import's tag
    h.FECHACTABLE = dmy(5, 7, 2024);
    h.NRO_REL = "R-5";
    h.N_CHEQUE = "CH1";
    h.VLR_LIQUIDA = 1234.5;
    h.INDAFECTSS = "N";
    h.DPTO = "DX";  // copied columns stay; blank ones take the employee's
    h.CCOSTO = "";
    h.SECCION = "SX";
    h.OFICIO = "OF1";
    h.SUC_CIA = "SCX";
    h.TIPO_NOM = "01";
    h.CLASE_NOM = "01";
    h.REL_LABORAL = "RX";
    h.SUCURSAL = "SUX";
    h.SUCURSALAMA = "";
    h.BANCO = "";
    h.CTA_BCO = "999";
    h.NROCONTRATO = "OLD";
    // Stamps of another user, unlike those of the test session (ANA, 7, 10:30), so that a
    // refreshed stamp and a copied one can be told apart: the automatic form must replace them,
    // the manual one must keep OTRO, 3 and 08:00.
    h.USUARIO = "OTRO";
    h.CNSHSL = 3;
    h.FCH_MDF_DATE = dmy(1, 7, 2024);
    h.FCH_MDF_TIME = rt::time_of(8, 0, 0);
  });
}

// The text of a date and time as FCH_MDF itself gives it. Passing through a record keeps the
// expected value in the same format as the field it is compared with.
std::string stamp_text(rt::Date d, rt::Time t) {
  LQERecord r;
  r.FCH_MDF_DATE = d;
  r.FCH_MDF_TIME = t;
  return r.FCH_MDF.text();
}

class HeaderFormRlq : public ResettlementTest {};

TEST_F(HeaderFormRlq, ANewReSettlementIsTheChosenSettlementWithItsOwnStateLinkAndReferences) {
  // Both forms must make the same copy apart from the indicator, the stamps and the link. Each
  // round empties the tables and repeats SetUp, which puts back the register's rows and the
  // rights, so the second form doesn't meet the first one's headers.
  for (const FormKind* kind : {&kAutomatic, &kManual}) {
    SCOPED_TRACE(kind->window);
    dbtest::empty_tables();
    ResettlementTest::SetUp();
    const int revised = full_closed();
    // Read before the form runs, because the automatic insert writes CNS_RELIQ into this same row.
    // The comparison below needs the values the copy was made from.
    const LQERecord before = header(revised);
    script.window(kind->window).press("?OK");
    EXPECT_EQ(resettle(revised, *kind), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(messages(), Messages{});
    const int made = newest();
    ASSERT_NE(made, revised);
    const LQERecord h = header(made);

    // What differs from the copy; every other field is the revised settlement's.
    std::map<std::string, std::string> changed = {
        {"CNS", std::to_string(made)},
        {"ESTADO", ""},
        {"INDRELIQ", kind->indicator},
        {"CNS_RELIQ", std::to_string(revised)},
        {"CNSFINANCIERO", ""},
        {"DESTINOFINANCIERO", ""},
        {"DOCUMENTO", ""},
        {"ANO", ""},
        {"MES", ""},
        {"OBSERVACION", ""},
        {"CCOSTO", "C20"},        // blank: the employee's
        {"SUCURSALAMA", "AMA1"},  // blank: the employee's affiliation
        {"BANCO", "07"},          // blank: the employee's bank
        {"NROCONTRATO", "K-E1"},  // always the employee's
    };
    // Only the automatic form refreshes these three. For the manual one they stay out of the map,
    // so the loop expects the revised settlement's OTRO, 3 and 1 July 08:00.
    if (kind->stamps) {
      changed["USUARIO"] = "ANA";
      changed["CNSHSL"] = "7";
      changed["FCH_MDF"] = stamp_text(regtest::test_day(), rt::time_of(10, 30, 0));
    }
    // Goes through the record's own field list, not a list kept here: a column missing from the
    // map must equal the revised settlement's, so a column added later is checked too. FORMAPAGO,
    // for example, isn't in the map and must be BAN in both headers.
    for (const db::Field* f : h.fields()) {
      const auto c = changed.find(f->name());
      const std::string want = c != changed.end() ? c->second : before.field(f->name())->text();
      EXPECT_EQ(f->text(), want) << f->name();
    }
    // The field's text is empty for a new state, but the column must hold a blank. The map above
    // can't tell the two apart, so the stored value is asked for in SQL.
    EXPECT_EQ(count("LQE", "CNS = " + std::to_string(made) + " AND ESTADO = ' '"), 1);
    // Only the automatic re-settlement links the settlement it revises.
    EXPECT_EQ(header(revised).CNS_RELIQ.value(), kind->links ? made : 0);
  }
}

// Opens each form as an insert, looks at it and cancels. The revised settlement is made once for
// both rounds, which works only because a cancelled form leaves it unlinked; the last two checks
// confirm that.
TEST_F(HeaderFormRlq, TheWindowShowsTheCopyAndLetsTypeOnlyWhatTheUserMayChange) {
  const int revised = closed();
  const std::vector<std::string> read_only = {
      "?LQE:EMPLEADO",  "?LQE:MOT_RETIRO", "?LQE:F_LIQ",      "?LQE:PER_PRO_ULP",
      "?LQE:F_RET_ANT", "?LQE:F_ULP",      "?LQE:INDAFECTSS", "?LQE:BANCO",
      "?LQE:SUCURSAL",  "?LQE:CTA_BCO",    "?LQE:INDRELIQ",   "?LQE:CNS_RELIQ"};
  const std::vector<std::string> typed = {"?LQE:F_RETIRO", "?LQE:PER_PRO_ACUM", "?LQE:FORMAPAGO",
                                          "?LQE:FECHACTABLE"};
  // The sequence in which the window lists its controls, without prompts, sheets, tabs and groups.
  // A control that is added, dropped or moved changes this list. ?LQE:ESTADO is in it but in
  // neither list above, since it is disabled and not merely read-only.
  const std::vector<std::string> order = {"?LQE:EMPLEADO",   "?LQE:MOT_RETIRO",
                                          "?LQE:F_RETIRO",   "?BUTTON5",
                                          "?LQE:F_LIQ",      "?LQE:PER_PRO_ULP",
                                          "?LQE:F_RET_ANT",  "?LQE:PER_PRO_ACUM",
                                          "?BUTTON6",        "?LQE:F_ULP",
                                          "?LQE:INDAFECTSS", "?LQE:FORMAPAGO",
                                          "?CallLookup:5",   "?LQE:FECHACTABLE",
                                          "?BUTTON13",       "?LQE:ESTADO",
                                          "?LQE:BANCO",      "?LQE:SUCURSAL",
                                          "?LQE:CTA_BCO",    "?LQE:INDRELIQ",
                                          "?LQE:CNS_RELIQ",  "?OK",
                                          "?Cancel"};
  for (const FormKind* kind : {&kAutomatic, &kManual}) {
    SCOPED_TRACE(kind->window);
    script.window(kind->window)
        .inspect([&](ui::Window& w) {
          std::vector<std::string> seen;
          for (const ui::Control* c : w.controls())
            if (c->kind() != ui::ControlKind::Prompt && c->kind() != ui::ControlKind::Sheet &&
                c->kind() != ui::ControlKind::Tab && c->kind() != ui::ControlKind::Group)
              seen.push_back(c->use());
          EXPECT_EQ(seen, order);
          for (const std::string& use : read_only) EXPECT_TRUE(w[use].read_only()) << use;
          for (const std::string& use : typed) EXPECT_FALSE(w[use].read_only()) << use;
          EXPECT_TRUE(w["?LQE:ESTADO"].disabled());
          EXPECT_TRUE(w["?LQE:ESTADO:PROMPT"].disabled());
          EXPECT_EQ(w["?LQE:EMPLEADO"].shown(), "E1");
          EXPECT_EQ(trimmed(w["?LQE:CNS_RELIQ"].shown()), std::to_string(revised));
          // The blank at the end belongs to the text, and the comparison is exact.
          EXPECT_EQ(w["?LQE:INDRELIQ"].text(), "Indicador de Reliquidacion ");
          EXPECT_EQ(w["?GROUP1"].text(), "Reliquidacion");
          std::vector<std::string> social;
          for (const ui::Entry& e : w["?LQE:INDAFECTSS"].entries())
            social.push_back(e.text + "=" + e.value);
          EXPECT_EQ(social,
                    (std::vector<std::string>{"Siempre=S", "Al Cierre=A", "Nunca=N", "Ninguna=T"}));
        })
        .press("?Cancel");
    EXPECT_EQ(resettle(revised, *kind), fw::RequestCancelled);
    ASSERT_TRUE(script.ok()) << script.report();
  }
  // The script keeps the windows of both rounds in the order they opened: the first is the
  // automatic form, the second the manual one.
  const auto seen = script.windows();
  ASSERT_EQ(seen.size(), 2u);
  // Searched for inside the caption, not compared with all of it. The two blanks after "de" are
  // part of the text.
  EXPECT_NE(
      seen[0].caption.find("Registro de  Empleado a Reliquidacion de Liquidaciones Definitivas"),
      std::string::npos);
  EXPECT_NE(seen[1].caption.find("Registro de  Empleado a Reliquidacion Manual"),
            std::string::npos);
  EXPECT_EQ(count("LQE"), 1);  // cancelled: nothing made, nothing linked
  EXPECT_EQ(header(revised).CNS_RELIQ.value(), 0);
}

// One row for the table and one for the field serve both forms, since both edit LQE, while the
// hidden button needs a row for each procedure. The forms must then show FORMAPAGO disabled and
// ?BUTTON6 hidden, and must log the insert.
TEST_F(HeaderFormRlq, FieldAndControlSecurityAndTheAuditOfTheHeader) {
  db::Table<ZSFLRecord> table;
  table.TABLA = "LQE";
  table.SEG_CAMPOS = "1";
  table.POR_GRUPO = "1";
  table.AUDITORIA = "LIQDEF";
  ASSERT_TRUE(table.add());
  db::Table<ZSFCRecord> field;
  field.TABLA = "LQE";
  field.CAMPO = "?LQE:FORMAPAGO";
  field.GRUPO = "NOMINA";
  field.DESHABILITA = "1";
  ASSERT_TRUE(field.add());
  for (const char* procedure : {"Wnld:frmLqeRlq", "Klld:frmLqeRlqManual"}) {
    db::Table<ZSPRRecord> spr;
    spr.APLICACION = "KLLD";
    spr.PROCEDIMIENTO = procedure;
    spr.SEGURIDAD = "1";
    ASSERT_TRUE(spr.add());
    db::Table<ZSCCRecord> c;
    c.APLICACION = "KLLD";
    c.PROCEDIMIENTO = procedure;
    c.CONTROL = "?BUTTON6";
    c.GRUPO = "NOMINA";
    c.RESPUESTA = "1";
    ASSERT_TRUE(c.add());
  }
  // Alt+F12 opens this window from the form, and it needs a right of its own.
  grant("ZEF045");
  const int revised = closed();
  for (const FormKind* kind : {&kAutomatic, &kManual}) {
    SCOPED_TRACE(kind->window);
    int controls = 0, fields = 0;
    // Windows are scripted one by one, though ZEF045 opens over the form: the form's steps stop at
    // the "Yes", ZEF045 runs to its "?Cancel", and then the form goes on to "?OK".
    script.window(kind->window)
        .inspect([](ui::Window& w) {
          EXPECT_TRUE(w["?LQE:FORMAPAGO"].disabled());
          EXPECT_TRUE(w["?BUTTON6"].hidden());
        })
        .key(ui::key::AltF12)
        .answer("Define Seguridad", ui::Yes)
        .press("?OK");
    script.window("ZEF045")
        .inspect([&](ui::Window& w) {
          controls = w["?CONTROLES"].row_count();
          fields = w["?CAMPOS"].row_count();
        })
        .press("?Cancel");
    // Counted anew in each round, because the entries of the first form are still there in the
    // second. With the same total asked of TABLA = 'LQE', no entry may belong to another table.
    const int zlog = count("ZLOG");
    EXPECT_EQ(resettle(revised, *kind), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    EXPECT_EQ(controls, 20);
    EXPECT_EQ(fields, 14);
    EXPECT_EQ(count("ZLOG"), zlog + 2);  // the blank image, then the new header
    EXPECT_EQ(count("ZLOG", "TABLA = 'LQE'"), zlog + 2);
    // The automatic round has linked the settlement. Clearing the link gives the manual round the
    // same starting point.
    db::execute("UPDATE LQE SET CNS_RELIQ = 0 WHERE CNS = " + std::to_string(revised));
  }
}

// Each case starts from empty tables with employee E3 and a closed settlement of theirs, then
// presses "?OK" once. A refusal leaves the form open on the employee; a warning is answered and
// the header is saved all the same.
TEST_F(HeaderFormRlq, ChecksOfTheEmployeeRefuseOrWarnWithTheirTexts) {
  struct Case {
    const char* name;
    const char* valida;  // Lqe:ValidaOtraLQ; null: not set
    std::function<void(EMPRecord&)> employee;
    bool other_open;  // the employee has another settlement, pending
    int request;
    Messages want;
    bool saved;
  };
  // The three refusals share this text. Its blanks count, both around the caption and at the end,
  // because the messages are compared whole.
  const std::string other = "hand| Revise por Favor |El empleado E3 Ya tiene otra Liquidacion ";
  const Case cases[] = {
      {"T", "T", {}, true, fw::InsertRecord, {other}, false},
      {"t", "t", {}, true, fw::InsertRecord, {other}, false},
      {"blank T", " T", {}, true, fw::InsertRecord, {other}, false},
      {"S", "S", {}, true, fw::InsertRecord, {}, true},
      {"default", nullptr, {}, true, fw::InsertRecord, {}, true},
      {"T, only closed ones", "T", {}, false, fw::InsertRecord, {}, true},
      {"T, a change", "T", {}, true, fw::ChangeRecord, {}, true},
      {"retired",
       "T",
       [](EMPRecord& e) { e.ESTADO = "R"; },
       false,
       fw::InsertRecord,
       {"exclamation|!!! Atencion| ATENCION : Empleado no activo"},
       true},
      {"pensioned, integral",
       nullptr,
       [](EMPRecord& e) {
         // Two warnings in this order, and neither stops the saving. The next case has a pension
         // dated 1/1/1900, which must count as no pension and give no message.
         e.F_PENSION = dmy(1, 1, 2020);
         e.REL_LABORAL = "INT";
       },
       false,
       fw::InsertRecord,
       {"exclamation|Revise - ! INFORMATIVO|Empleado JUBILADO - No se Liquida",
        "exclamation|Revise - ! INFORMATIVO|Empleado SALARIO INTEGRAL - No se Liquida"},
       true},
      {"pensioned in 1900",
       nullptr,
       [](EMPRecord& e) { e.F_PENSION = dmy(1, 1, 1900); },
       false,
       fw::InsertRecord,
       {},
       true},
      {"no payroll",
       nullptr,
       [](EMPRecord& e) { e.TIPO_NOM = "99"; },
       false,
       fw::InsertRecord,
       {"hand|Revise - ! FATAL|Nomina de Empleado no encontrada"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dbtest::empty_tables();
    ResettlementTest::SetUp();
    add_employee("E3", c.employee);
    // A null leaves the setting without a row, so the form works with its default, which lets a
    // second settlement through as 'S' does. 'T' refuses in either case and with a blank before
    // it.
    if (c.valida) setting("Lqe:ValidaOtraLQ", c.valida);
    // This one is closed and belongs to the same employee, yet it must not count as the other
    // settlement: "T, only closed ones" has nothing else and is saved.
    const int revised = closed([](LQERecord& h) { h.EMPLEADO = "E3"; });
    if (c.other_open)
      add_header([](LQERecord& h) {
        h.EMPLEADO = "E3";
        h.F_RETIRO = dmy(31, 7, 2024);
      });
    // Only a change needs a re-settlement that already exists. It is made before the rows are
    // counted, so it doesn't look like one the form added.
    const int existing = c.request == fw::ChangeRecord ? add_header([&](LQERecord& h) {
      h.EMPLEADO = "E3";
      h.INDRELIQ = "1";
      h.CNS_RELIQ = revised;
      h.PER_PRO_ACUM = "20240701";
    })
                                                       : 0;
    const int rows = count("LQE");
    // The messages pile up over the cases, so only those after this point belong to the present
    // one.
    const size_t seen = messages().size();
    auto& plan = script.window("KLLD073");
    plan.press("?OK");
    // An expected message reads icon|caption|text, and the script is given only the text:
    // "hand|Revise - ! FATAL|Nomina de Empleado no encontrada" is answered as "Nomina de Empleado
    // no encontrada". This relies on the text having no bar of its own.
    for (const std::string& m : c.want) plan.answer(m.substr(m.rfind('|') + 1), ui::Ok);
    // After a refusal the window is still open, so the plan needs a "?Cancel" to end it. That is
    // also why the response is then RequestCancelled.
    if (!c.saved)
      plan.inspect([](ui::Window& w) {
            // Refused, the form keeps the copy it was primed with.
            EXPECT_EQ(w["?LQE:EMPLEADO"].shown(), "E3");
            EXPECT_EQ(w.focus(), "?LQE:EMPLEADO");
          })
          .press("?Cancel");
    const int response =
        c.request == fw::InsertRecord ? resettle(revised) : open(c.request, existing);
    ASSERT_TRUE(script.ok()) << script.report();
    const Messages all = messages();
    EXPECT_EQ(Messages(all.begin() + static_cast<long>(seen), all.end()), c.want);
    EXPECT_EQ(response, c.saved ? fw::RequestCompleted : fw::RequestCancelled);
    // A saved insert adds one row. A saved change, as in "T, a change", adds none, and for the
    // same reason the revised settlement gets no link there.
    EXPECT_EQ(count("LQE"), rows + (c.saved && c.request == fw::InsertRecord ? 1 : 0));
    EXPECT_EQ(header(revised).CNS_RELIQ.value() != 0, c.saved && c.request == fw::InsertRecord);
  }
}

TEST_F(HeaderFormRlq, TheAccumulationPeriodAndThePaymentForm) {
  // Year 2024, month 06 and number 02 make the period 20240602, the one expected after "?BUTTON6".
  // It is the row picked from the list of final settlement periods.
  add_period("2024", "06", "02", "C", dmy(30, 6, 2024), "D");  // a period of final settlements
  const int revised = closed();
  // Typed: a period that exists stays; one with letters, or missing, opens the list and,
  // cancelled, keeps the focus; empty stays empty, whatever period was read before. Only the
  // "..." warns of a period before this month.
  script.window("KLLD073")
      .type("?LQE:PER_PRO_ACUM", "20240601")
      .expect("?LQE:PER_PRO_ACUM", "20240601")
      .type("?LQE:PER_PRO_ACUM", "2024AB01")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQE:PER_PRO_ACUM"); })
      .type("?LQE:PER_PRO_ACUM", "20249901")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQE:PER_PRO_ACUM"); })
      .type("?LQE:PER_PRO_ACUM", "")
      .expect("?LQE:PER_PRO_ACUM", "")
      .press("?BUTTON6")
      .answer("Periodo de Acumulacion menor", ui::Ok)
      .expect("?LQE:PER_PRO_ACUM", "20240602")
      .type("?LQE:FORMAPAGO", "ZZ")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQE:FORMAPAGO"); })
      .type("?LQE:FORMAPAGO", "CHE")
      .press("?CallLookup:5")
      .press("?OK");
  // Klld:CtrolPrd 'S' by default: the periods of final settlements.
  script.window("NOM:SLCCPRND").press("?Close");
  // The lists are used up in the order they open: the first for 2024AB01, this one for 20249901,
  // the third for "?BUTTON6".
  script.window("NOM:SLCCPRND").press("?Close");
  script.window("NOM:SLCCPRND").pick("?List", 1).press("?Select");
  // Opened by the unknown payment form ZZ; closing it leaves the focus on the field.
  script.window("QRLC2:BRWFPF_D").press("?Close");
  script.window("QRLC2:BRWFPF_D").press("?Close");  // the list on CHE, nothing picked
  EXPECT_EQ(resettle(revised), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  // A single warning, though 20240601 was typed as well and is just as old: it comes from the
  // button alone.
  EXPECT_EQ(messages(), Messages{"exclamation|Revise|Periodo de Acumulacion menor al mes actual "});
  const LQERecord h = header(newest());
  EXPECT_EQ(h.PER_PRO_ACUM.text(), "20240602");
  EXPECT_EQ(h.FORMAPAGO.text(), "CHE");

  // Any other Klld:CtrolPrd: every period of the payroll; an empty period is saved empty.
  setting("Klld:CtrolPrd", "s");
  // A lower-case 's' is not 'S' here, unlike the setting that looks for another settlement, so the
  // list is NOM:SLCCPRN. Month 13 of 20241301 matches no period and opens it; its first row is
  // 20240501.
  script.window("KLLD073")
      .type("?LQE:PER_PRO_ACUM", "20240601")
      .type("?LQE:PER_PRO_ACUM", "")
      .type("?LQE:PER_PRO_ACUM", "20241301")
      .press("?OK");
  script.window("NOM:SLCCPRN").pick("?List", 1).press("?Select");
  // The registration before this one linked the settlement, and the automatic form refuses one
  // whose CNS_RELIQ isn't 0. The link is cleared before each new registration.
  db::execute("UPDATE LQE SET CNS_RELIQ = 0 WHERE CNS = " + std::to_string(revised));
  EXPECT_EQ(resettle(revised), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(newest()).PER_PRO_ACUM.text(), "20240501");

  // No list is scripted this time: an empty period must pass "?OK" without opening one.
  script.window("KLLD073").type("?LQE:PER_PRO_ACUM", "").press("?OK");
  db::execute("UPDATE LQE SET CNS_RELIQ = 0 WHERE CNS = " + std::to_string(revised));
  EXPECT_EQ(resettle(revised), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(newest()).PER_PRO_ACUM.text(), "");
}

TEST_F(HeaderFormRlq, TheCalendarsPickTheRetirementAndTheAccountingDate) {
  // Each calendar opens on the month of the date already in its field, so the day button alone
  // decides the result: day 28 with the retirement of 30/06/2024 gives 28.06.2024, and day 10 with
  // this accounting date gives 10.07.2024.
  const int revised = closed([](LQERecord& h) { h.FECHACTABLE = dmy(5, 7, 2024); });
  script.window("KLLD073")
      .press("?BUTTON5")
      .expect("?LQE:F_RETIRO", "28.06.2024")
      .press("?BUTTON13")
      .expect("?LQE:FECHACTABLE", "10.07.2024")
      .press("?OK");
  script.window("O_CALENDAR").press("?DIA28");  // on the month of the retirement date
  script.window("O_CALENDAR").press("?DIA10");  // on the month of the accounting date
  EXPECT_EQ(resettle(revised), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  const LQERecord h = header(newest());
  EXPECT_EQ(h.F_RETIRO.value(), dmy(28, 6, 2024));
  EXPECT_EQ(h.FECHACTABLE.value(), dmy(10, 7, 2024));
}

TEST_F(HeaderFormRlq, TheStateIsTypedOnlyAfterTheLegendAndOnlyAsOneOfTheCodes) {
  const char* const kLegend =
      " Estado = Blanco al Crearla , 1 al Autorizar Por Nomina , 2 al Cerrar la Nomina, 2 al "
      "Autorizar por Acumulados, X al Aplazar la Liquidacion ";
  // Guards the constant itself: a blank lost where the two halves join would change the length.
  ASSERT_EQ(std::string(kLegend).size(), 140u);
  const int revised = closed();
  const int mine = add_header([&](LQERecord& h) {
    h.INDRELIQ = "1";
    h.CNS_RELIQ = revised;
    h.PER_PRO_ACUM = "20240701";
  });
  // The first Ctrl+F10 is answered with Cancel and must leave the state locked; the second, with
  // Yes, unlocks it together with its prompt. Z is refused and the old blank state returns, while
  // x is accepted and saved as X.
  script.window("KLLD073")
      .key(ui::key::CtrlF10)
      .answer("Blanco al Crearla", ui::Cancel)
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .key(ui::key::CtrlF10)
      .answer("Blanco al Crearla", ui::Yes)
      .inspect([](ui::Window& w) {
        EXPECT_FALSE(w["?LQE:ESTADO"].disabled());
        EXPECT_FALSE(w["?LQE:ESTADO:PROMPT"].disabled());
      })
      .type("?LQE:ESTADO", "Z")
      .answer("Estado no valido", ui::Ok)
      .expect("?LQE:ESTADO", "")  // back to the state it had
      .type("?LQE:ESTADO", "x")
      .press("?OK");
  EXPECT_EQ(open(fw::ChangeRecord, mine), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(mine).ESTADO.text(), "X");
  const auto m = script.messages();
  // The legend twice, once for each Ctrl+F10, and the refusal of Z between it and the end.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].request.text, kLegend);
  EXPECT_EQ(m[0].request.caption, " Continua : ? ");
  EXPECT_EQ(m[0].request.icon, ui::Icon::Exclamation);
  EXPECT_EQ(m[0].request.buttons, ui::Yes | ui::Cancel);

  // Without the change right there is no legend and the state stays locked.
  revoke("Wnld:frmLqeRlq");
  // The same right given again with the second flag, the one for changes, at 0. The form still
  // opens for the insert below, so only the key is refused.
  grant("Wnld:frmLqeRlq", 1, 0, 1, 1);
  script.window("KLLD073")
      .key(ui::key::CtrlF10)
      .answer("No tiene permiso", ui::Ok)
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .press("?Cancel");
  // The response doesn't matter here; the checks are in the script. The settlement can be chosen
  // again because the header made above points at it without having linked it.
  resettle(revised);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(HeaderFormRlq, AChangeRefreshesTheStampsOnlyInTheAutomaticForm) {
  const int revised = closed();
  for (const FormKind* kind : {&kAutomatic, &kManual}) {
    SCOPED_TRACE(kind->window);
    // Each form gets a header of its own, with stamps and a contract that differ from what a
    // refresh would write.
    const int mine = add_header([&](LQERecord& h) {
      h.INDRELIQ = kind->indicator;
      h.CNS_RELIQ = revised;
      h.PER_PRO_ACUM = "20240701";
      h.NROCONTRATO = "OLD";
      h.USUARIO = "OTRO";
      h.CNSHSL = 3;
      h.FCH_MDF_DATE = dmy(1, 7, 2024);
      // With no accounting date, completing the form must fill in the settlement date, 2 July. The
      // contract is likewise taken from the employee again, so OLD becomes K-E1 in both forms.
      h.FECHACTABLE = 0;
      h.F_LIQ = dmy(2, 7, 2024);
    });
    script.window(kind->window).type("?LQE:F_RETIRO", "29.06.2024").press("?OK");
    EXPECT_EQ(open(fw::ChangeRecord, mine, *kind), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    const LQERecord h = header(mine);
    EXPECT_EQ(h.F_RETIRO.value(), dmy(29, 6, 2024));
    EXPECT_EQ(h.NROCONTRATO.text(), "K-E1");
    EXPECT_EQ(h.FECHACTABLE.value(), dmy(2, 7, 2024));  // none: the settlement date
    EXPECT_EQ(h.USUARIO.text(), kind->stamps ? "ANA" : "OTRO");
    EXPECT_EQ(h.CNSHSL.value(), kind->stamps ? 7 : 3);
    EXPECT_EQ(h.FCH_MDF_DATE.value(), kind->stamps ? regtest::test_day() : dmy(1, 7, 2024));
  }
}

TEST_F(HeaderFormRlq, AnAuthorisedReSettlementKeepsItsAccountingDate) {
  // A value in CNSFINANCIERO is what marks the header as authorised here. The date and its
  // calendar button must both be locked, or the button would still change the date.
  const int mine = add_header([](LQERecord& h) {
    h.INDRELIQ = "1";
    h.CNSFINANCIERO = "CXP-1";
  });
  script.window("KLLD073")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?LQE:FECHACTABLE"].disabled());
        EXPECT_TRUE(w["?BUTTON13"].disabled());
      })
      .press("?Cancel");
  open(fw::ChangeRecord, mine);
  ASSERT_TRUE(script.ok()) << script.report();
}

}  // namespace
}  // namespace rlqtest
