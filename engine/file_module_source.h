// Loads modules from "Content/<module>.yaml" through the host: the file is
// read anew at every call; its definitions are read anew whenever its bytes
// differ from the last few files read. A file whose definitions had errors
// is not read again while its stamp (engine/file_stamp.h: the file, its
// size and its times of modification and change) stays the same: its
// errors are told again instead.
#pragma once
#include <filesystem>
#include <functional>
#include <list>
#include <string>

#include "engine/host.h"
#include "engine/kinds.h"
#include "engine/module_reader.h"
#include "engine/player.h"

namespace engine {

// The folder of the module files, in the program's folder, and their extension.
inline constexpr const char* kContentFolder = "Content";
inline constexpr const char* kModuleExtension = ".yaml";

// The loader that reads a module, as the load step shows it to scripts.
inline constexpr const char* kModuleLoader = "loader";
// The request a loader makes for a module: "Content/<module>", relative to
// the program's folder.
std::string module_request(const std::string& module_name);
// The file a module is read from: its request with the module extension.
std::string module_file(const std::string& module_name);

class FileModuleSource : public ModuleSource {
 public:
  FileModuleSource(Host& host, const KindRegistry& kinds) : host_(host), kinds_(kinds) {}
  std::shared_ptr<const Module> load(const std::string& module_name) override;
  std::string loader() const override { return kModuleLoader; }
  std::string request(const std::string& module_name) const override { return module_request(module_name); }

  // Told of every file that cannot be read or has errors, as "file:line:
  // message" (the player itself says nothing).
  std::function<void(const std::vector<std::string>&)> on_errors;

 private:
  struct Recent {
    std::string path;
    std::string text;
    std::shared_ptr<const Module> module;
  };
  struct Failed {
    std::string path;
    FileStamp stamp;
    std::vector<std::string> errors;
  };
  static constexpr size_t kRecentModules = 8;
  static constexpr size_t kFailedModules = 8;

  bool told_failed_again(const std::string& path, const std::optional<FileStamp>& stamp);
  void remember_failed(const std::string& path, const std::optional<FileStamp>& before, std::vector<std::string> errors);

  Host& host_;
  const KindRegistry& kinds_;
  std::list<Recent> recent_;  // most recently read first
  std::list<Failed> failed_;  // most recently read first, one per path
};

// A module name is lower case letters, digits and underscores; anything else
// never reaches the file system.
bool valid_module_name(const std::string& name);

// Reads a module file as the loader does: only a regular file of at most
// kMaxModuleFileSize bytes; otherwise nothing, and `error` says why.
std::optional<std::string> read_module_file(const std::filesystem::path& path, std::string& error);

}  // namespace engine
