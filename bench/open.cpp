/*
 * Reads the module texts once, picks the vocabulary, the largest lesson and the whole folder from
 * them, and hands each set to report() as pointers into that one vector. report() times the cold
 * open and the bare parse in turn and prints their medians and ratio.
 */
#include "bench/open.h"

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "session/headless_session.h"
#include "bench/event_parse.h"
#include "bench/modules.h"
#include "bench/timing.h"
#include "engine/file_module_source.h"

namespace bench {

namespace {

// Opens each module in a session that has read nothing yet; the session is
// made before the clock starts.
double cold_open_ms(const std::filesystem::path& root, const std::vector<const ModuleText*>& modules) {
  session::HeadlessSession fresh(root);
  fresh.sound.set_virtual(2);
  double total = 0;
  for (auto* m : modules) {
    auto start = Clock::now();
    fresh.stage.show(m->name);
    // Only show() is on the clock; leave() stays outside it.
    total += ms_since(start);
    fresh.stage.leave();
  }
  return total;
}

// The texts are already in memory, so no file reading is counted here.
double floor_ms(const std::vector<const ModuleText*>& modules) {
  auto start = Clock::now();
  for (auto* m : modules) count_yaml_events(m->text);
  return ms_since(start);
}

void report(std::ostream& out, const std::string& what, const std::filesystem::path& root,
            const std::vector<const ModuleText*>& modules, int runs) {
  std::vector<double> cold, floor;
  // The two measurements alternate, so a change in the machine's speed during the runs touches
  // both.
  for (int i = 0; i < runs; ++i) {
    cold.push_back(cold_open_ms(root, modules));
    floor.push_back(floor_ms(modules));
  }
  double c = median(cold), f = median(floor);
  // A stream of its own, so the fixed format and precision do not stick to `out`.
  std::ostringstream line;
  line << std::fixed << std::setprecision(2) << "cold open, " << what << ": " << c
       << " ms; event parse of the same bytes " << f << " ms; ratio " << std::setprecision(1) << c / f
       << " (median of " << runs << ")\n";
  out << line.str();
}

}  // namespace

void bench_cold_open(const std::filesystem::path& root, std::ostream& out) {
  auto texts = module_texts(root);
  if (texts.empty()) {
    out << "cold open: no module files in " << (root / engine::kContentFolder).string() << "\n";
    return;
  }
  const ModuleText* vocabulary = nullptr;
  const ModuleText* largest_lesson = nullptr;
  std::vector<const ModuleText*> all;
  // By reference, as the pointers kept here must point into `texts`, which stays unchanged from
  // now on.
  for (auto& t : texts) {
    all.push_back(&t);
    if (t.name == "vocabulary") vocabulary = &t;
    // Matches at the start only: "u_food" counts, "menu_a" does not. Among equal sizes the first
    // by name stays.
    if (t.name.rfind("u_", 0) == 0 && (!largest_lesson || t.text.size() > largest_lesson->text.size()))
      largest_lesson = &t;
  }
  if (vocabulary) report(out, "vocabulary (" + std::to_string(vocabulary->text.size() / 1024) + " KiB)", root, {vocabulary}, 9);
  if (largest_lesson)
    report(out, "largest lesson " + largest_lesson->name + " (" + std::to_string(largest_lesson->text.size() / 1024) + " KiB)",
           root, {largest_lesson}, 9);
  report(out, "all " + std::to_string(all.size()) + " modules, once each", root, all, 3);
}

}  // namespace bench
