// The module file format. One YAML file per module:
//
//   module: NAME          the module's name
//   root: CLASS           the class of the root timeline
//   classes:              class entries by class name
//     CLASS:
//       kind: clip        clip (default), button, or a kind of the runtime
//       frames: N         timeline length (clips)
//       labels: {start: 1, s1: 8}
//       picture: [SHAPE…] a clip's picture, a button's up state
//       over: [SHAPE…]    a button's over state; down: its down state
//       sound: {file: "snd/x.mp3", frame: 1}   the clip's timeline sound
//       place: [{name: nxt_btn, class: C, frames: [1, 90], at: [x, y]}, …]
//       scripts: {1: [STEP…], 7: [stop]}
//       handlers: {nxt_btn_click: [STEP…]}
//
// Shapes: {rect: [x, y, w, h]}, {ellipse: [x, y, w, h]}, {polygon: [[x, y], …]},
// {line: [[x, y], …]}, {text: "…", box: [x, y, w, h]}, {image: "file.png",
// box: [x, y, w, h]}, with fill, stroke, width, radius, size, bold, align,
// color and frames: [from, to].
//
// Steps are documented at parse_step below. No key may be given twice in a
// mapping (classes, labels, handlers, cases and tables included), and YAML
// aliases (*name) are refused.
#include "engine/module_reader.h"
#include "engine/object.h"

#include <yaml-cpp/eventhandler.h>

#include <cmath>
#include <set>
#include <sstream>

namespace engine {

namespace {

constexpr int kMaxStepNesting = 16;
constexpr long kNodeBudget = 2'000'000;

class Reader : public KindOutput {
 public:
  Reader(const KindRegistry& kinds, std::string file) : kinds_(kinds), file_(std::move(file)) {}

  ReadResult read(const std::string& text);
  void add_class(const std::string& name, const YAML::Node& entry) override;

 private:
  void error(int line, const std::string& message) {
    std::ostringstream os;
    os << file_ << ":" << line << ": " << message;
    errors_.push_back(os.str());
  }
  void spend() {
    if (--budget_ < 0) throw ReadError(0, "module too large");
  }
  void keys(const YAML::Node& map, std::initializer_list<const char*> allowed, const std::string& what);
  void expand(const std::string& name, const YAML::Node& entry);
  void parse_class(const std::string& name, const YAML::Node& entry);
  Picture parse_picture(const YAML::Node& node);
  Shape parse_shape(const YAML::Node& node);
  Placement parse_placement(const YAML::Node& node);
  Script parse_script(const YAML::Node& node, int nesting);
  Step parse_step(const YAML::Node& node, int nesting);
  Condition parse_condition(const YAML::Node& node);
  NumberSource parse_number(const YAML::Node& node);
  void parse_destination(const YAML::Node& node, Step& step);

  const KindRegistry& kinds_;
  std::string file_;
  std::shared_ptr<Module> module_ = std::make_shared<Module>();
  std::set<std::string> explicit_;
  std::set<std::string> expanding_;
  std::vector<std::string> errors_;
  long budget_ = kNodeBudget;
};

// Aliases let a few lines stand for an exponential number of nodes (and
// module files never need them): the first one found, by its line, or 0.
class AliasFinder : public YAML::EventHandler {
 public:
  int line = 0;
  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark& mark, YAML::anchor_t) override {
    if (!line) line = mark.line + 1;
  }
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t, const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t, YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

int first_alias_line(const std::string& input) {
  std::istringstream in(input);
  YAML::Parser parser(in);
  AliasFinder finder;
  parser.HandleNextDocument(finder);
  return finder.line;
}

// Scalars -----------------------------------------------------------------

std::string text(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar()) throw ReadError(line_of(n), what + " must be a text");
  return n.Scalar();
}

double number(const YAML::Node& n, const std::string& what) {
  if (!n || !n.IsScalar()) throw ReadError(line_of(n), what + " must be a number");
  const std::string& s = n.Scalar();
  char* end = nullptr;
  double d = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != 0 || !std::isfinite(d)) throw ReadError(line_of(n), what + " must be a number, not \"" + s + "\"");
  return d;
}

