#include "engine/file_module_source.h"

#include "engine/program_files.h"

namespace engine {

std::string module_request(const std::string& module_name) { return std::string(kContentFolder) + "/" + module_name; }

std::string module_file(const std::string& module_name) { return module_request(module_name) + kModuleExtension; }

bool valid_module_name(const std::string& name) {
  if (name.empty() || name.size() > 128) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::optional<std::string> read_module_file(const std::filesystem::path& path, std::string& error) {
  return read_regular_file(path, kMaxModuleFileSize, error);
}

std::shared_ptr<const Module> FileModuleSource::load(const std::string& module_name) {
  if (!valid_module_name(module_name)) return nullptr;
  std::string path = module_file(module_name);
  std::string error;
  auto text = host_.read_file(path, error);
  if (!text) {
    if (on_errors) on_errors({path + ":0: " + error});
    return nullptr;
  }
  // Definitions never change once read, so the same bytes give the same
  // definitions: a file read again unchanged reuses them, while the objects
  // placed from them are always new.
  for (auto it = recent_.begin(); it != recent_.end(); ++it) {
    if (it->path == path && it->text == *text) {
      Recent hit = std::move(*it);
      recent_.erase(it);
      recent_.push_front(std::move(hit));
      return recent_.front().module;
    }
  }
  ReadResult r = read_module(*text, path, kinds_);
  if (!r.errors.empty() && on_errors) on_errors(r.errors);
  if (r.module) {
    recent_.push_front(Recent{path, std::move(*text), r.module});
    if (recent_.size() > kRecentModules) recent_.pop_back();
  }
  return r.module;
}

}  // namespace engine
