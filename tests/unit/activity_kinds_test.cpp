// The activity kinds reject bad parameters with the line of the module entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/module_reader.h"
#include "engine/picture.h"
#include "runtime/runtime.h"

namespace {

engine::ReadResult read_with(const std::string& cls) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  std::string text = "module: m\nroot: main\nclasses:\n  main:\n    place: [{name: x, class: c}]\n  c:\n" + cls;
  return engine::read_module(text, "m.yaml", kinds);
}

std::string first_error(const std::string& cls) {
  auto result = read_with(cls);
  return result.errors.empty() ? "" : result.errors.front();
}

// The class `name` of module class entry `cls` as read.
const engine::ClassDef& expanded(const std::string& cls, const std::string& name = "c") {
  static std::vector<std::shared_ptr<const engine::Module>> kept;
  auto result = read_with(cls);
  EXPECT_TRUE(result.errors.empty()) << (result.errors.empty() ? "" : result.errors.front());
  if (!result.module) throw std::runtime_error("module not read");
  kept.push_back(result.module);
  const engine::ClassDef* def = result.module->find(name);
  if (!def) throw std::runtime_error("no class " + name);
  return *def;
}

int shapes_on(const engine::Picture& p, int frame, engine::ShapeType type) {
  int n = 0;
  for (auto& s : p) n += s.shows_on(frame) && s.type == type;
  return n;
}

TEST(ActivityKinds, BadParametersAreErrors) {
  struct Case {
    const char* entry;
    const char* message;
  } cases[] = {
      {"    kind: instruction\n    cue: {frame: 19, file: \"snd/a.mp3\"}\n    colour: red\n", "unknown key \"colour\""},
      {"    kind: instruction\n    caption: hi\n", "needs cue"},
      {"    kind: scene\n    stop: 10\n    replay_button: {button: b, handler: h, to: a}\n", "label \"a\" is not on"},
      {"    kind: choice\n    buttons: [{button: b1, handler: h, right: false, sound: \"snd/x.mp3\"}]\n",
       "a wrong option plays no sound"},
      {"    kind: drag_sorter\n    items: [{name: item_a}]\n", "needs target"},
      {"    kind: drag_sorter\n    items: [{name: card, target: hit_1}]\n", "needs release and home"},
      {"    kind: reveal\n    buttons: [{button: b, handler: h}, {button: b, handler: h2}]\n", "listed twice"},
      {"    kind: sound_buttons\n    buttons: [{button: b, handler: fl_ClickToPlayStopSound}]\n", "needs sound"},
      {"    kind: instruction\n    frames: 5\n    cue: {frame: 19, file: \"snd/a.mp3\"}\n", "at least 19"},
      {"    kind: tracing_pad\n    box: [0, 0, 100]\n", "box must be [x, y, w, h]"},
      {"    kind: tracing_pad\n    box: [0, 0, 100, 50]\n    size: [100, 50]\n", "box or size, not both"},
      {"    kind: tracing_pad\n    box: [0, 0, 0, 50]\n", "width and height above 0"},
      {"    kind: tracing_pad\n    box: [0, 0, 1e300, 50]\n", "box w must be from -100000 to 100000"},
      {"    kind: tracing_pad\n    box: [-1e300, 0, 10, 50]\n", "box x must be from -100000 to 100000"},
  };
  for (const Case& c : cases) {
    std::string error = first_error(c.entry);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.entry << " gave: " << error;
    EXPECT_NE(error.find("m.yaml:"), std::string::npos) << error;
  }
}

// A fault in a kind's entry, the root's included, is one message at its
// line: its own entry's keys are held to the rules of a plain class.
TEST(ActivityKinds, AFaultOfAnEntryIsOneMessageAtItsLine) {
  engine::KindRegistry kinds;
  runtime::register_runtime(kinds);
  const std::string jump = "module: m\nroot: c\nclasses:\n  c:\n    kind: jump_button\n    button: b\n"
                           "    handler: h\n    to: 1\n";  // lines 1-8
  struct Case {
    const char* rest;
    const char* error;
  } cases[] = {
      {"    colour: red\n", "m.yaml:9: unknown key \"colour\" in jump_button c"},
      {"    scripts:\n      1: [stop]\n      01: [play]\n", "m.yaml:11: two scripts on frame 1"},
      {"    labels: {a: 1, a: 1}\n", "m.yaml:9: label a given twice"},
  };
  for (const Case& c : cases) {
    auto r = engine::read_module(jump + c.rest, "m.yaml", kinds);
    ASSERT_EQ(r.errors.size(), 1u) << c.rest << r.errors.back();
    EXPECT_EQ(r.errors[0].rfind(c.error, 0), 0u) << r.errors[0];
  }
}

