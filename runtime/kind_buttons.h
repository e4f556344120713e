// The activity clip kinds (instruction and scene clips, toggles, jump
// buttons, reveal and choice buttons, answer and step clips, sound buttons,
// drag activities, tracing pads) and the helpers they share to read their
// parameters and write the classes they expand into.
#pragma once
#include "engine/yaml_tree.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/build.h"
#include "engine/kinds.h"
#include "runtime/parameters.h"

namespace runtime {

void register_activity_kinds(engine::KindRegistry& kinds);

namespace activity {

// A jump destination: a plain whole number is a frame, anything else a label.
engine::build::Destination destination_of(const EntryValue& v);

// A sound cue on a clip's own timeline: {frame, file, field, stop_all_before}.
struct Cue {
  int frame = 0;
  std::string file;
  std::string number = "1";  // amyExternalSound_N / myChannel_N
  bool stop_all_before = true;
};
Cue cue_of(const engine::yaml::Node& n, const std::string& what, bool default_stop_all);

// A kind's class under construction, with the module entry's own keys
// merged in when it is finished.
class KindClass {
 public:
  explicit KindClass(std::string name, bool button = false)
      : def_(std::move(name), button ? engine::ClassType::Button : engine::ClassType::Clip) {}

  const std::string& name() const { return def_.name(); }
  void need_frames(int f) { def_.need_frames(f); }
  int frames() const { return def_.frames(); }
  // A label the kind jumps to must exist once the module's labels are merged.
  void require_label(const std::string& label, const engine::yaml::Node& at) { required_.emplace_back(label, at); }
  // Appends one step to the script of `frame`.
  void step(int frame, engine::Step s) { def_.step(frame, std::move(s)); }
  void cue(const Cue& c);
  // Appends one step to a handler (created on first use).
  void handler(const std::string& name, engine::Step s) { def_.handler(name, std::move(s)); }
  bool has_handler(const std::string& name) const { return def_.has_handler(name); }
  // A child: frames "all" (from 0) or [from, to].
  void place(const std::string& instance, const std::string& cls, double x, double y,
             int from = 0, int to = 0);
  void picture(engine::Picture p) { def_.picture(std::move(p)); }
  void over(engine::Picture p) { def_.over(std::move(p)); }
  void down(engine::Picture p) { def_.down(std::move(p)); }

  // Merges the keys that every activity kind's entry may give besides its
  // own, and hands the class to `out`: the clip's timeline length, extra
  // labels, a picture in place of the default one, extra children (drawn
  // beneath the kind's own), extra steps appended to the kind's frame
  // scripts, and extra handlers.
  void finish(EntryReader& entry, engine::KindOutput& out);
  // Hands the class to `out` as it stands: a helper class of the kind.
  void finish(engine::KindOutput& out);

 private:
  engine::build::ClassBuilder def_;
  std::vector<std::pair<std::string, engine::yaml::Node>> required_;
};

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

// Handler families number their members: "fl_ClickToPlayStopSound_2" has the
// suffix "_2", which its flag and slot share.
std::optional<std::string> suffix_of(const std::string& handler, const std::string& family);

}  // namespace activity
}  // namespace runtime
