#include "runtime/chrome_panels.h"

#include "runtime/yaml_text.h"

namespace runtime {

namespace {

struct PanelForm {
  const char* class_name;
  const char* open_button;
  const char* open_handler;
  const char* close_button;
  const char* close_handler;
  const char* open_to;   // frame or label
  const char* close_to;
  const char* sibling;   // paired form: closed when this one opens
  bool loader;           // holds loader_1
  const char* icon;      // the open button's class
  const char* heading;
  const char* glyph;
  const char* body = "";  // a few words under the heading
};

const PanelForm kPanels[] = {
    {"learning_out3copy2_21", "btn_5", "fl_ClickToGoToAndPlayFromFrame_6", "btn_6", "fl_ClickToGoToAndPlayFromFrame_7",
     "2", "1", "", false, "chrome_icon_outcomes", "Learning outcomes", "i"},
    {"skiopioupcopy2_18", "btn_2", "fl_ClickToGoToAndPlayFromFrame_4", "btn_4", "fl_ClickToGoToAndPlayFromFrame_5",
     "2", "1", "", false, "chrome_icon_skills", "Skills", "S"},
    {"mm_06_14", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", "\"la3\"",
     "\"la1\"", "", true, "chrome_icon_media", "Media", "M"},
    {"learning_out002_17", "btn_5", "fl_ClickToGoToAndPlayFromFrame_6", "btn_6", "fl_ClickToGoToAndPlayFromFrame_7",
     "2", "1", "fu2", false, "chrome_icon_outcomes", "Learning outcomes 1", "i"},
    {"learning_out3_21", "btn_5", "fl_ClickToGoToAndPlayFromFrame_6", "btn_6", "fl_ClickToGoToAndPlayFromFrame_7",
     "2", "1", "fu1", false, "chrome_icon_outcomes_2", "Learning outcomes 2", "i2"},
    {"mm_07copy_28", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", "2", "1",
     "mm_7", true, "chrome_icon_media", "Media 1", "M"},
    {"mm_06copy2jkjk_12", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", "2",
     "1", "mm_6", true, "chrome_icon_media_2", "Media 2", "M2"},
    // The vocabulary's own media panel.
    {"mm_06_8", "btn_1", "fl_ClickToGoToAndPlayFromFrame", "btn_3", "fl_ClickToGoToAndPlayFromFrame_3", "\"la3\"",
     "\"la1\"", "", true, "chrome_icon_help", "Vocabulary", "?",
     "Turn the pages with Next and Previous and click a word to hear it. Words may be clicked again and again; "
     "they play over each other."},
};

std::string panel_yaml(const PanelForm& p) {
  std::string t = "frames: 2\n";
  if (std::string(p.open_to) == "\"la3\"") t += "labels: {la1: 1, la3: 2}\n";
  // The open panel: a sheet above its icon, with the close button at its corner.
  t += "picture:\n";
  t += "  - {rect: [-18, -300, 300, 262], radius: 10, fill: \"#fffdf4\", stroke: \"#8a6d1f\", width: 2, frames: 2}\n";
  t += "  - {text: " + quote(p.heading) + ", box: [-6, -290, 240, 30], size: 18, bold: true, color: \"#5b4712\", frames: 2}\n";
  if (*p.body)
    t += "  - {text: " + quote(p.body) + ", box: [-6, -255, 276, 90], size: 14, color: \"#5b4712\", frames: 2}\n";
  t += "  - {ellipse: [-16, -16, 32, 32], fill: \"#e9dcb4\", stroke: \"#8a6d1f\", width: 2, frames: 2}\n";
  t += "  - {text: " + quote(p.glyph) + ", box: [-16, -10, 32, 20], size: 14, bold: true, color: \"#8a7a4a\", align: center, frames: 2}\n";
  t += "place:\n";
  t += "  - {name: " + std::string(p.open_button) + ", class: " + p.icon + ", frames: 1}\n";
  t += "  - {name: " + std::string(p.close_button) + ", class: chrome_close_button, frames: 2, at: [252, -296]}\n";
  if (p.loader) t += "  - {name: loader_1, class: chrome_loader_slot, frames: [1, 2], at: [0, -250]}\n";
  t += "scripts:\n";
  t += "  1: [{wire: {control: " + std::string(p.open_button) + ", event: click, handler: " + p.open_handler + "}}, stop]\n";
  t += "  2: [{wire: {control: " + std::string(p.close_button) + ", event: click, handler: " + p.close_handler + "}}, stop]\n";
  t += "handlers:\n";
  t += "  " + std::string(p.open_handler) + ": [{goto_and_play: " + p.open_to + "}";
  if (*p.sibling) t += ", {goto_and_stop: {on: parent." + std::string(p.sibling) + ", to: 1}}";
  t += "]\n";
  t += "  " + std::string(p.close_handler) + ": [{goto_and_play: " + p.close_to + "}]\n";
  return t;
}

std::string icon_yaml(const std::string& glyph) {
  auto face = [&](const char* fill) {
    return "[{ellipse: [-16, -16, 32, 32], fill: \"" + std::string(fill) +
           "\", stroke: \"#8a6d1f\", width: 2}, {text: " + quote(glyph) +
           ", box: [-16, -10, 32, 20], size: 14, bold: true, color: \"#5b4712\", align: center}]";
  };
  return "kind: button\npicture: " + face("#f3e3b0") + "\nover: " + face("#f8edc9") + "\ndown: " + face("#e2cb82") + "\n";
}

}  // namespace

void register_chrome_panels(engine::KindRegistry& kinds) {
  for (const PanelForm& p : kPanels) kinds.add_shared_class(p.class_name, panel_yaml(p));
  kinds.add_shared_class("chrome_icon_outcomes", icon_yaml("i"));
  kinds.add_shared_class("chrome_icon_outcomes_2", icon_yaml("i2"));
  kinds.add_shared_class("chrome_icon_skills", icon_yaml("S"));
  kinds.add_shared_class("chrome_icon_media", icon_yaml("M"));
  kinds.add_shared_class("chrome_icon_media_2", icon_yaml("M2"));
  kinds.add_shared_class("chrome_icon_help", icon_yaml("?"));
  auto close = [](const char* fill) {
    return "[{rect: [0, 0, 22, 22], radius: 4, fill: \"" + std::string(fill) +
           "\", stroke: \"#8a6d1f\", width: 1.5}, {line: [[6, 6], [16, 16]], stroke: \"#5b4712\", width: 2}, "
           "{line: [[16, 6], [6, 16]], stroke: \"#5b4712\", width: 2}]";
  };
  kinds.add_shared_class("chrome_close_button", "kind: button\npicture: " + close("#f3e3b0") + "\nover: " +
                                                    close("#f8edc9") + "\ndown: " + close("#e2cb82") + "\n");
  kinds.add_shared_class("chrome_loader_slot", "frames: 1\n");
}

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
