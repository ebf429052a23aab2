// The header's image has fixed offsets (the audit keeps its first 1,500 bytes) and both
// records keep their field order, which SELECT * relies on.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/rt/date.h"
#include "suite/audit.h"
#include "shared/lqd.h"
#include "shared/lqe.h"

namespace {

// Adds up bytes() in fields() order, so a field's offset is the sum of the widths before it: CNS
// takes 4 bytes, which puts EMPLEADO at 4, and its 21 bytes put F_RETIRO at 25. The result is
// keyed by name, so two fields of one name would leave just the later offset.
std::map<std::string, int> offsets(const db::Record& r) {
  std::map<std::string, int> out;
  int at = 0;
  for (const db::Field* f : r.fields()) {
    out[f->name()] = at;
    at += f->bytes();
  }
  return out;
}

// Names are checked by position and offsets by name, so a field inserted, dropped, moved or
// resized shows at the first entry it disturbs. Widening EMPLEADO by one byte, for example, would
// move F_RETIRO from 25 to 26 and shift the rest with it.
TEST(LqeLayout, EveryFieldAtItsOffset) {
  // An entry's width is the gap to the next one: FCH_RETAUTO at 814 and CONVENIO at 822 leave 8
  // bytes for a date and a time. After a deliberate change of width, the difference has to be
  // added to all later entries.
  const std::vector<std::pair<std::string, int>> table = {
      {"CNS", 0},
      {"EMPLEADO", 4},
      {"F_RETIRO", 25},
      {"F_LIQ", 29},
      {"F_INGRESO", 33},
      {"TIEMP_SERV", 37},
      {"TIEMP_DSCTO", 45},
      {"SAL_BAS_MES", 53},
      {"CES_CON", 61},
      {"VLR_CES_PAR", 69},
      {"DIAS_P_C", 77},
      {"F_ANTG_C", 81},
      {"F_ULT_P_C", 85},
      {"POR_INT", 89},
      {"CES_PAGAR", 97},
      {"INT_PAGAR", 105},
      {"VLR_LIQUIDA", 113},
      {"ESTADO", 121},
      {"MOT_RETIRO", 123},
      {"PER_PRO_ULP", 126},
      {"F_ULP", 135},
      {"PER_PRO_ACUM", 139},
      {"FORMAPAGO", 148},
      {"N_CHEQUE", 165},
      {"BANCO", 174},
      {"SUCURSAL", 179},
      {"CTA_BCO_G", 200},
      {"NETO", 221},
      {"NRO_REL", 229},
      {"INDAFECTSS", 242},
      {"INDRELIQ", 244},
      {"F_RET_ANT", 246},
      {"F_RELIQUIDA", 250},
      {"DPTO", 254},
      {"CCOSTO", 275},
      {"SECCION", 296},
      {"AREA", 317},
      {"NIVEL", 338},
      {"UBICACION", 359},
      {"GRUPO", 380},
      {"SUBGRUPO", 401},
      {"PROYECTO", 422},
      {"CDG_CCF", 443},
      {"DIVISION", 448},
      {"SUBDIVISION", 469},
      {"REL_LABORAL", 490},
      {"REL_SINDICAL", 511},
      {"TP_CONTR", 532},
      {"SUCURSALAMA", 537},
      {"PRODUCTO", 558},
      {"TIPO_NOM", 579},
      {"CLASE_NOM", 584},
      {"CLASE_EMP", 589},
      {"OFICIO", 610},
      {"COMPANIA", 631},
      {"CNSFINANCIERO", 652},
      {"DESTINOFINANCIERO", 693},
      {"DOCUMENTO", 714},
      {"ANO", 735},
      {"MES", 740},
      {"FECHACTABLE", 743},
      {"F_SUSTITUCION", 747},
      {"DELACIA", 751},
      {"ALACIA", 772},
      {"CTA_BCO", 793},
      {"FCH_RETAUTO", 814},
      {"CONVENIO", 822},
      {"CPTCONVENIO", 843},
      {"CNSEMPZ", 874},
      {"OBSERVACION", 878},
      {"CNSMCP", 1134},
      {"DCTO_MCP", 1175},
      {"CNS_RELIQ", 1196},
      {"CNSFCTTER", 1200},
      {"NROCONTRATO", 1241},
      {"CDGCIA", 1262},
      {"MOT_RETIRO_2", 1283},
      {"TIPO_COTIZANTE", 1286},
      {"COL_EXT", 1307},
      {"EXTRANJERO", 1309},
      {"SUC_CIA", 1311},
      {"FCH_MDF", 1332},
      {"USUARIO", 1340},
      {"MCPCNS", 1371},
      {"CNSHSL", 1412},
      {"DETALLEMCP", 1416},
      {"CNSKWEB", 1672},
  };
  LQERecord lqe;
  // A different count ends the test here, because the loop indexes fields() up to the table's
  // size.
  ASSERT_EQ(lqe.fields().size(), table.size());
  const auto at = offsets(lqe);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_STREQ(lqe.fields()[i]->name(), table[i].first.c_str()) << "field " << i;
    EXPECT_EQ(at.at(table[i].first), table[i].second) << table[i].first;
  }
  EXPECT_EQ(lqe.image_size(), shared::kLqeImageSize);
  // CNSKWEB starts at 1672 and takes the last 4 bytes, which gives 1676. This measures the string
  // really built, where the line above asks the record for its size.
  EXPECT_EQ(lqe.image().size(), 1676u);
  EXPECT_TRUE(lqe.CNS.autonum());
}

