// The rules every class keeps, whether a module file writes it or code
// builds it: one check, so that each rule is written once.
#pragma once
#include <map>
#include <vector>

#include "engine/definition.h"

namespace engine {

// Where a module entry writes each part of its class; 0 where it writes
// none, as for a class built in code.
struct PartLines {
  int frames = 0, labels = 0, place = 0, scripts = 0, sound = 0, over = 0, down = 0;
};

// The lines a fault is reported at: a label's or a script's own line, else
// its part's, else the class's.
struct ClassLines {
  PartLines parts;
  std::vector<int> labels;   // one per label, in the order of ClassDef::labels
  std::map<int, int> scripts;  // frame -> the line of the script an entry writes for it
  int needed_frames = 0;       // the frames the steps a kind made need
};

// A timeline of 1 to kMaxFrames frames, and at least the frames its kind's
// steps need, holds every label, frame script and
// the timeline sound, and the first frame of every placement; a button has
// no timeline (no frames beyond one, labels, placements, scripts or sound),
// and only a button has pictures for over and down; every step keeps the
// rules of its row (engine/step_table.h). Throws ReadError at the first
// fault.
void check_class(const ClassDef& cls, const ClassLines& at);

}  // namespace engine
