// The step interpreter.
//
// Rule 9: a script or handler runs its steps to the end, one at a time; a
// jump runs the whole arrival inside it before the next step.
// Rule 10: a step that addresses a child that is not placed does nothing and
// ends the rest of its script or handler. An end inside a destination script
// ends only that script. A missing or unreadable sound file ends nothing.
#include <algorithm>
#include <cmath>

#include "engine/player.h"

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

namespace {

double number_of(const Value& v) {
  if (auto d = std::get_if<double>(&v)) return *d;
  if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto s = std::get_if<std::string>(&v)) {
    Value p = parse_literal(*s);
    if (auto d = std::get_if<double>(&p)) return *d;
  }
  return std::nan("");
}

}  // namespace

Player::Flow Player::run_handler(Object& owner, const std::string& handler, Object* target, int depth) {
  auto it = owner.def->handlers.find(handler);
  if (it == owner.def->handlers.end()) return Flow::Go;
  log("handler " + owner.path() + " " + handler);
  return run(it->second, Context{&owner, target, depth + 1});
}

Player::Flow Player::run(const Script& script, Context ctx) {
  if (ctx.depth > kMaxArrivalDepth * 4) return Flow::End;
  auto keep = ctx.self->shared_from_this();
  for (const Step& s : script) {
    if (--work_left_ < 0) return Flow::End;
    auto number = [&](const NumberSource& src, bool& ok) -> double {
      switch (src.kind) {
        case NumberSource::Kind::Literal: return src.value;
        case NumberSource::Kind::Field: return number_of(ctx.self->field(src.name));
        case NumberSource::Kind::MouseX: return pointer_.x;
        case NumberSource::Kind::MouseY: return pointer_.y;
        case NumberSource::Kind::XOf:
        case NumberSource::Kind::YOf: {
          Object* o = resolve(src.name, ctx);
          if (!o) { ok = false; return 0; }
          return src.kind == NumberSource::Kind::XOf ? o->x : o->y;
        }
      }
      return 0;
    };
    Object* obj = nullptr;
    auto need = [&]() {
      obj = resolve(s.path, ctx);
      return obj != nullptr;
    };
    switch (s.op) {
      case Op::GotoPlay:
      case Op::GotoStop:
        if (!need()) return Flow::End;
        if (jump_to(*obj, s, s.op == Op::GotoPlay, ctx.depth) == Flow::End) return Flow::End;
        break;
      case Op::Play:
        if (!need()) return Flow::End;
        set_playing(*obj, true);
        break;
      case Op::Stop:
        if (!need()) return Flow::End;
        set_playing(*obj, false);
        break;
      case Op::NextFrame:
      case Op::PrevFrame:
        if (!need()) return Flow::End;
        step_frame(*obj, s.op == Op::NextFrame ? 1 : -1, ctx.depth);
        break;
      case Op::Show:
      case Op::Hide:
        if (!need()) return Flow::End;
        obj->set_visible(s.op == Op::Show);
        break;
      case Op::SetPosition: {
        if (!need()) return Flow::End;
        bool ok = true;
        const StepExtras& to = s.extras();
        double nx = to.x ? number(*to.x, ok) : obj->x;
        double ny = to.y ? number(*to.y, ok) : obj->y;
        if (!ok) return Flow::End;
        obj->set_position(std::isnan(nx) ? obj->x : nx, std::isnan(ny) ? obj->y : ny);
        break;
      }
      case Op::Raise: {
        // Rule 18: raise puts a child on top of its parent's children.
        if (!need()) return Flow::End;
        if (Object* p = obj->parent) {
          if (p->children.raise(*obj)) obj->mark_changed();
          obj->raised = true;
        }
        break;
      }
      case Op::HandCursor:
        if (!need()) return Flow::End;
        obj->hand_cursor = true;
        break;
      case Op::Wire: {
        if (!need()) return Flow::End;
        wire(*obj, s.event, *ctx.self, s.handler);
        break;
      }
      case Op::WireWindow:
        wire_window(s.event, *ctx.self, s.handler);
        break;
      case Op::PlaySound: {
        // Rule 20: every play starts an independent playback at once.
        PlaybackId id = sound_.play(s.file);
        log("sound start " + s.file);
        if (!s.field.empty()) ctx.self->fields[s.field] = Playback{id};
        break;
      }
      case Op::StopSound: {
        Value v = ctx.self->field(s.field);
        if (auto p = std::get_if<Playback>(&v)) {
          sound_.stop(p->id);
          log("sound stop playback#" + std::to_string(p->id));
        }
        break;
      }
      case Op::StopAll:
        sound_.stop_all();
        log("sound stop all");
        break;
      case Op::Fullscreen:
        // Rule 24: the full-screen request goes to the host, unanswered.
        host_.send("fullscreen", "true");
        break;
      case Op::Set: {
        if (!need()) return Flow::End;
        if (const auto& from = s.extras().number) {
          bool ok = true;
          double v = number(*from, ok);
          if (!ok) return Flow::End;
          obj->fields[s.field] = v;
        } else {
          obj->fields[s.field] = s.value;
        }
        break;
      }
      case Op::AddOne: {
        if (!need()) return Flow::End;
        double v = number_of(obj->field(s.field));
        obj->fields[s.field] = (std::isnan(v) ? 0 : v) + 1;
        break;
      }
      case Op::Flip:
        if (!need()) return Flow::End;
        obj->fields[s.field] = !truthy(obj->field(s.field));
        break;
      case Op::If: {
        const StepExtras& branches = s.extras();
        const Condition& c = *branches.condition;
        bool result = false;
        if (c.kind == Condition::Kind::Hit) {
          Object* a = resolve(c.a, ctx);
          Object* b = resolve(c.b, ctx);
          if (!a || !b) return Flow::End;
          result = bounds(*a).overlaps(bounds(*b));
        } else {
          Object* o = resolve(c.path, ctx);
          if (!o) return Flow::End;
          Value v = o->field(c.field);
          if (c.kind == Condition::Kind::Flag) result = truthy(v);
          else if (c.kind == Condition::Kind::Equals) result = value_equals(v, c.value);
          else result = number_of(v) < number_of(c.value);
        }
        if (c.negate) result = !result;
        if (run(result ? branches.then_steps : branches.else_steps, ctx) == Flow::End) return Flow::End;
        break;
      }
      case Op::Switch: {
        if (!need()) return Flow::End;
        double v = number_of(obj->field(s.field));
        const StepExtras& branches = s.extras();
        const Script* branch = &branches.default_steps;
        // Only a whole number that fits a case's type is looked up; NaN and
        // the infinities fail the bound too.
        if (std::fabs(v) < 0x1p63 && v == std::floor(v)) {
          auto it = branches.cases.find(static_cast<long long>(v));
          if (it != branches.cases.end()) branch = &it->second;
        }
        if (run(*branch, ctx) == Flow::End) return Flow::End;
        break;
      }
      case Op::MapName: {
        if (!need()) return Flow::End;
        const auto& table = s.extras().table;
        auto it = table.find(obj->name);
        if (it != table.end()) ctx.self->fields[s.field] = it->second;
        break;
      }
      case Op::StartDrag:
        if (!need()) return Flow::End;
        {
          // Rule 18: a drag keeps the grasp offset and has no bounds.
          Point at = obj->stage_position();
          grasp_ = {pointer_.x - at.x, pointer_.y - at.y};
          dragged_ = obj->shared_from_this();
        }
        break;
      case Op::StopDrag:
        dragged_.reset();
        break;
      case Op::MoveTo:
      case Op::LineTo: {
        if (!need()) return Flow::End;
        bool ok = true;
        const StepExtras& pen = s.extras();
        double px = pen.x ? number(*pen.x, ok) : 0, py = pen.y ? number(*pen.y, ok) : 0;
        if (!ok) return Flow::End;
        // Rule 19: lines go into the clip's drawing layer, beneath its children.
        if (s.op == Op::LineTo) {
          Point from = obj->pen.value_or(Point{px, py});
          obj->add_stroke(Stroke{from.x, from.y, px, py, pen.width, pen.color});
        }
        obj->pen = Point{px, py};
        break;
      }
      case Op::Call:
        if (run_handler(*ctx.self, s.handler, ctx.target, ctx.depth) == Flow::End) return Flow::End;
        break;
      case Op::Load: {
        // Rule 23: a fresh read and a fresh copy at every placement; the
        // module root becomes the loader's topmost child at its origin and
        // arrives at frame 1 right after the loader's own frame script. Any
        // failure leaves the loader empty and says nothing. A load replaces
        // whatever the loader held: the roots earlier loads placed (its only
        // children placed by code) leave first; their playbacks play on.
        const StepExtras& load = s.extras();
        if (!load.loader_field.empty()) ctx.self->fields[load.loader_field] = modules_.loader();
        if (!load.request_field.empty()) ctx.self->fields[load.request_field] = modules_.request(load.module);
        if (ctx.self->removed) break;
        for (auto held = ctx.self->children.ordered(); auto& c : held)
          if (c->placement_index < 0) remove(*c);
        auto module = modules_.load(load.module);
        if (!module) break;
        const ClassDef* root = module->find(module->root);
        if (!root) break;
        auto obj2 = create(module, root, "", ctx.self, -1, 0, 0);
        if (!obj2) break;
        add_on_top(*ctx.self, obj2);
        log("load " + load.module);
        break;
      }
    }
  }
  return Flow::Go;
}

}  // namespace engine
