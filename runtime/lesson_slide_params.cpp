// The `slides` of a lesson, one item per entry frame, in frame order:
//   - {previous: shown, next: shown, replay: hidden   (the defaults)
//      stop_all: false | true (last step of the entry) | after (the frame after it),
//      cue: {frame: F, file: "snd/….mp3", field: 2} or a list of cues (frame: the
//           entry's next frame, or the one after a stop_all "after"; field: the
//           cue's number in the lesson; writes amyExternalSound_<field> and
//           plays into myChannel_<field>),
//      entry: F (default: the skeleton's), stop: F (default: the frame before the
//      next entry; the skeleton's last stop for the last slide),
//      plays_on: true (no stop: the slide plays on into the next),
//      stops_at_entry: true (the entry begins by stopping the timeline),
//      index: K (default: the previous item's index + 1), label: "…" (default s<index>),
//      no_entry: true (the entry frame holds no entry script),
//      pair: 1|2|3 (four and six tabs: show that pair of the tabs a click moves,
//      hide the others; default: as the slide before, pair 1 on slide 1),
//      show: [button_…], hide: [button_…] (in place of pair),
//      marks: {button_3: 8, button_1: 4.2} (column and height), heights: {button_2: 8}}
#include <cctype>
#include <set>

#include "engine/kinds.h"
#include "runtime/lesson_readers.h"
#include "runtime/parameters.h"

