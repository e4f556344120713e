// The scenario runner's own behaviour: lines that do not parse, failed
// expectations and their report, and a run that expects nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/cli.h"
#include "app/scenario_runner.h"
#include "tests/unit/hostile_files.h"

namespace {

// Gives each test a program folder of its own with one small module in it. A test passes scenario
// text to run(), which stores and runs it, and then reads the report through lines(), with the
// folder's path cut off.
class ScenarioRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests running at the same time do not
    // remove each other's folders.
    root_ = std::filesystem::temp_directory_path() /
            ("scenario_runner_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "Content");
    // The module stops on frame 1 of 2 with n at 0, and each click on btn adds one to n. The tests
    // below rely on these values, such as "got frame 1" and "got n = 0".
    write("Content/counter.yaml", R"(module: counter
root: main
classes:
  main:
    frames: 2
    place: [{name: btn, class: btn, at: [100, 100]}]
    scripts:
      1: [stop, {set: {field: n, value: 0}}, {wire: {control: btn, event: click, handler: count}}]
    handlers:
      count: [{add_one: n}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 40, 20]}]
)");
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The stream is a temporary that closes at the end of its statement, so the text is written out
  // before the path is returned. An existing file is replaced; the folder it goes into must exist
  // already.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name) << text;
    return (root_ / name).string();
  }
  // Each call overwrites the same t.scenario and replaces what out held, so the line numbers in a
  // report belong to the text just given.
  app::ScenarioTotals run(const std::string& text, std::string& out) {
    std::ostringstream os;
    auto totals = app::run_scenario_file(write("t.scenario", text), app::ScenarioOptions{root_, false}, os);
    out = os.str();
    return totals;
  }
  std::vector<std::string> lines(const std::string& out) {
    std::vector<std::string> v;
    std::stringstream ss(out);
    // Joining with an empty name gives the folder's path a closing separator, so what remains of a
    // line starts directly with "t.scenario:". Only a prefix at the start of a line is cut; paths
    // further on stay whole.
    const std::string prefix = (root_ / "").string();
    for (std::string l; std::getline(ss, l);) v.push_back(l.rfind(prefix, 0) == 0 ? l.substr(prefix.size()) : l);
    return v;
  }

  std::filesystem::path root_;
};

TEST_F(ScenarioRunner, LinesThatDoNotParseAreReportedAndTheRunGoesOn) {
  std::string out;
  auto totals = run(R"(load counter
expect var n "0
frobnicate 3
tick x
expect var n 0
click btn
expect var n 1
)",
                    out);
  EXPECT_EQ(totals.passed, 2);
  EXPECT_EQ(totals.failed, 3);
  auto l = lines(out);
  // The size is asserted, not just expected, because the lines below index into the vector.
  ASSERT_EQ(l.size(), 3u) << out;
  EXPECT_EQ(l[0], "t.scenario:2: unclosed quote");
  EXPECT_EQ(l[1], "t.scenario:3: unknown command frobnicate");
  EXPECT_EQ(l[2].rfind("t.scenario:4: ", 0), 0u) << l[2];
}

TEST_F(ScenarioRunner, FailedExpectationGivesLineExpectedAndActual) {
  std::string out;
  // Comments and blank lines count as lines: the first expectation is the fourth line of the text
  // and is reported as such.
  auto totals = run("load counter\n# a comment\n\nexpect frame 2\nexpect var n 5\nexpect absent btn\nexpect started \"snd/x.mp3\"\n",
                    out);
  EXPECT_EQ(totals.passed, 0);
  EXPECT_EQ(totals.failed, 4);
  auto l = lines(out);
  ASSERT_EQ(l.size(), 4u) << out;
  EXPECT_EQ(l[0], "t.scenario:4: expected frame 2, got frame 1");
  EXPECT_EQ(l[1], "t.scenario:5: expected n = 5, got n = 0");
  EXPECT_EQ(l[2], "t.scenario:6: expected btn absent, got shown");
  EXPECT_EQ(l[3], "t.scenario:7: expected started \"snd/x.mp3\", got started (none)");
}

// A load whose module file cannot be read fails with the file's error; the
// loader stays empty and the run goes on, answering ticks and the pointer.
TEST_F(ScenarioRunner, LoadOfAModuleThatCannotBeReadFailsWithTheFilesError) {
  std::filesystem::create_directory(root_ / "Content/folder.yaml");
  // Nine MiB is over the bound of 8 MiB.
  write("Content/big.yaml", std::string(9 * 1024 * 1024, '#'));
  std::string out;
  // Only the three loads fail. The ticks and pointer commands count neither way, and the one pass
  // is the last line, since btn is absent when no module has been loaded.
  auto totals = run("load no_such_module\nload folder\nload big\ntick 5\ndown 400 300\nup 400 300\nmove 10 10\n"
                    "tick\nexpect absent btn\n",
                    out);
  EXPECT_EQ(totals.failed, 3);
  EXPECT_EQ(totals.passed, 1);
  EXPECT_EQ(lines(out), (std::vector<std::string>{
                            "t.scenario:1: module file error: Content/no_such_module.yaml:0: no such file",
                            "t.scenario:2: module file error: Content/folder.yaml:0: not a regular file",
                            "t.scenario:3: module file error: Content/big.yaml:0: larger than 8 MiB",
                        }));
}

