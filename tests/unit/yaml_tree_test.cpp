// The YAML tree: what it keeps of a document (kinds, text, quoting, lines,
// entry order), lookups and their lines, duplicate keys, and hostile input
// refused with a line and a message, never a crash.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/yaml_tree.h"
#include "tests/unit/case_names.h"
#include "tests/unit/lazy_text.h"

namespace {

namespace yaml = engine::yaml;

// A node as text: scalars as written (quoted ones in double quotes), <null>
// for null, each node followed by @line.
std::string show(const yaml::Node& n) {
  std::string out;
  if (n.IsNull()) {
    out = "<null>";
  } else if (n.IsScalar()) {
    out = n.quoted() ? "\"" + n.Scalar() + "\"" : n.Scalar();
  } else if (n.IsSequence()) {
    out = "[";
    for (yaml::Node e : n) out += (out.size() > 1 ? ", " : "") + show(e);
    out += "]";
  } else if (n.IsMap()) {
    out = "{";
    for (auto it = n.begin(); it != n.end(); ++it) out += (out.size() > 1 ? ", " : "") + show(it->first) + ": " + show(it->second);
    out += "}";
  } else {
    return "absent@" + std::to_string(n.line());
  }
  return out + "@" + std::to_string(n.line());
}

struct TreeCase {
  const char* name;
  const char* yaml;
  const char* tree;
};

class Tree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(Tree, KeepsKindsTextQuotingLinesAndOrder) {
  yaml::Parsed p = yaml::parse(GetParam().yaml);
  EXPECT_EQ(show(p.root), GetParam().tree) << GetParam().yaml;
}

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Table, Tree,
    ::testing::Values(
        // Block style: a mapping is on the line of its first key, a sequence on its first "-".
        TreeCase{"block mapping and sequence", "a: 1\nb:\n  c: x\n  d: y\ne:\n  - p\n  - q: r\n    s: t\n",
                 "{a@1: 1@1, b@2: {c@3: x@3, d@4: y@4}@3, e@5: [p@6, {q@7: r@7, s@8: t@8}@7]@6}@1"},
        TreeCase{"block sequence after a comment", "# a comment\n\nkey:\n- 1\n-\n  - 2\n", "{key@3: [1@4, [2@6]@6]@4}@3"},
        // Flow style: a collection is on the line of its bracket.
        TreeCase{"flow over several lines", "{a: 1,\n b: [x,\n  y], c: {}}\n", "{a@1: 1@1, b@2: [x@2, y@3]@2, c@3: {}@3}@1"},
        TreeCase{"flow inside block", "- {name: a, at: [1, 2]}\n- [k: v]\n",
                 "[{name@1: a@1, at@1: [1@1, 2@1]@1}@1, [{k@2: v@2}@2]@2]@1"},
        // Quoted: single, double, literal, folded, and the "!" tag; other tags are ignored.
        TreeCase{"quoting and tags", "a: \"1\"\nb: '2'\nc: 3\nd: |\n  lit\ne: >\n  fold\n  ed\nf: ! 4\ng: !!str 5\nh: !own 6\n",
                 "{a@1: \"1\"@1, b@2: \"2\"@2, c@3: 3@3, d@4: \"lit\n\"@4, e@6: \"fold ed\n\"@6, f@9: \"4\"@9, "
                 "g@10: 5@10, h@11: 6@11}@1"},
        // Nulls: plain and untagged only; an empty value is on its key's line.
        TreeCase{"nulls", "a:\nb: ~\nc: null\nd: Null\ne: NULL\nf: \"\"\ng: nil\nh: !!str ~\ni: ! \nj: nULL\n",
                 "{a@1: <null>@1, b@2: <null>@2, c@3: <null>@3, d@4: <null>@4, e@5: <null>@5, f@6: \"\"@6, g@7: nil@7, "
                 "h@8: ~@8, i@9: \"\"@9, "
                 "j@10: nULL@10}@1"},
        TreeCase{"nulls in a sequence", "- \n- ~\n", "[<null>@1, <null>@2]@1"},
        // Anchors are ignored; plain scalars over several lines are folded.
        TreeCase{"anchors and folded plain scalars", "a: &x 1\nb: &y\n  c: two\n    words\n",
                 "{a@1: 1@1, b@2: {c@3: two words@3}@2}@1"},
        // A key that is a collection.
        TreeCase{"a collection as a key", "? [a, b]\n: v\n", "{[a@1, b@1]@1: v@2}@1"},
        // Roots that are not mappings, and files with no document.
        TreeCase{"a scalar root", "hello\n", "hello@1"},
        TreeCase{"a root between document markers", "--- [1]\n...\n", "[1@1]@1"},
        TreeCase{"an empty file", "", "<null>@0"}, TreeCase{"only a comment", "# nothing\n\n", "<null>@0"},
        TreeCase{"an empty document", "---\n", "<null>@2"}),
    case_names::ByName());

