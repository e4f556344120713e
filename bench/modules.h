// What the benchmarks read modules from: the module files of a program
// folder as texts, and a module source that serves one text it was given.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/player.h"

namespace bench {

struct ModuleText {
  std::string name;
  std::string text;
};

// Every module file in the folder's content folder, by name.
std::vector<ModuleText> module_texts(const std::filesystem::path& root);

// Serves the module written in `text`, read without kinds, for modules that
// a benchmark places directly (never through a load step).
class TextModuleSource : public engine::ModuleSource {
 public:
  explicit TextModuleSource(std::string text) : text_(std::move(text)) {}
  std::shared_ptr<const engine::Module> load(const std::string&) override;
  std::string loader() const override { return ""; }
  std::string request(const std::string&) const override { return ""; }

 private:
  std::string text_;
};

}  // namespace bench
