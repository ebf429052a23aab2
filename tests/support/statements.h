#pragma once
// Statements of a test's set-up and the counts its checks read, on the process's database.
#include <string>

namespace testsupport {

// Runs the statement; a failure fails the test with the engine's text.
void exec(const std::string& sql);

// The number the query returns, whole (0 when it returns none).
long long count(const std::string& sql);

// The rows of table that where selects (all of them when where is empty); a failing query
// fails the test.
long long count_rows(const std::string& table, const std::string& where = {});

}  // namespace testsupport
