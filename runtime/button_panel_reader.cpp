// Reads the keys of a button panel entry into a PanelPlan, in the order the
// errors are reported: the clip's own keys, then each button, then the jumps
// of the parent.
#include "runtime/button_panel_plan.h"

#include <optional>
#include <string>

#include "engine/class_reader.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

using namespace activity;

namespace {

const std::string kSoundFamily = "fl_ClickToPlayStopSound";

// Handler families number their members: "fl_ClickToPlayStopSound_2" has the
// suffix "_2", which its flag and slot share.
std::optional<std::string> suffix_of(const std::string& handler, const std::string& family) {
  // An empty suffix means the bare family name, which still belongs to the family; only nullopt
  // means another handler. A name that ends right after the underscore is refused by the size test
  // below.
  if (handler == family) return std::string();
  if (handler.rfind(family + "_", 0) == 0 && handler.size() > family.size() + 1) return handler.substr(family.size());
  return std::nullopt;
}

bool is_self(const std::string& path) { return path == "self" || path.empty(); }

// A button entry as the panel reads it: its own keys, or else the nodes the
// kind gives for keys it leaves out. Its values are named after the button.
class ButtonEntry {
 public:
  // Only a reference to the entry is kept, so the reader must outlive this object, while the
  // defaults are held here.
  ButtonEntry(EntryReader& entry, std::map<std::string, engine::yaml::Node> defaults)
      : entry_(entry), defaults_(std::move(defaults)) {}

  EntryReader& entry() { return entry_; }
  const engine::yaml::Node& node() const { return entry_.node(); }
  void name(const std::string& name) { prefix_ = name + " "; }
  EntryValue operator[](const char* key) {
    // The button's own key comes first and a default only fills a gap. When neither exists the
    // empty value is returned, so callers can test it or use their fallback.
    EntryValue v = entry_[key].prefixed(prefix_);
    if (v) return v;
    auto it = defaults_.find(key);
    return it == defaults_.end() ? v : EntryValue(it->second, prefix_, key);
  }

