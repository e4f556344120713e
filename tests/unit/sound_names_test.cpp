/*
 * Tests the path from a module's text to a plan of sound files to make. Module text is parsed into
 * a module, its sound names are gathered into a set, and each name is then either refused, found
 * already on disk or listed for making. The first tests need no files; the fixture tests build a
 * content root in a temporary folder and run the gathering and planning against it.
 */
#include "tools/sound_names.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

namespace fs = std::filesystem;

// Sounds in every place a module can name one: a timeline sound, frame
// scripts, handlers, both arms of an if, switch cases and default, nested.
const char* kModule = R"(module: sounds
root: main
classes:
  main:
    frames: 2
    sound: {file: "snd/Theme Song.mp3", frame: 1}
    place:
      - {name: btn, class: b, frames: [1, 2], at: [10, 10]}
    scripts:
      1: [stop, {play_sound: "snd/It's_a_dog.mp3"}, {wire: {control: btn, event: click, handler: go}}]
    handlers:
      go:
        - if: {flag: done}
          then: [{play_sound: {file: "snd/well done.mp3", field: ch}}]
          else:
            - switch: n
              cases:
                0: [{play_sound: "snd/Zero.mp3"}]
                1:
                  - if: {equals: [k, 2]}
                    then: [{play_sound: "../x.mp3"}]
              default: [{play_sound: "snd/sub/deep one.mp3"}]
  b:
    kind: button
    picture: [{rect: [0, 0, 50, 30], fill: "#3366cc"}]
  other:
    frames: 1
    sound: {file: "snd/It's_a_dog.mp3", frame: 1}
)";

// A parse error is reported but does not stop the test, so the module returned may be null and the
// caller must check it. The message after << is evaluated only on failure, so front() is never
// called on an empty list.
std::shared_ptr<const engine::Module> read(const std::string& text) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  auto r = engine::read_module(text, "sounds.yaml", kinds);
  EXPECT_TRUE(r.errors.empty()) << r.errors.front();
  return r.module;
}

TEST(SoundNames, CollectsEveryNameExactlyAsWritten) {
  auto module = read(kModule);
  ASSERT_TRUE(module);
  // Seven mentions give six names, since "snd/It's_a_dog.mp3" occurs in two classes. "../x.mp3" is
  // expected too: gathering does not filter, refusal comes later.
  std::set<std::string> expected = {"snd/Theme Song.mp3", "snd/It's_a_dog.mp3", "snd/well done.mp3",
                                    "snd/Zero.mp3",       "../x.mp3",           "snd/sub/deep one.mp3"};
  EXPECT_EQ(tools::sound_names(*module), expected);
}

TEST(SoundNames, RefusesNamesThatLeaveSndOrAreNoMp3) {
  struct Case {
    std::string name;
    bool allowed;
  };
  // The last name needs its explicit length, 4 + 1 + 1 + 1 + 4 = 11, or the string would end at
  // the zero byte as "snd/a".
  const Case cases[] = {
      {"snd/x.mp3", true},
      {"snd/It's a Dog.mp3", true},
      {"snd/sub/deep one.mp3", true},
      {"../x.mp3", false},
      {"snd/../x.mp3", false},
      {"snd/sub/../../x.mp3", false},
      {"snd/..", false},
      {"/snd/x.mp3", false},
      {"/etc/x.mp3", false},
      {"snd//x.mp3", false},
      {"snd/./x.mp3", false},
      {"x.mp3", false},
      {"Snd/x.mp3", false},
      {"snd/x.wav", false},
      {"snd/x.mp3.txt", false},
      {"snd/.mp3", false},
      {"snd/___.mp3", false},
      {std::string("snd/a\0b.mp3", 11), false},
  };
  // An empty refusal means the name is allowed.
  for (const auto& c : cases)
    EXPECT_EQ(tools::stand_in_refusal(c.name).empty(), c.allowed) << "\"" << c.name << "\"";
}

// Folder and extension are dropped and underscores become spaces, while apostrophes and capitals
// stay.
TEST(SoundNames, SpokenWordsComeFromTheBaseName) {
  EXPECT_EQ(tools::spoken_words("snd/It's_a_dog.mp3"), "It's a dog");
  EXPECT_EQ(tools::spoken_words("snd/sub/Good Morning_Tom.mp3"), "Good Morning Tom");
}

class StandInPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("sound_names_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Content");
    fs::create_directories(root / "snd");
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // code under test reads it.
    std::ofstream(file) << text;
  }
  fs::path root;
};

TEST_F(StandInPlanTest, ReadsContentAndLeavesPresentFilesAlone) {
  write(root / "Content" / "sounds.yaml", kModule);
  write(root / "Content" / "broken.yaml", "module: broken\nroot: main\nclasses: [\n");
  // Valid-looking module text under another extension must add neither a name nor an error.
  write(root / "Content" / "notes.txt", "module: x\n");
  write(root / "snd" / "Zero.mp3", "a real recording");

  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  auto sounds = tools::content_sound_names(root, kinds);
  ASSERT_EQ(sounds.errors.size(), 1u);
  EXPECT_NE(sounds.errors[0].find("broken.yaml"), std::string::npos) << sounds.errors[0];
  EXPECT_EQ(sounds.names.size(), 6u);

  auto plan = tools::plan_stand_ins(root, sounds.names);
  // Compared as a set, so the order of the plan is left open here.
  EXPECT_EQ(std::set<std::string>(plan.to_make.begin(), plan.to_make.end()),
            (std::set<std::string>{"snd/Theme Song.mp3", "snd/It's_a_dog.mp3", "snd/well done.mp3",
                                   "snd/sub/deep one.mp3"}));
  EXPECT_EQ(plan.present, std::vector<std::string>{"snd/Zero.mp3"});
  ASSERT_EQ(plan.skipped.size(), 1u);
  EXPECT_EQ(plan.skipped[0].first, "../x.mp3");
}

TEST_F(StandInPlanTest, ALinkedFolderOutOfSndTakesNoStandIn) {
  fs::path elsewhere = root / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, root / "snd" / "out");
  // The link's target is never created, so a check that follows links would call this file absent.
  fs::create_symlink(root / "missing", root / "snd" / "dangling.mp3");

  auto plan = tools::plan_stand_ins(root, {"snd/out/x.mp3", "snd/dangling.mp3", "snd/fine.mp3"});
  EXPECT_EQ(plan.to_make, std::vector<std::string>{"snd/fine.mp3"});
  EXPECT_EQ(plan.present, std::vector<std::string>{"snd/dangling.mp3"});  // a link is never replaced
  ASSERT_EQ(plan.skipped.size(), 1u);
  EXPECT_EQ(plan.skipped[0].first, "snd/out/x.mp3");
}

}  // namespace
