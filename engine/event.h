// The mouse events a handler can be wired to, and their written names.
#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class Event { Click, Press, Release, Over, Out, Move };

const char* event_name(Event e);
std::optional<Event> parse_event(std::string_view name);

}  // namespace engine
