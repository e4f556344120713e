// One stage as the layout check looks at it: every object shown, bottom to
// top, with the shapes and drawing-layer lines it draws, each measured once.
#pragma once
#include <deque>
#include <vector>

#include "draw/ink_mask.h"
#include "engine/object.h"

namespace check {

struct DrawnItem {
  draw::InkItem item;
  // What of it hides what lies beneath: the item, or for a shape filled
  // with a see-through colour (alpha under a half, a highlight) its outline
  // alone; null when it hides nothing.
  draw::InkItem hides;
  int owner = 0;           // the drawn object it belongs to
  engine::Rect ink;        // the stage box it paints, cut as it is drawn
  engine::Rect laid_out;   // a text's ink before its box cuts it; else the same as ink
  int panel = -1;          // a text's panel: the item of the rectangle beneath it in its picture
  bool is_text() const { return item.shape && item.shape->type == engine::ShapeType::Text; }
  bool is_filled_rect() const;
};

// One object as drawn (a button with its up face): its own shapes and lines
// are the items [begin, own_end), and everything inside it [begin, end).
struct DrawnObject {
  const engine::Object* object = nullptr;
  int parent = -1;  // the drawn object holding it; -1 for the root
  size_t begin = 0, own_end = 0, end = 0;
  bool control = false;      // takes the mouse
  bool mark = false;         // see is_mark_class
  bool drop_target = false;  // where a drag item of the page belongs
  bool section_tab = false;  // one of the lesson's section tabs
  bool hint = false;         // a blink hint ring
  // A card: what stands on a page as a piece of its own, a mark, a control
  // or a drop target. A hint ring is none: it rings what it hints at by
  // design, and is judged only as a piece over texts.
  bool card() const { return (mark && !hint) || control || drop_target; }
  bool piece() const { return card() || hint; }
  engine::Rect ink;      // of its own items
  engine::Rect all_ink;  // of all its items
};

struct StageDrawing {
  std::vector<DrawnObject> objects;
  std::vector<DrawnItem> items;
  std::deque<engine::Shape> outlines;  // the outlines that see-through shapes hide with

  // Whether object `a` is `b` or holds it.
  bool holds(int a, int b) const { return objects[a].begin <= objects[b].begin && objects[b].end <= objects[a].end; }
};

// The stage drawn under `root` (not itself a control or mark).
StageDrawing draw_stage(const engine::Object& root, draw::InkMasks& ink);

// Whether the class is a mark: what an activity shows as feedback, an
// answer clip (the kinds' answer and step clips, and any class made alike:
// frame 1 stops it and draws nothing, its picture shows from frame 2 on, so
// a tick, a cross, a face or an answer card) or a blink hint ring.
bool is_mark_class(const engine::ClassDef& def);

// Whether the object is a section tab: a button button_N of the lesson
// timeline, of the lesson's tab class.
bool is_section_tab(const engine::Object& o, const engine::Object& root);

}  // namespace check
