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
// Steps are documented at parse_step in step_reader.cpp. No key may be given
// twice in a mapping (classes, labels, handlers, cases and tables included),
// YAML aliases (*name) are refused, and every class a placement names must be
// defined by the module or the runtime. Coordinates and sizes stay within
// 100000 of the origin.
#include "engine/module_reader.h"
#include "engine/object.h"
#include "engine/shape_reader.h"
#include "engine/step_reader.h"
#include "engine/yaml_fields.h"


#include <cmath>
#include <set>
#include <sstream>
#include <unordered_set>

namespace engine {

namespace {

class Reader : public KindOutput {
 public:
  Reader(const KindRegistry& kinds, std::string file) : kinds_(kinds), file_(std::move(file)) {}

  ReadResult read(const std::string& text);
  void add_class(const std::string& name, const yaml::Node& entry) override;
  void add_class(std::shared_ptr<ClassDef> cls) override;
  Picture read_picture(const yaml::Node& node) override { return engine::read_picture(node, budget_); }
  Script read_script(const yaml::Node& node) override { return engine::read_script(node, budget_); }
  Placement read_placement(const yaml::Node& node) override { return parse_placement(node); }

 private:
  void error(int line, const std::string& message) {
    std::ostringstream os;
    os << file_ << ":" << line << ": " << message;
    errors_.push_back(os.str());
    error_lines_.insert(line);
  }
  void spend() { budget_.spend(); }
  void check_placed_classes();
  void report_duplicates(const std::vector<yaml::Duplicate>& duplicates);
  void expand(const std::string& name, const yaml::Node& entry);
  void parse_class(const std::string& name, const yaml::Node& entry);
  Placement parse_placement(const yaml::Node& node);
  void install(std::shared_ptr<ClassDef> cls);

  const KindRegistry& kinds_;
  std::string file_;
  std::shared_ptr<Module> module_ = std::make_shared<Module>();
  std::set<std::string> explicit_;
  std::set<std::string> expanding_;
  std::vector<std::string> errors_;
  std::unordered_set<int> error_lines_;  // the lines errors_ names, to look up at once
  NodeBudget budget_;
};

// Structure ----------------------------------------------------------------

ReadResult Reader::read(const std::string& input) {
  ReadResult result;
  if (input.size() > kMaxModuleFileSize) {
    error(0, "file too large");
    result.errors = errors_;
    return result;
  }
  yaml::Parsed parsed;
  try {
    parsed = yaml::parse(input);
  } catch (const yaml::ParseError& e) {
    error(e.line, e.message);
    result.errors = errors_;
    return result;
  }
  const yaml::Node doc = parsed.root;
  try {
    check_keys(doc, {"module", "root", "classes"}, "a module");
    module_->name = text_of(doc["module"], "module");
    module_->root = text_of(doc["root"], "root");
    module_->file = file_;
    yaml::Node classes = doc["classes"];
    if (!classes.IsMap()) throw ReadError(line_of(doc), "classes must be a mapping of class entries");
    std::set<std::string> duplicates;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
      const std::string name = text_of(it->first, "a class name");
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
      }
    }
    // Shared classes that placements name and the module does not define.
    for (bool added = true; added;) {
      added = false;
      std::vector<std::string> wanted;
      for (auto& [name, cls] : module_->classes)
        for (auto& p : cls->placements)
          if (!module_->find(p.class_name) &&
              (kinds_.shared_class(p.class_name) || kinds_.built_shared_class(p.class_name)))
            wanted.push_back(p.class_name);
      for (auto& name : wanted) {
        if (module_->find(name)) continue;
        if (auto built = kinds_.built_shared_class(name)) {
          module_->classes[name] = built;
          added = true;
          continue;
        }
        try {
          expand(name, *kinds_.shared_class(name));
        } catch (const std::exception& e) {
          error(0, "shared class " + name + ": " + e.what());
          module_->classes.erase(name);
        }
        added = added || module_->find(name);
      }
    }
    if (!module_->find(module_->root)) error(line_of(doc["root"]), "root class \"" + module_->root + "\" is not defined");
    if (errors_.empty()) check_placed_classes();
  } catch (const ReadError& e) {
    error(e.line, e.what());
  }
  report_duplicates(parsed.duplicates);
  result.errors = errors_;
  if (errors_.empty()) result.module = module_;
  return result;
}

// A placement of a class that nothing defines: the file was cut, or a name
// is wrong. Either way the module cannot be shown as written.
void Reader::check_placed_classes() {
  for (auto& [name, cls] : module_->classes)
    for (auto& p : cls->placements)
      if (!module_->find(p.class_name))
        error(p.line ? p.line : cls->line, "class " + name + " places " + p.instance + " of undefined class " + p.class_name);
}

// No key may be given twice in a mapping. The readers of fixed key sets and
// of named entries (classes, labels, handlers, cases) say so in their own
// words; any other mapping is reported here, unless its line has an error.
void Reader::report_duplicates(const std::vector<yaml::Duplicate>& duplicates) {
  for (auto& d : duplicates)
    if (!error_lines_.count(d.line)) error(d.line, "key \"" + d.key + "\" given twice");
}

void Reader::add_class(const std::string& name, const yaml::Node& entry) {
  // The module's own entries win over classes that a kind brings along.
  if (explicit_.count(name) && !expanding_.count(name)) return;
  if (module_->find(name)) return;
  expand(name, entry);
}

