// Reads a module file (YAML) into its immutable definition.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/definition.h"
#include "engine/kinds.h"

namespace engine {

struct ReadResult {
  std::shared_ptr<const Module> module;  // null when the file has errors
  std::vector<std::string> errors;       // "file:line: message"
};

// Module files larger than this are refused unread.
constexpr size_t kMaxModuleFileSize = 8 * 1024 * 1024;

ReadResult read_module(const std::string& text, const std::string& file_name, const KindRegistry& kinds);

}  // namespace engine
