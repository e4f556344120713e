// The parameters of `kind: lesson`:
//
//   kind: lesson
//   title: "…"              the start screen's caption (default: the class name)
//   skeleton: T10           a named frame skeleton, or {entries: [8, 19, …], last_stop: N}
//   frames: N               timeline length (default: the skeleton's, else the last frame used)
//   setup: standard         standard | no_stop_all | next_shown
//   start_stop: true        frame 7 stops the start screen
//   replay: start           Replay's label
//   hide_start: true        slide 1's entry hides `start`
//   start_frames: [1, N]    where `start` is placed (default: frames 1 to 7, or to slide 1's
//                           end where hide_start is false)
//   labels: {number: 8}     further labels of the timeline
//   tabs: {form: two|four|six, wired: [button_1, …], moves: [...], labels: {button_1: …},
//          captions: {button_1: "…"}, wiring_frame: 8, wiring_marks: {button_1: 8}}
//   chrome: single          single | paired | vocabulary | none
//   slides:                 one item per entry frame, in frame order
//     - {previous: shown, next: shown, replay: hidden   (the defaults)
//        stop_all: false | true (last step of the entry) | after (the frame after it),
//        cue: {frame: F, file: "snd/….mp3", field: 2} or a list of cues (frame: the
//             entry's next frame, or the one after a stop_all "after"; field: the
//             cue's number in the lesson; writes amyExternalSound_<field> and
//             plays into myChannel_<field>),
//        entry: F (default: the skeleton's), stop: F | none | entry (default: the
//        frame before the next entry; the skeleton's last stop for the last slide),
//        index: K (default: the previous item's index + 1), label: "…" (default s<index>),
//        no_entry: true (the entry frame holds no entry script),
//        pair: 1|2|3 (four and six tabs: show that pair of the tabs a click moves,
//        hide the others; default: as the slide before, pair 1 on slide 1),
//        show: [button_…], hide: [button_…] (in place of pair),
//        marks: {button_3: 8, button_1: 4.2} (column and height), heights: {button_2: 8}}
//   place: [{class: C, name: N, slides: [2, 3] | frames: [a, b], at: [x, y]}]
//   wirings: [{frame: 89, control: reloadBtn, handler: NAME, to: LABEL}]
//   button_15: {at: [x, y], frames: [a, b], caption: "…"}
//   steps: {FRAME: [STEP…]}  further steps, after the timeline's own on that frame
//   handlers: {NAME: [STEP…]} further handlers of the timeline
#include <set>

#include "engine/kinds.h"
#include "runtime/frame_skeletons.h"
#include "runtime/lesson_plan.h"
#include "runtime/parameters.h"

