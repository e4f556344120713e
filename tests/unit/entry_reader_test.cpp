// The entry reader: the keys its lookups asked for are the entry's schema,
// and finish() refuses any other at its line in one message; runs of frames,
// defaults and bounds read alike for the engine and the kinds; one colour
// parser for files and for pictures built in code.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/build.h"
#include "engine/colour.h"
#include "engine/entry_reader.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

namespace yaml = engine::yaml;
using engine::EntryReader;
using engine::ReadError;

// The line and message of what `read` throws, or "" when it throws nothing.
template <typename Read>
std::string error_of(Read read) {
  try {
    read();
  } catch (const ReadError& e) {
    return std::to_string(e.line) + ": " + e.what();
  }
  return "";
}

TEST(EntryReader, RefusesTheFirstKeyNoLookupAskedForAtItsLine) {
  yaml::Parsed doc = yaml::parse("a: 1\nb: 2\ncolour: red\nd: 4\n");
  EntryReader e(doc.root, "a test");
  EXPECT_EQ(e["a"].whole(), 1);
  e["b"];
  e["missing"];  // asked for and absent: known, not an error
  EXPECT_EQ(error_of([&] { e.finish(); }), "3: unknown key \"colour\" in a test (known: a, b, missing)");
  e["colour"];
  e["d"];
  EXPECT_EQ(error_of([&] { e.finish(); }), "");
}

// A key given twice is the YAML tree's to report: the lookup reads the
// first, and finish() does not call the second unknown.
TEST(EntryReader, LeavesKeysGivenTwiceToTheTree) {
  yaml::Parsed doc = yaml::parse("a: 1\na: 2\n");
  EntryReader e(doc.root, "a test");
  EXPECT_EQ(e["a"].whole(), 1);
  EXPECT_EQ(error_of([&] { e.finish(); }), "");
  ASSERT_EQ(doc.duplicates.size(), 1u);
  EXPECT_EQ(doc.duplicates[0].line, 2);
}

TEST(EntryReader, ReadsOnlyMappingsUnlessAbsentMayBeEmpty) {
  yaml::Parsed doc = yaml::parse("list: [1, 2]\nnothing:\n");
  EXPECT_EQ(error_of([&] { EntryReader(doc.root["list"], "a cue"); }), "1: a cue must be a mapping");
  EXPECT_EQ(error_of([&] { EntryReader(doc.root["nothing"], "a cue"); }), "2: a cue must be a mapping");
  EXPECT_EQ(error_of([&] { EntryReader::or_empty(doc.root["nothing"], "a cue"); }), "2: a cue must be a mapping");
  EntryReader empty = EntryReader::or_empty(doc.root["absent"], "a cue");
  EXPECT_FALSE(empty["frame"]);
  EXPECT_EQ(empty["frame"].frame_or(7), 7);
  EXPECT_EQ(error_of([&] { empty.finish(); }), "");
}

// Absent keys take their defaults; given ones are held to their bounds and
// named by the entry's prefix and the key, or as renamed.
TEST(EntryReader, DefaultsBoundsAndLabels) {
  yaml::Parsed doc = yaml::parse("{frame: 0, wait: maybe, at: [1, 2, 3], fill: \"#ff000080\"}\n");
  EntryReader e(doc.root, "cue", "cue ");
  EXPECT_EQ(e["absent"].frame_or(12), 12);
  EXPECT_EQ(e["absent"].text_or("Listen!"), "Listen!");
  EXPECT_TRUE(e["absent"].flag_or(true));
  EXPECT_EQ(e["absent"].point_or({560, 50}), (std::pair<double, double>{560, 50}));
  EXPECT_EQ(e["fill"].colour(), 0xFF000080u);
  EXPECT_EQ(error_of([&] { e["frame"].frame_or(3); }), "1: cue frame must be a whole number from 1 to 100000");
  EXPECT_EQ(error_of([&] { e["frame"].whole(2, 9); }), "1: cue frame must be a whole number from 2 to 9");
  EXPECT_EQ(e["frame"].whole_or(5, -1, 1), 0);
  EXPECT_EQ(error_of([&] { e["wait"].named("the wait").flag_or(true); }), "1: the wait must be true or false");
  EXPECT_EQ(error_of([&] { e["at"].point(); }), "1: cue at must be [x, y]");
  EXPECT_EQ(error_of([&] { e["absent"].text(); }), "1: cue absent must be a text");
}

