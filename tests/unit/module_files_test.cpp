// Module files that are not what they seem: the loader, `course check` and
// the sound list of `make_sounds` read them the same way, refuse the same
// files with the same words, and never block or run out of memory on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "check/check_command.h"
#include "session/headless_session.h"
#include "tools/sound_names.h"
#include "runtime/runtime.h"
#include "tests/unit/hostile_files.h"

namespace {

class HostileModuleFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("Content/good.yaml", "module: good\nroot: main\nclasses:\n  main:\n    scripts: {1: [{play_sound: snd/a.mp3}]}\n");
    dir_.fifo("Content/fifo.yaml");
    dir_.zero_link("Content/zero.yaml");
    dir_.folder("Content/folder.yaml");
    dir_.write("Content/big.yaml", "module: big\n" + std::string(engine::kMaxModuleFileSize, '#'));
  }

  // What each refused file is told, by module name.
  const std::vector<std::pair<std::string, std::string>> refused_ = {
      {"big", "larger than 8 MiB"},
      {"fifo", "not a regular file"},
      {"folder", "not a regular file"},
      {"zero", "not a regular file"},
  };
  hostile::Folder dir_;
};

TEST_F(HostileModuleFiles, CheckNamesEachRefusedFile) {
  std::ostringstream out;
  int problems = -1;
  dir_.ends_without_blocking([&] { problems = check::check_module_folder(dir_ / "Content", out); }, "course check");
  std::string expected;
  for (auto& [module, why] : refused_) expected += module + ".yaml:0: " + why + "\n";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(problems, 4);
}

TEST_F(HostileModuleFiles, TheSoundListNamesEachRefusedFileAndReadsTheRest) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  tools::ContentSounds sounds;
  dir_.ends_without_blocking([&] { sounds = tools::content_sound_names(dir_.path(), kinds); }, "make_sounds");
  std::vector<std::string> expected;
  for (auto& [module, why] : refused_) expected.push_back("Content/" + module + ".yaml: " + why);
  EXPECT_EQ(sounds.errors, expected);
  EXPECT_EQ(sounds.names, std::set<std::string>{"snd/a.mp3"});
}

// The player stays as it is (the loader stays empty), but whoever listens is
// told why, file and line first.
TEST_F(HostileModuleFiles, TheLoaderStaysEmptyAndTellsWhy) {
  session::HeadlessSession session(dir_.path());
  std::vector<std::string> told;
  session.modules.on_errors = [&](const std::vector<std::string>& errors) {
    told.insert(told.end(), errors.begin(), errors.end());
  };
  std::vector<std::string> expected;
  for (auto& [module, why] : refused_) {
    ASSERT_TRUE(session.stage.show(module));
    EXPECT_EQ(session.stage.module_root(), nullptr) << module;
    expected.push_back("Content/" + module + ".yaml:0: " + why);
  }
  ASSERT_TRUE(session.stage.show("missing"));
  expected.push_back("Content/missing.yaml:0: no such file");
  EXPECT_EQ(told, expected);

  told.clear();
  ASSERT_TRUE(session.stage.show("good"));
  EXPECT_NE(session.stage.module_root(), nullptr);
  EXPECT_TRUE(told.empty());
}

// A folder with nothing to check is a problem, said in one line: a wrong
// path must not pass as a course without faults.
TEST(CheckCommand, AFolderWithNoModuleFileIsOneProblem) {
  hostile::Folder dir;
  dir.write("Content/notes.txt", "module: notes\n");
  dir.folder("Content/more.yaml.d");
  std::ostringstream out;
  EXPECT_EQ(check::check_module_folder(dir / "Content", out), 1);
  EXPECT_EQ(out.str(), (dir / "Content").string() + ": holds no module file (*.yaml)\n");
}

// A module file with errors is not read again while it stays the same file
// with the same size and time: each later opening tells the same errors at
// once. Any change to the file reads it anew.
TEST(FailedModuleReads, AreRememberedUntilTheFileChanges) {
  hostile::Folder dir;
  const std::string bad = "module: m\nroot: main\nclasses:\n  main: {frames: 0}\n";
  const std::string good = "module: m\nroot: main\nclasses:\n  main: {frames: 9}\n";
  ASSERT_EQ(bad.size(), good.size());
  const auto file = dir.write("Content/m.yaml", bad);
  struct stat first {};
  ASSERT_EQ(::stat(file.c_str(), &first), 0);

  session::HeadlessSession session(dir.path());
  std::vector<std::string> told;
  session.modules.on_errors = [&](const std::vector<std::string>& errors) {
    told.insert(told.end(), errors.begin(), errors.end());
  };
  ASSERT_TRUE(session.stage.show("m"));
  EXPECT_EQ(session.stage.module_root(), nullptr);
  const std::vector<std::string> errors = told;
  ASSERT_FALSE(errors.empty());

  // The same bytes count, size and time: the file is taken as unchanged.
  std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << good;
  const timespec times[2] = {first.st_atim, first.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  ASSERT_TRUE(session.stage.show("m"));
  EXPECT_EQ(session.stage.module_root(), nullptr);
  EXPECT_EQ(std::vector<std::string>(told.begin() + errors.size(), told.end()), errors);

  // A new modification time reads it anew.
  const timespec later[2] = {first.st_atim, {first.st_mtim.tv_sec + 1, first.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), later, 0), 0);
  ASSERT_TRUE(session.stage.show("m"));
  EXPECT_NE(session.stage.module_root(), nullptr);
  EXPECT_EQ(told.size(), 2 * errors.size());
}

}  // namespace
