// The closing text of the re-settlement receipts: the common lines with the examination
// sentence, and each variant's lines with the receipt's values in their places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/rptlqerlq_closing.h"
#include "platform/rt/text.h"

namespace {

using documents::closing_lines;
using documents::ClosingValues;

// Every value but the examination code is fixed, so a changed line can be traced to the variant or
// to that code. The words are given as text and not worked out from the amount. The company has 35
// characters, long enough to be cut by variants with fixed-width lines.
ClosingValues values(const char* exam = "N") {
  return {.company = "INDUSTRIAS DEL VALLE DE ABURRA S.A.",
          .amount = "$1,234.50",
          .amount_et = "$1,234.50",
          .words = "MIL DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS",
          .title = "Prestaciones Sociales",
          .names = "PEREZ ANA",
          .document = "CC123",
          .exam = exam};
}

TEST(ReceiptClosing, TheCommonLinesCarryTheAmountAndTheExaminationSentence) {
  const struct {
    const char* exam;
    const char* line7;
  } cases[] = {{"S", "Asi como tambien con los examenes medicos por retiro."},
               {"E", "La empresa se puso a disposición para la orden de examen médico de retiro."},
               {"N", ""},
               {"s", ""}};  // compared as stored
  for (const auto& c : cases) {
    const auto l = closing_lines("", values(c.exam));
    EXPECT_EQ(l[0],
              "Recibí a satisfacción de INDUSTRIAS DEL VALLE DE ABURRA S.A. la suma de "
              "$1,234.50");
    EXPECT_EQ(l[1], "MIL DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS");
    EXPECT_EQ(l[2], "Valor de mis salarios y Prestaciones Sociales, segun liquidacion anterior.");
    EXPECT_EQ(l[5], ", así mismo pagos de Seguridad Social y Parafiscales hasta la fecha.");
    EXPECT_EQ(l[6], c.line7) << c.exam;
    for (int i = 7; i < 16; ++i) EXPECT_EQ(l[i], "") << i;
  }
  // A code that names no variant falls back to the common text, so a mistyped setting still gives
  // a complete receipt and not blank lines.
  EXPECT_EQ(closing_lines("XX", values()), closing_lines("", values()));  // unknown code
}

TEST(ReceiptClosing, EachVariantSetsItsLines) {
  const struct {
    const char* code;
    // Only the lines that tell a variant apart are listed, with numbers counted from 1 as on
    // paper; lines left out of a case are not compared. Cuts may fall inside a word: in SU the
    // text up to the amount and its blank takes 81 characters, so an 83-character first line ends
    // in "MI" and the next starts with "L DOSCIENTOS".
    std::vector<std::pair<int, std::string>> lines;  // line number, text
  } cases[] = {
      {"S",
       {{1, "Recibi de INDUSTRIAS DEL VALLE DE ABURRA S.A. la suma de $1,234.50"},
        {2, "MIL DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS"},
        {5,
         "quedado a PAZ Y SALVO conmigo por todo concepto hasta la fecha de mi "
         "Desvinculación."},
        {7, "Asi como tambien con los examenes medicos por retiro."}}},
      // The company is split after its 23rd character; no amount and no words.
      {"R",
       {{1,
         "Quien suscribe, PEREZ ANA, mayor de edad, cédula de identidad y electoral No. CC123 "
         "domiciliado y "},
        {2,
         "residente en esta ciudad, por medio del presente documento, DECLARO haber recibido "
         "de la entidad INDUSTRIAS DEL VALLE DE"},
        {3,
         " ABURRA S.A. la suma correspondiente a mis prestaciones laborales por los conceptos "
         "detallados en este mismo documento."},
        {4, ""},
        {7,
         "jurídica para reclamar mis prestaciones laborales, en razón de haber recibido las "
         "mismas a plena satisfacción y por la cual suma,"},
        {8,
         "le otorgo fomal recibo de descargo y finiquito a favor de INDUSTRIAS DEL VALLE DE "
         "ABURRA S.A.,declarando que no tengo más "}}},
      {"T",
       {{1, "Recibí de INDUSTRIAS DEL VALLE DE ABURRA S.A. la suma de $1,234.50"},
        {3, "Valor de mis Prestaciones Sociales, según liquidación anterior."},
        {6, ", así mismo pagos de Seguridad Social y Parafiscales hasta la fecha."}}},
      {"CV",
       {{4, "Las partes acuerdan y hacen constar expresamente lo siguiente:"},
        {7, "      extinguido."},
        {15, "      "},
        {16, ""}}},
      {"QX",
       {{1, "SON : $1,234.50"},
        {3, ""},
        {10, "las empresas a las que INDUSTRIAS DEL VALLE DE ABURRA S.A. presta sus servicios."},
        {11, " "},
        {15, "      "}}},
      {"SU",
       {{1,
         "Recibí A satisfación de INDUSTRIAS DEL VALLE DE ABURRA S.A. la suma de $1,234.50 "
         "MI"},
        {2, "L DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS"},
        {16,
         "de egreso. 4- El trabajador a la suscripción del presente documento autoriza el "
         "descuento de los días en que no laboró."}}},
      // Everything else cleared; the amount after the words.
      {"ET",
       {{1,
         "El trabajador recibe a satisfacción la suma de MIL DOSCIENTOS TREINTA Y CUATRO "
         "PESO"},
        {2,
         "S CON 50 CTVS M/CTE $1,234.50 declarando a PAZ Y SALVO a la compañía INDUSTRIAS "
         "DEL "},
        {3, "VALLE DE ABURRA S.A. ,por "},
        {8, "Código Sustantivo del Trabajo."},
        {9, ""}}},
  };
  for (const auto& c : cases) {
    const auto l = closing_lines(c.code, values("S"));
    for (const auto& [n, text] : c.lines) EXPECT_EQ(l[n - 1], text) << c.code << " line " << n;
  }
}

// The declaration of variant F is longer than two lines of 83: its end goes on a third.
TEST(ReceiptClosing, VariantFKeepsTheWholeDeclaration) {
  const auto l = closing_lines("F", values("E"));
  const std::string declaration =
      "Declaro ademas que la Empresa se encuentra a paz y salvo conmigo por los conceptos "
      "anteriormente descritos al igual que por toda clase de prestaciones legales y "
      "extralegales.";
  // The length guards the premise of the test: two lines of 83 hold 166 characters, so 174 leaves
  // the eight of "legales." for l[5]. A shorter text would fit in two lines and prove nothing
  // about the third.
  EXPECT_EQ(rt::length(declaration), 174u);
  // Joining the three lines without a separator shows that no character is lost or doubled at the
  // cuts, including a blank that falls on one.
  EXPECT_EQ(l[3] + l[4] + l[5], declaration);
  EXPECT_EQ(rt::length(l[3]), 83u);
  // In this variant the payments sentence and the examination sentence stand one line lower than
  // in the common text, at l[6] and l[7], because the declaration takes up l[5].
  EXPECT_EQ(l[6], "Así mismo pagos de Seguridad Social y Parafiscales hasta la fecha.");
  EXPECT_EQ(l[7], "La empresa se puso a disposición para la orden de examen médico de retiro.");
  // The amount and the words meet without a blank when the lines are joined, unlike variant SU,
  // where a blank stands between them.
  EXPECT_EQ(l[0] + l[1] + l[2],
            "Recibí A satisfación de INDUSTRIAS DEL VALLE DE ABURRA S.A. la suma de $1,234.50MIL "
            "DOSCIENTOS TREINTA Y CUATRO PESOS CON 50 CTVS Valor de mis Prestaciones Sociales, "
            "según liquidación anterior.");
}

}  // namespace
