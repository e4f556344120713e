// make_sounds ROOT: makes a spoken stand-in for every sound file the modules in
// ROOT/Content name and ROOT/snd does not hold yet. The name's words are read
// aloud by espeak-ng into a WAV file and encoded to MP3 by lame; both run
// directly (never through a shell), one job per core. Each MP3 is written under
// a temporary name and moved into place only when complete, and never over a
// file that is there: a real snd/ folder always wins.
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tools/sound_names.h"
#include "runtime/runtime.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::mutex print_lock;

void say(const std::string& line) {
  std::lock_guard<std::mutex> lock(print_lock);
  std::cerr << "make_sounds: " << line << "\n";
}

bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    if (colon == std::string::npos) colon = dirs.size();
    std::string dir = dirs.substr(start, colon - start);
    if (dir.empty()) dir = ".";
    if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

// Runs a program with its arguments, stdin from /dev/null; "" on success,
// otherwise what went wrong.
std::string run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return args[0] + " could not be started: " + std::strerror(err);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return args[0] + ": " + std::strerror(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFSIGNALED(status)) return args[0] + " was stopped by signal " + std::to_string(WTERMSIG(status));
  return args[0] + " failed (exit " + std::to_string(WEXITSTATUS(status)) + ")";
}

// Moves `from` to `to` unless `to` exists; false with errno set otherwise.
bool move_into_place(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the no-replace move: a hard link refuses to replace too.
  if (link(from.c_str(), to.c_str()) != 0) return false;
  unlink(from.c_str());
  return true;
}

enum class Outcome { Made, Present, Failed };

// Makes one stand-in; `scratch` is a private folder for the WAV file.
Outcome make_one(const fs::path& root, const std::string& name, const fs::path& scratch, size_t job) {
  fs::path target = root / name;
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) {
    say("could not make \"" + name + "\": " + ec.message());
    return Outcome::Failed;
  }
  std::string tag = std::to_string(getpid()) + "-" + std::to_string(job);
  fs::path wav = scratch / (tag + ".wav");
  fs::path part = target.parent_path() / (".stand-in-" + tag + ".mp3.part");
  std::string failure = run({"espeak-ng", "-v", "en", "-w", wav.string(), "--", tools::spoken_words(name)});
  if (failure.empty()) failure = run({"lame", "--quiet", wav.string(), part.string()});
  fs::remove(wav, ec);
  if (failure.empty() && !move_into_place(part, target)) {
    if (errno == EEXIST) {
      fs::remove(part, ec);
      return Outcome::Present;  // made by someone else meanwhile: theirs stands
    }
    failure = std::string("could not move it into place: ") + std::strerror(errno);
  }
  if (!failure.empty()) {
    fs::remove(part, ec);
    say("could not make \"" + name + "\": " + failure);
    return Outcome::Failed;
  }
  return Outcome::Made;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sounds ROOT   (makes stand-ins for the sounds ROOT/Content's modules name)\n";
    return 2;
  }
  fs::path root = argv[1];
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  tools::ContentSounds sounds = tools::content_sound_names(root, kinds);
  for (const auto& e : sounds.errors) say(e + " (its sounds are left out)");
  tools::StandInPlan plan = tools::plan_stand_ins(root, sounds.names);
  for (const auto& [name, why] : plan.skipped) say("skipped \"" + name + "\": " + why);

  size_t made = 0, present = plan.present.size(), failed = 0;
  if (!plan.to_make.empty()) {
    for (const char* tool : {"espeak-ng", "lame"}) {
      if (!on_path(tool)) {
        say(std::string(tool) + " is not installed (Debian package " + tool + "); " +
            std::to_string(plan.to_make.size()) + " stand-in sounds not made");
        return 1;
      }
    }
    std::string pattern = (fs::temp_directory_path() / "make_sounds-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      say(std::string("no temporary folder: ") + std::strerror(errno));
      return 1;
    }
    fs::path scratch = pattern;
    std::atomic<size_t> next{0}, made_count{0}, present_count{0}, failed_count{0};
    size_t workers = std::max(1u, std::thread::hardware_concurrency());
    workers = std::min(workers, plan.to_make.size());
    std::vector<std::thread> pool;
    for (size_t w = 0; w < workers; ++w) {
      pool.emplace_back([&] {
        for (size_t i = next++; i < plan.to_make.size(); i = next++) {
          switch (make_one(root, plan.to_make[i], scratch, i)) {
            case Outcome::Made: ++made_count; break;
            case Outcome::Present: ++present_count; break;
            case Outcome::Failed: ++failed_count; break;
          }
        }
      });
    }
    for (auto& t : pool) t.join();
    std::error_code ec;
    fs::remove_all(scratch, ec);
    made = made_count, present += present_count, failed = failed_count;
  }
  std::cout << "make_sounds: made " << made << ", present " << present << ", skipped " << plan.skipped.size();
  if (failed) std::cout << ", failed " << failed;
  std::cout << "\n";
  return failed ? 1 : 0;
}
