#include "bench/texts.h"

#include <cairo.h>

#include <string>
#include <vector>

#include "bench/timing.h"
#include "draw/image_cache.h"
#include "draw/stage_frame.h"
#include "draw/text_layout_cache.h"

namespace bench {
namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr int kFirstPictures = 3, kLaterPictures = 5;

using Page = std::vector<engine::Shape>;

std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

engine::Shape text(std::string words, double x, double y, double w, double h, double size) {
  engine::Shape s;
  s.type = engine::ShapeType::Text;
  s.text = std::move(words);
  s.x = x, s.y = y, s.w = w, s.h = h, s.font_size = size;
  return s;
}

// Ten texts of the same words, each over the whole stage.
Page ten_of(const std::string& words) { return Page(10, text(words, 0, 0, 800, 600, 20)); }

// Ten texts of the same words, each in a tenth of the stage.
Page ten_boxes_of(const std::string& words) {
  Page page;
  for (int i = 0; i < 10; ++i) page.push_back(text(words, (i % 2) * 400, (i / 2) * 120, 400, 120, 20));
  return page;
}

struct Cost {
  double first = 0, later = 0;  // ms: the first picture of the page, and a full redraw after
};

// The page drawn into a window-sized target as the window draws it: the
// first picture with nothing laid out yet, and then every tile again.
Cost cost_of(const Page& page) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  auto paint = [&](engine::Canvas& c) {
    for (const auto& s : page) c.draw_shape(s);
  };
  std::vector<double> first, later;
  for (int i = 0; i < kFirstPictures; ++i) {
    draw::ImageCache images("");
    draw::TextLayoutCache texts;
    draw::StageFrame frame(images, texts);
    auto start = Clock::now();
    frame.update(target, paint);
    first.push_back(ms_since(start));
    if (i > 0) continue;
    for (int j = 0; j < kLaterPictures; ++j) {
      frame.invalidate();
      start = Clock::now();
      frame.update(target, paint);
      later.push_back(ms_since(start));
    }
  }
  cairo_surface_destroy(target);
  return {median(first), median(later)};
}

void compare(std::ostream& out, const std::string& what, const Page& page, const std::string& against,
             const Page& plain) {
  Cost a = cost_of(page), b = cost_of(plain);
  out << "texts at " << kWidth << "x" << kHeight << ", " << what << " against " << against << ": first picture "
      << a.first << " ms against " << b.first << " ms (" << a.first / b.first << "x), full redraw " << a.later
      << " ms against " << b.later << " ms (" << a.later / b.later << "x)\n";
}

}  // namespace

void run_text_benchmarks(std::ostream& out) {
  const std::string words = repeated("word ", (7 << 20) / 5);
  compare(out, "7 MB of words over the stage at size 1", {text(words, 0, 0, 800, 600, 1)}, "at size 20",
          {text(words, 0, 0, 800, 600, 20)});
  const std::string acute = "\xcc\x81";
  compare(out, "ten letters of 25,000 marks", ten_of("a" + repeated(acute, 25'000)), "ten plain 50 KB texts",
          ten_of(repeated("plain text ", 50'000 / 11)));
  // A rocket, a Gothic letter and an orange heart, which the fonts lack, and
  // Georgian and a smile, which they have: nine characters, as the plain
  // words have.
  const std::string rare = "\xf0\x9f\x9a\x80\xf0\x90\x8d\x88 \xe1\x83\x90\xe1\x83\x91 \xf0\x9f\x98\x80\xf0\x9f\xa7\xa1 ";
  compare(out, "emoji and rare scripts", ten_boxes_of(repeated(rare, 4000)), "plain words of the same length",
          ten_boxes_of(repeated("ab cd ef ", 4000)));
}

}  // namespace bench
