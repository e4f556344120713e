// The step interpreter: runs scripts step by step, each through its row
// (engine/step_table.h).
//
// Rule 9: a script or handler runs its steps to the end, one at a time; a
// jump runs the whole arrival inside it before the next step.
// Rule 10: a step that addresses a child that is not placed does nothing and
// ends the rest of its script or handler. An end inside a destination script
// ends only that script. A missing or unreadable sound file ends nothing.
#include <cmath>

#include "engine/player.h"
#include "engine/step_run.h"
#include "engine/step_table.h"

namespace engine {

// Paths: instance names joined by "."; "" or "self" is the running clip,
// "parent" its parent, "@target" the control whose handler runs, and "$f"
// the child named by the text in field f of the object reached so far.
Object* Player::resolve(const std::string& path, const Context& ctx) const {
  Object* at = ctx.self;
  if (path.empty() || path == "self") return at;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t dot = path.find('.', start);
    std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part == "parent") {
      at = at->parent;
    } else if (part == "@target") {
      at = ctx.target;
    } else if (part == "self") {
    } else if (!part.empty() && part[0] == '$') {
      Value v = at->field(part.substr(1));
      auto name = std::get_if<std::string>(&v);
      at = name ? at->child(*name) : nullptr;
    } else {
      at = at->child(part);
    }
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (at && at->removed) return nullptr;
  return at;
}

double number_in(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto s = std::get_if<std::string>(&v)) {
    Value p = parse_literal(*s);
    if (auto d = std::get_if<double>(&p)) return *d;
  }
  return std::nan("");
}

double Interpreter::number(const NumberSource& src, bool& ok) const {
  switch (src.kind) {
    case NumberSource::Kind::Literal: return src.value;
    case NumberSource::Kind::Field: return number_in(ctx_.self->field(src.name));
    case NumberSource::Kind::MouseX: return player_.pointer_.x;
    case NumberSource::Kind::MouseY: return player_.pointer_.y;
    case NumberSource::Kind::XOf:
    case NumberSource::Kind::YOf: {
      Object* o = reach(src.name);
      if (!o) {
        ok = false;
        return 0;
      }
      return src.kind == NumberSource::Kind::XOf ? o->x : o->y;
    }
  }
  return 0;
}

Player::Flow Player::run_handler(Object& owner, const std::string& handler, Object* target, int depth) {
  auto it = owner.def->handlers.find(handler);
  if (it == owner.def->handlers.end()) return Flow::Go;
  log("handler " + owner.path() + " " + handler);
  return run(it->second, Context{&owner, target, depth + 1});
}

Player::Flow Player::run(const Script& script, Context ctx) {
  if (ctx.depth > kMaxArrivalDepth * 4) return Flow::End;
  auto keep = ctx.self->shared_from_this();
  Interpreter in(*this, ctx);
  for (const Step& s : script) {
    if (--work_left_ < 0) return Flow::End;
    if (!step_row(s.op).run(in, s)) return Flow::End;
  }
  return Flow::Go;
}

}  // namespace engine
