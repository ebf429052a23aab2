#pragma once
// What the line-form tests share: a company with an employee, concepts and structure values,
// a logged-in user with rights on the line forms, a script display, and the forms run by
// name on a thread of their own with the header (and line) a browse leaves them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/script_display.h"
#include "shared/lqd.h"
#include "shared/lqe.h"
#include "support/db_fixture.h"

namespace linetest {

inline constexpr const char* kAutomatic = "Wnld:FrmLQDRlq";
inline constexpr const char* kManual = "Wnld:FrmLQDRlqManual";
inline constexpr const char* kAgreement = "Wnld:FrmLQDCNV";

class LineFormTest : public dbtest::DbTest {
 public:
  void SetUp() override;
  void TearDown() override;

  static void concept_variable(const std::string& concept_code, const std::string& variable,
                               const std::string& value);
  // A header of E1 retired on 30/06/2024; returns its number.
  static int add_header(const std::function<void(LQERecord&)>& tweak = {});
  static int add_line(int header, const std::function<void(LQDRecord&)>& tweak = {});
  static void structure_index(const std::string& index, int per_company);
  static void structure_value(const std::string& index, const std::string& code,
                              const std::string& description, const std::string& company = {});
  // An index of the company's structure list.
  static void company_index(const std::string& company, const std::string& index);
  static void dependency(const std::string& parent, const std::string& parent_code,
                         const std::string& child, const std::string& child_code,
                         const std::string& company = "C1");

  static LQDRecord line(int cns);
  static int count(const std::string& table, const std::string& where = {});

  // The form registered under `name`, as a browse runs it on its thread: the header in LQE
  // and, for a change, deletion or view, the line in LQD. Returns the response.
  int line_form(const std::string& name, int request, int header_cns, int line_cns = 0);

  ui::ScriptDisplay& script() { return *script_; }
  void new_script() { script_ = std::make_unique<ui::ScriptDisplay>(); }

  // The messages shown so far, as "icon|caption|text".
  std::vector<std::string> messages() const;

 private:
  std::unique_ptr<ui::ScriptDisplay> script_ = std::make_unique<ui::ScriptDisplay>();
};

}  // namespace linetest
