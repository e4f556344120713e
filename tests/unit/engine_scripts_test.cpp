// Scripts and handlers: step order, ending on absent children, removal
// during dispatch, copied handler lists and bounded nesting.
#include <gtest/gtest.h>

#include "tests/unit/case_names.h"
#include "tests/unit/test_player.h"

using enginetest::Files;
using enginetest::TestPlayer;

namespace {

// A module whose root wires `btn` to handler h and whose handler is `steps`.
std::string with_handler(const std::string& steps, const std::string& more = "") {
  return R"(
module: m
root: main
classes:
  main:
    frames: 3
    labels: {two: 2, three: 3}
    place:
      - {name: btn, class: btn}
      - {name: kid, class: kid, frames: [2, 3], at: [100, 0]}
    scripts:
      1: [stop, {wire: {control: btn, event: click, handler: h}}]
      2: [stop, {set: {field: x, value: 5}}, {play_sound: two}]
      3: [stop, {play_sound: three}, {show: nothere}, {play_sound: three_end}]
    handlers:
      h: )" + steps + R"(
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
  kid:
    scripts: {1: [{set: {on: parent, field: y, value: 7}}]}
)" + more;
}

// Rule 9: a jump runs the whole arrival, children's first scripts included,
// before the next step; a handler that jumps twice ends where the second
// jump leads, the first destination's script having run in between.
TEST(EngineScripts, JumpRunsWholeArrivalBeforeNextStep) {
  TestPlayer t;
  t.add("m", with_handler(R"([{goto_and_stop: two}, {set: {field: x2, number: {field: x}}},
         {set: {field: y2, number: {field: y}}}, {goto_and_stop: three}, {play_sound: last}])"));
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click("btn");
  EXPECT_EQ(t.number("", "x2"), 5);
  EXPECT_EQ(t.number("", "y2"), 7);
  EXPECT_EQ(t.root()->frame, 3);
  EXPECT_EQ(t.started(), (Files{"two", "three", "last"}));
}

// Rule 10: a step addressing an absent child ends the rest of the script or
// handler; an end inside the destination's script does not end the handler
// that jumped; a missing sound file ends nothing.
struct EndCase {
  const char* steps;
  bool went_on;
};

class Ending : public ::testing::TestWithParam<EndCase> {};

TEST_P(Ending, AbsentChildEndsTheRest) {
  const EndCase& c = GetParam();
  TestPlayer t;
  t.add("m", with_handler(std::string("[") + c.steps + ", {set: {field: done, value: true}}]"));
  ASSERT_TRUE(t.load("m"));
  ASSERT_EQ(t.find("kid"), nullptr);
  t.click("btn");
  EXPECT_EQ(engine::truthy(t.field("", "done")), c.went_on) << c.steps;
}

void PrintTo(const EndCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.steps)); }

INSTANTIATE_TEST_SUITE_P(
    Rule10, Ending,
    ::testing::Values(EndCase{"{show: kid}", false}, EndCase{"{set: {on: kid, field: a, value: 1}}", false},
                      EndCase{"{goto_and_play: {on: kid, to: 1}}", false}, EndCase{"{hide: btn.deeper}", false},
                      EndCase{"{set_position: {on: btn, x: {x_of: kid}}}", false},
                      EndCase{"{if: {hit: [btn, kid]}, then: [], else: []}", false},
                      EndCase{"{if: {flag: f, on: kid}, else: []}", false}, EndCase{"{start_drag: \"$nofield\"}", false},
                      EndCase{"{switch: n, on: kid, default: []}", false},
                      EndCase{"{if: {flag: nope}, else: [{show: kid}]}", false},
                      EndCase{"{play_sound: \"snd/missing.mp3\"}", true}, EndCase{"{show: btn}", true},
                      EndCase{"{goto_and_stop: three}", true}, EndCase{"{stop_sound: unsetfield}", true}),
    case_names::by_field(&EndCase::steps));

