// Section tabs: the buttons button_1 … button_6 of the lesson timeline, in
// pairs; odd tabs stand at x 323.45, even tabs at x 395.2; the chosen tab at
// y 8, the others at y 4.2. A click jumps to the tab's label and then sets
// every tab the lesson moves; a label the timeline lacks makes the click do
// nothing at all.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "runtime/lesson_plan.h"

namespace runtime {

constexpr double kOddTabX = 323.45, kEvenTabX = 395.2, kChosenTabY = 8, kOtherTabY = 4.2;

double tab_column(const std::string& tab);
std::string tab_handler(const std::string& tab);  // fl_ClickToGoToAndPlayFromFrame_6 … _11

// Button classes (YAML text) of the lesson's tabs, by class name.
std::map<std::string, std::string> tab_classes(const LessonPlan& plan);
std::string tab_class_name(const LessonPlan& plan, const std::string& tab);

// The click handler of each wired tab ("name: [steps]").
std::vector<std::string> tab_handlers(const LessonPlan& plan);

// Steps: the tab set-up of the wiring frame; a slide entry's pair display
// and marks.
std::vector<std::string> tab_setup_steps(const LessonPlan& plan);
std::vector<std::string> tab_entry_steps(const LessonSlide& slide);

}  // namespace runtime