// Reads raw bytes at offsets from the table above, which catches a wrong byte order that a check
// of sizes would pass. Numbers go low byte first: 258 is 1 * 256 + 2, so byte 0 holds 2 and byte 1
// holds 1.
TEST(LqeLayout, ImageBytesOfDatesTimesAndNumbers) {
  LQERecord lqe;
  lqe.CNS = 258;                                   // 02 01 00 00
  lqe.F_RETIRO = rt::date(3, 2, 2024);             // day, month, year as 16 bits
  // The table has FCH_RETAUTO as one field of 8 bytes, but its halves are set apart: the date
  // fills 814 to 817 and the time 818 to 821.
  lqe.FCH_RETAUTO_DATE = rt::date(12, 31, 2025);   // the group's date at 814
  lqe.FCH_RETAUTO_TIME = rt::time_of(13, 45, 30);  // and its time at 818
  const std::string img = lqe.image();
  // Plain char may be signed, and a byte such as 0xE8 would then turn negative and spoil the OR
  // that joins two bytes into a year.
  auto byte = [&](int i) { return static_cast<unsigned char>(img[i]); };
  EXPECT_EQ(byte(0), 2);
  EXPECT_EQ(byte(1), 1);
  EXPECT_EQ(byte(25), 2);
  EXPECT_EQ(byte(26), 3);
  // The shift binds tighter than the OR: 232 | (7 << 8) is 232 + 1792 = 2024.
  EXPECT_EQ(byte(27) | byte(28) << 8, 2024);
  EXPECT_EQ(byte(814), 31);
  EXPECT_EQ(byte(815), 12);
  EXPECT_EQ(byte(816) | byte(817) << 8, 2025);
  EXPECT_EQ(byte(818), 0);  // hundredths, seconds, minutes, hours
  EXPECT_EQ(byte(819), 30);
  EXPECT_EQ(byte(820), 45);
  EXPECT_EQ(byte(821), 13);
  EXPECT_EQ(byte(29), 0);  // F_LIQ without a date
}