 private:
  EntryReader& entry_;
  std::map<std::string, engine::yaml::Node> defaults_;
  std::string prefix_;
};

// The panel's own keys before its buttons.
void read_timeline(PanelPlan& plan, EntryReader& e) {
  plan.wire = e["wire"].frame_or(1);
  // A given stops list replaces this default rather than adding to it: wire 3 alone stops on frame
  // 3, wire 3 with stops [10] stops on 10 only.
  plan.stops = {plan.wire};
  if (EntryValue stops = e["stops"]) plan.stops = engine::frame_list_of(stops);
  if (EntryValue s = e["stop_all_frames"]) plan.stop_all_frames = engine::frame_list_of(s);
  if (engine::yaml::Node cues = e["cues"].node()) {
    if (!cues.IsSequence()) fail(cues, "cues must be a list");
    for (auto c : cues) plan.cues.push_back(cue_of(c, "cue"));
  }
  plan.blink = e["blink"].text_or("");
  if (EntryValue at = e["blink_at"]) {
    // The position applies to a hint placed directly in this clip, so a missing name or a dotted
    // path into another clip is refused.
    if (plan.blink.empty() || plan.blink.find('.') != std::string::npos)
      fail(at.node(), "blink_at places a child: give blink: NAME");
    plan.blink_at = at.point();
  }
  plan.hide_first = e["hide_first"].texts_or({});
}

PanelAnswer read_answer(const engine::yaml::Node& a, const std::string& panel, const std::string& target) {
  // The target becomes part of the class name, as panel "quiz" and start "cat" give "quiz__cat",
  // so it has to be a plain child name.
  if (is_self(target) || target.find('.') != std::string::npos)
    fail(a, "answer makes a child of this clip: start must name it");
  EntryReader e(a, "answer", "answer ");
  PanelAnswer answer;
  answer.class_name = panel + "__" + target;
  std::tie(answer.x, answer.y) = e["at"].point_or({answer.x, answer.y});
  answer.clip = read_answer_clip(e);
  if (EntryValue frames = e["frames"]) {
    engine::FrameRun run = frames.run();
    answer.from = run.from, answer.to = run.to;
  }
  e.finish();
  return answer;
}

// What the click shows: the clip it starts, and what it hides and shows.
void read_visible(PanelButton& button, ButtonEntry& n, const std::string& panel, bool hide_self_default) {
  const std::string& name = button.name();
  // These lookups go through the kind's defaults, so an option that names no start of its own may
  // still give from, action or answer when the kind supplies the start.
  EntryValue start_value = n["start"], from = n["from"], action = n["action"], answer = n["answer"];
  if (start_value) {
    PanelStart start;
    start.target = start_value.text();
    // Without from, the start keeps its default of frame 2 and from_at stays unset.
    if (from) start.from = destination_of(from), start.from_at = from.node();
    start.stop = action && action.text() == "stop";
    if (action && !start.stop && action.node().Scalar() != "play") fail(action.node(), "action is play or stop");
    if (answer) start.answer = read_answer(answer.node(), panel, start.target);
    button.start = std::move(start);
  } else if (answer || from || action) {
    fail(n.node(), "button " + name + ": answer, from and action need start");
  }
  button.also = n["also"].texts_or({});
  // The button's own hide_self overrides the one given for the whole panel, in either direction.
  button.hide_self = n["hide_self"].flag_or(hide_self_default);
  button.hide = n["hide"].texts_or({});
  button.hide_blink = n["hides_blink"].flag_or(true);
  button.show = n["show"].texts_or({});
}

// The sound of the click, and the flag and slot its handler's name gives.
void read_sound(PanelButton& button, ButtonEntry& n) {
  const std::string& name = button.name();
  PanelSound& sound = button.sound;
  sound.file = n["sound"].text_or(sound.file);
  if (EntryValue st = n["statement"]) {
    if (!sound.file.empty()) fail(st.node(), "a statement plays its fixed answer: give sound or statement");
    sound.file = st.flag() ? "snd/true.mp3" : "snd/false.mp3";
  }
  sound.stop_all = n["stop_all"].flag_or(false);
  sound.play_stop = n["play_stop"].flag_or(false);
  sound.slot = n["slot"].text_or("");
  EntryValue flag = n["flag"];
  // The suffix is taken from whichever handler plays the sound, so both handler names must be set
  // on the button before this runs.
  auto suffix = suffix_of(button.sound_owner(), kSoundFamily);
  if (suffix) {
    // Handler "fl_ClickToPlayStopSound_2" gives flag "fl_ToPlay_2" and slot "fl_SC_2"; a slot
    // named in the entry is kept.
    sound.flag = "fl_ToPlay" + *suffix;
    // Outside the family the flag stays empty unless play_stop or flag asks for one, and an empty
    // flag lets every click play.
    if (sound.slot.empty()) sound.slot = "fl_SC" + *suffix;
  } else if (sound.play_stop || flag) {
    sound.flag = flag.text_or("fl_ToPlay");
    if (sound.slot.empty()) sound.slot = "fl_SC";
  }
  if (flag && suffix) fail(flag.node(), "the flag of a sound handler follows its name");
  if (!button.sound_handler.empty() && sound.file.empty())
    fail(n.node(), "button " + name + ": sound_handler needs sound");
  if (sound.file.empty() && sound.play_stop) fail(n.node(), "button " + name + ": play_stop needs sound");
}

// The names the buttons read so far take.
struct Taken {
  // One instance serves all buttons of a panel, which is how a name repeated in a later entry is
  // noticed.
  std::set<std::string> buttons, handlers;
};

// Reads one button in a fixed order: its name, so that later messages can carry it, then its
// handlers, which the sound settings depend on, then what it shows and plays. Names are recorded
// in taken as they are accepted.
PanelButton read_button(ButtonEntry& n, const std::string& panel, int wire, bool hide_self_default, Taken& taken) {
  PanelButton button;
  const engine::yaml::Node& entry = n.node();
  // The name is read from the entry itself, before the prefix is set and without the kind's
  // defaults.
  std::string name = n.entry()["button"].text();
  n.name(name);
  if (!taken.buttons.insert(name).second) fail(entry, "button " + name + " is listed twice");
  EntryValue handler_value = n["handler"], sound_handler_value = n["sound_handler"];
  std::string handler = handler_value.text_or("");
  std::string sound_handler = sound_handler_value.text_or("");
  if (handler.empty() && sound_handler.empty()) fail(entry, "button " + name + " needs handler");
  // A lone sound_handler becomes the main handler, and clearing it makes sound_owner return that
  // same name, so the button has one handler that does everything.
  if (handler.empty()) handler = sound_handler, sound_handler.clear();
  for (auto& h : {handler, sound_handler})
    if (!h.empty() && taken.handlers.count(h)) fail(entry, "handler " + h + " is used twice in " + panel);
  if (!sound_handler.empty() && !suffix_of(sound_handler, kSoundFamily))
    fail(sound_handler_value.node(), "sound_handler must be of the " + kSoundFamily + " family");
  taken.handlers.insert(handler);
  if (!sound_handler.empty()) taken.handlers.insert(sound_handler);
  button.handler = handler;
  button.sound_handler = sound_handler;

  button.wire = n["wire"].frame_or(wire);
  // The frames fall back in steps: with panel wire 1 and button wire 4, the sound handler is wired
  // on frame 4 too unless sound_wire says otherwise.
  button.sound_wire = n["sound_wire"].frame_or(button.wire);
  button.spec = button_of(n.entry(), name, "", 90, 44);
  read_visible(button, n, panel, hide_self_default);
  read_sound(button, n);
  button.sound_first = n["sound_first"].flag_or(false);
  return button;
}

// Reads one jump of the parent; without an action the parent plays on from the destination.
PanelJump read_jump(const engine::yaml::Node& n) {
  EntryReader e(n, "jump_parent", "jump_parent ");
  PanelJump jump;
  jump.frame = e["frame"].frame();
  jump.to = destination_of(e["to"]);
  EntryValue action = e["action"];
  jump.stop = action && action.text() == "stop";
  e.finish();
  return jump;
}

}  // namespace

