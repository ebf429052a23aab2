#pragma once
// Running a program with its arguments, each passed apart (never through a shell, so no
// character of an argument can run a command). The program gets no input, and none of the
// caller's open files beyond its standard output and error.
#include <chrono>
#include <string>
#include <vector>

namespace os {

// The exit status of a program that could not be started (not installed, not executable).
inline constexpr int kCommandNotFound = 127;

// Runs argv[0] (looked up on PATH unless it holds a '/') with the rest as its arguments and
// returns its exit status (0-255), kCommandNotFound when it cannot be run, -1 when it died by
// a signal or argv is empty. A program still running after `wait` is left to run (and reaped
// later) and counts as done (0).
int run_command(const std::vector<std::string>& argv,
                std::chrono::milliseconds wait = std::chrono::seconds(5));

}  // namespace os
