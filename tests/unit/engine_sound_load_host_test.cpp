// Sound, loading and the host: playbacks and their handles, timeline
// sounds, playbacks outliving modules, fresh reads and the full-screen request.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/case_names.h"
#include "tests/unit/test_player.h"

using enginetest::Files;
using enginetest::TestPlayer;

namespace {

const char* kSounds = R"(
module: m
root: main
classes:
  main:
    frames: 2
    labels: {one: 1, two: 2}
    place:
      - {name: btn, class: btn}
      - {name: pause, class: btn, at: [0, 100]}
      - {name: resume, class: btn, at: [0, 200]}
      - {name: silence, class: btn, at: [0, 300]}
      - {name: tune, class: tune, frames: 1, at: [100, 0]}
    scripts:
      1: [stop, {wire: {control: btn, event: click, handler: h}}, {wire: {control: pause, event: click, handler: pause}},
          {wire: {control: resume, event: click, handler: resume}}, {wire: {control: silence, event: click, handler: silence}}]
      2: [stop]
    handlers:
      h: []
      pause: [{stop: tune}]
      resume: [{play: tune}]
      silence: [stop_all]
  tune:
    frames: 2
    sound: {file: "snd/tune.mp3"}
  btn:
    kind: button
    picture: [{rect: [0, 0, 20, 20]}]
)";

std::string with_handler(const std::string& steps) {
  std::string text = kSounds;
  return text.replace(text.find("h: []"), 5, "h: " + steps);
}

// Rule 20: each play is an independent playback with its own handle;
// stopping a handle is harmless when ended, stopped or never started;
// stop-all silences playbacks and timeline sounds; names pass unchanged.
TEST(EngineSound, PlaybacksAndHandles) {
  TestPlayer t;
  t.add("m", with_handler(R"([{play_sound: {file: "snd/a b.mp3", field: one}}, {play_sound: {file: "snd/a b.mp3", field: two}},
         {play_sound: "snd/Ünï ç.mp3"}, {stop_sound: one}, {stop_sound: one}, {stop_sound: never},
         {set: {field: done, value: true}}])"));
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click("btn");
  EXPECT_EQ(t.started(), (Files{"snd/a b.mp3", "snd/a b.mp3", "snd/Ünï ç.mp3"}));
  EXPECT_TRUE(engine::truthy(t.field("", "done")));
  EXPECT_EQ(t.sounding(), (Files{"snd/tune.mp3", "snd/a b.mp3", "snd/Ünï ç.mp3"}));
  t.tick(48);
  EXPECT_EQ(t.sounding(), Files{});
  t.click("btn");  // `one` now holds a fresh handle; the old one ended long ago
  EXPECT_EQ(t.sounding(), (Files{"snd/a b.mp3", "snd/Ünï ç.mp3"}));
}

TEST(EngineSound, StopAllSilencesEverything) {
  TestPlayer t;
  t.add("m", with_handler("[{play_sound: a}, {play_sound: b}, stop_all, {set: {field: done, value: true}}]"));
  ASSERT_TRUE(t.load("m"));
  ASSERT_EQ(t.sounding(), Files{"snd/tune.mp3"});
  t.click("btn");
  EXPECT_EQ(t.sounding(), Files{});
  EXPECT_EQ(t.sound.live_count(), 0u);
  EXPECT_TRUE(engine::truthy(t.field("", "done")));
}

// Rule 20: past the limit, a play ends the oldest live playback first, a
// timeline sound or a paused one as much as any; a playback stopped before
// leaves room, so that nothing else ends.
TEST(EngineSound, APlayPastTheLimitEndsTheOldestFirst) {
  const std::size_t limit = engine::Sound::kMaxPlaybacks;
  std::string steps = "[";
  for (std::size_t i = 1; i < limit; ++i) steps += "{play_sound: snd/n.mp3}, ";
  steps += "{play_sound: snd/last.mp3}, {play_sound: {file: snd/brief.mp3, field: b}}, {stop_sound: b}, "
           "{play_sound: snd/again.mp3}]";
  TestPlayer t;
  t.add("m", with_handler(steps));
  ASSERT_TRUE(t.load("m"));
  t.click("pause");  // the tune, paused, is the oldest
  t.click("btn");
  EXPECT_EQ(t.sound.live_count(), limit);
  Files sounding = t.sounding();
  ASSERT_EQ(sounding.size(), limit);
  EXPECT_EQ(std::count(sounding.begin(), sounding.end(), "snd/n.mp3"), std::ptrdiff_t(limit - 2))
      << "the first n.mp3 made room for brief.mp3, and nothing for again.mp3";
  EXPECT_EQ(sounding.back(), "snd/again.mp3");
  t.click("resume");  // the tune ended: its handle brings nothing back
  EXPECT_EQ(t.sounding(), sounding);
  EXPECT_EQ(t.sound.peak_live_count(), limit);
}

