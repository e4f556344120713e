#include "check/stage_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "check/box_grid.h"
#include "check/stage_drawing.h"
#include "draw/text_box.h"

namespace check {

namespace {

std::string first_words(const std::string& text) {
  constexpr size_t kShown = 28;
  std::string flat;
  for (char c : text) flat += (c == '\n' || c == '\t') ? ' ' : c;
  if (flat.size() <= kShown) return "\"" + flat + "\"";
  size_t cut = flat.rfind(' ', kShown);
  if (cut == std::string::npos || cut < kShown / 2) {
    cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(flat[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 letters
  }
  return "\"" + flat.substr(0, cut) + "…\"";
}

std::string name_of(const engine::Object& o) {
  std::string path = o.path();
  return path.empty() ? o.def->name : path;
}

// The line of the module file that places the object or defines its class,
// or failing both (a kind's own placement) the nearest such line above it.
int line_of(const engine::Object& o, bool class_first) {
  for (const engine::Object* a = &o; a; a = a->parent) {
    int placed = a->parent && a->placement_index >= 0 ? a->parent->def->placements[a->placement_index].line : 0;
    int defined = a->def->line;
    int first = class_first ? defined : placed, second = class_first ? placed : defined;
    if (first) return first;
    if (second) return second;
  }
  return 0;
}

std::string px(double by) { return std::to_string(static_cast<long>(std::ceil(by))) + " px"; }

// How far a box passes another's edges, side by side; empty when it stays
// within them (to the slack).
std::string overflow(const engine::Rect& ink, const engine::Rect& within, double slack) {
  std::vector<std::string> sides;
  auto side = [&](double by, const char* name) {
    if (by > slack) sides.push_back(px(by) + " " + name);
  };
  side(within.x - ink.x, "left");
  side(ink.x + ink.w - (within.x + within.w), "right");
  side(within.y - ink.y, "top");
  side(ink.y + ink.h - (within.y + within.h), "bottom");
  std::string out;
  for (size_t i = 0; i < sides.size(); ++i) out += (i ? ", " : "") + sides[i];
  return out;
}

std::string words_of(const StageDrawing& d, size_t item) {
  return first_words(d.items[item].item.shape->text) + " of " + name_of(*d.objects[d.items[item].owner].object);
}

// A panel's fill lets nothing beneath it show: alpha from a half up.
constexpr engine::Color kOpaque = 0x80;
// The widest line that crosses words out and leaves them readable.
constexpr double kStrikeWidth = 4;

class PageCheck {
 public:
  PageCheck(const engine::Object& root, draw::InkMasks& ink) : root_(root), ink_(ink), d_(draw_stage(root, ink)) {}

  std::vector<LayoutFault> run() {
    text_edges();
    // Every pair is found before any is compared, so that a crowded page
    // costs no more than the bound.
    if (!find_covers() || !find_card_pairs() || !find_card_panels()) {
      faults_.push_back({line_of(root_, true), "the page is too crowded to check: more than " +
                                                   std::to_string(kMaxPairsPerPage) +
                                                   " texts and pieces meet one another"});
      return std::move(faults_);
    }
    judge_covers();
    judge_card_pairs();
    for (auto& f : out_of_panels_) faults_.push_back(std::move(f));
    return std::move(faults_);
  }

 private:
  // A covering (text, piece) pair: the piece's items drawn over the text's
  // box.
  struct Cover {
    size_t text;
    int by;
    std::vector<size_t> items;
  };

  const engine::Object& owner_of(size_t item) const { return *d_.objects[d_.items[item].owner].object; }

  engine::Rect stage_box(const DrawnItem& i) const {
    engine::Rect b = i.item.shape->bounds();
    return {i.item.x + b.x, i.item.y + b.y, b.w, b.h};
  }

  // Texts cut by their own box, run off the stage or out of their panel.
  void text_edges() {
    const engine::Rect stage{0, 0, engine::kStageWidth, engine::kStageHeight};
    for (size_t i = 0; i < d_.items.size(); ++i) {
      const DrawnItem& t = d_.items[i];
      if (!t.is_text() || t.ink.empty()) continue;
      int line = t.item.shape->line ? t.item.shape->line : line_of(owner_of(i), true);  // the text's own line
      engine::Rect clip = draw::text_clip_box(*t.item.shape);
      clip = {t.item.x + clip.x, t.item.y + clip.y, clip.w, clip.h};
      if (std::string cut = overflow(t.laid_out, clip, kEdgeSlack); !cut.empty())
        faults_.push_back({line, words_of(d_, i) + " is cut by its box (" + cut + ")"});
      if (std::string off = overflow(t.ink, stage, kEdgeSlack); !off.empty())
        faults_.push_back({line, words_of(d_, i) + " runs off the stage (" + off + ")"});
      else if (t.panel >= 0)
        if (std::string out = overflow(t.ink, stage_box(d_.items[t.panel]), kEdgeSlack); !out.empty())
          faults_.push_back({line, words_of(d_, i) + " runs out of its panel (" + out + ")"});
    }
  }

  // The piece an item belongs to as the page shows it: the innermost card
  // holding it, or else the object that draws it.
  std::vector<int> pieces() const {
    std::vector<int> by(d_.objects.size(), -1);
    for (size_t o = 0; o < d_.objects.size(); ++o) {
      const DrawnObject& obj = d_.objects[o];
      bool in_piece = !obj.piece() && obj.parent >= 0 && d_.objects[by[obj.parent]].piece();
      by[o] = in_piece ? by[obj.parent] : static_cast<int>(o);
    }
    return by;
  }

  // Finds every (text, piece) pair where the piece draws over the text's
  // box after it, sweeping the drawing from the top down so that a text
  // meets only what is drawn over it. False when the page holds more pairs
  // than it is compared by.
  bool find_covers() {
    piece_ = pieces();
    size_t first_text = d_.items.size();
    for (size_t i = 0; i < d_.items.size() && first_text == d_.items.size(); ++i)
      if (d_.items[i].is_text()) first_text = i;
    BoxGrid over(visits_);
    for (size_t i = d_.items.size(); i-- > 0;) {
      const DrawnItem& item = d_.items[i];
      if (item.is_text() && !item.ink.empty()) {
        std::map<int, std::vector<size_t>> hits;
        bool within = over.each_overlapping(draw::pixels_of(item.ink), [&](int j) {
          hits[piece_[d_.items[j].owner]].push_back(static_cast<size_t>(j));
        });
        if (!within) return false;
        for (auto& [piece, items] : hits) {
          if (--pairs_ < 0) return false;
          covers_.push_back({i, piece, std::move(items)});
        }
      }
      bool hides = item.hides.shape || item.hides.stroke;
      if (hides && i > first_text) over.add(static_cast<int>(i), draw::pixels_of(item.ink));
    }
    return true;
  }

  // A line that crosses a text out, by design: a thin line of the text's
  // own picture drawn across its letters and within them, but for its
  // ends (a strike through the words, a slash through a letter), which
  // stay readable.
  static bool strikes_through(const DrawnItem& line, const DrawnItem& text) {
    const engine::Shape* s = line.item.shape;
    if (!s || s->type != engine::ShapeType::Line || s->stroke_width > kStrikeWidth || line.owner != text.owner)
      return false;
    return overflow(line.ink, text.ink, s->stroke_width + kTouch).empty();
  }

  long text_ink(size_t text) {
    auto [at, fresh] = text_ink_.emplace(text, 0);
    if (fresh) at->second = ink_.ink({d_.items[text].item}, draw::pixels_of(d_.items[text].ink));
    return at->second;
  }

  void judge_covers() {
    // In drawing order: by covering piece, then by text.
    std::sort(covers_.begin(), covers_.end(),
              [](const Cover& a, const Cover& b) { return a.by != b.by ? a.by < b.by : a.text < b.text; });
    // Texts that a piece hides wholly and stands for (below); whatever else
    // lies over such a text hides nothing a pupil could read.
    std::vector<bool> stood_for(d_.items.size(), false);
    std::vector<std::pair<size_t, LayoutFault>> found;
    for (const Cover& c : covers_) {
      const DrawnItem& t = d_.items[c.text];
      engine::Rect cover_ink;
      std::vector<draw::InkItem> over;
      for (size_t i : c.items) {
        if (strikes_through(d_.items[i], t)) continue;
        cover_ink = cover_ink.united(d_.items[i].ink);
        over.push_back(d_.items[i].hides);
      }
      if (over.empty()) continue;
      draw::PixelBox box = draw::intersection(draw::pixels_of(t.ink), draw::pixels_of(cover_ink));
      long covered = ink_.overlap({t.item}, over, box);
      if (covered <= kMaxCoveredPixels) continue;
      const DrawnObject& cover = d_.objects[c.by];
      const DrawnObject& under = d_.objects[t.owner];
      const std::string& words = t.item.shape->text;
      // The pieces that stand for a text they hide wholly, by design:
      //   - a section tab over another (the lesson stacks its tabs and
      //     shows the one on top, whole and readable);
      //   - a piece showing the same words itself (a highlight card over
      //     its own word, a number button over the number it leaves behind
      //     when it hides).
      //   - an answer filling the slot it belongs in: a mark lying wholly on
      //     a drop target, over the target's own placeholder words.
      if (covered == text_ink(c.text)) {
        bool tabs = cover.section_tab && under.section_tab;
        bool same_words = std::any_of(c.items.begin(), c.items.end(), [&](size_t i) {
          return d_.items[i].is_text() && d_.items[i].item.shape->text == words;
        });
        bool fills_slot = cover.mark && under.drop_target && overflow(cover.all_ink, under.all_ink, kTouch).empty();
        if (tabs || same_words || fills_slot) {
          stood_for[c.text] = true;
          continue;
        }
      }
      std::ostringstream what;
      what << name_of(*cover.object) << " covers " << first_words(words) << " of " << name_of(*under.object) << " ("
           << covered << " px)";
      found.push_back({c.text, {line_of(*cover.object, false), what.str()}});
    }
    for (auto& [text, fault] : found)
      if (!stood_for[text]) faults_.push_back(std::move(fault));
  }

  // Two cards of which neither holds the other, drawn over each other more
  // than a touch: the later lies over the earlier unless it stands wholly
  // on it (a mark on its card, a card on the picture it belongs to).
  bool find_card_pairs() {
    BoxGrid cards(visits_);
    for (size_t b = 0; b < d_.objects.size(); ++b) {
      const DrawnObject& later = d_.objects[b];
      if (!later.card() || later.all_ink.empty()) continue;
      bool within = cards.each_overlapping(draw::pixels_of(later.all_ink), [&](int a) {
        const DrawnObject& earlier = d_.objects[a];
        if (d_.holds(a, static_cast<int>(b)) || (earlier.section_tab && later.section_tab)) return;
        engine::Rect meet = earlier.all_ink.intersection(later.all_ink);
        if (meet.w <= kTouch || meet.h <= kTouch || overflow(later.all_ink, earlier.all_ink, kTouch).empty()) return;
        card_pairs_.push_back({a, static_cast<int>(b)});
        --pairs_;
        // Comparing them looks at every item of both.
        visits_ -= static_cast<long>(earlier.end - earlier.begin + later.end - later.begin);
      });
      if (!within || pairs_ < 0 || visits_ < 0) return false;
      cards.add(static_cast<int>(b), draw::pixels_of(later.all_ink));
    }
    return true;
  }

  std::vector<draw::InkItem> hides_of(const DrawnObject& o, const draw::PixelBox& box) const {
    std::vector<draw::InkItem> out;
    for (size_t i = o.begin; i < o.end; ++i) {
      const DrawnItem& item = d_.items[i];
      if ((item.hides.shape || item.hides.stroke) && !draw::intersection(draw::pixels_of(item.ink), box).empty())
        out.push_back(item.hides);
    }
    return out;
  }

  void judge_card_pairs() {
    for (auto [a, b] : card_pairs_) {
      const DrawnObject& earlier = d_.objects[a];
      const DrawnObject& later = d_.objects[b];
      draw::PixelBox box = draw::pixels_of(earlier.all_ink.intersection(later.all_ink));
      long covered = ink_.overlap(hides_of(earlier, box), hides_of(later, box), box);
      if (covered <= kMaxCoveredPixels) continue;
      std::ostringstream what;
      what << name_of(*later.object) << " lies over " << name_of(*earlier.object) << " (" << covered << " px)";
      faults_.push_back({line_of(*later.object, false), what.str()});
    }
  }

  // A card that runs out of the panel holding it: the last opaque
  // rectangle drawn before it, by what holds it or by a piece that is no
  // card, that holds the centre of the card and is larger than it.
  bool find_card_panels() {
    BoxGrid panels(visits_);
    size_t next = 0;  // the next item to consider as a panel
    for (size_t o = 0; o < d_.objects.size(); ++o) {
      const DrawnObject& card = d_.objects[o];
      for (; next < card.begin; ++next) {
        const DrawnItem& item = d_.items[next];
        if (!item.is_filled_rect() || (item.item.shape->fill & 0xFF) < kOpaque) continue;
        panels.add(static_cast<int>(next), draw::pixels_of(stage_box(item)));
      }
      if (!card.card() || card.all_ink.empty() || card.section_tab) continue;
      engine::Rect b = card.all_ink;
      double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
      int panel = -1;
      bool within = panels.each_overlapping(draw::pixels_of({cx, cy, 0.5, 0.5}), [&](int i) {
        const DrawnItem& item = d_.items[i];
        const DrawnObject& owner = d_.objects[item.owner];
        if (owner.card() && !d_.holds(item.owner, static_cast<int>(o))) return;
        engine::Rect p = stage_box(item);
        if (i > panel && p.contains(cx, cy) && p.w * p.h > b.w * b.h) panel = i;
      });
      if (!within) return false;
      if (panel < 0) continue;
      if (std::string out = overflow(b, d_.items[panel].ink, kTouch); !out.empty())
        out_of_panels_.push_back(
            {line_of(*card.object, false), name_of(*card.object) + " runs out of its panel (" + out + ")"});
    }
    return true;
  }

  const engine::Object& root_;
  draw::InkMasks& ink_;
  StageDrawing d_;
  std::vector<LayoutFault> faults_;
  std::vector<int> piece_;
  std::vector<Cover> covers_;
  std::vector<std::pair<int, int>> card_pairs_;
  std::vector<LayoutFault> out_of_panels_;
  std::map<size_t, long> text_ink_;
  long visits_ = kMaxVisitsPerPage, pairs_ = kMaxPairsPerPage;
};

}  // namespace

std::vector<LayoutFault> find_layout_faults(const engine::Object& root, draw::InkMasks& ink) {
  return PageCheck(root, ink).run();
}

}  // namespace check
