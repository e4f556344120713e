/*
 * Turns one YAML node at a time into a checked C++ value, or throws a ReadError that carries the
 * node's line. The readers stack: frames go through whole_of, and whole numbers and coordinates
 * through number_of, so its checks hold for them too. An absent node is neither scalar nor
 * sequence, so a missing key is refused by the same test as a value of the wrong kind.
 */
#include "engine/yaml_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/colour.h"

namespace engine {

void fail(const yaml::Node& at, const std::string& message) { throw ReadError(at.line(), message); }

std::string text_of(const yaml::Node& n, const std::string& what) {
  if (!n.IsScalar()) fail(n, what + " must be a text");
  return n.Scalar();
}

std::string filled_text_of(const yaml::Node& n, const std::string& what) {
  if (!n.IsScalar() || n.Scalar().empty()) fail(n, what + " must be a text");
  return n.Scalar();
}

std::string choice_of(const yaml::Node& n, const std::string& what, const std::vector<std::string>& choices) {
  std::string s = filled_text_of(n, what);
  std::string listed;
  for (size_t i = 0; i < choices.size(); ++i) {
    if (s == choices[i]) return s;
    listed += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i];
  }
  fail(n, what + " must be " + listed);
}

double number_of(const yaml::Node& n, const std::string& what, double lo, double hi) {
  if (!n.IsScalar()) fail(n, what + " must be a number");
  const std::string& s = n.Scalar();
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12px" leaves end on the p. An empty
  // text would leave it on the terminator and needs its own test; "inf" and "1e999" fail isfinite.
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
  // The range test comes before the cast below, so the conversion to int cannot overflow. "2.0"
  // and "1e3" pass as 2 and 1000.
  if (d != std::floor(d) || d < lo || d > hi) {
    // The default bounds count as no bounds given and are left out of the message.
    if (lo == -1'000'000'000 && hi == 1'000'000'000) fail(n, what + " must be a whole number");
    fail(n, what + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
  }
  return static_cast<int>(d);
}

int frame_of(const yaml::Node& n, const std::string& what) { return whole_of(n, what, 1, kMaxFrames); }

FrameRun run_of(const yaml::Node& n, const std::string& what) {
  if (n.IsScalar() && n.Scalar() == "all") return FrameRun{};
  if (n.IsScalar()) {
    int f = frame_of(n, what);
    return {f, f};
  }
  if (!n.IsSequence() || n.size() != 2) fail(n, what + " must be [first, last]");
  FrameRun run{frame_of(n[0], what), frame_of(n[1], what)};
  if (run.from > run.to) fail(n, what + " must be [first, last]");
  return run;
}

bool flag_of(const yaml::Node& n, const std::string& what) {
  std::string s = text_of(n, what);
  if (s == "true") return true;
  if (s == "false") return false;
  fail(n, what + " must be true or false");
}

double coordinate_of(const yaml::Node& n, const std::string& what) {
  return number_of(n, what, -kLargestCoordinate, kLargestCoordinate);
}

std::pair<double, double> point_of(const yaml::Node& n, const std::string& what) {
  if (!n.IsSequence() || n.size() != 2) fail(n, what + " must be [x, y]");
  return {coordinate_of(n[0], what + " x"), coordinate_of(n[1], what + " y")};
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

Color colour_of(const yaml::Node& n, const std::string& what) {
  std::string s = text_of(n, what);
  if (std::optional<Color> c = parse_colour(s)) return *c;
  fail(n, what + " must be a colour: #RRGGBB, #RRGGBBAA or none, not \"" + s + "\"");
}

// At most eight digits, so the number fits an int: "007" is a frame, "-1" and "1.5" are labels.
// "0" passes here but is refused by frame_of.
bool is_frame_number(const yaml::Node& n) {
  if (!n.IsScalar() || n.quoted()) return false;
  const std::string& s = n.Scalar();
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 9;
}

// A quoted "12" stays a text, while a plain 12 goes to parse_literal. Nulls fail the scalar test.
Value literal_of(const yaml::Node& n) {
  if (!n.IsScalar()) fail(n, "a value must be a number, true, false or a text");
  if (n.quoted()) return n.Scalar();
  return parse_literal(n.Scalar());
}

}  // namespace engine