TEST_F(ScenarioRunner, NumbersThatAreNotFiniteAreRefused) {
  std::string out;
  auto totals = run("load counter\nsounds virtual nan\nsounds virtual inf\nmove 1e400 nan\ndown -inf 3\n"
                    "tick 1e400\nexpect pos btn nan 100\nmove 1e300 5\n",
                    out);
  EXPECT_EQ(totals.failed, 6) << out;
  auto l = lines(out);
  ASSERT_EQ(l.size(), 6u) << out;
  EXPECT_EQ(l[0], "t.scenario:2: not a finite number: nan");
  EXPECT_EQ(l[2], "t.scenario:4: not a finite number: 1e400");
  EXPECT_EQ(l[5], "t.scenario:7: not a finite number: nan");
}

// `course script` on a file that is no scenario says so and fails.
TEST_F(ScenarioRunner, AFolderIsNoScenarioFile) {
  std::string root = root_.string(), folder = (root_ / "Content").string();
  std::vector<std::string> args{"course", "--root", root, "script", folder};
  std::vector<char*> argv;
  // The pointers lead into the strings of args, so the loop must take them by reference and args
  // must stay unchanged until the command has run.
  for (auto& a : args) argv.push_back(a.data());
  ::testing::internal::CaptureStdout();
  int rc = app::run_command_line(static_cast<int>(argv.size()), argv.data());
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(out, folder + ":0: a folder, not a scenario file\n0 passed, 1 failed\n");
}

// A scenario file is read only when it is a regular file of a bounded
// size: any other is one failed line, at once, and the command fails.
TEST_F(ScenarioRunner, OnlyARegularFileIsAScenarioFile) {
  hostile::Folder dir;
  // The big file is one byte over the limit, the smallest size that has to be refused.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {dir.fifo("fifo.scenario").string(), "not a regular file"},
      {dir.zero_link("zero.scenario").string(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir.write("big.scenario", std::string(app::kMaxScenarioFileSize + 1, '#')).string(), "larger than 8 MiB"},
      {(dir / "missing.scenario").string(), "no such file"},
  };
  for (auto& [file, why] : cases) {
    std::vector<std::string> args{"course", "--root", root_.string(), "script", file};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // Starts at a value other than the expected 1, so the check below passes only if the command
    // really returned.
    int rc = -1;
    ::testing::internal::CaptureStdout();
    dir.ends_without_blocking([&] { rc = app::run_command_line(static_cast<int>(argv.size()), argv.data()); }, file);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 1) << file;
    EXPECT_EQ(out, file + ":0: cannot read the scenario file: " + why + "\n0 passed, 1 failed\n");
  }
}

// A snapshot goes into a regular file or a new one; a FIFO, a device, a
// folder or a link there is a failed line, and nothing waits.
TEST_F(ScenarioRunner, SnapshotsGoOnlyIntoRegularFiles) {
  hostile::Folder dir;
  const auto fifo = dir.fifo("fifo.png"), link = dir.zero_link("zero.png"), folder = dir.folder("folder.png");
  // Only the path of fresh.png is made here; the file must not exist until the snapshot creates
  // it.
  const auto fresh = dir / "fresh.png", old = dir.write("old.png", "old");
  std::string out;
  app::ScenarioTotals totals;
  dir.ends_without_blocking([&] {
    totals = run("load counter\nsnapshot \"" + fifo.string() + "\"\nsnapshot \"" + link.string() + "\"\nsnapshot \"" +
                 folder.string() + "\"\nsnapshot \"" + fresh.string() + "\"\nsnapshot \"" + old.string() + "\"\n", out);
  }, "snapshot");
  EXPECT_EQ(totals.failed, 3);
  auto l = lines(out);
  // A link is refused for being a link, whatever it leads to. A scenario file given by the same
  // kind of link is instead reported as not a regular file.
  EXPECT_EQ(l, (std::vector<std::string>{"t.scenario:2: snapshot: " + fifo.string() + " is not a regular file",
                                         "t.scenario:3: snapshot: " + link.string() + " is a link",
                                         "t.scenario:4: snapshot: " + folder.string() + " is not a regular file"}));
  EXPECT_GT(std::filesystem::file_size(fresh), 100u);
  // The file held the three bytes "old", so a size above 100 shows that the snapshot was written
  // into it.
  EXPECT_GT(std::filesystem::file_size(old), 100u);
}

}  // namespace
