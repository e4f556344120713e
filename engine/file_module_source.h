// Loads modules from "Content/<module>.yaml" through the host, a fresh read
// and a fresh definition at every call.
#pragma once
#include <functional>

#include "engine/host.h"
#include "engine/kinds.h"
#include "engine/module_reader.h"
#include "engine/player.h"

namespace engine {

inline constexpr const char* kModuleExtension = ".yaml";

class FileModuleSource : public ModuleSource {
 public:
  FileModuleSource(Host& host, const KindRegistry& kinds) : host_(host), kinds_(kinds) {}
  std::shared_ptr<const Module> load(const std::string& module_name) override;

  // Told of every file that fails to read (the player itself says nothing).
  std::function<void(const std::vector<std::string>&)> on_errors;

 private:
  Host& host_;
  const KindRegistry& kinds_;
};

// A module name is lower case letters, digits and underscores; anything else
// never reaches the file system.
bool valid_module_name(const std::string& name);

}  // namespace engine
