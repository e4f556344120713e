#include "engine/module_check.h"

#include <functional>
#include <set>

#include "engine/live_object_check.h"
#include "engine/media_name_check.h"

namespace engine {

namespace {

class Checker {
 public:
  explicit Checker(const Module& m) : m_(m) {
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
      size_t dot = path.find('.', start);
      std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
      Classes next;
      if (part == "self") {
        next = at;
      } else if (part == "parent") {
        for (auto* c : at)
          for (auto& p : parents_[c->name])
            if (auto* pc = m_.find(p)) next.insert(pc);
        if (next.empty()) return std::nullopt;
      } else if (part.empty() || part[0] == '@' || part[0] == '$') {
        return std::nullopt;
      } else {
        for (auto* c : at)
          if (auto kids = children_.find(c); kids != children_.end())
            if (auto named = kids->second.find(part); named != kids->second.end())
              next.insert(named->second.begin(), named->second.end());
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

  // A number taken from another object's position names that object.
  void reach_number(const ClassDef& cls, const std::optional<NumberSource>& src, int line) {
    if (src && (src->kind == NumberSource::Kind::XOf || src->kind == NumberSource::Kind::YOf))
      reach(cls, src->name, line);
  }

  void check_jump(const ClassDef& cls, const Step& s) {
    auto targets = reach(cls, s.path, s.line);
    if (!targets || targets->empty()) return;
    bool found = false;
    for (auto* t : *targets)
      found = found || (s.label.empty() ? s.frame >= 1 && s.frame <= t->frames : t->frame_of(s.label).has_value());
    if (!found)
      problem(s.line, "class " + cls.name + ": " +
                          (s.label.empty() ? "frame " + std::to_string(s.frame) : "label \"" + s.label + "\"") +
                          " not on the timeline of \"" + (s.path.empty() ? "self" : s.path) + "\"");
  }

  void check_handler(const ClassDef& cls, const Step& s) {
    if (!cls.handlers.count(s.handler)) problem(s.line, "class " + cls.name + ": no handler " + s.handler);
  }

  // Every kind of step is listed, so that a new one cannot go unchecked.
  void check(const ClassDef& cls, const Script& script) {
    for (auto& s : script) {
      switch (s.op) {
        case Op::GotoPlay:
        case Op::GotoStop:
          check_jump(cls, s);
          break;
        case Op::Play:
        case Op::Stop:
        case Op::NextFrame:
        case Op::PrevFrame:
        case Op::Show:
        case Op::Hide:
        case Op::Raise:
        case Op::HandCursor:
        case Op::AddOne:
        case Op::Flip:
        case Op::MapName:
        case Op::StartDrag:
          reach(cls, s.path, s.line);
          break;
        case Op::SetPosition:
        case Op::MoveTo:
        case Op::LineTo:
          reach(cls, s.path, s.line);
          reach_number(cls, s.extras().x, s.line);
          reach_number(cls, s.extras().y, s.line);
          break;
        case Op::Set:
          reach(cls, s.path, s.line);
          reach_number(cls, s.extras().number, s.line);
          break;
        case Op::Wire:
          check_handler(cls, s);
          reach(cls, s.path, s.line);
          break;
        case Op::WireWindow:
        case Op::Call:
          check_handler(cls, s);
          break;
        case Op::If: {
          const Condition& c = *s.extras().condition;
          if (c.kind == Condition::Kind::Hit) {
            reach(cls, c.a, s.line);
            reach(cls, c.b, s.line);
          } else {
            reach(cls, c.path, s.line);
          }
          for_each_nested(s, [&](const Script& arm) { check(cls, arm); });
          break;
        }
        case Op::Switch:
          reach(cls, s.path, s.line);
          for_each_nested(s, [&](const Script& branch) { check(cls, branch); });
          break;
        case Op::PlaySound:
        case Op::StopSound:
        case Op::StopAll:
        case Op::Fullscreen:
        case Op::StopDrag:
        case Op::Load:
          break;
      }
    }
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
