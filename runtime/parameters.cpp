/*
 * Turns YAML nodes into texts, choices, frame lists and frame runs, and fails on the node, naming
 * the value, when its form is wrong. The readers build on one another: choice_of on
 * filled_text_of, run_of on frames_of.
 */
#include "runtime/parameters.h"

namespace runtime {

std::string filled_text_of(const engine::yaml::Node& n, const std::string& what) {
  if (!n.IsScalar() || n.Scalar().empty()) fail(n, what + " must be a text");
  return n.Scalar();
}

std::string choice_of(const engine::yaml::Node& n, const std::string& what, const std::vector<std::string>& choices) {
  std::string s = filled_text_of(n, what);
  std::string listed;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (s == choices[i]) return s;
    // Builds the list for the error: two, four and six read "two, four or six".
    listed += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
  }
  fail(n, what + " must be " + listed);
}

std::vector<int> frames_of(const engine::yaml::Node& n, const std::string& what) {
  if (!n.IsSequence() || n.size() == 0) fail(n, what + " must be a list of frames");
  std::vector<int> out;
  for (auto f : n) out.push_back(whole_of(f, what));
  return out;
}

std::pair<int, int> run_of(const engine::yaml::Node& n, const std::string& what) {
  if (n.IsScalar()) {
    int f = whole_of(n, what);
    // A single frame is a run of one: 5 gives {5, 5}, the same as [5, 5].
    return {f, f};
  }
  auto v = frames_of(n, what);
  if (v.size() != 2 || v[0] > v[1]) fail(n, what + " must be [first, last]");
  return {v[0], v[1]};
}

}  // namespace runtime