// A missing or bad parameter of a button panel is reported at the line of
// the entry (or key) it belongs to. The class entry starts on line 7.
TEST(ActivityKinds, ButtonPanelErrorsStandAtTheirLine) {
  struct Case {
    const char* entry;
    const char* error;
  } cases[] = {
      {"    kind: reveal\n    buttons:\n      - handler: h\n", "m.yaml:9: button must be a text"},
      {"    kind: choice\n    buttons:\n      - {button: b, handler: h, right: true}\n      - {handler: h2}\n",
       "m.yaml:10: button must be a text"},
      {"    kind: sound_buttons\n    buttons:\n      - {button: b, handler: h, sound: s}\n"
       "      - {button: c, handler: h2, sound: s, wire: 0}\n",
       "m.yaml:10: c wire must be a whole number from 1 to 100000"},
      {"    kind: reveal\n    buttons: [{button: b, handler: h}]\n    jump_parent: {to: Sc2}\n",
       "m.yaml:9: jump_parent frame must be a number"},
      {"    kind: reveal\n    cues: [{frame: 3}]\n    buttons: [{button: b, handler: h}]\n", "m.yaml:8: cue file must be a text"},
  };
  for (const Case& c : cases) EXPECT_EQ(first_error(c.entry), c.error) << c.entry;
}

TEST(ActivityKinds, EveryFormExpandsCleanly) {
  for (const char* entry : {
           "    kind: tracing_pad\n    letters: Aa\n",
           "    kind: tracing_pad\n    letters: Aa\n    box: [150, 150, 500, 260]\n",
           "    kind: sound_toggle\n    pauses: []\n",
           "    kind: sound_toggle\n    reversed: {file: \"snd/n.mp3\"}\n",
           "    kind: jump_button\n    button: b\n    handler: h\n    to: ssa\n    wait: true\n",
           "    kind: step_clip\n    jump: 5\n    to: nt_labrl_2\n    stop_parent: true\n",
           "    kind: answer_clip\n    mark: cross\n    cue: {frame: 12, file: \"snd/no.mp3\", field: 9, stop_all_before: false}\n",
       })
    EXPECT_EQ(first_error(entry), "") << entry;
}

// A cue stops all sounds on the frame before it unless it says otherwise,
// in every kind that takes cues.
TEST(ActivityKinds, ACueStopsAllSoundsFirstInEveryKind) {
  struct Case {
    const char* entry;
    int cue_frame;
  } cases[] = {
      {"    kind: instruction\n    cue: {frame: 19, file: \"snd/a.mp3\"}\n", 19},
      {"    kind: scene\n    stop: 10\n    cues: [{frame: 4, file: \"snd/a.mp3\"}]\n", 4},
      {"    kind: answer_clip\n    cue: {frame: 6, file: \"snd/a.mp3\"}\n", 6},
      {"    kind: step_clip\n    jump: 9\n    to: 2\n    cue: {frame: 6, file: \"snd/a.mp3\"}\n", 6},
      {"    kind: reveal\n    cues: [{frame: 5, file: \"snd/a.mp3\"}]\n    buttons: [{button: b, handler: h}]\n", 5},
  };
  auto stops_all = [](const engine::ClassDef& c, int frame) {
    auto it = c.scripts.find(frame);
    return it != c.scripts.end() &&
           std::any_of(it->second.begin(), it->second.end(), [](const engine::Step& s) { return s.op == engine::Op::StopAll; });
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_TRUE(stops_all(expanded(c.entry), c.cue_frame - 1));
    std::string quiet(c.entry);
    quiet.insert(quiet.find("\"snd/a.mp3\"") + 11, ", stop_all_before: false");
    EXPECT_FALSE(stops_all(expanded(quiet), c.cue_frame - 1));
  }
}

// Jump buttons without a caption carry an arrow, so none is a blank face;
// with a caption, the caption alone says where it leads.
TEST(ActivityKinds, JumpButtonFaceIsNeverBlank) {
  const std::string jump = "    kind: jump_button\n    button: b\n    handler: h\n    to: ssa\n    labels: {}\n";
  auto& bare = expanded(jump, "c__b");
  EXPECT_GE(shapes_on(bare.picture, 1, engine::ShapeType::Polygon), 1);
  EXPECT_GE(shapes_on(bare.over, 1, engine::ShapeType::Polygon), 1);
  EXPECT_GE(shapes_on(bare.down, 1, engine::ShapeType::Polygon), 1);
  auto& captioned = expanded(jump + "    caption: \"Go on\"\n", "c__b");
  EXPECT_EQ(shapes_on(captioned.picture, 1, engine::ShapeType::Polygon), 0);
  EXPECT_EQ(shapes_on(captioned.picture, 1, engine::ShapeType::Text), 1);
}

// A toggle's caption stands below its face, so the pause and play icons
// are never covered.
TEST(ActivityKinds, ToggleCaptionStandsBelowItsIcon) {
  auto& pause = expanded("    kind: sound_toggle\n    pause: {caption: \"Pause\", size: [40, 40]}\n", "c__button_1");
  int texts = 0;
  for (auto* p : {&pause.picture, &pause.over, &pause.down})
    for (auto& s : *p)
      if (s.type == engine::ShapeType::Text) {
        ++texts;
        EXPECT_GE(s.y, 40) << s.text;
      }
  EXPECT_EQ(texts, 3);
  // The icon's two bars are still there.
  EXPECT_GE(shapes_on(pause.picture, 1, engine::ShapeType::Rect), 3);
}

