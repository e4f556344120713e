// The parts of a class entry read alike wherever they are written: a plain
// class, an activity kind and the lesson say one fault in one wording, at
// the line of the part at fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

engine::ReadResult read(const std::string& classes) {
  static engine::KindRegistry kinds = [] {
    engine::KindRegistry k;
    runtime::register_runtime(k);
    return k;
  }();
  return engine::read_module("module: m\nroot: main\nclasses:\n  main:\n" + classes, "m.yaml", kinds);
}

int lines_in(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

struct Form {
  const char* name;
  std::string head;  // the entry's keys before the part at fault; 40 frames
};

const std::vector<Form> kForms = {
    {"plain class", "    frames: 40\n"},
    {"jump_button", "    kind: jump_button\n    button: b\n    handler: h\n    to: 1\n    frames: 40\n"},
    {"scene", "    kind: scene\n    stop: 10\n    frames: 40\n"},
    {"lesson", "    kind: lesson\n    skeleton: T2\n    slides: [{}, {}]\n    frames: 40\n"},
};

TEST(ClassReader, OneFaultOfAPartReadsAlikeInEveryForm) {
  struct Fault {
    const char* part;  // one line, the entry's last
    const char* message;
  } faults[] = {
      {"    labels: {late: 41}\n", "label late outside the timeline"},
      {"    labels: {early: 0}\n", "label early outside the timeline"},
      {"    labels: {late: soon}\n", "label late must be a number, not \"soon\""},
      {"    scripts: {41: [stop]}\n", "script frame 41 outside the timeline"},
      {"    scripts: {last: [stop]}\n", "script frame must be a number, not \"last\""},
      {"    scripts: [stop]\n", "scripts must map frames to steps"},
      {"    handlers: {h2: stop}\n", "steps must be a list"},
  };
  for (const Form& form : kForms)
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(form.name) + ": " + f.part);
      auto r = read(form.head + f.part);
      ASSERT_FALSE(r.errors.empty());
      const int line = 4 + lines_in(form.head) + 1;
      EXPECT_EQ(r.errors[0], "m.yaml:" + std::to_string(line) + ": " + f.message);
    }
}

// The length an entry gives is bounded once, and may not cut off what a
// kind's own steps need.
TEST(ClassReader, TheLengthIsBoundedOnce) {
  const std::string jump = "    kind: jump_button\n    button: b\n    handler: h\n    to: 1\n    frame: 9\n";
  struct Case {
    std::string entry;
    std::string error;
  } cases[] = {
      {"    frames: 0\n", "m.yaml:5: frames must be 1 to 100000"},
      {jump + "    frames: 0\n", "m.yaml:10: frames must be 1 to 100000"},
      {"    frames: 100001\n", "m.yaml:5: frames must be 1 to 100000"},
      {jump + "    frames: 100001\n", "m.yaml:10: frames must be 1 to 100000"},
      {jump + "    frames: 5\n", "m.yaml:10: frames must be at least 9 for what this clip does"},
      {"    kind: lesson\n    skeleton: T2\n    slides: [{}, {}]\n    frames: 20\n",
       "m.yaml:8: frames must be at least 29 for what this clip does"},
  };
  for (const Case& c : cases) {
    auto r = read(c.entry);
    ASSERT_FALSE(r.errors.empty()) << c.entry;
    EXPECT_EQ(r.errors[0], c.error) << c.entry;
  }
}

// A name an entry gives that its kind has made already is refused in one
// wording; a name the entry gives twice, in the builder's.
TEST(ClassReader, NamesTheKindMadeAreRefusedAlike) {
  const std::string scene = "    kind: scene\n    stop: 10\n    labels: {a: 2}\n"
                            "    replay_button: {button: b, handler: replay, to: a}\n";
  const std::string lesson = "    kind: lesson\n    skeleton: T2\n    slides: [{}, {}]\n";
  struct Case {
    std::string entry;
    std::string error;
  } cases[] = {
      {scene + "    handlers: {replay: [stop]}\n", "m.yaml:9: handler replay is made by the kind already"},
      {lesson + "    handlers: {nxt_btn_click: [stop]}\n", "m.yaml:8: handler nxt_btn_click is made by the kind already"},
      {lesson + "    labels: {s1: 9}\n", "m.yaml:8: label s1 is made by the kind already"},
      {lesson + "    labels:\n      x: 9\n      x: 10\n", "m.yaml:10: label x given twice"},
      {"    kind: scene\n    stop: 10\n    labels:\n      a: 2\n      a: 3\n", "m.yaml:9: label a given twice"},
  };
  for (const Case& c : cases) {
    auto r = read(c.entry);
    ASSERT_FALSE(r.errors.empty()) << c.entry;
    EXPECT_EQ(r.errors[0], c.error) << c.entry;
  }
}

