// The layout check plays small lessons and reports what covers their words.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/layout_check.h"
#include "check/stage_layout.h"
#include "tests/unit/hostile_files.h"

namespace {

// A two-slide lesson whose slide 1 places a page drawing `picture`, and
// `place` more; `extra` adds classes after the page's.
std::string lesson(const std::string& name, const std::string& picture, const std::string& extra = "",
                   const std::string& place = "") {
  return "module: " + name + "\nroot: main\nclasses:\n  main:\n    kind: lesson\n    title: \"" + name +
         "\"\n    skeleton: T2\n    slides:\n      - {previous: hidden, next: shown}\n"
         "      - {previous: shown, next: hidden}\n    place:\n"
         "      - {class: page, name: page, slides: [1], at: [0, 0]}\n" +
         place + "  page:\n    picture:\n" + picture + extra;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A reveal whose one button, captioned `caption`, stands at the card's origin.
std::string number_card(const std::string& caption) {
  return "  card:\n    kind: reveal\n    stops: []\n    hide_self: true\n    buttons:\n"
         "      - {button: b1, handler: fl_ClickToGoToAndPlayFromFrame, caption: \"" + caption +
         "\", at: [0, 0], size: [40, 40], start: ans, answer: {at: [300, 40], word: \"one\"}}\n";
}

struct Case {
  const char* module;
  std::string file;
  const char* reported;  // what its one report says, or null for a clean page
  // Where it is reported, if checked: the line holding these words, or for
  // "class NAME" that class's entry (its first key, the line after its
  // name), which the lesson's placements report.
  const char* at = nullptr;
};

// The line of the file that holds `what`, counted from 1.
int line_holding(const std::string& file, const std::string& what) {
  size_t at = file.find(what);
  if (at == std::string::npos) return 0;
  return 1 + static_cast<int>(std::count(file.begin(), file.begin() + static_cast<long>(at), '\n'));
}

int line_reported(const std::string& file, const std::string& at) {
  if (at.rfind("class ", 0) == 0) return line_holding(file, "  " + at.substr(6) + ":\n") + 1;
  return line_holding(file, at);
}

// A button drawn as a card, captioned `caption` (none when empty).
std::string card_class(const std::string& name, const std::string& caption) {
  std::string out = "  " + name + ":\n    kind: button\n    picture:\n"
                    "      - {rect: [0, 0, 100, 40], fill: \"#d6eaf8\", stroke: \"#1f5fa8\", width: 2}\n";
  if (!caption.empty()) out += "      - {text: \"" + caption + "\", box: [0, 6, 100, 28], size: 18}\n";
  return out;
}

TEST(LayoutCheck, ReportsWhatMakesAPageUnreadableAndNothingOnACleanPage) {
  const std::string panel = "      - {rect: [100, 100, 600, 300], fill: \"#ffffff\", stroke: \"#333333\", width: 2}\n";
  const std::string aside = "      - {text: \"Look\", box: [300, 480, 200, 30], size: 20}\n";  // clear of all else
  const std::vector<Case> cases = {
      {"clean", lesson("clean", panel + "      - {text: \"Look and say.\", box: [120, 120, 560, 40], size: 24}\n"),
       nullptr},
      // The Next arrow stands at 760, 566.
      {"under_next", lesson("under_next", "      - {text: \"Hidden words\", box: [720, 552, 80, 28], size: 16}\n"),
       "under_next, slide 1: nxt_btn covers \"Hidden words\" of page"},
      {"off_stage", lesson("off_stage", "      - {text: \"Far to the right\", box: [700, 200, 300, 40], size: 24, "
                                        "align: left}\n"),
       "off_stage, slide 1: \"Far to the right\" of page runs off the stage"},
      {"out_of_panel",
       lesson("out_of_panel", panel + "      - {text: \"Past the edge\", box: [560, 200, 220, 40], size: 24, "
                                      "align: left}\n"),
       "out_of_panel, slide 1: \"Past the edge\" of page runs out of its panel"},
      // A tick shown by a click lands on the word beside the button.
      {"mark_over",
       lesson("mark_over", "      - {text: \"apple\", box: [300, 280, 200, 40], size: 30}\n",
              "  card:\n    kind: reveal\n    stops: []\n    buttons:\n"
              "      - {button: b1, handler: fl_ClickToGoToAndPlayFromFrame, caption: \"?\", at: [0, 0], size: [40, 40],"
              " start: ans, answer: {at: [300, 40], mark: tick}}\n",
              "      - {class: card, name: card, slides: [1], at: [100, 260]}\n"),
       "mark_over, slide 1 answered: card.ans covers \"apple\" of page"},
      // A number button over the number it leaves behind when it hides
      // stands for it; over another word it hides that word.
      {"echoed", lesson("echoed", "      - {text: \"1\", box: [100, 262, 40, 36], size: 20}\n", number_card("1"),
                        "      - {class: card, name: card, slides: [1], at: [100, 260]}\n"),
       nullptr},
      {"hidden", lesson("hidden", "      - {text: \"9\", box: [100, 262, 40, 36], size: 20}\n", number_card("1"),
                        "      - {class: card, name: card, slides: [1], at: [100, 260]}\n"),
       "hidden, slide 1: card.b1 covers \"9\" of page"},
      // A panel that is no control over the words of the page beneath it.
      {"panel_over",
       lesson("panel_over", "      - {text: \"Read me\", box: [100, 100, 300, 40], size: 24}\n",
              "  sheet:\n    picture:\n      - {rect: [0, 0, 200, 60], fill: \"#fff3c4\"}\n",
              "      - {class: sheet, name: sheet, slides: [1], at: [150, 90]}\n"),
       "panel_over, slide 1: sheet covers \"Read me\" of page", "class sheet"},
      // Two cards side by side that lie 40 px over each other.
      {"cards_overlap", lesson("cards_overlap", aside, card_class("face", ""),
                               "      - {class: face, name: left, slides: [1], at: [100, 300]}\n"
                               "      - {class: face, name: right, slides: [1], at: [160, 300]}\n"),
       "cards_overlap, slide 1: right lies over left", "class face"},
      // The tick an answer shows runs past the right edge of the panel that
      // holds its button.
      {"mark_out",
       lesson("mark_out", "      - {rect: [100, 100, 200, 150], fill: \"#ffffff\", stroke: \"#333333\", width: 2}\n",
              "  card:\n    kind: reveal\n    stops: []\n    buttons:\n"
              "      - {button: b1, handler: fl_ClickToGoToAndPlayFromFrame, caption: \"?\", at: [0, 0], size: [40, 40],"
              " start: ans, answer: {at: [180, 20], mark: tick}}\n",
              "      - {class: card, name: card, slides: [1], at: [110, 110]}\n"),
       "mark_out, slide 1 answered: card.ans runs out of its panel", "class card"},
      // Words that do not fit their box even set at half their size.
      {"cut", lesson("cut", "      - {text: \"A sentence far too long for its little box\", box: [100, 100, 60, 20], size: 20}\n"),
       "cut, slide 1: \"A sentence far too long for…\" of page is cut by its box", "too long"},
      // Two different cards placed at one place by mistake: the top one
      // hides the words of the other.
      {"stacked", lesson("stacked", aside, card_class("card_one", "one") + card_class("card_two", "two"),
                         "      - {class: card_one, name: first, slides: [1], at: [300, 300]}\n"
                         "      - {class: card_two, name: second, slides: [1], at: [300, 300]}\n"),
       "stacked, slide 1: second covers \"one\" of first", "class card_two"},
      // A see-through highlight over the words it marks lets them read; its
      // outline must not run through them.
      {"highlight",
       lesson("highlight", "      - {text: \"Can I\", box: [100, 100, 200, 40], size: 24, align: left}\n"
                           "      - {rect: [96, 98, 90, 44], fill: \"#f4d03f40\", stroke: \"#c69214\", width: 2}\n"),
       nullptr},
      {"framed_through",
       lesson("framed_through", "      - {text: \"Could you\", box: [100, 100, 300, 40], size: 24, align: left}\n"
                                "      - {rect: [96, 98, 60, 44], fill: \"#f4d03f40\", stroke: \"#c69214\", width: 2}\n"),
       "framed_through, slide 1: page covers \"Could you\" of page"},
      // A thin line across the words crosses them out, by design.
      {"struck", lesson("struck", "      - {text: \"He had a lot of money.\", box: [100, 100, 300, 30], size: 18, align: left}\n"
                                  "      - {line: [[100, 116], [290, 116]], stroke: \"#c0392b\", width: 3}\n"),
       nullptr},
      // The lesson stacks its four section tabs by design.
      {"tabs", std::regex_replace(lesson("tabs", aside), std::regex("skeleton: T2"), "skeleton: T2\n    tabs: {form: four}"),
       nullptr},
  };
  hostile::Folder dir;
  for (auto& c : cases) dir.write(std::string("Content/") + c.module + ".yaml", c.file);
  std::ostringstream out;
  int faults = check::check_layout_folder(dir / "Content", out);

  std::vector<std::string> lines = lines_of(out.str());
  EXPECT_EQ(faults, static_cast<int>(lines.size())) << out.str();
  for (auto& c : cases) {
    std::vector<std::string> own;
    for (auto& l : lines)
      if (l.rfind(std::string(c.module) + ".yaml:", 0) == 0) own.push_back(l);
    if (!c.reported) {
      EXPECT_TRUE(own.empty()) << c.module << ":\n" << out.str();
      continue;
    }
    ASSERT_EQ(own.size(), 1u) << c.module << ":\n" << out.str();
    EXPECT_NE(own[0].find(c.reported), std::string::npos) << own[0];
    if (c.at) {
      std::string line = std::string(c.module) + ".yaml:" + std::to_string(line_reported(c.file, c.at)) + ":";
      EXPECT_EQ(own[0].rfind(line, 0), 0u) << own[0] << "\n  expected at " << line;
    }
  }
}

// Fifty buttons over fifty words: more pairs than a page is compared by,
// reported before any is compared.
TEST(LayoutCheck, ReportsACrowdedPageBeforeComparingIt) {
  std::string file = "module: crowd\nroot: main\nclasses:\n  main:\n    picture:\n";
  for (int i = 0; i < 50; ++i) file += "      - {text: \"word " + std::to_string(i) + "\", box: [100, 100, 200, 40], size: 20}\n";
  file += "    place:\n";
  for (int i = 0; i < 50; ++i) file += "      - {name: b" + std::to_string(i) + ", class: face, at: [100, 100]}\n";
  file += "  face:\n    kind: button\n    picture:\n      - {rect: [0, 0, 200, 40], fill: \"#c0392b\"}\n";
  hostile::Folder dir;
  dir.write("Content/crowd.yaml", file);
  std::ostringstream out;
  int faults = check::check_layout_folder(dir / "Content", out);
  std::vector<std::string> lines = lines_of(out.str());
  ASSERT_EQ(lines.size(), 1u) << out.str();
  EXPECT_EQ(faults, 1);
  EXPECT_NE(lines.back().find("crowd, start screen: the page is too crowded to check"), std::string::npos) << lines.back();
}

TEST(LayoutCheck, RefusesAFolderThatIsNoProgramsContent) {
  hostile::Folder dir;
  dir.write("modules/clean.yaml", lesson("clean", ""));
  std::ostringstream out;
  EXPECT_EQ(check::check_layout_folder(dir / "modules", out), 1);
  EXPECT_NE(out.str().find("Content"), std::string::npos) << out.str();
}

}  // namespace
