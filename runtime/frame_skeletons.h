// Frame skeletons: the named layouts of slide entry and stop frames that
// many lesson timelines share. A skeleton gives each slide's entry frame and
// the last slide's stop; every other slide stops on the frame just before the
// next entry, and the start screen stops on frame 7.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace runtime {

struct FrameSkeleton {
  std::string name;
  std::vector<int> entries;  // entry frame of slide 1, 2, …
  int last_stop = 0;         // the stop frame of the last slide that has one
  int stopless_tail = 0;     // how many last slides play on without a stop
  int frames = 0;            // the timeline's length

  // The stop frame of slide `k` (1-based), or nullopt for a slide that plays on.
  std::optional<int> stop_of(int k) const;
  // Every stop frame of the skeleton, frame 7 first, in frame order.
  std::vector<int> stop_frames() const;
};

// The skeleton of that name (T1 … T28), or nullopt.
std::optional<FrameSkeleton> find_skeleton(const std::string& name);

// The names of all skeletons, in table order.
std::vector<std::string> skeleton_names();

}  // namespace runtime
