// The closing lines of the re-settlement receipts as data: each line a text whose names in
// braces take the receipt's values. The texts are the forms' own, spelling included.
#include "documents/rptlqerlq_closing.h"

#include <vector>

#include "platform/rt/text.h"

namespace documents {
namespace {

// Builds the sixteen closing lines of a receipt from tables of text with named places for the
// values. closing_lines first lays down the common lines and the examination sentence, then lets
// the matching variant overwrite them by line number, from cut paragraphs and from single lines.
// All text passes through expand, which puts in the receipt's values and limits the length. The
// tables are constant and nothing is kept between calls, so the result depends on the variant code
// and the values alone.
struct Line {
  int number;  // 1 to 16
  const char* text;
};

// A paragraph written whole and cut into lines at fixed character positions.
struct Cut {
  int number, from, to;  // characters from..to, 1-based
};
// The cuts apply to the text after its values are put in, so where a line breaks depends on the
// length of the company, amount and words. A break can fall inside a word.
struct Paragraph {
  const char* text = nullptr;
  std::vector<Cut> cuts;
};

// A variant is a set of changes to the common lines, not a full page: a line number it doesn't
// mention keeps its common text unless clear_all is set. Numbers must stay within 1 to 16, because
// they index the result array without a check.
struct Variant {
  const char* code;
  bool clear_all = false;  // the common lines go first
  std::vector<Line> lines;
  std::vector<Paragraph> paragraphs;
};

const Line kCommon[] = {
    {1, "Recibí a satisfacción de {company} la suma de {amount}"},
    {2, "{words}"},
    {3, "Valor de mis salarios y {title}, segun liquidacion anterior."},
    {4,
     "Declaro ademas que la Empresa se encuentra a paz y salvo conmigo por los conceptos "
     "anteriormente "},
    {5,
     "descritos al igual que por toda clase de prestaciones legales y extralegales hasta la "
     "fecha."},
    {6, ", así mismo pagos de Seguridad Social y Parafiscales hasta la fecha."},
};

// Opening lines shared by variants "T" and "CV"; a change here alters both.
const Line kLinesT[] = {
    {1, "Recibí de {company} la suma de {amount}"},
    {2, "{words}"},
    {3, "Valor de mis {title}, según liquidación anterior."},
};

const std::vector<Variant>& variants() {
  static const std::vector<Variant> v = {
      {.code = "S",
       .lines = {{1, "Recibi de {company} la suma de {amount}"},
                 {3,
                  "El suscrito en caracter de extrabajador, se permite declarar que en esta "
                  "Liquidación se encuentran Incorporados "},
                 {4,
                  "todos los elementos del salario a que  se refiere el Art.  127 del C.S.T.   "
                  "y que en consecuencia la empresa ha "},
                 {5,
                  "quedado a PAZ Y SALVO conmigo por todo concepto hasta la fecha de mi "
                  "Desvinculación."}}},
      {.code = "R",
       .lines = {{1,
                  "Quien suscribe, {names}, mayor de edad, cédula de identidad y electoral No. "
                  "{document} domiciliado y "},
                 {2,
                  "residente en esta ciudad, por medio del presente documento, DECLARO haber "
                  "recibido de la entidad {company_head}"},
                 {3,
                  "{company_tail} la suma correspondiente a mis prestaciones laborales por los "
                  "conceptos detallados en este mismo documento."},
                 {4, ""},
                 {5,
                  "Igualmente declaro que LIBERO a {company}, desde ahora y para siempre, de "
                  "toda responsabilidad "},
                 {6, ""},
                 {7,
                  "jurídica para reclamar mis prestaciones laborales, en razón de haber "
                  "recibido las mismas a plena satisfacción y por la cual suma,"},
                 {8,
                  "le otorgo fomal recibo de descargo y finiquito a favor de "
                  "{company},declarando que no tengo más "},
                 {9,
                  "nada que reclamar ni a dicha compañía ni a ninguno de sus representantes o "
                  "ejecutivos."}}},
      {.code = "T",
       .lines = {kLinesT[0],
                 kLinesT[1],
                 kLinesT[2],
                 {4,
                  "Declaro que la Empresa se encuentra a paz y salvo conmigo por los "
                  "conceptos "},
                 {5,
                  "anteriormente descritos al igual que por toda clase de prestaciones "
                  "legales y extralegales hasta la fecha."}}},
      {.code = "CV",
       .lines =
           {kLinesT[0],
            kLinesT[1],
            kLinesT[2],
            {4, "Las partes acuerdan y hacen constar expresamente lo siguiente:"},
            {5,
             "1. Que  el empleador  ha incluido  en esta liquidación el valor  de  Salario y "
             "prestaciones sociales, según liquidación anterior, "},
            {6,
             "      así como  cualquier otra acreencia de tipo laboral que tenga  como causa u "
             "ocasión el contrato de trabajo que ha quedado"},
            {7, "      extinguido."},
            {8,
             "2. Que el Trabajador conviene y acepta que el termino transcurrido entre la "
             "Terminación del Contrato de Trabajo y la fecha "},
            {9,
             "      de pago de esta Liquidación ha sido necesario, razonable y prudencial, en "
             "consideración al tiempo requerido para la "},
            {10,
             "      obtención de los datos, razón por la cual, el Trabajador acepta que no ha "
             "existido mora alguna en el pago, pero en todo "},
            {11, "      caso, de haberla renuncia expresamente a ella.  "},
            {12,
             "3. Declaro  además que la empresa  se  encuentra a paz y salvo conmigo  por  los "
             "conceptos anteriormente descritos, al "},
            {13,
             "      igual que por toda clase de prestaciones legales y extralegales, y así "
             "mismo pago de seguridad  social y parafiscales hasta "},
            {14, "      la fecha."},
            {15, "      "}}},
      {.code = "QX",
       .lines =
           {{1, "SON : {amount}"},
            {2, "{words}"},
            {3, ""},
            {4, "CONSTANCIA DE RECIBO DE PRESTACIONES SOCIALES E INDEMNIZACIÓN"},
            {5,
             "Yo, {names} identificado(a) como aparece al pie de mi firma, por medio de la "
             "presente declaro que he recibido de  "},
            {6,
             "{company} la suma arriba mencionada. Declaro a Paz y Salvo a {company} por "
             "concepto de Salarios, "},
            {7,
             "Horas Extras, Recargos Nocturnos, Descansos Dominicales, Cesantías, Primas, "
             "Vacaciones, Beneficios Convencionales ORV; así como "},
            {8,
             "por cualquier otro derecho que hubiese causado a mi favor durante la vigencia del "
             "contrato de trabajo que existió entre la "},
            {9,
             "compañía y el suscrito. Soy consciente que no tengo ningún vinculo laboral y que "
             "nunca he sido empleado de Tamborita S.A. ni de "},
            {10, "las empresas a las que {company} presta sus servicios."},
            {11, " "},
            {12,
             "En constancia se firma la presente en la ciudad de Bogotá a los  __________ días "
             "del mes de  _________________ de _________"},
            {13, " "},
            {14, " "},
            {15, "      "}}},
      // The declaration takes three lines of 83 characters: two would lose its end.
      {.code = "F",
       .lines = {{7, "Así mismo pagos de Seguridad Social y Parafiscales hasta la fecha."},
                 {8, "{exam}"}},
       .paragraphs = {{"Recibí A satisfación de {company} la suma de {amount}{words} Valor de mis "
                       "{title}, según liquidación anterior.",
                       {{1, 1, 83}, {2, 84, 167}, {3, 168, 250}}},
                      {"Declaro ademas que la Empresa se encuentra a paz y salvo conmigo por los "
                       "conceptos anteriormente descritos al igual que por toda clase de "
                       "prestaciones legales y extralegales.",
                       {{4, 1, 83}, {5, 84, 166}, {6, 167, 249}}}}},
      {.code = "SU",
       .lines =
           {{4,
             "Constancia. - Se hace constar expresamente lo siguiente: 1 -Que el patrono ha "
             "incorporado en la anterior liquidación,"},
            {5,
             "en lo pertinente, la totalidad de los valores correspondientes a salarios, "
             "extras, recargo nocturno, descansos "},
            {6,
             "remunerados, cesantías, vacaciones, auxilios por enfermedad, accidentes de "
             "trabajo, primas, calzado, overoles, aux de "},
            {7,
             "transporte y, en general todo concepto relacionado con salarios, prestaciones o "
             "indemnizaciones que tengan por causa"},
            {8,
             "el contrato de trabajo que se ha extinguido. 2- Que no obstante la anterior "
             "declaración, se hace constar por las partes"},
            {9,
             "que con el pago de la suma de dinero que hace referencia la presente "
             "liquidación, queda transada cualquier diferencia"},
            {10,
             "relativa al contrato de trabajo que ha quedado terminado, pues ha sido su común "
             "animo transar definitivamente, como"},
            {11,
             "en efecto se transa, todo reclamo pasado, presente o futuro que tenga por causa "
             "el mencionado contrato. Por"},
            {12,
             "consiguiente, esta transacción tiene como efecto la exinción de las obligaciones "
             "provenientes de la relación laboral  que"},
            {13,
             "existió entre el patrono y el trabajador quienes recíprocamente se declaran paz "
             "y salvo por los conceptos expresados,"},
            {14,
             "excepto cuanto a derechos ciertos e indiscutibles del trabajador que, por "
             "cualquier circunstancia, estén pendientes de"},
            {15,
             "reconocimiento o pago. (Art. 15, CST). 3 - Se deja constancia, que el trabajador "
             "se le dio orden para el examen médico"},
            {16,
             "de egreso. 4- El trabajador a la suscripción del presente documento autoriza el "
             "descuento de los días en que no laboró."}},
       .paragraphs = {{"Recibí A satisfación de {company} la suma de {amount} {words}",
                       {{1, 1, 83}, {2, 84, 167}, {3, 168, 251}}}}},
      {.code = "ET",
       .clear_all = true,
       .lines =
           {{4,
             "concepto de salarios, prestaciones sociales legales y extralegales, vacaciones, "
             "aportes al "},
            {5,
             "sistema integral de la seguridad social y en general por toda acreencia derivada "
             "de la relación "},
            {6,
             "de trabajo que existió entre las partes. De la misma manera el trabajador "
             "reconoce y autoriza "},
            {7,
             "las deducciones realizadas a la presente liquidación, de conformidad con el "
             "artículo 149 del "},
            {8, "Código Sustantivo del Trabajo."}},
       .paragraphs = {{"El trabajador recibe a satisfacción la suma de {words} M/CTE {amount_et} "
                       "declarando a PAZ Y SALVO a la compañía {company} ,por ",
                       {{1, 1, 83}, {2, 84, 167}, {3, 168, 254}}}}},
  };
  return v;
}

std::string exam_sentence(std::string_view exam) {
  if (exam == "S") return "Asi como tambien con los examenes medicos por retiro.";
  if (exam == "E")
    return "La empresa se puso a disposición para la orden de examen médico de retiro.";
  return "";
}

// The text with each {name} replaced by its value; a line holds 255 characters.
std::string expand(std::string_view text, const ClosingValues& v) {
  const std::pair<std::string_view, std::string> names[] = {
      {"{company}", v.company},
      {"{company_head}", rt::sub(v.company, 1, 23)},
      {"{company_tail}", rt::clip(rt::sub(v.company, 24, 255))},
      {"{amount}", v.amount},
      {"{amount_et}", v.amount_et},
      {"{words}", v.words},
      {"{title}", v.title},
      {"{names}", v.names},
      {"{document}", v.document},
      {"{exam}", exam_sentence(v.exam)},
  };
  // The text is read once from left to right and inserted values are not read again, so a brace
  // inside a company or worker name is printed as it is.
  std::string out;
  while (!text.empty()) {
    const size_t open = text.find('{');
    // With no brace left, open is npos and this takes the whole remainder, after which the loop
    // ends.
    out += text.substr(0, open);
    if (open == std::string_view::npos) break;
    text.remove_prefix(open);
    bool matched = false;
    for (const auto& [name, value] : names) {
      // substr stops at the end of the text, so a remainder shorter than the key compares unequal
      // instead of reading past it.
      if (text.substr(0, name.size()) != name) continue;
      out += value;
      text.remove_prefix(name.size());
      matched = true;
      break;
    }
    // A brace that starts no known name is kept as plain text. Stepping over that one character is
    // also what moves the loop on; otherwise the same brace would be found forever.
    if (!matched) out += text.front(), text.remove_prefix(1);
  }
  // The limit applies after the values are in, and to whole paragraphs too. The cuts in the table
  // end at 254 or earlier, so they stay inside it.
  return rt::cut(out, 255);
}

}  // namespace

// Works in layers, each overwriting the one before: common lines, examination sentence, then the
// variant's paragraphs and lines. The order of these steps decides which text wins on a shared
// line number.
ClosingLines closing_lines(std::string_view variant, const ClosingValues& v) {
  ClosingLines lines;
  for (const Line& l : kCommon) lines[l.number - 1] = expand(l.text, v);
  lines[6] = exam_sentence(v.exam);
  for (const Variant& var : variants()) {
    // A code that matches no entry skips every pass and leaves the common lines as they are.
    if (variant != var.code) continue;
    // Empties all sixteen lines, the examination sentence included. "ET" then fills 1 to 8, and 9
    // to 16 stay empty.
    if (var.clear_all) lines = {};
    for (const Paragraph& p : var.paragraphs) {
      const std::string whole = expand(p.text, v);
      // Both ends of a cut count, hence the + 1: {2, 84, 167} takes 167 - 84 + 1 = 84 characters
      // from position 84 and stores them at index 1. The next cut starts at 168, so no character
      // is lost or doubled between lines.
      for (const Cut& c : p.cuts) lines[c.number - 1] = rt::sub(whole, c.from, c.to - c.from + 1);
    }
    // Single lines come after the paragraphs and would win if both named the same number. In the
    // present table they don't overlap: "F" cuts 1 to 6 and lists 7 and 8.
    for (const Line& l : var.lines) lines[l.number - 1] = expand(l.text, v);
  }
  return lines;
}

}  // namespace documents
