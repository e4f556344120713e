#include "engine/yaml_fields.h"

#include <cmath>
#include <set>

namespace engine {

void NodeBudget::keys(const YAML::Node& map, std::initializer_list<const char*> allowed, const std::string& what) {
  if (!map.IsMap()) throw ReadError(line_of(map), what + " must be a mapping");
  std::set<std::string> seen;
  for (auto it = map.begin(); it != map.end(); ++it) {
    spend();
    std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
    if (!seen.insert(key).second) throw ReadError(line_of(it->first), "key \"" + key + "\" given twice in " + what);
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) throw ReadError(line_of(it->first), "unknown key \"" + key + "\" in " + what);
  }
}

std::string text(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar()) throw ReadError(line_of(n), what + " must be a text");
  return n.Scalar();
}

double number(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar()) throw ReadError(line_of(n), what + " must be a number");
  const std::string& s = n.Scalar();
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != 0 || !std::isfinite(d)) throw ReadError(line_of(n), what + " must be a number, not \"" + s + "\"");
  return d;
}

int whole(const YAML::Node& n, const std::string& what) {
  double d = number(n, what);
  if (d != std::floor(d) || d < -1e9 || d > 1e9) throw ReadError(line_of(n), what + " must be a whole number");
  return static_cast<int>(d);
}

bool flag(const YAML::Node& n, const std::string& what) {
  std::string s = text(n, what);
  if (s == "true") return true;
  if (s == "false") return false;
  throw ReadError(line_of(n), what + " must be true or false");
}

Color color(const YAML::Node& n) {
  std::string s = text(n, "colour");
  if (s == "none") return 0;
  auto hex = [&](const std::string& h) {
    for (char c : h)
      if (!std::isxdigit(static_cast<unsigned char>(c))) throw ReadError(line_of(n), "colour must be #RRGGBB or #RRGGBBAA");
    return static_cast<Color>(std::stoul(h, nullptr, 16));
  };
  if (s.size() == 7 && s[0] == '#') return (hex(s.substr(1)) << 8) | 0xFF;
  if (s.size() == 9 && s[0] == '#') return hex(s.substr(1));
  throw ReadError(line_of(n), "colour must be #RRGGBB or #RRGGBBAA, not \"" + s + "\"");
}

bool is_frame_number(const YAML::Node& n) {
  if (!n.IsScalar() || n.Tag() == "!") return false;
  const std::string& s = n.Scalar();
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 9;
}

Value literal(const YAML::Node& n) {
  if (!n.IsScalar()) throw ReadError(line_of(n), "a value must be a number, true, false or a text");
  if (n.Tag() == "!") return n.Scalar();
  return parse_literal(n.Scalar());
}

}  // namespace engine
