// Module files that are not what they seem: the loader, `course check` and
// the sound list of `make_sounds` read them the same way, refuse the same
// files with the same words, and never block or run out of memory on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

#include "check/check_command.h"
#include "engine/program_files.h"
#include "session/fault_lines.h"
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

// A module file with errors is not read again while it stays the same
// version of the file: each later opening tells the same errors at once.
// A fix in place that keeps the old size and modification time changes the
// file's change time, and that reads it anew.
int opens = 0;
void count_open(const std::filesystem::path&) { ++opens; }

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
  engine::set_before_reading_hook(count_open);
  opens = 0;
  ASSERT_TRUE(session.stage.show("m"));
  EXPECT_EQ(session.stage.module_root(), nullptr);
  const std::vector<std::string> errors = told;
  ASSERT_FALSE(errors.empty());

  // Untouched, it is not read again.
  ASSERT_TRUE(session.stage.show("m"));
  EXPECT_EQ(session.stage.module_root(), nullptr);
  EXPECT_EQ(std::vector<std::string>(told.begin() + errors.size(), told.end()), errors);
  EXPECT_EQ(opens, 1);

  // The same bytes count and modification time, as `cp -p` leaves them; the
  // change time moves on (the clock it reads may be coarse: wait for it).
  struct stat now {};
  do {
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out) << good;
    const timespec times[2] = {first.st_atim, first.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    ASSERT_EQ(::stat(file.c_str(), &now), 0);
  } while (now.st_ctim.tv_sec == first.st_ctim.tv_sec && now.st_ctim.tv_nsec == first.st_ctim.tv_nsec);
  ASSERT_EQ(now.st_size, first.st_size);
  ASSERT_EQ(now.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
  ASSERT_TRUE(session.stage.show("m"));
  EXPECT_NE(session.stage.module_root(), nullptr);
  EXPECT_EQ(told.size(), 2 * errors.size());
  engine::set_before_reading_hook(nullptr);
}

// `course check` prints a line for each of the first hundred faults, then
// how many more there were.
TEST(CheckCommand, PastAHundredFaultsCountsTheRest) {
  hostile::Folder dir;
  std::string text = "module: m\nroot: main\nclasses:\n  main: {}\n";
  for (int i = 0; i < 1000; ++i) text += "  c" + std::to_string(i) + ": {x: 1}\n";
  dir.write("Content/m.yaml", text);
  std::ostringstream out;
  EXPECT_EQ(check::run_check(dir / "Content", false, out), 1000);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[99].rfind("m.yaml:104: unknown key \"x\" in class c99", 0), 0u) << lines[99];
  EXPECT_EQ(lines[100], "\u2026 and 900 more faults");
}

// The window's error stream tells the count after each batch of faults that
// went past the hundred, and only what it held back since.
TEST(FaultLines, CountWhatTheyHoldBackAfterEachBatch) {
  std::ostringstream out;
  {
    session::FaultLines faults(out);
    std::ostream lines(&faults);
    for (int i = 0; i < 99; ++i) lines << "f" << i << "\n";
    faults.tell_rest();
    EXPECT_EQ(out.str().find("more"), std::string::npos);
    lines << "f99\nf100\nf101\n";
    faults.tell_rest();
    lines << "f102\n" << "f103 without an end";
  }
  std::string text = out.str();
  EXPECT_NE(text.find("f98\nf99\n\u2026 and 2 more faults\n\u2026 and 2 more faults\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("f100"), std::string::npos);
}
}  // namespace
