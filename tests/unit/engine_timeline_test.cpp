// Timelines: frames, arrival order, jumps, ticks, steps and placements.
// Scripts log what they do by starting sounds named after themselves.
#include <gtest/gtest.h>

#include "tests/unit/case_names.h"
#include "tests/unit/test_player.h"

using enginetest::Files;
using enginetest::TestPlayer;

namespace {

// Labels may share a frame; a module starts on frame 1; a jump to a frame
// runs that frame's one script.
TEST(EngineTimeline, FramesCountFromOneAndLabelsShareFrames) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 3
    labels: {a: 1, b: 2, c: 2}
    scripts:
      1: [stop, {play_sound: one}]
      2: [stop, {play_sound: two}]
)");
  ASSERT_TRUE(t.load("m"));
  EXPECT_EQ(t.root()->frame, 1);
  EXPECT_EQ(t.started(), Files{"one"});
  for (const char* label : {"b", "c"}) {
    ASSERT_TRUE(t.player.jump(*t.root(), label, false));
    EXPECT_EQ(t.root()->frame, 2) << label;
    EXPECT_EQ(t.started(), Files{"two"}) << label;
  }
}

// Arrival: remove, create with frame-1 children (before the timeline's own
// script, which can reach them), the timeline's script, then the children's
// frame-1 scripts, each followed by its subtree, skipping children removed
// or moved meanwhile.
struct ArrivalCase {
  const char* name;
  const char* a_script;  // frame-1 script of child A
  Files expected;
};

class ArrivalOrder : public ::testing::TestWithParam<ArrivalCase> {};

TEST_P(ArrivalOrder, RunsScriptsInOrder) {
  const ArrivalCase& c = GetParam();
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    frames: 3
    labels: {two: 2}
    place:
      - {name: old, class: leaf, frames: 1}
      - {name: A, class: a, frames: [2, 3]}
      - {name: B, class: b, frames: 2}
    scripts:
      1: [stop]
      2: [stop, {play_sound: root2}, {set: {on: A.inner, field: seen, value: true}},
          {if: {flag: gone, on: old}}, {play_sound: root2_end}]
      3: [stop, {play_sound: root3}]
  a:
    frames: 1
    place: [{name: inner, class: leaf}]
    scripts:
      1: )") + c.a_script + R"(
  b:
    frames: 2
    scripts:
      1: [stop, {play_sound: b1}]
      2: [stop, {play_sound: b2}]
  leaf:
    scripts:
      1: [{play_sound: leaf}]
)");
  ASSERT_TRUE(t.load("m"));
  ASSERT_TRUE(t.find("old"));
  t.started();
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  EXPECT_EQ(t.find("old"), nullptr);
  EXPECT_EQ(t.started(), c.expected) << c.name;
  EXPECT_TRUE(engine::truthy(t.field("A.inner", "seen"))) << c.name;
}

void PrintTo(const ArrivalCase& c, std::ostream* os) { *os << c.name; }

// The root's script ends at its `if` on `old`, already removed: "root2_end"
// would show only if removal came after the script.
INSTANTIATE_TEST_SUITE_P(
    Rule2, ArrivalOrder,
    ::testing::Values(
        ArrivalCase{"depth order, subtree after its clip", "[{play_sound: a1}]",
                    {"root2", "a1", "leaf", "b1"}},
        ArrivalCase{"a child removed meanwhile is skipped",
                    "[{play_sound: a1}, {goto_and_stop: {on: parent, to: 3}}]",
                    {"root2", "a1", "root3", "leaf"}},
        ArrivalCase{"a child already moved is skipped",
                    "[{play_sound: a1}, {goto_and_stop: {on: parent.B, to: 2}}]",
                    {"root2", "a1", "b2", "leaf"}}),
    case_names::ByName());

