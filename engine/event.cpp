/*
 * Gives each mouse event its written name and reads it back by comparing against those same names,
 * so each spelling stands once.
 */
#include "engine/event.h"

namespace engine {

const char* event_name(Event e) {
  switch (e) {
    case Event::Click: return "click";
    case Event::Press: return "press";
    case Event::Release: return "release";
    case Event::Over: return "over";
    case Event::Out: return "out";
    case Event::Move: return "move";
  }
  return "?";
}

std::optional<Event> parse_event(std::string_view name) {
  // An event missing from this list has a name but never parses.
  for (Event e : {Event::Click, Event::Press, Event::Release, Event::Over, Event::Out, Event::Move})
    if (name == event_name(e)) return e;
  return std::nullopt;
}

}  // namespace engine
