// Update forms run from the browse: insert, change, delete, view only, a refused completion,
// the pass over every field, the framework's messages for failed writes.
#include <gtest/gtest.h>

#include "platform/framework/level.h"
#include "platform/framework/request.h"
#include "platform/rt/date.h"
#include "proof_fixture.h"
#include "test_tables.h"

namespace proof {
namespace {

TEST_F(ProofTest, InsertChangeAndDeleteAHeaderThroughItsForm) {
  std::vector<std::vector<std::string>> seen;
  auto list = [&](ui::Window& w) {
    auto emp = column_of(w, "?LIST", 1), name = column_of(w, "?LIST", 2);
    auto day = column_of(w, "?LIST", 3);
    std::vector<std::string> rows;
    for (size_t i = 0; i < emp.size(); ++i) rows.push_back(emp[i] + "|" + name[i] + "|" + day[i]);
    rows.push_back("selected " + w["?LIST"].shown());
    seen.push_back(rows);
  };
  add_header("E5", "Otro", rt::date(1, 31, 2024));
  script.window("TBRW")
      .press("?INSERT")
      .inspect(list)
      .press("?CHANGE")
      .inspect(list)
      .pick("?LIST", 2)
      .press("?DELETE")
      .inspect(list)
      .press("?DELETE")
      .inspect(list)
      .press("?CLOSE");
  script.window("TFRM")
      .expect("?THD:F_RETIRO", "30.06.2024")  // primed
      .type("?THD:EMPLEADO", "E1")
      .type("?THD:NOMBRE", "Ana")
      .type("?THD:F_RETIRO", "31.12.2024")
      .press("?OK");
  script.window("TFRM").expect("?THD:NOMBRE", "Ana").type("?THD:NOMBRE", "Ana María").press("?OK");
  script.window("TFRM")
      .expect("?THD:EMPLEADO", "E5")
      .press("?OK")
      .answer("Está seguro", ui::No)  // nothing deleted, the form stays
      .press("?CANCEL");
  script.window("TFRM").press("?OK").answer("Está seguro", ui::Yes);

  EXPECT_EQ(run_browse(), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();

  using V = std::vector<std::string>;
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (V{"E1|Ana|31.12.2024", "E5|Otro|31.01.2024", "selected 1"}));
  EXPECT_EQ(seen[1], (V{"E1|Ana María|31.12.2024", "E5|Otro|31.01.2024", "selected 1"}));
  EXPECT_EQ(seen[2], (V{"E1|Ana María|31.12.2024", "E5|Otro|31.01.2024", "selected 2"}));
  EXPECT_EQ(seen[3], (V{"E1|Ana María|31.12.2024", "selected 1"}));
  EXPECT_EQ(count_rows("THD"), 1);
  EXPECT_EQ(count_rows("THD", "NOMBRE = 'Ana María'"), 1);

  // Each form said what it was doing; the deletion asked first, No being the default.
  auto windows = script.windows();
  ASSERT_EQ(windows.size(), 5u);
  EXPECT_EQ(windows[1].last_caption, "Registro de Prueba - Registro a Adicionar");
  EXPECT_EQ(windows[2].last_caption, "Registro de Prueba - Registro a Cambiar");
  EXPECT_EQ(windows[3].last_caption, "Registro de Prueba - Registro a Borrar");
  auto messages = script.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].request.caption, "Confirmar Borrado");
  EXPECT_EQ(messages[0].request.buttons, ui::Yes | ui::No);
  EXPECT_EQ(messages[0].request.default_button, ui::No);
}

TEST_F(ProofTest, AFormForViewingShowsOnlyAndWritesNothing) {
  const int cns = add_header("E1", "Ana", rt::date(6, 30, 2024));
  script.window("TFRM")
      .inspect([](ui::Window& w) {
        EXPECT_TRUE(w["?THD:NOMBRE"].read_only());
        EXPECT_TRUE(w["?THD:EMPLEADO"].read_only());
        EXPECT_EQ(w.caption(), "Registro de Prueba - View Record");
      })
      .expect("?THD:NOMBRE", "Ana")
      .press("?OK");
  int response = 0;
  on_thread([&] {
    THD.clear();
    THD.CNS = cns;
    ASSERT_TRUE(THD.get(THD.THDLLAVE0));
    fw::GlobalRequest = fw::ViewRecord;
    response = HeaderForm();
  });
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(response, fw::RequestCancelled);
  EXPECT_EQ(count_rows("THD", "NOMBRE = 'Ana'"), 1);

  // A browse opened for viewing opens no form at all.
  script.window("TBRW").press("?CHANGE").press("?INSERT").press("?CLOSE");
  Options o;
  o.request = fw::ViewRecord;
  EXPECT_EQ(run_browse(o), fw::RequestCancelled);
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.windows().size(), 2u);  // the form above and the browse
}

