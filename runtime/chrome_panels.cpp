/*
 * Builds the classes of the pop-up panels from one table, kPanels. For each row panel_class makes
 * a two-frame class, closed on frame 1 and open on frame 2, whose two buttons run handlers that
 * jump between the frames. Buttons and loader slot are placed by class name, so the names used in
 * the table and in panel_class must match those register_chrome_panels adds. chrome_panels_of then
 * tells a timeline which of these classes to place, under which instance names and where.
 */
#include "runtime/chrome_panels.h"

#include "engine/build.h"
#include "runtime/face_button.h"

namespace runtime {

namespace {

namespace make = engine::build;

// One row of kPanels. The code tests sibling and body by their first character, so an unused one
// must be an empty string and not null. body has a default and stands last, so a row may leave it
// off.
struct PanelForm {
  const char* class_name;
  const char* open_button;
  const char* open_handler;
  const char* close_button;
  const char* close_handler;
  bool labelled;         // opens to the label la3 and closes to la1; else to frames 2 and 1
  const char* sibling;   // paired form: closed when this one opens
  bool loader;           // holds loader_1
  const char* icon;      // the open button's class
  const char* heading;
  const char* glyph;
  const char* body = "";  // a few words under the heading
};

// sibling holds an instance name from chrome_panels_of, not a class name: learning_out002_17 is
// placed as fu1 and names fu2, while learning_out3_21 is placed as fu2 and names fu1. Renaming an
// instance there means changing its sibling's row here.
const PanelForm kPanels[] = {
    {"learning_out3copy2_21", "btn_5", "fl_ClickToGoToAndPlayFromFrame_6", "btn_6", "fl_ClickToGoToAndPlayFromFrame_7",
     false, "", false, "chrome_icon_outcomes", "Learning outcomes", "i"},
    {"skiopioupcopy2_18", "btn_2", "fl_ClickToGoToAndPlayFromFrame_4", "btn_4", "fl_ClickToGoToAndPlayFromFrame_5",
     false, "", false, "chrome_icon_skills", "Skills", "S"},
    {"mm_06_14", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", true, "",
     true, "chrome_icon_media", "Media", "M"},
    {"learning_out002_17", "btn_5", "fl_ClickToGoToAndPlayFromFrame_6", "btn_6", "fl_ClickToGoToAndPlayFromFrame_7",
     false, "fu2", false, "chrome_icon_outcomes", "Learning outcomes 1", "i"},
    {"learning_out3_21", "btn_5", "fl_ClickToGoToAndPlayFromFrame_6", "btn_6", "fl_ClickToGoToAndPlayFromFrame_7",
     false, "fu1", false, "chrome_icon_outcomes_2", "Learning outcomes 2", "i2"},
    {"mm_07copy_28", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", false,
     "mm_7", true, "chrome_icon_media", "Media 1", "M"},
    {"mm_06copy2jkjk_12", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3",
     false, "mm_6", true, "chrome_icon_media_2", "Media 2", "M2"},
    // The vocabulary's own media panel.
    {"mm_06_8", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", true, "", true,
     "chrome_icon_help", "Vocabulary", "?",
     "Turn the pages with Next and Previous and click a word to hear it. Words may be clicked again and again; "
     "they play over each other."},
};

constexpr engine::Color kInk = 0x5b4712FF, kEdge = 0x8a6d1fFF;  // #5b4712, #8a6d1f

// The open panel: a sheet above its icon, with the close button at its corner.
engine::Picture open_sheet(const PanelForm& p) {
  auto open = [](engine::Shape s) { return make::on_frames(std::move(s), {2, 2}); };
  engine::Picture pic = {
      open(make::rect(
          {.box = {-18, -300, 300, 262}, .fill = make::colour("#fffdf4"), .stroke = kEdge, .width = 2, .radius = 10})),
      open(make::text({.words = p.heading, .box = {-6, -290, 240, 30}, .color = kInk, .bold = true})),
  };
  if (*p.body)
    pic.push_back(open(make::text({.words = p.body, .box = {-6, -255, 276, 90}, .size = 14, .color = kInk})));
  // The open button stands on frame 1 alone, so this paler disc and the glyph below take its place
  // at the same spot and size while the panel is open.
  pic.push_back(
      open(make::ellipse({.box = {-16, -16, 32, 32}, .fill = make::colour("#e9dcb4"), .stroke = kEdge, .width = 2})));
  pic.push_back(open(make::text(
      {.words = p.glyph, .box = {-16, -10, 32, 20}, .size = 14, .color = make::colour("#8a7a4a"), .bold = true})));
  return pic;
}

std::shared_ptr<engine::ClassDef> panel_class(const PanelForm& p) {
  make::ClassBuilder b(p.class_name);
  b.set_frames(2);
  if (p.labelled) b.label("la1", 1), b.label("la3", 2);
  b.picture(open_sheet(p));
  b.place(p.open_button, p.icon, {1, 1}, 0, 0);
  b.place(p.close_button, "chrome_close_button", {2, 2}, 252, -296);
  if (p.loader) b.place("loader_1", "chrome_loader_slot", engine::kEveryFrame, 0, -250);
  b.step(1, make::wire(p.open_button, engine::Event::Click, p.open_handler));
  b.step(1, make::stop());
  b.step(2, make::wire(p.close_button, engine::Event::Click, p.close_handler));
  b.step(2, make::stop());
  // The jump plays on from its target, and it is the stop step on that frame that holds the panel
  // there.
  b.handler(p.open_handler, make::goto_and_play(p.labelled ? make::label("la3") : make::frame(2)));
  // A second step on the same handler, so one click opens this panel and also sends the sibling to
  // its closed frame 1. The path goes through parent because the sibling stands beside this panel,
  // not inside it.
  if (*p.sibling) b.handler(p.open_handler, make::goto_and_stop(make::frame(1), "parent." + std::string(p.sibling)));
  b.handler(p.close_handler, make::goto_and_play(p.labelled ? make::label("la1") : make::frame(1)));
  return b.finish();
}

std::shared_ptr<engine::ClassDef> icon_class(const std::string& name, const std::string& glyph) {
  auto face = [&](const std::string& fill) {
    return engine::Picture{
        make::ellipse({.box = {-16, -16, 32, 32}, .fill = make::colour(fill), .stroke = kEdge, .width = 2}),
        make::text({.words = glyph, .box = {-16, -10, 32, 20}, .size = 14, .color = kInk, .bold = true})};
  };
  return face_button(name, face, {"#f3e3b0", "#f8edc9", "#e2cb82"});
}

std::shared_ptr<engine::ClassDef> close_button_class() {
  auto face = [](const std::string& fill) {
    return engine::Picture{
        make::rect({.box = {0, 0, 22, 22}, .fill = make::colour(fill), .stroke = kEdge, .width = 1.5, .radius = 4}),
        make::line({{6, 6}, {16, 16}}, kInk, 2), make::line({{16, 6}, {6, 16}}, kInk, 2)};
  };
  return face_button("chrome_close_button", face, {"#f3e3b0", "#f8edc9", "#e2cb82"});
}

}  // namespace

void register_chrome_panels(engine::KindRegistry& kinds) {
  for (const PanelForm& p : kPanels) kinds.add_shared_class(panel_class(p));
  // Each glyph repeats the one in the table rows that use the icon; if the two differed, the sign
  // would change as the panel opens.
  kinds.add_shared_class(icon_class("chrome_icon_outcomes", "i"));
  kinds.add_shared_class(icon_class("chrome_icon_outcomes_2", "i2"));
  kinds.add_shared_class(icon_class("chrome_icon_skills", "S"));
  kinds.add_shared_class(icon_class("chrome_icon_media", "M"));
  kinds.add_shared_class(icon_class("chrome_icon_media_2", "M2"));
  kinds.add_shared_class(icon_class("chrome_icon_help", "?"));
  kinds.add_shared_class(close_button_class());
  // This class gets no picture, so loader_1 draws nothing of its own and only gives the panel a
  // child of that name.
  kinds.add_shared_class(make::ClassBuilder("chrome_loader_slot").finish());
}

// Neighbours stand 42 apart and an icon is 32 wide, which leaves a gap of 10. A form not tested
// for here, such as none, gives an empty list.
std::vector<ChromePanel> chrome_panels_of(const std::string& form) {
  if (form == "single")
    return {{"fu", "learning_out3copy2_21", 250, 578}, {"sk", "skiopioupcopy2_18", 292, 578}, {"mm_6", "mm_06_14", 334, 578}};
  if (form == "paired")
    return {{"fu1", "learning_out002_17", 250, 578}, {"fu2", "learning_out3_21", 292, 578},
            {"sk", "skiopioupcopy2_18", 334, 578}, {"mm_6", "mm_07copy_28", 376, 578},
            {"mm_7", "mm_06copy2jkjk_12", 418, 578}};
  if (form == "vocabulary") return {{"mm_6", "mm_06_8", 250, 578}};
  return {};
}

}  // namespace runtime
