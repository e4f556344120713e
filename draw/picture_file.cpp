#include "draw/picture_file.h"

#include "engine/program_files.h"

namespace draw {

PictureFile read_picture_file(const std::filesystem::path& folder, const std::string& relative_path,
                              double shown_width, double shown_height) {
  if (!engine::stays_in_program_folder(relative_path)) return {};
  std::string error;
  auto bytes = engine::read_regular_file(folder / relative_path, engine::kMaxImageFileSize, error);
  // Only a file too large to draw is named; what is not there to read is passed over.
  if (!bytes) return {nullptr, error == engine::larger_than(engine::kMaxImageFileSize) ? "is " + error : ""};
  DecodedPng png = decode_png(*bytes, shown_width, shown_height);
  return {std::move(png.picture), std::move(png.why), png.own_width, png.own_height};
}

}  // namespace draw
