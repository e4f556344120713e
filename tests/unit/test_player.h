// A small harness for engine tests: a Player with a recording sound system
// (every file plays 2 s, except files whose name holds "missing", which play
// nothing), a host that counts what it is sent, and a module source that
// reads YAML texts held in memory afresh at every load. Modules are placed
// through a loader clip, as the shell places them.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/file_module_source.h"
#include "engine/kinds.h"
#include "engine/module_reader.h"
#include "engine/player.h"
#include "engine/recording_sound.h"
#include "shell/loader_clips.h"

namespace enginetest {

class CountingHost : public engine::Host {
 public:
  void send(const std::string& command, const std::string& argument) override {
    sent.emplace_back(command, argument);
    if (command == "fullscreen" && argument == "true") ++fullscreen_requests;
  }
  std::optional<std::string> read_file(const std::string& path, std::string& error) override {
    auto it = files.find(path);
    if (it == files.end()) {
      error = "no such file";
      return std::nullopt;
    }
    return it->second;
  }

  int fullscreen_requests = 0;
  std::vector<std::pair<std::string, std::string>> sent;
  std::map<std::string, std::string> files;
};

class TextModuleSource : public engine::ModuleSource {
 public:
  std::shared_ptr<const engine::Module> load(const std::string& name) override {
    ++reads;
    auto it = texts.find(name);
    if (it == texts.end()) return nullptr;
    auto result = engine::read_module(it->second, engine::module_file(name), kinds);
    errors = result.errors;
    return result.module;
  }
  std::string loader() const override { return engine::kModuleLoader; }
  std::string request(const std::string& name) const override { return engine::module_request(name); }

  std::map<std::string, std::string> texts;
  engine::KindRegistry kinds;
  std::vector<std::string> errors;  // of the last read
  int reads = 0;
};

// Records what is drawn, one line per call: "shape #RRGGBBAA", "stroke", "push x y", "pop".
class RecordingCanvas : public engine::Canvas {
 public:
  void push_translate(double dx, double dy) override { lines.push_back("push " + num(dx) + " " + num(dy)); }
  void pop() override { lines.push_back("pop"); }
  void draw_shape(const engine::Shape& s) override {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", s.fill);
    lines.push_back(std::string("shape #") + buf);
  }
  void draw_stroke(const engine::Stroke&) override { lines.push_back("stroke"); }
  std::vector<std::string> lines;

 private:
  static std::string num(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
  }
};

class TestPlayer {
 public:
  TestPlayer()
      : sound([](const std::string& file) -> std::optional<double> {
          if (file.find("missing") != std::string::npos) return std::nullopt;
          return 2.0;
        }),
        player(sound, host, modules),
        stage(player) {}

  // Adds (or replaces) the text of a module.
  void add(const std::string& name, const std::string& yaml) { modules.texts[name] = yaml; }

  // Places the module's loader clip as the shell does (the module shown
  // before leaves); the module root, or null when the loader stayed empty.
  engine::Object* load(const std::string& name) {
    if (!stage.show(name)) throw std::runtime_error("not a module name: " + name);
    return root();
  }
  engine::Object* root() const { return stage.module_root(); }
  engine::Object* loader() const { return stage.loader(); }

  // Instance names joined by "." from the module root; null when absent.
  engine::Object* find(const std::string& path) const {
    engine::Object* at = root();
    if (!at || path.empty()) return at;
    std::stringstream ss(path);
    std::string part;
    while (at && std::getline(ss, part, '.')) at = at->child(part);
    return at;
  }
  engine::Object& at(const std::string& path) const {
    engine::Object* o = find(path);
    if (!o) throw std::runtime_error("absent: " + path);
    return *o;
  }
  engine::Value field(const std::string& path, const std::string& name) const { return at(path).field(name); }
  double number(const std::string& path, const std::string& name) const {
    engine::Value v = field(path, name);
    if (auto d = std::get_if<double>(&v)) return *d;
    return -1;
  }

  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) player.tick();
  }
  engine::Point centre(const std::string& path) const {
    engine::Rect r = player.bounds(at(path));
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  void click(const std::string& path) {
    engine::Point p = centre(path);
    click_at(p.x, p.y);
  }
  void click_at(double x, double y) {
    player.pointer_down(x, y);
    player.pointer_up(x, y);
  }

  // Files started since the previous call, in order.
  std::vector<std::string> started() {
    std::vector<std::string> out;
    auto& records = sound.records();
    for (size_t i = mark_; i < records.size(); ++i) out.push_back(records[i].file);
    mark_ = records.size();
    return out;
  }
  std::vector<std::string> sounding() const { return sound.sounding(); }

  CountingHost host;
  engine::RecordingSound sound;
  TextModuleSource modules;
  engine::Player player;
  shell::ModuleStage stage;

 private:
  size_t mark_ = 0;
};

using Files = std::vector<std::string>;

}  // namespace enginetest
