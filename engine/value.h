// A field value of a timeline: unset, a number, a flag, a text or a playback handle.
#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

struct Unset {
  bool operator==(const Unset&) const = default;
};

struct Playback {
  std::uint64_t id = 0;
  bool operator==(const Playback&) const = default;
};

using Value = std::variant<Unset, double, bool, std::string, Playback>;

// Truthiness as frame scripts see it: unset, 0, false and "" are false.
bool truthy(const Value& v);
// Equality across number and flag; texts compare byte for byte.
bool value_equals(const Value& a, const Value& b);
std::string to_text(const Value& v);
// Parses a scenario or module literal: true/false, numbers, else text.
Value parse_literal(const std::string& text);

}  // namespace engine
