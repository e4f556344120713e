// Reading module YAML, for the reader and the runtime's kinds alike: values
// with clear errors that carry the line of the node at fault (for a missing
// key, the line of the mapping that lacks it), and a budget on the work one
// file may cause. Mappings of fixed keys are read through an EntryReader
// (engine/entry_reader.h), which uses these.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/frame_run.h"
#include "engine/kinds.h"
#include "engine/picture.h"
#include "engine/value.h"
#include "engine/yaml_tree.h"

namespace engine {

// Counts the definitions a file makes, kinds' expansions included; past the
// budget the file is refused.
class NodeBudget {
 public:
  static constexpr long kNodes = 2'000'000;
  void spend() {
    if (--left_ < 0) throw ReadError(0, "module too large");
  }

 private:
  long left_ = kNodes;
};

// The largest coordinate or size a picture, placement or step may give.
inline constexpr double kLargestCoordinate = 100000;

[[noreturn]] void fail(const yaml::Node& at, const std::string& message);

std::string text_of(const yaml::Node& n, const std::string& what);
// A text that may not be empty: names, labels, files.
std::string filled_text_of(const yaml::Node& n, const std::string& what);
// One of the words given: "what must be a, b or c" otherwise.
std::string choice_of(const yaml::Node& n, const std::string& what, const std::vector<std::string>& choices);
// A finite number from lo to hi.
double number_of(const yaml::Node& n, const std::string& what, double lo = -1e300, double hi = 1e300);
// A whole number from lo to hi.
int whole_of(const yaml::Node& n, const std::string& what, int lo = -1'000'000'000, int hi = 1'000'000'000);
// A frame number, 1 to kMaxFrames.
int frame_of(const yaml::Node& n, const std::string& what);
// A run of frames: one frame, [first, last] with first <= last, or `all`
// (1 to kToEnd).
FrameRun run_of(const yaml::Node& n, const std::string& what);
bool flag_of(const yaml::Node& n, const std::string& what);
// A position or size: a number within kLargestCoordinate either way.
double coordinate_of(const yaml::Node& n, const std::string& what);
// [x, y], each a coordinate.
std::pair<double, double> point_of(const yaml::Node& n, const std::string& what);
// A list of texts, or a single text read as a list of one.
std::vector<std::string> texts_of(const yaml::Node& n, const std::string& what);
// The written form of engine/colour.h.
Color colour_of(const yaml::Node& n, const std::string& what);
// A plain scalar that reads as a whole number is a frame; anything else,
// or anything quoted, is a label.
bool is_frame_number(const yaml::Node& n);
Value literal_of(const yaml::Node& n);

}  // namespace engine
