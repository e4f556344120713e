// The loader clips: one class per row of the module list, all alike but for
// the module they load, and the shell's placement of them on the stage.
#pragma once
#include <memory>
#include <string>

#include "engine/definition.h"
#include "engine/player.h"

namespace shell {

// The shell's own module: the loader clip classes of every row, plus one for
// the module the list leaves out.
std::shared_ptr<const engine::Module> make_loader_module();

// The loader class that loads `module`; empty when the shell has none.
std::string loader_class_for(const std::string& module);

// Shows one module at a time: placing a module removes the loader clip
// placed before (its sounds play on) and places the module's loader clip,
// which reads a fresh copy of the module.
class ModuleStage {
 public:
  explicit ModuleStage(engine::Player& player);
  // Modules of the list use their row's loader clip; any other valid module
  // name (a test fixture) a loader clip made alike. False for a name that
  // is not a module name.
  bool show(const std::string& module);
  void leave();
  const std::string& current() const { return current_; }
  // The loaded module's root timeline, or nothing when the loader is empty.
  engine::Object* module_root() const;
  engine::Object* loader() const { return loader_.get(); }

 private:
  engine::Player& player_;
  std::shared_ptr<const engine::Module> loaders_;
  std::shared_ptr<engine::Object> loader_;
  std::string current_;
};

}  // namespace shell