TEST(LqeLayout, PaddingIsDeterministic) {
  // A text that was longer before leaves nothing behind its terminator.
  LQERecord a, b;
  // Both records end with the text 77, but a held 20 characters before. Old digits left after the
  // terminator would make the two images differ although the values are equal.
  a.EMPLEADO = "12345678901234567890";
  a.EMPLEADO = "77";
  b.EMPLEADO = "77";
  EXPECT_EQ(a.image(), b.image());
  const std::string img = a.image();
  // The length of 3 is given because a string built from the bare literal would stop at the zero
  // and lose the terminator under test.
  EXPECT_EQ(img.substr(4, 3), std::string("77\0", 3));
  // Text and terminator take 3 of EMPLEADO's 21 bytes; the other 18, from 7 to 24, must be zero.
  EXPECT_EQ(img.substr(7, 18), std::string(18, '\0'));
  // Accented text goes out one byte a character, so the offsets hold.
  a.OBSERVACION = "Liquidación";
  EXPECT_EQ(a.image().size(), 1676u);
  // OBSERVACION starts at 878 and nine letters come before the accented one. In UTF-8 that letter
  // takes two bytes, so the single 0xF3 shows that the image converts the text.
  EXPECT_EQ(static_cast<unsigned char>(a.image()[878 + 9]), 0xF3);  // ó in Latin-1
}

// The cut goes by bytes and not by whole fields. DETALLEMCP starts at 1416, so 1500 - 1416 = 84 of
// its 255 characters are kept, and CNSKWEB at 1672 falls outside altogether.
TEST(LqeLayout, AuditKeepsTheFirst1500Bytes) {
  LQERecord lqe;
  lqe.DETALLEMCP = std::string(255, 'x');
  lqe.CNSKWEB = 99;
  const std::string audit = suite::audit_image(lqe);
  ASSERT_EQ(audit.size(), 1500u);
  EXPECT_EQ(audit.substr(1416), std::string(84, 'x'));  // DETALLEMCP cut after 84 bytes
  EXPECT_EQ(audit, lqe.image().substr(0, 1500));
}

// Takes a record through the module's copy and back. The chosen fields lie at the start, in the
// middle and at the very end of the image, so a copy that stops early or slips by a field is
// noticed.
TEST(LqeLayout, ModuleCopyHasTheSameLayout) {
  LQERecord lqe;
  lqe.CNS = 7;
  lqe.EMPLEADO = "1001";
  lqe.OBSERVACION = "copia";
  lqe.CNSKWEB = 3;
  BCKLQE.set(BCKLQERecord(lqe));
  const BCKLQERecord copy = BCKLQE.get();
  // The copy goes by its own table name while its fields and bytes match the original's.
  EXPECT_STREQ(copy.table(), "BCKLQE");
  EXPECT_EQ(copy.image(), lqe.image());
  EXPECT_EQ(offsets(copy), offsets(lqe));
  LQERecord back;
  back.assign(copy);
  EXPECT_EQ(back.EMPLEADO.text(), "1001");
  EXPECT_EQ(back.CNSKWEB.value(), 3);
}

