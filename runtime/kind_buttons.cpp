/*
 * Turns button entries into placed, wired buttons. Reading comes first and fills a JumpButton from
 * the entry's keys and the kind's defaults; wiring then places the button in the class under
 * construction, hooks its click on one frame and appends the jump to the handler. A button without
 * a class gets a generated one, handed to the output separately.
 */
#include "runtime/kind_buttons.h"

#include <tuple>

#include "runtime/activity_pictures.h"

namespace runtime::activity {

ButtonSpec face_of(EntryReader& e, const std::string& instance, const std::string& default_caption, double w,
                   double h) {
  const std::string prefix = instance + " ";
  auto key = [&](const char* k) { return e[k].prefixed(prefix); };
  ButtonSpec s;
  s.instance = instance;
  std::tie(s.x, s.y) = key("at").point_or({s.x, s.y});
  s.caption = key("caption").text_or(default_caption);
  s.cls = key("class").text_or(s.cls);
  std::tie(s.w, s.h) = key("size").point_or({w, h});
  return s;
}

ButtonSpec button_of(EntryReader& e, const std::string& instance, const std::string& default_caption, double w,
                     double h) {
  ButtonSpec s = face_of(e, instance, default_caption, w, h);
  const std::string prefix = instance + " ";
  // Without `frames`, from and to stay 0, which read_jump takes as not given and replaces with a
  // run of its own.
  if (EntryValue frames = e["frames"].prefixed(prefix)) {
    engine::FrameRun run = frames.run();
    s.from = run.from, s.to = run.to;
  }
  return s;
}

void place_button(KindClass& b, const ButtonSpec& s, engine::KindOutput& out, const std::string& style) {
  std::string cls = s.cls;
  if (cls.empty()) {
    // The clip's name keeps generated classes apart: instance btn_1 in clip intro becomes
    // intro__btn_1. Two default-picture buttons with one instance name in the same clip would
    // produce the same class name.
    cls = b.name() + "__" + s.instance;
    KindClass btn(cls, true);
    btn.picture(activity_pictures::button(s.caption, s.w, s.h, style, "up"));
    btn.over(activity_pictures::button(s.caption, s.w, s.h, style, "over"));
    btn.down(activity_pictures::button(s.caption, s.w, s.h, style, "down"));
    btn.finish(out);
  }
  b.place(s.instance, cls, s.x, s.y, s.from, s.to);
}

namespace {

// `at` stands for the entry in errors about what it lacks.
JumpButton read_jump(EntryReader& e, const engine::yaml::Node& at, const JumpButtonDefaults& d, bool own_entry) {
  const std::string prefix = d.what + " ";
  auto key = [&](const char* k) { return e[k].prefixed(prefix); };
  JumpButton j;
  std::string button = key("button").text_or(d.button);
  j.handler = key("handler").text_or(d.handler);
  if (button.empty()) fail(at, d.what + " needs button: its instance name");
  if (j.handler.empty()) fail(at, d.what + " needs handler: its handler name");
  if (EntryValue to = key("to")) j.to = destination_of(to), j.to_node = to.node();
  else if (d.to) j.to = *d.to;
  else fail(at, d.what + " needs to: the label (or frame) it jumps to");
  // For keys in the kind's own entry, `action` is not read here and play keeps its initial true.
  if (own_entry) {
    if (EntryValue action = key("action")) {
      std::string a = action.text();
      if (a != "play" && a != "stop") fail(action.node(), d.what + " action is play or stop");
      j.play = a == "play";
    }
  }
  j.frame = key("frame").frame_or(d.frame);
  j.spec = own_entry ? button_of(e, button, d.caption, d.w, d.h) : face_of(e, button, d.caption, d.w, d.h);
  // Runs last because it needs both the spec and the wiring frame: with frame 19 and no frames
  // given, the button stands from 19 to the end, or from 1 when from_first_frame is set.
  if (!j.spec.from) j.spec.from = d.from_first_frame ? 1 : j.frame, j.spec.to = engine::kToEnd;
  j.on = d.on;
  j.style = d.style;
  return j;
}

}  // namespace

JumpButton read_jump_button(const engine::yaml::Node& n, const JumpButtonDefaults& d) {
  // Defaults taken for an empty entry still pass read_jump's checks, so they must supply button,
  // handler and to.
  const bool empty = !n || n.IsNull();
  EntryReader e = empty && d.empty_is_defaults ? EntryReader::or_empty(engine::yaml::Node(), d.what)
                                               : EntryReader(n, d.what);
  JumpButton j = read_jump(e, n, d, true);
  e.finish();
  return j;
}

JumpButton read_jump_button_keys(EntryReader& entry, const JumpButtonDefaults& d) {
  return read_jump(entry, entry.node(), d, false);
}

void wire_jump_button(KindClass& b, const JumpButton& j, engine::KindOutput& out) {
  // Only a jump on the clip's own timeline can be checked here; the label is looked up when the
  // class is finished, after the entry's labels are merged.
  if (j.on.empty() && !j.to.label.empty()) b.require_label(j.to.label, j.to_node);
  place_button(b, j.spec, out, j.style);
  b.step(j.frame, engine::build::wire(j.spec.instance, engine::Event::Click, j.handler));
  b.handler(j.handler, j.play ? engine::build::goto_and_play(j.to, j.on) : engine::build::goto_and_stop(j.to, j.on));
}

}  // namespace runtime::activity
