#include "runtime/activity_pictures.h"

#include <algorithm>
#include <vector>

#include "engine/build.h"
#include "engine/frame_run.h"

namespace runtime::activity_pictures {

namespace {

namespace b = engine::build;
using engine::Picture;
using engine::Point;

using engine::FrameRun;
using engine::kEveryFrame;
using engine::kToEnd;

// Shapes with their colours written "#rrggbb", shown on a run of the owner's
// frames (by default every frame).
engine::Shape rect(double x, double y, double w, double h, const std::string& fill, const std::string& stroke,
                   double width, double radius, FrameRun f = kEveryFrame) {
  return b::on_frames(b::rect({.box = {x, y, w, h}, .fill = b::colour(fill), .stroke = b::colour(stroke),
                               .width = width, .radius = radius}),
                      f);
}

engine::Shape ellipse(double x, double y, double w, double h, const std::string& fill, const std::string& stroke,
                      double width, FrameRun f = kEveryFrame) {
  return b::on_frames(
      b::ellipse({.box = {x, y, w, h}, .fill = b::colour(fill), .stroke = b::colour(stroke), .width = width}), f);
}

engine::Shape label(const std::string& words, double x, double y, double w, double h, double size,
                    const std::string& color, bool bold, FrameRun f = kEveryFrame) {
  return b::on_frames(
      b::text({.words = words, .box = {x, y, w, h}, .size = size, .color = b::colour(color), .bold = bold}), f);
}

engine::Shape line(std::vector<Point> pts, const std::string& stroke, double width, FrameRun f = kEveryFrame) {
  return b::on_frames(b::line(std::move(pts), b::colour(stroke), width), f);
}

engine::Shape polygon(std::vector<Point> pts, const std::string& fill, FrameRun f = kEveryFrame) {
  return b::on_frames(b::polygon(std::move(pts), b::colour(fill)), f);
}

double text_size(const std::string& words, double w, double h) {
  double by_height = h * 0.5;
  double by_width = words.empty() ? by_height : w * 1.6 / static_cast<double>(words.size());
  return std::max(9.0, std::min({by_height, by_width, 40.0}));
}

}  // namespace

Picture button(const std::string& caption, double w, double h, const std::string& style,
                   const std::string& state) {
  std::string fill = "#3b6fd6", edge = "#1d3f8a";
  if (style == "option") fill = "#f4f1e6", edge = "#7a6a3a";
  if (style == "replay" || style == "start") fill = "#2e9e5b", edge = "#1b5e36";
  if (style == "pause" || style == "play") fill = "#6b4fb8", edge = "#3c2a70";
  if (style == "sound") fill = "#e58a1f", edge = "#8a4f0a";
  if (style == "eraser") fill = "#d9534f", edge = "#7a2120";
  if (state == "over") edge = "#ffcc00";
  double shift = state == "down" ? 2 : 0;
  std::string text_color = style == "option" ? "#222222" : "#ffffff";
  Picture s{rect(shift, shift, w, h, fill, edge, state == "up" ? 2 : 3, std::min(w, h) / 4)};
  double cx = w / 2 + shift, cy = h / 2 + shift, r = std::min(w, h) * 0.28;
  if (style == "pause") {
    s.push_back(rect(cx - r * 0.8, cy - r, r * 0.55, 2 * r, "#ffffff", "#ffffff", 1, 0));
    s.push_back(rect(cx + r * 0.25, cy - r, r * 0.55, 2 * r, "#ffffff", "#ffffff", 1, 0));
  } else if (style == "play") {
    s.push_back(polygon({{cx - r * 0.7, cy - r}, {cx + r, cy}, {cx - r * 0.7, cy + r}}, "#ffffff"));
  } else if (style == "replay" && caption.empty()) {
    s.push_back(line({{cx + r, cy}, {cx + r * 0.7, cy - r * 0.7}, {cx, cy - r}, {cx - r * 0.7, cy - r * 0.7},
                      {cx - r, cy}, {cx - r * 0.7, cy + r * 0.7}, {cx, cy + r}},
                     "#ffffff", 3));
    s.push_back(polygon({{cx + r * 0.4, cy}, {cx + r * 1.5, cy}, {cx + r, cy + r * 0.6}}, "#ffffff"));
  } else if (style == "start" && caption.empty()) {
    // A right arrow: "go on from here".
    double a = r * 1.3;
    s.push_back(rect(cx - a * 1.1, cy - a * 0.25, a * 1.2, a * 0.5, "#ffffff", "#ffffff", 1, 0));
    s.push_back(polygon({{cx + a * 0.05, cy - a * 0.8}, {cx + a * 1.1, cy}, {cx + a * 0.05, cy + a * 0.8}}, "#ffffff"));
  } else if (style == "eraser" && caption.empty()) {
    // A tilted eraser block with its rubbed-out trail.
    s.push_back(polygon({{cx - r * 0.9, cy + r * 0.2}, {cx + r * 0.1, cy - r * 0.8}, {cx + r * 0.9, cy},
                         {cx - r * 0.1, cy + r}},
                        "#ffffff"));
    s.push_back(line({{cx - r * 0.5, cy - r * 0.2}, {cx + r * 0.3, cy + r * 0.6}}, fill, 2));
  } else if (style == "sound" && caption.empty()) {
    s.push_back(polygon({{cx - r, cy - r * 0.4}, {cx - r * 0.4, cy - r * 0.4}, {cx + r * 0.2, cy - r},
                         {cx + r * 0.2, cy + r}, {cx - r * 0.4, cy + r * 0.4}, {cx - r, cy + r * 0.4}},
                        "#ffffff"));
    s.push_back(line({{cx + r * 0.5, cy - r * 0.5}, {cx + r * 0.8, cy}, {cx + r * 0.5, cy + r * 0.5}}, "#ffffff", 2));
  }
  if (!caption.empty() && (style == "pause" || style == "play")) {
    // The icon keeps the face; the caption reads on a tag just below it.
    double tw = std::max(w, 9.0 * static_cast<double>(caption.size()) + 12), th = 18;
    double tx = shift + (w - tw) / 2, ty = shift + h + 3;
    s.push_back(rect(tx, ty, tw, th, "#ffffffe0", edge, 1, 5));
    s.push_back(label(caption, tx + 2, ty, tw - 4, th, 12, "#3c2a70", true));
  } else if (!caption.empty()) {
    s.push_back(label(caption, shift + 2, shift, w - 4, h, text_size(caption, w - 4, h), text_color, true));
  }
  return s;
}

Picture card(const std::string& word, double w, double h) {
  return {rect(0, 0, w, h, "#fffdf5", "#b08a3e", 2, 8), label(word, 4, 0, w - 8, h, text_size(word, w - 8, h),
                                                                    "#333333", true)};
}

Picture answer(const std::string& mark, const std::string& word, int stop_frame) {
  // Frame 1 waits and shows nothing; from frame 2 the mark grows for a few
  // frames and then stands at full size.
  int last = std::max(stop_frame, 2);
  int mid = std::min(last, 3), full = std::min(last, 4);
  Picture s;
  auto grow = [&](auto&& shape_at) {
    s.push_back(shape_at(0.5, FrameRun{2, mid}));
    if (full > mid) s.push_back(shape_at(0.8, FrameRun{mid + 1, full - 1 < mid + 1 ? mid + 1 : full - 1}));
    s.push_back(shape_at(1.0, FrameRun{full, kToEnd}));
  };
  if (mark == "tick") {
    grow([&](double k, FrameRun f) {
      return line({{-30 * k, 0}, {-8 * k, 24 * k}, {34 * k, -28 * k}}, "#1e9e3a", 10 * k, f);
    });
  } else if (mark == "cross") {
    grow([&](double k, FrameRun f) {
      return line({{-26 * k, -26 * k}, {26 * k, 26 * k}}, "#d62d20", 10 * k, f);
    });
    grow([&](double k, FrameRun f) {
      return line({{26 * k, -26 * k}, {-26 * k, 26 * k}}, "#d62d20", 10 * k, f);
    });
  } else if (mark == "happy" || mark == "sad") {
    std::string fill = mark == "happy" ? "#ffd23f" : "#8fb8ff";
    grow([&](double k, FrameRun f) { return ellipse(-40 * k, -40 * k, 80 * k, 80 * k, fill, "#333333", 3, f); });
    s.push_back(ellipse(-18, -16, 8, 10, "#333333", "#333333", 1, FrameRun{full, kToEnd}));
    s.push_back(ellipse(10, -16, 8, 10, "#333333", "#333333", 1, FrameRun{full, kToEnd}));
    if (mark == "happy")
      s.push_back(line({{-20, 8}, {-10, 20}, {10, 20}, {20, 8}}, "#333333", 4, FrameRun{full, kToEnd}));
    else
      s.push_back(line({{-20, 22}, {-10, 12}, {10, 12}, {20, 22}}, "#333333", 4, FrameRun{full, kToEnd}));
  } else if (mark == "word") {
    double w = std::max(80.0, 14.0 * static_cast<double>(word.size()) + 20), h = 44;
    s.push_back(rect(-w / 2, -h / 2, w, h, "#e8f6e8", "#2e7d32", 3, 10, FrameRun{2, kToEnd}));
    s.push_back(label(word, -w / 2 + 4, -h / 2, w - 8, h, text_size(word, w - 8, h), "#1b4d1e", true,
                      FrameRun{2, kToEnd}));
  }
  if (mark != "word" && !word.empty())
    s.push_back(label(word, -60, 44, 120, 28, 18, "#222222", true, FrameRun{full, kToEnd}));
  return s;
}

Picture blink(int n) {
  // A ring that swells and fades over its frames.
  Picture s;
  int half = std::max(1, n / 2);
  s.push_back(ellipse(-14, -14, 28, 28, "#ffcc0060", "#ff9900", 3, FrameRun{1, half}));
  s.push_back(ellipse(-22, -22, 44, 44, "#ffcc0030", "#ff990080", 4, FrameRun{half + 1, std::max(half + 1, n)}));
  return s;
}

Picture drag_item(const std::string& word, double w, double h) {
  return {rect(0, 0, w, h, "#d7ecff", "#1f5fa8", 3, 10),
               label(word, 4, 0, w - 8, h, text_size(word, w - 8, h), "#0d2e55", true)};
}

Picture drop_target(const std::string& word, double w, double h) {
  return {rect(0, 0, w, h, "#fff4d6", "#c77800", 3, 4),
               line({{6, h - 8}, {w - 6, h - 8}}, "#c77800", 2),
               label(word, 4, 0, w - 8, h - 8, text_size(word, w - 8, h - 8), "#7a4a00", false)};
}

Picture instruction(const std::string& caption, int entrance) {
  double w = std::max(260.0, 11.0 * static_cast<double>(caption.size()) + 70), h = 56;
  auto speaker = [](FrameRun f) {
    return polygon({{14, 18}, {24, 18}, {34, 10}, {34, 46}, {24, 38}, {14, 38}}, "#4a7bd0", f);
  };
  FrameRun full = entrance > 0 ? FrameRun{entrance + 1, kToEnd} : kEveryFrame;
  Picture s;
  // The entrance: the panel opens out from its speaker end in steps, the
  // speaker mark standing from the first frame; the caption comes with the
  // full panel.
  int steps = std::min(entrance, 6);
  for (int i = 0; i < steps; ++i) {
    int from = 1 + i * entrance / steps, to = (i + 1) * entrance / steps;
    double k = static_cast<double>(i + 1) / (steps + 1);
    double sw = h + (w - h) * k, sh = h * (0.7 + 0.3 * k), sy = (h - sh) / 2;
    FrameRun f{from, std::max(from, to)};
    s.push_back(rect(0, sy, sw, sh, "#fffef0", "#4a7bd0", 3, std::min(14.0, sh / 4), f));
    s.push_back(speaker(f));
  }
  s.push_back(rect(0, 0, w, h, "#fffef0", "#4a7bd0", 3, 14, full));
  s.push_back(speaker(full));
  s.push_back(label(caption, 46, 0, w - 56, h, 18, "#1d2f57", true, full));
  return s;
}

Picture scene(const std::string& caption, int last) {
  double w = 360, h = 240;
  Picture s{rect(0, 0, w, h, "#eef7ff", "#5a7fa8", 3, 12),
                             label(caption, 10, 10, w - 20, h - 50, 22, "#22384f", true),
                             line({{20, h - 22}, {w - 20, h - 22}}, "#9fb6cc", 3)};
  // A dot runs along the bottom line while the scene plays.
  int steps = std::min(last, 12);
  for (int i = 0; i < steps; ++i) {
    int from = 1 + i * last / steps, to = (i + 1) * last / steps;
    double x = 20 + (w - 40) * i / std::max(1, steps - 1);
    s.push_back(ellipse(x - 7, h - 29, 14, 14, "#ff8c1a", "#b35900", 1, FrameRun{from, std::max(from, to)}));
  }
  return s;
}

Picture tracing_pad(const std::string& letters, double x, double y, double w, double h) {
  Picture s{rect(x, y, w, h, "#ffffff", "#7f8c8d", 2, 6)};
  for (int i = 1; i <= 3; ++i) s.push_back(line({{x + 10, y + h * i / 4}, {x + w - 10, y + h * i / 4}}, "#c8d6e5", 1));
  // Large and pale, but small enough to stand on one line of the pad.
  double by_width = letters.empty() ? 120.0 : (w - 20) * 1.5 / static_cast<double>(letters.size());
  double size = std::max(12.0, std::min({h * 0.6, 120.0, by_width}));
  s.push_back(label(letters, x + 10, y, w - 20, h, size, "#c9c9c9", false));
  return s;
}

}  // namespace runtime::activity_pictures
