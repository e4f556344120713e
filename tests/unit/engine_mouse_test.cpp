// The mouse: wiring, targets, bubbling, click pairing, drag release,
// roll-over and roll-out, window listeners, cursor and button states.
#include <gtest/gtest.h>

#include "tests/unit/case_names.h"
#include "tests/unit/test_player.h"

using enginetest::Files;
using enginetest::TestPlayer;

namespace {

const char* kButton = R"(
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20], fill: "#111111"}]
    over: [{rect: [0, 0, 20, 20], fill: "#222222"}]
    down: [{rect: [0, 0, 20, 20], fill: "#333333"}]
)";

// Rule 12: wiring the same handler again adds nothing (also when the frame
// script runs again); handlers run in the order first wired; names are
// exact; the same handler name of two clips is two handlers.
TEST(EngineMouse, WiringDedupesAndKeepsOrder) {
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    labels: {again: 1}
    place:
      - {name: btn, class: btn}
      - {name: c1, class: card}
      - {name: c2, class: card}
    scripts:
      1: [stop, {wire: {control: btn, event: click, handler: b}}, {wire: {control: btn, event: click, handler: a}},
          {wire: {control: btn, event: click, handler: b}}, {wire: {control: btn, event: click, handler: B}}]
    handlers:
      a: [{play_sound: a}]
      b: [{play_sound: b}]
      B: [{play_sound: B}]
  card:
    scripts: {1: [{wire: {control: parent.btn, event: click, handler: a}}]}
    handlers:
      a: [{play_sound: card_a}]
)") + kButton);
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click("btn");
  // The root's frame script wires before its children's frame-1 scripts.
  const Files once{"b", "a", "B", "card_a", "card_a"};
  EXPECT_EQ(t.started(), once);
  ASSERT_TRUE(t.player.jump(*t.root(), "again", false));
  t.click("btn");
  EXPECT_EQ(t.started(), once);
}

// Rule 13: which object takes a press, a release and a click.
struct TargetCase {
  const char* name;
  const char* setup;  // steps of the root's frame-1 script
  double x, y;
  Files heard;
};

class Targets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(Targets, ClickGoesToTopmostShownTaker) {
  const TargetCase& c = GetParam();
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    place:
      - {name: low, class: btn, at: [0, 0]}
      - {name: high, class: btn, at: [10, 0]}
      - {name: box, class: box, at: [100, 0]}
      - {name: cover, class: plain, at: [200, 0]}
      - {name: under, class: btn, at: [200, 0]}
      - {name: lid, class: plain, at: [200, 0]}
    scripts:
      1: [stop, {wire: {control: low, event: click, handler: low}}, {wire: {control: high, event: click, handler: high}},
          {wire: {control: box.btn, event: click, handler: inner}}, {wire: {control: box, event: click, handler: outer}},
          {wire: {control: under, event: click, handler: under}}, )") +
                       c.setup + R"(]
    handlers:
      low: [{play_sound: low}]
      high: [{play_sound: high}]
      inner: [{play_sound: inner}]
      outer: [{play_sound: outer}]
      under: [{play_sound: under}]
  box:
    place: [{name: btn, class: btn}]
  plain:
    picture: [{rect: [0, 0, 20, 20]}]
)" + kButton);
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click_at(c.x, c.y);
  EXPECT_EQ(t.started(), c.heard) << c.name;
}

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Rule13, Targets,
    ::testing::Values(TargetCase{"the topmost of two buttons", "stop", 15, 5, {"high"}},
                      TargetCase{"a button alone", "stop", 5, 5, {"low"}},
                      TargetCase{"a hidden button takes nothing", "{hide: high}", 15, 5, {"low"}},
                      TargetCase{"inside a hidden clip nothing takes", "{hide: box}", 105, 5, {}},
                      TargetCase{"click bubbles from the target", "stop", 105, 5, {"inner", "outer"}},
                      TargetCase{"pictures taking nothing let the pointer through", "stop", 205, 5, {"under"}},
                      TargetCase{"nothing under the pointer", "stop", 500, 500, {}}),
    case_names::ByName());

// Press goes to the target, release to the object under the pointer, and
// a click only when both hit the same object; while dragging, the release
// goes to the dragged clip.
TEST(EngineMouse, PressReleaseClickPairing) {
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    place:
      - {name: a, class: btn, at: [0, 0]}
      - {name: b, class: btn, at: [100, 0]}
      - {name: item, class: item, at: [300, 0]}
    scripts:
      1: [stop, {wire: {control: a, event: press, handler: a_press}}, {wire: {control: a, event: release, handler: a_release}},
          {wire: {control: a, event: click, handler: a_click}}, {wire: {control: b, event: press, handler: b_press}},
          {wire: {control: b, event: release, handler: b_release}}, {wire: {control: b, event: click, handler: b_click}},
          {wire: {control: item, event: press, handler: grab}}, {wire: {control: item, event: release, handler: drop}}]
    handlers:
      a_press: [{play_sound: a_press}]
      a_release: [{play_sound: a_release}]
      a_click: [{play_sound: a_click}]
      b_press: [{play_sound: b_press}]
      b_release: [{play_sound: b_release}]
      b_click: [{play_sound: b_click}]
      grab: [{play_sound: grab}, {start_drag: "@target"}]
      drop: [{play_sound: drop}]
  item:
    picture: [{rect: [0, 0, 20, 20]}]
)") + kButton);
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.player.pointer_down(5, 5);
  t.player.pointer_up(105, 5);
  EXPECT_EQ(t.started(), (Files{"a_press", "b_release"}));
  t.player.pointer_down(305, 5);
  t.player.pointer_move(105, 5);
  t.player.pointer_up(105, 5);
  EXPECT_EQ(t.started(), (Files{"grab", "drop"}));
  t.click("a");
  EXPECT_EQ(t.started(), (Files{"a_press", "a_release", "a_click"}));
}

