/*
 * Builds the course's menu as an engine module with one long timeline, where each screen is a
 * single stopped frame: home, the quit question, goodbye, one frame per unit and one per offered
 * module. Buttons move between them by label, so no screen needs another's frame number.
 * ShellModuleBuilder first numbers and labels the frames, then fills each one and closes it with
 * finish_frame, and last adds the root class. The free functions supply the module order, labels
 * and captions it draws on.
 */
#include "shell/shell_screens.h"

#include <functional>
#include <map>
#include <sstream>

#include "engine/build.h"
#include "shell/loader_clips.h"
#include "shell/module_list.h"

namespace shell {

namespace {

namespace make = engine::build;

constexpr engine::Color kInk = 0x1B2A41FF, kPaper = 0xF4F7FBFF, kAccent = 0x2F6FB5FF, kAccentHover = 0x4A8AD0FF,
                        kAccentDown = 0x1F4F85FF, kWhite = 0xFFFFFFFF,
                        kAbsent = 0xD9DEE5FF, kAbsentInk = 0x6B7380FF;

// Builds the shell's module: its screens and the frame of each unit and module.
class ShellModuleBuilder {
 public:
  explicit ShellModuleBuilder(std::function<bool(const std::string&)> installed)
      : installed_(std::move(installed)), module_(std::make_shared<engine::Module>()), root_("shell_main") {
    module_->name = "shell";
    module_->file = "shell";
    module_->root = root_.name();
    // The loader clips belong to the shell.
    auto loaders = make_loader_module();
    // Module frames place loader clips by class name, so those classes must be found in this
    // module too.
    for (auto& [name, cls] : loaders->classes) module_->classes[name] = cls;
  }

  std::shared_ptr<const engine::Module> build() {
    // Frames count from 1: home, the quit question and goodbye take 1 to 3, units 4 to 45, and the
    // modules follow in offered order, so cover gets 46. The maps must be full before the build_
    // methods look frames up, since [] on an absent key would give frame 0.
    modules_ = offered_modules();
    int frame = 0;
    home_ = ++frame;
    quit_ask_ = ++frame;
    quit_ = ++frame;
    for (int unit = 1; unit <= 42; ++unit) unit_frame_[unit] = ++frame;
    for (auto& m : modules_) module_frame_[m] = ++frame;
    root_.set_frames(frame);
    root_.label(kHomeLabel, home_);
    root_.label("quit_ask", quit_ask_);
    root_.label(kQuitLabel, quit_);
    for (auto& [unit, f] : unit_frame_) root_.label("unit_" + std::to_string(unit), f);
    for (auto& [m, f] : module_frame_) root_.label(module_label(m), f);

    build_home();
    build_quit();
    for (int unit = 1; unit <= 42; ++unit) build_unit(unit);
    for (size_t i = 0; i < modules_.size(); ++i) build_module_frame(i);
    // The root is finished last, once every frame has its clips and scripts.
    add(root_);
    return module_;
  }

 private:
  void add(make::ClassBuilder& cls) {
    auto def = cls.finish();
    module_->classes[def->name] = std::move(def);
  }

  // A button class with a caption; one class per caption and size.
  std::string button(const std::string& caption, double w, double h, double size = 15) {
    std::ostringstream key;
    key << "shell_btn_" << buttons_.size();
    // Unit 3 gets one class at 96 by 48 for the home grid and another at 120 by 32, which the
    // pages of units 2 and 4 share.
    auto it = buttons_.find(caption + "|" + std::to_string(w) + "|" + std::to_string(h));
    if (it != buttons_.end()) return it->second;
    make::ClassBuilder cls(key.str(), engine::ClassType::Button);
    auto face = [&](engine::Color fill) {
      return engine::Picture{
          make::rect({.box = {0, 0, w, h}, .fill = fill, .radius = 6}),
          make::text({.words = caption, .box = {4, 0, w - 8, h}, .size = size, .color = kWhite, .bold = true})};
    };
    cls.picture(face(kAccent));
    cls.over(face(kAccentHover));
    cls.down(face(kAccentDown));
    buttons_[caption + "|" + std::to_string(w) + "|" + std::to_string(h)] = cls.name();
    add(cls);
    return key.str();
  }

  std::string picture_class(const engine::Picture& picture) {
    make::ClassBuilder cls("shell_picture_" + std::to_string(pictures_++));
    cls.picture(picture);
    std::string name = cls.name();
    add(cls);
    return name;
  }

