/*
 * Indexes which class places which, then takes each script and handler and follows the paths its
 * steps name over classes, not live objects. One path may lead to several classes, so the walk
 * carries a set of them, and a step passes when at least one fits. The step table tells Names what
 * a step refers to; Names calls back into Checker, which sends nested scripts through the same
 * route. Messages gather in one list, so an empty result means nothing was found.
 */
#include "engine/module_check.h"

#include <functional>
#include <set>

#include "engine/live_object_check.h"
#include "engine/media_name_check.h"
#include "engine/step_table.h"

namespace engine {

namespace {

class Checker {
 public:
  explicit Checker(const Module& m) : m_(m) {
    // Both indexes must be complete before run(), because a path may pass through a class that
    // comes later in the map. A placement of an undefined class adds no child here; run() reports
    // it.
    for (auto& [name, cls] : m.classes)
      for (auto& p : cls->placements) {
        parents_[p.class_name].insert(name);
        if (auto* pc = m.find(p.class_name)) children_[cls.get()][p.instance].insert(pc);
      }
  }

  std::vector<std::string> run() {
    for (auto& [name, cls] : m_.classes) {
      for (auto& p : cls->placements)
        if (!m_.find(p.class_name))
          problem(p.line, "class " + name + " places " + p.instance + " of undefined class " + p.class_name);
      for (auto& [frame, script] : cls->scripts) check(*cls, script);
      for (auto& [handler, script] : cls->handlers) check(*cls, script);
    }
    for (auto& p : check_live_objects(m_)) problems_.push_back(p);
    for (auto& p : check_media_names(m_)) problems_.push_back(p);
    return problems_;
  }

 private:
  using Classes = std::set<const ClassDef*>;

  void problem(int line, const std::string& message) {
    problems_.push_back(m_.file + ":" + std::to_string(line) + ": " + message);
  }

  // The classes a path can reach from `cls`; nullopt when it cannot be told
  // before run time (event targets, names held in fields, the loader above).
  std::optional<Classes> reach(const ClassDef& cls, const std::string& path, int line) {
    Classes at{&cls};
    if (path.empty() || path == "self") return at;
    size_t start = 0;
    while (true) {
      // For "a.b" the first round takes "a" and moves start to 2; the second finds no further dot,
      // takes "b" and ends the loop.
      size_t dot = path.find('.', start);
      std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      Classes next;
      if (part == "self") {
        next = at;
      } else if (part == "parent") {
        for (auto* c : at)
          for (auto& p : parents_[c->name])
            if (auto* pc = m_.find(p)) next.insert(pc);
        // A class that no placement names may still sit under a loader, so its parent is unknown
        // rather than wrong.
        if (next.empty()) return std::nullopt;
      } else if (part.empty() || part[0] == '@' || part[0] == '$') {
        return std::nullopt;
      } else {
        for (auto* c : at)
          if (auto kids = children_.find(c); kids != children_.end())
            if (auto named = kids->second.find(part); named != kids->second.end())
              next.insert(named->second.begin(), named->second.end());
        // Reported only when none of the classes reached so far has the child. The empty set,
        // unlike nullopt, means a message was already given; check_jump adds none for either.
        if (next.empty()) {
          problem(line, "class " + cls.name + ": no child " + part + " on the path \"" + path + "\"");
          return Classes{};
        }
      }
      at = next;
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    return at;
  }

  void check_jump(const ClassDef& cls, const Step& s) {
    auto targets = reach(cls, s.path, s.line);
    if (!targets || targets->empty()) return;
    bool found = false;
    // Frames count from 1: on a timeline of 10, frame 10 passes, 0 and 11 do not. A label, when
    // given, is looked up instead.
    for (auto* t : *targets)
      found = found || (s.label.empty() ? s.frame >= 1 && s.frame <= t->frames : t->frame_of(s.label).has_value());
    if (!found)
      problem(s.line, "class " + cls.name + ": " +
                          (s.label.empty() ? "frame " + std::to_string(s.frame) : "label \"" + s.label + "\"") +
                          " not on the timeline of \"" + (s.path.empty() ? "self" : s.path) + "\"");
  }

  void check_handler(const ClassDef& cls, const std::string& handler, int line) {
    if (!cls.handlers.count(handler)) problem(line, "class " + cls.name + ": no handler " + handler);
  }

  // What each step names, as its row tells it.
  class Names : public StepNames {
   public:
    Names(Checker& checker, const ClassDef& cls) : checker_(checker), cls_(cls) {}
    void path(const std::string& path, int line) override { checker_.reach(cls_, path, line); }
    void handler(const std::string& name, int line) override { checker_.check_handler(cls_, name, line); }
    void jump(const Step& step) override { checker_.check_jump(cls_, step); }
    void nested(const Script& script) override { checker_.check(cls_, script); }

   private:
    Checker& checker_;
    const ClassDef& cls_;
  };

  void check(const ClassDef& cls, const Script& script) {
    Names names(*this, cls);
    // A row with a null names function has nothing to resolve, so its steps are passed over.
    for (auto& s : script)
      if (auto* of = step_row(s.op).names) of(s, names);
  }

  const Module& m_;
  std::map<std::string, std::set<std::string>> parents_;
  // The classes of each class's children, by instance name.
  std::map<const ClassDef*, std::map<std::string, Classes>> children_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> check_module(const Module& module) {
  return Checker(module).run();
}

}  // namespace engine
