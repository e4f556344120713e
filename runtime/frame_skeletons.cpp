/*
 * Keeps the table of named slide layouts and works out stop frames from it. find_skeleton copies a
 * row into a FrameSkeleton, and stop_of and stop_frames compute from that copy, so most stops are
 * never stored. The results rest on the entries of a row being in ascending order, which nothing
 * here checks.
 */
#include "runtime/frame_skeletons.h"

namespace runtime {

namespace {

struct Row {
  const char* name;
  std::vector<int> entries;
  int last_stop;
  int stopless_tail;
  int frames;  // 0: the last stop ends the timeline
};

// T19 stops last on slide 17; its slides 18 and 19 play on, through the
// timeline's end, back to the start screen.
const std::vector<Row>& rows() {
  // Built once, on the first call, and shared by all later ones.
  static const std::vector<Row> table = {
      {"T1", {8}, 14, 0, 0},
      {"T2", {8, 19}, 29, 0, 0},
      {"T2b", {8, 19}, 28, 0, 0},
      {"T3", {8, 18, 28}, 37, 0, 0},
      {"T3b", {8, 19, 30}, 40, 0, 0},
      {"T4", {8, 19, 30, 40}, 50, 0, 0},
      {"T6", {8, 19, 30, 40, 51, 61}, 72, 0, 0},
      {"T7", {8, 18, 28, 38, 46, 54, 61}, 76, 0, 0},
      {"T7b", {8, 19, 29, 39, 49, 59, 68}, 76, 0, 0},
      {"T8", {8, 15, 24, 32, 41, 50, 60, 69}, 79, 0, 0},
      {"T8b", {8, 18, 28, 38, 48, 58, 68, 79}, 90, 0, 0},
      {"T8c", {8, 18, 28, 38, 48, 58, 69, 78}, 84, 0, 0},
      {"T8d", {8, 19, 29, 39, 49, 59, 69, 78}, 86, 0, 0},
      {"T8e", {8, 19, 30, 40, 51, 61, 70, 79}, 88, 0, 0},
      {"T8f", {8, 19, 30, 41, 52, 64, 76, 90}, 101, 0, 0},
      {"T10", {8, 19, 30, 39, 48, 57, 67, 76, 90, 108}, 115, 0, 0},
      {"T11", {8, 18, 28, 38, 48, 58, 69, 80, 90, 100, 111}, 120, 0, 0},
      {"T11b", {8, 19, 31, 41, 51, 61, 71, 82, 91, 102, 112}, 127, 0, 0},
      {"T16", {8, 16, 25, 33, 42, 51, 61, 70, 81, 90, 98, 106, 116, 127, 138, 146}, 153, 0, 0},
      {"T16b", {8, 16, 25, 33, 42, 51, 61, 70, 79, 88, 96, 104, 114, 125, 136, 144}, 151, 0, 0},
      {"T17", {8, 16, 25, 33, 42, 51, 61, 70, 79, 88, 96, 104, 114, 125, 134, 142, 152}, 162, 0, 0},
      {"T17b", {8, 19, 30, 40, 51, 61, 72, 84, 94, 105, 116, 127, 137, 148, 158, 167, 176}, 185, 0, 0},
      {"T18", {8, 16, 25, 33, 42, 51, 61, 70, 81, 90, 98, 108, 118, 129, 140, 150, 160, 170}, 179, 0, 0},
      {"T19", {8, 16, 25, 33, 42, 51, 61, 70, 81, 90, 98, 106, 116, 127, 138, 146, 156, 165, 176}, 164, 2, 185},
      {"T24",
       {8, 19, 30, 41, 52, 64, 76, 90, 101, 114, 126, 140, 149, 160, 172, 183, 194, 205, 217, 228, 239, 248, 259, 273},
       287, 0, 0},
      {"T28",
       {8, 18, 28, 38, 48, 58, 67, 75, 83, 91, 99, 108, 116, 124, 132, 139, 146, 153, 160, 167, 176, 185, 194, 203,
        212, 220, 229, 237},
       243, 0, 0},
  };
  return table;
}

}  // namespace

std::optional<int> FrameSkeleton::stop_of(int k) const {
  int n = static_cast<int>(entries.size());
  if (k < 1 || k > n) return std::nullopt;
  // Slides after this number have no stop. In T19, 19 entries less a tail of 2 give 17, so slide
  // 17 stops on last_stop, 164, and slides 18 and 19 give nullopt.
  int stopping = n - stopless_tail;
  if (k > stopping) return std::nullopt;
  if (k == stopping) return last_stop;
  // Slides count from 1 but the vector from 0, so entries[k] is the entry of the next slide: in
  // T3, slide 1 stops on 18 - 1 = 17. The tests above leave k below the number of entries, which
  // keeps the index in range.
  return entries[k] - 1;
}

std::vector<int> FrameSkeleton::stop_frames() const {
  // Frame 7 is the start screen's stop, just before slide 1 enters on frame 8. T1 gives 7 and 14.
  std::vector<int> out{7};
  for (int k = 1; k <= static_cast<int>(entries.size()); ++k)
    if (auto s = stop_of(k)) out.push_back(*s);
  return out;
}

std::optional<FrameSkeleton> find_skeleton(const std::string& name) {
  for (const Row& r : rows()) {
    if (name != r.name) continue;
    FrameSkeleton s;
    s.name = r.name;
    s.entries = r.entries;
    s.last_stop = r.last_stop;
    s.stopless_tail = r.stopless_tail;
    // A row with 0 ends on its last stop, so T1 is 14 frames long; T19 needs its own 185 because
    // its last slides run past frame 164.
    s.frames = r.frames ? r.frames : r.last_stop;
    return s;
  }
  return std::nullopt;
}

std::vector<std::string> skeleton_names() {
  std::vector<std::string> out;
  for (const Row& r : rows()) out.push_back(r.name);
  return out;
}

}  // namespace runtime
