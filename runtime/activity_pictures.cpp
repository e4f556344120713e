/*
 * Draws the activity clips from plain shapes: each public function takes words, sizes or frame
 * counts and returns a new Picture, sharing nothing with the others but the palette and a few
 * helpers. Backgrounds are pushed before the icons and words that lie on them, so the order of the
 * pushes matters. Movement is made by giving several fixed shapes their own runs of frames, not by
 * changing one shape. Buttons, cards and panels start at 0,0 and grow right and down, while
 * answers and blinks are centred on 0,0.
 */
#include "runtime/activity_pictures.h"

#include <algorithm>
#include <vector>

#include "engine/build.h"
#include "engine/frame_run.h"

namespace runtime::activity_pictures {

namespace {

namespace b = engine::build;
using engine::Color;
using engine::Picture;
using engine::Point;
using engine::Rect;
using engine::Shape;

using engine::FrameRun;
using engine::kEveryFrame;
using engine::kToEnd;

// The palette, as 0xRRGGBBAA.
constexpr Color kWhite = 0xffffffff;
constexpr Color kInk = 0x333333ff;
constexpr Color kDarkInk = 0x222222ff;
constexpr Color kOverEdge = 0xffcc00ff;
constexpr Color kTagFill = 0xffffffe0;
// Cards and the answer's word panel.
constexpr Color kCardFill = 0xfffdf5ff, kCardEdge = 0xb08a3eff;
constexpr Color kWordFill = 0xe8f6e8ff, kWordEdge = 0x2e7d32ff, kWordInk = 0x1b4d1eff;
// Marks.
constexpr Color kTick = 0x1e9e3aff, kCross = 0xd62d20ff;
constexpr Color kHappyFace = 0xffd23fff, kSadFace = 0x8fb8ffff;
// The blink hint's ring, inner and outer.
constexpr Color kBlinkFill = 0xffcc0060, kBlinkEdge = 0xff9900ff;
constexpr Color kBlinkOuterFill = 0xffcc0030, kBlinkOuterEdge = 0xff990080;
// Drag items and drop targets.
constexpr Color kItemFill = 0xd7ecffff, kItemEdge = 0x1f5fa8ff, kItemInk = 0x0d2e55ff;
constexpr Color kTargetFill = 0xfff4d6ff, kTargetEdge = 0xc77800ff, kTargetInk = 0x7a4a00ff;
// Instructions.
constexpr Color kInstructionFill = 0xfffef0ff, kInstructionEdge = 0x4a7bd0ff, kInstructionInk = 0x1d2f57ff;
// Scenes.
constexpr Color kSceneFill = 0xeef7ffff, kSceneEdge = 0x5a7fa8ff, kSceneInk = 0x22384fff;
constexpr Color kSceneRule = 0x9fb6ccff, kSceneDot = 0xff8c1aff, kSceneDotEdge = 0xb35900ff;
// The tracing pad.
constexpr Color kPadEdge = 0x7f8c8dff, kPadRule = 0xc8d6e5ff, kPadLetters = 0xc9c9c9ff;

// A button face's fill and edge, by style.
struct FaceColours {
  Color fill, edge;
};
// A style not named here gets the last pair, so an unknown style still draws as a plain button.
FaceColours face_colours(const std::string& style) {
  if (style == "option") return {0xf4f1e6ff, 0x7a6a3aff};
  if (style == "replay" || style == "start") return {0x2e9e5bff, 0x1b5e36ff};
  if (style == "pause" || style == "play") return {0x6b4fb8ff, 0x3c2a70ff};
  if (style == "sound") return {0xe58a1fff, 0x8a4f0aff};
  if (style == "eraser") return {0xd9534fff, 0x7a2120ff};
  return {0x3b6fd6ff, 0x1d3f8aff};
}
// The same value as the edge of the pause and play faces; change both together to keep the tag
// matching its button.
constexpr Color kPlayTagInk = 0x3c2a70ff;

// A filled block with an outline of the same colour.
Shape block(Rect box, Color colour) { return b::rect({.box = box, .fill = colour, .stroke = colour}); }

Shape bold_label(const std::string& words, Rect box, double size, Color colour) {
  return b::text({.words = words, .box = box, .size = size, .color = colour, .bold = true});
}

// Estimates a size that fits the words on one line: half the box height, or less if the words are
// long, then held between 9 and 40. Ten characters in a box of 100 by 40 give min(20, 16) = 16.
// Empty words skip the division by their length.
double text_size(const std::string& words, double w, double h) {
  double by_height = h * 0.5;
  double by_width = words.empty() ? by_height : w * 1.6 / static_cast<double>(words.size());
  return std::max(9.0, std::min({by_height, by_width, 40.0}));
}

}  // namespace

// Pause and play show their icon with or without a caption. Replay, start, eraser and sound show
// theirs only when the caption is empty; otherwise the caption takes the face. Any state but "up"
// gets the thicker edge.
Picture button(const std::string& caption, double w, double h, const std::string& style,
                   const std::string& state) {
  FaceColours face = face_colours(style);
  Color edge = state == "over" ? kOverEdge : face.edge;
  // A pressed button moves 2 right and 2 down. Every position below must include shift, or that
  // part would stay behind when the face moves.
  double shift = state == "down" ? 2 : 0;
  Color text_colour = style == "option" ? kDarkInk : kWhite;
  Picture s{b::rect({.box = {shift, shift, w, h}, .fill = face.fill, .stroke = edge,
                     .width = state == "up" ? 2.0 : 3.0, .radius = std::min(w, h) / 4})};
  double cx = w / 2 + shift, cy = h / 2 + shift, r = std::min(w, h) * 0.28;
  if (style == "pause") {
    // The bars span 0.25 r to 0.8 r on either side of cx, which leaves a gap of half r between
    // them.
    s.push_back(block({cx - r * 0.8, cy - r, r * 0.55, 2 * r}, kWhite));
    s.push_back(block({cx + r * 0.25, cy - r, r * 0.55, 2 * r}, kWhite));
  } else if (style == "play") {
    s.push_back(b::polygon({{cx - r * 0.7, cy - r}, {cx + r, cy}, {cx - r * 0.7, cy + r}}, kWhite));
  } else if (style == "replay" && caption.empty()) {
    // Three quarters of a circle in six straight pieces, from the right over the top and the left
    // to the bottom; 0.7 stands near the cosine of 45 degrees.
    s.push_back(b::line({{cx + r, cy}, {cx + r * 0.7, cy - r * 0.7}, {cx, cy - r}, {cx - r * 0.7, cy - r * 0.7},
                         {cx - r, cy}, {cx - r * 0.7, cy + r * 0.7}, {cx, cy + r}},
                        kWhite, 3));
    // The arrowhead sits on the arc's right end and points down.
    s.push_back(b::polygon({{cx + r * 0.4, cy}, {cx + r * 1.5, cy}, {cx + r, cy + r * 0.6}}, kWhite));
  } else if (style == "start" && caption.empty()) {
    // A right arrow: "go on from here".
    double a = r * 1.3;
    // The shaft ends at cx + 0.1 a and the head begins at cx + 0.05 a, so they overlap and show no
    // gap.
    s.push_back(block({cx - a * 1.1, cy - a * 0.25, a * 1.2, a * 0.5}, kWhite));
    s.push_back(b::polygon({{cx + a * 0.05, cy - a * 0.8}, {cx + a * 1.1, cy}, {cx + a * 0.05, cy + a * 0.8}}, kWhite));
  } else if (style == "eraser" && caption.empty()) {
    // A tilted eraser block with its rubbed-out trail.
    s.push_back(b::polygon({{cx - r * 0.9, cy + r * 0.2}, {cx + r * 0.1, cy - r * 0.8}, {cx + r * 0.9, cy},
                            {cx - r * 0.1, cy + r}},
                           kWhite));
    // Drawn in the face's own colour, so it reads as a cut through the white block; it has to come
    // after the block.
    s.push_back(b::line({{cx - r * 0.5, cy - r * 0.2}, {cx + r * 0.3, cy + r * 0.6}}, face.fill, 2));
  } else if (style == "sound" && caption.empty()) {
    s.push_back(b::polygon({{cx - r, cy - r * 0.4}, {cx - r * 0.4, cy - r * 0.4}, {cx + r * 0.2, cy - r},
                            {cx + r * 0.2, cy + r}, {cx - r * 0.4, cy + r * 0.4}, {cx - r, cy + r * 0.4}},
                           kWhite));
    s.push_back(b::line({{cx + r * 0.5, cy - r * 0.5}, {cx + r * 0.8, cy}, {cx + r * 0.5, cy + r * 0.5}}, kWhite, 2));
  }
  if (!caption.empty() && (style == "pause" || style == "play")) {
    // The icon keeps the face; the caption reads on a tag just below it.
    double tw = std::max(w, 9.0 * static_cast<double>(caption.size()) + 12), th = 18;
    // Centres the tag under the button, so tx is negative when the tag is the wider one: w 40 with
    // an 8-letter caption gives tw 84 and tx -22. The tag lies outside the w by h box.
    double tx = shift + (w - tw) / 2, ty = shift + h + 3;
    s.push_back(b::rect({.box = {tx, ty, tw, th}, .fill = kTagFill, .stroke = edge, .width = 1, .radius = 5}));
    s.push_back(bold_label(caption, {tx + 2, ty, tw - 4, th}, 12, kPlayTagInk));
  } else if (!caption.empty()) {
    s.push_back(bold_label(caption, {shift + 2, shift, w - 4, h}, text_size(caption, w - 4, h), text_colour));
  }
  return s;
}

Picture card(const std::string& word, double w, double h) {
  return {b::rect({.box = {0, 0, w, h}, .fill = kCardFill, .stroke = kCardEdge, .width = 2, .radius = 8}),
          bold_label(word, {4, 0, w - 8, h}, text_size(word, w - 8, h), kInk)};
}

// The word is the panel's text when mark is "word", and otherwise a line below the mark. An
// unknown mark draws no mark, just that line.
Picture answer(const std::string& mark, const std::string& word, int stop_frame) {
  // Frame 1 waits and shows nothing; from frame 2 the mark grows for a few
  // frames and then stands at full size.
  int last = std::max(stop_frame, 2);
  // A stop_frame of 10 gives mid 3 and full 4. At 3 or less the two are equal, so the middle size
  // is skipped.
  int mid = std::min(last, 3), full = std::min(last, 4);
  FrameRun standing{full, kToEnd};
  Picture s;
  // Pushes the shape at half, 0.8 and full scale. The callback applies k itself: tick and cross
  // scale their line width too, while the face keeps its edge at 3.
  auto grow = [&](auto&& shape_at) {
    s.push_back(b::on_frames(shape_at(0.5), FrameRun{2, mid}));
    if (full > mid) s.push_back(b::on_frames(shape_at(0.8), FrameRun{mid + 1, full - 1 < mid + 1 ? mid + 1 : full - 1}));
    s.push_back(b::on_frames(shape_at(1.0), standing));
  };
  if (mark == "tick") {
    grow([&](double k) { return b::line({{-30 * k, 0}, {-8 * k, 24 * k}, {34 * k, -28 * k}}, kTick, 10 * k); });
  } else if (mark == "cross") {
    grow([&](double k) { return b::line({{-26 * k, -26 * k}, {26 * k, 26 * k}}, kCross, 10 * k); });
    grow([&](double k) { return b::line({{26 * k, -26 * k}, {-26 * k, 26 * k}}, kCross, 10 * k); });
  } else if (mark == "happy" || mark == "sad") {
    Color face = mark == "happy" ? kHappyFace : kSadFace;
    grow([&](double k) {
      return b::ellipse({.box = {-40 * k, -40 * k, 80 * k, 80 * k}, .fill = face, .stroke = kInk, .width = 3});
    });
    // Eyes and mouth have fixed full-size positions, so they wait for the standing face and take
    // no part in the growth.
    s.push_back(b::on_frames(b::ellipse({.box = {-18, -16, 8, 10}, .fill = kInk, .stroke = kInk}), standing));
    s.push_back(b::on_frames(b::ellipse({.box = {10, -16, 8, 10}, .fill = kInk, .stroke = kInk}), standing));
    if (mark == "happy")
      s.push_back(b::on_frames(b::line({{-20, 8}, {-10, 20}, {10, 20}, {20, 8}}, kInk, 4), standing));
    else
      s.push_back(b::on_frames(b::line({{-20, 22}, {-10, 12}, {10, 12}, {20, 22}}, kInk, 4), standing));
  } else if (mark == "word") {
    // The panel widens with the word, at least 80: nine letters give 14 * 9 + 20 = 146. It appears
    // whole on frame 2, without growing.
    double w = std::max(80.0, 14.0 * static_cast<double>(word.size()) + 20), h = 44;
    FrameRun shown{2, kToEnd};
    s.push_back(b::on_frames(
        b::rect({.box = {-w / 2, -h / 2, w, h}, .fill = kWordFill, .stroke = kWordEdge, .width = 3, .radius = 10}),
        shown));
    s.push_back(b::on_frames(bold_label(word, {-w / 2 + 4, -h / 2, w - 8, h}, text_size(word, w - 8, h), kWordInk),
                             shown));
  }
  // The line starts at y 44, just clear of the face, whose box ends at 40.
  if (mark != "word" && !word.empty())
    s.push_back(b::on_frames(bold_label(word, {-60, 44, 120, 28}, 18, kDarkInk), standing));
  return s;
}

Picture blink(int n) {
  // A ring that swells and fades over its frames.
  int half = std::max(1, n / 2);
  return {b::on_frames(b::ellipse({.box = {-14, -14, 28, 28}, .fill = kBlinkFill, .stroke = kBlinkEdge, .width = 3}),
                       FrameRun{1, half}),
          b::on_frames(b::ellipse({.box = {-22, -22, 44, 44}, .fill = kBlinkOuterFill, .stroke = kBlinkOuterEdge,
                                   .width = 4}),
                       FrameRun{half + 1, std::max(half + 1, n)})};
}

Picture drag_item(const std::string& word, double w, double h) {
  return {b::rect({.box = {0, 0, w, h}, .fill = kItemFill, .stroke = kItemEdge, .width = 3, .radius = 10}),
          bold_label(word, {4, 0, w - 8, h}, text_size(word, w - 8, h), kItemInk)};
}

// The word's box stops at h - 8, where the rule is drawn, so the word is placed above the line.
Picture drop_target(const std::string& word, double w, double h) {
  return {b::rect({.box = {0, 0, w, h}, .fill = kTargetFill, .stroke = kTargetEdge, .width = 3, .radius = 4}),
          b::line({{6, h - 8}, {w - 6, h - 8}}, kTargetEdge, 2),
          b::text({.words = word, .box = {4, 0, w - 8, h - 8}, .size = text_size(word, w - 8, h - 8),
                   .color = kTargetInk})};
}

// An entrance of n frames puts the full panel on from frame n + 1; with 0 or less it stands on
// every frame and the loop below does not run.
Picture instruction(const std::string& caption, int entrance) {
  double w = std::max(260.0, 11.0 * static_cast<double>(caption.size()) + 70), h = 56;
  // Fixed points centred on y 28, half the panel height of 56. The entrance panels are centred on
  // that line too; a new h needs new points.
  auto speaker = [](FrameRun f) {
    return b::on_frames(b::polygon({{14, 18}, {24, 18}, {34, 10}, {34, 46}, {24, 38}, {14, 38}}, kInstructionEdge), f);
  };
  auto panel = [](Rect box, double radius, FrameRun f) {
    return b::on_frames(
        b::rect({.box = box, .fill = kInstructionFill, .stroke = kInstructionEdge, .width = 3, .radius = radius}), f);
  };
  FrameRun full = entrance > 0 ? FrameRun{entrance + 1, kToEnd} : kEveryFrame;
  Picture s;
  // The entrance: the panel opens out from its speaker end in steps, the
  // speaker mark standing from the first frame; the caption comes with the
  // full panel.
  int steps = std::min(entrance, 6);
  for (int i = 0; i < steps; ++i) {
    // Whole-number division shares out the frames without gaps or overlaps: entrance 10 in 6 steps
    // gives 1, 2-3, 4-5, 6, 7-8 and 9-10. Steps never exceed entrance, so each run has a frame.
    int from = 1 + i * entrance / steps, to = (i + 1) * entrance / steps;
    // Dividing by steps + 1 keeps k below 1, which leaves the full size to the final panel.
    double k = static_cast<double>(i + 1) / (steps + 1);
    double sw = h + (w - h) * k, sh = h * (0.7 + 0.3 * k), sy = (h - sh) / 2;
    FrameRun f{from, std::max(from, to)};
    s.push_back(panel({0, sy, sw, sh}, std::min(14.0, sh / 4), f));
    s.push_back(speaker(f));
  }
  s.push_back(panel({0, 0, w, h}, 14, full));
  s.push_back(speaker(full));
  // The caption starts at 46, past the speaker's right edge at 34, and ends 10 short of the
  // panel's edge.
  s.push_back(b::on_frames(bold_label(caption, {46, 0, w - 56, h}, 18, kInstructionInk), full));
  return s;
}

Picture scene(const std::string& caption, int last) {
  double w = 360, h = 240;
  Picture s{b::rect({.box = {0, 0, w, h}, .fill = kSceneFill, .stroke = kSceneEdge, .width = 3, .radius = 12}),
            bold_label(caption, {10, 10, w - 20, h - 50}, 22, kSceneInk),
            b::line({{20, h - 22}, {w - 20, h - 22}}, kSceneRule, 3)};
  // A dot runs along the bottom line while the scene plays.
  int steps = std::min(last, 12);
  for (int i = 0; i < steps; ++i) {
    // The same split of frames as in instruction: last 24 gives the dot 12 stops of two frames
    // each.
    int from = 1 + i * last / steps, to = (i + 1) * last / steps;
    // Five stops give x 20, 100, 180, 260 and 340. With a single stop the max avoids dividing by
    // zero and the dot stays at the left end.
    double x = 20 + (w - 40) * i / std::max(1, steps - 1);
    s.push_back(b::on_frames(b::ellipse({.box = {x - 7, h - 29, 14, 14}, .fill = kSceneDot, .stroke = kSceneDotEdge}),
                             FrameRun{from, std::max(from, to)}));
  }
  return s;
}

Picture tracing_pad(const std::string& letters, double x, double y, double w, double h) {
  Picture s{b::rect({.box = {x, y, w, h}, .fill = kWhite, .stroke = kPadEdge, .width = 2, .radius = 6})};
  // Rules at a quarter, half and three quarters of the height, inset by 10 at both ends.
  for (int i = 1; i <= 3; ++i) s.push_back(b::line({{x + 10, y + h * i / 4}, {x + w - 10, y + h * i / 4}}, kPadRule, 1));
  // Large and pale, but small enough to stand on one line of the pad.
  double by_width = letters.empty() ? 120.0 : (w - 20) * 1.5 / static_cast<double>(letters.size());
  // On a pad of 320 by 160, three letters give min(96, 120, 150) = 96 and ten give 45. The floor
  // of 12 is applied last and wins over the width.
  double size = std::max(12.0, std::min({h * 0.6, 120.0, by_width}));
  s.push_back(b::text({.words = letters, .box = {x + 10, y, w - 20, h}, .size = size, .color = kPadLetters}));
  return s;
}

}  // namespace runtime::activity_pictures