TEST(YamlTree, LooksUpKeysAndIndicesAndAbsentNodesKeepTheLineLookedIn) {
  yaml::Parsed p = yaml::parse("top: 1\nentries:\n  - {name: a}\n  - name: b\n    1: plain\n    \"1\": quoted\n    ~: x\n");
  yaml::Node entries = p.root["entries"];
  ASSERT_TRUE(entries.IsSequence());
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]["name"].Scalar(), "a");
  EXPECT_EQ(entries[1]["name"].line(), 4);
  // "1" and 1 are the same key by text: the first entry wins.
  EXPECT_EQ(entries[1]["1"].Scalar(), "plain");
  EXPECT_EQ(entries[1].size(), 4u);
  // A null key is no text: neither "" nor "~" finds it.
  EXPECT_FALSE(entries[1][""]);
  EXPECT_FALSE(entries[1]["~"]);

  struct Absent {
    yaml::Node node;
    int line;
  } absent[] = {
      {entries[0]["button"], 3},          // a missing key: the line of the mapping
      {entries[1]["button"], 4},          // a block mapping is on its first key's line
      {entries[2], 3},                    // past the end: the line of the sequence
      {entries["name"], 3},               // a key looked up in a sequence
      {p.root["top"][0], 1},              // an index into a scalar
      {p.root["none"]["deeper"][3], 1},   // lookups in absent nodes keep the first line
      {yaml::Node(), 0},
  };
  for (const Absent& a : absent) {
    EXPECT_FALSE(a.node);
    EXPECT_FALSE(a.node.IsDefined() || a.node.IsNull() || a.node.IsScalar() || a.node.IsMap() || a.node.IsSequence());
    EXPECT_EQ(a.node.Scalar(), "");
    EXPECT_EQ(a.node.size(), 0u);
    EXPECT_EQ(a.node.begin(), a.node.end());
    EXPECT_EQ(a.node.line(), a.line);
  }
}

TEST(YamlTree, IteratesSequencesAndMapsInFileOrder) {
  yaml::Parsed p = yaml::parse("m: {z: 1, a: 2, z: 3}\ns: [x, y, z]\ne: []\nt: text\n");
  std::string keys;
  for (auto it = p.root["m"].begin(); it != p.root["m"].end(); it++) keys += it->first.Scalar() + it->second.Scalar();
  EXPECT_EQ(keys, "z1a2z3");  // duplicates included, in place
  std::string items;
  for (yaml::Node e : p.root["s"]) items += e.Scalar();
  EXPECT_EQ(items, "xyz");
  for (const yaml::Entry& e : p.root["m"]) EXPECT_FALSE(e);  // a map's entries are first and second
  EXPECT_EQ(std::distance(p.root["s"].begin(), p.root["s"].end()), 3);
  EXPECT_EQ(p.root["e"].begin(), p.root["e"].end());
  EXPECT_EQ(p.root["t"].begin(), p.root["t"].end());
}

TEST(YamlTree, RecordsDuplicateKeysInFileOrder) {
  std::string wide = "wide:\n";
  for (int i = 0; i < 40; ++i) wide += "  k" + std::to_string(i % 30) + ": " + std::to_string(i) + "\n";
  struct Case {
    std::string yaml;
    std::vector<std::pair<std::string, int>> duplicates;
  } cases[] = {
      {"a: 1\nb: 2\n", {}},
      {"a: 1\nb: {x: 1, x: 2}\na: 3\n", {{"x", 2}, {"a", 3}}},
      {"1: a\n\"1\": b\n'1': c\n", {{"1", 2}, {"1", 3}}},  // keys compare by text
      {"? [a]\n: 1\n? [a]\n: 2\n~: 3\n~: 4\n", {}},         // null and collection keys never
      {wide, {{"k0", 32}, {"k1", 33}, {"k2", 34}, {"k3", 35}, {"k4", 36}, {"k5", 37}, {"k6", 38}, {"k7", 39},
              {"k8", 40}, {"k9", 41}}},
  };
  for (const Case& c : cases) {
    yaml::Parsed p = yaml::parse(c.yaml);
    std::vector<std::pair<std::string, int>> got;
    for (const yaml::Duplicate& d : p.duplicates) got.push_back({d.key, d.line});
    EXPECT_EQ(got, c.duplicates) << c.yaml;
  }
  yaml::Parsed p = yaml::parse("a: 1\nb:\n  x: 1\n  x: 2\n");
  ASSERT_EQ(p.duplicates.size(), 1u);
  EXPECT_EQ(p.duplicates[0].map.line(), 3);  // the mapping that holds it
  EXPECT_EQ(p.root["b"]["x"].Scalar(), "1");  // a lookup finds the first
}

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

