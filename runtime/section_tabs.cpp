#include "runtime/section_tabs.h"

#include "engine/build.h"
#include "runtime/face_button.h"

namespace runtime {

namespace {

namespace make = engine::build;

int number_of(const std::string& tab) { return std::stoi(tab.substr(tab.rfind('_') + 1)); }

engine::Step mark(const std::string& tab, double y) {
  return make::set_position(tab, make::number(tab_column(tab)), make::number(y));
}

engine::Picture tab_picture(const std::string& fill, const std::string& caption) {
  return {make::rect({.box = {0, 0, 68, 30}, .fill = make::colour(fill), .stroke = kLessonEdge, .width = 1.5,
                      .radius = 6}),
          make::text({.words = caption, .box = {2, 6, 64, 20}, .size = 12, .color = kLessonInk, .bold = true})};
}

}  // namespace

double tab_column(const std::string& tab) { return number_of(tab) % 2 ? kOddTabX : kEvenTabX; }

std::string tab_handler(const std::string& tab) {
  return "fl_ClickToGoToAndPlayFromFrame_" + std::to_string(number_of(tab) + 5);
}

std::string tab_class_name(const LessonPlan& p, const std::string& tab) { return p.class_name + "_tab_" + tab.substr(7); }

std::vector<std::shared_ptr<engine::ClassDef>> tab_classes(const LessonPlan& p) {
  std::vector<std::shared_ptr<engine::ClassDef>> out;
  for (int i = 1; i <= p.tabs.count; ++i) {
    std::string tab = "button_" + std::to_string(i);
    const std::string& caption = p.tabs.captions.at(tab);
    out.push_back(face_button(
        tab_class_name(p, tab), [&](const std::string& fill) { return tab_picture(fill, caption); },
        kLessonButtonFills));
  }
  return out;
}

std::vector<std::pair<std::string, engine::Script>> tab_handlers(const LessonPlan& p) {
  std::vector<std::pair<std::string, engine::Script>> out;
  for (auto& tab : p.tabs.wired) {
    const std::string& label = p.tabs.labels.at(tab);
    engine::Script steps;
    if (p.has_label(label)) {
      steps.push_back(make::goto_and_play(make::label(label)));
      for (auto& t : p.tabs.moves) steps.push_back(mark(t, t == tab ? kChosenTabY : kOtherTabY));
    }
    out.emplace_back(tab_handler(tab), std::move(steps));
  }
  return out;
}

engine::Script tab_setup_steps(const LessonPlan& p) {
  engine::Script out;
  for (auto& [tab, y] : p.tabs.wiring_marks) out.push_back(mark(tab, y));
  for (auto& tab : p.tabs.wired) out.push_back(make::wire(tab, engine::Event::Click, tab_handler(tab)));
  return out;
}

engine::Script tab_entry_steps(const LessonSlide& s) {
  engine::Script out;
  for (auto& t : s.show_tabs) out.push_back(make::show(t));
  for (auto& t : s.hide_tabs) out.push_back(make::hide(t));
  for (auto& [t, y] : s.marks) out.push_back(mark(t, y));
  for (auto& [t, y] : s.heights) out.push_back(make::set_position(t, std::nullopt, make::number(y)));
  return out;
}

}  // namespace runtime
