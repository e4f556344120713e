// The table of steps: one row per step type, found by its word, and the
// rows' checks holding a step built in code to what a written one keeps.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/build.h"
#include "engine/kinds.h"
#include "engine/module_reader.h"
#include "engine/step_table.h"

namespace {

namespace make = engine::build;
using engine::Event;

// The player runs a step by indexing the table with its type: a row out of
// place would run another step.
TEST(StepTable, HasOneRowPerStepTypeInTheOrderOfTheTypes) {
  std::set<std::string> words;
  for (std::size_t i = 0; i < engine::kStepTypes; ++i) {
    const engine::StepRow& row = *engine::kStepRows[i];
    SCOPED_TRACE(row.word);
    EXPECT_EQ(static_cast<std::size_t>(row.op), i);
    EXPECT_TRUE(words.insert(row.word).second) << "word given twice";
    EXPECT_EQ(engine::step_row_named(row.word), &row);
    EXPECT_TRUE(row.read || row.read_bare) << "cannot be written";
    EXPECT_TRUE(row.run);
  }
  EXPECT_EQ(engine::step_row_named("fly"), nullptr);
}

struct CheckCase {
  const char* name;
  std::string written;  // the step in a script of frame 1, from line 8 on
  int written_line;     // where the reader tells the fault
  std::function<engine::Step()> built;
  const char* message;
};

// A rule a step's row holds it to: a module file that writes the step fails
// at the line of the fault, a class built with the step fails at the
// class's line, in the same words.
TEST(StepChecks, RefuseABuiltStepAsTheyRefuseAWrittenOne) {
  auto nested = [](int depth) {
    engine::Step s = make::stop();
    for (int i = 0; i < depth; ++i) s = make::if_then(make::flag("f"), {s});
    return s;
  };
  auto written_nested = [](int depth) {
    std::string s = "        - ";
    for (int i = 0; i < depth; ++i) s += "{if: {flag: f}, then: [";
    s += "stop";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "\n";
  };
  const CheckCase cases[] = {
      {"wire move on a control", "        - wire:\n            control: a\n            event: move\n            handler: h\n",
       10, [] { return make::wire("a", Event::Move, "h"); },
       "a control's event is click, press, release, over or out"},
      {"wire the window to a click", "        - {wire_window: {event: click, handler: h}}\n", 8,
       [] { return make::wire_window(Event::Click, "h"); }, "a window event is press, move or release"},
      {"set_position to nowhere", "        - {set_position: {on: a}}\n", 8,
       [] { return make::set_position("a", std::nullopt, std::nullopt); }, "set_position needs x or y"},
      {"line_to too wide", "        - line_to:\n            x: 1\n            y: 2\n            width: 2000\n", 11,
       [] { return make::line_to("", make::number(1), make::number(2), 2000, 0x000000FF); },
       "width must be from 0 to 1000"},
      {"a fault inside a branch", "        - {if: {flag: f}, else: [{wire: {control: a, event: move, handler: h}}]}\n",
       8, [] { return make::if_then(make::flag("f"), {}, {make::wire("a", Event::Move, "h")}); },
       "a control's event is click, press, release, over or out"},
      {"branches nested too deep", written_nested(engine::kMaxStepNesting + 1), 8,
       [&] { return nested(engine::kMaxStepNesting + 1); }, "steps nested too deep"},
  };
  static const engine::KindRegistry kinds;
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = engine::read_module("module: t\nroot: main\nclasses:\n  main:\n    handlers: {h: [stop]}\n"
                                 "    scripts:\n      1:\n" + c.written,
                                 "Content/t.yaml", kinds);
    EXPECT_FALSE(r.module);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "Content/t.yaml:" + std::to_string(c.written_line) + ": " + c.message);

    make::ClassBuilder b("main");
    b.line(12);
    b.step(1, c.built());
    try {
      b.finish();
      ADD_FAILURE() << "built class accepted";
    } catch (const engine::ReadError& e) {
      EXPECT_EQ(e.line, 12);
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // The deepest nesting allowed builds.
  make::ClassBuilder b("main");
  b.step(1, nested(engine::kMaxStepNesting));
  EXPECT_NO_THROW(b.finish());
}

}  // namespace
