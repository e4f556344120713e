// The floor that opening a module is set beside: libyaml's event parse of
// the module's bytes, doing nothing with the events.
#pragma once
#include <cstddef>
#include <string_view>

namespace bench {

// Parses `text` as the module reader does (UTF-8) and returns the events
// read, up to the first error if any.
std::size_t count_yaml_events(std::string_view text);

}  // namespace bench
