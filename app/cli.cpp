/*
 * Turns the program's arguments into one call and an exit code. Options are taken out first,
 * wherever they stand; what remains is a command word with its arguments, or a module to open in
 * the window. Arguments that fit no form end in the usage text and code 2, while problems found by
 * a check or a script give 1.
 */
#include "app/cli.h"
#include "engine/file_module_source.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "check/check_command.h"
#include "session/folder_host.h"
#include "app/scenario_runner.h"
#include "app/window_command.h"
#include "shell/module_list.h"

namespace app {

namespace {

int usage() {
  std::cerr << "usage: course [--root DIR] [MODULE | list | check [--layout] [DIR] | script [--trace] FILE... | bench]\n";
  return 2;
}

int list_modules() {
  for (auto& row : shell::module_list())
    std::cout << row.position << "\t" << row.module << "\t" << row.loader_class << "\n";
  auto& u = shell::unlisted_module();
  std::cout << "-\t" << u.module << "\t(not in the list; offered after row " << u.after_position << ")\n";
  return 0;
}

}  // namespace

int run_command_line(int argc, char** argv, BenchCommand bench) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::filesystem::path root = session::executable_folder();
  bool trace = false;
  std::vector<std::string> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--root") {
      // The word after --root is taken as the folder whatever it looks like, and a later --root
      // replaces an earlier one.
      if (i + 1 >= args.size()) return usage();
      root = args[++i];
    } else if (args[i] == "--trace") {
      trace = true;
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.empty()) return run_window(root, "");
  const std::string& cmd = rest[0];
  if (cmd == "list") return rest.size() == 1 ? list_modules() : usage();
  if (cmd == "check") {
    bool layout = rest.size() > 1 && rest[1] == "--layout";
    // `check --layout d` has its folder at index 2, `check d` at index 1.
    size_t dir_at = layout ? 2 : 1;
    if (rest.size() > dir_at + 1) return usage();
    std::filesystem::path dir = rest.size() > dir_at ? std::filesystem::path(rest[dir_at]) : root / engine::kContentFolder;
    // Folded to 0 or 1 because an exit status keeps only eight bits: 256 would read as success.
    return check::run_check(dir, layout, std::cout) == 0 ? 0 : 1;
  }
  if (cmd == "script") {
    if (rest.size() < 2) return usage();
    ScenarioTotals all;
    for (size_t i = 1; i < rest.size(); ++i) {
      auto t = run_scenario_file(rest[i], ScenarioOptions{root, trace}, std::cout);
      all.passed += t.passed;
      all.failed += t.failed;
    }
    std::cout << all.passed << " passed, " << all.failed << " failed\n";
    return all.failed == 0 ? 0 : 1;
  }
  if (cmd == "bench") return rest.size() == 1 && bench ? bench(root, std::cout) : usage();
  // An empty argument passes this test too and opens the window as if no module were named.
  if (rest.size() == 1 && cmd.find('/') == std::string::npos && cmd[0] != '-') return run_window(root, cmd);
  return usage();
}

}  // namespace app
