// The module checker: what the steps of a module name must resolve.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/module_check.h"
#include "engine/module_reader.h"
#include "engine/player.h"
#include "tests/unit/case_names.h"

namespace {

std::vector<std::string> check(const std::string& text) {
  static const engine::KindRegistry kinds;
  auto r = engine::read_module(text, "Content/c.yaml", kinds);
  if (!r.module) return {"unreadable: " + r.errors.front()};
  return engine::check_module(*r.module);
}

// Lines 1-8 hold a root with a child `kid` (class k, with a label) and a
// handler `h`; each case adds one step on line 9 of the root's frame 1.
const char* kHead = R"(module: c
root: main
classes:
  k:
    frames: 3
    labels: {go: 2}
    place: [{name: inner, class: k2}]
  k2: {}
  main:
    place: [{name: kid, class: k}]
    handlers: {h: []}
    scripts:
      1:
)";  // the step goes on line 14

struct CheckCase {
  const char* step;
  const char* problem;  // empty: resolves
};

class Resolves : public ::testing::TestWithParam<CheckCase> {};

TEST_P(Resolves, ReportsWhatDoesNotResolve) {
  const CheckCase& c = GetParam();
  auto problems = check(std::string(kHead) + "        - " + c.step + "\n");
  if (std::string(c.problem).empty()) {
    EXPECT_TRUE(problems.empty()) << c.step << ": " << problems.front();
    return;
  }
  ASSERT_EQ(problems.size(), 1u) << c.step;
  EXPECT_EQ(problems[0].rfind("Content/c.yaml:14: ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
}

void PrintTo(const CheckCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.step)); }

INSTANTIATE_TEST_SUITE_P(
    Table, Resolves,
    ::testing::Values(CheckCase{"{goto_and_play: {on: kid, to: go}}", ""}, CheckCase{"{goto_and_play: {on: kid, to: 3}}", ""},
                      CheckCase{"{show: kid.inner}", ""}, CheckCase{"{wire: {control: kid, event: click, handler: h}}", ""},
                      CheckCase{"{show: \"$field\"}", ""}, CheckCase{"{show: \"@target\"}", ""},
                      CheckCase{"{goto_and_play: {on: kid, to: went}}", "label \"went\""},
                      CheckCase{"{goto_and_play: {on: kid, to: 4}}", "frame 4"},
                      CheckCase{"{show: kidd}", "no child kidd"}, CheckCase{"{show: kid.outer}", "no child outer"},
                      CheckCase{"{wire: {control: kid, event: click, handler: H}}", "no handler H"},
                      CheckCase{"{call: nothing}", "no handler nothing"},
                      CheckCase{"{if: {hit: [kid, nobody]}, then: []}", "no child nobody"},
                      CheckCase{"{if: {flag: f}, then: [{show: ghost}]}", "no child ghost"},
                      CheckCase{"{if: {flag: f, on: ghost}, then: []}", "no child ghost"},
                      CheckCase{"{switch: n, cases: {1: []}, default: [{hide: ghost}]}", "no child ghost"},
                      // Numbers taken from the position of another object name it.
                      CheckCase{"{set_position: {on: kid, x: {x_of: kid.inner}, y: {y_of: \"@target\"}}}", ""},
                      CheckCase{"{set_position: {x: {x_of: parent}}}", ""},
                      CheckCase{"{set_position: {on: kid, y: {y_of: kid.outer}}}", "no child outer"},
                      CheckCase{"{set: {field: f, number: {x_of: ghost}}}", "no child ghost"},
                      CheckCase{"{move_to: {x: {x_of: ghost}, y: 0}}", "no child ghost"},
                      CheckCase{"{line_to: {on: kid, x: 0, y: {y_of: ghost}}}", "no child ghost"}),
    case_names::by_field(&CheckCase::step));

TEST(ModuleCheck, ReportsParentPaths) {
  auto problems = check(R"(module: c
root: main
classes:
  main:
    place:
      - {name: kid, class: k}
  k:
    scripts: {1: [{goto_and_play: {on: parent, to: nolabel}}, {show: parent.kid}]}
)");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("label \"nolabel\""), std::string::npos) << problems[0];
}

// Media names: every image and sound stays inside the program's folder, and
// sounds are .mp3 files, wherever the module names them.
TEST(ModuleCheck, ReportsMediaNamesThatLeaveTheFolderOrAreNoMp3) {
  auto problems = check(R"(module: c
root: main
classes:
  main:
    picture: [{image: "img/fine.png", box: [0, 0, 10, 10]}, {image: "/usr/share/x.png", box: [0, 0, 10, 10]}]
    sound: {file: "snd/theme.wav"}
    scripts:
      1:
        - {play_sound: "snd/fine.mp3"}
        - {play_sound: "/tmp/x.mp3"}
        - {if: {flag: f}, then: [{play_sound: "snd/../../x.mp3"}]}
  b:
    kind: button
    picture: [{rect: [0, 0, 10, 10]}]
    over: [{image: "../../x.png", box: [0, 0, 10, 10]}]
)");
  std::sort(problems.begin(), problems.end());
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "Content/c.yaml:10: class main: sound \"/tmp/x.mp3\" is an absolute name",
                          "Content/c.yaml:11: class main: sound \"snd/../../x.mp3\" climbs out of the program's folder with \"..\"",
                          "Content/c.yaml:13: class b: image \"../../x.png\" climbs out of the program's folder with \"..\"",
                          "Content/c.yaml:5: class main: image \"/usr/share/x.png\" is an absolute name",
                          "Content/c.yaml:5: class main: sound \"snd/theme.wav\" is not an .mp3 file",
                      }));
}

