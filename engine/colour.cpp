/*
 * Turns a written colour into one 0xRRGGBBAA number, a hex digit at a time, and refuses any other
 * text.
 */
#include "engine/colour.h"

namespace engine {

std::optional<Color> parse_colour(std::string_view text) {
  if (text == "none") return Color{0};
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  Color c = 0;
  for (char d : text.substr(1)) {
    int v = d >= '0' && d <= '9' ? d - '0' : d >= 'a' && d <= 'f' ? d - 'a' + 10 : d >= 'A' && d <= 'F' ? d - 'A' + 10 : -1;
    if (v < 0) return std::nullopt;
    c = (c << 4) | static_cast<Color>(v);
  }
  // "#102030" gathers 0x102030, which becomes 0x102030FF.
  return text.size() == 7 ? (c << 8) | 0xFF : c;
}

}  // namespace engine
