// Runs scenario files headless: one command a line, `#` starts a comment.
#pragma once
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

// Prints one line per failed expectation (file:line: …) to `out`.
ScenarioTotals run_scenario_file(const std::string& file, const ScenarioOptions& options, std::ostream& out);

}  // namespace app
