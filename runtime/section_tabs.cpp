#include "runtime/section_tabs.h"

#include "runtime/yaml_text.h"

namespace runtime {

namespace {

int number_of(const std::string& tab) { return std::stoi(tab.substr(tab.rfind('_') + 1)); }

std::string mark(const std::string& tab, double y) {
  return "{set_position: {on: " + tab + ", x: " + num(tab_column(tab)) + ", y: " + num(y) + "}}";
}

std::string tab_picture(const std::string& fill, const std::string& caption) {
  return "[{rect: [0, 0, 68, 30], radius: 6, fill: \"" + fill + "\", stroke: \"#1f6fb2\", width: 1.5}, {text: " +
         quote(caption) + ", box: [2, 6, 64, 20], size: 12, bold: true, color: \"#123a5e\", align: center}]";
}

}  // namespace

double tab_column(const std::string& tab) { return number_of(tab) % 2 ? kOddTabX : kEvenTabX; }

std::string tab_handler(const std::string& tab) {
  return "fl_ClickToGoToAndPlayFromFrame_" + std::to_string(number_of(tab) + 5);
}

std::string tab_class_name(const LessonPlan& p, const std::string& tab) { return p.class_name + "_tab_" + tab.substr(7); }

std::map<std::string, std::string> tab_classes(const LessonPlan& p) {
  std::map<std::string, std::string> out;
  for (int i = 1; i <= p.tabs.count; ++i) {
    std::string tab = "button_" + std::to_string(i);
    const std::string& caption = p.tabs.captions.at(tab);
    out[tab_class_name(p, tab)] = "kind: button\npicture: " + tab_picture("#e8eef7", caption) +
                                  "\nover: " + tab_picture("#cfe0f5", caption) +
                                  "\ndown: " + tab_picture("#a9c6ea", caption) + "\n";
  }
  return out;
}

std::vector<std::string> tab_handlers(const LessonPlan& p) {
  std::vector<std::string> out;
  for (auto& tab : p.tabs.wired) {
    std::string label = p.tabs.labels.at(tab);
    std::string steps;
    if (p.has_label(label)) {
      steps = "{goto_and_play: " + quote(label) + "}";
      for (auto& t : p.tabs.moves) steps += ", " + mark(t, t == tab ? kChosenTabY : kOtherTabY);
    }
    out.push_back(tab_handler(tab) + ": [" + steps + "]");
  }
  return out;
}

std::vector<std::string> tab_setup_steps(const LessonPlan& p) {
  std::vector<std::string> out;
  for (auto& [tab, y] : p.tabs.wiring_marks) out.push_back(mark(tab, y));
  for (auto& tab : p.tabs.wired)
    out.push_back("{wire: {control: " + tab + ", event: click, handler: " + tab_handler(tab) + "}}");
  return out;
}

std::vector<std::string> tab_entry_steps(const LessonSlide& s) {
  std::vector<std::string> out;
  for (auto& t : s.show_tabs) out.push_back("{show: " + t + "}");
  for (auto& t : s.hide_tabs) out.push_back("{hide: " + t + "}");
  for (auto& [t, y] : s.marks) out.push_back(mark(t, y));
  for (auto& [t, y] : s.heights) out.push_back("{set_position: {on: " + t + ", y: " + num(y) + "}}");
  return out;
}

}  // namespace runtime
