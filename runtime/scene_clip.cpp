/*
 * Turns a scene entry into a class in two passes: read_scene checks the entry and gathers it into
 * a ScenePlan, then expand_scene adds the plan's steps to a KindClass. Steps on one frame depend
 * on the order they are added in, so the sequence of calls in expand_scene matters.
 */
#include "runtime/scene_clip.h"

#include <optional>
#include <set>
#include <vector>

#include "runtime/activity_pictures.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;
namespace make = engine::build;

namespace {

struct ScenePlan {
  int stop = 0;  // the final stop frame
  bool stop_all_first = false;
  std::optional<JumpButton> start;  // frame 1 wires it and stops
  std::vector<Cue> cues;
  std::vector<JumpButton> replays;  // wired before the final stop
  bool trailing_stop = false;
  std::string caption;
};

ScenePlan read_scene(const std::string& name, EntryReader& e) {
  EntryValue stop = e["stop"];
  if (!stop) fail(e.node(), "scene " + name + " needs stop: its final stop frame");
  ScenePlan p;
  p.stop = stop.frame();
  p.stop_all_first = e["stop_all_first"].flag_or(false);
  // The start button and every replay button share this set, so no two buttons of a scene can
  // claim the same handler name.
  std::set<std::string> handlers;
  auto jump_button = [&](const engine::yaml::Node& n, const JumpButtonDefaults& d) {
    JumpButton j = read_jump_button(n, d);
    if (!handlers.insert(j.handler).second) fail(n, "handler " + j.handler + " is used twice");
    return j;
  };
  if (EntryValue start = e["start_button"]) p.start = jump_button(start.node(), {.what = "start_button", .button = "btn_1", .frame = 1, .caption = "Start", .style = "start", .w = 90, .h = 40});
  if (engine::yaml::Node cues = e["cues"].node()) {
    if (!cues.IsSequence()) fail(cues, "cues must be a list");
    for (auto c : cues) p.cues.push_back(cue_of(c, "cue"));
  }
  if (engine::yaml::Node r = e["replay_button"].node()) {
    // The frame defaults to the stop read above: with stop 496, a replay button that names no
    // frame is wired on 496. A single mapping is read like a list of one.
    JumpButtonDefaults d{.what = "replay_button", .frame = p.stop, .style = "replay", .w = 40, .h = 40};
    if (r.IsSequence())
      for (auto one : r) p.replays.push_back(jump_button(one, d));
    else
      p.replays.push_back(jump_button(r, d));
  }
  p.trailing_stop = e["trailing_stop"].flag_or(false);
  p.caption = e["caption"].text_or("");
  return p;
}

void expand_scene(const std::string& name, EntryReader& e, engine::KindOutput& out) {
  ScenePlan p = read_scene(name, e);
  KindClass b(name);
  b.need_frames(p.stop);
  // Added ahead of the cues, so that a cue on frame 1 comes after the silence and not before it.
  if (p.stop_all_first) b.step(1, make::stop_all());
  if (p.start) {
    wire_jump_button(b, *p.start, out);
    b.step(1, make::stop());
  }
  for (auto& c : p.cues) b.cue(c);
  // The wiring comes before the stop on the final frame.
  for (auto& r : p.replays) wire_jump_button(b, r, out);
  b.step(p.stop, make::stop());
  if (p.trailing_stop) b.step(p.stop + 1, make::stop());
  b.picture(activity_pictures::scene(p.caption, p.stop));
  b.finish(e, out);
}

}  // namespace

void register_scene_clip(engine::KindRegistry& kinds) { kinds.add_kind("scene", expand_scene); }

}  // namespace runtime
