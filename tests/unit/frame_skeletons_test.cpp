// Every named frame skeleton yields the entry and stop frames of its row,
// both as the table the runtime holds and as the lesson timeline that
// `kind: lesson` expands from it.
#include "runtime/frame_skeletons.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

struct Row {
  std::string name;
  std::vector<int> entries;
  int last_stop;
  int stopping;  // slides with a stop frame (the others play on)
};

const std::vector<Row> kRows = {
    {"T1", {8}, 14, 1},
    {"T2", {8, 19}, 29, 2},
    {"T2b", {8, 19}, 28, 2},
    {"T3", {8, 18, 28}, 37, 3},
    {"T3b", {8, 19, 30}, 40, 3},
    {"T4", {8, 19, 30, 40}, 50, 4},
    {"T6", {8, 19, 30, 40, 51, 61}, 72, 6},
    {"T7", {8, 18, 28, 38, 46, 54, 61}, 76, 7},
    {"T7b", {8, 19, 29, 39, 49, 59, 68}, 76, 7},
    {"T8", {8, 15, 24, 32, 41, 50, 60, 69}, 79, 8},
    {"T8b", {8, 18, 28, 38, 48, 58, 68, 79}, 90, 8},
    {"T8c", {8, 18, 28, 38, 48, 58, 69, 78}, 84, 8},
    {"T8d", {8, 19, 29, 39, 49, 59, 69, 78}, 86, 8},
    {"T8e", {8, 19, 30, 40, 51, 61, 70, 79}, 88, 8},
    {"T8f", {8, 19, 30, 41, 52, 64, 76, 90}, 101, 8},
    {"T10", {8, 19, 30, 39, 48, 57, 67, 76, 90, 108}, 115, 10},
    {"T11", {8, 18, 28, 38, 48, 58, 69, 80, 90, 100, 111}, 120, 11},
    {"T11b", {8, 19, 31, 41, 51, 61, 71, 82, 91, 102, 112}, 127, 11},
    {"T16", {8, 16, 25, 33, 42, 51, 61, 70, 81, 90, 98, 106, 116, 127, 138, 146}, 153, 16},
    {"T16b", {8, 16, 25, 33, 42, 51, 61, 70, 79, 88, 96, 104, 114, 125, 136, 144}, 151, 16},
    {"T17", {8, 16, 25, 33, 42, 51, 61, 70, 79, 88, 96, 104, 114, 125, 134, 142, 152}, 162, 17},
    {"T17b", {8, 19, 30, 40, 51, 61, 72, 84, 94, 105, 116, 127, 137, 148, 158, 167, 176}, 185, 17},
    {"T18", {8, 16, 25, 33, 42, 51, 61, 70, 81, 90, 98, 108, 118, 129, 140, 150, 160, 170}, 179, 18},
    {"T19", {8, 16, 25, 33, 42, 51, 61, 70, 81, 90, 98, 106, 116, 127, 138, 146, 156, 165, 176}, 164, 17},
    {"T24",
     {8, 19, 30, 41, 52, 64, 76, 90, 101, 114, 126, 140, 149, 160, 172, 183, 194, 205, 217, 228, 239, 248, 259, 273},
     287, 24},
    {"T28",
     {8, 18, 28, 38, 48, 58, 67, 75, 83, 91, 99, 108, 116, 124, 132, 139, 146, 153, 160, 167, 176, 185, 194, 203, 212,
      220, 229, 237},
     243, 28},
};

// Frame 7, the frame before each next entry up to the last stopping slide,
// and the last stop.
std::vector<int> expected_stops(const Row& r) {
  std::vector<int> stops{7};
  for (int k = 1; k < r.stopping; ++k) stops.push_back(r.entries[k] - 1);
  stops.push_back(r.last_stop);
  return stops;
}

TEST(FrameSkeletons, TableHoldsEveryRow) {
  std::vector<std::string> names;
  for (auto& r : kRows) names.push_back(r.name);
  EXPECT_EQ(runtime::skeleton_names(), names);
  EXPECT_EQ(names.size(), 26u);
  EXPECT_FALSE(runtime::find_skeleton("T9"));
  EXPECT_FALSE(runtime::find_skeleton("t8"));
}

TEST(FrameSkeletons, EachRowYieldsItsEntriesAndStops) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    auto s = runtime::find_skeleton(r.name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->entries, r.entries);
    EXPECT_EQ(s->stop_frames(), expected_stops(r));
    for (int k = r.stopping + 1; k <= static_cast<int>(r.entries.size()); ++k) EXPECT_FALSE(s->stop_of(k)) << k;
  }
}

// The lesson timeline that a module on the skeleton gets: slide labels on
// the entry frames, a slide entry setting the index there, and a stop on
// exactly the skeleton's stop frames.
TEST(FrameSkeletons, LessonTimelineFollowsTheSkeleton) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.name);
    std::ostringstream text;
    text << "module: m\nroot: main\nclasses:\n  main:\n    kind: lesson\n    skeleton: " << r.name << "\n    slides:\n";
    for (size_t i = 0; i < r.entries.size(); ++i) text << "      - {}\n";
    auto result = engine::read_module(text.str(), "m.yaml", kinds);
    ASSERT_TRUE(result.module) << (result.errors.empty() ? "" : result.errors[0]);
    const engine::ClassDef* main = result.module->find("main");
    ASSERT_TRUE(main);
    for (size_t k = 0; k < r.entries.size(); ++k) {
      EXPECT_EQ(main->frame_of("s" + std::to_string(k + 1)), r.entries[k]);
      const auto& entry = main->scripts.at(r.entries[k]);
      ASSERT_FALSE(entry.empty());
      bool sets_index = false;
      for (auto& step : entry)
        sets_index = sets_index || (step.op == engine::Op::Set && step.field == "slide_jamping" &&
                                    step.value == engine::Value(static_cast<double>(k + 1)));
      EXPECT_TRUE(sets_index) << "slide " << k + 1;
    }
    std::vector<int> stops;
    for (auto& [frame, script] : main->scripts)
      for (auto& step : script)
        if (step.op == engine::Op::Stop && step.path.empty() && frame != 1) stops.push_back(frame);
    EXPECT_EQ(stops, expected_stops(r));
  }
}

}  // namespace
