// Expands a lesson plan into the lesson timeline's class entry and the
// helper classes it places (navigator clips, tabs, start screen).
#pragma once
#include <yaml-cpp/yaml.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/definition.h"
#include <string>

#include "runtime/lesson_plan.h"

namespace runtime {

struct LessonClasses {
  YAML::Node timeline;                   // the lesson timeline's class entry
  std::map<std::string, YAML::Node> helpers;
  std::vector<std::shared_ptr<engine::ClassDef>> built;
};

LessonClasses expand_lesson(const LessonPlan& plan, int line);

}  // namespace runtime
