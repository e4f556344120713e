/*
 * Takes the module files of a folder through reading, the engine's check and the picture check,
 * printing a line for each problem and counting it. A file that gives no module skips the steps
 * that need one, and the next file follows. run_check picks this or the page check and sends the
 * lines of either through a FaultLines buffer.
 */
#include "check/check_command.h"

#include <algorithm>
#include <vector>

#include "check/layout_check.h"
#include "check/picture_check.h"
#include "engine/file_module_source.h"
#include "engine/module_check.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"
#include "session/fault_lines.h"

namespace check {

int check_module_folder(const std::filesystem::path& folder, std::ostream& out) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    out << folder.string() << ": not a folder\n";
    return 1;
  }
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == engine::kModuleExtension) files.push_back(entry.path());
  // A directory is listed in no set order; sorting keeps the report the same from run to run.
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    out << folder.string() << ": holds no module file (*" << engine::kModuleExtension << ")\n";
    return 1;
  }
  int problems = 0;
  // Modules lie in the Content folder of the program's folder.
  PictureCheck pictures(folder / "..");
  for (auto& path : files) {
    std::string name = path.filename().string();
    std::string error;
    auto text = engine::read_module_file(path, error);
    if (!text) {
      out << name << ":0: " << error << "\n", ++problems;
      continue;
    }
    auto result = engine::read_module(*text, name, kinds);
    for (auto& e : result.errors) out << e << "\n", ++problems;
    // Errors alone do not end the work on a file: if a module came out, its name, contents and
    // pictures are checked too.
    if (!result.module) continue;
    if (result.module->name + engine::kModuleExtension != name)
      out << name << ":1: the module is named " << result.module->name << ", the file " << name << "\n", ++problems;
    for (auto& p : engine::check_module(*result.module)) out << p << "\n", ++problems;
    for (auto& p : pictures.check(*result.module)) out << p << "\n", ++problems;
  }
  return problems;
}

int run_check(const std::filesystem::path& folder, bool layout, std::ostream& out) {
  // Declared before the stream that writes to it, so that it is destroyed after it.
  session::FaultLines faults(out);
  std::ostream lines(&faults);
  return layout ? check_layout_folder(folder, lines) : check_module_folder(folder, lines);
}

}  // namespace check
