// The header form's requests: an insert filled from the employee and the calendar, a change
// and a deletion that take the lines along, a view, the audit images, and the completion's
// refusals.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/framework/request.h"
#include "platform/rt/date.h"
#include "platform/ui/message.h"
#include "register/register_fixture.h"
#include "shared/header_lines.h"
#include "suite/audit.h"
#include "suite/siblings/audit_log.h"
#include "support/db_fixture.h"

namespace regtest {
namespace {

using Messages = std::vector<std::string>;

// Adds the ZSFL row that ties table LQE to the audit LIQDEF. A test that expects entries in ZLOG
// calls this before it opens a form. The ASSERT ends just this helper when the row cannot be
// added; the calling test runs on and fails later, at its log checks.
void audited() {
  db::Table<ZSFLRecord> t;
  t.TABLA = "LQE";
  t.AUDITORIA = "LIQDEF";
  ASSERT_TRUE(t.add());
}

// One row of ZLOG with its image already decoded to bytes, so that a test can compare it directly
// with what suite::audit_image makes of a record.
struct AuditEntry {
  int action;
  std::string image;
};
// Reads the whole log in CNSLOG order, not just what the last request wrote, so the indexes a test
// uses must count the entries of its earlier requests too. Each row is also checked for its audit,
// table and user. Those checks are EXPECTs, so a wrong row is reported and still returned.
std::vector<AuditEntry> audit_entries() {
  std::vector<AuditEntry> out;
  db::Table<ZLOGRecord> t;
  EXPECT_TRUE(t.sql("SELECT * FROM ZLOG ORDER BY CNSLOG"));
  while (t.next()) {
    EXPECT_EQ(t.AUDITORIA.text(), "LIQDEF");
    EXPECT_EQ(t.TABLA.text(), "LQE");
    EXPECT_EQ(t.USUARIO.text(), "ANA");
    out.push_back({t.ACCION.value(), zef55::audit_image_bytes(t.IMAGEN.text())});
  }
  return out;
}

// A typed date that is no date is refused where it was typed, keeps the focus, and nothing is
// saved until it is a date or blank.
TEST_F(RegisterTest, ATypedDateThatIsNoDateIsRefusedAndNothingIsSaved) {
  // Three ways to be no date: 31.02.2026 has a day and a month that are each in range but do not
  // go together, 99.99.9999 has both out of range, and 01.01.0000 has a year zero.
  for (const char* typed : {"31.02.2026", "99.99.9999", "01.01.0000"}) {
    SCOPED_TRACE(typed);
    const std::string says = std::string("\"") + typed + "\" no es una fecha válida";
    // The steps are queued here and played while header_form runs below. The same refusal is
    // answered twice, once on leaving the field and once on ?OK, because the bad text is still
    // standing when the form is asked to complete.
    script.window("KLLD052")
        .type("?LQE:EMPLEADO", "E1")
        .type("?LQE:MOT_RETIRO", "01")
        .type("?LQE:F_RETIRO", "30.06.2024")
        .type("?LQE:F_RET_ANT", typed)
        .answer(says, ui::Ok)
        .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQE:F_RET_ANT"); })
        .press("?OK")
        .answer(says, ui::Ok)
        .inspect([&](ui::Window&) { EXPECT_EQ(count("LQE"), 0); })
        .type("?LQE:F_RET_ANT", "")
        .press("?OK");
    EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCompleted);
    ASSERT_TRUE(script.ok()) << script.report();
    ASSERT_EQ(count("LQE"), 1);
    // A date left blank is stored as 0, so nothing of the refused text reaches the row.
    EXPECT_EQ(header(1).F_RET_ANT.value(), 0);
    // Each pass counts on an empty table: it expects no header while the date is refused, exactly
    // one afterwards, and reads that one as number 1.
    ASSERT_EQ(db::execute("DELETE FROM LQE").code, db::kOk);
  }
}

TEST_F(RegisterTest, AnInsertFillsTheHeaderFromTheEmployeeAndItsCalendar) {
  audited();
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:MOT_RETIRO", "01")
      .type("?LQE:F_RETIRO", "30.06.2024")
      .press("?OK");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_TRUE(messages().empty());
  EXPECT_EQ(script.windows().front().last_caption,
            "Registro Empleado a Liquidaciones Definitivas - Registro a Adicionar");

  ASSERT_EQ(count("LQE"), 1);
  // The table was empty, so the new header has number 1. The copy is kept because the audit image
  // is compared with it further down.
  const LQERecord h = header(1);
  EXPECT_EQ(h.EMPLEADO.text(), "E1");
  EXPECT_EQ(h.F_RETIRO.value(), dmy(30, 6, 2024));
  EXPECT_EQ(h.F_INGRESO.value(), dmy(1, 2, 2020));  // the seniority date
  EXPECT_EQ(h.F_LIQ.value(), test_day());
  EXPECT_EQ(h.FECHACTABLE.value(), test_day());
  EXPECT_EQ(h.PER_PRO_ULP.text(), "20240601");  // the last closed period
  EXPECT_EQ(h.F_ULP.value(), dmy(30, 6, 2024));
  EXPECT_EQ(h.PER_PRO_ACUM.text(), "20240701");  // the first open one
  EXPECT_EQ(h.OBSERVACION.text(), "Renuncia voluntaria");
  EXPECT_EQ(h.INDAFECTSS.text(), "S");
  // The slashes keep the three values apart, so a character that slipped from one field into the
  // next would not pass.
  EXPECT_EQ(h.BANCO.text() + "/" + h.SUCURSAL.text() + "/" + h.CTA_BCO.text(), "07/S1/123-4");
  // Joined in the order of the fields: D10, C20, S30, OF1, SC1, and then 0101 for the last two
  // together.
  EXPECT_EQ(h.DPTO.text() + h.CCOSTO.text() + h.SECCION.text() + h.OFICIO.text() +
                h.SUC_CIA.text() + h.TIPO_NOM.text() + h.CLASE_NOM.text(),
            "D10C20S30OF1SC10101");
  EXPECT_EQ(h.SUCURSALAMA.text(), "AMA1");
  EXPECT_EQ(h.NROCONTRATO.text(), "K-E1");
  EXPECT_EQ(h.CNSHSL.value(), 7);
  EXPECT_EQ(h.FCH_MDF_DATE.value(), test_day());
  // An exact time can be expected only because the tests run on a fixed clock, here 10:30:00.
  EXPECT_EQ(h.FCH_MDF_TIME.value(), rt::time_of(10, 30, 0));
  EXPECT_EQ(h.USUARIO.text(), "ANA");
  // A blank state is one space, which the browses' conditions see.
  EXPECT_EQ(count("LQE", "ESTADO = ' ' AND ESTADO NOT IN ('2','D')"), 1);
  // After the insert the global period stands on the last closed one, the same 20240601 as in
  // PER_PRO_ULP, and not on the open 20240701.
  EXPECT_EQ(GLO.ANO.text() + GLO.MES.text() + GLO.PRD.text(), "20240601");

  // Before image blank, after image the first 1,500 bytes of the record as written.
  const auto log = audit_entries();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].action, kAuditBefore);
  EXPECT_EQ(log[0].image, std::string(1500, ' '));
  EXPECT_EQ(log[1].action, kAuditInserted);
  LQERecord written = h;
  written.ESTADO = " ";  // as the form's buffer held it; the table hands it back clipped
  EXPECT_EQ(log[1].image, suite::audit_image(written));
}

