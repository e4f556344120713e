// Opening files of the program's folder: regular files within their bound
// only, never waiting on the open, and never opening anything else.
#include "engine/program_files.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <functional>

#include "tests/unit/hostile_files.h"

namespace {

TEST(ProgramFiles, OnlyRegularFilesWithinTheBoundAreRead) {
  hostile::Folder dir;
  dir.write("module.yaml", "module: m\n");
  dir.write("big.yaml", std::string(101, 'x'));
  std::filesystem::create_symlink(dir / "module.yaml", dir / "link.yaml");
  dir.fifo("fifo.yaml");
  dir.zero_link("zero.yaml");
  dir.folder("folder.yaml");
  struct Case {
    const char* name;
    const char* error;  // empty: read
  } cases[] = {
      {"module.yaml", ""},
      {"link.yaml", ""},
      {"missing.yaml", "no such file"},
      {"big.yaml", "larger than 100 bytes"},
      {"fifo.yaml", "not a regular file"},
      {"zero.yaml", "not a regular file"},
      {"folder.yaml", "not a regular file"},
  };
  for (const Case& c : cases) {
    dir.ends_without_blocking(
        [&] {
          std::string error;
          auto text = engine::read_regular_file(dir / c.name, 100, error);
          if (*c.error) {
            EXPECT_FALSE(text) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
          } else {
            EXPECT_EQ(text, "module: m\n") << c.name << ": " << error;
          }
        },
        c.name);
  }
}

TEST(ProgramFiles, AnOpenFileIsReadByPositionAndKnowsWhichFileItIs) {
  hostile::Folder dir;
  dir.write("a.mp3", "0123456789");
  dir.write("b.mp3", "0123456789");
  std::string error;
  auto a = engine::RegularFile::open(dir / "a.mp3", 10, error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(a->size(), 10u);
  char bytes[8] = {};
  EXPECT_EQ(a->read_at(6, bytes, sizeof bytes), 4u);
  EXPECT_EQ(std::string(bytes, 4), "6789");
  EXPECT_EQ(a->read_at(10, bytes, sizeof bytes), 0u);
  EXPECT_EQ(a->identity(), engine::RegularFile::open(dir / "a.mp3", 10, error)->identity());
  EXPECT_NE(a->identity(), engine::RegularFile::open(dir / "b.mp3", 10, error)->identity());
  EXPECT_FALSE(engine::RegularFile::open(dir / "a.mp3", 9, error));
  EXPECT_EQ(error, "larger than 9 bytes");
}

// Between looking a name up and opening it, the file may be swapped for
// another under the same name. What is opened is the file looked up; the
// thing swapped in (a FIFO, a device, a folder) is never opened.
struct Swap {
  const hostile::Folder* dir = nullptr;
  const char* thing = nullptr;  // put in place of module.yaml at the next open, then null
} swap;

TEST(ProgramFiles, AFileSwappedAfterItsLookUpIsNotWhatGetsOpened) {
  hostile::Folder dir;
  dir.fifo("fifo");
  dir.zero_link("zero");
  dir.folder("folder");
  swap.dir = &dir;
  engine::set_before_reading_hook([](const std::filesystem::path&) {
    if (!swap.thing) return;
    std::filesystem::remove(*swap.dir / "module.yaml");
    std::filesystem::rename(*swap.dir / swap.thing, *swap.dir / "module.yaml");
    swap.thing = nullptr;
  });
  for (const char* thing : {"fifo", "zero", "folder"}) {
    dir.write("module.yaml", "module: m\n");
    swap.thing = thing;
    dir.ends_without_blocking(
        [&] {
          std::string error;
          EXPECT_EQ(engine::read_regular_file(dir / "module.yaml", 100, error), "module: m\n")
              << thing << ": " << error;
        },
        thing);
    EXPECT_EQ(swap.thing, nullptr) << thing << " was not swapped in";
    std::filesystem::remove_all(dir / "module.yaml");
  }
  engine::set_before_reading_hook(nullptr);
}

// The system would read the name only up to the NUL, and open another file.
TEST(ProgramFiles, ANameHoldingANulIsRefusedNotCutShort) {
  hostile::Folder dir;
  dir.write("a", "module: m\n");
  std::string error;
  EXPECT_FALSE(engine::read_regular_file(dir / std::string("a\0.yaml", 7), 100, error));
  EXPECT_EQ(error, "holds a NUL character");
}

// Where /proc is missing the name is opened again, without waiting, and
// the file opened must be the one looked up: regular files still read, and
// whatever is swapped in meanwhile is refused. Run in a child process whose
// own view of the mounts lacks /proc; skipped where the system does not
// let a process hide it (an unprivileged run).
std::string without_proc(const std::function<std::string()>& body) {
  int out[2];
  if (::pipe(out) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    std::string said;
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::umount2("/proc", MNT_DETACH) != 0)
      said = "skip";
    else if (::access("/proc/self/fd/0", F_OK) == 0)
      said = "/proc is still there";
    else
      said = body();
    if (::write(out[1], said.data(), said.size()) < 0) _exit(1);
    _exit(0);
  }
  ::close(out[1]);
  std::string said;
  pollfd wait_for{out[0], POLLIN, 0};
  if (::poll(&wait_for, 1, 10'000) <= 0) {
    ::kill(child, SIGKILL);
    said = "blocked";
  } else {
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(out[0]);
  ::waitpid(child, nullptr, 0);
  return said;
}

TEST(ProgramFiles, WithoutProcTheSameFilesAreReadAndTheSameRefused) {
  hostile::Folder dir;
  dir.write("module.yaml", "module: m\n");
  dir.write("other", "module: o\n");
  dir.fifo("fifo.yaml");
  dir.fifo("fifo");
  dir.folder("folder");
  swap.dir = &dir;
  const std::string said = without_proc([&] {
    std::string error, faults;
    auto read = [&](const char* name) { return engine::read_regular_file(dir / name, 100, error); };
    if (read("module.yaml") != "module: m\n") faults += "module.yaml: " + error + "; ";
    if (read("fifo.yaml") || error != "not a regular file") faults += "fifo.yaml: " + error + "; ";
    engine::set_before_reading_hook([](const std::filesystem::path&) {
      if (!swap.thing) return;
      std::filesystem::remove(*swap.dir / "module.yaml");
      std::filesystem::rename(*swap.dir / swap.thing, *swap.dir / "module.yaml");
      swap.thing = nullptr;
    });
    for (const char* thing : {"fifo", "folder", "other"}) {
      swap.thing = thing;
      if (read("module.yaml") || error != "not a regular file") faults += std::string(thing) + " swapped in: read; ";
      std::filesystem::remove_all(dir / "module.yaml");
      dir.write("module.yaml", "module: m\n");
    }
    return faults;
  });
  if (said == "skip") GTEST_SKIP() << "cannot hide /proc here";
  EXPECT_EQ(said, "");
}

}  // namespace
