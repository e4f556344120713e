// The module reader: what it accepts, and `file:line: message` for what it
// rejects; hostile input gives an error, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "engine/module_reader.h"
#include "tests/unit/case_names.h"
#include "tests/unit/lazy_text.h"

namespace {

// Every test reads under the same file name, which is what the messages start with. The registry
// is built on the first call and shared by all later reads.
engine::ReadResult read(const std::string& text) {
  static const engine::KindRegistry kinds;
  return engine::read_module(text, "Content/t.yaml", kinds);
}

const char* kHead = "module: t\nroot: main\nclasses:\n  main:\n";  // lines 1-4

TEST(ModuleReader, ReadsAModule) {
  auto r = read(std::string(kHead) + R"(    frames: 3
    labels: {start: 1, s1: 2, also: 2}
    place:
      - {name: btn, class: b, frames: [1, 2], at: [10, 20]}
    scripts:
      1: [stop, {goto_and_play: {on: btn, to: "2"}}, {goto_and_stop: 3}]
    handlers:
      h: [{play_sound: {file: "snd/a b.mp3", field: ch}}]
  b:
    kind: button
    picture: [{rect: [0, 0, 5, 5], fill: "#ff000080"}]
)");
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  const engine::ClassDef* main = r.module->find("main");
  // Fatal, since the checks that follow read through this pointer.
  ASSERT_TRUE(main);
  EXPECT_EQ(main->frames, 3);
  // Two labels may name one frame: s1 and also are both 2.
  EXPECT_EQ(main->frame_of("also"), 2);
  ASSERT_EQ(main->placements.size(), 1u);
  EXPECT_EQ(main->placements[0].to, 2);
  EXPECT_EQ(main->placements[0].line, 8);
  const engine::Script& s = main->scripts.at(1);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].label, "2");  // quoted: a label
  // Without quotes the 3 is read as a frame number, so the two goto steps fill different fields.
  EXPECT_EQ(s[2].frame, 3);
  EXPECT_EQ(main->handlers.at("h")[0].file, "snd/a b.mp3");
  EXPECT_EQ(r.module->find("b")->type, engine::ClassType::Button);
  // The eight hex digits keep their written order in the 32-bit value.
  EXPECT_EQ(r.module->find("b")->picture[0].fill, 0xFF000080u);
}

// One refused module: body is put after kHead, and the first error must stand on line and contain
// message.
struct BadCase {
  std::string body;  // lines from 5 on
  // Counted from the top of the whole text, so the first line of body is 5.
  int line;
  const char* message;
};

class Rejects : public ::testing::TestWithParam<BadCase> {};

