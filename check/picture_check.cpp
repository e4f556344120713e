/*
 * Goes through the normal, over and down pictures of each class and reports the image shapes whose
 * file has a reason not to draw.
 */
#include "check/picture_check.h"

#include "draw/picture_file.h"

namespace check {

const std::string& PictureCheck::why(const std::string& file) {
  // The reference returned stays valid as more files are added, since a map does not move its
  // entries.
  auto [at, fresh] = why_.try_emplace(file);
  // Decoded to a single pixel: all of its data is read, little is held.
  if (fresh) at->second = draw::read_picture_file(folder_, file, 1, 1).why;
  return at->second;
}

std::vector<std::string> PictureCheck::check(const engine::Module& module) {
  std::vector<std::string> problems;
  for (auto& [name, cls] : module.classes)
    for (const engine::Picture* picture : {&cls->picture, &cls->over, &cls->down})
      for (auto& shape : *picture) {
        if (shape.type != engine::ShapeType::Image) continue;
        const std::string& why_not = why(shape.file);
        if (why_not.empty()) continue;
        problems.push_back(module.file + ":" + std::to_string(shape.line ? shape.line : cls->line) + ": class " +
                           cls->name + ": image \"" + shape.file + "\" " + why_not);
      }
  return problems;
}

}  // namespace check
