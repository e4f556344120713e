/*
 * Holds a ClassDef to its rules and throws ReadError at the first one broken. The frame count is
 * checked first because later checks measure against it; then come the parts its type forbids, the
 * frames of each part, and the steps. Lines from the entry mostly choose where a fault is
 * reported, falling back to the class's own line when they are 0.
 */
#include "engine/class_check.h"

#include <algorithm>
#include <string>

#include "engine/kinds.h"
#include "engine/step_table.h"

namespace engine {

namespace {

int or_else(int line, int fallback) { return line ? line : fallback; }

void check_button(const ClassDef& cls, const PartLines& at) {
  auto refuse = [&](bool has, int line, const std::string& part) {
    // A nonzero line alone is enough to refuse: a button that writes an empty `labels: {}` fails
    // although it holds no labels.
    if (has || line) throw ReadError(or_else(line, cls.line), "a button has no " + part);
  };
  if (cls.frames != 1) throw ReadError(or_else(at.frames, cls.line), "a button has no timeline");
  refuse(!cls.labels.empty(), at.labels, "labels");
  refuse(!cls.placements.empty(), at.place, "place");
  refuse(!cls.scripts.empty(), at.scripts, "scripts");
  refuse(cls.sound.has_value(), at.sound, "sound");
}

void check_clip(const ClassDef& cls, const PartLines& at) {
  auto refuse = [&](bool has, int line, const std::string& state) {
    if (has || line) throw ReadError(or_else(line, cls.line), "only a button has a picture for " + state);
  };
  refuse(!cls.over.empty(), at.over, "over");
  refuse(!cls.down.empty(), at.down, "down");
}

}  // namespace

void check_class(const ClassDef& cls, const ClassLines& at) {
  const PartLines& parts = at.parts;
  if (cls.frames < 1 || cls.frames > kMaxFrames)
    throw ReadError(or_else(parts.frames, cls.line), "frames must be 1 to " + std::to_string(kMaxFrames));
  if (cls.frames < at.needed_frames)
    throw ReadError(or_else(parts.frames, cls.line),
                    "frames must be at least " + std::to_string(at.needed_frames) + " for what this clip does");
  if (cls.type == ClassType::Button) check_button(cls, parts);
  else check_clip(cls, parts);
  const FrameRun timeline{1, cls.frames};
  for (size_t i = 0; i < cls.labels.size(); ++i) {
    auto& [label, frame] = cls.labels[i];
    const int line = or_else(i < at.labels.size() ? at.labels[i] : 0, or_else(parts.labels, cls.line));
    if (!timeline.holds(frame)) throw ReadError(line, "label " + label + " outside the timeline");
  }
  if (cls.sound && !timeline.holds(cls.sound->frame))
    throw ReadError(or_else(parts.sound, cls.line), "sound frame outside the timeline");
  for (auto& [frame, script] : cls.scripts) {
    auto line = at.scripts.find(frame);
    if (!timeline.holds(frame))
      throw ReadError(line == at.scripts.end() ? or_else(parts.scripts, cls.line) : line->second,
                      "script frame " + std::to_string(frame) + " outside the timeline");
  }
  // A run may overshoot the end but not start past it: with 10 frames, 3 to 20 passes and 12 to 20
  // fails. A backward run such as 5 to 3 fails too, since 5 lies outside 1 to 3.
  for (auto& p : cls.placements)
    if (!FrameRun{1, std::min(p.to, cls.frames)}.holds(p.from))
      throw ReadError(or_else(p.line, cls.line), "placement of " + p.instance + " outside the timeline");
  check_steps(cls);
}

}  // namespace engine