int whole(const YAML::Node& n, const std::string& what) {
  double d = number(n, what);
  if (d != std::floor(d) || d < -1e9 || d > 1e9) throw ReadError(line_of(n), what + " must be a whole number");
  return static_cast<int>(d);
}

bool flag(const YAML::Node& n, const std::string& what) {
  std::string s = text(n, what);
  if (s == "true") return true;
  if (s == "false") return false;
  throw ReadError(line_of(n), what + " must be true or false");
}

Color color(const YAML::Node& n) {
  std::string s = text(n, "colour");
  if (s == "none") return 0;
  auto hex = [&](const std::string& h) {
    for (char c : h)
      if (!std::isxdigit(static_cast<unsigned char>(c))) throw ReadError(line_of(n), "colour must be #RRGGBB or #RRGGBBAA");
    return static_cast<Color>(std::stoul(h, nullptr, 16));
  };
  if (s.size() == 7 && s[0] == '#') return (hex(s.substr(1)) << 8) | 0xFF;
  if (s.size() == 9 && s[0] == '#') return hex(s.substr(1));
  throw ReadError(line_of(n), "colour must be #RRGGBB or #RRGGBBAA, not \"" + s + "\"");
}

// A plain scalar that reads as a whole number is a frame; anything else,
// or anything quoted, is a label.
bool is_frame_number(const YAML::Node& n) {
  if (!n.IsScalar() || n.Tag() == "!") return false;
  const std::string& s = n.Scalar();
  return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s.size() < 9;
}

Value literal(const YAML::Node& n) {
  if (!n.IsScalar()) throw ReadError(line_of(n), "a value must be a number, true, false or a text");
  if (n.Tag() == "!") return n.Scalar();
  return parse_literal(n.Scalar());
}

// Structure ----------------------------------------------------------------

void Reader::keys(const YAML::Node& map, std::initializer_list<const char*> allowed, const std::string& what) {
  if (!map.IsMap()) throw ReadError(line_of(map), what + " must be a mapping");
  std::set<std::string> seen;
  for (auto it = map.begin(); it != map.end(); ++it) {
    spend();
    std::string key = it->first.IsScalar() ? it->first.Scalar() : "?";
    if (!seen.insert(key).second) throw ReadError(line_of(it->first), "key \"" + key + "\" given twice in " + what);
    bool ok = false;
    for (const char* a : allowed) ok = ok || key == a;
    if (!ok) throw ReadError(line_of(it->first), "unknown key \"" + key + "\" in " + what);
  }
}

