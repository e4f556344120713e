// The section tabs of the course's lessons as they stack: the start screen
// shows the first pair on top, and a slide draws the pair it shows above a
// pair it leaves shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "session/headless_session.h"

namespace {

const std::filesystem::path kProgram = COURSE_BUILD_DIR;
// Within the faces of the odd and the even tabs (68 wide), chosen (y 8) or
// not (y 4.2).
constexpr double kOddX = 357, kEvenX = 429, kFaceY = 20;

// The tab drawn on top where the pointer is: the one a click would take.
std::string top_tab(session::HeadlessSession& s, double x) {
  engine::Object* o = s.player.target_at(x, kFaceY);
  return o ? o->name : "(none)";
}

bool has_later_tabs(const engine::Object& root) {
  for (auto& p : root.def->placements)
    if (p.instance == "button_3") return true;
  return false;
}

TEST(SectionTabs, EveryStartScreenShowsTheFirstPairOnTop) {
  int lessons = 0;
  for (auto& entry : std::filesystem::directory_iterator(kProgram / "Content")) {
    std::string module = entry.path().stem().string();
    session::HeadlessSession s(kProgram);
    s.sound.set_virtual(2);
    ASSERT_TRUE(s.stage.show(module)) << module;
    engine::Object* root = s.stage.module_root();
    if (!root || !has_later_tabs(*root)) continue;
    ++lessons;
    for (int i = 0; i < 8; ++i) s.player.tick();
    EXPECT_LT(root->frame, 8) << module;  // the start screen, before slide 1
    EXPECT_EQ(top_tab(s, kOddX), "button_1") << module;
    EXPECT_EQ(top_tab(s, kEvenX), "button_2") << module;
  }
  EXPECT_EQ(lessons, 52);
}

// Slides that leave tabs shown beneath the pair they show: u_37's slides 13
// to 16 leave the third pair, and in the three lessons whose button_2 is
// never moved, shown or hidden it stays under button_4 in section 2.
struct LeftShown {
  const char* module;
  std::vector<const char*> slides;
  std::vector<std::pair<const char*, const char*>> tabs;  // (left shown, in use above it)
};

TEST(SectionTabs, ThePairASlideShowsStandsAboveTabsItLeavesShown) {
  const std::vector<LeftShown> cases = {
      {"u_37_less_1_se_a_b_c", {"s13", "s14", "s15", "s16"}, {{"button_5", "button_3"}, {"button_6", "button_4"}}},
      {"u_2_less_3_4_se_a_b", {"s6", "s16"}, {{"button_2", "button_4"}}},
      {"u_24_less_1_2_se_a_b", {"s3", "s16"}, {{"button_2", "button_4"}}},
      {"u_24_less_3_4_se_a_b", {"s4", "s19"}, {{"button_2", "button_4"}}},
  };
  for (auto& c : cases) {
    session::HeadlessSession s(kProgram);
    s.sound.set_virtual(2);
    ASSERT_TRUE(s.stage.show(c.module));
    engine::Object* root = s.stage.module_root();
    ASSERT_TRUE(root);
    for (const char* slide : c.slides) {
      ASSERT_TRUE(s.player.jump(*root, slide, true)) << c.module << " " << slide;
      s.player.tick();
      for (auto [left, in_use] : c.tabs) {
        for (const char* tab : {left, in_use}) {
          engine::Object* t = root->child(tab);
          ASSERT_TRUE(t && t->visible) << c.module << " " << slide << ": " << tab << " shown";
        }
        double column = root->child(in_use)->x + 34;
        EXPECT_EQ(top_tab(s, column), in_use) << c.module << " " << slide;
      }
    }
  }
}

}  // namespace
