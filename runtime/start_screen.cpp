#include "runtime/start_screen.h"

#include "runtime/yaml_text.h"

namespace runtime {

namespace {

std::string start_face(const std::string& fill) {
  return "[{rect: [-110, -38, 220, 76], radius: 38, fill: \"" + fill +
         "\", stroke: \"#ffffff\", width: 3}, {polygon: [[-72, -17], [-72, 17], [-44, 0]], fill: \"#ffffff\"}, "
         "{text: \"Start\", box: [-36, -20, 120, 40], size: 28, bold: true, color: \"#ffffff\", align: center}]";
}

}  // namespace

std::map<std::string, std::string> start_screen_classes(const std::string& prefix, const std::string& title) {
  std::map<std::string, std::string> out;
  out[prefix + "_start"] = "kind: button\npicture: " + start_face("#2e8b57") + "\nover: " + start_face("#3cb371") +
                           "\ndown: " + start_face("#21633e") + "\n";
  // Long titles get a smaller size, so that two or three lines fit the card.
  size_t length = title.size();
  std::string size = length <= 24 ? "34" : length <= 48 ? "28" : "22";
  out[prefix + "_title"] =
      "picture:\n"
      "  - {rect: [80, 130, 640, 180], radius: 18, fill: \"#ffffff\", stroke: \"#1f6fb2\", width: 2}\n"
      "  - {text: " + quote(title) + ", box: [100, 142, 600, 116], size: " + size +
      ", bold: true, color: \"#123a5e\", align: center}\n"
      "  - {text: \"Click Start to begin\", box: [100, 262, 600, 36], size: 16, color: \"#4a6680\", align: center}\n";
  return out;
}

}  // namespace runtime
