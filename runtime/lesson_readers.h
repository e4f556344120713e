// The readers of the sections of a `kind: lesson` entry that need files of
// their own: the tabs and the slides. read_lesson_plan puts all sections
// together; each reader checks its part and names it in its errors.
#pragma once
#include "engine/yaml_tree.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/frame_skeletons.h"
#include "runtime/lesson_plan.h"

namespace runtime::lesson_readers {

// `tabs`, with the defaults of its form; an absent node gives two tabs.
LessonTabs read_tabs(const engine::yaml::Node& n);

// The tab's number, 1 to 6, or 0 for a name that is no tab.
int tab_number(const std::string& tab);
// A tab of this lesson; a list of them; tabs mapped to heights.
std::string tab_of(const engine::yaml::Node& n, const LessonTabs& tabs);
std::vector<std::string> tab_list(const engine::yaml::Node& n, const LessonTabs& tabs);
std::vector<std::pair<std::string, double>> tab_heights(const engine::yaml::Node& n, const LessonTabs& tabs);

// `slides` of the entry `entry`, each completed from the skeleton, into
// p.slides. Reads p.tabs, which must be read first.
void read_slides(const engine::yaml::Node& slides, const engine::yaml::Node& entry,
                 const std::optional<FrameSkeleton>& skeleton, LessonPlan& p);

}  // namespace runtime::lesson_readers
