/*
 * Writes strings and numbers as YAML text and parses such text back into nodes.
 */
#include "runtime/yaml_text.h"

#include <cstdio>

namespace runtime {

std::string quote(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that UTF-8 bytes above 0x7F don't turn negative and fall into the control
  // character branch; a tab becomes \x09.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
    else if (c == '\n') out += "\\n";
    else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out + "\"";
}

YAML::Node parse_yaml(const std::string& text, int line) {
  try {
    return YAML::Load(text);
  } catch (const YAML::Exception& e) {
    throw engine::ReadError(line, "a kind made unreadable YAML: " + e.msg);
  }
}

std::string num(double value) {
  char buf[32];
  // Keeps ten significant digits: 395.20 becomes 395.2.
  std::snprintf(buf, sizeof buf, "%.10g", value);
  return buf;
}

}  // namespace runtime
