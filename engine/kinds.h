// Kinds of clip that are written once and instantiated by modules with
// parameters. A kind reads one class entry of a module file and builds the
// classes it stands for in code (engine/build.h), the same definitions a
// module could write by hand; shared classes are entries of the runtime's
// data, or classes built in code, that any module may place by name.
#pragma once
#include "engine/class_check.h"
#include "engine/definition.h"
#include "engine/yaml_tree.h"

#include <functional>
#include <memory>
#include <map>
#include <stdexcept>
#include <string>

namespace engine {

class EntryReader;

// An error inside a module file, at a line (1-based; 0 when unknown).
struct ReadError : std::runtime_error {
  int line;
  ReadError(int l, const std::string& message) : std::runtime_error(message), line(l) {}
};

inline int line_of(const yaml::Node& node) { return node.line(); }

class NodeBudget;

// Where a kind writes the classes it expands into, and what reading its
// entry spends.
class KindOutput {
 public:
  virtual ~KindOutput() = default;
  // A class entry of the module or of the runtime's data, plain or of
  // another kind (expanded in turn).
  virtual void add_class(const std::string& name, const yaml::Node& entry) = 0;
  // A class the kind built, finished (and so checked) by a class builder;
  // the module's own entry of that name wins.
  virtual void add_class(std::shared_ptr<ClassDef> cls) = 0;
  // The file's budget of definitions, which the parts of a class entry
  // spend as they are read (engine/class_reader.h).
  virtual NodeBudget& budget() = 0;
};

// Reads the class entry through `entry`, whose unread keys the reader then
// refuses, and writes the classes it stands for to `out`.
using KindExpander =
    std::function<void(const std::string& class_name, EntryReader& entry, KindOutput& out)>;

class KindRegistry {
 public:
  void add_kind(const std::string& kind, KindExpander expander) { kinds_[kind] = std::move(expander); }
  // A class entry of the runtime's data; the node's document must outlive
  // the registry.
  void add_shared_class(const std::string& name, const yaml::Node& entry) { shared_[name] = entry; }

  const KindExpander* kind(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
  }
  const yaml::Node* shared_class(const std::string& name) const {
    auto it = shared_.find(name);
    return it == shared_.end() ? nullptr : &it->second;
  }
  // A shared class built in code.
  void add_shared_class(std::shared_ptr<ClassDef> cls) { built_[cls->name] = std::move(cls); }
  std::shared_ptr<const ClassDef> built_shared_class(const std::string& name) const {
    auto it = built_.find(name);
    return it == built_.end() ? nullptr : it->second;
  }

 private:
  std::map<std::string, KindExpander> kinds_;
  std::map<std::string, yaml::Node> shared_;
  std::map<std::string, std::shared_ptr<const ClassDef>> built_;
};

}  // namespace engine
