// Prints every class of every module file in a folder, field by field, in a
// fixed order: two builds that read the course alike print the same text.
// Usage: class_dump CONTENT_DIR > classes.txt
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <algorithm>

#include "engine/definition.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

using namespace engine;

// Turns the reader's result into plain text, one line per class, placement, step or shape. For
// each file, main prints the read errors and then hands each class to klass, which passes scripts
// and handlers to script and faces to picture. script and step call each other to follow nested
// branches, and the small formatters at the top render single values. Enums are printed as their
// integers, so reordering an enum changes the dump even when the course reads the same.
std::string num(double v) {
  char buf[64];
  // 17 significant digits are enough to tell any two doubles apart: 0.1 prints as
  // 0.10000000000000001, and a difference in the last bit shows.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string value(const Value& v) {
  // The case numbers follow the order of the alternatives in Value; if that order changes,
  // std::get throws on the mismatch. The prefixes keep types apart: the number 1 prints as n:1,
  // the text as s:"1".
  switch (v.index()) {
    case 0: return "unset";
    case 1: return "n:" + num(std::get<double>(v));
    case 2: return std::get<bool>(v) ? "b:true" : "b:false";
    case 3: return "s:\"" + std::get<std::string>(v) + "\"";
    default: return "playback";
  }
}

std::string source(const NumberSource& n) {
  return "{" + std::to_string(int(n.kind)) + " " + num(n.value) + " " + n.name + "}";
}

// Prints each field whatever the kind, so a field filled in by mistake for a kind that ignores it
// still shows as a difference.
std::string condition(const Condition& c) {
  return "{" + std::to_string(int(c.kind)) + (c.negate ? " not" : "") + " field=" + c.field + " path=" + c.path +
         " value=" + value(c.value) + " a=" + c.a + " b=" + c.b + "}";
}

// The event by its written name; steps other than wirings have none.
std::string event_of(const Step& s) {
  return s.op == Op::Wire || s.op == Op::WireWindow ? event_name(s.event) : "";
}

// Declared ahead because step and script are mutually recursive.
void script(std::ostream& os, const Script& s, const std::string& indent);

void step(std::ostream& os, const Step& st, const std::string& indent) {
  const StepExtras& e = st.extras();
  os << indent << "op=" << int(st.op) << " line=" << st.line << " path=" << st.path << " label=" << st.label
     << " frame=" << st.frame << " event=" << event_of(st) << " handler=" << st.handler << " file=" << st.file
     << " field=" << st.field << " module=" << e.module << " loader_field=" << e.loader_field
     << " request_field=" << e.request_field << " value=" << value(st.value);
  // Optional parts are printed only when present, which keeps a missing number distinct from a
  // number of 0.
  if (e.number) os << " number=" << source(*e.number);
  if (e.x) os << " x=" << source(*e.x);
  if (e.y) os << " y=" << source(*e.y);
  os << " width=" << num(e.width) << " color=" << e.color;
  if (e.condition) os << " if=" << condition(*e.condition);
  for (auto& [k, v] : e.table) os << " table[" << k << "]=" << v;
  os << "\n";
  // Branch headings stand one space in and their steps two: for a step at 4 spaces, "then:" is at
  // 5 and its steps at 6. An empty then, else or default prints nothing, so it reads the same as
  // an absent one, while an empty case still prints its heading.
  if (!e.then_steps.empty()) { os << indent << " then:\n"; script(os, e.then_steps, indent + "  "); }
  if (!e.else_steps.empty()) { os << indent << " else:\n"; script(os, e.else_steps, indent + "  "); }
  for (auto& [k, s] : e.cases) { os << indent << " case " << k << ":\n"; script(os, s, indent + "  "); }
  if (!e.default_steps.empty()) { os << indent << " default:\n"; script(os, e.default_steps, indent + "  "); }
}

void script(std::ostream& os, const Script& s, const std::string& indent) {
  for (auto& st : s) step(os, st, indent);
}

void picture(std::ostream& os, const char* what, const Picture& p) {
  // Shapes keep their order in the picture, so two pictures with the same shapes in another order
  // print differently.
  for (auto& s : p) {
    os << "  " << what << " type=" << int(s.type) << " box=" << num(s.x) << "," << num(s.y) << "," << num(s.w) << ","
       << num(s.h) << " radius=" << num(s.radius) << " points=";
    for (auto& pt : s.points) os << num(pt.x) << "," << num(pt.y) << ";";
    os << " fill=" << s.fill << " stroke=" << s.stroke << " width=" << num(s.stroke_width) << " text=\"" << s.text
       << "\" size=" << num(s.font_size) << " bold=" << s.bold << " align=" << int(s.align) << " color=" << s.color
       << " frames=" << s.from_frame << "-" << s.to_frame << "\n";
  }
}

void klass(std::ostream& os, const ClassDef& c) {
  os << "class " << c.name << " type=" << int(c.type) << " frames=" << c.frames << " line=" << c.line << "\n";
  for (auto& [n, f] : c.labels) os << "  label " << n << "=" << f << "\n";
  for (auto& p : c.placements)
    os << "  place " << p.instance << " " << p.class_name << " " << p.from << "-" << p.to << " at " << num(p.x) << ","
       << num(p.y) << " line=" << p.line << "\n";
  for (auto& [f, s] : c.scripts) { os << "  script " << f << ":\n"; script(os, s, "    "); }
  for (auto& [n, s] : c.handlers) { os << "  handler " << n << ":\n"; script(os, s, "    "); }
  picture(os, "picture", c.picture);
  picture(os, "over", c.over);
  picture(os, "down", c.down);
  if (c.sound) os << "  sound " << c.sound->file << " @" << c.sound->frame << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: class_dump CONTENT_DIR\n";
    return 2;
  }
  // The kinds must be registered before any file is read: the reader expands an entry written with
  // a kind through this registry, and the dump shows the resulting classes.
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(argv[1]))
    if (e.path().extension() == ".yaml") files.push_back(e.path());
  // Directory order is unspecified; sorting makes the output independent of it.
  std::sort(files.begin(), files.end());
  int failed = 0;
  for (auto& f : files) {
    // Binary mode hands the reader the file's bytes without any translation of line ends.
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Only the file name is passed, not its folder, so error messages that quote it stay the same
    // when the course lies elsewhere.
    auto r = engine::read_module(ss.str(), f.filename().string(), kinds);
    std::cout << "module " << f.filename().string() << "\n";
    // Errors go to standard output as part of the compared text. A file that gives no module still
    // leaves its "module" line and its errors there before the loop moves on.
    for (auto& e : r.errors) std::cout << "error " << e << "\n";
    if (!r.module) { ++failed; continue; }
    std::cout << "root " << r.module->root << " name " << r.module->name << "\n";
    for (auto& [name, cls] : r.module->classes) klass(std::cout, *cls);
  }
  return 0;
}