ReadResult Reader::read(const std::string& input) {
  ReadResult result;
  if (input.size() > kMaxModuleFileSize) {
    error(0, "file too large");
    result.errors = errors_;
    return result;
  }
  // yaml-cpp recurses on nesting: refuse deep structures before it sees them.
  {
    int depth = 0, line = 1;
    size_t indent = 0;
    bool at_line_start = true, in_quote = false;
    char quote = 0;
    for (char c : input) {
      if (c == '\n') { ++line; indent = 0; at_line_start = true; in_quote = false; continue; }
      if (at_line_start && (c == ' ' || c == '-')) {
        if (++indent > 200) { error(line, "nesting too deep"); result.errors = errors_; return result; }
        continue;
      }
      at_line_start = false;
      if (in_quote) { if (c == quote) in_quote = false; continue; }
      if (c == '"' || c == '\'') { in_quote = true; quote = c; continue; }
      if (c == '[' || c == '{') {
        if (++depth > 40) { error(line, "nesting too deep"); result.errors = errors_; return result; }
      } else if ((c == ']' || c == '}') && depth > 0) {
        --depth;
      } else if (c == 0) {
        error(line, "not a text file");
        result.errors = errors_;
        return result;
      }
    }
  }
  YAML::Node doc;
  try {
    if (int line = first_alias_line(input)) {
      error(line, "aliases (*name) are not allowed in module files");
      result.errors = errors_;
      return result;
    }
    doc = YAML::Load(input);
  } catch (const YAML::Exception& e) {
    error(e.mark.line + 1, e.msg);
    result.errors = errors_;
    return result;
  }
  try {
    keys(doc, {"module", "root", "classes"}, "a module");
    module_->name = text(doc["module"], "module");
    module_->root = text(doc["root"], "root");
    module_->file = file_;
    YAML::Node classes = doc["classes"];
    if (!classes || !classes.IsMap()) throw ReadError(line_of(doc), "classes must be a mapping of class entries");
    std::set<std::string> duplicates;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
      const std::string name = text(it->first, "a class name");
      if (!explicit_.insert(name).second) {
        error(line_of(it->first), "class " + name + " defined twice");
        duplicates.insert(name);
      }
    }
    for (auto it = classes.begin(); it != classes.end(); ++it) {
      if (duplicates.count(it->first.Scalar())) continue;
      try {
        expand(it->first.Scalar(), it->second);
      } catch (const ReadError& e) {
        error(e.line ? e.line : line_of(it->first), e.what());
      } catch (const YAML::Exception& e) {
        error(e.mark.line + 1, e.msg);
      }
    }
    // Shared classes that placements name and the module does not define.
    for (bool added = true; added;) {
      added = false;
      std::vector<std::string> wanted;
      for (auto& [name, cls] : module_->classes)
        for (auto& p : cls->placements)
          if (!module_->find(p.class_name) && kinds_.shared_class(p.class_name)) wanted.push_back(p.class_name);
      for (auto& name : wanted) {
        if (module_->find(name)) continue;
        try {
          YAML::Node entry = YAML::Load(*kinds_.shared_class(name));
          expand(name, entry);
        } catch (const std::exception& e) {
          error(0, "shared class " + name + ": " + e.what());
          module_->classes.erase(name);
        }
        added = added || module_->find(name);
      }
    }
    if (!module_->find(module_->root)) error(line_of(doc["root"]), "root class \"" + module_->root + "\" is not defined");
  } catch (const ReadError& e) {
    error(e.line, e.what());
  } catch (const YAML::Exception& e) {
    error(e.mark.line + 1, e.msg);
  }
  result.errors = errors_;
  if (errors_.empty()) result.module = module_;
  return result;
}

void Reader::add_class(const std::string& name, const YAML::Node& entry) {
  // The module's own entries win over classes that a kind brings along.
  if (explicit_.count(name) && !expanding_.count(name)) return;
  if (module_->find(name)) return;
  expand(name, entry);
}

void Reader::expand(const std::string& name, const YAML::Node& entry) {
  spend();
  if (!entry.IsMap()) throw ReadError(line_of(entry), "class " + name + " must be a mapping");
  std::string kind = entry["kind"] ? text(entry["kind"], "kind") : "clip";
  if (kind == "clip" || kind == "button") {
    parse_class(name, entry);
    return;
  }
  const KindExpander* expander = kinds_.kind(kind);
  if (!expander) throw ReadError(line_of(entry["kind"]), "unknown kind \"" + kind + "\"");
  if (expanding_.count(name)) throw ReadError(line_of(entry), "class " + name + " expands into itself");
  expanding_.insert(name);
  try {
    (*expander)(name, entry, *this);
  } catch (const YAML::Exception& e) {
    expanding_.erase(name);
    throw ReadError(e.mark.line >= 0 ? e.mark.line + 1 : line_of(entry), "in kind " + kind + ": " + e.msg);
  } catch (...) {
    expanding_.erase(name);
    throw;
  }
  expanding_.erase(name);
  if (!module_->find(name)) throw ReadError(line_of(entry), "kind " + kind + " made no class " + name);
}