// Frame-1 children are created with their own frame-1 children at once,
// shown, at their authored place, with nothing set.
TEST(EngineTimeline, FreshChildrenAreAsAuthored) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    place: [{name: A, class: a, at: [10, 20]}]
    scripts: {1: [{set: {on: A.B.C, field: deep, value: 1}}]}
  a:
    place: [{name: B, class: b, at: [1, 2]}]
  b:
    place: [{name: C, class: c}]
  c:
    picture: [{rect: [0, 0, 5, 5]}]
)");
  ASSERT_TRUE(t.load("m"));
  EXPECT_EQ(t.number("A.B.C", "deep"), 1);
  engine::Object& b = t.at("A.B");
  EXPECT_TRUE(b.visible);
  EXPECT_EQ(b.x, 1);
  EXPECT_EQ(b.y, 2);
  EXPECT_TRUE(b.fields.empty());
  EXPECT_TRUE(b.wirings.empty());
  EXPECT_TRUE(b.layer.empty());
  EXPECT_EQ(t.player.bounds(t.at("A.B.C")).x, 11);
}

// Children that come in one arrival take their authored depth among those
// that stay: below every child of a later placement, and below a child
// that code raised, whatever came first.
TEST(EngineTimeline, FreshChildrenTakeTheirAuthoredDepth) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 3
    labels: {two: 2, three: 3}
    place:
      - {name: a, class: k, frames: [1, 3]}
      - {name: b, class: k, frames: 2}
      - {name: c, class: k, frames: [1, 3]}
      - {name: d, class: k, frames: [2, 3]}
      - {name: e, class: k, frames: 2}
      - {name: f, class: k, frames: [1, 2]}
    scripts: {1: [stop, {raise: a}]}
  k: {}
)");
  ASSERT_TRUE(t.load("m"));
  auto names = [&] {
    std::string s;
    for (auto& c : t.root()->children) s += c->name;
    return s;
  };
  EXPECT_EQ(names(), "cfa");
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  EXPECT_EQ(names(), "bcdefa");
  ASSERT_TRUE(t.player.jump(*t.root(), "three", false));
  EXPECT_EQ(names(), "cda");
}

// Rule 3: standing still runs nothing; a jump to the frame it stands on is
// an arrival: the script runs again and the children stay the same objects.
TEST(EngineTimeline, JumpToCurrentFrameRerunsScriptChildrenStay) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 2
    labels: {here: 1}
    place: [{name: kid, class: k, frames: 1}]
    scripts: {1: [stop, {add_one: n}]}
  k: {frames: 1}
)");
  ASSERT_TRUE(t.load("m"));
  engine::Object* kid = t.find("kid");
  kid->fields["mark"] = 1.0;
  t.tick(5);
  EXPECT_EQ(t.number("", "n"), 1);
  ASSERT_TRUE(t.player.jump(*t.root(), "here", false));
  EXPECT_EQ(t.number("", "n"), 2);
  EXPECT_EQ(t.find("kid"), kid);
  EXPECT_EQ(t.number("kid", "mark"), 1);
}

// Rule 4: the play state is set before the arrival, so the destination's
// script wins; a label the timeline lacks or a frame outside it changes
// nothing and ends the handler.
struct JumpCase {
  const char* step;
  int frame;
  bool playing;
  bool went_on;  // the step after the jump ran
};

class Jumps : public ::testing::TestWithParam<JumpCase> {};

TEST_P(Jumps, SetPlayStateThenArrive) {
  const JumpCase& c = GetParam();
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    frames: 4
    labels: {stops: 2, plays: 3, "7": 4}
    place: [{name: btn, class: btn}]
    scripts:
      1: [{wire: {control: btn, event: click, handler: h}}]
      2: [stop]
      3: [play]
    handlers:
      h: [)") + c.step + R"(, {set: {field: after, value: true}}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)");
  ASSERT_TRUE(t.load("m"));
  ASSERT_TRUE(t.root()->playing);
  t.click("btn");
  EXPECT_EQ(t.root()->frame, c.frame) << c.step;
  EXPECT_EQ(t.root()->playing, c.playing) << c.step;
  EXPECT_EQ(engine::truthy(t.field("", "after")), c.went_on) << c.step;
}

void PrintTo(const JumpCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.step)); }

