// Table-access objects: a row read again for a change, failures recorded with the error
// reporter, relations opened and closed together.
#include <gtest/gtest.h>

#include "platform/framework/error.h"
#include "platform/framework/file_manager.h"
#include "platform/framework/relation_manager.h"
#include "platform/rt/date.h"
#include "proof_fixture.h"
#include "test_tables.h"

// Numbered by the database, with no key over the number.
KLLD_RECORD_BEGIN(TNK)
KLLD_AUTONUM(CNS)
KLLD_CSTRING(TEXTO, 11)
KLLD_RECORD_END(TNK)
KLLD_TABLE_DEFINE(TNK)

namespace proof {
namespace {

TEST_F(ProofTest, ARowHandedOverIsReadAgainBeforeItChanges) {
  for (const char* t : {"uno", "dos"}) {
    TNK.clear();
    TNK.TEXTO = t;
    ASSERT_TRUE(TNK.add());
  }
  fw::FileManager& f = fw::Access(TNK);
  EXPECT_EQ(f.IdentityKey(), nullptr);
  // A copy of the first row, as a list hands it over: no table position of its own.
  TNK.clear();
  TNK.CNS = 1;
  TNK.TEXTO = "otro";
  ASSERT_TRUE(f.FetchCurrent());  // by a statement: the table has no key over its number
  EXPECT_EQ(TNK.TEXTO.text(), "uno");
  TNK.TEXTO = "cambiado";
  EXPECT_EQ(f.Update(), fw::Level::Benign);
  EXPECT_EQ(count_rows("TNK", "TEXTO = 'cambiado' AND CNS = 1"), 1);
  TNK.CNS = 99;
  EXPECT_FALSE(f.FetchCurrent());
  EXPECT_EQ(TNK.CNS, 99);  // unchanged

  // The header table has a key over its number.
  EXPECT_STREQ(fw::Access(THD).IdentityKey()->name(), "THDLLAVE0");
}

TEST_F(ProofTest, AFailedWriteIsRecordedWithTheErrorReporter) {
  add_header("E1", "Ana", rt::date(6, 30, 2024));
  fw::ErrorClass errors;
  script.answer("Ya existe", ui::Ok);
  on_thread([&] {
    errors.Init();
    fw::SetErrorsForAll(&errors);  // those made later too
    THD.clear();
    THD.EMPLEADO = "E1";
    THD.F_RETIRO = rt::date(6, 30, 2024);
    EXPECT_EQ(fw::Access(THD).Insert(), fw::Level::Notify);
    EXPECT_EQ(errors.ErrorCode(), db::kDuplicate);
    fw::SetErrorsForAll(nullptr);
  });
  ASSERT_TRUE(script.ok()) << script.report();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].request.caption, "Registro Duplicado");
}

TEST_F(ProofTest, ARelationOpensAndClosesItsRelatedTables) {
  fw::RelationManager& headers = fw::Relate(THD);
  fw::RelationManager& lines = fw::Relate(TLN);
  fw::RelationManager& concepts = fw::Relate(TCP);
  headers.AddRelation(lines, {{&THD.EMPLEADO, &TLN.EMPLEADO}});
  lines.AddRelation(concepts);
  ASSERT_NE(lines.LinksTo(headers), nullptr);
  EXPECT_EQ(lines.LinksTo(headers)->at(0).mine, &TLN.EMPLEADO);  // seen from the other side
  headers.Open();
  EXPECT_EQ(fw::Access(TLN).Opened(), 0);
  headers.Open(true);
  EXPECT_EQ(fw::Access(THD).Opened(), 2);
  EXPECT_EQ(fw::Access(TLN).Opened(), 1);
  EXPECT_EQ(fw::Access(TCP).Opened(), 1);
  headers.Close();
  EXPECT_EQ(fw::Access(TCP).Opened(), 0);
  headers.Close();
  EXPECT_EQ(fw::Access(THD).Opened(), 0);
}

}  // namespace
}  // namespace proof
