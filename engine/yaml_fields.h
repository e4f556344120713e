// Reading module YAML: scalar fields with clear errors, strict key sets and
// a budget on the nodes one file may hold.
#pragma once
#include <yaml-cpp/yaml.h>

#include <initializer_list>
#include <string>

#include "engine/kinds.h"
#include "engine/picture.h"
#include "engine/value.h"

namespace engine {

// Counts the nodes read; past the budget the file is refused.
class NodeBudget {
 public:
  static constexpr long kNodes = 2'000'000;
  void spend() {
    if (--left_ < 0) throw ReadError(0, "module too large");
  }
  // A mapping whose keys all stand in `allowed`, none given twice.
  void keys(const YAML::Node& map, std::initializer_list<const char*> allowed, const std::string& what);

 private:
  long left_ = kNodes;
};

std::string text(const YAML::Node& n, const std::string& what);
double number(const YAML::Node& n, const std::string& what);
int whole(const YAML::Node& n, const std::string& what);
bool flag(const YAML::Node& n, const std::string& what);
Color color(const YAML::Node& n);
// A plain scalar that reads as a whole number is a frame; anything else,
// or anything quoted, is a label.
bool is_frame_number(const YAML::Node& n);
Value literal(const YAML::Node& n);

}  // namespace engine
