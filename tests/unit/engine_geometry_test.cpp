// Geometry and drawing: stage coordinates, bounding boxes and overlap,
// dragging, raising, and the drawing layer.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/case_names.h"
#include "tests/unit/test_player.h"

using enginetest::Files;
using enginetest::TestPlayer;

namespace {

const char* kModule = R"(
module: m
root: main
classes:
  main:
    labels: {again: 1}
    place:
      - {name: a, class: box, at: [100, 100]}
      - {name: b, class: box, at: [300, 100]}
      - {name: btn, class: btn, at: [700, 500]}
    scripts:
      1: [stop, {wire: {control: btn, event: click, handler: test}}, {wire: {control: a, event: press, handler: grab}},
          {wire: {control: a, event: release, handler: drop}}, {wire: {control: b, event: press, handler: grab}}]
    handlers:
      test: [{set: {field: hit, value: false}}, {if: {hit: [a, b]}, then: [{set: {field: hit, value: true}}]}]
      grab: [{start_drag: "@target"}]
      drop: [stop_drag]
  box:
    picture: [{rect: [0, 0, 50, 50]}]
    place: [{name: kid, class: kid, at: [60, 0]}]
  kid:
    picture: [{rect: [0, 0, 10, 10]}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)";

// Rule 16: code sees stage coordinates, through any nesting.
TEST(EngineGeometry, StageCoordinatesThroughNesting) {
  TestPlayer t;
  t.add("m", kModule);
  ASSERT_TRUE(t.load("m"));
  engine::Rect r = t.player.bounds(t.at("a.kid"));
  EXPECT_EQ(r.x, 160);
  EXPECT_EQ(r.y, 100);
  EXPECT_EQ(t.player.target_at(165, 105), &t.at("a"));
  EXPECT_EQ(engine::Player::kStageWidth, 800);
  EXPECT_EQ(engine::Player::kStageHeight, 600);
}

// Rule 17: the box is the union of picture, drawing layer and shown
// children; boxes overlap only with positive width and height in common.
TEST(EngineGeometry, BoundsUniteShownParts) {
  TestPlayer t;
  t.add("m", kModule);
  ASSERT_TRUE(t.load("m"));
  engine::Object& a = t.at("a");
  engine::Rect r = t.player.bounds(a);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.w, 70);  // the picture and the kid
  EXPECT_EQ(r.h, 50);
  t.at("a.kid").visible = false;
  EXPECT_EQ(t.player.bounds(a).w, 50);
  a.layer.add(engine::Stroke{0, 0, 0, 80, 2, 0xFF});
  r = t.player.bounds(a);
  EXPECT_EQ(r.x, 99);
  EXPECT_EQ(r.y, 99);
  EXPECT_EQ(r.h, 82);  // half the line width beyond both ends
}

struct OverlapCase {
  double bx, by;
  bool hit;
};

class Overlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(Overlap, HitNeedsPositiveArea) {
  const OverlapCase& c = GetParam();
  TestPlayer t;
  t.add("m", kModule);
  ASSERT_TRUE(t.load("m"));
  t.at("a.kid").visible = false;
  t.at("b.kid").visible = false;
  t.at("b").x = c.bx;
  t.at("b").y = c.by;
  t.click("btn");
  EXPECT_EQ(engine::truthy(t.field("", "hit")), c.hit) << c.bx << "," << c.by;
}

void PrintTo(const OverlapCase& c, std::ostream* os) { *os << "b at (" << c.bx << ", " << c.by << ")"; }

INSTANTIATE_TEST_SUITE_P(Rule17, Overlap,
                         ::testing::Values(OverlapCase{150, 100, false},   // edges touch
                                           OverlapCase{100, 150, false},   // edges touch
                                           OverlapCase{150, 150, false},   // corners touch
                                           OverlapCase{149, 149, true},    // one pixel in common
                                           OverlapCase{110, 110, true},    // inside
                                           OverlapCase{300, 100, false}),  // apart
                         [](const auto& info) {
                           return "b_at_" + std::to_string(static_cast<int>(info.param.bx)) + "_" +
                                  std::to_string(static_cast<int>(info.param.by));
                         });

