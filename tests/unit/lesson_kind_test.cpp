// The lesson kind: strict parameters (errors at their lines) and the
// navigator's jump tables.
#include <gtest/gtest.h>

#include <string>

#include "engine/module_check.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

engine::ReadResult read(const std::string& lesson_body) {
  static engine::KindRegistry kinds = [] {
    engine::KindRegistry k;
    runtime::register_runtime(k);
    return k;
  }();
  std::string text = "module: m\nroot: main\nclasses:\n  main:\n    kind: lesson\n" + lesson_body;
  return engine::read_module(text, "m.yaml", kinds);
}

TEST(LessonKind, BadParametersAreErrorsAtTheirLines) {
  struct Case {
    std::string body;
    // Looked for as a part of the first error, so a row may leave out file and line, as the one
    // with a single slide for T2 does.
    std::string line_and_message;
  };
  const std::vector<Case> cases = {
      {"    skeleton: T2\n    slides: [{}, {}]\n    colour: red\n", "m.yaml:8: unknown key \"colour\" in lesson main"},
      {"    skeleton: T9\n    slides: [{}]\n", "m.yaml:6: no frame skeleton \"T9\""},
      {"    skeleton: T2\n    slides: [{}]\n", "skeleton T2 has 2 slides, the lesson lists 1"},
      {"    skeleton: T2\n    slides:\n      - {}\n      - {nexxt: shown}\n", "m.yaml:9: unknown key \"nexxt\" in a slide"},
      {"    skeleton: T2\n    slides:\n      - {}\n      - {next: visible}\n", "next must be shown or hidden"},
      {"    skeleton: T2\n    slides:\n      - {pair: 1}\n      - {}\n", "a lesson with two tabs shows no pairs"},
      {"    skeleton: T2\n    slides:\n      - {marks: {button_3: 8}}\n      - {}\n",
       "\"button_3\" is not a tab of this lesson"},
      {"    skeleton: T2\n    slides:\n      - {cue: {frame: 9}}\n      - {}\n", "a cue needs its file"},
      {"    skeleton: T2\n    slides:\n      - {stop: 5}\n      - {}\n", "a slide stops before its entry"},
      {"    skeleton: T2\n    slides:\n      - {stop: 12, plays_on: true}\n      - {}\n",
       "m.yaml:8: give one of stop, plays_on and stops_at_entry"},
      {"    slides:\n      - {entry: 8}\n", "the last slide needs its stop"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    labels: {s2: 9}\n", "m.yaml:8: label s2 is made by the kind already"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    tabs: {form: three}\n", "tabs form must be two, four or six"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    tabs: {wiring_marks: {button_1: 1e300}}\n",
       "m.yaml:8: tab height must be from -100000 to 100000"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    handlers: {nxt_btn_click: [stop]}\n",
       "m.yaml:8: handler nxt_btn_click is made by the kind already"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    scripts: {99: [stop]}\n", "m.yaml:8: script frame 99 outside the timeline"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    scripts: {9: [jump]}\n", "unknown step \"jump\""},
      {"    skeleton: T2\n    slides: [{}, {}]\n    scripts:\n      9: [stop]\n      09: [play]\n",
       "m.yaml:10: two scripts on frame 9"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    wirings: [{frame: 9, control: b, handler: nxt_btn_click, to: s1}]\n",
       "m.yaml:5: handler nxt_btn_click defined twice"},
      {"    skeleton: T2\n    slides: [{}, {}]\n    start_frames: [5, 2]\n", "m.yaml:8: start_frames must be [first, last]"},
      {"    skeleton: T2\n    skeleton: T999\n    slides: [{}, {}]\n", "m.yaml:7: key \"skeleton\" given twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    auto r = read(c.body);
    EXPECT_FALSE(r.module);
    // Keeps errors[0] from being read out of an empty list. A failure here leaves the whole test,
    // so the rows after it do not run.
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find(c.line_and_message), std::string::npos) << r.errors[0];
  }
}

