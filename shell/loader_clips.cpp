#include "shell/loader_clips.h"

#include "engine/build.h"
#include "engine/file_module_source.h"
#include "shell/module_list.h"

namespace shell {

namespace {

constexpr const char* kUnlistedLoaderClass = "Units_loder_unlisted";

// A loader clip stands still on its one frame; its frame-1 script stops it,
// makes the loader object and the request, and loads the module as its
// topmost child at its own origin.
std::shared_ptr<engine::ClassDef> loader_class(const std::string& cls, const std::string& module) {
  engine::build::ClassBuilder b(cls);
  b.steps(1, {engine::build::stop(), engine::build::load(module, "myLoader", "myRequest")});
  return b.finish();
}

}  // namespace

std::shared_ptr<const engine::Module> make_loader_module() {
  auto m = std::make_shared<engine::Module>();
  m->name = "shell";
  m->file = "shell";
  for (auto& row : module_list()) m->classes[row.loader_class] = loader_class(row.loader_class, row.module);
  m->classes[kUnlistedLoaderClass] = loader_class(kUnlistedLoaderClass, unlisted_module().module);
  m->root = module_list().front().loader_class;
  return m;
}

std::string loader_class_for(const std::string& module) {
  if (auto row = find_module(module)) return row->loader_class;
  if (module == unlisted_module().module) return kUnlistedLoaderClass;
  return "";
}

namespace {

// A module outside the course (a test fixture) gets a loader clip of its own,
// made the same way as the list's.
std::shared_ptr<const engine::Module> extra_loader(const std::string& module, std::string& cls) {
  auto m = std::make_shared<engine::Module>();
  cls = "Units_loder_" + module;
  m->name = "shell";
  m->file = "shell";
  m->classes[cls] = loader_class(cls, module);
  m->root = cls;
  return m;
}

}  // namespace

ModuleStage::ModuleStage(engine::Player& player) : player_(player), loaders_(make_loader_module()) {}

bool ModuleStage::show(const std::string& module) {
  if (!engine::valid_module_name(module)) return false;
  std::string cls = loader_class_for(module);
  auto loaders = loaders_;
  if (cls.empty()) loaders = extra_loader(module, cls);
  leave();
  current_ = module;
  loader_ = player_.place(player_.stage(), loaders, cls, cls, 0, 0);
  return true;
}

void ModuleStage::leave() {
  if (loader_) player_.remove(*loader_);
  loader_.reset();
  current_.clear();
}

engine::Object* ModuleStage::module_root() const {
  if (!loader_ || loader_->children.empty()) return nullptr;
  return loader_->children.back().get();
}

}  // namespace shell