// Rule 21: a timeline sound sounds while its clip plays, pauses while it
// stands and goes on from the same point, ends when the clip is removed,
// and stays silent after a stop-all until the clip is placed anew.
TEST(EngineSound, TimelineSoundPausesAndResumesWithItsClip) {
  TestPlayer t;
  t.add("m", kSounds);
  ASSERT_TRUE(t.load("m"));
  EXPECT_EQ(t.sounding(), Files{"snd/tune.mp3"});
  t.tick(10);
  t.click("pause");
  EXPECT_EQ(t.sounding(), Files{});
  t.tick(100);
  t.click("resume");
  EXPECT_EQ(t.sounding(), Files{"snd/tune.mp3"});
  t.tick(37);
  EXPECT_EQ(t.sounding(), Files{"snd/tune.mp3"});
  t.tick();
  EXPECT_EQ(t.sounding(), Files{});  // 48 ticks of sound in all
}

TEST(EngineSound, TimelineSoundEndsWithItsClip) {
  TestPlayer t;
  t.add("m", kSounds);
  ASSERT_TRUE(t.load("m"));
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  EXPECT_EQ(t.find("tune"), nullptr);
  EXPECT_EQ(t.sounding(), Files{});
  EXPECT_EQ(t.sound.live_count(), 0u);
}

TEST(EngineSound, TimelineSoundSilentAfterStopAllUntilPlacedAnew) {
  TestPlayer t;
  t.add("m", kSounds);
  ASSERT_TRUE(t.load("m"));
  t.click("silence");
  t.click("pause");
  t.click("resume");
  t.tick(3);
  EXPECT_EQ(t.sounding(), Files{});
  ASSERT_TRUE(t.player.jump(*t.root(), "two", false));
  ASSERT_TRUE(t.player.jump(*t.root(), "one", false));
  EXPECT_EQ(t.sounding(), Files{"snd/tune.mp3"});
}

// A clip placed on a frame whose script stops all sounds (a slide entry)
// keeps its timeline sound: the sound starts with the clip's own frame-1
// script, after the script of the arrival that placed it.
TEST(EngineSound, TimelineSoundOfAClipPlacedOnAStopAllFrameSounds) {
  TestPlayer t;
  t.add("m", R"(
module: m
root: main
classes:
  main:
    frames: 2
    labels: {one: 1, slide: 2}
    place:
      - {name: narration, class: voice, frames: [2, 2]}
    scripts:
      1: [stop]
      2: [stop, stop_all]
  voice:
    frames: 10
    sound: {file: "snd/tune.mp3", frame: 1}
)");
  ASSERT_TRUE(t.load("m"));
  ASSERT_TRUE(t.player.jump(*t.root(), "slide", false));
  EXPECT_EQ(t.sounding(), Files{"snd/tune.mp3"});
}

// Rule 22: playbacks belong to no module: they outlive the clip and the
// module that started them, and end by themselves.
TEST(EngineSound, PlaybacksOutliveTheirModule) {
  TestPlayer t;
  t.add("m", with_handler("[{play_sound: snd/long.mp3}]"));
  t.add("other", "module: other\nroot: r\nclasses:\n  r: {}\n");
  ASSERT_TRUE(t.load("m"));
  t.click("btn");
  t.tick(10);
  ASSERT_TRUE(t.load("other"));
  EXPECT_EQ(t.sounding(), Files{"snd/long.mp3"});
  t.tick(38);
  EXPECT_EQ(t.sounding(), Files{});
  EXPECT_EQ(t.sound.live_count(), 0u);
}

// Rule 23: the loader reads the module at every placement; the root is its
// topmost child at its origin and arrives at frame 1 right after the
// loader's script; any failure leaves the loader empty.
TEST(EngineLoad, EveryPlacementReadsAnew) {
  TestPlayer t;
  auto version = [](int v) {
    return "module: m\nroot: main\nclasses:\n  main:\n    scripts: {1: [{set: {field: version, value: " +
           std::to_string(v) + "}}, {if: {equals: [myRequest, Content/m], on: parent}, then: [{set: {field: asked, value: true}}]}]}\n";
  };
  t.add("m", version(1));
  engine::Object* first = t.load("m");
  ASSERT_TRUE(first);
  EXPECT_EQ(t.number("", "version"), 1);
  EXPECT_TRUE(engine::truthy(t.field("", "asked")));
  EXPECT_EQ(first->x, 0);
  EXPECT_EQ(first->y, 0);
  EXPECT_EQ(t.loader()->children.back().get(), first);
  t.add("m", version(2));
  ASSERT_TRUE(t.load("m"));
  EXPECT_EQ(t.number("", "version"), 2);
  EXPECT_EQ(t.modules.reads, 2);
}