void Reader::parse_class(const std::string& name, const YAML::Node& entry) {
  keys(entry, {"kind", "frames", "labels", "picture", "over", "down", "sound", "place", "scripts", "handlers"},
       "class " + name);
  auto cls = std::make_shared<ClassDef>();
  cls->name = name;
  cls->line = line_of(entry);
  if (entry["kind"] && entry["kind"].Scalar() == "button") cls->type = ClassType::Button;
  if (entry["frames"]) {
    cls->frames = whole(entry["frames"], "frames");
    if (cls->frames < 1 || cls->frames > 100000) throw ReadError(line_of(entry["frames"]), "frames must be 1 to 100000");
  }
  if (cls->type == ClassType::Button) {
    if (cls->frames != 1) throw ReadError(line_of(entry["frames"]), "a button has no timeline");
    for (const char* k : {"labels", "place", "scripts", "sound"})
      if (entry[k]) throw ReadError(line_of(entry[k]), std::string("a button has no ") + k);
  } else {
    for (const char* k : {"over", "down"})
      if (entry[k]) throw ReadError(line_of(entry[k]), std::string("only a button has a picture for ") + k);
  }
  if (YAML::Node labels = entry["labels"]) {
    if (!labels.IsMap()) throw ReadError(line_of(labels), "labels must map label names to frames");
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      const std::string label = text(it->first, "a label");
      if (cls->frame_of(label)) throw ReadError(line_of(it->first), "label " + label + " given twice");
      int f = whole(it->second, "label frame");
      if (f < 1 || f > cls->frames) throw ReadError(line_of(it->second), "label " + it->first.Scalar() + " outside the timeline");
      cls->labels.emplace_back(it->first.Scalar(), f);
    }
  }
  if (entry["picture"]) cls->picture = parse_picture(entry["picture"]);
  if (entry["over"]) cls->over = parse_picture(entry["over"]);
  if (entry["down"]) cls->down = parse_picture(entry["down"]);
  if (YAML::Node s = entry["sound"]) {
    keys(s, {"file", "frame"}, "sound");
    TimelineSound ts;
    ts.file = text(s["file"], "sound file");
    if (s["frame"]) ts.frame = whole(s["frame"], "sound frame");
    if (ts.frame < 1 || ts.frame > cls->frames) throw ReadError(line_of(s), "sound frame outside the timeline");
    cls->sound = ts;
  }
  if (YAML::Node place = entry["place"]) {
    if (!place.IsSequence()) throw ReadError(line_of(place), "place must be a list");
    for (auto p : place) {
      Placement pl = parse_placement(p);
      if (pl.to > cls->frames) pl.to = cls->frames;
      if (pl.from < 1 || pl.from > pl.to) throw ReadError(pl.line, "placement of " + pl.instance + " outside the timeline");
      cls->placements.push_back(pl);
    }
  }
  if (YAML::Node scripts = entry["scripts"]) {
    if (!scripts.IsMap()) throw ReadError(line_of(scripts), "scripts must map frames to steps");
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
      int f = whole(it->first, "script frame");
      if (f < 1 || f > cls->frames) throw ReadError(line_of(it->first), "script frame " + std::to_string(f) + " outside the timeline");
      if (cls->scripts.count(f)) throw ReadError(line_of(it->first), "two scripts on frame " + std::to_string(f));
      cls->scripts[f] = parse_script(it->second, 0);
    }
  }
  if (YAML::Node handlers = entry["handlers"]) {
    if (!handlers.IsMap()) throw ReadError(line_of(handlers), "handlers must map names to steps");
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
      const std::string handler = text(it->first, "handler name");
      if (cls->handlers.count(handler)) throw ReadError(line_of(it->first), "handler " + handler + " defined twice");
      cls->handlers[handler] = parse_script(it->second, 0);
    }
  }
  module_->classes[name] = cls;
}

Picture Reader::parse_picture(const YAML::Node& node) {
  if (!node.IsSequence()) throw ReadError(line_of(node), "a picture must be a list of shapes");
  Picture p;
  for (auto s : node) p.push_back(parse_shape(s));
  return p;
}