  // Shown on one frame of the shell's timeline.
  void place(const std::string& name, const std::string& cls, int frame, double x, double y) {
    root_.place(name, cls, {frame, frame}, x, y);
  }

  // A button on one frame that takes the shell to a label.
  void link(int frame, const std::string& name, const std::string& caption, double x, double y, double w, double h,
            const std::string& to, double size = 15) {
    place(name, button(caption, w, h, size), frame, x, y);
    std::string handler = "go_" + to;
    // Many buttons lead to the same label, such as Quit on home and on every module frame, so the
    // handler is made once and each button is wired to it.
    if (!root_.has_handler(handler)) root_.handler(handler, make::goto_and_stop(make::label(to)));
    wirings_[frame].push_back(make::wire(name, engine::Event::Click, handler));
  }

  // Call once per frame, after its last link, since it hands over the wires collected so far. The
  // stop keeps the timeline from running on into the next screen.
  void finish_frame(int frame) {
    root_.step(frame, make::stop());
    root_.steps(frame, wirings_[frame]);
  }

  // Paints the full 800 by 600 stage, so the screens call it ahead of their buttons.
  void heading(int frame, const std::string& title, const std::string& subtitle) {
    engine::Picture p = {
        make::rect({.box = {0, 0, 800, 600}, .fill = kPaper}),
        make::rect({.box = {0, 0, 800, 92}, .fill = kAccent}),
        make::text({.words = title, .box = {20, 10, 760, 48}, .size = 30, .color = kWhite, .bold = true}),
        make::text({.words = subtitle, .box = {20, 56, 760, 28}, .size = 15, .color = kWhite})};
    place("screen", picture_class(p), frame, 0, 0);
  }

  void build_home() {
    heading(home_, "English course", "Choose a unit, or the cover, the logo or the vocabulary");
    link(home_, "btn_cover", "Cover", 40, 112, 220, 40, module_label("cover"));
    link(home_, "btn_logo", "Logo", 290, 112, 220, 40, module_label("logo"));
    link(home_, "btn_vocabulary", "Vocabulary", 540, 112, 220, 40, module_label("vocabulary"));
    for (int unit = 1; unit <= 42; ++unit) {
      // Seven units to a row: unit 9 gives column 1 and row 1, at x 144 and y 242; unit 42 ends
      // the grid at 664, 490.
      int col = (unit - 1) % 7, row = (unit - 1) / 7;
      link(home_, "btn_unit_" + std::to_string(unit), "Unit " + std::to_string(unit), 40 + col * 104,
           180 + row * 62, 96, 48, "unit_" + std::to_string(unit), 16);
    }
    link(home_, "btn_quit", "Quit", 680, 556, 100, 32, "quit_ask");
    finish_frame(home_);
  }

  void build_quit() {
    heading(quit_ask_, "Leave the course?", "");
    link(quit_ask_, "btn_yes", "Yes, quit", 220, 280, 160, 48, kQuitLabel, 18);
    link(quit_ask_, "btn_no", "No, go back", 420, 280, 160, 48, kHomeLabel, 18);
    finish_frame(quit_ask_);
    heading(quit_, "Goodbye", "");
    finish_frame(quit_);
  }

  // atoi stops at the first non-digit, so u_12_less_3_4_se_c gives 12. Names without u_, such as
  // cover, give 0, which matches no unit page and makes Menu lead home.
  static int unit_of(const std::string& module) {
    if (module.rfind("u_", 0) != 0) return 0;
    return std::atoi(module.c_str() + 2);
  }

  void build_unit(int unit) {
    int frame = unit_frame_[unit];
    heading(frame, "Unit " + std::to_string(unit), "Choose a lesson module");
    // Counts this unit's modules, installed or not, so an absent one keeps its row: the third,
    // with i = 2, sits at y 248.
    int i = 0;
    for (auto& m : modules_) {
      if (unit_of(m) != unit) continue;
      if (installed_(m)) {
        link(frame, "btn_module_" + std::to_string(i), module_caption(m), 150, 120 + i * 64, 500, 52,
             module_label(m), 18);
      } else {
        // A module whose file is missing would show an empty screen: say so.
        engine::Picture absent = {make::rect({.box = {0, 0, 500, 52}, .fill = kAbsent, .radius = 6}),
                                  make::text({.words = module_caption(m) + " (not installed)",
                                              .box = {4, 0, 492, 52}, .size = 16, .color = kAbsentInk})};
        place("absent_module_" + std::to_string(i), picture_class(absent), frame, 150, 120 + i * 64);
      }
      ++i;
    }
    link(frame, "btn_home", "All units", 20, 556, 120, 32, kHomeLabel);
    if (unit > 1) link(frame, "btn_prev_unit", "Unit " + std::to_string(unit - 1), 520, 556, 120, 32, "unit_" + std::to_string(unit - 1));
    if (unit < 42) link(frame, "btn_next_unit", "Unit " + std::to_string(unit + 1), 660, 556, 120, 32, "unit_" + std::to_string(unit + 1));
    finish_frame(frame);
  }