TEST_F(ProofTest, ARefusedCompletionLeavesTheFormOpenAndWritesNothing) {
  script.window("TBRW").press("?INSERT").press("?CLOSE");
  script
      .window("TFRM")
      // The field's own check refuses lower case, when typed and again in the pass on OK.
      .type("?THD:EMPLEADO", "e7")
      .answer("mayúsculas", ui::Ok)
      .type("?THD:NOMBRE", "Luis")
      .type("?THD:ESTADO", "X")
      .press("?OK")
      .answer("mayúsculas", ui::Ok)
      .type("?THD:EMPLEADO", "E7")
      // The completion refuses state X: nothing written, the form stays.
      .press("?OK")
      .inspect([](ui::Window&) { EXPECT_EQ(count_rows("THD"), 0); })
      // A required field left blank stops the pass with a message.
      .type("?THD:ESTADO", "")
      .type("?THD:NOMBRE", "")
      .press("?OK")
      .answer("obligatorio", ui::Ok)
      .type("?THD:NOMBRE", "Luis")
      .press("?OK");
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count_rows("THD"), 1);
  EXPECT_EQ(count_rows("THD", "EMPLEADO = 'E7' AND NOMBRE = 'Luis'"), 1);
  auto messages = script.messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2].request.text, "Este dato es obligatorio.");
  EXPECT_EQ(messages[2].request.caption, "Revise");
}

// What a person types first goes to the first field; a field the completion refuses takes the
// focus back, whether or not its check moved it there.
TEST_F(ProofTest, TheFirstFieldHasTheFocusAndARefusedOneTakesItBack) {
  std::vector<std::string> focus;
  auto look = [&](ui::Window& w) { focus.push_back(w.focus()); };
  script.window("TBRW").inspect(look).press("?INSERT").press("?CLOSE");
  script.window("TFRM")
      .inspect(look)
      .type("?THD:EMPLEADO", "E8")
      .type("?THD:ESTADO", "Z")
      .answer("Estado no válido", ui::Ok)
      .type("?THD:NOMBRE", "Luis")
      .press("?OK")
      .answer("Estado no válido", ui::Ok)
      .inspect(look)
      .type("?THD:NOMBRE", "")
      .type("?THD:ESTADO", " ")
      .press("?OK")
      .answer("obligatorio", ui::Ok)
      .inspect(look)
      .press("?CANCEL");
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(focus, (std::vector<std::string>{"?LOC:EMPLEADO", "?THD:EMPLEADO", "?THD:ESTADO",
                                             "?THD:NOMBRE"}));
  EXPECT_EQ(count_rows("THD"), 0);
}

TEST_F(ProofTest, AFailedWriteSaysWhyAndTheFormStaysOpen) {
  add_header("E1", "Ana", rt::date(6, 30, 2024));
  script.window("TBRW").press("?INSERT").press("?CLOSE");
  script.window("TFRM")
      .type("?THD:EMPLEADO", "E1")  // the same employee and the primed date: a duplicate key
      .type("?THD:NOMBRE", "Otra")
      .press("?OK")
      .answer("Ya existe un registro", ui::Ok)
      .press("?CANCEL");
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(count_rows("THD"), 1);
  auto messages = script.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].request.caption, "Registro Duplicado");
  EXPECT_EQ(messages[0].request.icon, ui::Icon::Exclamation);
  EXPECT_NE(messages[0].request.text.find("en la tabla THD"), std::string::npos);
}

TEST_F(ProofTest, AChangeOfARowDeletedMeanwhileIsRefused) {
  const int cns = add_header("E1", "Ana", rt::date(6, 30, 2024));
  script.window("TBRW")
      .inspect([cns](ui::Window&) {
        db::Table<THDRecord> other;  // another user deletes the row under the cursor
        other.CNS = cns;
        ASSERT_TRUE(other.get(other.THDLLAVE0));
        ASSERT_TRUE(other.del());
      })
      .press("?CHANGE")
      .answer("ya no existe", ui::Ok)
      .press("?CLOSE");
  run_browse();
  ASSERT_TRUE(script.ok()) << script.report();
  EXPECT_EQ(script.windows().size(), 1u);  // no form opened
}

}  // namespace
}  // namespace proof