Shape Reader::parse_shape(const YAML::Node& n) {
  spend();
  keys(n, {"rect", "ellipse", "polygon", "line", "text", "image", "box", "fill", "stroke", "width", "radius",
           "size", "bold", "align", "color", "frames"},
       "a shape");
  Shape s;
  auto box = [&](const YAML::Node& b) {
    if (!b || !b.IsSequence() || b.size() != 4) throw ReadError(line_of(n), "a box is [x, y, width, height]");
    s.x = number(b[0], "x"), s.y = number(b[1], "y"), s.w = number(b[2], "width"), s.h = number(b[3], "height");
  };
  auto points = [&](const YAML::Node& list) {
    if (!list.IsSequence() || list.size() < 2) throw ReadError(line_of(list), "points are a list of [x, y]");
    for (auto pt : list) {
      spend();
      if (!pt.IsSequence() || pt.size() != 2) throw ReadError(line_of(pt), "a point is [x, y]");
      s.points.push_back({number(pt[0], "x"), number(pt[1], "y")});
    }
  };
  int kinds = 0;
  if (n["rect"]) s.type = ShapeType::Rect, box(n["rect"]), ++kinds;
  if (n["ellipse"]) s.type = ShapeType::Ellipse, box(n["ellipse"]), ++kinds;
  if (n["polygon"]) s.type = ShapeType::Polygon, points(n["polygon"]), ++kinds;
  if (n["line"]) s.type = ShapeType::Line, points(n["line"]), ++kinds;
  if (n["text"]) s.type = ShapeType::Text, s.text = text(n["text"], "text"), box(n["box"]), ++kinds;
  if (n["image"]) s.type = ShapeType::Image, s.text = text(n["image"], "image"), box(n["box"]), ++kinds;
  if (kinds != 1) throw ReadError(line_of(n), "a shape is one of rect, ellipse, polygon, line, text, image");
  if (n["box"] && s.type != ShapeType::Text && s.type != ShapeType::Image) throw ReadError(line_of(n["box"]), "only text and images have a box");
  // Keys that the shape's type does not use are errors, not silently ignored.
  auto only_for = [&](const char* key, bool allowed, const char* what) {
    if (n[key] && !allowed) throw ReadError(line_of(n[key]), std::string(key) + " is only for " + what);
  };
  bool is_text = s.type == ShapeType::Text;
  only_for("color", is_text, "text (lines and outlines take stroke)");
  only_for("size", is_text, "text");
  only_for("bold", is_text, "text");
  only_for("align", is_text, "text");
  only_for("radius", s.type == ShapeType::Rect, "rect");
  only_for("fill", s.type != ShapeType::Line && s.type != ShapeType::Image, "rect, ellipse, polygon and text");
  if (n["fill"]) s.fill = color(n["fill"]);
  if (n["stroke"]) s.stroke = color(n["stroke"]);
  if (s.type == ShapeType::Line && !n["stroke"]) s.stroke = 0x000000FF;
  if (n["width"]) s.stroke_width = number(n["width"], "width");
  if (n["radius"]) s.radius = number(n["radius"], "radius");
  if (n["size"]) s.font_size = number(n["size"], "size");
  if (n["bold"]) s.bold = flag(n["bold"], "bold");
  if (n["color"]) s.color = color(n["color"]);
  if (n["align"]) {
    std::string a = text(n["align"], "align");
    if (a == "left") s.align = Align::Left;
    else if (a == "center") s.align = Align::Center;
    else if (a == "right") s.align = Align::Right;
    else throw ReadError(line_of(n["align"]), "align is left, center or right");
  }
  if (YAML::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) s.from_frame = whole(f[0], "frame"), s.to_frame = whole(f[1], "frame");
    else s.from_frame = s.to_frame = whole(f, "frame");
  }
  return s;
}

Placement Reader::parse_placement(const YAML::Node& n) {
  spend();
  keys(n, {"name", "class", "frames", "at"}, "a placement");
  Placement p;
  p.line = line_of(n);
  p.instance = text(n["name"], "placement name");
  p.class_name = text(n["class"], "placement class");
  p.from = 1;
  p.to = 1000000;
  if (YAML::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) p.from = whole(f[0], "first frame"), p.to = whole(f[1], "last frame");
    else if (f.IsScalar() && f.Scalar() == "all") {}
    else p.from = p.to = whole(f, "frame");
  }
  if (YAML::Node at = n["at"]) {
    if (!at.IsSequence() || at.size() != 2) throw ReadError(line_of(at), "at is [x, y]");
    p.x = number(at[0], "x"), p.y = number(at[1], "y");
  }
  return p;
}