// Compares name, kind and width together, as one alone can miss a swap: NIVEL and SUCURSAL are
// both 21-byte strings and differ just in name. String widths include the terminator, so 21 bytes
// hold 20 characters.
TEST(LqdLayout, FieldsInOrder) {
  struct Col {
    const char* name;
    db::Kind kind;
    int bytes;
  };
  using K = db::Kind;
  const std::vector<Col> table = {
      {"CNS", K::Long, 4},
      {"CNS_LQE", K::Long, 4},
      {"EMPLEADO", K::CString, 21},
      {"F_RETIRO", K::Date, 4},
      {"CONCEPTO", K::CString, 5},
      {"VALOR", K::Real, 8},
      {"HORAS", K::Real, 8},
      {"SAL_PRO", K::Real, 8},
      {"DIAS_PORC", K::Real, 8},
      {"N_PRESTAMO", K::CString, 13},
      {"SALDO", K::Real, 8},
      {"F_RELIQ", K::Date, 4},
      {"MANUAL_", K::CString, 2},
      {"DPTO", K::CString, 21},
      {"CCOSTO", K::CString, 21},
      {"SECCION", K::CString, 21},
      {"AREA", K::CString, 21},
      {"NIVEL", K::CString, 21},
      {"SUCURSAL", K::CString, 21},
      {"UBICACION", K::CString, 21},
      {"GRUPO", K::CString, 21},
      {"SUBGRUPO", K::CString, 21},
      {"PROYECTO", K::CString, 21},
      {"CDG_CCF", K::CString, 5},
      {"DIVISION", K::CString, 21},
      {"SUBDIVISION", K::CString, 21},
      {"SUC_CIA", K::CString, 21},
      {"REL_LABORAL", K::CString, 21},
      {"REL_SINDICAL", K::CString, 21},
      {"TP_CONTR", K::CString, 5},
      {"MONEDA", K::CString, 4},
      {"TASA", K::Real, 8},
      {"BASE", K::Real, 8},
      {"POR_BASE", K::Real, 8},
      {"SUCURSALAMA", K::CString, 21},
      {"PRODUCTO", K::CString, 21},
      {"TIPO_NOM", K::CString, 5},
      {"CLASE_NOM", K::CString, 5},
      {"CLASE_EMP", K::CString, 21},
      {"OFICIO", K::CString, 21},
      {"VLRANTERIOR", K::Real, 8},
      {"INDRELIQ", K::CString, 2},
      {"ESTADO", K::CString, 2},
      {"SALMES", K::Real, 8},
      {"COMPANIA", K::CString, 21},
      {"MCPCNS", K::CString, 41},
      {"NROASIENTO", K::CString, 41},
      {"CONVENIO", K::CString, 21},
      {"CPTCONVENIO", K::CString, 31},
      {"CNSEMPZ", K::Long, 4},
      {"CNS_RELIQ", K::Long, 4},
      {"VALOR_RELIQ", K::Real, 8},
      {"HORAS_RELIQ", K::Real, 8},
      {"CDGCIA", K::CString, 21},
      {"FCH_MDF", K::Stamp, 8},
      {"USUARIO", K::CString, 31},
      {"FECHA_INICIO", K::Stamp, 8},
      {"FECHA_FINAL", K::Stamp, 8},
      {"PORC_F_SOLIDARIDAD", K::Real, 8},
      {"PORC_F_SUBSISTENCIA", K::Real, 8},
      {"PORCENTAJE", K::Real, 8},
      {"TIPO_INCAPACIDAD", K::Byte, 1},
      {"VALOR_F_SOLIDARIDAD", K::Real, 8},
      {"VALOR_F_SUBSISTENCIA", K::Real, 8},
      {"SAL_INT", K::Byte, 1},
      {"DIAS", K::Real, 8},
      {"CNSFACES", K::Long, 4},
      {"CODIGO_FACES", K::CString, 21},
      {"CNSKWEB", K::Long, 4},
      {"CNSHSL", K::Long, 4},
  };
  LQDRecord lqd;
  ASSERT_EQ(lqd.fields().size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const db::Field* f = lqd.fields()[i];
    // Counts from 1 in the message, unlike the LQE test, which reports the index from 0.
    EXPECT_STREQ(f->name(), table[i].name) << "field " << i + 1;
    EXPECT_EQ(f->kind(), table[i].kind) << table[i].name;
    EXPECT_EQ(f->bytes(), table[i].bytes) << table[i].name;
  }
  EXPECT_TRUE(lqd.CNS.autonum());
  // The key begins with the employee and the retirement date (the browses' locator).
  const auto& key = lqd.LQDLLAVE.field_names();
  // Guards the two lookups below; further fields may follow in the key without failing the test.
  ASSERT_GE(key.size(), 2u);
  EXPECT_STREQ(key[0], "EMPLEADO");
  EXPECT_STREQ(key[1], "F_RETIRO");
}

TEST(LqeKeys, AsTheRegisterUsesThem) {
  LQERecord lqe;
  EXPECT_TRUE(lqe.LQELLAVE0.unique());
  ASSERT_EQ(lqe.LQELLAVE0.field_names().size(), 1u);
  EXPECT_STREQ(lqe.LQELLAVE0.field_names()[0], "CNS");
  ASSERT_EQ(lqe.LQELLAVE.field_names().size(), 2u);
  EXPECT_STREQ(lqe.LQELLAVE1.field_names()[0], "EMPLEADO");
  ASSERT_EQ(lqe.identity().size(), 1u);
  // Compares addresses, not values: identity() has to point at the CNS field of this very record.
  EXPECT_EQ(lqe.identity()[0], &lqe.CNS);
}

}  // namespace
