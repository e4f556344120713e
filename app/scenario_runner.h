// Runs scenario files headless: one command a line, `#` starts a comment.
#pragma once
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct ScenarioTotals {
  int passed = 0;
  int failed = 0;
};

struct ScenarioOptions {
  std::filesystem::path root;  // the program's folder
  bool trace = false;
};

// Scenario files larger than this are refused unread.
constexpr std::uint64_t kMaxScenarioFileSize = std::uint64_t{8} << 20;

// Prints one line per failed expectation (file:line: …) to `out`. A file that
// is not a regular file of at most kMaxScenarioFileSize bytes is one failure.
ScenarioTotals run_scenario_file(const std::string& file, const ScenarioOptions& options, std::ostream& out);

}  // namespace app
