#pragma once
// A small family of window procedures written on the framework as the module's are: a
// browse of headers with the lines of the highlighted header below, a header form and a
// line form, run as the browse's update procedures 1 and 2.
#include <string>
#include <vector>

#include "platform/ui/list.h"

namespace proof {

// Knobs the tests turn; each procedure thread reads its own copy.
struct Options {
  std::string suffix;                        // added to every window id ("TBRW" + suffix ...)
  size_t page = 10;                          // rows of the header list
  bool skip_x = false;                       // headers in state 'X' are left out in code
  bool refuse_lines = false;                 // the lines filter names a column that does not exist
  std::string header_filter;                 // the header list's SQL filter
  int request = 0;                           // GlobalRequest the browse is opened with
  std::vector<ui::Row>* exported = nullptr;  // "?EXPORT" puts every header row here
};

// The browse window "TBRW"; returns its response.
int Browse(const Options& options);
// The forms, on their own, with GlobalRequest set by the caller.
int HeaderForm();
int LineForm();

}  // namespace proof
