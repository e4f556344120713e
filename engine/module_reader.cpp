// The module file format. One YAML file per module:
//
//   module: NAME          the module's name
//   root: CLASS           the class of the root timeline
//   classes:              class entries by class name
//     CLASS:
//       kind: clip        clip (default), button, or a kind of the runtime
//       frames: N         and the other parts of a class: labels, picture,
//       …                 over, down, sound, place, scripts and handlers
//                         (engine/class_reader.h)
//
// Shapes: {rect: [x, y, w, h]}, {ellipse: [x, y, w, h]}, {polygon: [[x, y], …]},
// {line: [[x, y], …]}, {text: "…", box: [x, y, w, h]}, {image: "file.png",
// box: [x, y, w, h]}, with fill, stroke, width, radius, size, bold, align,
// color and frames: [from, to].
//
// Steps are documented with their rows, in engine/step_rows_*.cpp. No key may
// be given twice in a mapping (classes, labels, handlers, cases and tables included),
// YAML aliases (*name) are refused, and every class a placement names must be
// defined by the module or the runtime. Coordinates and sizes stay within
// 100000 of the origin.
#include "engine/module_reader.h"
#include "engine/build.h"
#include "engine/class_reader.h"
#include "engine/entry_reader.h"
#include "engine/object.h"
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
  NodeBudget& budget() override { return budget_; }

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
  void install(std::shared_ptr<ClassDef> cls);

  const KindRegistry& kinds_;
  std::string file_;
  std::shared_ptr<Module> module_ = std::make_shared<Module>();
  std::set<std::string> explicit_;
  std::set<std::string> expanding_;
  std::set<std::string> failed_;  // classes whose entries had a fault, reported once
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
    EntryReader top(doc, "a module");
    EntryValue name = top["module"], root = top["root"], classes_value = top["classes"];
    top.finish();
    module_->name = name.text();
    module_->root = root.text();
    module_->file = file_;
    yaml::Node classes = classes_value.node();
    if (!classes.IsMap()) throw ReadError(line_of(doc), "classes must be a mapping of class entries");
    std::set<std::string> duplicates;
    for (auto it = classes.begin(); it != classes.end(); ++it) {
      const std::string name = text_of(it->first, "a class name");
      if (!explicit_.insert(name).second) {
        error(line_of(it->first), "class " + name + " defined twice");
        duplicates.insert(name);
        failed_.insert(name);
      }
    }
    for (auto it = classes.begin(); it != classes.end(); ++it) {
      if (duplicates.count(it->first.Scalar())) continue;
      try {
        expand(it->first.Scalar(), it->second);
      } catch (const ReadError& e) {
        error(e.line ? e.line : line_of(it->first), e.what());
        failed_.insert(it->first.Scalar());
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
          failed_.insert(name);
        }
        added = added || module_->find(name);
      }
    }
    // A class that failed has had its message; it is not reported again as missing.
    if (!module_->find(module_->root) && !failed_.count(module_->root))
      error(line_of(doc["root"]), "root class \"" + module_->root + "\" is not defined");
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

// No key may be given twice in a mapping. The readers of named entries
// (classes, labels, handlers, cases, tables) say so in their own words; any
// other mapping, an entry of fixed keys included, is reported here, unless
// its line has an error.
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
  std::string kind = EntryValue(entry["kind"], "kind").text_or("clip");
  if (kind == "clip" || kind == "button") {
    parse_class(name, entry);
    return;
  }
  const KindExpander* expander = kinds_.kind(kind);
  if (!expander) throw ReadError(line_of(entry["kind"]), "unknown kind \"" + kind + "\"");
  if (expanding_.count(name)) throw ReadError(line_of(entry), "class " + name + " expands into itself");
  expanding_.insert(name);
  try {
    EntryReader params(entry, kind + " " + name);
    params["kind"];
    (*expander)(name, params, *this);
    params.finish();
  } catch (...) {
    expanding_.erase(name);
    throw;
  }
  expanding_.erase(name);
  if (!module_->find(name)) throw ReadError(line_of(entry), "kind " + kind + " made no class " + name);
}

// A plain class: its parts, in the order an unknown key's message lists them.
void Reader::parse_class(const std::string& name, const yaml::Node& entry) {
  EntryReader keys(entry, "class " + name);
  const bool button = keys["kind"].text_or("clip") == "button";
  build::ClassBuilder cls(name, button ? ClassType::Button : ClassType::Clip);
  ClassReader(keys, budget_).read_class(cls);
  keys.finish();
  install(cls.finish());
}

void Reader::add_class(std::shared_ptr<ClassDef> cls) {
  spend();
  const std::string& name = cls->name;
  if (explicit_.count(name) && !expanding_.count(name)) return;
  if (module_->find(name)) return;
  install(std::move(cls));
}

// Every class comes finished from a class builder, which has checked it.
void Reader::install(std::shared_ptr<ClassDef> cls) { module_->classes[cls->name] = std::move(cls); }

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