Script Reader::parse_script(const YAML::Node& node, int nesting) {
  if (nesting > kMaxStepNesting) throw ReadError(line_of(node), "steps nested too deep");
  if (!node.IsSequence()) throw ReadError(line_of(node), "steps must be a list");
  Script s;
  for (auto step : node) s.push_back(parse_step(step, nesting));
  return s;
}

NumberSource Reader::parse_number(const YAML::Node& n) {
  NumberSource src;
  if (n.IsScalar()) {
    if (n.Scalar() == "mouse_x") src.kind = NumberSource::Kind::MouseX;
    else if (n.Scalar() == "mouse_y") src.kind = NumberSource::Kind::MouseY;
    else src.value = number(n, "a number");
    return src;
  }
  keys(n, {"field", "x_of", "y_of"}, "a number");
  if (n["field"]) src.kind = NumberSource::Kind::Field, src.name = text(n["field"], "field");
  else if (n["x_of"]) src.kind = NumberSource::Kind::XOf, src.name = text(n["x_of"], "path");
  else if (n["y_of"]) src.kind = NumberSource::Kind::YOf, src.name = text(n["y_of"], "path");
  else throw ReadError(line_of(n), "a number is a literal, mouse_x, mouse_y, {field}, {x_of} or {y_of}");
  return src;
}

void Reader::parse_destination(const YAML::Node& n, Step& step) {
  YAML::Node to = n;
  if (n.IsMap()) {
    keys(n, {"on", "to"}, "a jump");
    if (n["on"]) step.path = text(n["on"], "jump target");
    to = n["to"];
    if (!to) throw ReadError(line_of(n), "a jump needs to: a label or a frame");
  }
  if (!to.IsScalar()) throw ReadError(line_of(to), "a jump goes to a label or a frame");
  if (is_frame_number(to)) step.frame = whole(to, "frame");
  else step.label = to.Scalar();
}

Condition Reader::parse_condition(const YAML::Node& n) {
  keys(n, {"flag", "equals", "less", "hit", "on", "not"}, "a condition");
  Condition c;
  if (n["on"]) c.path = text(n["on"], "condition target");
  if (n["not"]) c.negate = flag(n["not"], "not");
  auto pair = [&](const YAML::Node& p) {
    if (!p.IsSequence() || p.size() != 2) throw ReadError(line_of(p), "a comparison is [field, value]");
  };
  if (n["flag"]) c.kind = Condition::Kind::Flag, c.field = text(n["flag"], "flag");
  else if (n["equals"]) pair(n["equals"]), c.kind = Condition::Kind::Equals, c.field = text(n["equals"][0], "field"), c.value = literal(n["equals"][1]);
  else if (n["less"]) pair(n["less"]), c.kind = Condition::Kind::Less, c.field = text(n["less"][0], "field"), c.value = literal(n["less"][1]);
  else if (n["hit"]) pair(n["hit"]), c.kind = Condition::Kind::Hit, c.a = text(n["hit"][0], "path"), c.b = text(n["hit"][1], "path");
  else throw ReadError(line_of(n), "a condition is flag, equals, less or hit");
  return c;
}

