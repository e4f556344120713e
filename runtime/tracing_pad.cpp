#include "runtime/tracing_pad.h"

#include "runtime/activity_pictures.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

struct PadPlan {
  std::string guide;  // hidden at every press, or empty
  double x = 0, y = 0, w = 500, h = 200;  // the writing area
  std::string letters;
};

PadPlan read_pad(const std::string& name, EntryReader& e) {
  PadPlan p;
  p.guide = e["guide"].text_or(p.guide);
  // The pad stands at its parent's origin, so the writing area is drawn
  // where the box puts it; without a box it fills [0, 0, size].
  EntryValue size = e["size"];
  std::tie(p.w, p.h) = size.point_or({p.w, p.h});
  EntryValue box_value = e["box"];
  if (const engine::yaml::Node& box = box_value.node()) {
    if (size) fail(box, "tracing_pad " + name + ": give box or size, not both");
    if (!box.IsSequence() || box.size() != 4) fail(box, "box must be [x, y, w, h]");
    p.x = coordinate_of(box[0], "box x"), p.y = coordinate_of(box[1], "box y");
    p.w = coordinate_of(box[2], "box w"), p.h = coordinate_of(box[3], "box h");
  }
  if (p.w <= 0 || p.h <= 0) fail(box_value ? box_value.node() : size.node(), "the writing area needs a width and height above 0");
  p.letters = e["letters"].text_or(p.letters);
  return p;
}

// Frame 1 wires the window; a press starts a stroke at the pointer, a move
// draws on while it lasts, a release ends it. The pointer's stage
// coordinates are used as they are in the layer.
void build_strokes(KindClass& b, const PadPlan& p) {
  b.step(1, make::set("isDrawingReady", false));
  b.step(1, make::wire_window(engine::Event::Press, "onDrawReady"));
  b.step(1, make::wire_window(engine::Event::Release, "onDrawStop"));
  b.step(1, make::wire_window(engine::Event::Move, "onDraw"));
  b.handler("onDrawReady", make::set_number("startX", make::mouse_x()));
  b.handler("onDrawReady", make::set_number("startY", make::mouse_y()));
  b.handler("onDrawReady", make::set("isDrawingReady", true));
  if (!p.guide.empty()) b.handler("onDrawReady", make::hide(p.guide));
  b.handler("onDraw", make::if_then(make::flag("isDrawingReady"),
                                    {make::move_to("", make::field("startX"), make::field("startY")),
                                     make::line_to("", make::mouse_x(), make::mouse_y(), 2, make::colour("#FF0000")),
                                     make::set_number("startX", make::mouse_x()),
                                     make::set_number("startY", make::mouse_y())}));
  b.handler("onDrawStop", make::set("isDrawingReady", false));
}

void expand_pad(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  PadPlan p = read_pad(name, e);
  KindClass b(name);
  build_strokes(b, p);
  b.picture(activity_pictures::tracing_pad(p.letters, p.x, p.y, p.w, p.h));
  b.finish(e, out);
}

struct HolderPlan {
  std::string pad_name, pad_class;
  double x = 0, y = 0;
  JumpButton eraser;
};

HolderPlan read_holder(const std::string& name, EntryReader& e) {
  EntryValue pad_value = e["pad"];
  if (!pad_value) fail(e.node(), "tracing_holder " + name + " needs pad: {name, class, at}");
  HolderPlan p;
  EntryReader pad(pad_value.node(), "pad", "pad ");
  EntryValue pad_name = pad["name"], pad_class = pad["class"], at = pad["at"];
  pad.finish();
  std::tie(p.x, p.y) = at.point_or({p.x, p.y});
  p.pad_class = pad_class.text();
  p.pad_name = pad_name.text();
  p.eraser = read_jump_button(e["eraser"].node(), {.what = "eraser",
                                            .button = "remove_1",
                                            .handler = "fl_ClickToGoToAndPlayFromFrame_10",
                                            .frame = 1,
                                            .style = "eraser",
                                            .w = 44,
                                            .h = 44,
                                            .to = make::frame(1),
                                            .empty_is_defaults = true});
  return p;
}

void expand_holder(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  HolderPlan p = read_holder(name, e);
  KindClass b(name);
  b.need_frames(2);
  // The pad stands on frame 2 alone, so the eraser's jump to frame 1 removes
  // it and frame 2 places a fresh one with an empty layer.
  b.place(p.pad_name, p.pad_class, p.x, p.y, 2, 2);
  wire_jump_button(b, p.eraser, out);
  b.step(2, make::stop());
  b.finish(e, out);
}

}  // namespace

void register_tracing_pad(engine::KindRegistry& kinds) {
  kinds.add_kind("tracing_pad", expand_pad);
  kinds.add_kind("tracing_holder", expand_holder);
}

}  // namespace runtime
