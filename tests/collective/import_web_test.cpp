// The header import through its web entry: what a file's lines become, the re-import by the
// tag, the switches, the refusals of the request and a failure half-way.
#include <filesystem>
#include <string>
#include <vector>

#include "frame/web_mode.h"
#include "import_fixture.h"
#include "platform/db/native.h"
#include "platform/rt/text.h"
#include "support/db_fixture.h"

namespace importtest {
namespace {

// A good line becomes a pending header with the file's dates and texts, the employee's
// values, the import tag, and its "Sucursal AMA".
TEST_F(ImportTest, ALineBecomesAPendingHeaderWithTheEmployeesValues) {
  const std::string file = write("enc.txt", std::vector<Line>{Line{}});
  const Web w = import(file);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  const std::vector<LQERecord> h = headers();
  ASSERT_EQ(h.size(), 1u) << w.all();
  const LQERecord& e = h[0];
  EXPECT_GT(e.CNS.value(), 0);
  EXPECT_EQ(e.EMPLEADO.text(), "E1");
  EXPECT_EQ(e.ESTADO.text(), "");
  EXPECT_EQ(e.INDRELIQ.text(), "");
  EXPECT_EQ(e.F_RETIRO.value(), rt::date(3, 15, 2026));
  EXPECT_EQ(e.F_LIQ.value(), rt::date(3, 20, 2026));
  EXPECT_EQ(e.F_ULP.value(), rt::date(2, 28, 2026));
  EXPECT_EQ(e.F_RET_ANT.value(), e.F_RETIRO.value());  // blank in the file
  EXPECT_EQ(e.FECHACTABLE.value(), rt::date(3, 31, 2026));
  EXPECT_EQ(e.FCH_RETAUTO_DATE.value(), rt::date(4, 1, 2026));
  EXPECT_EQ(e.MOT_RETIRO.text(), "01");
  EXPECT_EQ(e.PER_PRO_ULP.text(), "20260301");
  EXPECT_EQ(e.PER_PRO_ACUM.text(), "20260302");
  EXPECT_EQ(e.FORMAPAGO.text(), "EFECTIVO");
  EXPECT_EQ(e.INDAFECTSS.text(), "S");
  EXPECT_EQ(e.OBSERVACION.text(), tag(file));
  EXPECT_EQ(e.DPTO.text(), "D1");
  EXPECT_EQ(e.CCOSTO.text(), "C1");
  EXPECT_EQ(e.CLASE_EMP.text(), "ADM");
  EXPECT_EQ(e.BANCO.text(), "07");
  EXPECT_EQ(e.CTA_BCO.text(), "12345");
  EXPECT_EQ(e.NROCONTRATO.text(), "K-E1");
  EXPECT_EQ(e.CNSHSL.value(), 7);
  EXPECT_EQ(e.F_INGRESO.value(), rt::date(1, 10, 2020));
  EXPECT_EQ(e.SUCURSALAMA.text(), "AMA-NORTE");
  EXPECT_EQ(e.USUARIO.text(), "ANA");
  EXPECT_EQ(e.FCH_MDF_DATE.value(), rt::date(3, 20, 2026));
  EXPECT_EQ(count_rows("LQD"), 0);
  EXPECT_TRUE(
      w.has("Para Proceso KllD:WinImpLQE - Importacion de Encabezados de Liquidaciones "
            "defintivas 20.03.2026"))
      << w.all();
  EXPECT_TRUE(w.has("        El Usuario ANA De la Empresa CIA1"));
  EXPECT_TRUE(w.has("        Fecha 17.03.2026 Archivo " + file));
  EXPECT_TRUE(w.has(" Lqe:ValidaOtraLQ S Lqe:ValidaOtraLQ_O N"));
  EXPECT_TRUE(w.has(" KllD:WinImpLQEoBserv N"));
  EXPECT_FALSE(w.has("Debe revisar el RRU"));
}

// Each small file: the headers it leaves and the line its log must hold. Faulty lines are
// errors that the end of the run points to; good lines beside them are still imported.
TEST_F(ImportTest, EachKindOfLineIsImportedOrRefusedWithItsLogLine) {
  Line good;
  Line bad_day = good;
  bad_day.retired = "31042026";
  Line bad_month = good;
  bad_month.settled = "15132026";
  Line letters = good;
  letters.accounting = "3l032026";
  Line paid_to = good;
  paid_to.paid_to = "10032026";
  Line unknown = good;
  unknown.employee = "E7";
  Line lower = good;
  lower.employee = "e1";
  Line quoted = good;
  quoted.employee = "E1' OR '1'='1";
  Line blank_code = good;
  blank_code.employee = "";
  Line retired = good;
  retired.employee = "E2";
  Line other_company = good;
  other_company.employee = "E9";
  Line odd_codes = good;
  odd_codes.motive = "99";
  odd_codes.payment = "CHEQUE";
  odd_codes.last_period = "20269901";
  Line second_date = good;
  second_date.retired = "16032026";
  const std::string short_line = rt::clip(good.text().substr(0, 40));
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    size_t headers;
    std::string log;  // a line holding this
    bool errors;
  };
  const std::vector<Case> cases = {
      {"good", {good.text()}, 1, " KllD:WinImpLQEoBserv N", false},
      {"short line padded", {short_line}, 1, "Fecha 17.03.2026", false},
      {"blank line skipped", {good.text(), "   ", "", second_date.text()}, 2, "Fecha", false},
      {"31 April", {bad_day.text()}, 0, "EMPLEADO E1 FECHA NO VALIDA EN F_RETIRO '31042026'", true},
      {"month 13", {bad_month.text(), good.text()}, 1, "FECHA NO VALIDA EN F_LIQ '15132026'", true},
      {"letters in a date", {letters.text()}, 0, "FECHA NO VALIDA EN FECHACTABLE '3l032026'", true},
      {"paid up to a date", {paid_to.text()}, 1, "Fecha", false},
      {"unknown employee", {unknown.text(), good.text()}, 1, "EMPLEADO E7 NO EXISTE", true},
      {"lower case code", {lower.text()}, 0, "EMPLEADO e1 NO EXISTE", true},
      {"quoted code", {quoted.text()}, 0, "EMPLEADO E1' OR '1'='1 NO EXISTE", true},
      {"blank code", {blank_code.text()}, 0, "EMPLEADO  NO EXISTE", true},
      {"retired employee", {retired.text()}, 1, "EMPLEADO E2 RETIRADO", true},
      {"another company", {other_company.text()}, 0, "EMPLEADO E9 NO EXISTE", true},
      {"unknown codes", {odd_codes.text()}, 1, "EMPLEADO E1 MOTIVO DE RETIRO 99 no existe", false},
      {"duplicate in the file",
       {good.text(), good.text()},
       1,
       " ERROR AL GRABAR EMPLEADO E1 Posiblemente Duplicado en el Plano",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM LQE");
    const std::string file = write("caso.txt", c.lines);
    const Web w = import(file);
    EXPECT_EQ(headers().size(), c.headers) << w.all();
    EXPECT_TRUE(w.has(c.log)) << w.all();
    EXPECT_EQ(w.has("Debe revisar el RRU Siguiente, se encontraron errores en el plano"), c.errors)
        << w.all();
    EXPECT_EQ(w.code, c.headers ? frame::kWebOk : frame::kWebRefused) << w.all();
  }
  // The date of F_RET_ANT is kept when the file has one.
  exec("DELETE FROM LQE");
  import(write("hasta.txt", std::vector<Line>{paid_to}));
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(headers()[0].F_RET_ANT.value(), rt::date(3, 10, 2026));
  // The other unknown codes are said too, and stored as they came.
  exec("DELETE FROM LQE");
  const Web w = import(write("codigos.txt", std::vector<Line>{odd_codes}));
  EXPECT_TRUE(w.has("EMPLEADO E1 FORMA DE PAGO CHEQUE no existe: se graba como viene")) << w.all();
  EXPECT_TRUE(w.has("EMPLEADO E1 PERIODO DE ULTIMO PAGO 20269901 no existe")) << w.all();
  EXPECT_EQ(headers().at(0).FORMAPAGO.text(), "CHEQUE");
}

// Nothing to write: "Proceso no generado " and a refusal; an empty file alike.
TEST_F(ImportTest, AFileWithoutAHeaderToWriteIsNotGenerated) {
  Line unknown;
  unknown.employee = "E7";
  for (const std::string& file : {write("vacio.txt", std::vector<std::string>{}),
                                  write("malo.txt", std::vector<Line>{unknown})}) {
    const Web w = import(file);
    EXPECT_EQ(w.code, frame::kWebRefused) << w.all();
    EXPECT_TRUE(w.has("Proceso no generado")) << w.all();
  }
  EXPECT_EQ(count_rows("LQE"), 0);
}

// The same file with the same date replaces its earlier import, lines and all; with another
// date it is imported beside it.
TEST_F(ImportTest, TheSameFileAgainReplacesItsEarlierImport) {
  Line second;
  second.retired = "16032026";
  const std::string file = write("enc.txt", std::vector<Line>{Line{}, second});
  ASSERT_EQ(import(file).code, frame::kWebOk);
  const int old = tagged("E1", tag(file), " ");
  ASSERT_EQ(count_rows("LQE"), 3);
  const int unrelated = tagged("E1", "otra cosa", " ");

  const Web again = import(file);
  ASSERT_EQ(again.code, frame::kWebOk) << again.all();
  EXPECT_EQ(count_rows("LQE", "OBSERVACION = '" + tag(file) + "'"), 2);
  EXPECT_EQ(count_rows("LQE", "CNS = " + std::to_string(old)), 0);
  EXPECT_EQ(count_rows("LQD", "CNS_LQE = " + std::to_string(old)), 0);
  EXPECT_EQ(count_rows("LQD", "CNS_LQE = " + std::to_string(unrelated)), 1);

  ASSERT_EQ(import(file, rt::date(3, 18, 2026)).code, frame::kWebOk);
  EXPECT_EQ(count_rows("LQE", "OBSERVACION = '" + tag(file) + "'"), 2);
  EXPECT_EQ(count_rows("LQE", "OBSERVACION = '" + tag(file, rt::date(3, 18, 2026)) + "'"), 2);
}

// A header of the earlier import that went beyond pending keeps everything as it was; the
// log names it.
TEST_F(ImportTest, AnEarlierImportBeyondPendingIsNeitherDeletedNorReplaced) {
  const std::string file = write("enc.txt", std::vector<Line>{Line{}});
  const int pending = tagged("E1", tag(file), " ");
  for (const auto& [state, financial] :
       {std::pair<std::string, std::string>{"2", ""}, {" ", "FCT-1"}}) {
    SCOPED_TRACE(state + financial);
    const int beyond = tagged("E2", tag(file), state, financial);
    const Web w = import(file);
    EXPECT_EQ(w.code, frame::kWebRefused) << w.all();
    EXPECT_TRUE(w.has("Liquidacion " + std::to_string(beyond) + " del empleado E2")) << w.all();
    EXPECT_TRUE(w.has("no se borra ni se importa")) << w.all();
    EXPECT_EQ(count_rows("LQE", "CNS = " + std::to_string(pending)), 1);
    EXPECT_EQ(count_rows("LQD", "CNS_LQE = " + std::to_string(pending)), 1);
    EXPECT_EQ(count_rows("LQE"), 2);
    exec("DELETE FROM LQE WHERE CNS = " + std::to_string(beyond));
  }
}

// A deletion that reaches fewer headers than it found fails the run: the earlier import stays
// whole and no new header is written.
TEST_F(ImportTest, AFailureHalfWayLeavesTheEarlierImportAsItWas) {
  const std::string file = write("enc.txt", std::vector<Line>{Line{}});
  const int a = tagged("E1", tag(file), " ");
  const int b = tagged("E2", tag(file), " ");
  {
    dbtest::KeepOnDelete keep("LQE", "OLD.CNS = " + std::to_string(b));
    const Web w = import(file);
    EXPECT_EQ(w.code, frame::kWebFailed) << w.all();
    EXPECT_TRUE(w.has(" error ")) << w.all();
  }
  EXPECT_EQ(count_rows("LQE"), 2);
  EXPECT_EQ(count_rows("LQE", "CNS IN (" + std::to_string(a) + "," + std::to_string(b) + ")"), 2);
  EXPECT_EQ(count_rows("LQD"), 2);
}

// A header the database refuses half-way through the file fails the run: the headers written
// before it go back, and the earlier import stays.
TEST_F(ImportTest, AnInsertRefusedHalfWayLeavesNothingOfTheRun) {
  Line second;
  second.employee = "E2";
  Line third;
  third.retired = "16032026";
  const std::string file = write("enc.txt", std::vector<Line>{Line{}, second, third});
  const int old = tagged("E1", tag(file), " ");
  // Sent whole: the layer would split the trigger's body at its semicolons.
  struct Trigger {
    Trigger() {
      if (pg()) {
        db::native_session() << "CREATE FUNCTION import_refuse() RETURNS trigger LANGUAGE plpgsql "
                                "AS 'BEGIN IF NEW.EMPLEADO = ''E2'' THEN RAISE EXCEPTION "
                                "''rechazado''; END IF; RETURN NEW; END'";
        db::native_session() << "CREATE TRIGGER import_refuse BEFORE INSERT ON LQE FOR EACH ROW "
                                "EXECUTE FUNCTION import_refuse()";
      } else {
        db::native_session() << "CREATE TRIGGER import_refuse BEFORE INSERT ON LQE WHEN "
                                "NEW.EMPLEADO = 'E2' BEGIN SELECT RAISE(ABORT, 'rechazado'); END";
      }
    }
    ~Trigger() {
      db::native_session() << (pg() ? "DROP TRIGGER import_refuse ON LQE"
                                    : "DROP TRIGGER import_refuse");
      if (pg()) db::native_session() << "DROP FUNCTION import_refuse()";
    }
  } trigger;
  const Web w = import(file);
  EXPECT_EQ(w.code, frame::kWebFailed) << w.all();
  EXPECT_TRUE(w.has(" ERROR AL GRABAR EMPLEADO E2")) << w.all();
  EXPECT_EQ(count_rows("LQE"), 1);
  EXPECT_EQ(count_rows("LQE", "CNS = " + std::to_string(old)), 1);
  EXPECT_EQ(count_rows("LQD"), 1);
}

// The switches: the observation taken from the file (no tag, no search, the same date
// refused), the same-date setting, the other-settlement setting.
TEST_F(ImportTest, TheSwitchesDecideTheChecksAndTheObservation) {
  const auto earlier = [] {
    LQE.clear();
    LQE.EMPLEADO = "E1";
    LQE.F_RETIRO = rt::date(3, 15, 2026);
    LQE.ESTADO = "1";
    ASSERT_TRUE(LQE.add()) << LQE.driver_error();
  };
  struct Case {
    const char* name;
    std::string same, other, observ;
    size_t e1_headers;  // with the earlier one
    std::string log;
  };
  const std::vector<Case> cases = {
      {"defaults warn", "", "", "", 2,
       "El empleado E1 Ya tiene Liquidacion EN LA FECHA 15.03.2026 loc:ValidaLqeFecha S"},
      {"R refuses", "R", "", "", 1,
       "El empleado E1 Ya tiene Liquidacion EN LA FECHA 15.03.2026 loc:ValidaLqeFecha R No se "
       "graba"},
      {"observation refuses", "S", "", "S", 1, " KllD:WinImpLQEoBserv S"},
      {"N checks nothing", "N", "", "", 2, " Lqe:ValidaOtraLQ N"},
      {"T warns", "N", "T", "", 2,
       "El empleado E1 Ya tiene Liquidacion EN LA FECHA 15.03.2026 loc:ValidaOtraLQ T"},
      {"other R refuses", "N", "R", "", 1, "loc:ValidaOtraLQ R No se graba"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec("DELETE FROM LQE");
    earlier();
    variable("Lqe:ValidaOtraLQ", c.same.empty() ? " " : c.same);
    variable("Lqe:ValidaOtraLQ_O", c.other.empty() ? " " : c.other);
    variable("KllD:WinImpLQEoBserv", c.observ.empty() ? " " : c.observ);
    const Web w = import(write("sw.txt", std::vector<Line>{Line{}}));
    EXPECT_EQ(headers("E1").size(), c.e1_headers) << w.all();
    EXPECT_TRUE(w.has(c.log)) << w.all();
    EXPECT_FALSE(w.has("Debe revisar")) << w.all();
  }
  // With the observation switch the file's text is stored and no tag is searched.
  exec("DELETE FROM LQE");
  variable("Lqe:ValidaOtraLQ", " ");
  variable("Lqe:ValidaOtraLQ_O", " ");
  variable("KllD:WinImpLQEoBserv", "S");
  const std::string file = write("obs.txt", std::vector<Line>{Line{}});
  ASSERT_EQ(import(file).code, frame::kWebOk);
  ASSERT_EQ(import(file).code, frame::kWebRefused);  // the same date is refused now
  ASSERT_EQ(headers().size(), 1u);
  EXPECT_EQ(headers()[0].OBSERVACION.text(), "Observacion del plano");
}

// The trace switch writes the trace lines.
TEST_F(ImportTest, TheTraceSwitchWritesTheTraceLines) {
  variable("KllD:WinImpLQE", "1", "Numerica");
  const std::string file = write("enc.txt", std::vector<Line>{Line{}});
  const Web w = import(file);
  ASSERT_EQ(w.code, frame::kWebOk) << w.all();
  for (const std::string& part :
       {" ENTRANDO POR KWEB Fecha 17.03.2026 Archivo " + file + " CON EL PROCESO ",
        std::string("inicia KEYFIELD# 1  IMPORTANDO EMPLEADO E1 arc:OBSERVACION Observacion del "
                    "plano"),
        std::string(" EMPLEADO E1 formato LOC:FECHA "),
        std::string(" LOC:ARC_FECHA 15032026 LOC:F_FECHA          LOC:ANO 2026 LOC:MES 03 "
                    "LOC:DIA 15"),
        std::string(
            " ValidaLQeFecha E1 LOC:FILTRADO  SELECT LQE.CNS, LQE.EMPLEADO, LQE.F_RETIRO FROM "
            "LQE  WHERE  LQE.EMPLEADO = "
            "'E1' AND  LQE.INDRELIQ NOT IN('1','2') AND  LQE.F_RETIRO  = "),
        " GRABA EMPLEADO E1 LQE:OBSERVACION " + tag(file) + "arc:OBSERVACION Observacion",
        std::string(" LQE:INDAFECTSS S arc:INDAFECTSS S"),
        std::string(" LQE:FORMAPAGO EFECTIVO arc:FORMAPAGO EFECTIVO")})
    EXPECT_TRUE(w.has(part)) << part << "\n" << w.all();
}

// Requests and files the web entry refuses before it reads or changes anything.
TEST_F(ImportTest, TheWebEntryRefusesABadRequestOrFile) {
  const std::string good = write("enc.txt", std::vector<Line>{Line{}});
  std::filesystem::create_directories(folder / "sub");
  write("sub/enc.txt", std::vector<Line>{Line{}});
  const std::filesystem::path outside = folder / "out" / "fuera.txt";
  std::filesystem::copy_file(good, outside);
  std::filesystem::create_symlink(outside, folder / "enlace.txt");
  const std::string day = request(import_day());
  struct Case {
    const char* name;
    std::string request, file, log;
  };
  const std::vector<Case> cases = {
      {"empty request", "", "enc.txt", "la fecha de importacion (posiciones 1-8) debe tener 8"},
      {"short request", "1234", "enc.txt", "debe tener 8 cifras"},
      {"letters", "8a123456,", "enc.txt", "IN:F_D"},
      {"date 0", "00000000,", "enc.txt", "no es un dia"},
      {"no calendar day", "99999999,", "enc.txt", "IN:F_D"},
      {"no file named", day, "", "No se indico el archivo a importar"},
      {"parent", day, "..", "no es un nombre de archivo de la carpeta de importacion"},
      {"absolute path", day, good, "no es un nombre de archivo de la carpeta de importacion"},
      {"sub folder", day, "sub/enc.txt", "no es un nombre de archivo de la carpeta"},
      {"link out", day, "enlace.txt", "esta fuera de la carpeta de importacion"},
      {"missing", day, "nada.txt", "no existe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Web w = web(c.request, c.file);
    EXPECT_EQ(w.code, frame::kWebRefused) << w.all();
    EXPECT_TRUE(w.has("Solicitud de KllD:WinImpLQE rechazada: ")) << w.all();
    EXPECT_TRUE(w.has(c.log)) << w.all();
    EXPECT_FALSE(w.has("Para Proceso KllD:WinImpLQE")) << w.all();
  }
  EXPECT_EQ(count_rows("LQE"), 0);
  // Without the right nothing runs; with it, the plain name imports.
  exec("DELETE FROM ZDER");
  EXPECT_EQ(web(day, "enc.txt").code, frame::kWebRefused);
  EXPECT_EQ(count_rows("LQE"), 0);
  testsupport::grant("KLLD", "KllD:WinImpLQE", 1, 1, 1, 0);
  const Web w = web(day, "enc.txt");
  EXPECT_EQ(w.code, frame::kWebOk) << w.all();
  EXPECT_EQ(count_rows("LQE"), 1);
}

}  // namespace
}  // namespace importtest