// Steps, each a one-key mapping (or a bare word where it needs nothing):
//   goto_and_play / goto_and_stop: LABEL | FRAME | {on: PATH, to: …}
//   play, stop, next_frame, prev_frame, show, hide, raise, hand_cursor,
//     start_drag: PATH (play, stop, next_frame, prev_frame also bare: self)
//   set_position: {on: PATH, x: NUM, y: NUM}
//   wire: {control: PATH, event: click|press|release|over|out, handler: NAME}
//   wire_window: {event: press|move|release, handler: NAME}
//   play_sound: FILE | {file: FILE, field: NAME};  stop_sound: FIELD
//   stop_all, fullscreen, stop_drag (bare)
//   set: {field: F, value: V | number: NUM, on: PATH};  add_one, flip: F
//   if: CONDITION, then: [...], else: [...]
//   switch: FIELD, cases: {0: [...], …}, default: [...]
//   map_name: {of: PATH, into: FIELD, table: {item_a: hit_1, …}}
//   move_to / line_to: {on: PATH, x: NUM, y: NUM, width: W, color: C}
//   call: HANDLER;  load: {module: NAME, loader: FIELD, request: FIELD}
// NUM is a number, mouse_x, mouse_y, {field: F}, {x_of: PATH} or {y_of: PATH}.
Step Reader::parse_step(const YAML::Node& n, int nesting) {
  spend();
  Step s;
  s.line = line_of(n);
  if (n.IsScalar()) {
    const std::string& w = n.Scalar();
    if (w == "stop") s.op = Op::Stop;
    else if (w == "play") s.op = Op::Play;
    else if (w == "next_frame") s.op = Op::NextFrame;
    else if (w == "prev_frame") s.op = Op::PrevFrame;
    else if (w == "stop_all") s.op = Op::StopAll;
    else if (w == "fullscreen") s.op = Op::Fullscreen;
    else if (w == "stop_drag") s.op = Op::StopDrag;
    else throw ReadError(s.line, "unknown step \"" + w + "\"");
    return s;
  }
  if (!n.IsMap() || n.size() == 0) throw ReadError(s.line, "a step is a word or a one-key mapping");
  if (n["if"]) {
    keys(n, {"if", "then", "else"}, "an if step");
    s.op = Op::If;
    s.condition = parse_condition(n["if"]);
    if (n["then"]) s.then_steps = parse_script(n["then"], nesting + 1);
    if (n["else"]) s.else_steps = parse_script(n["else"], nesting + 1);
    return s;
  }
  if (n["switch"]) {
    keys(n, {"switch", "cases", "default", "on"}, "a switch step");
    s.op = Op::Switch;
    s.field = text(n["switch"], "switch field");
    if (n["on"]) s.path = text(n["on"], "switch target");
    if (YAML::Node cases = n["cases"]) {
      if (!cases.IsMap()) throw ReadError(line_of(cases), "cases must map numbers to steps");
      for (auto it = cases.begin(); it != cases.end(); ++it) {
        int k = whole(it->first, "case");
        if (s.cases.count(k)) throw ReadError(line_of(it->first), "case " + std::to_string(k) + " given twice");
        s.cases[k] = parse_script(it->second, nesting + 1);
      }
    }
    if (n["default"]) s.else_steps = parse_script(n["default"], nesting + 1);
    return s;
  }
  if (n.size() != 1) throw ReadError(s.line, "a step has one key");
  std::string op = n.begin()->first.Scalar();
  YAML::Node a = n.begin()->second;
  auto path_arg = [&](Op o) {
    s.op = o;
    s.path = a.IsNull() ? "" : text(a, op + " target");
  };
  if (op == "goto_and_play" || op == "goto_and_stop") {
    s.op = op == "goto_and_play" ? Op::GotoPlay : Op::GotoStop;
    parse_destination(a, s);
  } else if (op == "play") path_arg(Op::Play);
  else if (op == "stop") path_arg(Op::Stop);
  else if (op == "next_frame") path_arg(Op::NextFrame);
  else if (op == "prev_frame") path_arg(Op::PrevFrame);
  else if (op == "show") path_arg(Op::Show);
  else if (op == "hide") path_arg(Op::Hide);
  else if (op == "raise") path_arg(Op::Raise);
  else if (op == "hand_cursor") path_arg(Op::HandCursor);
  else if (op == "start_drag") path_arg(Op::StartDrag);
  else if (op == "set_position") {
    keys(a, {"on", "x", "y"}, "set_position");
    s.op = Op::SetPosition;
    if (a["on"]) s.path = text(a["on"], "target");
    if (a["x"]) s.x = parse_number(a["x"]);
    if (a["y"]) s.y = parse_number(a["y"]);
    if (!s.x && !s.y) throw ReadError(s.line, "set_position needs x or y");
  } else if (op == "wire") {
    keys(a, {"control", "event", "handler"}, "wire");
    s.op = Op::Wire;
    s.path = text(a["control"], "control");
    s.event = text(a["event"], "event");
    s.handler = text(a["handler"], "handler");
    auto e = parse_event(s.event);
    if (!e || *e == Event::Move) throw ReadError(line_of(a["event"]), "a control's event is click, press, release, over or out");
  } else if (op == "wire_window") {
    keys(a, {"event", "handler"}, "wire_window");
    s.op = Op::WireWindow;
    s.event = text(a["event"], "event");
    s.handler = text(a["handler"], "handler");
    auto e = parse_event(s.event);
    if (!e || (*e != Event::Press && *e != Event::Move && *e != Event::Release))
      throw ReadError(line_of(a["event"]), "a window event is press, move or release");
  } else if (op == "play_sound") {
    s.op = Op::PlaySound;
    if (a.IsMap()) {
      keys(a, {"file", "field"}, "play_sound");
      s.file = text(a["file"], "file");
      if (a["field"]) s.field = text(a["field"], "field");
    } else {
      s.file = text(a, "file");
    }
  } else if (op == "stop_sound") {
    s.op = Op::StopSound;
    s.field = text(a, "field");
  } else if (op == "set") {
    keys(a, {"field", "value", "number", "on"}, "set");
    s.op = Op::Set;
    s.field = text(a["field"], "field");
    if (a["on"]) s.path = text(a["on"], "target");
    if (a["value"]) s.value = literal(a["value"]);
    else if (a["number"]) s.x = parse_number(a["number"]);
    else throw ReadError(s.line, "set needs value or number");
  } else if (op == "add_one" || op == "flip") {
    s.op = op == "add_one" ? Op::AddOne : Op::Flip;
    s.field = text(a, "field");
  } else if (op == "map_name") {
    keys(a, {"of", "into", "table"}, "map_name");
    s.op = Op::MapName;
    s.path = text(a["of"], "of");
    s.field = text(a["into"], "into");
    YAML::Node t = a["table"];
    if (!t || !t.IsMap()) throw ReadError(s.line, "map_name needs a table");
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string name = text(it->first, "name");
      if (s.table.count(name)) throw ReadError(line_of(it->first), "name " + name + " given twice in the table");
      s.table[name] = text(it->second, "target");
    }
  } else if (op == "move_to" || op == "line_to") {
    keys(a, {"on", "x", "y", "width", "color"}, op);
    s.op = op == "move_to" ? Op::MoveTo : Op::LineTo;
    if (a["on"]) s.path = text(a["on"], "target");
    if (!a["x"] || !a["y"]) throw ReadError(s.line, op + " needs x and y");
    s.x = parse_number(a["x"]);
    s.y = parse_number(a["y"]);
    if (a["width"]) s.width = number(a["width"], "width");
    if (a["color"]) s.color = color(a["color"]);
  } else if (op == "call") {
    s.op = Op::Call;
    s.handler = text(a, "handler");
  } else if (op == "load") {
    keys(a, {"module", "loader", "request"}, "load");
    s.op = Op::Load;
    s.file = text(a["module"], "module");
    if (a["loader"]) s.field = text(a["loader"], "loader field");
    if (a["request"]) s.field2 = text(a["request"], "request field");
  } else {
    throw ReadError(s.line, "unknown step \"" + op + "\"");
  }
  return s;
}

}  // namespace

ReadResult read_module(const std::string& text, const std::string& file_name, const KindRegistry& kinds) {
  Reader reader(kinds, file_name);
  try {
    return reader.read(text);
  } catch (const std::exception& e) {
    ReadResult r;
    r.errors.push_back(file_name + ":0: " + e.what());
    return r;
  }
}

}  // namespace engine