// Changes the date and then the employee in two separate openings of the form, so the lines have
// to follow their header twice. A failed change and an empty one come after, to show what they
// leave untouched.
TEST_F(RegisterTest, AChangeOfEmployeeOrDateCarriesTheLinesAlong) {
  audited();
  const int cns = add_header();
  const int a = add_line(cns), b = add_line(cns, [](LQDRecord&l) { l.CONCEPTO = "002"; });
  // A line of another settlement of the employee stays where it is.
  const int other = add_header([](LQERecord& h) { h.F_RETIRO = dmy(31, 1, 2023); });
  // Both headers are for the same employee and differ in the date. If lines were moved by employee
  // alone, this one would be dragged along with the others.
  const int kept = add_line(other);

  script.window("KLLD052").type("?LQE:F_RETIRO", "15.07.2024").press("?OK");
  EXPECT_EQ(header_form(fw::ChangeRecord, cns), fw::RequestCompleted);
  script.window("KLLD052").type("?LQE:EMPLEADO", "E2").press("?OK");
  EXPECT_EQ(header_form(fw::ChangeRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();

  const LQERecord h = header(cns);
  EXPECT_EQ(h.EMPLEADO.text(), "E2");
  EXPECT_EQ(h.F_RETIRO.value(), dmy(15, 7, 2024));
  // Checked after both changes: a line that had missed either the new date or the new employee
  // would no longer match the header.
  for (int l : {a, b}) EXPECT_TRUE(shared::belongs_to(line(l), h)) << l;
  EXPECT_TRUE(shared::belongs_to(line(kept), header(other)));

  // A change that cannot be written moves no line.
  script.window("KLLD052")
      .inspect(deleted_meanwhile(other))
      .type("?LQE:F_RETIRO", "01.02.2023")
      .press("?OK")
      .answer("El registro ya no existe en la tabla LQE", ui::Ok)
      .press("?Cancel");
  // The header is removed while its form is open, so the write on ?OK finds no row. The form stays
  // open after the message and has to be cancelled, hence the result.
  EXPECT_EQ(header_form(fw::ChangeRecord, other), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  // The line is read by itself, since its header is gone. It still has 31.01.2023 and not the
  // 01.02.2023 that was typed.
  EXPECT_EQ(line(kept).F_RETIRO.value(), dmy(31, 1, 2023));

  // Two entries per completed change; a change that alters nothing writes none.
  script.window("KLLD052").press("?OK");
  EXPECT_EQ(header_form(fw::ChangeRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  const auto log = audit_entries();
  // Two completed changes with two entries each make four. The change that failed on the other
  // header has added none.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2].action, kAuditBefore);
  EXPECT_EQ(log[3].action, kAuditChanged);
  // The record was read after the second change, so it matches the last image, log[3], and not
  // log[1], which was written when the employee was still E1.
  LQERecord written = h;
  written.ESTADO = " ";  // the table hands a blank state back empty
  EXPECT_EQ(log[3].image, suite::audit_image(written));
}

TEST_F(RegisterTest, ADeletionTakesTheLinesWithTheHeader) {
  audited();
  const int cns = add_header();
  add_line(cns);
  add_line(cns);
  const int other = add_header([](LQERecord& h) { h.F_RETIRO = dmy(31, 1, 2023); });
  add_line(other);
  // The expected image has to be made now, because after the deletion there is no row left to read
  // it from.
  LQERecord read = header(cns);
  read.ESTADO = " ";  // the form takes a blank state as the one space it stores
  const std::string before = suite::audit_image(read);

  script.window("KLLD052")
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:EMPLEADO"].read_only()); })
      .press("?OK")
      .answer("Está seguro", ui::No)  // nothing goes
      .inspect([&](ui::Window&) { EXPECT_EQ(count("LQD"), 3); })
      .press("?OK")
      .answer("Está seguro", ui::Yes);
  EXPECT_EQ(header_form(fw::DeleteRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count("LQE"), 1);
  EXPECT_EQ(count("LQD"), 1);
  // Three lines less the two of the deleted header leave one, and its CNS_LQE shows that it is the
  // other header's.
  EXPECT_EQ(count("LQD", "CNS_LQE = " + std::to_string(other)), 1);

  const auto log = audit_entries();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].action, kAuditBefore);
  EXPECT_EQ(log[0].image, before);
  EXPECT_EQ(log[1].action, kAuditDeleted);

  // When the header cannot go, its lines stay too.
  script.window("KLLD052")
      .inspect(deleted_meanwhile(other))
      .press("?OK")
      .answer("Está seguro", ui::Yes)
      .answer("El registro ya no existe en la tabla LQE", ui::Ok)
      .press("?Cancel");
  EXPECT_EQ(header_form(fw::DeleteRecord, other), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count("LQD", "CNS_LQE = " + std::to_string(other)), 1);
  // Still the two entries of the first deletion: the one that failed leaves nothing in the log.
  EXPECT_EQ(count("ZLOG"), 2);
}

// A statement on the lines that cannot be sent (a date picture that writes no date) is told
// as a failure on the lines' table, and neither the header nor its lines change.
TEST_F(RegisterTest, ARefusedStatementOnTheLinesNamesTheirTable) {
  const int cns = add_header();
  const int l = add_line(cns);
  db::Table<VSVRecord> v;
  v.IDVARIABLE = "Sys:FormatFecha";
  v.TP_VARIABLE = "Alfanumerica";
  v.DATO = "@S8";
  ASSERT_TRUE(v.add());
  // Kept from before the two attempts, to compare with the stored date once both have failed.
  const rt::Date retired = header(cns).F_RETIRO.value();

  // The new date is what makes the lines need an update. The message must name LQD, where the
  // statement failed, although the user was changing a header of LQE.
  script.window("KLLD052")
      .type("?LQE:F_RETIRO", "15.07.2024")
      .press("?OK")
      .answer("No se pudo cambiar el registro en la tabla LQD.", ui::Ok)
      .press("?Cancel");
  EXPECT_EQ(header_form(fw::ChangeRecord, cns), fw::RequestCancelled);
  script.window("KLLD052")
      .press("?OK")
      .answer("Está seguro", ui::Yes)
      .answer("No se pudo borrar el registro en la tabla LQD.", ui::Ok)
      .press("?Cancel");
  EXPECT_EQ(header_form(fw::DeleteRecord, cns), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(header(cns).F_RETIRO.value(), retired);
  // Header and line still agree, so neither attempt left one of them changed without the other.
  EXPECT_TRUE(shared::belongs_to(line(l), header(cns)));
}

TEST_F(RegisterTest, AViewShowsTheHeaderAndOpensNoList) {
  audited();
  const int cns = add_header([](LQERecord& h) { h.OBSERVACION = "Nada"; });
  script.window("KLLD052")
      .expect("?LQE:EMPLEADO", "E1")
      .expect("?LQE:OBSERVACION", "Nada")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?LQE:EMPLEADO"].read_only());
        EXPECT_TRUE(w["?LQE:INDAFECTSS"].disabled());
      })
      .press("?CallLookup")  // no list opens for a form that only shows
      .press("?OK");
  // A view ends as cancelled even when it is closed with ?OK, since there is nothing to complete.
  EXPECT_EQ(header_form(fw::ViewRecord, cns), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  // One window in the whole run proves that ?CallLookup opened no list.
  EXPECT_EQ(script.windows().size(), 1u);
  // The audit is switched on at the start of this test, so an empty log means that a view writes
  // no entry, not that nothing was being audited.
  EXPECT_EQ(count("ZLOG"), 0);
}

TEST_F(RegisterTest, ARefusedEmployeeLeavesTheHeaderAsItWas) {
  setting("Fc025:Mnj_Contrat", "S");
  // With the setting above and this department, E2 is refused as "directo". Without them the same
  // employee is accepted, as in the test that changes E1 to E2.
  change_employee("E2", [](EMPRecord& e) { e.DPTO = "DI"; });
  const int cns = add_header([](LQERecord& h) {
    h.PER_PRO_ULP = "20240601";
    h.FORMAPAGO = "CHE";
  });
  // On a change the row as read comes back, and completing writes it whole.
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E2")
      .answer("es directo", ui::Ok)
      .expect("?LQE:EMPLEADO", "E1")
      .expect("?LQE:FORMAPAGO", "CHE")
      .press("?OK");
  EXPECT_EQ(header_form(fw::ChangeRecord, cns), fw::RequestCompleted);
  // On an insert the row as primed.
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E2")
      .answer("es directo", ui::Ok)
      .expect("?LQE:EMPLEADO", "")
      .expect("?LQE:INDAFECTSS", "Siempre")
      .press("?Cancel");
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
  // Read after both forms. The completed change wrote every field back, so a row only partly
  // restored after the refusal would show here as a lost number, date, reason or payment form.
  const LQERecord h = header(cns);
  EXPECT_EQ(h.CNS.value(), cns);
  EXPECT_EQ(h.EMPLEADO.text(), "E1");
  EXPECT_EQ(h.F_RETIRO.value(), dmy(30, 6, 2024));
  EXPECT_EQ(h.MOT_RETIRO.text(), "01");
  EXPECT_EQ(h.FORMAPAGO.text(), "CHE");
  // The cancelled insert has added no second header.
  EXPECT_EQ(count("LQE"), 1);
}

TEST_F(RegisterTest, ARefusedCompletionSaysWhyAndWritesNothing) {
  add_header();  // E1 on 30/06/2024
  setting("Lqe:ValidaOtraLQ", "r");
  // The form messages() gives to a message: icon, caption and text, separated by bars.
  const char* const kWhy =
      "hand| Atencion -Revise Fecha 30.06.2024|El empleado Ya tiene Liquidacion r";
  // One standing answer, given outside the window's steps, serves each appearance of the warning,
  // in this form and in the second one below.
  script.answer("Ya tiene Liquidacion", ui::Ok, 0);
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:F_RETIRO", "30.06.2024")
      .press("?OK")
      .inspect([](ui::Window&) { EXPECT_EQ(count("LQE"), 1); })
      .press("?Cancel");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  // The warning appears twice although ?OK is pressed once, and both times with the same text.
  EXPECT_EQ(messages(), (Messages{kWhy, kWhy}));
  EXPECT_EQ(count("LQE"), 1);

  // The same warning with "S" lets the header be saved.
  db::execute("UPDATE VSV SET DATO = 'S' WHERE IDVARIABLE = 'Lqe:ValidaOtraLQ'");
  script.window("KLLD052")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:F_RETIRO", "30.06.2024")
      .press("?OK");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  // Two headers with the same employee and date now stand side by side: the setting decides
  // whether that is allowed, not a unique key of the table.
  EXPECT_EQ(count("LQE"), 2);
}

TEST_F(RegisterTest, CodesLeftFromACancelledListAreNotSaved) {
  // This one answer serves the six refusals expected below, so the window's steps can go straight
  // on to the next correction.
  script.answer("", ui::Ok, 0);
  script.window("KLLD052")
      .press("?OK")  // no employee
      .type("?LQE:EMPLEADO", "E9")
      .press("?OK")
      .type("?LQE:EMPLEADO", "E1")
      .type("?LQE:MOT_RETIRO", "77")
      .type("?LQE:FORMAPAGO", "ZZ")
      .type("?LQE:PER_PRO_ULP", "20249901")
      .type("?LQE:OFICIO", "XX")
      .press("?OK")  // each code in turn, with the focus on its field
      .type("?LQE:MOT_RETIRO", "01")
      .press("?OK")
      .type("?LQE:PER_PRO_ULP", "20240601")
      .press("?OK")
      .type("?LQE:FORMAPAGO", "BAN")
      .press("?OK")
      .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQE:OFICIO"); })
      .type("?LQE:OFICIO", "OF1")
      .press("?OK");
  // The lists opened by the unknown codes, in the order the codes are typed: E9, 77, ZZ, 20249901
  // and XX. Each is closed without a choice, which leaves the unknown code in its field for the
  // completion to find.
  for (const char* list :
       {"CO2:SLCEMP", "CO3:BRWMTR", "QRLC2:BRWFPF_D", "NOM:SLCCPRN", "COMUN:BRWOFI"})
    script.window(list).press("?Close");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  // Each press of ?OK reports one problem, and the seventh press completes. The order is that of
  // the completion's checks and not of the typing: the period 20249901 is refused before the
  // payment form ZZ, although ZZ was typed first.
  EXPECT_EQ(messages(),
            (Messages{"exclamation|Revise|Debe indicar el Empleado",
                      "exclamation|Revise|Empleado E9 no existe",
                      "exclamation|Revise|Motivo de Retiro 77 no existe",
                      "exclamation|Revise|Periodo de Ultimo Pago 20249901 no existe en la "
                      "nómina del empleado",
                      "exclamation|Revise|Forma de Pago ZZ no existe",
                      "exclamation|Revise|Oficio XX no existe"}));
  ASSERT_EQ(count("LQE"), 1);
  EXPECT_EQ(header(1).OFICIO.text(), "OF1");
}

TEST_F(RegisterTest, OnlyAUserWhoMayChangeUnlocksTheState) {
  const int cns = add_header();
  const char* const kLegend =
      " Estado = Blanco al Crearla , 1 al Autorizar Por Nomina , 2 al Cerrar la Nomina, 2 al "
      "Autorizar por Acumulados, X al Aplazar la Liquidacion ";
  // The key offers the legend twice: the first answer, Cancel, leaves the state locked, and the
  // second, Yes, unlocks it. A letter that is no state is then refused and the field goes back to
  // blank.
  script.window("KLLD052")
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .key(ui::key::CtrlF10)
      .answer("Estado = Blanco", ui::Cancel)
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .key(ui::key::CtrlF10)
      .answer("Estado = Blanco", ui::Yes)
      .type("?LQE:ESTADO", "Q")  // not a state
      .answer("Estado no valido", ui::Ok)
      .expect("?LQE:ESTADO", "")
      .type("?LQE:ESTADO", "x")
      .press("?OK");
  EXPECT_EQ(header_form(fw::ChangeRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script.ok()) << script.report();
  // The small x that was typed is stored as a capital.
  EXPECT_EQ(header(cns).ESTADO.text(), "X");
  auto m = script.messages();
  // The legend that was cancelled, the legend that was accepted, and the refusal of Q. The
  // script's answers match on a part of the text, so the full wording is compared here.
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].request.text, kLegend);
  EXPECT_EQ(m[0].request.caption, " Continua : ? ");
  EXPECT_EQ(m[0].request.buttons, ui::Yes | ui::Cancel);
  EXPECT_EQ(m[2].request.text, "Estado no valido: debe ser Blanco, 1, 2 o X");

  // Without the change right the legend is not offered and the state stays locked.
  revoke("Wnld:frmLqe");
  // The grant gives the same procedure back with its second flag, the change right, at 0.
  grant("Wnld:frmLqe", 1, 0, 1, 1);
  script.window("KLLD052")
      .key(ui::key::CtrlF10)
      .answer("No tiene permiso", ui::Ok)
      .inspect([](ui::Window& w) { EXPECT_TRUE(w["?LQE:ESTADO"].disabled()); })
      .press("?Cancel");
  // The form is opened for an insert, which the user may still do, and the state stays locked all
  // the same: the right to insert does not unlock it.
  header_form(fw::InsertRecord);
  ASSERT_TRUE(script.ok()) << script.report();
}

TEST_F(RegisterTest, FieldAndControlSecurityOfTheHeaderForm) {
  db::Table<ZSFLRecord> table;
  table.TABLA = "LQE";
  table.SEG_CAMPOS = "1";
  table.POR_GRUPO = "1";
  ASSERT_TRUE(table.add());
  // Adds one field rule for the group NOMINA. The last argument is the name of the column to set
  // to "1", looked up at run time; a name the record does not have adds a rule with no flag, which
  // shows only when the window is inspected.
  auto field = [](const char* use, const char* prompt, const char* what) {
    db::Table<ZSFCRecord> f;
    f.TABLA = "LQE";
    f.CAMPO = use;
    f.GRUPO = "NOMINA";
    f.PROMPT = prompt;
    if (db::Field* x = f.field(what)) x->set_text("1");
    ASSERT_TRUE(f.add());
  };
  field("?LQE:MOT_RETIRO", "Causa :", "OCULTA");
  field("?LQE:F_LIQ", "", "DESHABILITA");
  field("?LQE:BANCO", "", "REQUERIDO");
  // This flag works on a change, so the form below has to be opened with ChangeRecord for the
  // field to come up disabled.
  field("?LQE:CTA_BCO", "", "DESHABILITA_CAMBIO");
  db::Table<ZSPRRecord> spr;
  spr.APLICACION = "KLLD";
  spr.PROCEDIMIENTO = "Wnld:frmLqe";
  spr.SEGURIDAD = "1";
  ASSERT_TRUE(spr.add());
  // The answer "1D" disables a control and a plain "1" hides it. The names are stored in capitals
  // and still find ?CallLookup and ?Button6 on the window.
  for (auto [control, answer] : {std::pair{"?CALLLOOKUP", "1D"}, std::pair{"?BUTTON6", "1"}}) {
    db::Table<ZSCCRecord> c;
    c.APLICACION = "KLLD";
    c.PROCEDIMIENTO = "Wnld:frmLqe";
    c.CONTROL = control;
    c.GRUPO = "NOMINA";
    c.RESPUESTA = answer;
    ASSERT_TRUE(c.add());
  }
  // The security window is a procedure with an access right of its own, and the key pressed below
  // has to be able to open it.
  grant("ZEF045");
  const int cns = add_header();

  // Filled in while ZEF045 is open and compared after the form has returned. Starting from 0, they
  // fail the comparison if that window never comes up.
  int controls = 0, fields = 0;
  script.window("KLLD052")
      .inspect([](ui::Window& w) {
        EXPECT_EQ(w["?LQE:MOT_RETIRO:PROMPT"].text(), "Causa :");
        EXPECT_TRUE(w["?LQE:MOT_RETIRO"].hidden());
        EXPECT_TRUE(w["?LQE:F_LIQ"].disabled());
        EXPECT_TRUE(w["?LQE:BANCO"].required());
        EXPECT_TRUE(w["?LQE:CTA_BCO"].disabled());  // on a change
        EXPECT_TRUE(w["?CallLookup"].disabled());
        EXPECT_TRUE(w["?Button6"].hidden());
        EXPECT_FALSE(w["?LQE:OBSERVACION"].disabled());
      })
      .key(ui::key::AltF12)
      .answer("Define Seguridad", ui::Yes)
      .press("?Cancel");
  script.window("ZEF045")
      .inspect([&](ui::Window& w) {
        controls = w["?CONTROLES"].row_count();
        fields = w["?CAMPOS"].row_count();
      })
      .press("?Cancel");
  header_form(fw::ChangeRecord, cns);
  ASSERT_TRUE(script.ok()) << script.report();
  // Exact figures for this form: adding or removing a control or field that the security window
  // lists changes them.
  EXPECT_EQ(controls, 55);
  EXPECT_EQ(fields, 28);

  // A table that closes its forms at once: the form shuts before it takes any input.
  db::execute("UPDATE ZSFL SET CIERRA = '1'");
  script.window("KLLD052");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  // The header form, the security window and the header form again. The last did open, but was
  // closed without any step of the script.
  ASSERT_EQ(script.windows().size(), 3u);
  EXPECT_TRUE(script.windows().back().closed);
  EXPECT_EQ(count("LQE"), 1);
}

TEST_F(RegisterTest, AUserWithoutAccessGetsNoForm) {
  revoke("Wnld:frmLqe");
  EXPECT_EQ(header_form(fw::InsertRecord), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  // The access check comes before the window: none was opened, so the script needs no steps.
  EXPECT_TRUE(script.windows().empty());
}

}  // namespace
}  // namespace regtest

namespace regtest {
namespace {

// A deletion of the lines that reaches fewer than the header holds (here a rule of the database
// keeps one of them) is refused with the header's deletion: the header never goes alone.
TEST_F(RegisterTest, AHeaderNeverGoesWithoutTheLinesItHolds) {
  const int cns = add_header([](LQERecord&) {});
  add_line(cns, [](LQDRecord& l) { l.CONCEPTO = "001"; });
  add_line(cns, [](LQDRecord& l) { l.CONCEPTO = "002"; });
  // Holds back the line with concept 002, so the statement that should delete two lines reaches
  // one. That is the "1 de las 2" of the message.
  dbtest::KeepOnDelete keep("LQD", "OLD.CONCEPTO = '002'");
  script.answer("Está seguro", ui::Yes);
  script.answer("La sentencia alcanzó 1 de las 2 líneas", ui::Ok);
  script.window("KLLD052").press("?OK").press("?Cancel");
  EXPECT_EQ(header_form(fw::DeleteRecord, cns), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count("LQE"), 1);
  // Two and not one: the line with concept 001, which the statement did reach, is back as well, so
  // the whole deletion was undone.
  EXPECT_EQ(count("LQD"), 2);
}

}  // namespace
}  // namespace regtest