struct LoadCase {
  const char* name;
  const char* text;  // "(missing)": no file at all
};

class LoadFailure : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadFailure, LeavesTheLoaderEmpty) {
  TestPlayer t;
  t.add("m", "module: m\nroot: main\nclasses:\n  main: {}\n");
  ASSERT_TRUE(t.load("m"));
  if (std::string(GetParam().text) != "(missing)") t.add("m", GetParam().text);
  else t.modules.texts.clear();
  EXPECT_EQ(t.load("m"), nullptr);
  ASSERT_NE(t.loader(), nullptr);
  EXPECT_TRUE(t.loader()->children.empty());
  t.tick(3);
  t.click_at(400, 300);
}

void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Rule23, LoadFailure,
    ::testing::Values(LoadCase{"no file", "(missing)"}, LoadCase{"an empty file", ""},
                      LoadCase{"an undefined root", "module: m\nroot: nowhere\nclasses: {}\n"},
                      LoadCase{"frames not a number", "module: m\nroot: main\nclasses:\n  main: {frames: x}\n"},
                      LoadCase{"binary bytes", "\x01\x02\xff"},
                      LoadCase{"an unknown step", "module: m\nroot: main\nclasses:\n  main:\n    scripts: {1: [fly]}\n"}),
    case_names::ByName());

TEST(EngineLoad, ModuleLoadedByHandlerArrivesAtFrameOne) {
  TestPlayer t;
  t.add("m", with_handler("[{load: {module: inner}}]"));
  t.add("inner", "module: inner\nroot: r\nclasses:\n  r:\n    scripts: {1: [{play_sound: inner_frame_1}]}\n");
  ASSERT_TRUE(t.load("m"));
  t.started();
  t.click("btn");
  EXPECT_EQ(t.started(), Files{"inner_frame_1"});
  EXPECT_EQ(t.root()->children.back()->module->name, "inner");
}

// Rule 23: a load replaces whatever the loader held. A module that jumps its
// loader to the frame it stands on runs the loader's script again: the
// module read anew takes the place of the one shown, which leaves.
TEST(EngineLoad, ALoadReplacesWhatTheLoaderHeld) {
  TestPlayer t;
  t.add("m", R"(module: m
root: main
classes:
  main:
    frames: 2
    place: [{name: btn, class: b, frames: [1, 2], at: [100, 100]}]
    sound: {file: snd/theme.mp3}
    scripts:
      1: [{wire: {control: btn, event: click, handler: again}}]
      2: [{play_sound: snd/tick.mp3}]
    handlers:
      again: [{goto_and_stop: {on: parent, to: 1}}]
  b:
    kind: button
    picture: [{rect: [0, 0, 40, 20]}]
)");
  ASSERT_TRUE(t.load("m"));
  std::shared_ptr<engine::Object> first = t.root()->shared_from_this();
  t.click("btn");
  ASSERT_EQ(t.loader()->children.size(), 1u);
  EXPECT_NE(t.root(), first.get());
  EXPECT_TRUE(first->removed);
  EXPECT_EQ(t.sounding(), Files{"snd/theme.mp3"}) << "the timeline sound of the root that left ends with it";
  t.started();
  t.tick();
  EXPECT_EQ(t.started(), Files{"snd/tick.mp3"}) << "only one root ticks";
  EXPECT_TRUE(t.player.check_invariants().empty());
}

// Rule 24: the full-screen request goes to the host, once per step run.
TEST(EngineHost, FullScreenRequestIsSentAndCounted) {
  TestPlayer t;
  t.add("m", "module: m\nroot: main\nclasses:\n  main:\n    labels: {start: 1}\n    scripts: {1: [stop, fullscreen]}\n");
  ASSERT_TRUE(t.load("m"));
  EXPECT_EQ(t.host.fullscreen_requests, 1);
  ASSERT_TRUE(t.player.jump(*t.root(), "start", false));
  EXPECT_EQ(t.host.fullscreen_requests, 2);
  ASSERT_EQ(t.host.sent.size(), 2u);
  EXPECT_EQ(t.host.sent[0], (std::pair<std::string, std::string>{"fullscreen", "true"}));
}

}  // namespace