INSTANTIATE_TEST_SUITE_P(Rule4, Jumps,
                         ::testing::Values(JumpCase{"{goto_and_play: stops}", 2, false, true},
                                           JumpCase{"{goto_and_stop: plays}", 3, true, true},
                                           JumpCase{"{goto_and_stop: 4}", 4, false, true},
                                           JumpCase{"{goto_and_stop: \"7\"}", 4, false, true},
                                           JumpCase{"{goto_and_stop: nolabel}", 1, true, false},
                                           JumpCase{"{goto_and_stop: 9}", 1, true, false},
                                           JumpCase{"{goto_and_stop: 0}", 1, true, false},
                                           JumpCase{"{goto_and_stop: {on: btn, to: 1}}", 1, true, false}),
                         case_names::by_field(&JumpCase::step));

// Rule 5: a playing timeline moves a frame a tick and wraps to frame 1,
// arriving there (its script runs again); a one-frame timeline never
// re-arrives by playing.
TEST(EngineTimeline, PlayingLoopsAndOneFrameNeverReArrives) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 3
    place: [{name: single, class: one}]
    scripts: {1: [{add_one: loops}]}
  one:
    scripts: {1: [{add_one: runs}]}
)");
  ASSERT_TRUE(t.load("m"));
  std::vector<int> frames;
  for (int i = 0; i < 4; ++i) {
    t.tick();
    frames.push_back(t.root()->frame);
  }
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 1, 2}));
  EXPECT_EQ(t.number("", "loops"), 2);
  EXPECT_TRUE(t.at("single").playing);
  EXPECT_EQ(t.number("single", "runs"), 1);
}

// Rule 6: next_frame and prev_frame stop and arrive; at either end nothing.
struct StepCase {
  const char* step;
  int from;
  int frame;
  bool playing;
  int scripts;  // frame scripts run by the step
};

class FrameSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(FrameSteps, StopAndArriveOrDoNothingAtEnds) {
  const StepCase& c = GetParam();
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    frames: 3
    labels: {f1: 1, f3: 3}
    place: [{name: btn, class: btn}]
    scripts:
      1: [{wire: {control: btn, event: click, handler: h}}, {add_one: runs}]
      2: [{add_one: runs}]
      3: [{add_one: runs}]
    handlers:
      h: [)") + c.step + R"(]
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)");
  ASSERT_TRUE(t.load("m"));
  if (c.from == 3) {
    ASSERT_TRUE(t.player.jump(*t.root(), "f3", true));
  }
  double before = t.number("", "runs");
  t.click("btn");
  EXPECT_EQ(t.root()->frame, c.frame) << c.step;
  EXPECT_EQ(t.root()->playing, c.playing) << c.step;
  EXPECT_EQ(t.number("", "runs") - before, c.scripts) << c.step;
}

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.step << " from frame " << c.from; }

INSTANTIATE_TEST_SUITE_P(Rule6, FrameSteps,
                         ::testing::Values(StepCase{"next_frame", 1, 2, false, 1}, StepCase{"prev_frame", 3, 2, false, 1},
                                           StepCase{"prev_frame", 1, 1, true, 0}, StepCase{"next_frame", 3, 3, true, 0}),
                         [](const auto& info) {
                           return std::string(info.param.step) + "_from_" + std::to_string(info.param.from);
                         });

// Rule 7: parent before children, bottom to top; a timeline that arrived
// during this tick does not move again in it; hidden clips advance, removed
// clips do not.
TEST(EngineTimeline, TickWalksTreeOnceAndSkipsArrivedTimelines) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 3
    place:
      - {name: A, class: a, frames: [1, 2]}
      - {name: B, class: b, frames: [1, 2]}
      - {name: C, class: b, frames: [2, 3]}
    scripts:
      2: [{play_sound: root2}]
      3: [stop]
  a:
    frames: 3
    scripts:
      2: [{play_sound: a2}, {goto_and_play: {on: parent.B, to: 1}}]
  b:
    frames: 3
    scripts:
      1: [{play_sound: b1}]
      2: [{play_sound: b2}]
)");
  ASSERT_TRUE(t.load("m"));
  t.at("A").visible = false;
  t.started();
  t.tick();
  // C is placed this tick and B arrived at frame 1 this tick: neither moves.
  EXPECT_EQ(t.started(), (Files{"root2", "b1", "a2", "b1"}));
  EXPECT_EQ(t.at("A").frame, 2);
  EXPECT_EQ(t.at("B").frame, 1);
  EXPECT_EQ(t.at("C").frame, 1);
  t.tick();
  EXPECT_EQ(t.at("C").frame, 2);
  EXPECT_EQ(t.find("A"), nullptr);
  engine::Object* B = t.find("B");
  EXPECT_EQ(B, nullptr);
}

