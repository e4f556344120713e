/*
 * Draws the two classes of the start screen, a button whose face is redrawn per fill colour and a
 * title card with a fixed hint below the title. Both class names grow from the caller's prefix.
 */
#include "runtime/start_screen.h"

#include "engine/build.h"
#include "runtime/face_button.h"

namespace runtime {

namespace {

namespace make = engine::build;

constexpr engine::Color kWhite = 0xFFFFFFFF;

// Drawn around the origin, from -110 to 110 across and -38 to 38 down, so the button's position is
// its centre. The radius of 38 is half the height, which rounds the ends fully.
engine::Picture start_face(const std::string& fill) {
  return {
      make::rect({.box = {-110, -38, 220, 76}, .fill = make::colour(fill), .stroke = kWhite, .width = 3, .radius = 38}),
      make::polygon({{-72, -17}, {-72, 17}, {-44, 0}}, kWhite),
      make::text({.words = "Start", .box = {-36, -20, 120, 40}, .size = 28, .color = kWhite, .bold = true})};
}

// Long titles get a smaller size, so that two or three lines fit the card.
double title_size(const std::string& title) {
  // Counts bytes, not letters, so accented UTF-8 text reaches the smaller sizes sooner. 24 bytes
  // still get 34, 25 get 28, and 49 get 22.
  size_t length = title.size();
  return length <= 24 ? 34 : length <= 48 ? 28 : 22;
}

}  // namespace

std::vector<std::shared_ptr<engine::ClassDef>> start_screen_classes(const std::string& prefix,
                                                                     const std::string& title) {
  make::ClassBuilder caption(prefix + "_title");
  caption.picture({
      make::rect({.box = {80, 130, 640, 180}, .fill = kWhite, .stroke = kLessonEdge, .width = 2, .radius = 18}),
      make::text({.words = title, .box = {100, 142, 600, 116}, .size = title_size(title), .color = kLessonInk,
                  .bold = true}),
      make::text({.words = "Click Start to begin", .box = {100, 262, 600, 36}, .size = 16,
                  .color = make::colour("#4a6680")}),
  });
  return {face_button(prefix + "_start", start_face, {"#2e8b57", "#3cb371", "#21633e"}), caption.finish()};
}

}  // namespace runtime
