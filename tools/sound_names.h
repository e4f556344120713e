// The sound files the installed modules name, and which of them can be given
// a spoken stand-in: the tool `make_sounds` reads every module file, collects
// every name exactly as written and makes the missing ones under snd/.
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/definition.h"
#include "engine/kinds.h"

namespace tools {

// Every sound file `module` names: the play_sound steps of every class's frame
// scripts and handlers (inside if and switch steps too) and every class's
// timeline sound.
std::set<std::string> sound_names(const engine::Module& module);

struct ContentSounds {
  std::set<std::string> names;
  std::vector<std::string> errors;  // modules that could not be read, with why
};

// The sound names of every module file in `root`/Content.
ContentSounds content_sound_names(const std::filesystem::path& root, const engine::KindRegistry& kinds);

// Empty when `name` may be made as a stand-in: it starts with "snd/", ends
// with ".mp3" and stays inside snd/. Otherwise the reason it may not.
std::string stand_in_refusal(const std::string& name);

// The words a stand-in says: the file's base name without ".mp3", with
// underscores as spaces ("snd/It's_a_dog.mp3" says "It's a dog").
std::string spoken_words(const std::string& name);

struct StandInPlan {
  std::vector<std::string> to_make;                             // safe and not yet there
  std::vector<std::string> present;                             // there already: never touched
  std::vector<std::pair<std::string, std::string>> skipped;     // name, reason
};

// Sorts `names` into what to make under `root`, what is there, what is refused.
StandInPlan plan_stand_ins(const std::filesystem::path& root, const std::set<std::string>& names);

}  // namespace tools