void Reader::expand(const std::string& name, const yaml::Node& entry) {
  spend();
  if (!entry.IsMap()) throw ReadError(line_of(entry), "class " + name + " must be a mapping");
  std::string kind = entry["kind"] ? text_of(entry["kind"], "kind") : "clip";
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
  } catch (...) {
    expanding_.erase(name);
    throw;
  }
  expanding_.erase(name);
  if (!module_->find(name)) throw ReadError(line_of(entry), "kind " + kind + " made no class " + name);
}

void Reader::parse_class(const std::string& name, const yaml::Node& entry) {
  check_keys(entry, {"kind", "frames", "labels", "picture", "over", "down", "sound", "place", "scripts", "handlers"},
       "class " + name);
  auto cls = std::make_shared<ClassDef>();
  cls->name = name;
  cls->line = line_of(entry);
  if (entry["kind"] && entry["kind"].Scalar() == "button") cls->type = ClassType::Button;
  if (entry["frames"]) {
    cls->frames = whole_of(entry["frames"], "frames");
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
  if (yaml::Node labels = entry["labels"]) {
    if (!labels.IsMap()) throw ReadError(line_of(labels), "labels must map label names to frames");
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      const std::string label = text_of(it->first, "a label");
      if (cls->frame_of(label)) throw ReadError(line_of(it->first), "label " + label + " given twice");
      int f = whole_of(it->second, "label frame");
      if (f < 1 || f > cls->frames) throw ReadError(line_of(it->second), "label " + it->first.Scalar() + " outside the timeline");
      cls->labels.emplace_back(it->first.Scalar(), f);
    }
  }
  if (entry["picture"]) cls->picture = engine::read_picture(entry["picture"], budget_);
  if (entry["over"]) cls->over = engine::read_picture(entry["over"], budget_);
  if (entry["down"]) cls->down = engine::read_picture(entry["down"], budget_);
  if (yaml::Node s = entry["sound"]) {
    check_keys(s, {"file", "frame"}, "sound");
    TimelineSound ts;
    ts.file = text_of(s["file"], "sound file");
    if (s["frame"]) ts.frame = whole_of(s["frame"], "sound frame");
    if (ts.frame < 1 || ts.frame > cls->frames) throw ReadError(line_of(s), "sound frame outside the timeline");
    cls->sound = ts;
  }
  if (yaml::Node place = entry["place"]) {
    if (!place.IsSequence()) throw ReadError(line_of(place), "place must be a list");
    for (auto p : place) cls->placements.push_back(parse_placement(p));
  }
  if (yaml::Node scripts = entry["scripts"]) {
    if (!scripts.IsMap()) throw ReadError(line_of(scripts), "scripts must map frames to steps");
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
      int f = whole_of(it->first, "script frame");
      if (f < 1 || f > cls->frames) throw ReadError(line_of(it->first), "script frame " + std::to_string(f) + " outside the timeline");
      if (cls->scripts.count(f)) throw ReadError(line_of(it->first), "two scripts on frame " + std::to_string(f));
      cls->scripts[f] = engine::read_script(it->second, budget_);
    }
  }
  if (yaml::Node handlers = entry["handlers"]) {
    if (!handlers.IsMap()) throw ReadError(line_of(handlers), "handlers must map names to steps");
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
      const std::string handler = text_of(it->first, "handler name");
      if (cls->handlers.count(handler)) throw ReadError(line_of(it->first), "handler " + handler + " defined twice");
      cls->handlers[handler] = engine::read_script(it->second, budget_);
    }
  }
  install(cls);
}

void Reader::add_class(std::shared_ptr<ClassDef> cls) {
  spend();
  const std::string& name = cls->name;
  if (explicit_.count(name) && !expanding_.count(name)) return;
  if (module_->find(name)) return;
  if (cls->type == ClassType::Button) {
    if (cls->frames != 1) throw ReadError(cls->line, "a button has no timeline");
    if (!cls->labels.empty()) throw ReadError(cls->line, "a button has no labels");
    if (!cls->placements.empty()) throw ReadError(cls->line, "a button has no place");
    if (!cls->scripts.empty()) throw ReadError(cls->line, "a button has no scripts");
  } else if (!cls->over.empty() || !cls->down.empty()) {
    throw ReadError(cls->line, "only a button has a picture for over and down");
  }
  install(std::move(cls));
}

// Placements run to the timeline's end at most, and must start within it.
void Reader::install(std::shared_ptr<ClassDef> cls) {
  for (auto& pl : cls->placements) {
    if (pl.to > cls->frames) pl.to = cls->frames;
    if (pl.from < 1 || pl.from > pl.to) throw ReadError(pl.line, "placement of " + pl.instance + " outside the timeline");
  }
  module_->classes[cls->name] = std::move(cls);
}

Placement Reader::parse_placement(const yaml::Node& n) {
  spend();
  check_keys(n, {"name", "class", "frames", "at"}, "a placement");
  Placement p;
  p.line = line_of(n);
  p.instance = text_of(n["name"], "placement name");
  p.class_name = text_of(n["class"], "placement class");
  p.from = 1;
  p.to = 1000000;
  if (yaml::Node f = n["frames"]) {
    if (f.IsSequence() && f.size() == 2) p.from = whole_of(f[0], "first frame"), p.to = whole_of(f[1], "last frame");
    else if (f.IsScalar() && f.Scalar() == "all") {}
    else p.from = p.to = whole_of(f, "frame");
  }
  if (yaml::Node at = n["at"]) {
    if (!at.IsSequence() || at.size() != 2) throw ReadError(line_of(at), "at is [x, y]");
    p.x = number_of(at[0], "x", -kLargestCoordinate, kLargestCoordinate);
    p.y = number_of(at[1], "y", -kLargestCoordinate, kLargestCoordinate);
  }
  return p;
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