// A switch's default steps are checked like its cases.
TEST(ModuleCheck, ReportsMediaNamesInASwitchDefault) {
  auto problems = check(R"(module: c
root: main
classes:
  main:
    scripts:
      1: [{switch: n, cases: {1: [{play_sound: "snd/one.mp3"}]}, default: [{play_sound: "/tmp/x.mp3"}]}]
)");
  EXPECT_EQ(problems, (std::vector<std::string>{"Content/c.yaml:6: class main: sound \"/tmp/x.mp3\" is an absolute name"}));
}

// A NUL cuts the name short where the system reads it; the check shows it
// as \0.
TEST(ModuleCheck, ReportsMediaNamesHoldingANul) {
  auto problems = check(R"(module: c
root: main
classes:
  main:
    picture: [{image: "img/a\0.png", box: [0, 0, 10, 10]}]
    scripts:
      1: [{play_sound: "snd/a\0.mp3"}]
)");
  std::sort(problems.begin(), problems.end());
  EXPECT_EQ(problems, (std::vector<std::string>{
                          R"(Content/c.yaml:5: class main: image "img/a\0.png" holds a NUL character)",
                          R"(Content/c.yaml:7: class main: sound "snd/a\0.mp3" holds a NUL character)",
                      }));
}

// The live-object limit: what a timeline places on its frame 1, or on a
// frame one of its labels opens, children's own frame-1 children included,
// may not go past Player::kMaxLiveObjects; the check names the first
// placement past it. Modules are made here, as large as they must be.
std::string dots(const char* indent, int count, const char* extra = "") {
  std::string out;
  out.reserve(static_cast<std::size_t>(count) * 40);
  for (int i = 0; i < count; ++i)
    out += std::string(indent) + "- {name: d" + std::to_string(i) + ", class: dot" + extra + "}\n";
  return out;
}

TEST(ModuleCheck, NamesTheFirstPlacementPastTheLiveObjectLimit) {
  const long limit = engine::Player::kMaxLiveObjects;
  const std::string head = "module: c\nroot: main\nclasses:\n  dot: {}\n  main:\n    place:\n";  // d0 on line 7
  EXPECT_TRUE(check(head + dots("      ", limit)).empty());
  EXPECT_EQ(check(head + dots("      ", limit + 1)),
            (std::vector<std::string>{"Content/c.yaml:" + std::to_string(7 + limit) +
                                      ": placing d200000 of class dot goes past the limit of 200000 live objects"}));
}

// A holder of 1000 rows of 200 dots: the holder takes one object and each
// row 201, so 995 rows fit with room for 4 more: the 996th row and its
// first three dots are placed, its fourth is not.
TEST(ModuleCheck, CountsChildrenOfChildrenAndLabelledFrames) {
  const std::string row = "  row:\n    place:\n" + dots("      ", 200);  // row's d0 on line 7
  struct Case {
    const char* name;
    std::string main;
    std::string problem;  // empty: passes
  } cases[] = {
      {"frame 1", "  main:\n    place: [{name: rows, class: rows}]\n", "Content/c.yaml:10: placing d3 of class dot"},
      {"a label of an inner timeline",
       "  main:\n    place: [{name: rows, class: later}]\n"
       "  later:\n    frames: 2\n    labels: {more: 2}\n    place: [{name: rows, class: rows, frames: 2}]\n",
       "Content/c.yaml:10: placing d3 of class dot"},
      {"a frame no label opens",
       "  main:\n    place: [{name: rows, class: later}]\n"
       "  later:\n    frames: 2\n    place: [{name: rows, class: rows, frames: 2}]\n",
       ""},
      {"a class that places itself twice", "  main:\n    place: [{name: a, class: main}, {name: b, class: main}]\n",
       "goes past the limit"},
  };
  std::string rows = "  rows:\n    place:\n";
  for (int i = 0; i < 1000; ++i) rows += "      - {name: r" + std::to_string(i) + ", class: row}\n";
  for (const Case& c : cases) {
    auto problems = check("module: c\nroot: main\nclasses:\n  dot: {}\n" + row + rows + c.main);
    if (c.problem.empty()) {
      EXPECT_TRUE(problems.empty()) << c.name << ": " << problems.front();
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.name;
    EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.name << ": " << problems[0];
  }
}

}  // namespace
