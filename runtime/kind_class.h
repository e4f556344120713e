// What every activity kind builds with: the class under construction, which
// takes the module entry's own keys when it is finished, the sound cue on a
// clip's own timeline, and jump destinations.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/build.h"
#include "engine/kinds.h"
#include "engine/yaml_tree.h"
#include "runtime/parameters.h"

namespace runtime::activity {

// A jump destination: a frame number (engine::is_frame_number) is a frame,
// anything else a label.
engine::build::Destination destination_of(const EntryValue& v);

// A sound cue on a clip's own timeline: {frame, file, field, stop_all_before};
// the frame before the cue stops all sounds unless stop_all_before is false.
struct Cue {
  int frame = 0;
  std::string file;
  std::string number = "1";  // amyExternalSound_N / myChannel_N
  bool stop_all_before = true;
};
Cue cue_of(const engine::yaml::Node& n, const std::string& what);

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

  // Merges the parts of a class that the entry gives besides the kind's own
  // keys (engine/class_reader.h: the timeline's length, further labels, a
  // picture in place of the default one, children beneath the kind's own,
  // steps after the kind's on their frames, further handlers), and hands
  // the class to `out`.
  void finish(EntryReader& entry, engine::KindOutput& out);
  // Hands the class to `out` as it stands: a helper class of the kind.
  void finish(engine::KindOutput& out);

 private:
  engine::build::ClassBuilder def_;
  std::vector<std::pair<std::string, engine::yaml::Node>> required_;
};

}  // namespace runtime::activity