  void build_module_frame(size_t index) {
    const std::string& m = modules_[index];
    int frame = module_frame_[m];
    // Every offered module has a loader class: the rows have their own, and the unlisted module
    // has the extra one.
    place("loader", loader_class_for(m), frame, 0, 0);
    // The bar sits in the bottom-left corner, above the module.
    int unit = unit_of(m);
    link(frame, "shell_menu", "Menu", 2, 580, 50, 18, unit ? "unit_" + std::to_string(unit) : kHomeLabel, 11);
    // The arrows follow the offered order across unit borders and stop at both ends.
    if (index > 0) link(frame, "shell_prev", "\u25C0", 54, 580, 26, 18, module_label(modules_[index - 1]), 11);
    if (index + 1 < modules_.size()) link(frame, "shell_next", "\u25B6", 82, 580, 26, 18, module_label(modules_[index + 1]), 11);
    link(frame, "shell_quit", "Quit", 110, 580, 40, 18, "quit_ask", 11);
    finish_frame(frame);
  }

  std::function<bool(const std::string&)> installed_;
  std::shared_ptr<engine::Module> module_;
  make::ClassBuilder root_;
  std::vector<std::string> modules_;
  int home_ = 0, quit_ask_ = 0, quit_ = 0;
  std::map<int, int> unit_frame_;
  std::map<std::string, int> module_frame_;
  std::map<int, engine::Script> wirings_;
  std::map<std::string, std::string> buttons_;
  int pictures_ = 0;
};

}  // namespace

std::vector<std::string> offered_modules() {
  std::vector<std::string> out;
  for (auto& row : module_list()) {
    out.push_back(row.module);
    // Row 49 is u_12_less_3_4_se_a_b, so section c of the same lessons lands right after it,
    // before unit 13.
    if (row.position == unlisted_module().after_position) out.push_back(unlisted_module().module);
  }
  return out;
}

// The prefix keeps module labels apart from unit_ and quit_ask. Frames and links both get their
// labels here, so the two match.
std::string module_label(const std::string& module) { return "m_" + module; }

std::string module_caption(const std::string& module) {
  if (module == "cover") return "Cover";
  if (module == "logo") return "Logo";
  if (module == "vocabulary") return "Vocabulary";
  // u_<unit>_less_<lessons>_se_<sections>
  auto less = module.find("_less_"), se = module.find("_se_");
  if (less == std::string::npos || se == std::string::npos || se < less) return module;
  // For u_12_less_3_4_se_c this cuts out 3_4 and the next line c, so the caption begins with
  // Lessons 3–4, section c.
  std::string lessons = module.substr(less + 6, se - less - 6);
  std::string sections = module.substr(se + 4);
  std::string caption;
  auto us = lessons.find('_');
  if (us == std::string::npos) caption = "Lesson " + lessons;
  else caption = "Lessons " + lessons.substr(0, us) + "\u2013" + lessons.substr(us + 1);
  std::string letters;
  int count = 0;
  // Each character other than an underscore is one section: b_c becomes "b, c" with a count of 2,
  // which picks the plural.
  for (char c : sections)
    if (c != '_') letters += (letters.empty() ? "" : ", ") + std::string(1, c), ++count;
  caption += count > 1 ? ", sections " + letters : ", section " + letters;
  if (module == unlisted_module().module) caption += " (not in the list)";
  return caption;
}

// The installed test is asked during the build, so a module file added later shows up only in a
// module made by another call.
std::shared_ptr<const engine::Module> make_shell_module(const std::function<bool(const std::string&)>& installed) {
  return ShellModuleBuilder(installed).build();
}

}  // namespace shell
