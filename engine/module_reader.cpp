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
// Steps are documented at parse_step in step_reader.cpp. No key may be given twice in a
// mapping (classes, labels, handlers, cases and tables included), and YAML
// aliases (*name) are refused.
#include "engine/module_reader.h"
#include "engine/object.h"
#include "engine/shape_reader.h"
#include "engine/step_reader.h"
#include "engine/yaml_fields.h"

#include <yaml-cpp/eventhandler.h>

#include <cmath>
#include <set>
#include <sstream>

namespace engine {

namespace {

class Reader : public KindOutput {
 public:
  Reader(const KindRegistry& kinds, std::string file) : kinds_(kinds), file_(std::move(file)) {}

  ReadResult read(const std::string& text);
  void add_class(const std::string& name, const YAML::Node& entry) override;
  void add_class(std::shared_ptr<ClassDef> cls) override;
  Picture read_picture(const YAML::Node& node) override { return engine::read_picture(node, budget_); }
  Script read_script(const YAML::Node& node) override { return engine::read_script(node, budget_); }
  Placement read_placement(const YAML::Node& node) override { return parse_placement(node); }

 private:
  void error(int line, const std::string& message) {
    std::ostringstream os;
    os << file_ << ":" << line << ": " << message;
    errors_.push_back(os.str());
  }
  void spend() { budget_.spend(); }
  void keys(const YAML::Node& map, std::initializer_list<const char*> allowed, const std::string& what) {
    budget_.keys(map, allowed, what);
  }
  void expand(const std::string& name, const YAML::Node& entry);
  void parse_class(const std::string& name, const YAML::Node& entry);
  Placement parse_placement(const YAML::Node& node);
  void install(std::shared_ptr<ClassDef> cls);

  const KindRegistry& kinds_;
  std::string file_;
  std::shared_ptr<Module> module_ = std::make_shared<Module>();
  std::set<std::string> explicit_;
  std::set<std::string> expanding_;
  std::vector<std::string> errors_;
  NodeBudget budget_;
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


// Structure ----------------------------------------------------------------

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
    // An alias needs an anchor ("&name"); without a "&" anywhere there is
    // nothing to look for, and the second parse is saved.
    if (int line = input.find('&') == std::string::npos ? 0 : first_alias_line(input)) {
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
          // yaml-cpp nodes change under lookups: read a copy.
          expand(name, YAML::Clone(*kinds_.shared_class(name)));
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
  if (entry["picture"]) cls->picture = engine::read_picture(entry["picture"], budget_);
  if (entry["over"]) cls->over = engine::read_picture(entry["over"], budget_);
  if (entry["down"]) cls->down = engine::read_picture(entry["down"], budget_);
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
    for (auto p : place) cls->placements.push_back(parse_placement(p));
  }
  if (YAML::Node scripts = entry["scripts"]) {
    if (!scripts.IsMap()) throw ReadError(line_of(scripts), "scripts must map frames to steps");
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
      int f = whole(it->first, "script frame");
      if (f < 1 || f > cls->frames) throw ReadError(line_of(it->first), "script frame " + std::to_string(f) + " outside the timeline");
      if (cls->scripts.count(f)) throw ReadError(line_of(it->first), "two scripts on frame " + std::to_string(f));
      cls->scripts[f] = engine::read_script(it->second, budget_);
    }
  }
  if (YAML::Node handlers = entry["handlers"]) {
    if (!handlers.IsMap()) throw ReadError(line_of(handlers), "handlers must map names to steps");
    for (auto it = handlers.begin(); it != handlers.end(); ++it) {
      const std::string handler = text(it->first, "handler name");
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
