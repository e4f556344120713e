// Section tabs: the buttons button_1 … button_6 of the lesson timeline, in
// pairs; odd tabs stand at x 323.45, even tabs at x 395.2; the chosen tab at
// y 8, the others at y 4.2. A click jumps to the tab's label and then sets
// every tab the lesson moves; a label the timeline lacks makes the click do
// nothing at all.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/definition.h"
#include "runtime/lesson_plan.h"

namespace runtime {

constexpr double kOddTabX = 323.45, kEvenTabX = 395.2, kChosenTabY = 8, kOtherTabY = 4.2;

double tab_column(const std::string& tab);
std::string tab_handler(const std::string& tab);  // fl_ClickToGoToAndPlayFromFrame_6 … _11

// Button classes of the lesson's tabs, in tab order.
std::vector<std::shared_ptr<engine::ClassDef>> tab_classes(const LessonPlan& plan);
std::string tab_class_name(const LessonPlan& plan, const std::string& tab);

// The click handler of each wired tab, in wiring order.
std::vector<std::pair<std::string, engine::Script>> tab_handlers(const LessonPlan& plan);

// Where the tabs stand in the timeline's depth and from which frame each is
// placed. The start screen, where every placed tab stands shown, shows the
// first pair: the later pairs stand beneath it. A tab a slide entry shows
// is drawn above every tab of its column that entry leaves as it stands, so that a pair
// left shown never covers the pair in use; where that puts a later tab above
// one of the first pair, the later pairs come only with slide 1's entry
// (which shows one pair and hides the others), or with the wiring frame
// when that comes first.
struct PlacedTab {
  std::string tab;
  int from = 1;  // the first frame it is placed on
};
std::vector<PlacedTab> tab_layout(const LessonPlan& plan);  // bottom to top

// Steps: the tab set-up of the wiring frame; a slide entry's pair display
// and marks.
engine::Script tab_setup_steps(const LessonPlan& plan);
engine::Script tab_entry_steps(const LessonSlide& slide);

}  // namespace runtime
