// The player counts a change to the picture whenever a tick or an event
// alters what would be drawn, and only then: the window draws on that count.
#include <gtest/gtest.h>

#include <functional>

#include "tests/unit/case_names.h"
#include "tests/unit/test_player.h"

using enginetest::TestPlayer;

namespace {

// A slide with one clip for each way of changing the picture or leaving it alone. The root stops
// on frame 1 while same goes on looping: its parts span frames 1 to 6, so all six frames look
// alike. Clips of class blink show their square on frames 1 and 2 and nothing on 3 and 4. The root
// stops blink and hides hidden. On frame 1 plain is the last child placed, hence already topmost
// for raise_top; late exists only on frame 2, so arriving there adds a box.
const char* kModule = R"(
module: m
root: main
classes:
  main:
    frames: 2
    labels: {still: 1, placing: 2}
    place:
      - {name: same, class: same_frames}
      - {name: blink, class: blink, at: [100, 100]}
      - {name: hidden, class: blink, at: [200, 100]}
      - {name: box, class: box, at: [300, 300]}
      - {name: btn, class: btn, at: [600, 500]}
      - {name: plain, class: plain_btn, at: [600, 400]}
      - {name: late, class: box, frames: [2, 2], at: [10, 10]}
    scripts:
      1: [stop, {hide: hidden}, {stop: blink}, {wire: {control: box, event: press, handler: grab}},
          {wire: {control: box, event: release, handler: drop}}]
    handlers:
      grab: [{start_drag: "@target"}]
      drop: [stop_drag]
      show_box: [{show: box}]
      hide_box: [{hide: box}]
      move_box: [{set_position: {on: box, x: 320, y: 300}}]
      keep_box: [{set_position: {on: box, x: 300}}]
      ink: [{move_to: {on: box, x: 0, y: 0}}, {line_to: {on: box, x: 20, y: 20, width: 3}}]
      pen_only: [{move_to: {on: box, x: 5, y: 5}}]
      raise_box: [{raise: box}]
      raise_top: [{raise: plain}]
      play_blink: [{play: blink}]
      play_hidden: [{play: hidden}]
      hide_kid: [{hide: box.kid}]
      restart_same: [{goto_and_play: {on: same, to: 3}}]
      again: [{goto_and_stop: 1}]
  same_frames:
    frames: 6
    picture: [{rect: [0, 0, 40, 40], fill: "#aa0000"}, {rect: [0, 0, 10, 10], frames: [1, 6]}]
    place: [{name: dot, class: dot, frames: [1, 6]}]
  blink:
    frames: 4
    picture: [{rect: [0, 0, 20, 20], fill: "#00aa00", frames: [1, 2]}]
  box:
    picture: [{rect: [0, 0, 50, 50], fill: "#0000aa"}]
    place: [{name: kid, class: dot, at: [5, 5]}]
  dot:
    picture: [{ellipse: [0, 0, 8, 8], fill: "#000000"}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 40, 40], fill: "#111111"}]
    over: [{rect: [0, 0, 40, 40], fill: "#222222"}]
    down: [{rect: [0, 0, 40, 40], fill: "#333333"}]
  plain_btn:
    kind: button
    picture: [{rect: [0, 0, 40, 40], fill: "#444444"}]
)";

// One act on the loaded module and whether it should move the count. Only a difference is checked,
// not its size, so an act may count several changes and still pass.
struct ChangeCase {
  const char* name;
  std::function<void(TestPlayer&)> act;
  bool changes;
  // Null in cases that need no preparation. Its own change falls before the baseline: hide_box is
  // already counted when hide_kid hides the kid inside the hidden box.
  const char* setup = nullptr;  // a handler run before counting
};

// Runs a handler of the root as a click on a one-face button would.
void run_handler(TestPlayer& t, const char* handler) {
  engine::Object& root = *t.root();
  // Without this, a handler wired by the setup would run again beside the one under test, since
  // both listen for a click on the root.
  root.wirings.clear();
  root.wirings.push_back(engine::Wiring{engine::Event::Click, root.shared_from_this(), handler});
  // The click reaches the root by bubbling up from plain. A button with over and down faces would
  // change the picture by itself and spoil the cases that expect no change.
  engine::Point p = t.centre("plain");
  t.click_at(p.x, p.y);
}

