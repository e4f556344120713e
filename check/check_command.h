// `course check`: validates every module file of a folder.
#pragma once
#include <filesystem>
#include <ostream>

namespace check {

// Prints one line per problem; returns the number of problems.
int check_module_folder(const std::filesystem::path& folder, std::ostream& out);

// `course check [--layout] [DIR]`: the files' check, or with `--layout` the
// check of the pages they draw (layout_check.h); the same count. Past the
// first hundred lines only a count of the rest is printed.
int run_check(const std::filesystem::path& folder, bool layout, std::ostream& out);

}  // namespace check
