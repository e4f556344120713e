#include "runtime/tracing_pad.h"

#include "runtime/activity_kinds.h"
#include "runtime/activity_pictures.h"
#include "runtime/yaml_text.h"

namespace runtime {

using namespace activity;

namespace {

void expand_pad(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"letters", "size", "box", "guide"}), "tracing_pad " + name);
  ClassBuilder b(name);
  b.step(1, "{set: {field: isDrawingReady, value: false}}");
  b.step(1, "{wire_window: {event: press, handler: onDrawReady}}");
  b.step(1, "{wire_window: {event: release, handler: onDrawStop}}");
  b.step(1, "{wire_window: {event: move, handler: onDraw}}");
  // The pointer's stage coordinates are used as they are in the layer.
  b.handler("onDrawReady", "{set: {field: startX, number: mouse_x}}");
  b.handler("onDrawReady", "{set: {field: startY, number: mouse_y}}");
  b.handler("onDrawReady", "{set: {field: isDrawingReady, value: true}}");
  if (e["guide"]) b.handler("onDrawReady", "{hide: " + quote(text_of(e["guide"], "guide")) + "}");
  b.handler("onDraw",
            "{if: {flag: isDrawingReady}, then: [{move_to: {x: {field: startX}, y: {field: startY}}}, "
            "{line_to: {x: mouse_x, y: mouse_y, width: 2, color: \"#FF0000\"}}, "
            "{set: {field: startX, number: mouse_x}}, {set: {field: startY, number: mouse_y}}]}");
  b.handler("onDrawStop", "{set: {field: isDrawingReady, value: false}}");
  // The pad stands at its parent's origin, so the writing area is drawn
  // where the box puts it; without a box it fills [0, 0, size].
  double x = 0, y = 0;
  auto [w, h] = e["size"] ? point_of(e["size"], "size") : std::pair<double, double>{500, 200};
  if (YAML::Node box = e["box"]) {
    if (e["size"]) fail(box, "tracing_pad " + name + ": give box or size, not both");
    if (!box.IsSequence() || box.size() != 4) fail(box, "box must be [x, y, w, h]");
    x = number_of(box[0], "box x"), y = number_of(box[1], "box y");
    w = number_of(box[2], "box w"), h = number_of(box[3], "box h");
  }
  if (w <= 0 || h <= 0) fail(e["box"] ? e["box"] : e["size"], "the writing area needs a width and height above 0");
  b.picture(activity_pictures::tracing_pad(e["letters"] ? text_of(e["letters"], "letters") : "", x, y, w, h));
  b.finish(e, out);
}

void expand_holder(const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  check_keys(e, with_common({"eraser", "pad"}), "tracing_holder " + name);
  if (!e["pad"]) fail(e, "tracing_holder " + name + " needs pad: {name, class, at}");
  ClassBuilder b(name);
  b.need_frames(2);
  YAML::Node p = e["pad"];
  check_keys(p, {"name", "class", "at"}, "pad");
  auto [x, y] = p["at"] ? point_of(p["at"], "pad at") : std::pair<double, double>{0, 0};
  // The pad stands on frame 2 alone, so the eraser's jump to frame 1 removes
  // it and frame 2 places a fresh one with an empty layer.
  b.place(text_of(p["name"], "pad name"), text_of(p["class"], "pad class"), x, y, 2, 2);
  YAML::Node er = e["eraser"] ? YAML::Clone(e["eraser"]) : YAML::Node(YAML::NodeType::Map);
  if (!er["to"]) er["to"] = 1;
  wire_jump_button(b, er, {"eraser", "remove_1", "fl_ClickToGoToAndPlayFromFrame_10", "", 1, "", "eraser", 44, 44}, out);
  b.step(2, "stop");
  b.finish(e, out);
}

}  // namespace

void register_tracing_pad(engine::KindRegistry& kinds) {
  kinds.add_kind("tracing_pad", expand_pad);
  kinds.add_kind("tracing_holder", expand_holder);
}

}  // namespace runtime
