/*
 * Gathers a message for each image or sound name in a module that fails the checks on names. run
 * visits every class's pictures, own sound and scripts, and steps descends into nested scripts;
 * image and sound both ask outside_why first, and problem words the result with file, line and
 * class.
 */
#include "engine/media_name_check.h"

#include "engine/program_files.h"

namespace engine {

namespace {

// Why `name` names no file inside the program's folder; empty when it does.
std::string outside_why(const std::string& name) {
  // The first reason found is the one told, so "/../a" is reported as absolute, not as climbing
  // out.
  if (name.empty()) return "is empty";
  if (name.find('\0') != std::string::npos) return "holds a NUL character";
  if (name[0] == '/') return "is an absolute name";
  if (!stays_in_program_folder(name)) return "climbs out of the program's folder with \"..\"";
  return "";
}

class MediaNames {
 public:
  // Keeps a reference, so the module must outlive this object.
  explicit MediaNames(const Module& m) : m_(m) {}

  std::vector<std::string> run() {
    for (auto& [name, cls] : m_.classes) {
      // The over and down pictures are checked whatever the class's type.
      for (const Picture* picture : {&cls->picture, &cls->over, &cls->down})
        for (auto& shape : *picture)
          if (shape.type == ShapeType::Image) image(*cls, shape.file);
      if (cls->sound) sound(*cls, cls->line, cls->sound->file);
      for (auto& [frame, script] : cls->scripts) steps(*cls, script);
      for (auto& [handler, script] : cls->handlers) steps(*cls, script);
    }
    return problems_;
  }

 private:
  // A NUL in a name is shown as \0, so that the message stays one readable line.
  void problem(const ClassDef& cls, int line, const std::string& message) {
    std::string& p = problems_.emplace_back(m_.file + ":" + std::to_string(line) + ": class " + cls.name + ": ");
    for (char c : message) {
      if (c == '\0')
        p += "\\0";
      else
        p += c;
    }
  }

  // Told at the class's line, whereas a sound played by a script is told at its step's line.
  void image(const ClassDef& cls, const std::string& name) {
    std::string why = outside_why(name);
    if (!why.empty()) problem(cls, cls.line, "image \"" + name + "\" " + why);
  }

  void sound(const ClassDef& cls, int line, const std::string& name) {
    std::string why = outside_why(name);
    // The ending is tested only when no earlier reason stands. It is case-sensitive and needs
    // something before it: "a.MP3" and ".mp3" are both refused.
    if (why.empty() && !(name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0))
      why = "is not an .mp3 file";
    if (!why.empty()) problem(cls, line, "sound \"" + name + "\" " + why);
  }

  void steps(const ClassDef& cls, const Script& script) {
    for (auto& s : script) {
      if (s.op == Op::PlaySound) sound(cls, s.line, s.file);
      for_each_nested(s, [&](const Script& nested) { steps(cls, nested); });
    }
  }

  const Module& m_;
  std::vector<std::string> problems_;
};

}  // namespace

std::vector<std::string> check_media_names(const Module& module) {
  return MediaNames(module).run();
}

}  // namespace engine