// Only errors[0] is examined, so a case also fixes which fault is told first when a body leads to
// several.
TEST_P(Rejects, WithFileLineAndMessage) {
  const BadCase& c = GetParam();
  auto r = read(std::string(kHead) + c.body);
  // A refused text yields no module at all, not a partly read one.
  EXPECT_FALSE(r.module);
  ASSERT_FALSE(r.errors.empty()) << c.body;
  const std::string want = "Content/t.yaml:" + std::to_string(c.line) + ": ";
  EXPECT_EQ(r.errors[0].substr(0, want.size()), want) << r.errors[0];
  EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadCase.
// Without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.body); }

INSTANTIATE_TEST_SUITE_P(
    Table, Rejects,
    ::testing::Values(
        BadCase{"    frames: 2\n    colour: red\n", 6, "unknown key \"colour\""},
        BadCase{"    frames: two\n", 5, "frames must be a number"},
        BadCase{"    frames: 2.5\n", 5, "whole number"},
        BadCase{"    frames: 0\n", 5, "frames must be 1 to"},
        BadCase{"    labels: {a: 4}\n", 5, "outside the timeline"},
        BadCase{"    scripts:\n      1: [stop]\n      01: [play]\n", 7, "two scripts on frame 1"},
        BadCase{"    scripts:\n      2: [stop]\n", 6, "outside the timeline"},
        BadCase{"    scripts:\n      1:\n        - stop\n        - fly\n", 8, "unknown step \"fly\""},
        BadCase{"    scripts:\n      1:\n        - {goto_and_play: {on: a, to: 1, how: fast}}\n", 7, "unknown key \"how\""},
        BadCase{"    scripts:\n      1:\n        - {wire: {control: a, event: hover, handler: h}}\n", 7, "event"},
        BadCase{"    scripts:\n      1:\n        - {set_position: {on: a}}\n", 7, "needs x or y"},
        BadCase{"    picture:\n      - {rect: [0, 0, 5]}\n", 6, "a box is"},
        BadCase{"    picture:\n      - {rect: [0, 0, 5, 5], fill: \"#12345\"}\n", 6, "colour"},
        BadCase{"    picture:\n      - {rect: [0, 0, 5, 5], ellipse: [0, 0, 1, 1]}\n", 6, "a shape is one of"},
        BadCase{"    picture:\n      - {line: [[0, 0], [5, 5]], color: \"#ff0000\"}\n", 6, "color is only for text"},
        BadCase{"    picture:\n      - {ellipse: [0, 0, 5, 5], radius: 2}\n", 6, "radius is only for rect"},
        BadCase{"    place:\n      - {name: a, class: b, frames: [3, 4]}\n", 6, "outside the timeline"},
        BadCase{"    place:\n      - {name: a, class: b, at: [1]}\n", 6, "at must be [x, y]"},
        BadCase{"    kind: puppet\n", 5, "unknown kind"},
        BadCase{"    frames: 1\n  b:\n    kind: button\n    frames: 2\n", 8, "a button has no timeline"},
        BadCase{"    frames: 1\n    over: []\n", 6, "only a button"},
        BadCase{"    frames: &x 2\n    scripts: {1: [{play_sound: *x}]}\n", 6, "aliases"},
        BadCase{"    frames: [1\n", 6, ""},
        BadCase{"    frames: 2\n    frames: 3\n", 6, "key \"frames\" given twice"},
        BadCase{"    frames: 2\n    labels: {a: 1, a: 2}\n", 6, "label a given twice"},
        BadCase{"    handlers:\n      h: [stop]\n      h: [play]\n", 7, "handler h defined twice"},
        BadCase{"    frames: 1\n  main:\n    frames: 2\n", 6, "class main defined twice"},
        BadCase{"    scripts: {1: [{switch: n, cases: {1: [stop], 1: [play]}}]}\n", 5, "case 1 given twice"},
        // A file cut between class entries leaves placements of nothing.
        BadCase{"    place:\n      - {name: a, class: nowhere}\n", 6, "undefined class nowhere"},
        BadCase{"    scripts: {1: [{play_sound: it's}]}\n    picture: " + std::string(70, '[') + "\n", 6,
                "nesting too deep"},
        BadCase{"    picture:\n      - {text: a, box: [0, 0, 9, 9], size: 1e300}\n", 6, "size must be from 1 to 1000"},
        BadCase{"    picture:\n      - {text: a, box: [0, 0, 9, 9], size: -30}\n", 6, "size must be from 1 to 1000"},
        BadCase{"    picture:\n      - {rect: [0, 0, 9, 9], width: 1e9}\n", 6, "width must be from 0 to 1000"},
        BadCase{"    picture:\n      - {rect: [1e308, 0, 9, 9]}\n", 6, "x must be from -100000 to 100000"},
        BadCase{"    place: [{name: a, class: main, at: [1e308, -1e308]}]\n", 5, "x must be from -100000"},
        // Steps' positions keep the same bound; other numbers do not.
        BadCase{"    scripts: {1: [{set_position: {x: 1e300}}]}\n", 5, "a position must be from -100000 to 100000"},
        BadCase{"    scripts: {1: [{set_position: {y: -100001}}]}\n", 5, "a position must be from -100000"},
        BadCase{"    scripts: {1: [{line_to: {x: 0, y: 1e300}}]}\n", 5, "a position must be from -100000"},
        BadCase{"    scripts: {1: [{set: {field: n, number: 1e300}}, {set_position: {x: 1e300}}]}\n", 5,
                "a position must be"}),
    case_names::by_field(&BadCase::body));

// Lines are the lines an editor shows: U+2028, U+2029 and U+0085 inside
// quoted text end no line; "\r" alone or in "\r\n" ends one, and a syntax
// error stands on a line that agrees with the line its message names.
struct LineCase {
  // Becomes part of the test name, so it may hold only letters, digits and underscores.
  const char* name;
  std::string text;
  // Compared whole, unlike the part a BadCase gives, because a syntax error names two lines and
  // both must be right.
  const char* error;  // the first one
};
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class Lines : public ::testing::TestWithParam<LineCase> {};

TEST_P(Lines, AreTheLinesAnEditorShows) {
  auto r = read(GetParam().text);
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(r.errors[0], GetParam().error);
}

const std::string kPicture = "    picture: [{text: \"";
const std::string kBox = "\", box: [0, 0, 9, 9]}]\n";

INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        LineCase{"line_separator", kHead + kPicture + "a\u2028b" + kBox + "    frames: x\n",
                 "Content/t.yaml:6: frames must be a number, not \"x\""},
        LineCase{"paragraph_separator", kHead + std::string("    picture: [{text: 'a\u2029b\u2029c', box: [0, 0, 9, 9]}]\n    frames: x\n"),
                 "Content/t.yaml:6: frames must be a number, not \"x\""},
        LineCase{"next_line", kHead + kPicture + "a\u0085b" + kBox + "    frames: [1\n",
                 "Content/t.yaml:7: did not find expected ',' or ']' (while parsing a flow sequence on line 6)"},
        LineCase{"cr", "module: t\rroot: main\rclasses:\r  main:\r    frames: x\r",
                 "Content/t.yaml:5: frames must be a number, not \"x\""},
        LineCase{"cr_syntax", "module: t\rroot: main\rclasses:\r  main: [1,\r  b: c\r",
                 "Content/t.yaml:6: did not find expected ',' or ']' (while parsing a flow sequence on line 4)"},
        LineCase{"cr_control_character", "module: t\rroot: main\rclasses: \x01\r", "Content/t.yaml:3: not a text file"},
        LineCase{"cr_unclosed_quote", "module: t\rroot: \"main\rclasses: {}",
                 "Content/t.yaml:3: found unexpected end of stream (while scanning a quoted scalar on line 2)"},
        LineCase{"cr_and_line_separator", "module: t\rroot: \"a\u2028b\"\rclasses:\r  main: [1,\r  b: c\r",
                 "Content/t.yaml:6: did not find expected ',' or ']' (while parsing a flow sequence on line 4)"},
        LineCase{"crlf_and_line_separator", "module: t\r\nroot: \"a\u2028b\"\r\nclasses:\r\n  main: [1,\r\n  b: c\r\n",
                 "Content/t.yaml:6: did not find expected ',' or ']' (while parsing a flow sequence on line 4)"},
        LineCase{"crlf_syntax", "module: t\r\nroot: main\r\nclasses:\r\n  main: [1,\r\n  b: c\r\n",
                 "Content/t.yaml:6: did not find expected ',' or ']' (while parsing a flow sequence on line 4)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A key given twice is an error wherever it stands, even in an entry that
// is refused for another reason first.
TEST(ModuleReader, ReportsEveryKeyGivenTwice) {
  auto r = read(std::string(kHead) + "    frames: two\n    labels: {a: 1, a: 2}\n");
  ASSERT_FALSE(r.errors.empty());
  // rfind with position 0 tries only the start of the string, so this is a prefix test.
  EXPECT_EQ(r.errors.front().rfind("Content/t.yaml:5: frames must be a number", 0), 0u) << r.errors.front();
  // The same labels under a valid frames line are told as "label a given twice" in the table
  // above; here the wording is that of a repeated key.
  EXPECT_EQ(r.errors.back(), "Content/t.yaml:6: key \"a\" given twice");
}

TEST(ModuleReader, RejectsMissingRootAndUnknownTopKeys) {
  auto r = read("module: t\nroot: nowhere\nclasses:\n  main: {}\n");
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(r.errors[0], "Content/t.yaml:2: root class \"nowhere\" is not defined");
  r = read("module: t\nroot: main\nextra: 1\nclasses:\n  main: {}\n");
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(r.errors[0].rfind("Content/t.yaml:3: ", 0), 0u) << r.errors[0];
}

// One fault, one message: a class that failed is not reported again as the
// missing root.
TEST(ModuleReader, AFailedRootClassIsReportedOnce) {
  // Three ways for main to fail: a value out of range, a second definition and an unknown key.
  // After each of them root: main could look undefined, so exactly one error is asked for.
  for (const char* body : {"    frames: 0\n", "    frames: 1\n  main:\n    frames: 2\n", "    colour: red\n"}) {
    auto r = read(std::string(kHead) + body);
    ASSERT_EQ(r.errors.size(), 1u) << body << r.errors.back();
  }
}

// Hostile input: an error, never a crash, a hang or a blow-up.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Each repeat is told on its own line, once, as a key given twice; the
// first of them is the value read.
TEST(ModuleReader, TellsEachRepeatOfAKeyOnItsLine) {
  auto r = read(std::string(kHead) + "    picture:\n      - rect: [0, 0, 1, 1]\n" + repeat("        fill: \"#ff0000\"\n", 4));
  EXPECT_EQ(r.errors, (std::vector<std::string>{"Content/t.yaml:8: key \"fill\" given twice",
                                                 "Content/t.yaml:9: key \"fill\" given twice",
                                                 "Content/t.yaml:10: key \"fill\" given twice"}));
}

struct HostileCase {
  const char* name;
  // Given either as text or as a function that returns it; the test calls it to get the string.
  LazyText text;
};

class Hostile : public ::testing::TestWithParam<HostileCase> {};

// Asks only that no module comes back and that the first error names the file, whatever its line
// or wording, so one test serves every kind of broken input. A crash would end the test program
// itself.
TEST_P(Hostile, GivesAnErrorNeverACrash) {
  auto r = read(GetParam().text());
  EXPECT_FALSE(r.module) << GetParam().name;
  ASSERT_FALSE(r.errors.empty()) << GetParam().name;
  EXPECT_EQ(r.errors[0].rfind("Content/t.yaml:", 0), 0u) << r.errors[0];
}

std::string alias_bomb() {
  // Each script holds the one before it twice, so written out in full the stops double from line
  // to line: 2, 4, 8 and so on up to 2 to the 40th, about a million million, from some forty short
  // lines. A reader that expanded the aliases could not finish.
  std::string s = std::string(kHead) + "    frames: 40\n    scripts:\n      1: &s0 [stop, stop]\n";
  // Script i stands on frame i + 1, so the last one, 39, is on frame 40 and still inside the
  // timeline; no frame number gives a reason to refuse the text.
  for (int i = 1; i < 40; ++i)
    s += "      " + std::to_string(i + 1) + ": &s" + std::to_string(i) + " [{if: {flag: f}, then: *s" +
         std::to_string(i - 1) + ", else: *s" + std::to_string(i - 1) + "}]\n";
  return s;
}

// Prints the name alone, since some of the texts run to hundreds of thousands of characters.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// The binary text passes its length, 14, because it holds zero bytes, and a string built from the
// bare literal would end at the first. Its literal is split after \x7f because the E that follows
// would be read as a further hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, Hostile,
    ::testing::Values(
        HostileCase{"empty", ""}, HostileCase{"a scalar", "hello"}, HostileCase{"a list", "- 1\n- 2\n"},
        HostileCase{"deep flow nesting", [] { return std::string(kHead) + "    frames: " + repeat("[", 100000) + repeat("]", 100000) + "\n"; }},
        HostileCase{"deep block nesting", [] {
                      // Each key is indented one space more than the last, k0 by 2 and k2999 by
                      // 3001, so every key is the child of the one before.
                      std::string s = "module: t\nroot: main\nclasses:\n";
                      for (int i = 0; i < 3000; ++i) s += std::string(i + 2, ' ') + "k" + std::to_string(i) + ":\n";
                      return s;
                    }},
        HostileCase{"deep complex keys", [] { return repeat("? ", 50000) + "x\n"; }},
        HostileCase{"deep steps", [] {
                      // Each level opens a list and a mapping, so 100 levels mean 200 open
                      // brackets inside the mapping of scripts.
                      return std::string(kHead) + "    scripts: {1: " + repeat("[{if: {flag: a}, then: ", 100) + "[stop]" +
                             repeat("}]", 100) + "}\n";
                    }},
        HostileCase{"too large", [] {
                      // A shape line is 46 bytes long while the limit is divided by 40, so the
                      // text comes to about 1.15 times kMaxModuleFileSize.
                      return std::string(kHead) + "    picture:\n" +
                             repeat("      - {rect: [0, 0, 1, 1], fill: \"#000000\"}\n",
                                    static_cast<int>(engine::kMaxModuleFileSize / 40));
                    }},
        HostileCase{"many labels, the last given twice", [] {
                      // The repeat comes after 100000 different labels; comparing each label with
                      // all those before it would take about five billion steps.
                      std::string s = std::string(kHead) + "    frames: 1\n    labels: {";
                      for (int i = 0; i < 100000; ++i) s += "l" + std::to_string(i) + ": 1, ";
                      return s + "l0: 1}\n";
                    }},
        HostileCase{"truncated", std::string(kHead) + "    scripts:\n      1: [stop, {goto_and_play: {on: a, to"},
        HostileCase{"unclosed quote", std::string(kHead) + "    scripts: {1: [{play_sound: \"snd/a.mp3}]}\n"},
        HostileCase{"binary garbage", std::string("\x7f" "ELF\x02\x01\x01\x00\x00\xff\xfe\x00\x01", 14)},
        HostileCase{"invalid UTF-8", std::string(kHead) + "    frames: \xc3\x28\xff\n"},
        HostileCase{"alias bomb", alias_bomb},
        HostileCase{"a class that is not a mapping", std::string(kHead) + "    - 1\n"},
        HostileCase{"keys that are lists", "module: t\nroot: main\nclasses:\n  ? [a, b]\n  : {frames: 1}\n"},
        HostileCase{"wrong types everywhere",
                    "module: [1, 2]\nroot: {a: b}\nclasses:\n  m: 5\n  n: {frames: -3, labels: [1], place: {a: 1}}\n"}),
    case_names::ByName());

}  // namespace
