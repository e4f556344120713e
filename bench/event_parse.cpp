/*
 * Counts the events libyaml yields for a text, the stream end included.
 */
#include "bench/event_parse.h"

#include <yaml.h>

namespace bench {

std::size_t count_yaml_events(std::string_view text) {
  yaml_parser_t parser;
  yaml_parser_initialize(&parser);
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
  std::size_t n = 0;
  yaml_event_t event;
  while (yaml_parser_parse(&parser, &event)) {
    ++n;
    // Taken before the delete wipes the event. Past the stream end the parse call keeps
    // succeeding, so the loop must stop itself.
    const bool end = event.type == YAML_STREAM_END_EVENT;
    yaml_event_delete(&event);
    if (end) break;
  }
  yaml_parser_delete(&parser);
  return n;
}

}  // namespace bench