// Rule 18: a drag keeps the grasp offset, has no bounds, and ends on the
// release wherever it happens; one drag at a time.
TEST(EngineGeometry, DragKeepsGraspAndEndsOnRelease) {
  TestPlayer t;
  t.add("m", kModule);
  ASSERT_TRUE(t.load("m"));
  engine::Object& a = t.at("a");
  t.player.pointer_down(110, 120);
  t.player.pointer_move(-500, 2000);
  EXPECT_EQ(a.x, -510);
  EXPECT_EQ(a.y, 1980);
  t.player.pointer_move(200, 300);
  EXPECT_EQ(a.x, 190);
  t.player.pointer_up(5, 5);  // over nothing: a, dragged, still gets it
  t.player.pointer_move(400, 400);
  EXPECT_EQ(a.x, -5);
  EXPECT_EQ(a.y, -15);
  // b's press handler only starts a drag and nothing stops it but the release.
  engine::Object& b = t.at("b");
  t.player.pointer_down(310, 110);
  t.player.pointer_move(320, 130);
  EXPECT_EQ(b.y, 120);
  t.player.pointer_up(320, 130);
  t.player.pointer_move(0, 0);
  EXPECT_EQ(b.x, 310);
  EXPECT_EQ(b.y, 120);
  EXPECT_EQ(a.x, -5);
}

// Raise puts a child on top of its siblings, for painting and the mouse,
// and it stays above children placed later.
TEST(EngineGeometry, RaisePutsChildOnTop) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 2
    place:
      - {name: low, class: btn}
      - {name: high, class: btn}
      - {name: late, class: btn, frames: 2}
    scripts:
      1: [stop, {wire: {control: low, event: click, handler: low}}, {wire: {control: high, event: click, handler: high}},
          {raise: low}]
      2: [stop]
    handlers:
      low: [{play_sound: low}]
      high: [{play_sound: high}]
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)");
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click_at(5, 5);
  EXPECT_EQ(t.started(), Files{"low"});
  t.root()->playing = true;
  t.tick();
  ASSERT_EQ(t.root()->frame, 2);
  EXPECT_EQ(t.root()->children.back()->name, "low");
}

// Rule 19: the drawing layer lies above the clip's picture and beneath its
// children; re-arrivals keep it; only a fresh placement clears it.
TEST(EngineGeometry, DrawingLayerBeneathChildrenClearedOnlyByFreshPlacement) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 3
    labels: {one: 1, two: 2, three: 3}
    place: [{name: pad, class: pad, frames: [1, 2]}]
    scripts:
      1: [stop, {move_to: {on: pad, x: 0, y: 0}}, {line_to: {on: pad, x: 10, y: 10, width: 4, color: "#ff0000"}}]
      2: [stop]
      3: [stop]
  pad:
    picture: [{rect: [0, 0, 50, 50], fill: "#aaaaaa"}]
    place: [{name: kid, class: kid}]
  kid:
    picture: [{rect: [0, 0, 5, 5], fill: "#bbbbbb"}]
)");
  ASSERT_TRUE(t.load("m"));
  enginetest::RecordingCanvas canvas;
  t.player.draw(canvas);
  auto pos = [&](const std::string& l) {
    return std::find(canvas.lines.begin(), canvas.lines.end(), l) - canvas.lines.begin();
  };
  EXPECT_LT(pos("shape #AAAAAAFF"), pos("stroke"));
  EXPECT_LT(pos("stroke"), pos("shape #BBBBBBFF"));
  ASSERT_EQ(t.at("pad").layer.revision(), 1u);
  EXPECT_EQ(t.at("pad").layer.kept()[0].width, 4);
  EXPECT_EQ(t.at("pad").layer.kept()[0].color, 0xFF0000FFu);
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  EXPECT_EQ(t.at("pad").layer.revision(), 1u);
  ASSERT_TRUE(t.player.jump(*t.root(), "three", false));
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  EXPECT_TRUE(t.at("pad").layer.empty());
}

}  // namespace
