// Chrome panels: the two-state pop-up panels on every lesson timeline. Each
// panel's frame 1 wires its open button and stops (closed); frame 2 wires
// its close button and stops (open). In the paired form opening a panel
// also closes its sibling, found by name on the lesson timeline.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/kinds.h"

namespace runtime {

// The panel classes and their buttons as shared classes.
void register_chrome_panels(engine::KindRegistry& kinds);

struct ChromePanel {
  std::string instance, class_name;
  double x, y;
};

// The panels a lesson timeline places for its chrome form (single, paired,
// vocabulary, none), bottom to top.
std::vector<ChromePanel> chrome_panels_of(const std::string& form);

}  // namespace runtime
