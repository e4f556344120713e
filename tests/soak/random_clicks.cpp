// Drives every installed module with seeded random pointer actions, module
// changes and ticks, and checks the engine's invariants after every step.
//
//   random_clicks ROOT [SECONDS] [SEED]
//
// Without SECONDS it runs one short round over every module.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "session/headless_session.h"
#include "engine/file_module_source.h"

namespace {

// Draws a seeded sequence of modules and pointer actions and plays it against one headless
// session. After each action, the faults the player reports about itself are joined with those
// found in the recorded playbacks. The session lives through the whole run, so state left by one
// module is carried into the next. The names are sorted because directory order is unspecified,
// and the same seed must pick the same modules. The exit code is 0 for a clean run or an empty
// folder, 1 for faults and 2 for bad usage.
std::vector<std::string> installed_modules(const std::filesystem::path& root) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error code, a missing folder gives an empty range instead of an exception, and main
  // then reports that there are no modules.
  for (auto& e : std::filesystem::directory_iterator(root / engine::kContentFolder, ec))
    if (e.path().extension() == engine::kModuleExtension) out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Every playback is either live or ended, never ended before it began, and
// the live ones are exactly those the sound system reports.
std::vector<std::string> sound_faults(const engine::RecordingSound& sound) {
  std::vector<std::string> faults;
  size_t live = 0;
  for (auto& r : sound.records()) {
    // Equal ticks pass: a playback begun and stopped on tick 5 is no fault.
    if (r.end_tick && *r.end_tick < r.start_tick) faults.push_back("playback ended before it began: " + r.file);
    if (!r.end_tick) ++live;
  }
  if (live != sound.live_count()) faults.push_back("playbacks unaccounted for");
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: random_clicks ROOT [SECONDS] [SEED]\n";
    return 2;
  }
  std::filesystem::path root = argv[1];
  double seconds = argc > 2 ? std::stod(argv[2]) : 0;
  unsigned seed = argc > 3 ? static_cast<unsigned>(std::stoul(argv[3])) : 20261226u;
  auto modules = installed_modules(root);
  if (modules.empty()) {
    std::cout << "random_clicks: no modules in " << (root / engine::kContentFolder).string() << "\n";
    return 0;
  }
  std::mt19937 rng(seed);
  // The upper bound is inclusive, so pick(9) gives 0 to 8. It needs n of at least 1, which the
  // early return on an empty module list ensures for the picks by modules.size().
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto coord = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };

  session::HeadlessSession session(root);
  session.sound.set_virtual(1.5);
  auto& player = session.player;
  auto started = std::chrono::steady_clock::now();
  long steps = 0;
  size_t round = 0;
  int failures = 0;
  // Asked only between rounds, so a timed run finishes its round and may last longer than SECONDS.
  auto out_of_time = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() >= seconds;
  };
  do {
    for (size_t i = 0; i < modules.size(); ++i) {
      // A timed round draws with replacement, so a module may come twice or not at all; the short
      // round takes each once, in order.
      const std::string& name = seconds > 0 ? modules[pick(static_cast<int>(modules.size()))] : modules[i];
      session.stage.show(name);
      int actions = seconds > 0 ? 400 : 150;
      for (int a = 0; a < actions; ++a, ++steps) {
        double x = coord(-40, 840), y = coord(-40, 640);
        switch (pick(9)) {
          case 0: case 1: {
            // Click something that takes the mouse, found by sampling.
            player.pointer_down(x, y);
            player.pointer_up(x, y);
            break;
          }
          // Presses and releases also come alone, so the player meets a second press without a
          // release, and a release without a press.
          case 2: player.pointer_down(x, y); break;
          case 3: player.pointer_up(x, y); break;
          case 4: player.pointer_move(x, y); break;
          case 5: {
            player.pointer_down(x, y);
            for (int k = 0; k < 4; ++k) player.pointer_move(coord(-100, 900), coord(-100, 700));
            player.pointer_up(coord(-200, 1000), coord(-200, 800));  // often outside the stage
            break;
          }
          case 6: {
            // From 0 to 29 ticks, checked once after the burst and not between them.
            int n = pick(30);
            for (int k = 0; k < n; ++k) player.tick();
            break;
          }
          case 7:
            // One in 20 of these draws, or 1 in 180 steps, changes the module midway, perhaps with
            // the pointer still down. That is why fault messages name the stage's current module
            // and not `name`.
            if (pick(20) == 0) session.stage.show(modules[pick(static_cast<int>(modules.size()))]);
            else player.tick();
            break;
          default: player.tick(); break;
        }
        auto faults = player.check_invariants();
        auto more = sound_faults(session.sound);
        faults.insert(faults.end(), more.begin(), more.end());
        for (auto& f : faults) {
          std::cerr << "random_clicks: " << session.stage.current() << " step " << steps << ": " << f << "\n";
          // The 21st fault ends the run at once, without the summary line.
          if (++failures > 20) return 1;
        }
      }
    }
    ++round;
  } while (seconds > 0 && !out_of_time());
  session.stage.leave();
  // Clicks far faster than a pupil's still leave the limit well clear.
  if (session.sound.peak_live_count() > engine::Sound::kMaxPlaybacks / 2) {
    std::cerr << "random_clicks: " << session.sound.peak_live_count() << " playbacks at once, near the limit of "
              << engine::Sound::kMaxPlaybacks << "\n";
    ++failures;
  }
  std::cout << "random_clicks: " << steps << " steps over " << modules.size() << " modules, " << round
            << " rounds, seed " << seed << ", " << failures << " faults, at most "
            << session.sound.peak_live_count() << " playbacks at once\n";
  return failures == 0 ? 0 : 1;
}
