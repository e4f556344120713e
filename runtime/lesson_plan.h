// The lesson timeline as data: what a module's `kind: lesson` entry says,
// checked and completed with its defaults (see lesson_params.cpp for the
// parameters a module writes).
#pragma once
#include "engine/class_reader.h"
#include "engine/entry_reader.h"
#include "engine/yaml_tree.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

struct LessonCue {
  int frame = 0;
  std::string file;
  std::string field;  // the pair amyExternalSound_<field> / myChannel_<field>
};

enum class StopAll { No, Entry, After };

struct LessonSlide {
  int line = 0;
  int index = 0;          // what the entry sets slide_jamping to
  bool has_entry = true;  // false: the entry frame holds no entry script
  std::string label;      // "s<index>" unless given
  int entry = 0;
  std::optional<int> stop;  // none: plays on
  bool stop_first = false;  // the entry begins by stopping the timeline
  bool replay = false, previous = true, next = true;
  std::vector<std::string> show_tabs, hide_tabs;
  std::vector<std::pair<std::string, double>> marks;    // x to the column, y as given
  std::vector<std::pair<std::string, double>> heights;  // y alone
  StopAll stop_all = StopAll::No;
  std::vector<LessonCue> cues;
  int last_frame = 0;  // the end of the slide's run of frames
};

struct LessonTabs {
  int count = 2;                               // 2, 4 or 6 tabs placed
  std::map<std::string, std::string> labels;   // tab -> label its click jumps to
  std::map<std::string, std::string> captions; // tab -> caption drawn on it
  std::vector<std::string> wired;
  std::vector<std::string> moves;              // tabs a click sets (and pairs show/hide)
  int wiring_frame = 0;
  std::vector<std::pair<std::string, double>> wiring_marks;
};

struct LessonWiring {
  int frame = 0;
  std::string control, handler, to;  // `to` empty: the handler comes from `handlers`
};

struct LessonButton15 {
  bool placed = false;
  int from = 1, to = 0;
  double x = 0, y = 0;
  std::string caption;
};

struct LessonPlan {
  std::string class_name;
  std::string title;
  int frames = 0;                    // the length the plan is made for
  int needed_frames = 0;             // what the slides need
  std::optional<int> written_frames; // the entry's own `frames`, which the class check holds to what is needed
  std::string setup = "standard";  // standard, no_stop_all, next_shown
  bool start_stop = true;          // frame 7 stops the start screen
  std::string replay = "start";
  int replay_line = 0;  // where the lesson names it; 0 for the default
  bool hide_start = true;
  std::pair<int, int> start_frames;
  std::map<std::string, int> labels;       // every label of the timeline
  std::map<std::string, int> label_lines;  // the entry's own labels, at their lines
  std::vector<engine::WrittenLabel> repeated_labels;  // given twice by the entry
  LessonTabs tabs;
  std::string chrome = "single";  // single, paired, vocabulary, none
  std::vector<LessonSlide> slides;
  std::vector<engine::Placement> placements;  // the entry's own, above the title
  std::vector<LessonWiring> wirings;
  LessonButton15 button_15;
  std::vector<engine::WrittenScript> scripts;    // further steps, after the timeline's own on their frames
  std::vector<engine::WrittenHandler> handlers;  // further handlers
  engine::PartLines parts;                       // where the entry writes the parts of a class

  bool has_label(const std::string& l) const { return labels.count(l) > 0; }
};

// Reads and checks a `kind: lesson` entry, spending `budget`; throws
// engine::ReadError.
LessonPlan read_lesson_plan(const std::string& class_name, engine::EntryReader& entry, engine::NodeBudget& budget);

}  // namespace runtime
