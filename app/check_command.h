// `course check`: validates every module file of a folder.
#pragma once
#include <filesystem>
#include <ostream>

namespace app {

// Prints one line per problem; returns the number of problems.
int check_module_folder(const std::filesystem::path& folder, std::ostream& out);

}  // namespace app