// A step names a child by its instance name, among few children or many:
// the lowest of those sharing the name, which a raise changes; a child that
// left is no longer found, and one that came is.
TEST(EngineScripts, StepsFindChildrenByNameAmongMany) {
  std::string place;
  for (int i = 0; i < 12; ++i) place += "      - {name: k" + std::to_string(i) + ", class: k}\n";
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 2
    labels: {two: 2}
    place:
      - {name: x, class: k, frames: 1}
      - {name: x, class: k, frames: [1, 2]}
      - {name: late, class: k, frames: 2}
)" + place + R"(    scripts:
      1: [stop, {set: {on: x, field: f, value: 1}}, {raise: x}, {set: {on: x, field: f, value: 2}},
          {set: {on: k11, field: f, value: 11}}, {set: {on: late, field: f, value: 0}}, {play_sound: not_reached}]
      2: [stop, {set: {on: x, field: f, value: 3}}, {set: {on: late, field: f, value: 4}}]
  k: {}
)");
  ASSERT_TRUE(t.load("m"));
  auto& kids = t.root()->children;
  auto field_of = [](const engine::Object& o) { return engine::to_text(o.field("f")); };
  ASSERT_EQ(kids.size(), 14u);
  EXPECT_EQ(field_of(*kids.back()), "1");  // the first x, raised
  EXPECT_EQ(field_of(*kids.front()), "2");  // the second x, now the lowest
  EXPECT_EQ(t.number("k11", "f"), 11);
  EXPECT_EQ(t.started(), Files{});
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  EXPECT_EQ(t.number("x", "f"), 3);
  EXPECT_EQ(t.number("late", "f"), 4);
}

// A switch takes the case of a whole number and the default for anything
// else, however large (a value no case's type holds is no case's number).
TEST(EngineScripts, SwitchTakesTheCaseOfAWholeNumberOrTheDefault) {
  struct Case {
    const char* value;
    const char* heard;
  } cases[] = {{"2", "two"},       {"-1", "minus_one"}, {"\"2\"", "two"},    {"2.5", "default"},
               {"1e300", "default"}, {"-1e300", "default"}, {"1e19", "default"}, {"-9.3e18", "default"},
               {"word", "default"}};
  for (const Case& c : cases) {
    TestPlayer t;
    t.add("m", with_handler(std::string("[{set: {field: n, value: ") + c.value +
                            "}}, {switch: n, cases: {2: [{play_sound: two}], -1: [{play_sound: minus_one}]}, "
                            "default: [{play_sound: default}]}]"));
    ASSERT_TRUE(t.load("m"));
    t.started();
    t.click("btn");
    EXPECT_EQ(t.started(), Files{c.heard}) << c.value;
  }
}

TEST(EngineScripts, EndInDestinationScriptEndsOnlyThatScript) {
  TestPlayer t;
  t.add("m", with_handler("[{goto_and_stop: three}, {play_sound: after}]"));
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click("btn");
  EXPECT_EQ(t.started(), (Files{"three", "after"}));
}

// Rule 11: a handler that removes its own clip and the control dispatched
// runs on without harm (steps on its own clip still work, its children are
// gone); the other handlers copied at the start still run, and the click
// still bubbles to the clips above.
TEST(EngineScripts, HandlerMayRemoveItsOwnClip) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 2
    labels: {empty: 2}
    place: [{name: box, class: box, frames: 1}]
    scripts:
      1: [stop, {wire: {control: box, event: click, handler: bubbled}}]
      2: [stop]
    handlers:
      bubbled: [{play_sound: bubbled}]
  box:
    place: [{name: btn, class: btn}]
    scripts: {1: [{wire: {control: btn, event: click, handler: h}}, {wire: {control: btn, event: click, handler: h2}}]}
    handlers:
      h: [{goto_and_stop: {on: parent, to: 2}}, {play_sound: after_removal}, {set: {field: gone, value: 1}},
          {play_sound: self_still_there}, {show: btn}, {play_sound: unreached}]
      h2: [{play_sound: second_handler}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)");
  ASSERT_TRUE(t.load("m"));
  auto box = t.at("box").shared_from_this();
  std::weak_ptr<engine::Object> btn = t.at("box.btn").shared_from_this();
  t.started();
  t.click("box.btn");
  EXPECT_EQ(t.find("box"), nullptr);
  EXPECT_EQ(t.started(), (Files{"after_removal", "self_still_there", "second_handler", "bubbled"}));
  EXPECT_EQ(box->field("gone"), engine::Value{1.0});
  box.reset();
  EXPECT_TRUE(btn.expired());  // freed once the dispatch is over
}

