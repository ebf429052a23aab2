#pragma once
// Small file helpers. None of them throws and none changes the current directory.
#include <cstdint>
#include <string>
#include <string_view>

namespace os {

bool exists(const std::string& path);
// A regular file (after links) that this process may read.
bool is_readable_file(const std::string& path);
// True when the file is gone afterwards (also when it was not there); false when it could not
// be removed.
bool remove(const std::string& path);
// Size in bytes, or -1 when there is no such file.
std::int64_t size(const std::string& path);
// Creates a new, empty file with a unique name in folder ("prefix" + random + suffix) and
// returns its path; empty when it could not be created. The file is the caller's to remove.
std::string temp_file(const std::string& folder, std::string_view prefix = "tmp",
                      std::string_view suffix = {});

}  // namespace os
