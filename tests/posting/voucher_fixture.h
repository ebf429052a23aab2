#pragma once
// A posting run's state over a small chart of accounts, for the voucher steps: accounts in
// the book with the indices they require, their relations, and voucher texts of the run.
#include <filesystem>
#include <string>
#include <vector>

#include "posting/posting_fixture.h"
#include "settlement/account_lookups.h"
#include "settlement/step_context.h"

namespace postingtest {

inline constexpr const char* kBook = "LN";

class VoucherTest : public dbtest::DbTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An account of the chart and of the company's book (unless in_book is false), requiring
  // the indices named (CUI rows).
  static void account(const std::string& cuenta, const std::vector<std::string>& indices = {},
                      bool in_book = true);
  // A relation of the account to a module (PUCR), with its voucher-type pattern.
  static void relation(const std::string& cuenta, const std::string& module,
                       const std::string& pattern = "", const std::string& imputation = "");
  // A voucher text of the settlement: account, sign, amount, cost centre and third party.
  posting::McptxtEntry& text(const std::string& cuenta, const std::string& tipo, double valor,
                             const std::string& ccosto = "CC1", const std::string& tercero = "T1",
                             const std::string& type = "LQ");
  // The lines of the run's voucher text file so far, as written (255 characters each).
  std::vector<std::string> det_lines();
  static std::string scalar(const std::string& sql);

  std::filesystem::path dir_;
  RecordingOutput out;
  shared::VoucherFile det;
  RecordingSteps steps;
  posting::Run run{out, det, steps};
  settlement::StepContext& ctx{run};
  posting::AccountLookups accounts;
};

}  // namespace postingtest
