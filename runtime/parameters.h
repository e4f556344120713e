// Kinds read their parameters with the engine's readers of module YAML
// (engine/yaml_fields.h): every reader names what it reads in its errors,
// which carry the line of the node at fault. A missing key reads as an
// absent node on the line of the mapping that lacks it.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/yaml_fields.h"

namespace runtime {

using engine::check_keys;
using engine::fail;
using engine::flag_of;
using engine::number_of;
using engine::point_of;
using engine::text_of;
using engine::texts_of;

// A kind's whole numbers are frames, counts and indexes: 1 to 100000 unless
// the kind says otherwise.
inline int whole_of(const engine::yaml::Node& n, const std::string& what, int lo = 1, int hi = 100000) {
  return engine::whole_of(n, what, lo, hi);
}

// A text that may not be empty: names, labels, files.
std::string filled_text_of(const engine::yaml::Node& n, const std::string& what);
// One of the words given: "what must be a, b or c" otherwise.
std::string choice_of(const engine::yaml::Node& n, const std::string& what, const std::vector<std::string>& choices);
// A list of one or more frame numbers.
std::vector<int> frames_of(const engine::yaml::Node& n, const std::string& what);
// A run of frames: one frame, or [first, last].
std::pair<int, int> run_of(const engine::yaml::Node& n, const std::string& what);

}  // namespace runtime