namespace runtime::lesson_readers {

namespace {

// What reading one slide needs to know of the others.
struct SlideContext {
  const std::optional<FrameSkeleton>& skeleton;
  std::vector<engine::yaml::Node> items;
  int last_index = 0, cue_count = 0;
  std::set<std::string> labels;
  std::vector<size_t> stop_before_next;  // slides that stop on the frame before the next entry
};

// A skeleton gives as many entries as the lesson lists, or fewer where the
// slides past its end give their own.
void check_count(const engine::yaml::Node& e, const engine::yaml::Node& slides, const std::optional<FrameSkeleton>& sk) {
  if (!slides || !slides.IsSequence() || slides.size() == 0)
    fail(e, "a lesson needs slides: a list with one item per slide entry");
  if (slides.size() > 46) fail(slides, "a lesson has at most 46 slide entries");
  if (!sk || slides.size() == sk->entries.size()) return;
  bool own_entries = true;
  for (size_t i = sk->entries.size(); i < slides.size(); ++i) own_entries = own_entries && slides[i]["entry"];
  if (slides.size() < sk->entries.size() || !own_entries)
    fail(slides, "skeleton " + sk->name + " has " + std::to_string(sk->entries.size()) + " slides, the lesson lists " +
                     std::to_string(slides.size()));
}

bool shown_or(const EntryValue& v, bool fallback) {
  return v ? v.choice({"shown", "hidden"}) == "shown" : fallback;
}

StopAll stop_all_or(const EntryValue& v, StopAll fallback) {
  if (!v) return fallback;
  std::string s = v.choice({"true", "false", "after"});
  return s == "true" ? StopAll::Entry : s == "after" ? StopAll::After : StopAll::No;
}

// The entry frame, the index the entry sets and the slide's label.
void read_entry(EntryReader& n, size_t i, SlideContext& c, const LessonPlan& p, LessonSlide& s) {
  const auto& sk = c.skeleton;
  const engine::yaml::Node& at = n.node();
  if (EntryValue entry = n["entry"]) s.entry = entry.frame();
  else if (sk && i < sk->entries.size()) s.entry = sk->entries[i];
  else fail(at, "slide " + std::to_string(i + 1) + " needs its entry frame");
  if (i > 0 && s.entry <= p.slides.back().entry) fail(at, "slide entries must stand in frame order");
  if (i == 0 && s.entry <= 7) fail(at, "slide 1 enters after the start screen (frame 8 or later)");
  EntryValue index = n["index"];
  bool no_index = index && index.node().Scalar() == "none";
  s.index = index && !no_index ? index.whole(1, 1000) : c.last_index + 1;
  if (EntryValue no_entry = n["no_entry"]) s.has_entry = !no_entry.flag();
  if (no_index) s.has_entry = false;
  c.last_index = s.index;
  s.label = n["label"].filled_text_or("s" + std::to_string(s.index));
  if (!c.labels.insert(s.label).second)
    fail(at, "two slides bear the label \"" + s.label + "\": give the second a label of its own");
}

// Replay, Previous and Next shown or hidden by the entry.
void read_navigator(EntryReader& n, LessonSlide& s) {
  s.replay = shown_or(n["replay"], s.replay);
  s.previous = shown_or(n["previous"], s.previous);
  s.next = shown_or(n["next"], s.next);
}

// The tabs the entry shows, hides and marks.
void read_tab_display(EntryReader& n, size_t i, const LessonPlan& p, LessonSlide& s) {
  EntryValue pair_value = n["pair"], show = n["show"], hide = n["hide"];
  if (pair_value) {
    if (p.tabs.count == 2) fail(pair_value.node(), "a lesson with two tabs shows no pairs");
    if (show || hide) fail(pair_value.node(), "give pair, or show and hide, not both");
    int pair = pair_value.whole(1, 1000);
    if (pair > p.tabs.count / 2) fail(pair_value.node(), "no tab pair " + std::to_string(pair));
  }
  if (show) s.show_tabs = tab_list(show.node(), p.tabs);
  if (hide) s.hide_tabs = tab_list(hide.node(), p.tabs);
  if (p.tabs.count > 2 && !show && !hide) {
    // A pair: show its tabs among those the lesson moves, hide the others.
    int pair = pair_value.whole_or(i == 0 ? 1 : 0, 1, 1000);
    if (pair == 0) {
      s.show_tabs = p.slides.back().show_tabs;
      s.hide_tabs = p.slides.back().hide_tabs;
    } else {
      for (auto& t : p.tabs.moves) ((tab_number(t) + 1) / 2 == pair ? s.show_tabs : s.hide_tabs).push_back(t);
    }
  }
  if (EntryValue marks = n["marks"]) s.marks = tab_heights(marks.node(), p.tabs);
  if (EntryValue heights = n["heights"]) s.heights = tab_heights(heights.node(), p.tabs);
}

// The stop frame: as given, else the skeleton's, else the frame before the
// next entry (settled once the next slide has read its entry); none where
// the slide plays on, the entry where it stops there.
void read_stop(EntryReader& n, size_t i, SlideContext& c, LessonSlide& s) {
  const auto& sk = c.skeleton;
  EntryValue stop = n["stop"], plays_on = n["plays_on"], stops_at_entry = n["stops_at_entry"];
  const bool no_stop = plays_on.flag_or(false), at_entry = stops_at_entry.flag_or(false);
  if (int(bool(stop)) + int(no_stop) + int(at_entry) > 1)
    fail(n.node(), "give one of stop, plays_on and stops_at_entry");
  if (stop) {
    s.stop = stop.frame();
  } else if (no_stop) {
    s.stop.reset();
  } else if (at_entry) {
    s.stop = s.entry, s.stop_first = true;
  } else if (sk && i < sk->entries.size() && !sk->stop_of(static_cast<int>(i) + 1)) {
    s.stop.reset();
  } else if (i + 1 < c.items.size()) {
    c.stop_before_next.push_back(i);
  } else if (sk) {
    s.stop = sk->last_stop;
  } else {
    fail(n.node(), "the last slide needs its stop: a frame, stops_at_entry or plays_on");
  }
  if (s.stop && *s.stop < s.entry) fail(n.node(), "a slide stops before its entry");
}

LessonCue read_cue(const engine::yaml::Node& n, const LessonSlide& slide, int ordinal) {
  EntryReader e(n, "a cue", "cue ");
  EntryValue frame = e["frame"], file = e["file"], field = e["field"];
  e.finish();
  LessonCue c;
  if (!file) fail(n, "a cue needs its file");
  c.file = file.filled_text();
  c.frame = frame.frame_or(slide.entry + (slide.stop_all == StopAll::After ? 2 : 1));
  c.field = field.filled_text_or(std::to_string(ordinal));
  for (char ch : c.field)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
      fail(field.node(), "a cue field is the number that ends its pair, as 2 or 02");
  return c;
}

// One cue or a list of them; cues count through the lesson.
void read_cues(const engine::yaml::Node& n, LessonSlide& s, int& count) {
  if (n.IsSequence())
    for (auto one : n) s.cues.push_back(read_cue(one, s, ++count));
  else
    s.cues.push_back(read_cue(n, s, ++count));
}

LessonSlide read_slide(const engine::yaml::Node& node, size_t i, SlideContext& c, const LessonPlan& p) {
  EntryReader n(node, "a slide");
  LessonSlide s;
  s.line = engine::line_of(node);
  read_entry(n, i, c, p, s);
  read_navigator(n, s);
  s.stop_all = stop_all_or(n["stop_all"], s.stop_all);
  read_tab_display(n, i, p, s);
  read_stop(n, i, c, s);
  if (EntryValue cue = n["cue"]) read_cues(cue.node(), s, c.cue_count);
  n.finish();
  return s;
}

}  // namespace

void read_slides(const engine::yaml::Node& slides, const engine::yaml::Node& e,
                 const std::optional<FrameSkeleton>& skeleton, LessonPlan& p) {
  check_count(e, slides, skeleton);
  SlideContext c{skeleton, {}, 0, 0, {}, {}};
  for (auto item : slides) c.items.push_back(item);
  for (size_t i = 0; i < c.items.size(); ++i) p.slides.push_back(read_slide(c.items[i], i, c, p));
  // Entries stand in frame order, so each of these stops at or after its entry.
  for (size_t i : c.stop_before_next) p.slides[i].stop = p.slides[i + 1].entry - 1;
}

}  // namespace runtime::lesson_readers
