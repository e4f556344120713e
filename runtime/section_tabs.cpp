/*
 * Works out how the lesson's tabs look, stack and respond to clicks, all from the LessonPlan.
 * tab_setup_steps wires each tab to the name tab_handler makes, and tab_handlers supplies the
 * scripts under those same names, so both must keep using it. Tab names carry their number at the
 * end, and column, handler and class name are all derived from it.
 */
#include "runtime/section_tabs.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/build.h"
#include "runtime/face_button.h"

namespace runtime {

namespace {

namespace make = engine::build;

// Takes the digits after the last underscore: button_3 gives 3. std::stoi throws if no number
// stands there.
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

// The suffix runs five ahead of the tab: button_1 gets _6 and button_6 gets _11.
std::string tab_handler(const std::string& tab) {
  return "fl_ClickToGoToAndPlayFromFrame_" + std::to_string(number_of(tab) + 5);
}

// Cuts off the seven characters of "button_", so button_3 in a lesson class L gives L_tab_3.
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
    // Without the label the script stays empty, but the pair is still returned, because
    // tab_setup_steps wires every tab in the same list.
    if (p.has_label(label)) {
      steps.push_back(make::goto_and_play(make::label(label)));
      for (auto& t : p.tabs.moves) steps.push_back(mark(t, t == tab ? kChosenTabY : kOtherTabY));
    }
    out.emplace_back(tab_handler(tab), std::move(steps));
  }
  return out;
}

std::vector<PlacedTab> tab_layout(const LessonPlan& p) {
  std::vector<std::string> tabs;
  for (int i = 1; i <= p.tabs.count; ++i) tabs.push_back("button_" + std::to_string(i));
  auto has = [](const std::vector<std::string>& list, const std::string& t) {
    return std::find(list.begin(), list.end(), t) != list.end();
  };
  std::map<std::string, std::set<std::string>> beneath;  // tab -> the tabs drawn beneath it
  for (auto& s : p.slides) {
    if (!s.has_entry) continue;
    // Only tabs the entry neither shows nor hides count. If it shows button_3, hides button_5 and
    // leaves out button_1, then button_1 may still be visible in the odd column and must lie
    // beneath button_3.
    for (auto& shown : s.show_tabs)
      for (auto& t : tabs)
        if (tab_column(t) == tab_column(shown) && !has(s.show_tabs, t) && !has(s.hide_tabs, t))
          beneath[shown].insert(t);
  }
  int later_from = 1;
  // The tabs in the order they are taken when free to go: the later pairs
  // beneath the first, or all in tab order where a later tab must stand
  // above one of the first pair and so comes after the start screen.
  std::vector<std::string> preferred(tabs.begin() + std::min<size_t>(2, tabs.size()), tabs.end());
  bool first_pair_beneath = false;
  for (auto& t : preferred)
    for (auto& b : beneath[t]) first_pair_beneath = first_pair_beneath || number_of(b) <= 2;
  // Slides can't be empty here, since only a slide with an entry adds anything to beneath.
  if (first_pair_beneath) {
    preferred = tabs;
    later_from = std::min(p.slides.front().entry, p.tabs.wiring_frame);
  } else {
    // With six tabs the preference becomes 3, 4, 5, 6, 1, 2, which leaves the first pair on top.
    preferred.insert(preferred.end(), tabs.begin(), tabs.begin() + std::min<size_t>(2, tabs.size()));
  }
  // Bottom up: the first preferred tab whose tabs beneath all stand; where
  // the slides ask for a circle, the preference settles it.
  std::vector<PlacedTab> order;
  std::set<std::string> placed;
  while (order.size() < tabs.size()) {
    std::string next;
    for (auto& t : preferred) {
      if (placed.count(t)) continue;
      // Remembers the first unplaced tab as a fallback. If every remaining tab waits on another,
      // this one is taken anyway, so each round places one tab and the loop ends.
      if (next.empty()) next = t;
      if (std::all_of(beneath[t].begin(), beneath[t].end(), [&](auto& b) { return placed.count(b) > 0; })) {
        next = t;
        break;
      }
    }
    // The first pair is placed from frame 1 in either case; only later tabs can be delayed.
    order.push_back({next, number_of(next) <= 2 ? 1 : later_from});
    placed.insert(next);
  }
  return order;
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
  // Gives a height alone, whereas mark also sets the tab's column.
  for (auto& [t, y] : s.heights) out.push_back(make::set_position(t, std::nullopt, make::number(y)));
  return out;
}

}  // namespace runtime
