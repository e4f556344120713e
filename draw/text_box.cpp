#include "draw/text_box.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "engine/canvas.h"

namespace draw {
namespace {

constexpr double kSmallestScale = 0.45;     // of the font size; the layout stops shrinking near 0.5
constexpr double kNarrowestAdvance = 0.25;  // ems; the narrowest printing characters take about 0.28
constexpr double kOverhang = 0.25;          // ems; glyphs reach past their box by about 0.05
constexpr double kUnbounded = 1e6;          // stage pixels, far past any coordinate a module writes
constexpr std::size_t kMostBytesPerCharacter = 4;
// A word this many of the longest lines long is no word of a reader's.
constexpr std::size_t kLinesOfALongWord = 4;

}  // namespace

TextCapacity text_capacity(const engine::Shape& s) {
  double w = s.w > 0 ? std::min(s.w, engine::kStageWidth) : engine::kStageWidth;
  double h = s.h > 0 ? std::min(s.h, engine::kStageHeight) : engine::kStageHeight;
  double smallest = std::max(kLegibleSize, s.font_size * kSmallestScale);  // the legible size, too, for a size that is not a number
  double per_line = std::ceil(w / (smallest * kNarrowestAdvance));
  double lines = std::ceil(h / smallest) + 2;
  return {static_cast<std::size_t>(lines), static_cast<std::size_t>(std::min(per_line, 1e12)),
          static_cast<std::size_t>(std::min(per_line * lines, 1e12))};
}

namespace {

// Whether a character joins the letter before it into one cluster, as a
// combining mark, a joiner, an emoji's skin tone or a Hangul vowel or final
// consonant does.
bool joins_the_letter_before(gunichar c) {
  if (g_unichar_ismark(c) || c == 0x200C || c == 0x200D || (c >= 0x1F3FB && c <= 0x1F3FF)) return true;
  GUnicodeBreakType b = g_unichar_break_type(c);
  return b == G_UNICODE_BREAK_HANGUL_V_JAMO || b == G_UNICODE_BREAK_HANGUL_T_JAMO;
}

// The first `characters` characters of `head` as valid UTF-8: each byte
// that begins no character (a NUL too) shows as U+FFFD, as
// g_utf8_make_valid has it, and what joins one letter past
// kMostMarksInARow is left out.
std::string readable_characters(std::string_view head, std::size_t characters) {
  constexpr std::string_view kReplacement = "\ufffd";
  std::string out;
  out.reserve(head.size());
  std::size_t kept = 0, joined = 0;
  const char* end = head.data() + head.size();
  for (const char* p = head.data(); p < end && kept < characters;) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
      out += kReplacement;
      ++p, ++kept, joined = 0;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    if (!joins_the_letter_before(c)) joined = 0;
    else if (++joined > kMostMarksInARow) {
      p = next;
      continue;
    }
    out.append(p, next);
    p = next, ++kept;
  }
  return out;
}

// The bytes of valid UTF-8 `words` before its `lines`-th line break (a line
// feed, a carriage return and a line feed after it, or a line or paragraph
// separator, as Pango takes them); all of it when it has fewer.
std::size_t before_line_break(std::string_view words, std::size_t lines) {
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t at = i;
    char c = words[i];
    if (c == '\r' && i + 1 < words.size() && words[i + 1] == '\n') ++i;
    else if (c != '\n' && c != '\r' && !(words.substr(i, 3) == "\u2028" || words.substr(i, 3) == "\u2029")) continue;
    if (++breaks == lines) return at;
  }
  return words.size();
}

// A word longer than a line can hold is broken inside it wherever a line
// ends, and Pango shapes the rest of the word again for each such break:
// that costs the square of the word's length. A zero-width space every
// `piece` characters of a word longer than `longest` bounds what is shaped
// again; shorter words are left as they are.
std::string with_breaks_in_overlong_words(std::string words, std::size_t longest, std::size_t piece) {
  constexpr std::string_view kZeroWidthSpace = "\u200b";
  std::string out;
  std::size_t word_start = 0, letters = 0;  // of the word being read, in bytes and characters
  bool changed = false;
  auto end_word = [&](std::size_t end) {
    std::string_view word(words.data() + word_start, end - word_start);
    if (letters <= longest) {
      out += word;
      return;
    }
    changed = true;
    std::size_t since_break = 0;
    for (const char* p = word.data(); p < word.data() + word.size(); p = g_utf8_next_char(p)) {
      if (since_break >= piece && !joins_the_letter_before(g_utf8_get_char(p))) {
        out += kZeroWidthSpace;
        since_break = 0;
      }
      out.append(p, g_utf8_next_char(p) - p);
      ++since_break;
    }
  };
  // Words end at spaces that lines may break at, not at no-break spaces.
  auto ends_word = [](gunichar c) {
    return g_unichar_isspace(c) && g_unichar_break_type(c) != G_UNICODE_BREAK_NON_BREAKING_GLUE;
  };
  for (const char* p = words.data(); p < words.data() + words.size(); p = g_utf8_next_char(p)) {
    if (!ends_word(g_utf8_get_char(p))) {
      ++letters;
      continue;
    }
    end_word(p - words.data());
    out.append(p, g_utf8_next_char(p) - p);
    word_start = g_utf8_next_char(p) - words.data(), letters = 0;
  }
  end_word(words.size());
  return changed ? out : words;
}

}  // namespace

std::string_view words_read(const engine::Shape& s) {
  // A character is at most four bytes, and a bad byte becomes one at least:
  // the head holds the first characters the box can show whole.
  std::size_t most = text_capacity(s).characters;
  return std::string_view(s.text).substr(0, (most + 1) * kMostBytesPerCharacter);
}

std::string words_to_lay_out(const engine::Shape& s) {
  TextCapacity most = text_capacity(s);
  std::string words = readable_characters(words_read(s), most.characters);
  words.resize(before_line_break(words, most.lines));
  return with_breaks_in_overlong_words(std::move(words), kLinesOfALongWord * most.per_line, most.per_line);
}

engine::Rect text_clip_box(const engine::Shape& s) {
  double margin = kOverhang * s.font_size;
  engine::Rect r{-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded};
  if (s.w > 0) r.x = s.x - margin, r.w = s.w + 2 * margin;
  if (s.h > 0) r.y = s.y - margin, r.h = s.h + 2 * margin;
  return r;
}

void clip_to_pixels_of(cairo_t* cr, const engine::Rect& box) {
  double xs[2] = {box.x, box.x + box.w}, ys[2] = {box.y, box.y + box.h};
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (double x : xs)
    for (double y : ys) {
      double px = x, py = y;
      cairo_user_to_device(cr, &px, &py);
      x0 = std::min(x0, px), y0 = std::min(y0, py), x1 = std::max(x1, px), y1 = std::max(y1, py);
    }
  // Cairo keeps coordinates in fixed point: a clip reaching far past the
  // target is cut to a size it holds, still far past the target.
  auto held = [](double v) { return std::clamp(v, -kUnbounded, kUnbounded); };
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, held(std::floor(x0)), held(std::floor(y0)), held(std::ceil(x1)) - held(std::floor(x0)),
                  held(std::ceil(y1)) - held(std::floor(y0)));
  cairo_set_matrix(cr, &m);
  cairo_clip(cr);
}

}  // namespace draw
