// Kinds write the classes they expand into as YAML text: it reads like the
// module files themselves. These helpers make that text safe and parse it.
#pragma once
#include <yaml-cpp/yaml.h>

#include <string>

#include "engine/kinds.h"

namespace runtime {

// A double-quoted YAML scalar holding `text` exactly.
std::string quote(const std::string& text);

// Parses YAML text made by a kind; a fault in it is a fault of the kind,
// reported at `line` of the module entry that asked for it.
YAML::Node parse_yaml(const std::string& text, int line);

// A number as YAML writes it (no trailing zeros).
std::string num(double value);

}  // namespace runtime
