#include "engine/file_module_source.h"

namespace engine {

bool valid_module_name(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::shared_ptr<const Module> FileModuleSource::load(const std::string& module_name) {
  if (!valid_module_name(module_name)) return nullptr;
  std::string path = "Content/" + module_name + kModuleExtension;
  auto text = host_.read_file(path);
  if (!text) return nullptr;
  ReadResult r = read_module(*text, path, kinds_);
  if (!r.errors.empty() && on_errors) on_errors(r.errors);
  return r.module;
}

}  // namespace engine
