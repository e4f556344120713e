#include "engine/build.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/colour.h"
#include "engine/kinds.h"

namespace engine::build {

namespace {

Step op(Op o, const std::string& path = "") {
  Step s;
  s.op = o;
  s.path = path;
  return s;
}

// A step on a field of the running clip.
Step on_field(Op o, const std::string& field) {
  Step s = op(o);
  s.field = field;
  return s;
}

NumberSource source(NumberSource::Kind kind, const std::string& name) {
  NumberSource n;
  n.kind = kind;
  n.name = name;
  return n;
}

Step jump(Op o, const Destination& to, const std::string& on) {
  Step s = op(o, on);
  s.label = to.label;
  s.frame = to.frame;
  return s;
}

// A shape in a box, filled and outlined.
Shape boxed(ShapeType type, const Rect& box, Color fill, Color stroke, double width) {
  Shape s;
  s.type = type;
  s.x = box.x, s.y = box.y, s.w = box.w, s.h = box.h;
  s.fill = fill;
  s.stroke = stroke;
  s.stroke_width = width;
  return s;
}

// Appends `more` to `script`, moving its steps (all at once when `script`
// is empty).
void append(Script& script, Script&& more) {
  if (script.empty()) script = std::move(more);
  else script.insert(script.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

void stamp(Script& script, int line) {
  for (auto& s : script) {
    if (!s.line) s.line = line;
    for_each_nested(s, [line](Script& nested) { stamp(nested, line); });
  }
}

}  // namespace

NumberSource number(double value) {
  NumberSource n;
  n.value = value;
  return n;
}
NumberSource field(const std::string& name) { return source(NumberSource::Kind::Field, name); }
NumberSource x_of(const std::string& path) { return source(NumberSource::Kind::XOf, path); }
NumberSource y_of(const std::string& path) { return source(NumberSource::Kind::YOf, path); }
NumberSource mouse_x() { return source(NumberSource::Kind::MouseX, ""); }
NumberSource mouse_y() { return source(NumberSource::Kind::MouseY, ""); }

Destination label(const std::string& name) { return {name, 0}; }
Destination frame(int number) { return {"", number}; }

Condition flag(const std::string& field, const std::string& on) {
  Condition c;
  c.kind = Condition::Kind::Flag;
  c.field = field;
  c.path = on;
  return c;
}

Condition equals(const std::string& field, Value value, const std::string& on) {
  Condition c;
  c.kind = Condition::Kind::Equals;
  c.field = field;
  c.value = std::move(value);
  c.path = on;
  return c;
}

Condition hit(const std::string& a, const std::string& b) {
  Condition c;
  c.kind = Condition::Kind::Hit;
  c.a = a;
  c.b = b;
  return c;
}

Condition negated(Condition c) {
  c.negate = !c.negate;
  return c;
}

Step goto_and_play(const Destination& to, const std::string& on) { return jump(Op::GotoPlay, to, on); }
Step goto_and_stop(const Destination& to, const std::string& on) { return jump(Op::GotoStop, to, on); }
Step play(const std::string& path) { return op(Op::Play, path); }
Step stop(const std::string& path) { return op(Op::Stop, path); }
Step next_frame(const std::string& path) { return op(Op::NextFrame, path); }
Step prev_frame(const std::string& path) { return op(Op::PrevFrame, path); }
Step show(const std::string& path) { return op(Op::Show, path); }
Step hide(const std::string& path) { return op(Op::Hide, path); }
Step raise(const std::string& path) { return op(Op::Raise, path); }
Step hand_cursor(const std::string& path) { return op(Op::HandCursor, path); }
Step start_drag(const std::string& path) { return op(Op::StartDrag, path); }
Step stop_drag() { return op(Op::StopDrag); }
Step stop_all() { return op(Op::StopAll); }
Step fullscreen() { return op(Op::Fullscreen); }

Step set_position(const std::string& on, std::optional<NumberSource> x, std::optional<NumberSource> y) {
  Step s = op(Op::SetPosition, on);
  StepExtras& to = s.edit_extras();
  to.x = std::move(x);
  to.y = std::move(y);
  return s;
}

Step wire(const std::string& control, Event event, const std::string& handler) {
  Step s = op(Op::Wire, control);
  s.event = event;
  s.handler = handler;
  return s;
}

Step wire_window(Event event, const std::string& handler) {
  Step s = op(Op::WireWindow);
  s.event = event;
  s.handler = handler;
  return s;
}

Step play_sound(const std::string& file, const std::string& into_field) {
  Step s = op(Op::PlaySound);
  s.file = file;
  s.field = into_field;
  return s;
}

Step stop_sound(const std::string& field) { return on_field(Op::StopSound, field); }

Step set(const std::string& field, Value value, const std::string& on) {
  Step s = op(Op::Set, on);
  s.field = field;
  s.value = std::move(value);
  return s;
}

Step set_number(const std::string& field, NumberSource number, const std::string& on) {
  Step s = op(Op::Set, on);
  s.field = field;
  s.edit_extras().number = std::move(number);
  return s;
}

Step add_one(const std::string& field) { return on_field(Op::AddOne, field); }

Step flip(const std::string& field) { return on_field(Op::Flip, field); }

Step if_then(Condition condition, Script then_steps, Script else_steps) {
  Step s = op(Op::If);
  StepExtras& branches = s.edit_extras();
  branches.condition = std::move(condition);
  branches.then_steps = std::move(then_steps);
  branches.else_steps = std::move(else_steps);
  return s;
}

Step map_name(const std::string& of, const std::string& into, std::map<std::string, std::string> table) {
  Step s = op(Op::MapName, of);
  s.field = into;
  s.edit_extras().table = std::move(table);
  return s;
}

Step call(const std::string& handler) {
  Step s = op(Op::Call);
  s.handler = handler;
  return s;
}

Step switch_on(const std::string& field, std::map<long long, Script> cases, Script default_steps,
               const std::string& on) {
  Step s = op(Op::Switch, on);
  s.field = field;
  StepExtras& branches = s.edit_extras();
  branches.cases = std::move(cases);
  branches.default_steps = std::move(default_steps);
  return s;
}

Step move_to(const std::string& on, NumberSource x, NumberSource y) {
  Step s = op(Op::MoveTo, on);
  StepExtras& pen = s.edit_extras();
  pen.x = std::move(x);
  pen.y = std::move(y);
  return s;
}

Step line_to(const std::string& on, NumberSource x, NumberSource y, double width, Color color) {
  Step s = op(Op::LineTo, on);
  StepExtras& pen = s.edit_extras();
  pen.x = std::move(x);
  pen.y = std::move(y);
  pen.width = width;
  pen.color = color;
  return s;
}

Color colour(const std::string& hex) {
  if (std::optional<Color> c = parse_colour(hex)) return *c;
  throw std::invalid_argument("not a colour: " + hex);
}

Shape rect(const RectSpec& spec) {
  Shape s = boxed(ShapeType::Rect, spec.box, spec.fill, spec.stroke, spec.width);
  s.radius = spec.radius;
  return s;
}

Shape ellipse(const EllipseSpec& spec) {
  return boxed(ShapeType::Ellipse, spec.box, spec.fill, spec.stroke, spec.width);
}

Shape text(const TextSpec& spec) {
  Shape s = boxed(ShapeType::Text, spec.box, 0, 0, 1);
  s.text = spec.words;
  s.font_size = spec.size;
  s.color = spec.color;
  s.bold = spec.bold;
  return s;
}

Shape polygon(std::vector<Point> points, Color fill) {
  Shape s;
  s.type = ShapeType::Polygon;
  s.points = std::move(points);
  s.fill = fill;
  return s;
}

Shape line(std::vector<Point> points, Color stroke, double width) {
  Shape s;
  s.type = ShapeType::Line;
  s.points = std::move(points);
  s.stroke = stroke;
  s.stroke_width = width;
  return s;
}

Shape on_frames(Shape s, FrameRun run) {
  if (run.from == 1 && run.to >= kToEnd) return s;
  s.from_frame = run.from;
  s.to_frame = run.to;
  return s;
}

ClassBuilder::ClassBuilder(std::string name, ClassType type) : def_(std::make_shared<ClassDef>()) {
  def_->name = std::move(name);
  def_->type = type;
}

void ClassBuilder::need_frames(int frames) {
  if (frames > def_->frames) def_->frames = frames;
  if (frames > lines_.needed_frames) lines_.needed_frames = frames;
}

void ClassBuilder::label(const std::string& name, int frame, int at) {
  if (has_label(name)) throw ReadError(at ? at : def_->line, "label " + name + " given twice");
  def_->labels.emplace_back(name, frame);
  lines_.labels.push_back(at);
}

void ClassBuilder::step(int frame, Step&& s) {
  need_frames(frame);
  def_->scripts[frame].push_back(std::move(s));
}

void ClassBuilder::steps(int frame, Script s) {
  need_frames(frame);
  append(def_->scripts[frame], std::move(s));
}

void ClassBuilder::script(int frame, Script s, int at) {
  if (!lines_.scripts.emplace(frame, at).second)
    throw ReadError(at ? at : def_->line, "two scripts on frame " + std::to_string(frame));
  append(def_->scripts[frame], std::move(s));
}

void ClassBuilder::handler(const std::string& name, Step&& s) { def_->handlers[name].push_back(std::move(s)); }

void ClassBuilder::set_handler(const std::string& name, Script s, int at) {
  if (!def_->handlers.emplace(name, std::move(s)).second)
    throw ReadError(at ? at : def_->line, "handler " + name + " defined twice");
}

void ClassBuilder::place(const std::string& instance, const std::string& cls, FrameRun run, double x, double y) {
  Placement p;
  p.instance = instance;
  p.class_name = cls;
  p.from = run.from;
  p.to = run.to;
  p.x = x;
  p.y = y;
  def_->placements.push_back(std::move(p));
}

void ClassBuilder::place_beneath(std::vector<Placement> below) {
  below.insert(below.end(), def_->placements.begin(), def_->placements.end());
  def_->placements = std::move(below);
}

std::shared_ptr<ClassDef> ClassBuilder::finish() {
  for (auto& p : def_->placements) p.to = std::min(p.to, def_->frames);
  check_class(*def_, lines_);
  for (auto& [f, s] : def_->scripts) stamp(s, def_->line);
  for (auto& [h, s] : def_->handlers) stamp(s, def_->line);
  auto done = std::move(def_);
  def_ = std::make_shared<ClassDef>();
  lines_ = {};
  return done;
}

}  // namespace engine::build
