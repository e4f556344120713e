/*
 * Draws the player's current picture into an 800 by 600 PNG file.
 */
#include "app/stage_snapshot.h"

#include "draw/png_snapshot.h"

namespace app {

bool write_stage_snapshot(const engine::Player& player, const std::string& png_path,
                          const std::filesystem::path& root, std::string& error) {
  // The length comes first: for a shorter name size() - 4 would wrap round and substr would throw.
  if (png_path.size() < 4 || png_path.substr(png_path.size() - 4) != ".png") {
    error = "the file must end in .png";
    return false;
  }
  bool ok = draw::write_stage_png([&](engine::Canvas& c) { player.draw(c); }, 800, 600, png_path, root.string());
  if (!ok) error = "cannot write " + png_path;
  return ok;
}

}  // namespace app
