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
  const std::optional<FileStamp> before = host_.file_stamp(path);
  if (told_failed_again(path, before)) return nullptr;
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
  failed_.remove_if([&](const Failed& f) { return f.path == path; });
  if (!r.module) remember_failed(path, before, std::move(r.errors));
  if (r.module) {
    recent_.push_front(Recent{path, std::move(*text), r.module});
    if (recent_.size() > kRecentModules) recent_.pop_back();
  }
  return r.module;
}

// A module that failed to read fails again as long as its file is the same:
// reading it anew would cost as much and say the same.
bool FileModuleSource::told_failed_again(const std::string& path, const std::optional<FileStamp>& stamp) {
  if (!stamp) return false;
  for (auto it = failed_.begin(); it != failed_.end(); ++it) {
    if (it->path != path) continue;
    if (!(it->stamp == *stamp)) return false;
    failed_.splice(failed_.begin(), failed_, it);
    if (on_errors) on_errors(failed_.front().errors);
    return true;
  }
  return false;
}

// Remembered only when the stamps before and after the read agree, so that
// what is remembered is what that version of the file says.
void FileModuleSource::remember_failed(const std::string& path, const std::optional<FileStamp>& before,
                                       std::vector<std::string> errors) {
  if (!before || host_.file_stamp(path) != before) return;
  failed_.push_front(Failed{path, *before, std::move(errors)});
  if (failed_.size() > kFailedModules) failed_.pop_back();
}

}  // namespace engine
