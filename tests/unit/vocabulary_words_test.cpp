// The vocabulary's word pages, read from the module source as the player
// reads it (kinds expanded): every page's buttons, handlers and wiring, and
// the word list they make together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "engine/definition.h"
#include "engine/module_reader.h"
#include "runtime/runtime.h"

namespace {

// Both ends count, and numbers in without are left out: range(18, 97, {48}) gives 79 numbers. When
// from is greater than to the result is empty.
std::vector<int> range(int from, int to, std::set<int> without = {}) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n)
    if (!without.count(n)) out.push_back(n);
  return out;
}

// Keeps the parts in the order given and drops no duplicates; the sets built by prefixed take care
// of those.
std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// extra comes by value and grows into the result. It is the place for names the numbers cannot
// make: to_string pads nothing and adds no second part, so button_0001 and button_68_1 have to be
// spelled out.
std::set<std::string> prefixed(const std::string& prefix, const std::vector<int>& numbers,
                               std::set<std::string> extra = {}) {
  for (int n : numbers) extra.insert(prefix + std::to_string(n));
  return extra;
}

// What one page must hold. The three members have to agree in size, since each word has one button
// and one handler: for movi_1_16, 11 + 39 + 30 = 80 words, 79 numbered buttons and button_68_1,
// and 90 handler numbers less 10.
struct PageRule {
  std::string cls;
  std::map<char, int> letters;  // words per initial letter on this page
  std::set<std::string> buttons;
  std::set<std::string> handlers;
};

// The table is built once, on the first call. Its order matters: all_words follows it, and the
// alphabetical test compares the last word of a page with the first of the next.
const std::vector<PageRule>& page_rules() {
  const std::string b = "button_", h = "fl_ClickToPlayStopSound_";
  static const std::vector<PageRule> rules = {
      {"movi_1_16", {{'a', 11}, {'b', 39}, {'c', 30}},
       prefixed(b, range(18, 97, {48}), {"button_68_1"}),
       prefixed(h, range(2, 91, {5, 7, 8, 9, 10, 32, 35, 38, 47, 48}))},
      {"movi_2_18", {{'d', 19}, {'e', 15}, {'f', 25}, {'g', 14}}, prefixed(b, range(98, 170)),
       prefixed(h, range(92, 164))},
      {"movi_3_36", {{'g', 8}, {'h', 25}, {'i', 3}, {'j', 4}, {'k', 2}}, prefixed(b, range(81, 122)),
       prefixed(h, join({range(166, 172), range(189, 207), range(214, 229)}))},
      {"movi_33acopy2_37", {{'l', 19}, {'m', 17}, {'n', 11}, {'o', 7}}, prefixed(b, range(115, 168)),
       prefixed(h, range(225, 283, {255, 256, 257, 269, 270}))},
      {"movi_33copy_38", {{'p', 24}, {'q', 2}, {'r', 15}, {'s', 26}},
       prefixed(b, join({range(169, 209), range(243, 265), {270, 272, 280}})),
       prefixed(h, join({range(284, 316), range(318, 325), range(359, 367), range(369, 381), {386, 389, 397, 459}}))},
      {"movi_4_39", {{'s', 30}, {'t', 26}, {'u', 6}}, prefixed(b, range(281, 341), {"button_0001"}),
       prefixed(h, join({range(398, 458), {460}}))},
      {"movi_5_40", {{'v', 4}, {'w', 21}, {'y', 5}, {'z', 3}}, prefixed(b, range(210, 242)),
       prefixed(h, range(326, 358))},
  };
  return rules;
}

// One word button as the page wires it.
struct Word {
  std::string button, handler, flag, channel, file, name;
  // Needed to tell words apart, because button names come back on other pages: button_98 is on
  // both movi_2_18 and movi_3_36.
  std::string page;
};

