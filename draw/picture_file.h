// A picture file of the program's folder, read and decoded as the player
// draws it: the name must stay inside the folder, the file must be a
// regular file within the image file bound, and its PNG must decode.
#pragma once
#include <cmath>
#include <filesystem>
#include <string>

#include "draw/png_decode.h"

namespace draw {

struct PictureFile {
  SurfacePtr picture;  // null when it does not draw
  // Why it does not draw, worded to follow the file's name ("is larger than
  // 16 MiB", "has a bad checksum in its IDAT chunk"); empty when it draws,
  // and when nothing is there to read (no such file, no regular file, a
  // name that leaves the folder), which the player passes over in silence.
  std::string why;
  int own_width = 0, own_height = 0;  // the picture's size in the file
};

// The picture for showing at shown_width x shown_height pixels, made
// smaller as it is decoded when it is larger (see png_decode.h).
PictureFile read_picture_file(const std::filesystem::path& folder, const std::string& relative_path,
                              double shown_width = INFINITY, double shown_height = INFINITY);

}  // namespace draw
