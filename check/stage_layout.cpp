#include "check/stage_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <sstream>

namespace check {

namespace {

// One object as drawn (a button with its up face): its own shapes and
// everything inside it are the items [begin, end) of the drawing, in order.
struct DrawnObject {
  const engine::Object* object;
  size_t begin, end;
  bool covers;  // a control or a mark
};

struct Drawing {
  std::vector<DrawnObject> objects;
  std::vector<draw::InkItem> items;
  std::vector<int> owner;                    // per item: the drawn object it belongs to
  std::vector<const engine::Shape*> panel;  // per item: a text's panel, if any
};

// A text's panel is looked for among the rectangles just before it in its
// picture, at most this many of them, so a picture of many rectangles and
// texts costs what its size does.
constexpr size_t kPanelLookBack = 64;

// The panel of a text among the rectangles drawn before it in its picture:
// the last one that holds the centre of its box.
const engine::Shape* panel_of(const engine::Shape& text, const std::vector<const engine::Shape*>& rects) {
  double cx = text.x + text.w / 2, cy = text.y + text.h / 2;
  size_t looked = 0;
  for (auto it = rects.rbegin(); it != rects.rend() && looked < kPanelLookBack; ++it, ++looked)
    if ((*it)->bounds().contains(cx, cy)) return *it;
  return nullptr;
}

Drawing drawing_of(const engine::Object& root) {
  Drawing d;
  std::function<void(const engine::Object&, engine::Point, bool)> walk = [&](const engine::Object& o, engine::Point at,
                                                                           bool is_root) {
    if (!o.visible || o.removed) return;
    at = {at.x + o.x, at.y + o.y};
    int me = static_cast<int>(d.objects.size());
    bool covers = !is_root && (o.takes_mouse() || is_mark_class(*o.def));
    d.objects.push_back({&o, d.items.size(), 0, covers});
    std::vector<const engine::Shape*> rects;
    for (auto& shape : o.def->picture) {
      if (!shape.shows_on(o.frame)) continue;
      d.items.push_back({&shape, nullptr, at.x, at.y});
      d.owner.push_back(me);
      d.panel.push_back(shape.type == engine::ShapeType::Text ? panel_of(shape, rects) : nullptr);
      if (shape.type == engine::ShapeType::Rect && !shape.bounds().empty()) rects.push_back(&shape);
    }
    for (auto& stroke : o.layer.kept()) {
      d.items.push_back({nullptr, &stroke, at.x, at.y});
      d.owner.push_back(me);
      d.panel.push_back(nullptr);
    }
    for (auto& c : o.children) walk(*c, at, false);
    d.objects[me].end = d.items.size();
  };
  engine::Point origin = root.parent ? root.parent->stage_position() : engine::Point{};
  walk(root, origin, true);
  return d;
}

std::string first_words(const std::string& text) {
  constexpr size_t kShown = 28;
  std::string flat;
  for (char c : text) flat += (c == '\n' || c == '\t') ? ' ' : c;
  if (flat.size() <= kShown) return "\"" + flat + "\"";
  size_t cut = flat.rfind(' ', kShown);
  if (cut == std::string::npos || cut < kShown / 2) {
    cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(flat[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 letters
  }
  return "\"" + flat.substr(0, cut) + "…\"";
}

std::string name_of(const engine::Object& o) {
  std::string path = o.path();
  return path.empty() ? o.def->name : path;
}

// The line of the module file that places the object or defines its class,
// or failing both (a kind's own placement) the nearest such line above it.
int line_of(const engine::Object& o, bool class_first) {
  for (const engine::Object* a = &o; a; a = a->parent) {
    int placed = a->parent && a->placement_index >= 0 ? a->parent->def->placements[a->placement_index].line : 0;
    int defined = a->def->line;
    int first = class_first ? defined : placed, second = class_first ? placed : defined;
    if (first) return first;
    if (second) return second;
  }
  return 0;
}

std::string px(double by) { return std::to_string(static_cast<long>(std::ceil(by))) + " px"; }

// How far a box passes another's edges, side by side; empty when it stays
// within them (to the slack).
std::string overflow(const engine::Rect& ink, const engine::Rect& within) {
  std::vector<std::string> sides;
  auto side = [&](double by, const char* name) {
    if (by > kEdgeSlack) sides.push_back(px(by) + " " + name);
  };
  side(within.x - ink.x, "left");
  side(ink.x + ink.w - (within.x + within.w), "right");
  side(within.y - ink.y, "top");
  side(ink.y + ink.h - (within.y + within.h), "bottom");
  std::string out;
  for (size_t i = 0; i < sides.size(); ++i) out += (i ? ", " : "") + sides[i];
  return out;
}

// The grid that sorts texts by where they stand: cells of kCell stage
// pixels.
constexpr int kCell = 50;
constexpr int kGridColumns = (static_cast<int>(engine::kStageWidth) + kCell - 1) / kCell;
constexpr int kGridRows = (static_cast<int>(engine::kStageHeight) + kCell - 1) / kCell;

struct Text {
  size_t item;
  draw::PixelBox pixels;  // of its ink
};

}  // namespace

bool is_mark_class(const engine::ClassDef& def) {
  if (def.type != engine::ClassType::Clip) return false;
  if (def.name == "blink_hint") return true;
  auto first = def.scripts.find(1);
  bool waits = first != def.scripts.end() && !first->second.empty() && first->second.front().op == engine::Op::Stop;
  return waits && def.frames > 1 && !def.picture.empty() && engine::picture_bounds(def.picture, 1).empty();
}

std::vector<LayoutFault> find_layout_faults(const engine::Object& root, draw::InkMasks& ink) {
  Drawing d = drawing_of(root);
  std::vector<LayoutFault> faults;
  const engine::Rect stage{0, 0, engine::kStageWidth, engine::kStageHeight};

  std::vector<Text> texts;
  for (size_t i = 0; i < d.items.size(); ++i) {
    const engine::Shape* s = d.items[i].shape;
    if (!s || s->type != engine::ShapeType::Text) continue;
    engine::Rect r = ink.bounds(d.items[i]);
    if (r.empty()) continue;
    texts.push_back({i, draw::pixels_of(r)});
    const engine::Object& owner = *d.objects[d.owner[i]].object;
    std::string words = first_words(s->text) + " of " + name_of(owner);
    if (std::string off = overflow(r, stage); !off.empty())
      faults.push_back({line_of(owner, true), words + " runs off the stage (" + off + ")"});
    else if (const engine::Shape* panel = d.panel[i]) {
      engine::Rect p = panel->bounds();
      engine::Point at = {d.items[i].x, d.items[i].y};
      if (std::string out = overflow(r, {at.x + p.x, at.y + p.y, p.w, p.h}); !out.empty())
        faults.push_back({line_of(owner, true), words + " runs out of its panel (" + out + ")"});
    }
  }

  // The texts by the cells of a coarse grid their ink touches, so that a
  // covering object meets only the texts near it.
  std::vector<std::vector<size_t>> cells(kGridColumns * kGridRows);
  auto for_cells = [&cells](const draw::PixelBox& b, auto&& f) {
    if (b.empty()) return;
    for (int row = b.y / kCell; row <= (b.y + b.h - 1) / kCell && row < kGridRows; ++row)
      for (int col = b.x / kCell; col <= (b.x + b.w - 1) / kCell && col < kGridColumns; ++col)
        f(cells[row * kGridColumns + col]);
  };
  for (size_t k = 0; k < texts.size(); ++k) for_cells(texts[k].pixels, [&](auto& cell) { cell.push_back(k); });
  std::vector<size_t> met(texts.size(), SIZE_MAX);  // the covering object that last met each text
  // Texts that a control hides wholly and stands for (below); whatever else
  // lies over such a text hides nothing a pupil could read.
  std::vector<bool> stood_for(texts.size(), false);
  std::vector<std::pair<size_t, LayoutFault>> covers;  // by the text covered
  auto flush_covers = [&] {
    for (auto& [k, fault] : covers)
      if (!stood_for[k]) faults.push_back(std::move(fault));
  };
  long budget = kMaxPairsPerPage;

  for (size_t c = 0; c < d.objects.size(); ++c) {
    const DrawnObject& cover = d.objects[c];
    if (!cover.covers) continue;
    // Its ink: all it draws but what the controls and marks inside it draw.
    std::vector<size_t> own;
    for (size_t i = cover.begin; i < cover.end;) {
      int o = d.owner[i];
      if (o != static_cast<int>(c) && d.objects[o].covers && d.objects[o].begin == i) {
        i = d.objects[o].end;
        continue;
      }
      own.push_back(i++);
    }
    if (own.empty()) continue;
    std::vector<engine::Rect> boxes;
    engine::Rect all;
    for (size_t i : own) {
      boxes.push_back(ink.bounds(d.items[i]));
      all = all.united(boxes.back());
    }
    draw::PixelBox cover_pixels = draw::pixels_of(all);
    std::vector<size_t> near;
    for_cells(cover_pixels, [&](auto& cell) {
      for (size_t k : cell)
        if (met[k] != c) met[k] = c, near.push_back(k);
    });
    std::sort(near.begin(), near.end());  // in drawing order
    for (size_t k : near) {
      const Text& t = texts[k];
      if (t.item >= cover.begin) break;  // drawn above it, or inside it
      draw::PixelBox box = draw::intersection(t.pixels, cover_pixels);
      if (box.empty()) continue;
      if (--budget < 0) {
        flush_covers();
        faults.push_back({line_of(root, true), "the page is too crowded to check: more than " +
                                                   std::to_string(kMaxPairsPerPage) + " texts meet controls or marks"});
        return faults;
      }
      std::vector<draw::InkItem> over;
      for (size_t j = 0; j < own.size(); ++j)
        if (!draw::intersection(draw::pixels_of(boxes[j]), box).empty()) over.push_back(d.items[own[j]]);
      long covered = ink.overlap({d.items[t.item]}, over, box);
      if (covered <= kMaxCoveredPixels) continue;
      const engine::Object& owner = *d.objects[d.owner[t.item]].object;
      const std::string& words = d.items[t.item].shape->text;
      // A control that hides a text wholly stands for it when it is stacked
      // on another control (only the top one shows, whole and readable) or
      // shows the same words itself (a number button over the number it
      // leaves behind when it hides).
      if (cover.object->takes_mouse() && covered == ink.ink({d.items[t.item]}, t.pixels)) {
        bool same_words = std::any_of(own.begin(), own.end(), [&](size_t i) {
          const engine::Shape* s = d.items[i].shape;
          return s && s->type == engine::ShapeType::Text && s->text == words;
        });
        if (owner.takes_mouse() || same_words) {
          stood_for[k] = true;
          continue;
        }
      }
      std::ostringstream what;
      what << name_of(*cover.object) << " covers " << first_words(words) << " of " << name_of(owner) << " ("
           << covered << " px)";
      covers.push_back({k, {line_of(*cover.object, false), what.str()}});
    }
  }
  flush_covers();
  return faults;
}

}  // namespace check