// A count catches changes that undo themselves: from frame 1, four ticks take blink through 2, 3,
// 4 and back to 1, so its square goes and returns though the first and last pictures match.
const ChangeCase kCases[] = {
    {"ticks of a stopped slide", [](TestPlayer& t) { t.tick(48); }, false},
    {"a loop whose frames look the same", [](TestPlayer& t) { t.tick(30); }, false},
    {"a jump to the frame it stands on", [](TestPlayer& t) { run_handler(t, "again"); }, false},
    {"a jump of the loop to a frame like the others", [](TestPlayer& t) { run_handler(t, "restart_same"); }, false},
    {"a hidden clip that plays", [](TestPlayer& t) { run_handler(t, "play_hidden"); t.tick(8); }, false},
    {"a clip whose frames differ", [](TestPlayer& t) { run_handler(t, "play_blink"); t.tick(4); }, true},
    {"a show of what shows", [](TestPlayer& t) { run_handler(t, "show_box"); }, false},
    {"a hide", [](TestPlayer& t) { run_handler(t, "hide_box"); }, true},
    {"a hide inside a hidden clip", [](TestPlayer& t) { run_handler(t, "hide_kid"); }, false, "hide_box"},
    {"a hide inside a shown clip", [](TestPlayer& t) { run_handler(t, "hide_kid"); }, true},
    {"a move", [](TestPlayer& t) { run_handler(t, "move_box"); }, true},
    {"a move to where it stands", [](TestPlayer& t) { run_handler(t, "keep_box"); }, false},
    {"a line drawn", [](TestPlayer& t) { run_handler(t, "ink"); }, true},
    {"the pen alone", [](TestPlayer& t) { run_handler(t, "pen_only"); }, false},
    {"a raise", [](TestPlayer& t) { run_handler(t, "raise_box"); }, true},
    {"a raise of the topmost", [](TestPlayer& t) { run_handler(t, "raise_top"); }, false},
    {"a placement by arrival", [](TestPlayer& t) { t.player.jump(*t.root(), "placing", false); }, true},
    {"the pointer over a button with faces", [](TestPlayer& t) {
       engine::Point p = t.centre("btn");
       t.player.pointer_move(p.x, p.y);
     }, true},
    {"the pointer over a button of one face", [](TestPlayer& t) {
       // The button does go into its over state here, but with no over picture it is drawn as
       // before.
       engine::Point p = t.centre("plain");
       t.player.pointer_move(p.x, p.y);
     }, false},
    {"the pointer over nothing", [](TestPlayer& t) { t.player.pointer_move(790, 10); }, false},
    {"a drag", [](TestPlayer& t) {
       // The press runs grab, which starts the drag, and the move then carries the box by (30,
       // 10), from (300, 300) to (330, 310).
       engine::Point p = t.centre("box");
       t.player.pointer_down(p.x, p.y);
       t.player.pointer_move(p.x + 30, p.y + 10);
     }, true},
};

class PictureChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(PictureChange, CountsWhatShows) {
  TestPlayer t;
  t.add("m", kModule);
  ASSERT_TRUE(t.load("m"));
  // Parks the pointer on an empty corner, so that a case moving it onto a button really enters
  // that button.
  t.player.pointer_move(790, 590);
  if (GetParam().setup) run_handler(t, GetParam().setup);
  t.tick(2);
  unsigned long long before = t.player.picture_changes();
  GetParam().act(t);
  EXPECT_EQ(t.player.picture_changes() != before, GetParam().changes) << GetParam().name;
}

// GoogleTest finds this by the type's namespace; without it a failing case would print as raw
// bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Cases, PictureChange, ::testing::ValuesIn(kCases), case_names::ByName());

// Placing a module, and leaving it, count; so does pressing a button with a
// down face, and letting it go.
TEST(PictureChanges, PlacementRemovalAndButtonPress) {
  TestPlayer t;
  t.add("m", kModule);
  // Read after the module is added but before it is loaded, so the difference comes from placing
  // its objects.
  unsigned long long before = t.player.picture_changes();
  ASSERT_TRUE(t.load("m"));
  EXPECT_NE(t.player.picture_changes(), before);

  engine::Point p = t.centre("btn");
  t.player.pointer_move(p.x, p.y);
  // Taken again once the pointer is over the button, so the change to the over face cannot pass
  // for the one the press makes.
  before = t.player.picture_changes();
  t.player.pointer_down(p.x, p.y);
  EXPECT_NE(t.player.picture_changes(), before);
  before = t.player.picture_changes();
  t.player.pointer_up(p.x, p.y);
  EXPECT_NE(t.player.picture_changes(), before);

  before = t.player.picture_changes();
  t.stage.leave();
  EXPECT_NE(t.player.picture_changes(), before);
}

}  // namespace