// One reader of runs for placements, shapes, buttons, answers and lessons:
// one frame, [first, last] in order, or all; each frame from 1 to 100000.
TEST(EntryReader, RunsOfFrames) {
  struct Case {
    const char* frames;
    int from, to;
    const char* error;
  } cases[] = {
      {"3", 3, 3, ""},
      {"[2, 5]", 2, 5, ""},
      {"[4, 4]", 4, 4, ""},
      {"all", 1, engine::kToEnd, ""},
      {"[5, 2]", 0, 0, "1: frames must be [first, last]"},
      {"[1]", 0, 0, "1: frames must be [first, last]"},
      {"[1, 2, 3]", 0, 0, "1: frames must be [first, last]"},
      {"{from: 1}", 0, 0, "1: frames must be [first, last]"},
      {"[0, 3]", 0, 0, "1: frames must be a whole number from 1 to 100000"},
      {"[1, 100001]", 0, 0, "1: frames must be a whole number from 1 to 100000"},
      {"some", 0, 0, "1: frames must be a number, not \"some\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    yaml::Parsed doc = yaml::parse(std::string("frames: ") + c.frames + "\n");
    EntryReader e(doc.root, "a placement");
    engine::FrameRun run;
    EXPECT_EQ(error_of([&] { run = e["frames"].run(); }), c.error);
    if (*c.error) continue;
    EXPECT_EQ(run.from, c.from);
    EXPECT_EQ(run.to, c.to);
  }
  yaml::Parsed doc = yaml::parse("{}\n");
  EntryReader e(doc.root, "a placement");
  engine::FrameRun every = e["frames"].run_or({});
  EXPECT_EQ(every.from, 1);
  EXPECT_EQ(every.to, engine::kToEnd);
}

TEST(Colour, OneParserForFilesAndCode) {
  struct Case {
    const char* text;
    std::optional<engine::Color> colour;
  } cases[] = {
      {"#ff0000", 0xFF0000FFu}, {"#FF000080", 0xFF000080u}, {"#aBc123", 0xABC123FFu}, {"none", 0u},
      {"#12345", std::nullopt}, {"#12345g", std::nullopt},   {"ff0000", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(engine::parse_colour(c.text), c.colour);
    if (c.colour) EXPECT_EQ(engine::build::colour(c.text), *c.colour);
    else EXPECT_THROW(engine::build::colour(c.text), std::invalid_argument);
  }
}

// Through the module reader: an unknown key of a plain class, a kind's entry
// or a nested entry gives exactly one message, at the key's line.
TEST(EntryReader, AnUnknownKeyGivesOneMessageAtItsLine) {
  static engine::KindRegistry kinds = [] {
    engine::KindRegistry k;
    runtime::register_runtime(k);
    return k;
  }();
  const std::string head = "module: m\nroot: main\nclasses:\n  main: {}\n  c:\n";  // lines 1-5
  struct Case {
    std::string body;
    std::string error;
  } cases[] = {
      {"    frames: 2\n    colour: red\n", "m.yaml:7: unknown key \"colour\" in class c"},
      {"    kind: scene\n    stop: 10\n    colour: red\n", "m.yaml:8: unknown key \"colour\" in scene c"},
      {"    kind: scene\n    stop: 10\n    cues:\n      - {frame: 3, file: \"snd/a.mp3\", colour: red}\n",
       "m.yaml:9: unknown key \"colour\" in cue"},
      {"    kind: drag_sorter\n    items:\n      - name: item_a\n        target: t\n        colour: red\n",
       "m.yaml:10: unknown key \"colour\" in an item"},
      // A key that another form of the kind reads is unknown to this one.
      {"    kind: snapping_matcher\n    press: drag\n    items: [{name: item_a}]\n",
       "m.yaml:7: unknown key \"press\" in snapping_matcher c"},
      {"    picture:\n      - {rect: [0, 0, 5, 5], colour: red}\n", "m.yaml:7: unknown key \"colour\" in a shape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    engine::ReadResult r = engine::read_module(head + c.body, "m.yaml", kinds);
    EXPECT_FALSE(r.module);
    ASSERT_EQ(r.errors.size(), 1u) << r.errors.front();
    EXPECT_EQ(r.errors[0].rfind(c.error, 0), 0u) << r.errors[0];
  }
}

}  // namespace
