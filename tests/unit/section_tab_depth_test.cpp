// The section tabs of the course's lessons as they stack: the start screen
// shows the first pair on top, and a slide draws the pair it shows above a
// pair it leaves shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/headless_session.h"

namespace {

const std::filesystem::path kProgram = COURSE_BUILD_DIR;
// Within the faces of the odd and the even tabs, chosen (y 8) or not (y 4.2).
constexpr double kOddX = 357, kEvenX = 429, kFaceY = 20;

// The tab drawn on top where the pointer is: the one a click would take.
std::string top_tab(app::HeadlessSession& s, double x) {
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
    app::HeadlessSession s(kProgram);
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

TEST(SectionTabs, ThePairASlideShowsStandsAboveThePairItLeaves) {
  app::HeadlessSession s(kProgram);
  s.sound.set_virtual(2);
  ASSERT_TRUE(s.stage.show("u_37_less_1_se_a_b_c"));
  engine::Object* root = s.stage.module_root();
  ASSERT_TRUE(root);
  for (const char* slide : {"s13", "s14", "s15", "s16"}) {
    ASSERT_TRUE(s.player.jump(*root, slide, true)) << slide;
    s.player.tick();
    for (const char* tab : {"button_3", "button_4", "button_5", "button_6"}) {
      engine::Object* t = root->child(tab);
      ASSERT_TRUE(t && t->visible) << slide << ": " << tab << " shown";
    }
    EXPECT_EQ(top_tab(s, kOddX), "button_3") << slide;
    EXPECT_EQ(top_tab(s, kEvenX), "button_4") << slide;
  }
}

}  // namespace
