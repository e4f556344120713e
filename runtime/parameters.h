// Reading the parameters of a kind strictly: every reader names what it
// reads in its errors, which carry the line of the offending node.
#pragma once
#include <yaml-cpp/yaml.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

[[noreturn]] void fail(const YAML::Node& at, const std::string& message);

std::string text_of(const YAML::Node& n, const std::string& what);
int whole_of(const YAML::Node& n, const std::string& what, int lo = 1, int hi = 100000);
double number_of(const YAML::Node& n, const std::string& what);
bool flag_of(const YAML::Node& n, const std::string& what);
// [x, y]
std::pair<double, double> point_of(const YAML::Node& n, const std::string& what);
// A list of texts, or a single text read as a list of one.
std::vector<std::string> texts_of(const YAML::Node& n, const std::string& what);
// The value of a key that `map` must give; when the key is missing, `map`
// itself, so that the reader's error ("button must be a text") stands at the
// line of the map.
YAML::Node needed(const YAML::Node& map, const std::string& key);
// Unknown keys are errors.
void check_keys(const YAML::Node& map, const std::set<std::string>& allowed, const std::string& what);
// A text that may not be empty: names, labels, files.
std::string filled_text_of(const YAML::Node& n, const std::string& what);
// One of the words given: "what must be a, b or c" otherwise.
std::string choice_of(const YAML::Node& n, const std::string& what, const std::vector<std::string>& choices);
// A list of one or more frame numbers.
std::vector<int> frames_of(const YAML::Node& n, const std::string& what);
// A run of frames: one frame, or [first, last].
std::pair<int, int> run_of(const YAML::Node& n, const std::string& what);

}  // namespace runtime