// Handler lists are copied when dispatch starts: handlers wired during a
// click, on the control or on a clip the click bubbles to, wait for the next.
TEST(EngineScripts, HandlerListsCopiedAtDispatchStart) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    place: [{name: box, class: box}]
    scripts: {1: [{wire: {control: box.btn, event: click, handler: first}}]}
    handlers:
      first: [{play_sound: first}, {wire: {control: box.btn, event: click, handler: on_control}},
              {wire: {control: box, event: click, handler: on_parent}}]
      on_control: [{play_sound: on_control}]
      on_parent: [{play_sound: on_parent}]
  box:
    place: [{name: btn, class: btn}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)");
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click("box.btn");
  EXPECT_EQ(t.started(), Files{"first"});
  t.click("box.btn");
  EXPECT_EQ(t.started(), (Files{"first", "on_control", "on_parent"}));
}

// Nested arrivals are bounded; past the bound they stop silently. So are
// endless self-placement and handlers that call themselves, however wide.
struct BoundCase {
  const char* name;
  const char* classes;
};

class Bounds : public ::testing::TestWithParam<BoundCase> {};

TEST_P(Bounds, EndsWithoutHanging) {
  TestPlayer t;
  t.add("m", std::string("module: m\nroot: main\nclasses:\n") + GetParam().classes);
  ASSERT_TRUE(t.load("m")) << GetParam().name;
  t.tick(3);
  t.click_at(5, 5);
  EXPECT_TRUE(t.player.check_invariants().empty()) << GetParam().name;
}

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Rule11, Bounds,
    ::testing::Values(
        BoundCase{"jump to itself", "  main:\n    scripts: {1: [{add_one: n}, {goto_and_play: 1}]}\n"},
        BoundCase{"two jumps to itself, each arrival",
                  "  main:\n    frames: 2\n    scripts: {1: [{goto_and_play: 1}, {goto_and_play: 1}]}\n"},
        BoundCase{"a class that places itself", "  main:\n    place: [{name: me, class: main}]\n"},
        BoundCase{"a class that places itself twice",
                  "  main:\n    place: [{name: a, class: main}, {name: b, class: main}]\n"},
        BoundCase{"a handler that calls itself twice",
                  "  main:\n    place: [{name: btn, class: btn}]\n"
                  "    scripts: {1: [{wire: {control: btn, event: click, handler: h}}]}\n"
                  "    handlers: {h: [{call: h}, {call: h}]}\n"
                  "  btn:\n    kind: button\n    picture: [{rect: [0, 0, 10, 10]}]\n"}),
    case_names::ByName());

TEST(EngineScripts, NestedArrivalDepthIsBounded) {
  TestPlayer t;
  t.add("m", "module: m\nroot: main\nclasses:\n  main:\n    scripts: {1: [{add_one: n}, {goto_and_play: 1}]}\n");
  ASSERT_TRUE(t.load("m"));
  double n = t.number("", "n");
  EXPECT_GT(n, 8);
  EXPECT_LE(n, engine::Player::kMaxArrivalDepth + 2);
}

// Past the live-object limit the player places no more, and says so once,
// in the words of the check, naming the placement.
TEST(EngineScripts, ThePlacementPastTheLiveObjectLimitIsToldOnce) {
  TestPlayer t;
  std::vector<std::string> told;
  t.player.on_fault = [&](const std::string& fault) { told.push_back(fault); };
  std::string text = "module: m\nroot: main\nclasses:\n  dot: {}\n  row:\n    place:\n";
  for (int i = 0; i < 1000; ++i) text += "      - {name: d" + std::to_string(i) + ", class: dot}\n";
  text += "  main:\n    place:\n";
  for (int i = 0; i < 201; ++i) text += "      - {name: r" + std::to_string(i) + ", class: row}\n";
  t.add("m", text);
  ASSERT_TRUE(t.load("m"));
  EXPECT_FALSE(t.find("r200"));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].rfind("Content/m.yaml:", 0), 0u) << told[0];
  EXPECT_NE(told[0].find(": placing d"), std::string::npos) << told[0];
  EXPECT_NE(told[0].find(" of class dot goes past the limit of 200000 live objects"), std::string::npos) << told[0];
  ASSERT_TRUE(t.load("m"));
  EXPECT_EQ(told.size(), 1u);
}

}  // namespace
