#include "engine/yaml_fields.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/colour.h"

namespace engine {

void fail(const yaml::Node& at, const std::string& message) { throw ReadError(at.line(), message); }

std::string text_of(const yaml::Node& n, const std::string& what) {
  if (!n.IsScalar()) fail(n, what + " must be a text");
  return n.Scalar();
}

double number_of(const yaml::Node& n, const std::string& what, double lo, double hi) {
  if (!n.IsScalar()) fail(n, what + " must be a number");
  const std::string& s = n.Scalar();
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != 0 || !std::isfinite(d)) fail(n, what + " must be a number, not \"" + s + "\"");
  if (d < lo || d > hi) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", lo, hi);
    fail(n, what + " must be from " + range);
  }
  return d;
}

int whole_of(const yaml::Node& n, const std::string& what, int lo, int hi) {
  double d = number_of(n, what);
  if (d != std::floor(d) || d < lo || d > hi) {
    if (lo == -1'000'000'000 && hi == 1'000'000'000) fail(n, what + " must be a whole number");
    fail(n, what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return static_cast<int>(d);
}

bool flag_of(const yaml::Node& n, const std::string& what) {
  std::string s = text_of(n, what);
  if (s == "true") return true;
  if (s == "false") return false;
  fail(n, what + " must be true or false");
}

std::pair<double, double> point_of(const yaml::Node& n, const std::string& what) {
  if (!n.IsSequence() || n.size() != 2) fail(n, what + " must be [x, y]");
  return {number_of(n[0], what + " x", -kLargestCoordinate, kLargestCoordinate),
          number_of(n[1], what + " y", -kLargestCoordinate, kLargestCoordinate)};
}

std::vector<std::string> texts_of(const yaml::Node& n, const std::string& what) {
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

Color colour_of(const yaml::Node& n) {
  std::string s = text_of(n, "colour");
  if (std::optional<Color> c = parse_colour(s)) return *c;
  fail(n, "colour must be #RRGGBB, #RRGGBBAA or none, not \"" + s + "\"");
}

bool is_frame_number(const yaml::Node& n) {
  if (!n.IsScalar() || n.quoted()) return false;
  const std::string& s = n.Scalar();
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 9;
}

Value literal_of(const yaml::Node& n) {
  if (!n.IsScalar()) fail(n, "a value must be a number, true, false or a text");
  if (n.quoted()) return n.Scalar();
  return parse_literal(n.Scalar());
}

namespace {

bool allows(std::initializer_list<std::string_view> allowed, const std::string& key) {
  for (auto a : allowed)
    if (key == a) return true;
  return false;
}

bool allows(const std::set<std::string>& allowed, const std::string& key) { return allowed.count(key) > 0; }

template <typename Allowed>
void check_keys_in(const yaml::Node& map, const Allowed& allowed, const std::string& what) {
  if (!map.IsMap()) fail(map, what + " must be a mapping");
  for (auto it = map.begin(); it != map.end(); ++it) {
    const yaml::Node& key = it->first;
    const std::string& name = key.IsScalar() ? key.Scalar() : "?";
    if (!allows(allowed, name)) {
      std::string list;
      for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      fail(key, "unknown key \"" + name + "\" in " + what + " (known: " + list + ")");
    }
    for (auto before = map.begin(); before != it; ++before)
      if (before->first.IsScalar() && before->first.Scalar() == name)
        fail(key, "key \"" + name + "\" given twice in " + what);
  }
}

}  // namespace

void check_keys(const yaml::Node& map, std::initializer_list<std::string_view> allowed, const std::string& what) {
  check_keys_in(map, allowed, what);
}

void check_keys(const yaml::Node& map, const std::set<std::string>& allowed, const std::string& what) {
  check_keys_in(map, allowed, what);
}

}  // namespace engine
