#include "check/stage_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "check/box_grid.h"
#include "check/stage_drawing.h"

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

class PageCheck {
 public:
  PageCheck(const engine::Object& root, draw::InkMasks& ink) : root_(root), ink_(ink), d_(draw_stage(root, ink)) {}

  std::vector<LayoutFault> run() {
    text_edges();
    if (!find_covers()) {
      faults_.push_back({line_of(root_, true), "the page is too crowded to check: more than " +
                                                   std::to_string(kMaxPairsPerPage) +
                                                   " texts meet controls or marks"});
      return std::move(faults_);
    }
    judge_covers();
    return std::move(faults_);
  }

 private:
  // A covering (text, object) pair: the object's items that lie over the
  // text's box.
  struct Cover {
    size_t text;
    int by;
    std::vector<size_t> items;
  };

  const engine::Object& owner_of(size_t item) const { return *d_.objects[d_.items[item].owner].object; }

  // Texts that run off the stage or out of their panel.
  void text_edges() {
    const engine::Rect stage{0, 0, engine::kStageWidth, engine::kStageHeight};
    for (size_t i = 0; i < d_.items.size(); ++i) {
      const DrawnItem& t = d_.items[i];
      if (!t.is_text() || t.ink.empty()) continue;
      int line = line_of(owner_of(i), true);
      if (std::string off = overflow(t.ink, stage, kEdgeSlack); !off.empty())
        faults_.push_back({line, words_of(d_, i) + " runs off the stage (" + off + ")"});
      else if (t.panel >= 0) {
        const DrawnItem& p = d_.items[t.panel];
        engine::Rect b = p.item.shape->bounds();
        if (std::string out = overflow(t.ink, {p.item.x + b.x, p.item.y + b.y, b.w, b.h}, kEdgeSlack); !out.empty())
          faults_.push_back({line, words_of(d_, i) + " runs out of its panel (" + out + ")"});
      }
    }
  }

  // The object whose ink an item covers texts with: the innermost control
  // or mark holding it, or -1.
  std::vector<int> covering_objects() const {
    std::vector<int> by(d_.objects.size(), -1);
    for (size_t o = 0; o < d_.objects.size(); ++o) {
      const DrawnObject& obj = d_.objects[o];
      by[o] = obj.control || obj.mark ? static_cast<int>(o) : obj.parent >= 0 ? by[obj.parent] : -1;
    }
    return by;
  }

  // Finds every (text, covering object) pair whose boxes meet, sweeping the
  // drawing from the top down so that a text meets only what is drawn over
  // it. False when the page holds more pairs than it is compared by.
  bool find_covers() {
    std::vector<int> by = covering_objects();
    size_t first_text = d_.items.size();
    for (size_t i = 0; i < d_.items.size() && first_text == d_.items.size(); ++i)
      if (d_.items[i].is_text()) first_text = i;
    long visits = kMaxVisitsPerPage, pairs = kMaxPairsPerPage;
    BoxGrid over(visits);
    for (size_t i = d_.items.size(); i-- > 0;) {
      const DrawnItem& item = d_.items[i];
      if (item.is_text() && !item.ink.empty()) {
        std::map<int, std::vector<size_t>> hits;
        bool within = over.each_overlapping(draw::pixels_of(item.ink), [&](int j) {
          int cover = by[d_.items[j].owner];
          if (!d_.holds(cover, item.owner)) hits[cover].push_back(static_cast<size_t>(j));
        });
        if (!within) return false;
        for (auto& [cover, items] : hits) {
          if (--pairs < 0) return false;
          covers_.push_back({i, cover, std::move(items)});
        }
      }
      if (by[item.owner] >= 0 && i > first_text) over.add(static_cast<int>(i), draw::pixels_of(item.ink));
    }
    return true;
  }

  long text_ink(size_t text) {
    auto [at, fresh] = text_ink_.emplace(text, 0);
    if (fresh) at->second = ink_.ink({d_.items[text].item}, draw::pixels_of(d_.items[text].ink));
    return at->second;
  }

  void judge_covers() {
    // In drawing order: by covering object, then by text.
    std::sort(covers_.begin(), covers_.end(),
              [](const Cover& a, const Cover& b) { return a.by != b.by ? a.by < b.by : a.text < b.text; });
    // Texts that a control hides wholly and stands for (below); whatever
    // else lies over such a text hides nothing a pupil could read.
    std::vector<bool> stood_for(d_.items.size(), false);
    std::vector<std::pair<size_t, LayoutFault>> found;
    for (const Cover& c : covers_) {
      const DrawnItem& t = d_.items[c.text];
      draw::PixelBox text_box = draw::pixels_of(t.ink);
      engine::Rect cover_ink;
      std::vector<draw::InkItem> over;
      for (size_t i : c.items) {
        cover_ink = cover_ink.united(d_.items[i].ink);
        over.push_back(d_.items[i].item);
      }
      draw::PixelBox box = draw::intersection(text_box, draw::pixels_of(cover_ink));
      long covered = ink_.overlap({t.item}, over, box);
      if (covered <= kMaxCoveredPixels) continue;
      const DrawnObject& cover = d_.objects[c.by];
      const std::string& words = t.item.shape->text;
      // A control that hides a text wholly stands for it when it is stacked
      // on another control (only the top one shows, whole and readable) or
      // shows the same words itself (a number button over the number it
      // leaves behind when it hides).
      if (cover.control && covered == text_ink(c.text)) {
        bool same_words = std::any_of(c.items.begin(), c.items.end(), [&](size_t i) {
          return d_.items[i].is_text() && d_.items[i].item.shape->text == words;
        });
        if (owner_of(c.text).takes_mouse() || same_words) {
          stood_for[c.text] = true;
          continue;
        }
      }
      std::ostringstream what;
      what << name_of(*cover.object) << " covers " << first_words(words) << " of " << name_of(owner_of(c.text))
           << " (" << covered << " px)";
      found.push_back({c.text, {line_of(*cover.object, false), what.str()}});
    }
    for (auto& [text, fault] : found)
      if (!stood_for[text]) faults_.push_back(std::move(fault));
  }

  const engine::Object& root_;
  draw::InkMasks& ink_;
  StageDrawing d_;
  std::vector<LayoutFault> faults_;
  std::vector<Cover> covers_;
  std::map<size_t, long> text_ink_;
};

}  // namespace

std::vector<LayoutFault> find_layout_faults(const engine::Object& root, draw::InkMasks& ink) {
  return PageCheck(root, ink).run();
}

}  // namespace check