// Roll-over and roll-out follow the chain under the pointer, on moves and
// after ticks that move things under a still pointer; a control hidden,
// or inside a clip hidden, while under the pointer gets no roll-out.
TEST(EngineMouse, RollOverAndOutFollowThePointer) {
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    frames: 2
    place: [{name: box, class: box}]
    scripts:
      1: [{wire: {control: box.btn, event: over, handler: over}}, {wire: {control: box.btn, event: out, handler: out}},
          {set_position: {on: box, x: 0}}]
      2: [{set_position: {on: box, x: 300}}]
    handlers:
      over: [{play_sound: over}]
      out: [{play_sound: out}]
  box:
    place: [{name: btn, class: btn}]
)") + kButton);
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.player.pointer_move(5, 5);
  EXPECT_EQ(t.started(), Files{"over"});
  t.player.pointer_move(6, 6);
  EXPECT_EQ(t.started(), Files{});
  t.tick();  // the box moves away from the still pointer
  EXPECT_EQ(t.started(), Files{"out"});
  t.tick();  // and comes back
  EXPECT_EQ(t.started(), Files{"over"});
  t.at("box").visible = false;
  t.root()->playing = false;
  t.player.pointer_move(500, 500);
  EXPECT_EQ(t.started(), Files{});
}

// Rule 14: window listeners get press, move and release anywhere, with
// stage coordinates, also over a control, besides the control's handling.
TEST(EngineMouse, WindowListenersHearEverything) {
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    place: [{name: pad, class: pad, at: [50, 40]}]
    scripts: {1: [stop]}
  pad:
    place: [{name: btn, class: btn, at: [10, 10]}]
    scripts:
      1: [{wire_window: {event: press, handler: press}}, {wire_window: {event: move, handler: move}},
          {wire_window: {event: release, handler: release}}, {wire: {control: btn, event: click, handler: click}}]
    handlers:
      press: [{play_sound: press}, {set: {field: px, number: mouse_x}}, {set: {field: py, number: mouse_y}}]
      move: [{play_sound: move}]
      release: [{play_sound: release}]
      click: [{play_sound: click}]
)") + kButton);
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.player.pointer_down(700, 500);
  EXPECT_EQ(t.number("pad", "px"), 700);
  EXPECT_EQ(t.number("pad", "py"), 500);
  t.player.pointer_up(700, 500);
  EXPECT_EQ(t.started(), (Files{"move", "press", "release"}));  // the pointer came from elsewhere
  t.player.pointer_move(65, 55);
  t.player.pointer_down(65, 55);
  t.player.pointer_up(65, 55);
  EXPECT_EQ(t.started(), (Files{"move", "press", "release", "click"}));
  EXPECT_EQ(t.number("pad", "px"), 65);
}

// Rule 15: buttons show their up, over and down pictures; the hand cursor
// shows over buttons and over clips given it, not over other clips.
TEST(EngineMouse, ButtonStatesAndHandCursor) {
  TestPlayer t;
  t.add("m", std::string(R"(
module: m
root: main
classes:
  main:
    place:
      - {name: btn, class: btn}
      - {name: hand, class: plain, at: [100, 0]}
      - {name: arrow, class: plain, at: [200, 0]}
    scripts:
      1: [stop, {wire: {control: hand, event: click, handler: h}}, {wire: {control: arrow, event: click, handler: h}},
          {hand_cursor: hand}]
    handlers: {h: []}
  plain:
    picture: [{rect: [0, 0, 20, 20], fill: "#444444"}]
)") + kButton);
  ASSERT_TRUE(t.load("m"));
  auto button_fill = [&]() {
    enginetest::RecordingCanvas canvas;
    t.player.draw(canvas);
    for (auto& l : canvas.lines)
      if (l == "shape #111111FF" || l == "shape #222222FF" || l == "shape #333333FF") return l.substr(6, 7);
    return std::string("none");
  };
  t.player.pointer_move(500, 500);
  EXPECT_EQ(button_fill(), "#111111");
  EXPECT_FALSE(t.player.hand_cursor());
  t.player.pointer_move(5, 5);
  EXPECT_EQ(button_fill(), "#222222");
  EXPECT_TRUE(t.player.hand_cursor());
  t.player.pointer_down(5, 5);
  EXPECT_EQ(button_fill(), "#333333");
  t.player.pointer_up(5, 5);
  EXPECT_EQ(button_fill(), "#222222");
  t.player.pointer_move(105, 5);
  EXPECT_TRUE(t.player.hand_cursor());
  t.player.pointer_move(205, 5);
  EXPECT_FALSE(t.player.hand_cursor());
}

}  // namespace
