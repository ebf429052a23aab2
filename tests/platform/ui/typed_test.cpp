// What a user types is read with its picture; text that cannot go into the variable says why.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/value.h"

namespace {

TEST(Typed, RefusesWhatThePictureCannotHold) {
  struct Case {
    std::string typed;
    const char* picture;
    bool numeric;
    const char* says;  // nullptr: accepted
  };
  const Case cases[] = {
      {"30.06.2024", "@d6.", true, nullptr},
      {"", "@d6.", true, nullptr},
      {"   ", "@d6.", true, nullptr},
      {"31.02.2026", "@d6.", true, "\"31.02.2026\" no es una fecha válida"},
      {"99.99.9999", "@d6.", true, "no es una fecha válida"},
      {"01.01.0000", "@d6.", true, "no es una fecha válida"},
      {"20240230", "@d12", false, "no es una fecha válida"},  // a date kept as text
      {"25:00", "@t1", true, "no es una hora válida"},
      {"1,234.50", "@n-16.2", true, nullptr},
      {"-999999999.99", "@n-16.2", true, nullptr},
      {"-9999999999.99", "@n-16.2", true, "no cabe"},
      {std::string(26, '9'), "@n-16.2", true, "no cabe en el formato @n-16.2"},
      {std::string(100000, '9'), "@n-16.2", true, "no es un número válido"},
      {std::string(100000, '9'), "", true, "no es un número válido"},
      {std::string(100000, '9'), "@s20", false, nullptr},  // text is text
      {" -12.5 ", "", true, nullptr},
      {".5", "@n-16.2", true, nullptr},
  };
  // Texts that are no number are refused, with or without a number picture, never read as 0.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  for (const char* none : {"inf", "NaN", "1e309", "0x10", "-", ".", "1e5", "--1"})
    for (const char* picture : {"@n-16.2", "@n9", ""})
      all.push_back({none, picture, true, "no es un número válido"});
  for (const Case& c : all) {
    SCOPED_TRACE(c.typed.substr(0, 30) + " " + c.picture);
    const auto problem = ui::typed_problem(c.typed, c.picture, c.numeric);
    if (!c.says) {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
  }
}

}  // namespace