// The writing area is drawn in the pad's box; without one, from (0, 0).
TEST(ActivityKinds, TracingPadDrawsItsAreaInItsBox) {
  struct Case {
    const char* params;
    double x, y, w, h;
  } cases[] = {
      {"", 0, 0, 500, 200},
      {"    size: [300, 120]\n", 0, 0, 300, 120},
      {"    box: [150, 150, 500, 260]\n", 150, 150, 500, 260},
  };
  for (const Case& c : cases) {
    auto& pad = expanded(std::string("    kind: tracing_pad\n    letters: \"Aa Bb\"\n") + c.params);
    ASSERT_FALSE(pad.picture.empty());
    const engine::Shape& area = pad.picture.front();
    EXPECT_EQ(area.type, engine::ShapeType::Rect);
    EXPECT_DOUBLE_EQ(area.x, c.x) << c.params;
    EXPECT_DOUBLE_EQ(area.y, c.y) << c.params;
    EXPECT_DOUBLE_EQ(area.w, c.w) << c.params;
    EXPECT_DOUBLE_EQ(area.h, c.h) << c.params;
    for (auto& s : pad.picture) {
      engine::Rect r = s.bounds();
      EXPECT_GE(r.x, c.x - 2) << c.params;
      EXPECT_GE(r.y, c.y - 2) << c.params;
      EXPECT_LE(r.x + r.w, c.x + c.w + 2) << c.params;
      EXPECT_LE(r.y + r.h, c.y + c.h + 2) << c.params;
    }
  }
}

// The default instruction panel opens out over the frames before its cue
// (at most 18) and stands in full, caption shown, from the cue frame on.
TEST(ActivityKinds, InstructionPanelEntersBeforeItsCue) {
  struct Case {
    int cue, rest;
  } cases[] = {{19, 19}, {23, 23}, {16, 16}, {2, 2}, {20, 64}, {1, 1}};
  for (const Case& c : cases) {
    std::string entry = "    kind: instruction\n    cue: {frame: " + std::to_string(c.cue) +
                        ", file: \"snd/a.mp3\", stop_all_before: false}\n    rest: " + std::to_string(c.rest) +
                        "\n    caption: \"Do activity A\"\n";
    auto& ins = expanded(entry);
    engine::Rect full = engine::picture_bounds(ins.picture, c.cue);
    int last_entrance = std::min(18, c.cue - 1);
    double width = 0;
    for (int f = 1; f <= last_entrance; ++f) {
      engine::Rect r = engine::picture_bounds(ins.picture, f);
      EXPECT_FALSE(r.empty()) << "cue " << c.cue << " frame " << f;
      EXPECT_GE(r.w, width) << "cue " << c.cue << " frame " << f;
      EXPECT_LT(r.w, full.w) << "cue " << c.cue << " frame " << f;
      EXPECT_EQ(shapes_on(ins.picture, f, engine::ShapeType::Text), 0) << "cue " << c.cue << " frame " << f;
      width = r.w;
    }
    for (int f = last_entrance + 1; f <= c.rest; ++f) {
      engine::Rect r = engine::picture_bounds(ins.picture, f);
      EXPECT_DOUBLE_EQ(r.w, full.w) << "cue " << c.cue << " frame " << f;
      EXPECT_DOUBLE_EQ(r.h, full.h) << "cue " << c.cue << " frame " << f;
      EXPECT_EQ(shapes_on(ins.picture, f, engine::ShapeType::Text), 1) << "cue " << c.cue << " frame " << f;
    }
  }
  // The entrance moves: over 18 frames the panel shows at least four sizes.
  auto& usual = expanded("    kind: instruction\n    cue: {frame: 19, file: \"snd/a.mp3\"}\n");
  std::set<double> widths;
  for (int f = 1; f <= 18; ++f) widths.insert(engine::picture_bounds(usual.picture, f).w);
  EXPECT_GE(widths.size(), 4u);
}

// A button entry that a kind completes with its own defaults (a drag
// activity's replay, a tracing holder's eraser) is read where it is written:
// its errors carry its own line, and one that is not a mapping is named.
TEST(ActivityKinds, DefaultedButtonEntriesReportTheirOwnLine) {
  struct Case {
    const char* entry;
    const char* error;
  } cases[] = {
      {"    kind: snapping_matcher\n    items: [{name: d_1}]\n    replay_button:\n      action: jump\n",
       "m.yaml:10: replay_button action is play or stop"},
      {"    kind: drag_sorter\n    items: [{name: item_a, target: t}]\n    replay_button: 5\n",
       "m.yaml:9: replay_button must be a mapping"},
      {"    kind: tracing_holder\n    pad: {name: p, class: q}\n    eraser:\n      to: zz\n",
       "m.yaml:10: label \"zz\" is not on this clip's timeline: add it to labels"},
      {"    kind: tracing_holder\n    pad: {name: p, class: q}\n    eraser: 5\n", "m.yaml:9: eraser must be a mapping"},
  };
  for (const Case& c : cases) EXPECT_EQ(first_error(c.entry), c.error) << c.entry;
}

}  // namespace
