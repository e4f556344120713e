// The parts of a class entry that every class may give, read by one reader
// for a plain class and for every kind alike:
//
//   frames: N                       the timeline's length
//   labels: {start: 1, s1: 8}       label names to frames
//   picture: [SHAPE…]               a clip's picture, a button's up state
//   over: [SHAPE…], down: [SHAPE…]  a button's other states
//   sound: {file: "snd/x.mp3", frame: 1}   the clip's timeline sound
//   place: [{name: N, class: C, frames: [1, 90], at: [x, y]}, …]
//                                   name defaults to the class, frames to all
//   scripts: {1: [STEP…]}           frame scripts
//   handlers: {NAME: [STEP…]}       mouse handlers and called scripts
//
// The reader reads each value as what it is (a whole number, a name, a list
// of steps) and leaves every bound to the class check (engine/class_check.h),
// which the class builder runs on the finished class, so that a label or a
// script outside the timeline reads alike whoever writes it. A part the
// class's type does not have (labels on a button) is refused there too.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/yaml_fields.h"

namespace engine {

// A part as the entry writes it, at the line of its key.
struct WrittenLabel {
  std::string name;
  int frame = 0;
  int line = 0;
};
struct WrittenScript {
  int frame = 0;
  Script steps;
  int line = 0;
};
struct WrittenHandler {
  std::string name;
  Script steps;
  int line = 0;
};

// The typed lookups of the maps and lists a class entry gives, its kind's
// included: a frame list is one frame number or a list of them (empty: none).
std::vector<int> frame_list_of(const EntryValue& v);
std::vector<WrittenLabel> labels_of(const EntryValue& v);
std::vector<WrittenScript> scripts_of(const EntryValue& v, NodeBudget& budget);
std::vector<WrittenHandler> handlers_of(const EntryValue& v, NodeBudget& budget);

// A further way for a placement to give its runs of frames besides
// `frames`: its key, and what its value stands for (a lesson's slides).
struct PlacementRuns {
  const char* key = nullptr;
  std::function<std::vector<FrameRun>(const EntryValue&)> runs;
};

class ClassReader {
 public:
  // Reads the parts of `entry`, whose keys it asks for as it reads them;
  // every definition it makes spends `budget`.
  ClassReader(EntryReader& entry, NodeBudget& budget) : entry_(entry), budget_(budget) {}

  // Each part, absent or empty where the entry gives none.
  std::optional<int> frames();
  std::vector<WrittenLabel> labels() { return labels_of(entry_["labels"]); }
  std::optional<Picture> picture(const char* key);  // "picture", "over" or "down"
  std::optional<TimelineSound> sound();
  // One placement per run of frames, in the order written.
  std::vector<Placement> placements(const PlacementRuns& more = {});
  std::vector<WrittenScript> scripts() { return scripts_of(entry_["scripts"], budget_); }
  std::vector<WrittenHandler> handlers() { return handlers_of(entry_["handlers"], budget_); }

  // Every part into `cls`, a plain class.
  void read_class(build::ClassBuilder& cls);
  // Every part into `cls`, a class a kind has begun: the entry's frames set
  // the length, its labels and handlers join the kind's own (a name the kind
  // has made already is refused), its picture replaces the kind's, its
  // children stand beneath the kind's and its scripts follow the kind's
  // steps on their frames.
  void add_to(build::ClassBuilder& cls);

 private:
  void read_pictures(build::ClassBuilder& cls);

  EntryReader& entry_;
  NodeBudget& budget_;
};

// Where a class entry writes each part of its class.
PartLines part_lines(const yaml::Node& entry);

// Written labels and handlers join a class a kind has begun; a name the kind
// has made already is refused at its line.
void add_labels(build::ClassBuilder& cls, const std::vector<WrittenLabel>& labels);
// For a kind that gathers its labels before it builds: the one wording.
[[noreturn]] void refuse_made_label(const WrittenLabel& label);
void add_handlers(build::ClassBuilder& cls, std::vector<WrittenHandler> handlers);
void add_scripts(build::ClassBuilder& cls, std::vector<WrittenScript> scripts);

}  // namespace engine
