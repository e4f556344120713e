// The activity kinds reject bad parameters with the line of the module entry.
#include <gtest/gtest.h>

#include <string>

#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

std::string first_error(const std::string& cls) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  std::string text = "module: m\nroot: main\nclasses:\n  main:\n    place: [{name: x, class: c}]\n  c:\n" + cls;
  auto result = engine::read_module(text, "m.yaml", kinds);
  return result.errors.empty() ? "" : result.errors.front();
}

TEST(ActivityKinds, BadParametersAreErrors) {
  struct Case {
    const char* entry;
    const char* message;
  } cases[] = {
      {"    kind: instruction\n    cue: {frame: 19, file: \"snd/a.mp3\"}\n    colour: red\n", "unknown key \"colour\""},
      {"    kind: instruction\n    caption: hi\n", "needs cue"},
      {"    kind: scene\n    stop: 10\n    replay: {button: b, handler: h, to: a}\n", "label \"a\" is not on"},
      {"    kind: choice\n    buttons: [{button: b1, handler: h, right: false, sound: \"snd/x.mp3\"}]\n",
       "a wrong option plays no sound"},
      {"    kind: drag_sorter\n    items: [{name: item_a}]\n", "needs target"},
      {"    kind: drag_sorter\n    items: [{name: card, target: hit_1}]\n", "needs release and home"},
      {"    kind: reveal\n    buttons: [{button: b, handler: h}, {button: b, handler: h2}]\n", "listed twice"},
      {"    kind: sound_buttons\n    buttons: [{button: b, handler: fl_ClickToPlayStopSound}]\n", "needs sound"},
      {"    kind: instruction\n    frames: 5\n    cue: {frame: 19, file: \"snd/a.mp3\"}\n", "at least 19"},
  };
  for (const Case& c : cases) {
    std::string error = first_error(c.entry);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.entry << " gave: " << error;
    EXPECT_NE(error.find("m.yaml:"), std::string::npos) << error;
  }
}

TEST(ActivityKinds, EveryFormExpandsCleanly) {
  for (const char* entry : {
           "    kind: tracing_pad\n    letters: Aa\n",
           "    kind: sound_toggle\n    targets: []\n",
           "    kind: sound_toggle\n    reversed: {file: \"snd/n.mp3\"}\n",
           "    kind: jump_button\n    button: b\n    handler: h\n    to: ssa\n    stop: true\n",
           "    kind: step_clip\n    jump: 5\n    to: nt_labrl_2\n    stop_parent: true\n",
           "    kind: answer_clip\n    mark: cross\n    cue: {frame: 12, file: \"snd/no.mp3\", field: 9}\n",
       })
    EXPECT_EQ(first_error(entry), "") << entry;
}

}  // namespace
