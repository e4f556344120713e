/*
 * Gathers the sound file names that content modules use and sorts them into names to make, names
 * already there and names refused with a reason. Reading comes first: each module file is parsed,
 * its scripts are walked, and its names are merged into one set, while a module that fails leaves
 * an error and the others still count. Planning then takes such a set and checks the text of a
 * name before looking at the disk. Nothing here creates or changes a file, and no state is kept
 * between calls.
 */
#include "tools/sound_names.h"

#include <algorithm>
#include <system_error>

#include "engine/file_module_source.h"
#include "engine/module_reader.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// Recurses through nested scripts to any depth; a name used by several steps lands in the set
// once.
void collect(const engine::Script& script, std::set<std::string>& out) {
  for (const auto& step : script) {
    if (step.op == engine::Op::PlaySound) out.insert(step.file);
    engine::for_each_nested(step, [&out](const engine::Script& nested) { collect(nested, out); });
  }
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// True when `inner` is `outer` or lies below it (both made absolute first).
bool lies_within(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components, not characters, so /r/snd2 is not within /r/snd. The
  // four-iterator form also stops safely when `inner` is the shorter path.
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

}  // namespace

std::set<std::string> sound_names(const engine::Module& module) {
  std::set<std::string> out;
  for (const auto& [name, cls] : module.classes) {
    for (const auto& [frame, script] : cls->scripts) collect(script, out);
    for (const auto& [handler, script] : cls->handlers) collect(script, out);
    if (cls->sound) out.insert(cls->sound->file);
  }
  return out;
}

ContentSounds content_sound_names(const fs::path& root, const engine::KindRegistry& kinds) {
  ContentSounds result;
  fs::path content = root / engine::kContentFolder;
  std::error_code ec;
  std::vector<fs::path> files;
  // A failed open or increment sets `ec` and ends the loop, so the check below covers both.
  for (fs::directory_iterator it(content, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == engine::kModuleExtension) files.push_back(it->path());
  if (ec) {
    result.errors.push_back(content.string() + ": " + ec.message());
    return result;
  }
  // Directory order is unspecified; sorting keeps the order of the errors stable.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    std::string shown = engine::module_file(file.stem().string());
    std::string error;
    auto text = engine::read_module_file(file, error);
    if (!text) {
      result.errors.push_back(shown + ": " + error);
      continue;
    }
    engine::ReadResult read = engine::read_module(*text, shown, kinds);
    if (!read.module) {
      std::string why = read.errors.empty() ? shown + ": not a module" : read.errors.front();
      // With three errors, the first is shown followed by "(and 2 more)".
      if (read.errors.size() > 1) why += " (and " + std::to_string(read.errors.size() - 1) + " more)";
      result.errors.push_back(why);
      continue;
    }
    auto names = sound_names(*read.module);
    result.names.insert(names.begin(), names.end());
  }
  return result;
}

std::string stand_in_refusal(const std::string& name) {
  if (name.find('\0') != std::string::npos) return "holds a NUL character";
  if (name.rfind("snd/", 0) != 0) return "not under snd/";
  if (!ends_with(name, ".mp3")) return "not an .mp3 file";
  // Every part between slashes must be a plain name: no "..", ".", or empty part.
  size_t start = 0;
  // The `<=` lets a trailing slash yield a last, empty part. "snd//a.mp3" splits into "snd", ""
  // and "a.mp3", and is refused at the second.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    std::string part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return "does not stay inside snd/";
    start = slash + 1;
  }
  // "snd/__.mp3" passes the checks above but becomes two spaces, which leaves nothing to speak.
  if (spoken_words(name).find_first_not_of(' ') == std::string::npos) return "has no words to say";
  return "";
}

std::string spoken_words(const std::string& name) {
  std::string base = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
  if (ends_with(base, ".mp3")) base.resize(base.size() - 4);
  std::replace(base.begin(), base.end(), '_', ' ');
  return base;
}

StandInPlan plan_stand_ins(const fs::path& root, const std::set<std::string>& names) {
  StandInPlan plan;
  std::error_code ec;
  // Links are resolved here and for each folder below, so a snd/ that is itself a link still
  // matches its own subfolders.
  const fs::path snd = fs::weakly_canonical(fs::absolute(root / "snd", ec), ec);
  for (const auto& name : names) {
    std::string refusal = stand_in_refusal(name);
    if (!refusal.empty()) {
      plan.skipped.emplace_back(name, refusal);
      continue;
    }
    fs::path target = root / name;
    std::error_code status_ec;
    // symlink_status does not follow links, so even a dangling link counts as present.
    if (fs::exists(fs::symlink_status(target, status_ec))) {
      plan.present.push_back(name);
      continue;
    }
    // A folder under snd/ that is a link to elsewhere must not take a stand-in.
    std::error_code folder_ec;
    // The weak form accepts folders that do not exist yet.
    fs::path folder = fs::weakly_canonical(fs::absolute(target.parent_path(), folder_ec), folder_ec);
    if (ec || folder_ec || !lies_within(folder, snd)) {
      plan.skipped.emplace_back(name, "its folder lies outside snd/");
      continue;
    }
    plan.to_make.push_back(name);
  }
  return plan;
}

}  // namespace tools
