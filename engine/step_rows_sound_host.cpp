// The steps that sound, speak to the host and load modules. Written as
//   play_sound: FILE | {file: FILE, field: NAME}
//   stop_sound: FIELD
//   stop_all, fullscreen (bare)
//   load: {module: NAME, loader: FIELD, request: FIELD}
#include "engine/build.h"
#include "engine/entry_reader.h"
#include "engine/step_rows.h"
#include "engine/step_run.h"

namespace engine {

namespace build {

Step play_sound(const std::string& file, const std::string& into_field) {
  Step s = step_on(Op::PlaySound);
  s.file = file;
  s.field = into_field;
  return s;
}

Step stop_sound(const std::string& field) {
  Step s = step_on(Op::StopSound);
  s.field = field;
  return s;
}

Step stop_all() { return step_on(Op::StopAll); }
Step fullscreen() { return step_on(Op::Fullscreen); }

Step load(const std::string& module, const std::string& loader_field, const std::string& request_field) {
  Step s = step_on(Op::Load);
  StepExtras& load = s.edit_extras();
  load.module = module;
  load.loader_field = loader_field;
  load.request_field = request_field;
  return s;
}

}  // namespace build

namespace {

Step read_play_sound(const yaml::Node& n, const StepReading&) {
  if (!n.IsMap()) return build::play_sound(text_of(n, "file"));
  EntryReader e(n, "play_sound");
  EntryValue file = e["file"], field = e["field"];
  e.finish();
  std::string name = file.text();
  return build::play_sound(name, field.text_or(""));
}

// Rule 20: every play starts an independent playback at once; a missing
// or unreadable file ends nothing.
bool run_play_sound(Interpreter& in, const Step& s) {
  PlaybackId id = in.sound().play(s.file);
  if (in.tracing()) in.trace("sound start " + s.file);
  if (!s.field.empty()) in.self().fields[s.field] = Playback{id};
  return true;
}

Step read_stop_sound(const yaml::Node& n, const StepReading&) { return build::stop_sound(text_of(n, "field")); }

// Stopping a playback that ended, was stopped or never started is harmless.
bool run_stop_sound(Interpreter& in, const Step& s) {
  Value v = in.self().field(s.field);
  if (auto p = std::get_if<Playback>(&v)) {
    in.sound().stop(p->id);
    if (in.tracing()) in.trace("sound stop playback#" + std::to_string(p->id));
  }
  return true;
}

bool run_stop_all(Interpreter& in, const Step&) {
  in.sound().stop_all();
  in.trace("sound stop all");
  return true;
}

// Rule 24: the full-screen request goes to the host, unanswered.
bool run_fullscreen(Interpreter& in, const Step&) {
  in.host().send("fullscreen", "true");
  return true;
}

Step read_load(const yaml::Node& n, const StepReading&) {
  EntryReader e(n, "load");
  EntryValue module = e["module"], loader = e["loader"].named("loader field"),
             request = e["request"].named("request field");
  e.finish();
  std::string name = module.text();
  std::string loader_field = loader.text_or("");
  return build::load(name, loader_field, request.text_or(""));
}

// Rule 23: a fresh read and a fresh copy at every placement; the module
// root becomes the loader's topmost child at its origin and arrives at
// frame 1 right after the loader's own frame script. Any failure leaves the
// loader empty and says nothing. A load replaces whatever the loader held:
// the roots earlier loads placed (its only children placed by code) leave
// first; their playbacks play on.
bool run_load(Interpreter& in, const Step& s) {
  const StepExtras& load = s.extras();
  Object& self = in.self();
  if (!load.loader_field.empty()) self.fields[load.loader_field] = in.modules().loader();
  if (!load.request_field.empty()) self.fields[load.request_field] = in.modules().request(load.module);
  if (self.removed) return true;
  for (auto held = self.children.ordered(); auto& c : held)
    if (c->placement_index < 0) in.remove(*c);
  auto module = in.modules().load(load.module);
  if (module && in.place_root(module) && in.tracing()) in.trace("load " + load.module);
  return true;
}

}  // namespace

namespace rows {

extern const StepRow play_sound{Op::PlaySound, "play_sound", nullptr, read_play_sound,
                                false, nullptr, nullptr, run_play_sound};
extern const StepRow stop_sound{Op::StopSound, "stop_sound", nullptr, read_stop_sound,
                                false, nullptr, nullptr, run_stop_sound};
extern const StepRow stop_all{Op::StopAll, "stop_all", build::stop_all, nullptr, false, nullptr, nullptr, run_stop_all};
extern const StepRow fullscreen{Op::Fullscreen, "fullscreen", build::fullscreen, nullptr,
                                false, nullptr, nullptr, run_fullscreen};
extern const StepRow load{Op::Load, "load", nullptr, read_load, false, nullptr, nullptr, run_load};

}  // namespace rows

}  // namespace engine
