/*
 * Gives voucher tests a clean starting point: registered tables, an output folder of their own, an
 * open voucher file, a fixed date and a March 2026 period. The helpers then insert accounts and
 * their relations through shared table records, or put pending texts into the run's MCPTXT. Those
 * records keep their fields between calls, so they are cleared before being filled. Tests read
 * results back through the voucher file's lines or a single SQL value.
 */
#include "posting/voucher_fixture.h"

#include <unistd.h>

#include "platform/db/scalar.h"
#include "platform/rt/text.h"
#include "shared/module_globals.h"
#include "suite/tables.h"
#include "support/fixture/settlements.h"
#include "support/run_logs.h"

namespace postingtest {

void VoucherTest::SetUp() {
  DbTest::SetUp();
  if (IsSkipped()) return;
  suite::register_tables();
  dir_ = std::filesystem::temp_directory_path() /
         ("klld-voucher-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Removes what an interrupted run with the same process id and test name may have left.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  shared::set_output_folder(dir_.string());
  ASSERT_TRUE(det.recreate(out, "COMPROBANTE.TXT")) << det.error();
  // Drops anything logged while the file was opened, so tests see their own lines.
  out.lines.clear();
  GLO.CIAUSR = fixture::kCompany;
  GLO.TRCINDICECIA = "";
  GLO.USUARIO = "USR";
  rt::fix_today(rt::date(3, 20, 2026));
  run.settings.NativaMCH = 1;
  run.settings.CONTNIIF = "N";
  run.book = kBook;
  CPC.clear();
  CPC.COMPANIA = fixture::kCompany;
  CPC.ANO = "2026";
  CPC.MES = "03";
  CPC.F_INICIAL = rt::date(3, 1, 2026);
  CPC.F_FINAL = rt::date(3, 31, 2026);
  CPR.clear();
  CPR.TIPO_NOM = "01";
  CPR.CLASE_NOM = "02";
}

void VoucherTest::TearDown() {
  rt::fix_today(0);
  // The path is still empty when SetUp returned early on a skip.
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::vector<std::string> VoucherTest::det_lines() {
  // Buffered lines must reach the disk before the file is read.
  EXPECT_TRUE(det.flush());
  return testsupport::lines_of_file(det.file());
}

std::string VoucherTest::scalar(const std::string& sql) {
  // The "?" keeps a query without a value apart from one that returns empty text.
  return rt::clip(db::scalar(sql).value_or("?"));
}

void VoucherTest::account(const std::string& cuenta, const std::vector<std::string>& indices,
                          bool in_book) {
  PUC.clear();
  PUC.CUENTA = cuenta;
  PUC.CNSPUC = cuenta;
  ASSERT_TRUE(PUC.add()) << PUC.driver_error();
  // Passing false leaves an account that exists in PUC but has no row for the book.
  if (in_book) {
    CUE.clear();
    CUE.COMPANIA = fixture::kCompany;
    CUE.CUENTA = cuenta;
    CUE.LIBRO = kBook;
    ASSERT_TRUE(CUE.add()) << CUE.driver_error();
  }
  int n = 0;
  for (const std::string& name : indices) {
    CUI.clear();
    CUI.COMPANIA = fixture::kCompany;
    CUI.CUENTA = cuenta;
    // Indices are numbered from 1 in list order, so two names get "1" and "2".
    CUI.INDICE = std::to_string(++n);
    CUI.NOMBRE = name;
    ASSERT_TRUE(CUI.add()) << CUI.driver_error();
  }
}

void VoucherTest::relation(const std::string& cuenta, const std::string& module,
                           const std::string& pattern, const std::string& imputation) {
  PUCR.clear();
  PUCR.CUENTA = cuenta;
  PUCR.INDMODULO = module;
  PUCR.COMPROBANTE = pattern;
  PUCR.IMPUTACION = imputation;
  ASSERT_TRUE(PUCR.add()) << PUCR.driver_error();
}

// Returns the entry kept in the map, not the local copy, so a test can adjust it afterwards.
posting::McptxtEntry& VoucherTest::text(const std::string& cuenta, const std::string& tipo,
                                        double valor, const std::string& ccosto,
                                        const std::string& tercero, const std::string& type) {
  posting::McptxtKey k;
  k.COMPROBANTE = type;
  k.CUENTA = cuenta;
  k.CCOSTO = ccosto;
  k.IDTERCERO = tercero;
  k.TIPO = tipo;
  posting::McptxtEntry e;
  e.VALOR = valor;
  e.DETALLEMCH = "Liquidacion " + cuenta;
  e.DOCUMENTO = "doc1";
  e.FECHACTABLE = rt::date(3, 20, 2026);
  run.MCPTXT.merge(k, e);
  for (auto& [key, entry] : run.MCPTXT)
    if (key == k) return entry;
  throw std::logic_error("text not kept");
}

}  // namespace postingtest
