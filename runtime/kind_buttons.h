// The buttons that activity kinds place: a button's face and frames read
// from the kind's entry, its default picture, and jump buttons, whose click
// jumps a timeline to a label or frame.
#pragma once
#include <optional>
#include <string>

#include "engine/build.h"
#include "engine/kinds.h"
#include "engine/yaml_tree.h"
#include "runtime/kind_class.h"
#include "runtime/parameters.h"

namespace runtime::activity {

// A button the kind places, with its default picture or a class of the module.
struct ButtonSpec {
  std::string instance;
  std::string cls;  // the module's own class, or empty for the default picture
  std::string caption;
  double x = 0, y = 0, w = 0, h = 0;
  int from = 0, to = 0;
};
// Reads at, caption, class and size of a button entry: its face.
ButtonSpec face_of(EntryReader& e, const std::string& instance, const std::string& default_caption, double w,
                   double h);
// Reads its face and frames.
ButtonSpec button_of(EntryReader& e, const std::string& instance, const std::string& default_caption, double w,
                     double h);
// Places the button in `b`, adding a default button class when it has none.
void place_button(KindClass& b, const ButtonSpec& s, engine::KindOutput& out, const std::string& style = "plain");

// A button whose click jumps a timeline (the clip's own, or its parent's
// with on: parent) to a label or frame and plays or stops it. The entry's
// keys: button, handler, to, action (play|stop), frame (the wiring frame),
// at, caption, class, size, frames. Every default has an initializer, so a
// kind names only those it changes.
struct JumpButtonDefaults {
  std::string what{};
  std::string button{}, handler{};
  std::string on{};  // "" (the clip itself) or "parent"
  int frame = 1;
  std::string caption{}, style = "replay";
  double w = 44, h = 44;
  std::optional<engine::build::Destination> to{};  // when the entry gives none
  bool from_first_frame = false;   // placed from frame 1, not from the wiring frame
  bool empty_is_defaults = false;  // an absent or empty entry takes every default
};
struct JumpButton {
  ButtonSpec spec;
  std::string handler;
  engine::build::Destination to;
  engine::yaml::Node to_node;  // where the entry names `to`, for a label the clip must have
  bool play = true;
  int frame = 1;  // the wiring frame
  std::string on, style;
};
JumpButton read_jump_button(const engine::yaml::Node& n, const JumpButtonDefaults& d);
// The button's keys written in the kind's own entry: action and frames
// there are the kind's, not the button's.
JumpButton read_jump_button_keys(EntryReader& entry, const JumpButtonDefaults& d);
// Places the button, wires its click on its frame and writes its handler.
void wire_jump_button(KindClass& b, const JumpButton& j, engine::KindOutput& out);

}  // namespace runtime::activity
