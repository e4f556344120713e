/*
 * Converts field values to truth, text and back, and compares them, with flags counting as 0 or 1
 * beside numbers.
 */
#include "engine/value.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace engine {

bool truthy(const Value& v) {
  // NaN is false like 0, while any text but the empty one is true, even "false" or "0".
  if (auto d = std::get_if<double>(&v)) return *d != 0 && !std::isnan(*d);
  if (auto b = std::get_if<bool>(&v)) return *b;
  if (auto s = std::get_if<std::string>(&v)) return !s->empty();
  if (auto p = std::get_if<Playback>(&v)) return p->id != 0;
  return false;
}

static bool as_number(const Value& v, double& out) {
  if (auto d = std::get_if<double>(&v)) { out = *d; return true; }
  if (auto b = std::get_if<bool>(&v)) { out = *b ? 1 : 0; return true; }
  return false;
}

bool value_equals(const Value& a, const Value& b) {
  double x, y;
  // So true equals 1, but the text "1" does not.
  if (as_number(a, x) && as_number(b, y)) return x == y;
  return a == b;
}

std::string to_text(const Value& v) {
  if (std::holds_alternative<Unset>(v)) return "unset";
  if (auto d = std::get_if<double>(&v)) {
    std::ostringstream os;
    // The stream's default keeps six significant digits: 1234567 becomes 1.23457e+06.
    os << *d;
    return os.str();
  }
  if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (auto s = std::get_if<std::string>(&v)) return *s;
  return "playback#" + std::to_string(std::get<Playback>(v).id);
}

Value parse_literal(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  if (text == "unset") return Unset{};
  double d = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  // The number must take up the whole text: "12px" stops at the p and stays text, as does the
  // out-of-range "1e999".
  if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty()) return d;
  return text;
}

}  // namespace engine
