// The re-settlement and agreement line forms: a new line primed from its header and employee,
// each window as its register opens it, the concept lookup, the payment in kind, the loan
// number, the previous values, view mode and the action texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/scalar.h"
#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/ui/keys.h"
#include "platform/ui/message.h"
#include "platform/ui/window.h"
#include "resettlement/line_form_fixture.h"
#include "suite/tables.h"
#include "support/user_settings.h"

namespace linetest {
namespace {

int scalar_int(const char* sql) {
  return static_cast<int>(db::scalar_number(sql));
}

struct Form {
  const char* name;
  const char* window;
};
constexpr Form kForms[] = {{kAutomatic, "KLLD074"}, {kManual, "KLLD009"}, {kAgreement, "KLLD028"}};

struct PrimeCase {
  const char* form;
  const char* window;
  const char* header_reliq;  // LQE:INDRELIQ
  const char* line_reliq;    // LQD:INDRELIQ written
  int cns_reliq;
  bool from_header;  // the organisational columns of the header, not of the employee
};

class Priming : public LineFormTest, public ::testing::WithParamInterface<PrimeCase> {};

TEST_P(Priming, ANewLineTakesItsHeaderTheLinkAndTheOrganisationalCodes) {
  const PrimeCase& c = GetParam();
  const int cns = add_header([&](LQERecord& h) {
    h.INDRELIQ = c.header_reliq;
    h.CNS_RELIQ = 5;
    h.DPTO = "HD9";  // the header's codes differ from the employee's
    h.CCOSTO = "HC9";
    h.SECCION = "HS9";
    h.OFICIO = "HOF";
    h.SUC_CIA = "HSC";
    h.SUCURSAL = "HS";
    h.SUCURSALAMA = "HAMA";
  });
  script()
      .window(c.window)
      .expect("?LQD:MANUAL_", "1")
      .type("?LQD:CONCEPTO", "001")
      .type("?LQD:VALOR", "1500.50")
      .press("?OK");
  EXPECT_EQ(line_form(c.form, fw::InsertRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  ASSERT_EQ(count("LQD"), 1);
  const LQDRecord l = line(1);
  EXPECT_EQ(l.CNS_LQE.value(), cns);
  EXPECT_EQ(l.EMPLEADO.text(), "E1");
  EXPECT_DOUBLE_EQ(l.VALOR.value(), 1500.5);
  EXPECT_EQ(l.MANUAL_.text(), "1");
  EXPECT_EQ(l.ESTADO.text(), "");
  EXPECT_EQ(l.INDRELIQ.text(), c.line_reliq);
  EXPECT_EQ(l.CNS_RELIQ.value(), c.cns_reliq);
  EXPECT_EQ(l.DPTO.text() + "|" + l.CCOSTO.text() + "|" + l.SECCION.text() + "|" + l.OFICIO.text(),
            c.from_header ? "HD9|HC9|HS9|HOF" : "D10|C20|S30|OF1");
  // Whatever the origin, these three are the employee's.
  EXPECT_EQ(l.SUC_CIA.text(), "SC1");
  EXPECT_EQ(l.SUCURSAL.text(), "S1");
  EXPECT_EQ(l.SUCURSALAMA.text(), "AMA1");
  EXPECT_DOUBLE_EQ(l.VALOR_RELIQ.value(), 0);
  EXPECT_EQ(l.CONVENIO.text() + l.CPTCONVENIO.text(), "");
  EXPECT_EQ(count("LQD", "N_PRESTAMO = ' '"), 1);  // an empty loan number is one blank
}

INSTANTIATE_TEST_SUITE_P(Forms, Priming,
                         ::testing::Values(PrimeCase{kAutomatic, "KLLD074", "", "", 0, false},
                                           PrimeCase{kAutomatic, "KLLD074", "1", "1", 5, false},
                                           PrimeCase{kAutomatic, "KLLD074", "2", "", 0, false},
                                           PrimeCase{kManual, "KLLD009", "", "", 0, false},
                                           PrimeCase{kManual, "KLLD009", "1", "", 0, false},
                                           PrimeCase{kManual, "KLLD009", "2", "2", 5, false},
                                           PrimeCase{kAgreement, "KLLD028", "", "", 0, true},
                                           PrimeCase{kAgreement, "KLLD028", "1", "", 0, true},
                                           PrimeCase{kAgreement, "KLLD028", "2", "", 0, true}),
                         [](const auto& info) {
                           std::string n =
                               std::string(info.param.window) + "_reliq_" +
                               (*info.param.header_reliq ? info.param.header_reliq : "blank");
                           return n;
                         });

// Each window as its register opens it: caption, size, the groups of amounts, what can be
// typed, the structure list's columns, and the controls under per-control security in order.
TEST_F(LineFormTest, EachFormHasItsWindowAndItsSecuredControls) {
  struct Case {
    Form form;
    const char* caption;
    int height;
    std::vector<std::string> groups;
    bool previous;
    bool state_typed;
    int columns;
    int list_height;
    std::vector<std::string> secured;
  };
  const std::vector<std::string> common_head = {"?LQD:CONCEPTO", "?CallLookup", "?LQD:VALOR",
                                                "?LQD:HORAS"};
  const std::vector<std::string> common_tail = {"?LQD:DIAS_PORC", "?LQD:SAL_PRO", "?LQD:MANUAL_",
                                                "?LQD:ESTADO",    "?CAMBIAR",     "?OK",
                                                "?CANCEL"};
  auto secured = [&](std::vector<std::string> middle) {
    std::vector<std::string> all = common_head;
    all.insert(all.end(), middle.begin(), middle.end());
    all.insert(all.end(), common_tail.begin(), common_tail.end());
    return all;
  };
  const Case cases[] = {
      {kForms[0],
       "Registro Liquidacion por Reliquidacion",
       266,
       {"Actuales ", "Anteriores "},
       true,
       true,
       8,
       83,
       secured({"?LQD:VALOR_RELIQ", "?LQD:HORAS_RELIQ"})},
      {kForms[1],
       "Registro  Reliquidacion Manual",
       266,
       {"Actuales "},
       false,
       false,
       8,
       110,
       secured({})},
      {kForms[2], "Registro Liquidacion", 221, {}, false, true, 3, 0, secured({})},
  };
  testsupport::grant("KLLD", "ZEF045");
  const int cns = add_header();
  const int l = add_line(cns);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form.name);
    new_script();
    std::vector<std::string> controls;
    script()
        .window(c.form.window)
        .inspect([&](ui::Window& w) {
          EXPECT_EQ(w.caption().substr(0, std::string(c.caption).size()), c.caption);
          EXPECT_EQ(w.rect().w.value_or(0), 321);
          EXPECT_EQ(w.rect().h.value_or(0), c.height);
          std::vector<std::string> groups;
          for (ui::Control* x : w.controls())
            if (x->kind() == ui::ControlKind::Group) groups.push_back(x->text());
          EXPECT_EQ(groups, c.groups);
          if (!c.groups.empty()) {
            EXPECT_EQ(w["?LQD:VALOR"].parent(), "?GROUP1");
          }
          EXPECT_EQ(w.find("?LQD:VALOR_RELIQ") != nullptr, c.previous);
          EXPECT_EQ(w.find("?LQD:HORAS_RELIQ") != nullptr, c.previous);
          if (c.previous) {
            EXPECT_EQ(w["?LQD:VALOR_RELIQ"].picture(), "@n-16.2");
          }
          EXPECT_EQ(w["?LQD:MANUAL_"].read_only(), !c.state_typed);
          EXPECT_EQ(w["?LQD:ESTADO"].read_only(), !c.state_typed);
          EXPECT_EQ(w["?LQD:ESTADO"].state().tip, "Blanco - Normal\n2          - Especie");
          EXPECT_EQ(static_cast<int>(w["?LIST1"].format().columns.size()), c.columns);
          if (c.list_height) {
            EXPECT_EQ(w["?LIST1"].state().rect.h.value_or(0), c.list_height);
          }
        })
        .key(ui::key::AltF12)
        .answer("Define Seguridad", ui::Yes)
        .press("?CANCEL");
    script()
        .window("ZEF045")
        .inspect([&](ui::Window& w) {
          const ui::Control& list = w["?CONTROLES"];
          for (int r = 1; r <= list.row_count(); ++r) {
            std::string s = list.cell_text(r, 1);
            s.erase(s.find_last_not_of(' ') + 1);
            controls.push_back(s);
          }
        })
        .press("?Cancel");
    line_form(c.form.name, fw::ChangeRecord, cns, l);
    ASSERT_TRUE(script().ok()) << script().report();
    EXPECT_EQ(controls, c.secured);
  }
}

// A concept that exists is taken as typed; an unknown one opens the list, whose pick replaces
// it; a cancelled list keeps the focus on the concept, and neither it nor a blank concept is
// ever written.
TEST_F(LineFormTest, TheConceptIsLookedUpAndABadOneIsNeverWritten) {
  const int cns = add_header();
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    new_script();
    script()
        .window(f.window)
        .press("?OK")
        .answer("Debe indicar el Concepto", ui::Ok)
        .type("?LQD:CONCEPTO", "002")  // there: no list
        .type("?LQD:CONCEPTO", "999")  // not there: the list, cancelled
        .inspect([](ui::Window& w) { EXPECT_EQ(w.focus(), "?LQD:CONCEPTO"); })
        .press("?OK")
        .answer("Concepto 999 no existe", ui::Ok)
        .inspect([](ui::Window&) { EXPECT_EQ(count("LQD"), 0); })
        .type("?LQD:CONCEPTO", "998")  // a concept picked from the list
        .expect("?LQD:CONCEPTO", "003")
        .press("?CallLookup")  // "...": the list on the code; cancelled, the code stays
        .expect("?LQD:CONCEPTO", "003")
        .press("?OK");
    script().window("CO2:SLCCPT").press("?Close");
    script().window("CO2:SLCCPT").pick("?List", 3).press("?Select");
    script().window("CO2:SLCCPT").press("?Close");
    EXPECT_EQ(line_form(f.name, fw::InsertRecord, cns), fw::RequestCompleted);
    ASSERT_TRUE(script().ok()) << script().report();
    ASSERT_EQ(count("LQD"), 1);
    EXPECT_EQ(line(scalar_int("SELECT MAX(CNS) FROM LQD")).CONCEPTO.text(), "003");
    ASSERT_EQ(db::execute("DELETE FROM LQD").code, db::kOk);
  }
}

// Ldf:Especie "B" in any case makes a new line a payment in kind; a change keeps the state the
// line has, and the manual form shows it without letting it be typed.
TEST_F(LineFormTest, APaymentInKindIsMarkedOnInsertOnly) {
  concept_variable("003", "Ldf:Especie", "b");
  const int cns = add_header([](LQERecord& h) { h.INDRELIQ = "2"; });
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    new_script();
    script().window(f.window).type("?LQD:CONCEPTO", "003").press("?OK");
    EXPECT_EQ(line_form(f.name, fw::InsertRecord, cns), fw::RequestCompleted);
    const int in_kind = scalar_int("SELECT MAX(CNS) FROM LQD");
    EXPECT_EQ(line(in_kind).ESTADO.text(), "2");

    // A line of an ordinary concept changed to the paid-in-kind one keeps its state.
    const int other = add_line(cns, [](LQDRecord& x) { x.N_PRESTAMO = "P-1"; });
    script().window(f.window).type("?LQD:CONCEPTO", "003").type("?LQD:HORAS", "8").press("?OK");
    EXPECT_EQ(line_form(f.name, fw::ChangeRecord, cns, other), fw::RequestCompleted);
    EXPECT_EQ(line(other).CONCEPTO.text(), "003");
    EXPECT_EQ(line(other).ESTADO.text(), "");
    EXPECT_EQ(line(other).N_PRESTAMO.text(), "P-1");  // a loan number stays as it was

    script().window(f.window).expect("?LQD:ESTADO", "2").press("?CANCEL");
    line_form(f.name, fw::ChangeRecord, cns, in_kind);
    ASSERT_TRUE(script().ok()) << script().report();
  }
  // Any other value leaves the state typed.
  ASSERT_EQ(db::execute("UPDATE CVR SET VALOR = 'Bx'").code, db::kOk);
  new_script();
  script().window("KLLD074").type("?LQD:CONCEPTO", "003").type("?LQD:ESTADO", "7").press("?OK");
  line_form(kAutomatic, fw::InsertRecord, cns);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(line(scalar_int("SELECT MAX(CNS) FROM LQD")).ESTADO.text(), "7");
}

