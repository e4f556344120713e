// The picture files the modules of a program folder name, judged as the
// player draws them: each file is read and decoded once for all the modules
// checked, and each image shape whose file is there but would not draw (a
// header over the image bounds, data cut short, a bad checksum, a bit depth
// no PNG has) gets one message, at the shape's line, saying why. A file
// that is not there is the player's to pass over and is not named.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/definition.h"

namespace check {

class PictureCheck {
 public:
  explicit PictureCheck(std::filesystem::path program_folder) : folder_(std::move(program_folder)) {}

  std::vector<std::string> check(const engine::Module& module);

 private:
  const std::string& why(const std::string& file);

  std::filesystem::path folder_;
  std::map<std::string, std::string> why_;  // why each file does not draw, by name; empty when it does
};

}  // namespace check
