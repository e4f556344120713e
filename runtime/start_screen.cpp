#include "runtime/start_screen.h"

#include "engine/build.h"
#include "runtime/face_button.h"

namespace runtime {

namespace {

namespace make = engine::build;

constexpr engine::Color kWhite = 0xFFFFFFFF;

engine::Picture start_face(const std::string& fill) {
  return {make::rect(-110, -38, 220, 76, make::colour(fill), kWhite, 3, 38),
          make::polygon({{-72, -17}, {-72, 17}, {-44, 0}}, kWhite),
          make::text("Start", -36, -20, 120, 40, 28, kWhite, true)};
}

// Long titles get a smaller size, so that two or three lines fit the card.
double title_size(const std::string& title) {
  size_t length = title.size();
  return length <= 24 ? 34 : length <= 48 ? 28 : 22;
}

}  // namespace

std::vector<std::shared_ptr<engine::ClassDef>> start_screen_classes(const std::string& prefix,
                                                                     const std::string& title) {
  make::ClassBuilder caption(prefix + "_title");
  caption.picture({make::rect(80, 130, 640, 180, kWhite, make::colour("#1f6fb2"), 2, 18),
                   make::text(title, 100, 142, 600, 116, title_size(title), make::colour("#123a5e"), true),
                   make::text("Click Start to begin", 100, 262, 600, 36, 16, make::colour("#4a6680"), false)});
  return {face_button(prefix + "_start", start_face, {"#2e8b57", "#3cb371", "#21633e"}), caption.finish()};
}

}  // namespace runtime