// Amounts and hours go in as typed, negative or not, and the previous values beside them
// keep their cents, even above the current ones.
TEST_F(LineFormTest, AmountsAndPreviousValuesAreStoredAsTyped) {
  const int cns = add_header([](LQERecord& h) { h.INDRELIQ = "1"; });
  script()
      .window("KLLD074")
      .type("?LQD:CONCEPTO", "001")
      .type("?LQD:VALOR", "-1500.25")
      .type("?LQD:HORAS", "-4.5")
      .type("?LQD:VALOR_RELIQ", "98765.43")
      .type("?LQD:HORAS_RELIQ", "12.75")
      .expect("?LQD:VALOR_RELIQ", "98,765.43")
      .press("?OK");
  EXPECT_EQ(line_form(kAutomatic, fw::InsertRecord, cns), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  const LQDRecord l = line(1);
  EXPECT_DOUBLE_EQ(l.VALOR.value(), -1500.25);
  EXPECT_DOUBLE_EQ(l.HORAS.value(), -4.5);
  EXPECT_DOUBLE_EQ(l.VALOR_RELIQ.value(), 98765.43);
  EXPECT_DOUBLE_EQ(l.HORAS_RELIQ.value(), 12.75);
  EXPECT_DOUBLE_EQ(shared::net_value(l), -1500.25 - 98765.43);

  // The manual form does not show them: a change keeps what the line held.
  script().window("KLLD009").type("?LQD:VALOR", "10").press("?OK");
  EXPECT_EQ(line_form(kManual, fw::ChangeRecord, cns, 1), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_DOUBLE_EQ(line(1).VALOR.value(), 10);
  EXPECT_DOUBLE_EQ(line(1).VALOR_RELIQ.value(), 98765.43);
}

// A view shows the line: nothing can be typed or looked up, "Aceptar" only closes. The caption
// says what the form is doing, and nothing on a deletion.
TEST_F(LineFormTest, ViewOnlyShowsAndTheCaptionSaysTheRequest) {
  const int cns = add_header();
  const int l = add_line(cns);
  for (const Form& f : kForms) {
    SCOPED_TRACE(f.name);
    new_script();
    script()
        .window(f.window)
        .inspect([](ui::Window& w) {
          EXPECT_TRUE(w["?LQD:VALOR"].read_only());
          EXPECT_TRUE(w["?CallLookup"].disabled());
          EXPECT_TRUE(w["?CAMBIAR"].disabled());
        })
        .press("?OK");
    EXPECT_EQ(line_form(f.name, fw::ViewRecord, cns, l), fw::RequestCancelled);
    ASSERT_TRUE(script().ok()) << script().report();
    std::vector<std::string> captions;
    for (const auto& w : script().windows()) captions.push_back(w.last_caption);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_NE(captions[0].find(" - View Record"), std::string::npos) << captions[0];

    new_script();
    script().window(f.window).press("?CANCEL");
    script().window(f.window).press("?CANCEL");
    line_form(f.name, fw::InsertRecord, cns);
    line_form(f.name, fw::ChangeRecord, cns, l);
    script().window(f.window).press("?CANCEL");
    line_form(f.name, fw::DeleteRecord, cns, l);
    ASSERT_TRUE(script().ok()) << script().report();
    captions.clear();
    for (const auto& w : script().windows()) captions.push_back(w.last_caption);
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_NE(captions[0].find(" - Registro a Adicionar"), std::string::npos) << captions[0];
    EXPECT_NE(captions[1].find(" - Registro a Cambiar"), std::string::npos) << captions[1];
    EXPECT_EQ(captions[2].find(" - "), std::string::npos) << captions[2];
  }
  EXPECT_EQ(count("LQD"), 1);

  new_script();
  script().window("KLLD028").press("?OK").answer("Está seguro", ui::Yes);
  EXPECT_EQ(line_form(kAgreement, fw::DeleteRecord, cns, l), fw::RequestCompleted);
  ASSERT_TRUE(script().ok()) << script().report();
  EXPECT_EQ(count("LQD"), 0);
}

}  // namespace
}  // namespace linetest