// A placement's name is its class's unless it gives one, in a plain class as
// in a lesson; a frame list is one frame or a list.
TEST(ClassReader, PlacementsAndFrameListsReadAlike) {
  auto r = read("    frames: 3\n    place: [{class: b, frames: [2, 3]}, {class: b, name: c}]\n  b:\n    frames: 1\n"
                "  p:\n    kind: reveal\n    stops: 2\n    buttons: [{button: x, handler: h}]\n"
                "  q:\n    kind: reveal\n    stops: [1, 3]\n    buttons: [{button: x, handler: h}]\n");
  ASSERT_TRUE(r.module) << r.errors[0];
  const auto& placed = r.module->find("main")->placements;
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].instance, "b");
  EXPECT_EQ(placed[1].instance, "c");
  auto stops = [&](const char* cls) {
    std::vector<int> out;
    for (auto& [frame, script] : r.module->find(cls)->scripts)
      for (auto& s : script)
        if (s.op == engine::Op::Stop) out.push_back(frame);
    return out;
  };
  EXPECT_EQ(stops("p"), std::vector<int>{2});
  EXPECT_EQ(stops("q"), (std::vector<int>{1, 3}));
  auto bad = read("    kind: reveal\n    stops: {at: 2}\n    buttons: [{button: x, handler: h}]\n");
  ASSERT_FALSE(bad.errors.empty());
  EXPECT_EQ(bad.errors[0], "m.yaml:6: stops must be a frame or a list of frames");
}

// A plain written number is a frame wherever a jump is written, a quoted
// one a label: a kind's jump reads its destination as a step does.
TEST(ClassReader, AJumpReadsAFrameNumberAsAStepDoes) {
  const std::string scene = "    kind: scene\n    stop: 10\n    replay_button: {button: b, handler: h, to: ";
  auto frame = read(scene + "1234567}\n");
  ASSERT_FALSE(frame.errors.empty());
  EXPECT_EQ(frame.errors[0], "m.yaml:7: replay_button to must be a whole number from 1 to 100000");
  auto label = read(scene + "\"1234567\"}\n");
  ASSERT_FALSE(label.errors.empty());
  EXPECT_EQ(label.errors[0], "m.yaml:7: label \"1234567\" is not on this clip's timeline: add it to labels");
  auto step = read("    frames: 2\n    scripts: {1: [{goto_and_play: 1234567}, {goto_and_play: \"1234567\"}]}\n");
  ASSERT_TRUE(step.module) << step.errors[0];
  const auto& steps = step.module->find("main")->scripts.at(1);
  EXPECT_EQ(steps.at(0).frame, 1234567);
  EXPECT_EQ(steps.at(1).label, "1234567");
}

// Each slide reads its own keys: a fault of a slide's entry is told at that
// slide's line, in its own words, whatever the slide before needs of it.
TEST(ClassReader, ASlideTellsTheFaultsOfItsOwnEntry) {
  const std::string head = "    kind: lesson\n    frames: 60\n    slides:\n      - {entry: 20}\n";  // lines 5-8
  struct Case {
    const char* second;  // line 9
    const char* error;
  } cases[] = {
      {"      - {entry: 12, stop: 30}\n", "m.yaml:9: slide entries must stand in frame order"},
      {"      - {entry: 0, stop: 30}\n", "m.yaml:9: entry must be a whole number from 1 to 100000"},
      {"      - {entry: soon, stop: 30}\n", "m.yaml:9: entry must be a number, not \"soon\""},
      {"      - {stop: 30}\n", "m.yaml:9: slide 2 needs its entry frame"},
  };
  for (const Case& c : cases) {
    auto r = read(head + c.second);
    ASSERT_FALSE(r.errors.empty()) << c.second;
    EXPECT_EQ(r.errors[0], c.error) << c.second;
  }
}

}  // namespace
