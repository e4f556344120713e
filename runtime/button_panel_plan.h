// The button panel as data: what a reveal, choice or sound_buttons entry
// says, checked and completed with its defaults (reveal_button.h lists the
// keys; button_panel_reader.cpp reads them).
#pragma once
#include "engine/yaml_tree.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/build.h"
#include "runtime/answer_clip.h"
#include "runtime/kind_buttons.h"
#include "runtime/kind_class.h"

namespace runtime {

// The answer clip a button makes for the child it starts, and where it
// stands.
struct PanelAnswer {
  std::string class_name;  // <panel>__<child>
  double x = 0, y = 0;
  int from = 0, to = 0;  // 0, 0: every frame
  AnswerClipPlan clip;
};

// The clip a button's click starts at a frame or label.
struct PanelStart {
  std::string target;  // a child, or "self" (or "") for the panel itself
  engine::build::Destination from = engine::build::frame(2);
  bool stop = false;  // goto_and_stop rather than goto_and_play
  engine::yaml::Node from_at;  // the from key: a label missing on the panel's own timeline is reported there
  std::optional<PanelAnswer> answer;
};

// The sound of a click. With a flag, a click plays only while the flag is
// true; play_stop flips it on every click and stops the playback between.
struct PanelSound {
  std::string file;       // empty: no sound
  bool stop_all = false;  // stop all sounds first (with or without a file)
  bool play_stop = false;
  std::string flag, slot;
};

struct PanelButton {
  activity::ButtonSpec spec;  // spec.instance names the button
  std::string handler;
  std::string sound_handler;  // a second handler that plays the sound, or empty
  int wire = 1, sound_wire = 1;
  bool sound_first = false;  // the sound handler is wired before the handler
  std::optional<PanelStart> start;
  std::vector<std::string> also;  // further clips started from frame 2
  bool hide_self = false;
  std::vector<std::string> hide;
  bool hide_blink = true;
  std::vector<std::string> show;
  PanelSound sound;

  const std::string& name() const { return spec.instance; }
  // The handler that plays the sound.
  const std::string& sound_owner() const { return sound_handler.empty() ? handler : sound_handler; }
};

// A jump of the parent's timeline on a frame of the panel's.
struct PanelJump {
  int frame = 0;
  engine::build::Destination to;
  bool stop = false;
};

struct PanelPlan {
  std::string button_style = "option";
  int wire = 1;            // default wiring frame
  std::vector<int> stops;  // frames that stop the clip
  std::vector<int> stop_all_frames;
  std::vector<activity::Cue> cues;
  std::string blink;  // the hint a click hides, or empty
  std::optional<std::pair<double, double>> blink_at;  // places the default hint
  std::vector<std::string> hide_first;  // hidden on the wiring frame
  std::vector<PanelButton> buttons;
  std::vector<PanelJump> jump_parent;
};

// What a kind built on the button panel adds to it. The kind reads its
// further keys of the clip entry itself.
struct PanelRules {
  std::string kind;  // for error messages
  // Called for each button entry before it is read: reads the kind's further
  // keys of the button, checks what the kind asks of it, and gives nodes of
  // the module entry that stand for keys the button leaves out (choice: start
  // and sound of an option).
  std::function<std::map<std::string, engine::yaml::Node>(EntryReader& button)> defaults;
  std::string button_style = "option";
};

// Reads and checks the panel keys of the entry `e` of class `name`; throws
// engine::ReadError.
PanelPlan read_button_panel(const std::string& name, EntryReader& e, const PanelRules& rules);

}  // namespace runtime
