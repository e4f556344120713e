/*
 * Reads module files whole into memory, and parses a module from a text already held.
 */
#include "bench/modules.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/file_module_source.h"
#include "engine/module_reader.h"

namespace bench {

std::vector<ModuleText> module_texts(const std::filesystem::path& root) {
  std::vector<ModuleText> out;
  std::error_code ec;
  // With the error code, a missing folder gives an empty list instead of an exception.
  for (auto& e : std::filesystem::directory_iterator(root / engine::kContentFolder, ec)) {
    if (!e.is_regular_file() || e.path().extension() != engine::kModuleExtension) continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    out.push_back({e.path().stem().string(), s.str()});
  }
  // Directory order is unspecified; sorting keeps runs comparable.
  std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return out;
}

// Ignores the name asked for and parses the text anew on each call.
std::shared_ptr<const engine::Module> TextModuleSource::load(const std::string&) {
  engine::KindRegistry none;
  return engine::read_module(text_, "bench", none).module;
}

}  // namespace bench