TEST(EngineTimeline, RemovedClipsDoNotAdvance) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 2
    place: [{name: A, class: a, frames: 1}]
    scripts: {2: [stop]}
  a:
    frames: 5
    scripts: {3: [{play_sound: a3}]}
)");
  ASSERT_TRUE(t.load("m"));
  auto a = t.at("A").shared_from_this();
  t.tick();
  ASSERT_TRUE(a->removed);
  int frame = a->frame;
  t.tick(4);
  EXPECT_EQ(a->frame, frame);
  EXPECT_EQ(t.started(), Files{});
}

// Rule 8: a child is its placement: within its run it keeps all that code
// set on it; leaving the run removes it (its sounds play on); coming back,
// or crossing into another placement of the same name, makes a fresh copy.
TEST(EngineTimeline, ChildIsItsPlacement) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 4
    labels: {one: 1, two: 2, three: 3, four: 4}
    place:
      - {name: kid, class: k, frames: [1, 2], at: [5, 5]}
      - {name: kid, class: k, frames: 4, at: [5, 5]}
    scripts:
      1: [stop, {wire: {control: kid, event: click, handler: h}}, {hide: kid},
          {set_position: {on: kid, x: 50}}, {set: {on: kid, field: f, value: 1}},
          {line_to: {on: kid, x: 9, y: 9}}, {stop: kid}]
      2: [stop]
      3: [stop]
      4: [stop]
    handlers: {h: []}
  k:
    frames: 3
    picture: [{rect: [0, 0, 10, 10]}]
    scripts: {1: [{play_sound: kid_says}]}
)");
  ASSERT_TRUE(t.load("m"));
  auto first = t.at("kid").shared_from_this();
  auto check_set = [&](const char* where) {
    engine::Object& k = t.at("kid");
    EXPECT_EQ(&k, first.get()) << where;
    EXPECT_FALSE(k.visible) << where;
    EXPECT_EQ(k.x, 50) << where;
    EXPECT_EQ(t.number("kid", "f"), 1) << where;
    EXPECT_EQ(k.wirings.size(), 1u) << where;
    EXPECT_EQ(k.layer.revision(), 1u) << where;
    EXPECT_FALSE(k.playing) << where;
  };
  check_set("placed");
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  check_set("within the run");
  ASSERT_TRUE(t.player.jump(*t.root(), "three", false));
  EXPECT_EQ(t.find("kid"), nullptr);
  EXPECT_EQ(t.sounding(), Files{"kid_says"});
  auto check_fresh = [&](const char* where) {
    engine::Object& k = t.at("kid");
    EXPECT_NE(&k, first.get()) << where;
    EXPECT_TRUE(k.visible) << where;
    EXPECT_EQ(k.x, 5) << where;
    EXPECT_EQ(k.frame, 1) << where;
    EXPECT_TRUE(k.playing) << where;
    EXPECT_TRUE(k.fields.empty()) << where;
    EXPECT_TRUE(k.wirings.empty()) << where;
    EXPECT_TRUE(k.layer.empty()) << where;
  };
  ASSERT_TRUE(t.player.jump(*t.root(), "four", false));
  check_fresh("another placement of the same name");
  ASSERT_TRUE(t.player.jump(*t.root(), "one", false));
  first = t.at("kid").shared_from_this();
  ASSERT_TRUE(t.player.jump(*t.root(), "three", false));
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  check_fresh("coming back into the run");
}

}  // namespace