// What `course check` finds in the steps the lesson builds is reported at
// the lesson's entry; in the module's own steps, at their line.
TEST(LessonKind, CheckNamesTheLinesOfBuiltAndOwnSteps) {
  auto r = read("    skeleton: T2\n    slides: [{}, {}]\n    wirings: [{frame: 9, control: nxt_btn, handler: gone}]\n"
                "    scripts: {9: [{goto_and_play: nowhere}]}\n");
  ASSERT_TRUE(r.module) << r.errors[0];
  auto problems = engine::check_module(*r.module);
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("m.yaml:5: class main: no handler gone"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("m.yaml:9: "), std::string::npos) << problems[1];
}

// The label the lesson names for Replay (replay_to) resolves like a step's, at its line.
TEST(LessonKind, CheckResolvesTheReplayLabelAtItsLine) {
  // One label the timeline lacks, one the kind makes itself, and the empty string, which leaves
  // the replay_to key out altogether.
  for (const char* replay : {"sideways", "s2", ""}) {
    SCOPED_TRACE(replay);
    std::string body = "    skeleton: T2\n    slides: [{}, {}]\n";
    if (*replay) body += std::string("    replay_to: ") + replay + "\n";  // line 8
    auto r = read(body);
    ASSERT_TRUE(r.module) << r.errors[0];
    auto problems = engine::check_module(*r.module);
    if (std::string(replay) != "sideways") {
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "m.yaml:8: class main: label \"sideways\" not on the timeline of \"self\"");
  }
}

// Next and Previous are the fixed tables of every lesson, less the jumps to
// labels the timeline lacks (which would change nothing).
TEST(LessonKind, NavigatorTablesFollowTheSlideLabels) {
  auto r = read("    skeleton: T3\n    slides: [{}, {}, {}]\n");
  ASSERT_TRUE(r.module) << r.errors[0];
  const engine::ClassDef* main = r.module->find("main");
  auto cases_of = [&](const std::string& handler) {
    std::map<long long, std::string> out;
    const auto& script = main->handlers.at(handler);
    // EXPECT, since gtest's ASSERT cannot be used in a lambda that returns a value. With an empty
    // script, at(0) below throws and the test still fails.
    EXPECT_EQ(script.size(), 1u);
    for (auto& [k, steps] : script.at(0).extras().cases) out[k] = steps.at(0).label;
    return out;
  };
  // Next takes key k to s(k+1) and ends at 2, since 3 would need s4. Previous takes k to s(k-1),
  // with start for 1, and so reaches 4, one past the slide count.
  EXPECT_EQ(cases_of("nxt_btn_click"), (std::map<long long, std::string>{{0, "s1"}, {1, "s2"}, {2, "s3"}}));
  EXPECT_EQ(cases_of("pre_btn_click"),
            (std::map<long long, std::string>{{1, "start"}, {2, "s1"}, {3, "s2"}, {4, "s3"}}));
  EXPECT_TRUE(engine::check_module(*r.module).empty());
}

// A lesson with 45 slides has the whole Next table, 0 to 44.
TEST(LessonKind, FullNextTable) {
  std::string body = "    slides:\n";
  // Entries run from 8 to 96 in steps of two. Just the last slide gets a stop, which a lesson
  // without a skeleton must give; 99 lies within the 100 frames set below.
  for (int k = 0; k < 45; ++k) body += "      - {entry: " + std::to_string(8 + 2 * k) + (k == 44 ? ", stop: 99}\n" : "}\n");
  body += "    frames: 100\n";
  auto r = read(body);
  ASSERT_TRUE(r.module) << r.errors[0];
  const auto& cases = r.module->find("main")->handlers.at("nxt_btn_click").at(0).extras().cases;
  // With 45 distinct keys in order, the ends 0 and 44 checked next leave no room for a gap.
  ASSERT_EQ(cases.size(), 45u);
  EXPECT_EQ(cases.begin()->first, 0);
  EXPECT_EQ(cases.rbegin()->first, 44);
  EXPECT_EQ(cases.rbegin()->second.at(0).label, "s45");
  const auto& prev = r.module->find("main")->handlers.at("pre_btn_click").at(0).extras().cases;
  // As with three slides, Previous goes one past the slide count: 45 + 1 = 46 leads to s45.
  EXPECT_EQ(prev.rbegin()->first, 46);
  EXPECT_EQ(prev.rbegin()->second.at(0).label, "s45");
}

}  // namespace
