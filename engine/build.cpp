/*
 * Small makers turn typed arguments into number sources, shapes and colours, and ClassBuilder
 * gathers such parts into one ClassDef. Beside the definition it keeps the lines where an entry
 * wrote its labels and scripts, for error reports. A repeated label, set handler or entry script
 * throws at once; the frame ranges and the other rules wait for finish(). That call trims
 * placements, stamps lines on steps, runs check_class, fills the lookup parts and hands the
 * definition over, leaving the builder empty.
 */
#include "engine/build.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "engine/colour.h"
#include "engine/kinds.h"

namespace engine::build {

namespace {

NumberSource source(NumberSource::Kind kind, const std::string& name) {
  NumberSource n;
  n.kind = kind;
  n.name = name;
  return n;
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

// A step that already has a line keeps it; those at 0 take the given one. Nested scripts are
// walked even when the outer step kept its line, since steps inside may still lack theirs.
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
  // The two zeros are colours of alpha 0, meaning none: the box places the words, whose own colour
  // goes in a separate field.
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
  // A run of 1 to kToEnd leaves the shape's frame fields at their defaults; 1 to 5, or 3 to the
  // end, is stored.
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
  // The floor is kept apart from the count: a step on frame 5 raises both to 5, and if
  // set_frames(3) follows, check_class sees 3 below 5 and refuses.
  if (frames > lines_.needed_frames) lines_.needed_frames = frames;
}

void ClassBuilder::label(const std::string& name, int frame, int at) {
  if (!label_names_.insert(name).second) throw ReadError(at ? at : def_->line, "label " + name + " given twice");
  def_->labels.emplace_back(name, frame);
  // Pushed even when 0, because check_class pairs these lines with the labels by index.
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
  // The timeline does not grow here, so a script on frame 9 of a 5-frame class is refused in
  // finish().
  if (!lines_.scripts.emplace(frame, at).second)
    throw ReadError(at ? at : def_->line, "two scripts on frame " + std::to_string(frame));
  append(def_->scripts[frame], std::move(s));
}

void ClassBuilder::handler(const std::string& name, Step&& s) { def_->handlers[name].push_back(std::move(s)); }

void ClassBuilder::set_handler(const std::string& name, Script s, int at) {
  // Steps that handler() appended under this name count as a definition too, so the order matters:
  // handler() may add to a set script, but not the reverse.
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
  // Given a and b with k already placed, the list becomes a, b, k, which leaves k on top.
  below.insert(below.end(), def_->placements.begin(), def_->placements.end());
  def_->placements = std::move(below);
}

std::shared_ptr<ClassDef> ClassBuilder::finish() {
  // Done here because the frame count can change until now. In a 10-frame class a run of 3 to 20
  // ends at 10; one starting at 12 also gets 10 as its end, and check_class then refuses it.
  for (auto& p : def_->placements) p.to = std::min(p.to, def_->frames);
  for (auto& [f, s] : def_->scripts) stamp(s, def_->line);
  for (auto& [h, s] : def_->handlers) stamp(s, def_->line);
  check_class(*def_, lines_);
  def_->label_index.reserve(def_->labels.size());
  for (auto& [name, frame] : def_->labels) def_->label_index.emplace(name, frame);
  def_->picture_frames = PictureFrames(def_->picture);
  auto done = std::move(def_);
  // The move left def_ null, and methods such as name() read through it. The fresh definition has
  // ClassDef's default name and type, not those given to the constructor.
  def_ = std::make_shared<ClassDef>();
  lines_ = {};
  label_names_.clear();
  return done;
}

}  // namespace engine::build
