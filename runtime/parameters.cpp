#include "runtime/parameters.h"

#include <cmath>

#include "engine/kinds.h"

namespace runtime {

void fail(const YAML::Node& at, const std::string& message) { throw engine::ReadError(engine::line_of(at), message); }

std::string text_of(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar()) fail(n, what + " must be a text");
  return n.Scalar();
}

double number_of(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar()) fail(n, what + " must be a number");
  const std::string& s = n.Scalar();
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != 0 || !std::isfinite(d)) fail(n, what + " must be a number, not \"" + s + "\"");
  return d;
}

int whole_of(const YAML::Node& n, const std::string& what, int lo, int hi) {
  double d = number_of(n, what);
  if (d != std::floor(d) || d < lo || d > hi)
    fail(n, what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(d);
}

bool flag_of(const YAML::Node& n, const std::string& what) {
  std::string s = text_of(n, what);
  if (s == "true") return true;
  if (s == "false") return false;
  fail(n, what + " must be true or false");
}

std::pair<double, double> point_of(const YAML::Node& n, const std::string& what) {
  if (!n.IsSequence() || n.size() != 2) fail(n, what + " must be [x, y]");
  return {number_of(n[0], what + " x"), number_of(n[1], what + " y")};
}

std::vector<std::string> texts_of(const YAML::Node& n, const std::string& what) {
  std::vector<std::string> out;
  if (n.IsScalar()) {
    out.push_back(n.Scalar());
  } else if (n.IsSequence()) {
    for (auto e : n) out.push_back(text_of(e, what));
  } else {
    fail(n, what + " must be a name or a list of names");
  }
  return out;
}

YAML::Node needed(const YAML::Node& map, const std::string& key) {
  YAML::Node value = map[key];  // const: looking up a missing key adds nothing to the map
  return value ? value : map;
}

void check_keys(const YAML::Node& map, const std::set<std::string>& allowed, const std::string& what) {
  if (!map.IsMap()) fail(map, what + " must be a mapping");
  for (auto it = map.begin(); it != map.end(); ++it) {
    std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
    if (!allowed.count(key)) {
      std::string known;
      for (auto& a : allowed) known += (known.empty() ? "" : ", ") + a;
      fail(it->first, "unknown key \"" + key + "\" in " + what + " (known: " + known + ")");
    }
  }
}

std::string filled_text_of(const YAML::Node& n, const std::string& what) {
  if (!n.IsScalar() || n.Scalar().empty()) fail(n, what + " must be a text");
  return n.Scalar();
}

std::string choice_of(const YAML::Node& n, const std::string& what, const std::vector<std::string>& choices) {
  std::string s = filled_text_of(n, what);
  std::string listed;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (s == choices[i]) return s;
    listed += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
  }
  fail(n, what + " must be " + listed);
}

std::vector<int> frames_of(const YAML::Node& n, const std::string& what) {
  if (!n.IsSequence() || n.size() == 0) fail(n, what + " must be a list of frames");
  std::vector<int> out;
  for (auto f : n) out.push_back(whole_of(f, what));
  return out;
}

std::pair<int, int> run_of(const YAML::Node& n, const std::string& what) {
  if (n.IsScalar()) {
    int f = whole_of(n, what);
    return {f, f};
  }
  auto v = frames_of(n, what);
  if (v.size() != 2 || v[0] > v[1]) fail(n, what + " must be [first, last]");
  return {v[0], v[1]};
}

}  // namespace runtime