namespace runtime {

namespace {

using engine::line_of;
using engine::ReadError;

bool shown_of(const YAML::Node& n, const std::string& what) {
  return choice_of(n, what, {"shown", "hidden"}) == "shown";
}

const std::vector<std::string> kTabs = {"button_1", "button_2", "button_3", "button_4", "button_5", "button_6"};

int tab_number(const std::string& tab) {
  for (int i = 0; i < 6; ++i)
    if (tab == kTabs[i]) return i + 1;
  return 0;
}

std::string tab_of(const YAML::Node& n, const LessonTabs& tabs) {
  std::string t = filled_text_of(n, "tab");
  int k = tab_number(t);
  if (!k || k > tabs.count) throw ReadError(line_of(n), "\"" + t + "\" is not a tab of this lesson");
  return t;
}

std::vector<std::string> tab_list(const YAML::Node& n, const LessonTabs& tabs) {
  if (!n.IsSequence()) throw ReadError(line_of(n), "a list of tabs is [button_1, …]");
  std::vector<std::string> out;
  for (auto t : n) out.push_back(tab_of(t, tabs));
  return out;
}

std::vector<std::pair<std::string, double>> tab_heights(const YAML::Node& n, const LessonTabs& tabs) {
  if (!n.IsMap()) throw ReadError(line_of(n), "tab marks map tabs to heights: {button_1: 8}");
  std::vector<std::pair<std::string, double>> out;
  for (auto it = n.begin(); it != n.end(); ++it) out.emplace_back(tab_of(it->first, tabs), number_of(it->second, "tab height"));
  return out;
}

LessonTabs read_tabs(const YAML::Node& n) {
  LessonTabs tabs;
  if (n) check_keys(n, {"form", "wired", "moves", "labels", "captions", "wiring_frame", "wiring_marks"}, "tabs");
  std::string form = n && n["form"] ? choice_of(n["form"], "tabs form", {"two", "four", "six"}) : "two";
  tabs.count = form == "two" ? 2 : form == "four" ? 4 : 6;
  static const char* two_labels[] = {"number", "additional"};
  static const char* many_labels[] = {"activity", "additional", "activity_1", "additional_1", "activity_2", "additional_2"};
  for (int i = 0; i < tabs.count; ++i) {
    tabs.labels[kTabs[i]] = tabs.count == 2 ? two_labels[i] : many_labels[i];
    std::string section(1, static_cast<char>('a' + i / 2));
    if (tabs.count == 2) tabs.captions[kTabs[i]] = i == 0 ? "Lesson" : "More";
    else tabs.captions[kTabs[i]] = i % 2 == 0 ? "Part " + section : "More " + section;
  }
  for (int i = 0; i < tabs.count; ++i) tabs.wired.push_back(kTabs[i]), tabs.moves.push_back(kTabs[i]);
  tabs.wiring_marks = {{"button_1", 8}};
  if (!n) return tabs;
  if (n["wired"]) tabs.wired = tab_list(n["wired"], tabs);
  if (n["moves"]) tabs.moves = tab_list(n["moves"], tabs);
  if (YAML::Node l = n["labels"]) {
    if (!l.IsMap()) throw ReadError(line_of(l), "tab labels map tabs to labels");
    for (auto it = l.begin(); it != l.end(); ++it) tabs.labels[tab_of(it->first, tabs)] = filled_text_of(it->second, "tab label");
  }
  if (YAML::Node c = n["captions"]) {
    if (!c.IsMap()) throw ReadError(line_of(c), "tab captions map tabs to texts");
    for (auto it = c.begin(); it != c.end(); ++it) tabs.captions[tab_of(it->first, tabs)] = filled_text_of(it->second, "tab caption");
  }
  if (n["wiring_frame"]) tabs.wiring_frame = whole_of(n["wiring_frame"], "wiring_frame");
  if (n["wiring_marks"]) tabs.wiring_marks = tab_heights(n["wiring_marks"], tabs);
  return tabs;
}

StopAll stop_all_of(const YAML::Node& n) {
  std::string s = choice_of(n, "stop_all", {"true", "false", "after"});
  return s == "true" ? StopAll::Entry : s == "after" ? StopAll::After : StopAll::No;
}

LessonCue read_cue(const YAML::Node& n, const LessonSlide& slide, int ordinal) {
  check_keys(n, {"frame", "file", "field"}, "a cue");
  LessonCue c;
  if (!n["file"]) throw ReadError(line_of(n), "a cue needs its file");
  c.file = filled_text_of(n["file"], "cue file");
  c.frame = n["frame"] ? whole_of(n["frame"], "cue frame") : slide.entry + (slide.stop_all == StopAll::After ? 2 : 1);
  c.field = n["field"] ? filled_text_of(n["field"], "cue field") : std::to_string(ordinal);
  for (char ch : c.field)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_')
      throw ReadError(line_of(n["field"]), "a cue field is the number that ends its pair, as 2 or 02");
  return c;
}

}  // namespace

LessonPlan read_lesson_plan(const std::string& class_name, const YAML::Node& e) {
  check_keys(e, {"kind", "title", "skeleton", "frames", "setup", "start_stop", "replay", "hide_start", "start_frames",
                "labels", "tabs", "chrome", "slides", "place", "wirings", "button_15", "steps", "handlers"},
            "lesson " + class_name);
  LessonPlan p;
  p.class_name = class_name;
  p.title = e["title"] ? filled_text_of(e["title"], "title") : class_name;
  if (e["setup"]) {
    p.setup = choice_of(e["setup"], "setup", {"standard", "no_stop_all", "next_shown"});
  }
  if (e["start_stop"]) p.start_stop = flag_of(e["start_stop"], "start_stop");
  if (e["replay"]) p.replay = filled_text_of(e["replay"], "replay");
  if (e["hide_start"]) p.hide_start = flag_of(e["hide_start"], "hide_start");
  if (e["chrome"]) {
    p.chrome = choice_of(e["chrome"], "chrome", {"single", "paired", "vocabulary", "none"});
  }
  p.tabs = read_tabs(e["tabs"]);

  // Skeleton.
  std::optional<FrameSkeleton> sk;
  if (YAML::Node s = e["skeleton"]) {
    if (s.IsScalar()) {
      sk = find_skeleton(s.Scalar());
      if (!sk) throw ReadError(line_of(s), "no frame skeleton \"" + s.Scalar() + "\"");
    } else {
      check_keys(s, {"entries", "last_stop"}, "skeleton");
      FrameSkeleton own;
      own.name = "own";
      if (!s["entries"] || !s["last_stop"]) throw ReadError(line_of(s), "a skeleton of its own gives entries and last_stop");
      own.entries = frames_of(s["entries"], "skeleton entries");
      own.last_stop = whole_of(s["last_stop"], "last_stop");
      own.frames = own.last_stop;
      sk = own;
    }
  }

  // Slides.
  YAML::Node slides = e["slides"];
  if (!slides || !slides.IsSequence() || slides.size() == 0)
    throw ReadError(line_of(e), "a lesson needs slides: a list with one item per slide entry");
  if (slides.size() > 46) throw ReadError(line_of(slides), "a lesson has at most 46 slide entries");
  if (sk && slides.size() != sk->entries.size()) {
    bool own_entries = true;
    for (size_t i = sk->entries.size(); i < slides.size(); ++i) own_entries = own_entries && slides[i]["entry"];
    if (slides.size() < sk->entries.size() || !own_entries)
      throw ReadError(line_of(slides), "skeleton " + sk->name + " has " + std::to_string(sk->entries.size()) +
                                           " slides, the lesson lists " + std::to_string(slides.size()));
  }
  int last_index = 0, cue_count = 0;
  std::set<std::string> slide_labels;
  std::vector<YAML::Node> items;
  for (auto item : slides) items.push_back(item);
  for (size_t i = 0; i < items.size(); ++i) {
    const YAML::Node& n = items[i];
    check_keys(n, {"entry", "stop", "index", "label", "replay", "previous", "next", "pair", "show", "hide", "marks",
                  "heights", "stop_all", "cue", "no_entry"},
              "a slide");
    LessonSlide s;
    s.line = line_of(n);
    if (n["entry"]) s.entry = whole_of(n["entry"], "entry");
    else if (sk && i < sk->entries.size()) s.entry = sk->entries[i];
    else throw ReadError(s.line, "slide " + std::to_string(i + 1) + " needs its entry frame");
    if (i > 0 && s.entry <= p.slides.back().entry) throw ReadError(s.line, "slide entries must stand in frame order");
    if (i == 0 && s.entry <= 7) throw ReadError(s.line, "slide 1 enters after the start screen (frame 8 or later)");
    s.index = n["index"] && n["index"].Scalar() != "none" ? whole_of(n["index"], "index", 1, 1000) : last_index + 1;
    if (n["no_entry"]) s.has_entry = !flag_of(n["no_entry"], "no_entry");
    if (n["index"] && n["index"].Scalar() == "none") s.has_entry = false;
    last_index = s.index;
    s.label = n["label"] ? filled_text_of(n["label"], "label") : "s" + std::to_string(s.index);
    if (!slide_labels.insert(s.label).second)
      throw ReadError(s.line, "two slides bear the label \"" + s.label + "\": give the second a label of its own");
    if (n["replay"]) s.replay = shown_of(n["replay"], "replay");
    if (n["previous"]) s.previous = shown_of(n["previous"], "previous");
    if (n["next"]) s.next = shown_of(n["next"], "next");
    if (n["stop_all"]) s.stop_all = stop_all_of(n["stop_all"]);
    // Tabs shown and marked.
    if (n["pair"]) {
      if (p.tabs.count == 2) throw ReadError(line_of(n["pair"]), "a lesson with two tabs shows no pairs");
      if (n["show"] || n["hide"]) throw ReadError(line_of(n["pair"]), "give pair, or show and hide, not both");
      int pair = whole_of(n["pair"], "pair", 1, 1000);
      if (pair > p.tabs.count / 2) throw ReadError(line_of(n["pair"]), "no tab pair " + std::to_string(pair));
    }
    if (n["show"]) s.show_tabs = tab_list(n["show"], p.tabs);
    if (n["hide"]) s.hide_tabs = tab_list(n["hide"], p.tabs);
    if (p.tabs.count > 2 && !n["show"] && !n["hide"]) {
      // A pair: show its tabs among those the lesson moves, hide the others.
      int pair = n["pair"] ? whole_of(n["pair"], "pair", 1, 1000) : (i == 0 ? 1 : 0);
      if (pair == 0) {
        s.show_tabs = p.slides.back().show_tabs;
        s.hide_tabs = p.slides.back().hide_tabs;
      } else {
        for (auto& t : p.tabs.moves) {
          int k = tab_number(t);
          ((k + 1) / 2 == pair ? s.show_tabs : s.hide_tabs).push_back(t);
        }
      }
    }
    if (n["marks"]) s.marks = tab_heights(n["marks"], p.tabs);
    if (n["heights"]) s.heights = tab_heights(n["heights"], p.tabs);
    // Stop frame.
    if (YAML::Node st = n["stop"]) {
      if (st.Scalar() == "none") s.stop.reset();
      else if (st.Scalar() == "entry") s.stop = s.entry, s.stop_first = true;
      else s.stop = whole_of(st, "stop");
    } else if (sk && i < sk->entries.size() && !sk->stop_of(static_cast<int>(i) + 1)) {
      s.stop.reset();
    } else if (i + 1 < items.size()) {
      int next_entry = items[i + 1]["entry"] ? whole_of(items[i + 1]["entry"], "entry")
                       : (sk && i + 1 < sk->entries.size() ? sk->entries[i + 1] : 0);
      if (!next_entry) throw ReadError(line_of(items[i + 1]), "slide " + std::to_string(i + 2) + " needs its entry frame");
      s.stop = next_entry - 1;
    } else if (sk) {
      s.stop = sk->last_stop;
    } else {
      throw ReadError(s.line, "the last slide needs its stop: a frame, entry or none");
    }
    if (s.stop && *s.stop < s.entry) throw ReadError(s.line, "a slide stops before its entry");
    // Cues.
    if (YAML::Node c = n["cue"]) {
      if (c.IsSequence())
        for (auto one : c) s.cues.push_back(read_cue(one, s, ++cue_count));
      else
        s.cues.push_back(read_cue(c, s, ++cue_count));
    }
    p.slides.push_back(s);
  }

  // Timeline length and the slides' runs.
  int used = 7;
  for (auto& s : p.slides) {
    used = std::max(used, s.entry + 1);
    if (s.stop) used = std::max(used, *s.stop);
    for (auto& c : s.cues) used = std::max(used, c.frame);
  }
  p.frames = e["frames"] ? whole_of(e["frames"], "frames") : std::max(used, sk ? sk->frames : 0);
  if (p.frames < used) throw ReadError(line_of(e["frames"]), "the timeline needs at least " + std::to_string(used) + " frames");
  for (size_t i = 0; i < p.slides.size(); ++i)
    p.slides[i].last_frame = i + 1 < p.slides.size() ? p.slides[i + 1].entry - 1 : p.frames;

  // Labels.
  p.labels["start"] = 1;
  for (auto& s : p.slides) p.labels[s.label] = s.entry;
  if (YAML::Node l = e["labels"]) {
    if (!l.IsMap()) throw ReadError(line_of(l), "labels map names to frames");
    for (auto it = l.begin(); it != l.end(); ++it) {
      std::string name = filled_text_of(it->first, "label");
      if (p.labels.count(name)) throw ReadError(line_of(it->first), "label \"" + name + "\" is the timeline's own");
      int f = whole_of(it->second, "label frame");
      if (f > p.frames) throw ReadError(line_of(it->second), "label " + name + " outside the timeline");
      p.labels[name] = f;
    }
  }
  if (p.tabs.wiring_frame == 0) p.tabs.wiring_frame = p.slides.front().entry;
  if (p.tabs.wiring_frame > p.frames) throw ReadError(line_of(e["tabs"]), "wiring_frame outside the timeline");

  // `start` stands on the start screen; a lesson that leaves it shown on
  // slide 1 keeps it there too.
  p.start_frames = {1, p.hide_start ? std::min(7, p.frames) : p.slides.front().last_frame};
  if (e["start_frames"]) p.start_frames = run_of(e["start_frames"], "start_frames");

  // Lesson clips placed on slides or frames.
  if (YAML::Node pl = e["place"]) {
    if (!pl.IsSequence()) throw ReadError(line_of(pl), "place must be a list");
    for (auto n : pl) {
      check_keys(n, {"class", "name", "slides", "frames", "at"}, "a placement");
      LessonPlacement lp;
      if (!n["class"]) throw ReadError(line_of(n), "a placement needs its class");
      lp.class_name = filled_text_of(n["class"], "class");
      lp.name = n["name"] ? filled_text_of(n["name"], "name") : lp.class_name;
      if (n["at"]) std::tie(lp.x, lp.y) = point_of(n["at"], "at");
      if (n["slides"] && n["frames"]) throw ReadError(line_of(n), "give slides or frames, not both");
      if (YAML::Node sl = n["slides"]) {
        std::vector<int> nums = sl.IsSequence() ? frames_of(sl, "slides") : std::vector<int>{whole_of(sl, "slides")};
        for (int k : nums) {
          if (k > static_cast<int>(p.slides.size())) throw ReadError(line_of(sl), "no slide " + std::to_string(k));
          const LessonSlide& s = p.slides[k - 1];
          if (!lp.runs.empty() && lp.runs.back().second + 1 == s.entry) lp.runs.back().second = s.last_frame;
          else lp.runs.emplace_back(s.entry, s.last_frame);
        }
      } else if (n["frames"]) {
        lp.runs.push_back(run_of(n["frames"], "frames"));
      } else {
        lp.runs.emplace_back(1, p.frames);
      }
      p.placements.push_back(lp);
    }
  }

  if (YAML::Node w = e["wirings"]) {
    if (!w.IsSequence()) throw ReadError(line_of(w), "wirings must be a list");
    for (auto n : w) {
      check_keys(n, {"frame", "control", "handler", "to"}, "a wiring");
      LessonWiring lw;
      if (!n["frame"] || !n["control"] || !n["handler"]) throw ReadError(line_of(n), "a wiring gives frame, control and handler");
      lw.frame = whole_of(n["frame"], "frame");
      if (lw.frame > p.frames) throw ReadError(line_of(n["frame"]), "wiring frame outside the timeline");
      lw.control = filled_text_of(n["control"], "control");
      lw.handler = filled_text_of(n["handler"], "handler");
      if (n["to"]) lw.to = filled_text_of(n["to"], "to");
      p.wirings.push_back(lw);
    }
  }

  if (YAML::Node b = e["button_15"]) {
    check_keys(b, {"at", "frames", "caption"}, "button_15");
    p.button_15.placed = true;
    p.button_15.from = 1, p.button_15.to = p.frames;
    if (b["frames"]) std::tie(p.button_15.from, p.button_15.to) = run_of(b["frames"], "frames");
    std::tie(p.button_15.x, p.button_15.y) = b["at"] ? point_of(b["at"], "at") : std::pair<double, double>{560, 50};
    p.button_15.caption = b["caption"] ? filled_text_of(b["caption"], "caption") : "Go on";
  }

  if (YAML::Node st = e["steps"]) {
    if (!st.IsMap()) throw ReadError(line_of(st), "steps map frames to lists of steps");
    for (auto it = st.begin(); it != st.end(); ++it) {
      int f = whole_of(it->first, "steps frame");
      if (f > p.frames) throw ReadError(line_of(it->first), "steps frame outside the timeline");
      if (!it->second.IsSequence()) throw ReadError(line_of(it->second), "steps must be a list");
      p.steps[f] = it->second;
    }
  }
  if (YAML::Node h = e["handlers"]) {
    if (!h.IsMap()) throw ReadError(line_of(h), "handlers map names to steps");
    p.handlers = h;
  }
  return p;
}

}  // namespace runtime