std::string deep_block(int levels) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += std::string(2 * i, ' ') + "k:\n";
  return s;
}

struct BadCase {
  const char* name;
  LazyText yaml;
  int line;
  const char* message;
};

class Refuses : public ::testing::TestWithParam<BadCase> {};

TEST_P(Refuses, WithLineAndMessage) {
  const BadCase& c = GetParam();
  try {
    yaml::parse(c.yaml());
    ADD_FAILURE() << c.name << " was read";
  } catch (const yaml::ParseError& e) {
    EXPECT_EQ(e.line, c.line) << c.name << ": " << e.message;
    EXPECT_NE(e.message.find(c.message), std::string::npos) << c.name << ": " << e.message;
  }
}

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Table, Refuses,
    ::testing::Values(
        BadCase{"alias", "a: &x 1\nb: [1, *x]\n", 2, "aliases (*name) are not allowed in module files"},
        BadCase{"two documents", "a: 1\n---\nb: 2\n", 2, "more than one document"},
        BadCase{"unclosed flow", "a: 1\nb: [1\n", 3, "did not find expected ',' or ']'"},
        BadCase{"unclosed flow at the end", "a: 1\nb: [1", 2, "did not find expected ',' or ']'"},
        BadCase{"unclosed quote", "a: \"x\nb: 2\n", 3, "quoted scalar"},
        BadCase{"bad indentation", "a: 1\n b: 2\n", 2, "mapping values are not allowed"},
        BadCase{"NUL byte", std::string("a: 1\nb: \0\n", 10), 2, "not a text file"},
        BadCase{"invalid UTF-8", "a: 1\n\nb: \xc3\x28\xff\n", 3, "not a text file"},
        BadCase{"binary", std::string("\x7f" "ELF\x02\x01\x01\x00\x00\xff\xfe\x00\x01", 14), 1, "not a text file"},
        BadCase{"UTF-16 mark", std::string("\xff\xfe" "a\0:\0 \0" "1\0", 10), 1, "a UTF-16 file: save it as UTF-8"},
        BadCase{"UTF-16 big-endian mark", std::string("\xfe\xff" "\0a\0:\0 \0" "1", 10), 1, "a UTF-16 file: save it as UTF-8"},
        BadCase{"UTF-16 without a mark", std::string("a\0:\0 \0" "1\0\n\0b\0:\0 \0" "2\0\n\0", 20), 1,
                "a UTF-16 file: save it as UTF-8"},
        BadCase{"UTF-16 big-endian without a mark", std::string("\0a\0:\0 \0" "1\0\n", 10), 1,
                "a UTF-16 file: save it as UTF-8"},
        BadCase{"deep flow", [] { return repeat("[", 100000) + repeat("]", 100000); }, 1, "nesting too deep"},
        BadCase{"one level too deep", [] { return repeat("[", yaml::kMaxDepth + 1) + repeat("]", yaml::kMaxDepth + 1); }, 1,
                "nesting too deep"},
        BadCase{"deep block", [] { return deep_block(3000); }, yaml::kMaxDepth + 1, "nesting too deep"},
        BadCase{"deep complex keys", [] { return repeat("? ", 50000) + "x\n"; }, 1, "nesting too deep"},
        BadCase{"too many nodes", [] { return "- [" + repeat("0,", yaml::kMaxNodes) + "]\n"; }, 1, "module too large"}),
    case_names::ByName());

TEST(YamlTree, TakesNestingUpToTheBound) {
  yaml::Parsed flow = yaml::parse(repeat("[", yaml::kMaxDepth) + repeat("]", yaml::kMaxDepth));
  EXPECT_TRUE(flow.root.IsSequence());
  yaml::Parsed block = yaml::parse(deep_block(yaml::kMaxDepth) + std::string(2 * yaml::kMaxDepth, ' ') + "leaf\n");
  yaml::Node n = block.root;
  for (int i = 0; i < yaml::kMaxDepth; ++i) n = n["k"];
  EXPECT_EQ(n.Scalar(), "leaf");
  EXPECT_EQ(n.line(), yaml::kMaxDepth + 1);
}

}  // namespace
