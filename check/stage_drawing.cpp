/*
 * Turns the object tree under a root into flat lists of what it draws, with the boxes measured by
 * the ink masks. A first pass gathers the drop targets; a second goes depth first through the
 * visible objects, adding an entry for each object and an item for each shape and stroke. Items
 * name their owner by index and objects hold their items as ranges, so the lists must keep their
 * order. Items also point at the tree's own shapes and strokes, which must outlive the result.
 */
#include "check/stage_drawing.h"

#include <algorithm>
#include <functional>
#include <set>

#include "check/drop_targets.h"

namespace check {

namespace {

// A text's panel is looked for among the rectangles just before it in its
// picture, at most this many of them, so a picture of many rectangles and
// texts costs what its size does.
constexpr size_t kPanelLookBack = 64;

constexpr const char* kHintClass = "blink_hint";

// A fill of less alpha than this lets what lies beneath read through.
constexpr engine::Color kSeeThrough = 0x80;

bool paints(const engine::Shape& s) {
  // The low byte of a colour is its alpha; an outline needs both alpha and width to show.
  bool outline = (s.stroke & 0xFF) != 0 && s.stroke_width > 0;
  switch (s.type) {
    case engine::ShapeType::Rect:
    case engine::ShapeType::Ellipse:
    case engine::ShapeType::Polygon: return (s.fill & 0xFF) != 0 || outline;
    case engine::ShapeType::Line: return outline;
    default: return true;
  }
}

bool see_through(const engine::Shape& s) {
  return (s.type == engine::ShapeType::Rect || s.type == engine::ShapeType::Ellipse ||
          s.type == engine::ShapeType::Polygon) &&
         (s.fill & 0xFF) != 0 && (s.fill & 0xFF) < kSeeThrough;
}

bool all_digits(const std::string& s, size_t from) {
  // An empty tail is refused here, as all_of alone would accept it.
  return from < s.size() && std::all_of(s.begin() + from, s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool is_section_tab(const engine::Object& o, const engine::Object& root) {
  // The 7 is the length of "button_". A button_3 right under the root with a class named x_tab_2
  // passes: "_tab_" is found at 1, and the digits are read from 1 + 5 = 6.
  if (!o.is_button() || o.parent != &root || o.name.rfind("button_", 0) != 0 || !all_digits(o.name, 7)) return false;
  size_t tab = o.def->name.rfind("_tab_");
  return tab != std::string::npos && all_digits(o.def->name, tab + 5);
}

bool DrawnItem::is_filled_rect() const {
  return item.shape && item.shape->type == engine::ShapeType::Rect && (item.shape->fill & 0xFF) != 0 &&
         !item.shape->bounds().empty();
}

bool is_mark_class(const engine::ClassDef& def) {
  if (def.type != engine::ClassType::Clip) return false;
  if (def.name == kHintClass) return true;
  // Apart from the hint class, a mark is a clip of several frames whose script 1 begins with a
  // Stop and whose picture has empty bounds on frame 1.
  auto first = def.scripts.find(1);
  bool waits = first != def.scripts.end() && !first->second.empty() && first->second.front().op == engine::Op::Stop;
  return waits && def.frames > 1 && !def.picture.empty() && engine::picture_bounds(def.picture, 1).empty();
}

StageDrawing draw_stage(const engine::Object& root, draw::InkMasks& ink) {
  StageDrawing d;
  // The drop targets of the page's drag items, hidden ones too (a matcher
  // hides an item dropped home).
  std::set<const engine::Object*> targets;
  std::function<void(const engine::Object&)> find_targets = [&](const engine::Object& o) {
    if (o.removed) return;
    if (o.takes_mouse())
      if (const engine::Object* t = drop_target_of(o)) targets.insert(t);
    for (auto& c : o.children) find_targets(*c);
  };
  // This has to come before the walk, which flags each object as it meets it: a target may be
  // drawn ahead of the item that belongs on it.
  find_targets(root);
  // Returns the box of all the object draws.
  std::function<engine::Rect(const engine::Object&, engine::Point, int)> walk = [&](const engine::Object& o,
                                                                                  engine::Point at, int parent) {
    if (!o.visible || o.removed) return engine::Rect{};
    at = {at.x + o.x, at.y + o.y};
    int me = static_cast<int>(d.objects.size());
    DrawnObject drawn;
    drawn.object = &o;
    drawn.parent = parent;
    drawn.begin = d.items.size();
    // The root comes with parent -1, so it is neither a control nor a mark, even when it takes the
    // mouse.
    drawn.control = parent >= 0 && o.takes_mouse();
    drawn.mark = parent >= 0 && is_mark_class(*o.def);
    drawn.drop_target = targets.count(&o) > 0;
    drawn.section_tab = is_section_tab(o, root);
    drawn.hint = o.def->name == kHintClass;
    d.objects.push_back(drawn);
    std::vector<int> rects;  // the filled and outlined rectangles of its picture so far
    for (auto& shape : o.def->picture) {
      if (!shape.shows_on(o.frame)) continue;
      DrawnItem item;
      item.item = {&shape, nullptr, at.x, at.y};
      item.owner = me;
      if (paints(shape)) item.ink = ink.bounds(item.item);
      item.laid_out = shape.type == engine::ShapeType::Text ? ink.laid_out_bounds(item.item) : item.ink;
      item.hides = item.item;
      // A fill with an alpha from 1 to 0x7F does not cover what lies beneath, so only the outline,
      // a copy without the fill, can hide it; with no outline nothing does. The item points into
      // d.outlines, whose elements must therefore stay in place as more are added.
      if (see_through(shape)) {
        engine::Shape outline = shape;
        outline.fill = 0;
        d.outlines.push_back(outline);
        item.hides.shape = paints(outline) ? &d.outlines.back() : nullptr;
      }
      if (shape.type == engine::ShapeType::Text) {
        // The text's centre decides, not its whole box: at x 100 with w 40, a panel must contain x
        // 120. The search goes back from the newest rectangle, so the nearest one beneath the text
        // wins.
        double cx = shape.x + shape.w / 2, cy = shape.y + shape.h / 2;
        size_t looked = 0;
        for (auto it = rects.rbegin(); it != rects.rend() && looked < kPanelLookBack; ++it, ++looked)
          if (d.items[*it].item.shape->bounds().contains(cx, cy)) {
            item.panel = *it;
            break;
          }
      }
      if (shape.type == engine::ShapeType::Rect && !shape.bounds().empty()) rects.push_back(static_cast<int>(d.items.size()));
      d.items.push_back(item);
    }
    for (auto& stroke : o.layer.kept()) {
      DrawnItem item;
      item.item = {nullptr, &stroke, at.x, at.y};
      item.owner = me;
      item.ink = item.laid_out = ink.bounds(item.item);
      item.hides = item.item;
      d.items.push_back(item);
    }
    engine::Rect own;
    for (size_t i = d.objects[me].begin; i < d.items.size(); ++i) own = own.united(d.items[i].ink);
    engine::Rect all = own;
    // Items from begin to own_end are the object's own; those from own_end to end belong to its
    // descendants.
    d.objects[me].own_end = d.items.size();
    for (auto& c : o.children) all = all.united(walk(*c, at, me));
    // Looked up by index only now, because the children's walks add to d.objects and could leave
    // an earlier reference dangling.
    DrawnObject& done = d.objects[me];
    done.end = d.items.size();
    done.ink = own;
    done.all_ink = all;
    return all;
  };
  // The walk adds the root's own x and y itself, so it starts from the parent's position, or from
  // 0, 0 without one.
  engine::Point origin = root.parent ? root.parent->stage_position() : engine::Point{};
  walk(root, origin, -1);
  return d;
}

}  // namespace check
