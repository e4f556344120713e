// The command line: course [MODULE] | list | check [DIR] | script FILE… |
// bench, each with --root DIR.
#pragma once
#include <filesystem>
#include <ostream>

namespace app {

// What `course bench` runs. The benchmarks are a library of their own that
// depends on this one, so the executable hands them in; without them,
// `course bench` is not a command.
using BenchCommand = int (*)(const std::filesystem::path& root, std::ostream& out);

int run_command_line(int argc, char** argv, BenchCommand bench = nullptr);

}  // namespace app
