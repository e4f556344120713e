// What a drag activity's entry says, read and checked: the drag sorter, the
// drag matcher (with count: the counting matcher) and the snapping matcher
// (runtime/drag_sorter.h tells the parameters).
#pragma once
#include "engine/yaml_tree.h"

#include <optional>
#include <string>
#include <vector>

#include "runtime/answer_clip.h"
#include "runtime/kind_buttons.h"

namespace runtime {

enum class DragForm { Sorter, Matcher, Snapping };

// Where a child of the activity stands: a run of frames, or every frame.
struct DragPlace {
  double x = 0, y = 0;
  int from = 0, to = 0;  // 0: every frame
};

// A target or an item: a class of the module's own, or a default picture
// showing its word.
struct DragChild {
  std::string name;
  std::string cls;  // empty: the default picture
  std::string word;
  double w = 0, h = 0;
  DragPlace at;
};

struct DragAnswer {
  std::string name;
  std::string cls;      // an answer clip class of the module's own, or empty
  AnswerClipPlan clip;  // the default answer clip's parameters
  DragPlace at;
};

struct DragItem {
  DragChild child;
  std::string target;   // the sorter's and snapping matcher's one target; the matcher's choice
  std::string release;  // the release handler (not the snapping matcher's)
  int home = 0;         // the alphabetNX / alphabetNY fields that keep its place
  std::vector<std::string> answers;  // answer clips a hit plays
};

// The counting matcher: a hit counts, and the count reaching total jumps to label.
struct DragCount {
  int total = 0;
  std::string label;
  engine::yaml::Node where;  // the count's entry, for a label the clip must have
};

struct DragPlan {
  DragForm form = DragForm::Sorter;
  std::string name;
  int setup = 1;      // the set-up frame: homes, wiring, hand cursor
  bool wait = true;   // the set-up frame stops the clip
  std::string press;  // the press handler: drag, drag1 or moveit
  std::string chosen; // the field the matchers map the chosen target into
  bool guard = false; // only the release of the item pressed last is judged
  std::vector<DragChild> targets;
  std::vector<DragAnswer> answers;
  std::vector<DragItem> items;
  std::optional<activity::JumpButton> replay;
  std::optional<DragCount> count;
};

// Reads and checks a drag activity's entry; throws engine::ReadError.
DragPlan read_drag_plan(DragForm form, const std::string& name, EntryReader& entry);

}  // namespace runtime
