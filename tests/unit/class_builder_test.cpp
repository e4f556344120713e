// Classes built in code: their wirings reach the player as events, and
// finish() holds them to the rules a module file's classes keep.
#include <gtest/gtest.h>

#include <functional>

#include "engine/build.h"
#include "engine/kinds.h"
#include "tests/unit/test_player.h"

using enginetest::Files;
using enginetest::TestPlayer;

namespace {

namespace make = engine::build;
using engine::Event;

// Every event a control or the window can be wired to, each to a handler
// that plays a sound named after it.
TEST(ClassBuilder, WiresEveryEvent) {
  const Event control[] = {Event::Click, Event::Press, Event::Release, Event::Over, Event::Out};
  const Event window[] = {Event::Press, Event::Move, Event::Release};
  TestPlayer t;
  make::ClassBuilder button("wired_btn", engine::ClassType::Button);
  button.picture({make::rect({.box = {0, 0, 20, 20}, .fill = 0x111111FF})});
  t.modules.kinds.add_shared_class(button.finish());
  make::ClassBuilder pad("wired_pad");
  pad.place("btn", "wired_btn", {}, 10, 10);
  for (Event e : control) {
    pad.step(1, make::wire("btn", e, event_name(e)));
    pad.handler(event_name(e), make::play_sound(event_name(e)));
  }
  for (Event e : window) {
    const std::string handler = std::string("window_") + event_name(e);
    pad.step(1, make::wire_window(e, handler));
    pad.handler(handler, make::play_sound(handler));
  }
  t.modules.kinds.add_shared_class(pad.finish());
  t.add("m", "module: m\nroot: main\nclasses:\n  main:\n    place: [{name: pad, class: wired_pad}]\n"
             "    scripts: {1: [stop]}\n");
  ASSERT_TRUE(t.load("m")) << t.modules.errors.front();

  struct Action {
    std::function<void(engine::Player&)> act;
    Files heard;
  };
  const Action actions[] = {
      {[](engine::Player& p) { p.pointer_move(15, 15); }, {"over", "window_move"}},
      {[](engine::Player& p) { p.pointer_down(15, 15); }, {"press", "window_press"}},
      {[](engine::Player& p) { p.pointer_up(15, 15); }, {"release", "window_release", "click"}},
      {[](engine::Player& p) { p.pointer_move(500, 500); }, {"out", "window_move"}},
      {[](engine::Player& p) { p.pointer_down(500, 500); }, {"window_press"}},
  };
  t.started();
  for (auto& a : actions) {
    a.act(t.player);
    EXPECT_EQ(t.started(), a.heard) << a.heard.front();
  }
}

}  // namespace

// finish() refuses what the module reader refuses, at the line that says it
// (else the class's own line), and never moves a label set twice.
TEST(ClassBuilder, RefusesWhatTheReaderRefuses) {
  struct Case {
    const char* name;
    std::function<void(make::ClassBuilder&)> build;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"label set twice", [](auto& b) { b.label("a", 1, 3), b.label("a", 2, 4); }, 4, "label a given twice"},
      {"label outside", [](auto& b) { b.label("a", 3, 5); }, 5, "label a outside the timeline"},
      {"script outside", [](auto& b) { b.script(3, {make::stop()}, 6); }, 6, "script frame 3 outside the timeline"},
      {"two scripts on a frame", [](auto& b) { b.script(2, {make::stop()}, 6), b.script(2, {}, 8); }, 8,
       "two scripts on frame 2"},
      {"handler set twice", [](auto& b) { b.set_handler("h", {}), b.set_handler("h", {}); }, 7,
       "handler h defined twice"},
      {"placement outside", [](auto& b) { b.place("x", "c", {3, 4}, 0, 0); }, 7, "placement of x outside the timeline"},
      {"too many frames", [](auto& b) { b.set_frames(engine::kMaxFrames + 1); }, 7, "frames must be 1 to 100000"},
      {"frames that cut a kind's steps", [](auto& b) { b.step(2, make::stop()), b.set_frames(1); }, 7,
       "frames must be at least 2 for what this clip does"},
      {"a clip with an over picture", [](auto& b) { b.over({make::rect({.box = {0, 0, 5, 5}})}); }, 7,
       "only a button has a picture for over"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make::ClassBuilder b("c");
    b.line(7);
    b.set_frames(2);
    try {
      c.build(b);
      b.finish();
      ADD_FAILURE() << "accepted";
    } catch (const engine::ReadError& e) {
      EXPECT_EQ(e.line, c.line);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ClassBuilder, ButtonsHaveNoTimeline) {
  make::ClassBuilder b("b", engine::ClassType::Button);
  b.line(3);
  b.step(1, make::stop());
  try {
    b.finish();
    ADD_FAILURE() << "accepted";
  } catch (const engine::ReadError& e) {
    EXPECT_EQ(e.line, 3);
    EXPECT_STREQ(e.what(), "a button has no scripts");
  }
}

// A kind's steps come first on a frame, the entry's own script after them;
// runs to the end end at the timeline's last frame.
TEST(ClassBuilder, MergesAnEntryScriptAfterTheKindsSteps) {
  make::ClassBuilder b("c");
  b.step(4, make::stop());
  b.script(4, {make::play()}, 9);
  b.place("x", "c", engine::kEveryFrame, 0, 0);
  auto def = b.finish();
  EXPECT_EQ(def->frames, 4);
  ASSERT_EQ(def->scripts.at(4).size(), 2u);
  EXPECT_EQ(def->scripts.at(4)[0].op, engine::Op::Stop);
  EXPECT_EQ(def->scripts.at(4)[1].op, engine::Op::Play);
  EXPECT_EQ(def->placements.at(0).to, 4);
}

// Classes built from one script own their copies of it, nested branches
// included: each class's steps carry that class's line.
TEST(ClassBuilder, CopiesOfAScriptAreIndependent) {
  const engine::Script shared = {
      make::if_then(make::flag("f"), {make::play_sound("snd/a.mp3")}, {make::stop()}),
      make::switch_on("n", {{1, {make::play()}}}, {make::stop_all()}),
      make::map_name("", "into", {{"a", "b"}}),
  };
  auto build = [&](const std::string& name, int line) {
    make::ClassBuilder b(name);
    b.line(line);
    b.steps(1, shared);
    return b.finish();
  };
  auto first = build("first", 3), second = build("second", 8);
  for (auto [def, line] : {std::pair{first, 3}, std::pair{second, 8}}) {
    const engine::Script& s = def->scripts.at(1);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].extras().then_steps.at(0).line, line) << def->name;
    EXPECT_EQ(s[0].extras().else_steps.at(0).line, line) << def->name;
    EXPECT_EQ(s[1].extras().cases.at(1).at(0).line, line) << def->name;
    EXPECT_EQ(s[1].extras().default_steps.at(0).line, line) << def->name;
    EXPECT_EQ(s[2].extras().table.at("a"), "b") << def->name;
  }
  EXPECT_EQ(shared[0].extras().then_steps.at(0).line, 0);
}