// Builds the whole plan or throws at the first bad key. The panel's own keys come before the
// buttons because its wire and hide_self are the defaults the buttons fall back on.
PanelPlan read_button_panel(const std::string& name, EntryReader& e, const PanelRules& rules) {
  PanelPlan plan;
  plan.button_style = rules.button_style;
  read_timeline(plan, e);
  bool hide_self_default = e["hide_self"].flag_or(false);

  engine::yaml::Node buttons = e["buttons"].node();
  // A missing key, a single value and an empty list are all refused, so a returned plan has at
  // least one button.
  if (!buttons || !buttons.IsSequence() || buttons.size() == 0) fail(e.node(), rules.kind + " " + name + " needs buttons: a list");
  Taken taken;
  for (engine::yaml::Node node : buttons) {
    EntryReader entry(node, "a button entry");
    // The kind's rule sees the entry before the panel reads it. A kind may leave the rule unset,
    // and calling an empty std::function would throw, hence the test.
    ButtonEntry n(entry, rules.defaults ? rules.defaults(entry) : std::map<std::string, engine::yaml::Node>{});
    plan.buttons.push_back(read_button(n, name, plan.wire, hide_self_default, taken));
    // The rule and the panel read through this same reader, so it is finished only after both are
    // done.
    entry.finish();
  }
  // One jump may be written directly, without a list around it; both forms end up in the same
  // vector.
  if (engine::yaml::Node j = e["jump_parent"].node()) {
    if (j.IsSequence())
      for (auto n : j) plan.jump_parent.push_back(read_jump(n));
    else
      plan.jump_parent.push_back(read_jump(j));
  }
  return plan;
}

}  // namespace runtime
