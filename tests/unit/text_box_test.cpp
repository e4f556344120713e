// A text costs what its box can show: the words laid out are cut to what
// the box holds, however long the text, honest texts stay whole, and the
// text draws inside its box.
#include "draw/text_box.h"

#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "draw/cairo_canvas.h"
#include "draw/font_set.h"

namespace {

engine::Shape text(const std::string& words, double w, double h, double size) {
  engine::Shape s;
  s.type = engine::ShapeType::Text;
  s.text = words;
  s.x = 100, s.y = 100, s.w = w, s.h = h, s.font_size = size;
  return s;
}

constexpr const char* kZeroWidthSpace = "\xe2\x80\x8b";

std::string without_breaks(std::string words) {
  for (size_t at; (at = words.find(kZeroWidthSpace)) != std::string::npos;) words.erase(at, 3);
  return words;
}

size_t characters(const std::string& words) {
  return static_cast<size_t>(g_utf8_strlen(words.data(), static_cast<gssize>(words.size())));
}

std::string repeated(const std::string& piece, size_t times) {
  std::string out;
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

TEST(TextBox, TextsTheirBoxCanShowAreLaidOutAsBefore) {
  const struct {
    std::string words, laid_out;
  } cases[] = {
      {"Look, listen and say.", "Look, listen and say."},
      {"Sara's day\nMy name is Sara.", "Sara's day\nMy name is Sara."},
      {"caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve", "caf\xc3\xa9 \xe2\x80\x94 na\xc3\xafve"},
      {"bad \xff\xfe bytes", "bad \xef\xbf\xbd\xef\xbf\xbd bytes"},  // each bad byte shows as U+FFFD
      {std::string("a\0NUL", 5), "a\xef\xbf\xbdNUL"},
      {"Congratulations, Supercalifragilisticexpialidocious!", "Congratulations, Supercalifragilisticexpialidocious!"},
  };
  for (auto& c : cases) EXPECT_EQ(draw::words_to_lay_out(text(c.words, 600, 60, 24)), c.laid_out) << c.words;
  // A long word in a narrow box, broken inside wherever a line ends, as before.
  EXPECT_EQ(draw::words_to_lay_out(text("Supercalifragilisticexpialidocious", 80, 60, 28)),
            "Supercalifragilisticexpialidocious");
}

// A word longer than several of the longest lines its box can hold is given
// places to break every line's worth of letters, so that laying it out
// costs its length and not the square of it; the words around it stay.
TEST(TextBox, AWordOfManyLinesIsGivenPlacesToBreak) {
  // No-break spaces join letters into one word.
  engine::Shape s = text("Look at " + repeated("abcd\xc2\xa0" "fghij", 300) + " and say", 600, 200, 24);
  draw::TextCapacity most = draw::text_capacity(s);
  ASSERT_GT(3000u, 4 * most.per_line);  // a word of many lines
  std::string laid_out = draw::words_to_lay_out(s);
  EXPECT_EQ(without_breaks(laid_out), s.text);
  EXPECT_EQ(laid_out.substr(0, 8), "Look at ");
  EXPECT_EQ(laid_out.substr(laid_out.size() - 8), " and say");
  std::string word = laid_out.substr(8, laid_out.size() - 16);
  size_t pieces = 0, longest = 0;
  for (size_t from = 0, at; from <= word.size(); from = at + 3, ++pieces) {
    at = std::min(word.find(kZeroWidthSpace, from), word.size());
    longest = std::max(longest, characters(word.substr(from, at - from)));
  }
  EXPECT_EQ(pieces, (3000 + most.per_line - 1) / most.per_line);
  EXPECT_EQ(longest, most.per_line);
}

TEST(TextBox, LongTextsAreCutToWhatTheBoxCanShow) {
  const struct {
    std::string what, words;
    double w, h, size;
  } cases[] = {
      {"a word of 100000 letters in a title", repeated("abcdefghij", 10000), 600, 60, 32},
      {"8 MiB of words on the whole stage", repeated("word ", 8 << 18), 800, 600, 12},
      {"two-byte letters", repeated("\xc3\xa9", 100000), 200, 40, 20},
      {"four-byte letters", repeated("\xf0\x9f\x98\x80", 100000), 200, 40, 20},
      {"a box of no size", repeated("a", 1000000), 0, 0, 18},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Shape s = text(c.words, c.w, c.h, c.size);
    draw::TextCapacity most = draw::text_capacity(s);
    std::string laid_out = without_breaks(draw::words_to_lay_out(s));
    ASSERT_TRUE(g_utf8_validate(laid_out.data(), static_cast<gssize>(laid_out.size()), nullptr));
    EXPECT_EQ(characters(laid_out), most.characters);
    EXPECT_EQ(laid_out, c.words.substr(0, laid_out.size()));  // a head of the words, cut between characters
    EXPECT_LT(laid_out.size(), c.words.size() / 10);
  }
  // Every line break begins a line: past what the box can show, none is kept.
  for (std::string line_break : {"\n", "\r\n", "\r", "\xe2\x80\xa8", "\xe2\x80\xa9"}) {
    engine::Shape s = text(repeated("ab" + line_break, 100000), 600, 60, 24);
    std::string laid_out = draw::words_to_lay_out(s);
    EXPECT_EQ(laid_out, repeated("ab" + line_break, draw::text_capacity(s).lines - 1) + "ab");
  }
}

// A text too small to read is cut as one of a legible size would be: on the
// whole stage, the 8 MiB of words at size 1 (or at a size that is no size)
// are laid out as far as about twice what size 20 shows, not the megabytes
// that tiny letters would fit.
TEST(TextBox, TextsTooSmallToReadAreCutAsALegibleSizeWouldBe) {
  std::string words = repeated("word ", 8 << 18);
  size_t at_20 = characters(draw::words_to_lay_out(text(words, 800, 600, 20)));
  for (double size : {1.0, 0.01, 0.0, std::nan("")}) {
    SCOPED_TRACE(size);
    engine::Shape s = text(words, 800, 600, size);
    size_t laid_out = characters(draw::words_to_lay_out(s));
    EXPECT_EQ(laid_out, draw::text_capacity(s).characters);
    EXPECT_LE(laid_out, 3 * at_20);
  }
  // At a legible size and above, the cut is what the size itself shows.
  EXPECT_GT(draw::text_capacity(text(words, 800, 600, 14)).characters,
            draw::text_capacity(text(words, 800, 600, 16)).characters);
}

// What joins one letter (combining marks, joiners, skin tones) is cut past
// the 30 that stream-safe text allows in a row; the letters around stay.
TEST(TextBox, MarksOnOneLetterAreCutPastThirty) {
  const std::string acute = "\xcc\x81", ring = "\xcc\x8a", joiner = "\xe2\x80\x8d", tone = "\xf0\x9f\x8f\xbd";
  const struct {
    std::string what, words, laid_out;
  } cases[] = {
      {"a letter of 25000 marks", "a" + repeated(acute, 25000) + " word", "a" + repeated(acute, 30) + " word"},
      {"thirty marks stay", "a" + repeated(acute, 30) + "b", "a" + repeated(acute, 30) + "b"},
      {"marks of two kinds count together", "a" + repeated(acute + ring, 20) + "b",
       "a" + repeated(acute + ring, 15) + "b"},
      {"each letter has its own thirty", repeated("a" + repeated(ring, 40), 3), repeated("a" + repeated(ring, 30), 3)},
      {"joiners and skin tones join too", "x" + repeated(joiner + tone, 40), "x" + repeated(joiner + tone, 15)},
      {"after a bad byte", "\xff" + repeated(acute, 31), "\xef\xbf\xbd" + repeated(acute, 30)},
      {"honest accents", "caf" "e" + acute + " na\xc3\xafve", "caf" "e" + acute + " na\xc3\xafve"},
  };
  for (auto& c : cases) EXPECT_EQ(draw::words_to_lay_out(text(c.words, 800, 600, 20)), c.laid_out) << c.what;

  // A long word of accented letters gets its places to break between letters,
  // never between a letter and its mark.
  std::string laid_out = draw::words_to_lay_out(text(repeated("e" + acute, 3000), 600, 200, 24));
  EXPECT_NE(laid_out.find(kZeroWidthSpace), std::string::npos);
  EXPECT_EQ(laid_out.find(std::string(kZeroWidthSpace) + acute), std::string::npos);
}

// A character the course's fonts lack shows as a box of theirs, so that no
// text sends Pango looking through the system's fonts, nor draws a box of
// digits for it; what does not print (spaces, breaks, joiners) stays. An
// emoji they have is marked to show as text, as they draw it.
TEST(FontSet, WordsAreShownAsTheFontsShowThem) {
  const std::string box = "\xe2\x96\xa1", as_text = "\xef\xb8\x8e";
  const struct {
    std::string words, shown;
  } cases[] = {
      {"Look, listen and say.", "Look, listen and say."},
      {"caf\xc3\xa9 \xe2\x80\x94 \xc2\xb7 \xe2\x86\x92", "caf\xc3\xa9 \xe2\x80\x94 \xc2\xb7 \xe2\x86\x92"},
      {"rocket \xf0\x9f\x9a\x80!", "rocket " + box + "!"},                          // U+1F680
      {"\xf0\x90\x8d\x88\xf0\x90\x8d\x88 gothic", box + box + " gothic"},          // U+10348
      {"\xf0\x9d\x90\x80 bold A", box + " bold A"},                                // U+1D400
      {"a\xe2\x80\x8b" "b\xe2\x80\x8d" "c\xef\xb8\x8f\n\td", "a\xe2\x80\x8b" "b\xe2\x80\x8d" "c\xef\xb8\x8f\n\td"},
      {"I like \xe2\x98\x95 and \xf0\x9f\x98\x83\xf0\x9f\x98\x83!",  // U+2615, U+1F603
       "I like \xe2\x98\x95" + as_text + " and \xf0\x9f\x98\x83" + as_text + "\xf0\x9f\x98\x83" + as_text + "!"},
      {"\xf0\x9f\x98\x83\xef\xb8\x8f \xe2\x98\xba", "\xf0\x9f\x98\x83\xef\xb8\x8f \xe2\x98\xba"},  // a selector given; text by default
  };
  for (auto& c : cases) EXPECT_EQ(draw::words_as_the_fonts_show_them(c.words), c.shown) << c.words;
}

TEST(FontSet, EveryTextIsSetInTheCoursesFont) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  draw::TextLayoutCache texts;
  for (bool bold : {false, true}) {
    engine::Shape s = text("Look \xf0\x9d\x90\x80 \xf0\x9f\x9a\x80 \xf0\x90\x8d\x88 \xe1\x83\x90 \xe2\x80\x94 say", 600, 60, 24);
    s.bold = bold;
    PangoLayout* layout = texts.get(cr, s);
    EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
    PangoLayoutIter* runs = pango_layout_get_iter(layout);
    int counted = 0;
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(runs);
      if (!run) continue;
      PangoFontDescription* font = pango_font_describe(run->item->analysis.font);
      EXPECT_STREQ(pango_font_description_get_family(font), draw::kFontFamily);
      EXPECT_EQ(pango_font_description_get_weight(font), bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_free(font);
      ++counted;
    } while (pango_layout_iter_next_run(runs));
    pango_layout_iter_free(runs);
    EXPECT_GT(counted, 0);
  }
  // Emoji among words are laid out with them: one run for the line.
  PangoLayout* line = texts.get(cr, text("I like \xe2\x98\x95 and \xf0\x9f\x98\x83\xf0\x9f\x98\x83!", 600, 60, 24));
  ASSERT_EQ(pango_layout_get_line_count(line), 1);
  EXPECT_EQ(g_slist_length(pango_layout_get_line_readonly(line, 0)->runs), 1u);
  cairo_destroy(cr);
}

// Drawn, the word of 100000 letters is laid out only as far as its box can
// show it and inks nothing outside the box, but for the margin left to
// glyphs that reach past it; the box the stage frame redraws for it (its
// paint bounds and the 2 pixels left to smoothing) holds all it inks.
TEST(TextBox, ALongWordIsLaidOutAsFarAsItsBoxAndDrawnInsideIt) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600), &cairo_surface_destroy);
  cairo_t* cr = cairo_create(surface.get());
  draw::paint_stage_background(cr, draw::letterbox(800, 600));
  draw::ImageCache images("");
  draw::TextLayoutCache texts;
  engine::Shape title = text(repeated("abcdefghij", 10000), 200, 60, 32);
  {
    draw::CairoCanvas canvas(cr, draw::letterbox(800, 600), images, texts);
    canvas.draw_shape(title);
  }
  size_t laid_out = static_cast<size_t>(pango_layout_get_character_count(texts.get(cr, title)));
  EXPECT_EQ(laid_out, characters(draw::words_to_lay_out(title)));
  EXPECT_LT(laid_out, 100000u / 10);
  engine::Rect painted = draw::paint_bounds(cr, texts, title);
  cairo_destroy(cr);

  engine::Rect clip = draw::text_clip_box(title);
  EXPECT_NEAR(clip.x, 100 - 8, 1e-9);
  EXPECT_NEAR(clip.w, 200 + 16, 1e-9);
  cairo_surface_flush(surface.get());
  int inked = 0, outside = 0, unrecorded = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      auto row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
      if ((reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF) == 0xFFFFFF) continue;
      ++inked;
      outside += !clip.contains(x + 0.5, y + 0.5);
      unrecorded += !(x + 2 >= painted.x && x - 2 <= painted.x + painted.w && y + 2 >= painted.y &&
                      y - 2 <= painted.y + painted.h);
    }
  EXPECT_GT(inked, 2000);  // the box is full of letters
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(unrecorded, 0);
}

}  // namespace