std::string lower(std::string s) {
  // The cast to unsigned char comes first because tolower is undefined for a negative char.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The last underscore and what follows it, so "fl_ClickToPlayStopSound_334" gives "_334". The name
// must hold an underscore, as substr throws when rfind finds none.
std::string suffix(const std::string& handler) { return handler.substr(handler.rfind('_')); }

// Searches the steps and, by recursion, the branches nested in them, so a stop inside an If is
// found too. Flip counts as well, since a handler that flips its flag would not play on every
// click.
bool steps_stop_sound(const engine::Script& script) {
  for (auto& s : script) {
    if (s.op == engine::Op::StopAll || s.op == engine::Op::StopSound || s.op == engine::Op::Flip) return true;
    bool nested = false;
    // The visit cannot be left early, so the result is gathered in nested; once it is true, the
    // remaining branches are no longer searched.
    engine::for_each_nested(s, [&](const engine::Script& branch) { nested = nested || steps_stop_sound(branch); });
    if (nested) return true;
  }
  return false;
}

class VocabularyWords : public ::testing::Test {
 protected:
  // The module is read once and shared by the tests of this suite, which only look at it. The
  // kinds must be registered before the read that uses them. Each read error becomes a failure
  // here, and the module may still be null afterwards, which page_words and the first test check.
  static void SetUpTestSuite() {
    std::ifstream in(std::string(COURSE_SOURCE_DIR) + "/vocabulary/vocabulary.yaml");
    std::stringstream text;
    text << in.rdbuf();
    engine::KindRegistry kinds;
    runtime::register_runtime(kinds);
    engine::ReadResult r = engine::read_module(text.str(), "vocabulary.yaml", kinds);
    for (auto& e : r.errors) ADD_FAILURE() << e;
    module_ = r.module;
  }
  static void TearDownTestSuite() { module_.reset(); }

  // The words of one page in its wiring order, each checked on the way:
  // frame 1 holds only pairs of (wire a button's click, set its flag true),
  // and each handler plays its one file into its channel while its flag holds.
  static std::vector<Word> page_words(const PageRule& rule) {
    // ASSERT macros need a function returning void, so a page that cannot be read adds a failure
    // and returns no words.
    std::vector<Word> words;
    const engine::ClassDef* page = module_ ? module_->find(rule.cls) : nullptr;
    if (!page) {
      ADD_FAILURE() << "no page class " << rule.cls;
      return words;
    }
    EXPECT_EQ(page->frames, 1) << rule.cls;
    EXPECT_EQ(page->scripts.size(), 1u) << rule.cls << ": one frame script";
    auto it = page->scripts.find(1);
    if (it == page->scripts.end()) {
      ADD_FAILURE() << rule.cls << " has no frame 1 script";
      return words;
    }
    const engine::Script& script = it->second;
    EXPECT_EQ(script.size() % 2, 0u) << rule.cls;
    // Steps are taken two at a time. The bound i + 1 keeps a lone last step from being read as
    // half a pair; the check for an even size has already reported it.
    for (size_t i = 0; i + 1 < script.size(); i += 2) {
      const engine::Step& wire = script[i];
      const engine::Step& set = script[i + 1];
      if (wire.op != engine::Op::Wire || set.op != engine::Op::Set) {
        ADD_FAILURE() << rule.cls << ": step " << i << " is not a wiring followed by its flag";
        continue;
      }
      // Channel, file and name stay empty until the handler's playback step is read below.
      Word w{wire.path, wire.handler, set.field, "", "", "", rule.cls};
      EXPECT_EQ(wire.event, engine::Event::Click) << w.button;
      EXPECT_EQ(w.handler.rfind("fl_ClickToPlayStopSound_", 0), 0u) << w.handler;
      // The parts of one word share a number: handler fl_ClickToPlayStopSound_334 goes with flag
      // fl_ToPlay_334 and channel fl_SC_334.
      EXPECT_EQ(w.flag, "fl_ToPlay" + suffix(w.handler)) << w.button;
      EXPECT_TRUE(set.path.empty()) << w.button;
      EXPECT_TRUE(std::holds_alternative<bool>(set.value) && std::get<bool>(set.value)) << w.flag;

      auto h = page->handlers.find(w.handler);
      // The order of these tests matters: the size is known before the first step is read, and the
      // step is known to be an If before its extras are. Past this point the condition can be
      // dereferenced and then_steps[0] exists. A handler that fails is skipped, so its word is
      // also absent from the list.
      if (h == page->handlers.end() || h->second.size() != 1 || h->second[0].op != engine::Op::If ||
          !h->second[0].extras().condition || h->second[0].extras().then_steps.size() != 1) {
        ADD_FAILURE() << rule.cls << ": " << w.handler << " is not one flag test around one playback";
        continue;
      }
      const engine::StepExtras& test = h->second[0].extras();
      EXPECT_EQ(test.condition->kind, engine::Condition::Kind::Flag) << w.handler;
      EXPECT_EQ(test.condition->field, w.flag) << w.handler;
      EXPECT_FALSE(test.condition->negate) << w.handler;
      EXPECT_TRUE(test.else_steps.empty()) << w.handler;
      EXPECT_FALSE(steps_stop_sound(h->second)) << w.handler << " stops a sound or changes its flag";
      const engine::Step& play = test.then_steps[0];
      EXPECT_EQ(play.op, engine::Op::PlaySound) << w.handler;
      w.file = play.file;
      w.channel = play.field;
      EXPECT_EQ(w.channel, "fl_SC" + suffix(w.handler)) << w.handler;
      // "snd/" and ".mp3" take four characters each, so a size above 8 leaves at least one for the
      // name: "snd/read.mp3" has 12, and substr(4, 4) gives "read". A file of another form leaves
      // the name empty, but the word still joins the list.
      if (w.file.rfind("snd/", 0) == 0 && w.file.size() > 8 && w.file.ends_with(".mp3"))
        w.name = w.file.substr(4, w.file.size() - 8);
      else
        ADD_FAILURE() << w.handler << " plays \"" << w.file << "\", not snd/NAME.mp3";
      words.push_back(w);
    }
    return words;
  }

  // Runs the checks of page_words again at each call, so one badly wired button is reported by
  // every test that asks for the list.
  static std::vector<Word> all_words() {
    std::vector<Word> all;
    for (auto& rule : page_rules()) {
      auto words = page_words(rule);
      all.insert(all.end(), words.begin(), words.end());
    }
    return all;
  }

  static inline std::shared_ptr<const engine::Module> module_;
};

TEST_F(VocabularyWords, EachPageWiresExactlyItsButtonsToItsHandlers) {
  for (auto& rule : page_rules()) {
    SCOPED_TRACE(rule.cls);
    auto words = page_words(rule);
    // Multisets keep repeated names, so a set made from one is smaller when a button or handler is
    // wired twice. Comparing only the sets with the rule would hide that.
    std::multiset<std::string> buttons, handlers;
    for (auto& w : words) buttons.insert(w.button), handlers.insert(w.handler);
    // Each button wired once, each handler serving one button.
    EXPECT_EQ(std::set<std::string>(buttons.begin(), buttons.end()).size(), buttons.size());
    EXPECT_EQ(std::set<std::string>(handlers.begin(), handlers.end()).size(), handlers.size());
    EXPECT_EQ(std::set<std::string>(buttons.begin(), buttons.end()), rule.buttons);
    EXPECT_EQ(std::set<std::string>(handlers.begin(), handlers.end()), rule.handlers);

    // The page holds buttons only, exactly the wired ones, and no handler is left unwired.
    const engine::ClassDef* page = module_ ? module_->find(rule.cls) : nullptr;
    // Fatal, because the lines below dereference the page and, through it, rely on the module
    // being there.
    ASSERT_NE(page, nullptr);
    std::set<std::string> placed;
    for (auto& p : page->placements) {
      placed.insert(p.instance);
      const engine::ClassDef* cls = module_->find(p.class_name);
      ASSERT_NE(cls, nullptr) << p.class_name;
      EXPECT_EQ(cls->type, engine::ClassType::Button) << p.instance;
    }
    EXPECT_EQ(placed, rule.buttons);
    // The wired names were found among the page's handlers and equal the rule's set, so an equal
    // count leaves no room for an extra handler.
    EXPECT_EQ(page->handlers.size(), rule.handlers.size());
  }
}

TEST_F(VocabularyWords, EveryButtonShowsItsWordWithBlanksForUnderscores) {
  for (auto& w : all_words()) {
    // A word exists only if its page was found, so neither the module nor the page is null here.
    const engine::ClassDef* page = module_->find(w.page);
    std::string shown = w.name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    bool found = false;
    for (auto& p : page->placements) {
      if (p.instance != w.button) continue;
      const engine::ClassDef* cls = module_->find(p.class_name);
      for (auto& shape : cls->picture)
        found = found || (shape.type == engine::ShapeType::Text && shape.text == shown);
    }
    EXPECT_TRUE(found) << w.page << "." << w.button << " does not show \"" << shown << "\"";
  }
}

TEST_F(VocabularyWords, TheListIsAlphabeticalWithItsLetterCountsAndPageSplits) {
  auto words = all_words();
  // The sum of the seven pages: 80 + 73 + 42 + 54 + 67 + 62 + 33.
  ASSERT_EQ(words.size(), 411u);
  // Neighbours must be strictly in order, so a repeated word fails too. Lowering the case puts
  // Wednesday among the other w words, and an underscore sorts before the letters, so a phrase
  // comes ahead of a longer single word with the same beginning.
  for (size_t i = 1; i < words.size(); ++i)
    EXPECT_LT(lower(words[i - 1].name), lower(words[i].name)) << "out of order: " << words[i - 1].name << ", "
                                                              << words[i].name;
  std::map<char, int> total;
  for (auto& rule : page_rules()) {
    std::map<char, int> on_page;
    for (auto& w : words)
      if (w.page == rule.cls && !w.name.empty()) ++on_page[static_cast<char>(std::tolower(w.name[0]))];
    // The maps must match entirely, so a letter the rule does not list fails even with a single
    // word.
    EXPECT_EQ(on_page, rule.letters) << rule.cls;
    for (auto& [letter, n] : on_page) total[letter] += n;
  }
  // The letters g and s run over two pages: 14 + 8 and 26 + 30.
  EXPECT_EQ(total['g'], 22);
  EXPECT_EQ(total['s'], 56);
  EXPECT_EQ(total.count('x'), 0u);
}

TEST_F(VocabularyWords, FileNamesFollowTheNamingRule) {
  auto words = all_words();
  std::set<std::string> files, folded;
  int phrases = 0;
  std::vector<std::string> capitalised;
  for (auto& w : words) {
    files.insert(w.file);
    folded.insert(lower(w.file));
    const std::string& n = w.name;
    if (n.find('_') != std::string::npos) ++phrases;
    if (n != lower(n)) capitalised.push_back(n);
    bool letters_only = !n.empty();
    for (char c : n) letters_only = letters_only && (std::isalpha(static_cast<unsigned char>(c)) || c == '_');
    EXPECT_TRUE(letters_only) << "\"" << w.file << "\" holds a blank, an apostrophe, a digit or another sign";
    // The test for empty comes first, as front and back may not be called on an empty string.
    EXPECT_TRUE(!n.empty() && n.front() != '_' && n.back() != '_' && n.find("__") == std::string::npos)
        << "\"" << w.file << "\": an underscore stands between two words";
  }
  EXPECT_EQ(phrases, 41);
  EXPECT_EQ(capitalised, std::vector<std::string>{"Wednesday"});
  EXPECT_EQ(files.size(), 411u) << "two buttons open the same file";
  // Names that differ only in case would be one file on a file system that ignores case.
  EXPECT_EQ(folded.size(), 411u) << "two files differ only in case";
}

TEST_F(VocabularyWords, FilesThatLessonsShareAreWhereTheyBelong) {
  auto words = all_words();
  // Compares the file name exactly, case included. The pointer leads into words, which must stay
  // unchanged while it is used.
  auto find = [&](const std::string& file) -> const Word* {
    for (auto& w : words)
      if (w.file == file) return &w;
    return nullptr;
  };
  const Word* wednesday = find("snd/Wednesday.mp3");
  ASSERT_NE(wednesday, nullptr);
  // The page rules compare sets of names and would not notice two buttons with swapped handlers;
  // this pins one whole pairing.
  EXPECT_EQ(wednesday->page, "movi_5_40");
  EXPECT_EQ(wednesday->button, "button_218");
  EXPECT_EQ(wednesday->handler, "fl_ClickToPlayStopSound_334");
  EXPECT_EQ(find("snd/wednesday.mp3"), nullptr);
  EXPECT_NE(find("snd/read.mp3"), nullptr);
  // The odd button names are wired like all the others.
  bool named_68_1 = false, named_0001 = false;
  // The page is compared along with the button, so the same name on another page would not do.
  for (auto& w : words) {
    named_68_1 = named_68_1 || (w.page == "movi_1_16" && w.button == "button_68_1");
    named_0001 = named_0001 || (w.page == "movi_4_39" && w.button == "button_0001");
  }
  EXPECT_TRUE(named_68_1);
  EXPECT_TRUE(named_0001);
}

}  // namespace
