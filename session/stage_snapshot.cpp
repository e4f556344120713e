#include "session/stage_snapshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "draw/png_snapshot.h"

namespace session {

namespace {

// The snapshot goes only into a regular file, made if it is new: a FIFO, a
// device, a folder or a link there is refused, and the test never waits (a
// FIFO with no reader does not open without blocking).
bool writable_regular_file(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno == ELOOP ? path + " is a link" : errno == ENXIO || errno == EISDIR ? path + " is not a regular file"
                                                                                      : path + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  ::close(fd);
  if (!regular) error = path + " is not a regular file";
  return regular;
}

}  // namespace

bool write_stage_snapshot(const engine::Player& player, const std::string& png_path, draw::ImageCache& images,
                          std::string& error) {
  if (png_path.size() < 4 || png_path.substr(png_path.size() - 4) != ".png") {
    error = "the file must end in .png";
    return false;
  }
  if (!writable_regular_file(png_path, error)) return false;
  bool ok = draw::write_stage_png([&](engine::Canvas& c) { player.draw(c); }, 800, 600, png_path, images);
  if (!ok) error = "cannot write " + png_path;
  return ok;
}

}  // namespace session
