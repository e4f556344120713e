// Opening files of the program's folder: regular files within their bound
// only, never waiting on the open, and never opening anything else.
#include "engine/program_files.h"

#include <gtest/gtest.h>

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

}  // namespace
