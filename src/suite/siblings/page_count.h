#pragma once
// CONTEOPAGINAS: the suite's count of printed pages. Each call records one page of a finished
// report (its image file, or blank when none was written, the report's number of pages and
// the page's number), for the suite's tally of what the users print.
#include <string>
#include <string_view>
#include <vector>

namespace zef55 {

struct CountedPage {
  std::string file;
  int total = 0;
  int page = 0;
};

// The pages counted so far in this process, oldest first (the most recent 100,000).
std::vector<CountedPage> counted_pages();
void clear_counted_pages();

}  // namespace zef55

void CONTEOPAGINAS(std::string_view page_file, int total, int page);
