// The `tabs` of a lesson:
//   tabs: {form: two|four|six, wired: [button_1, …], moves: [...], to: {button_1: LABEL},
//          captions: {button_1: "…"}, wiring_frame: 8, wiring_marks: {button_1: 8}}
#include "runtime/lesson_readers.h"
#include "runtime/parameters.h"

namespace runtime::lesson_readers {

namespace {

// The order matters: tab_number returns the position plus one, and default_tabs takes the first
// `count` names, so a count above six would run past the end.
const std::vector<std::string> kTabs = {"button_1", "button_2", "button_3", "button_4", "button_5", "button_6"};

// The tabs of a form: every one wired and moved, button_1 marked chosen.
LessonTabs default_tabs(int count) {
  static const char* two_labels[] = {"number", "additional"};
  static const char* many_labels[] = {"activity", "additional", "activity_1", "additional_1", "activity_2", "additional_2"};
  LessonTabs tabs;
  tabs.count = count;
  for (int i = 0; i < count; ++i) {
    tabs.labels[kTabs[i]] = count == 2 ? two_labels[i] : many_labels[i];
    // Neighbouring tabs share a letter: i of 0 and 1 gives 'a', i of 4 and 5 gives 'c'. With six
    // tabs the last two are therefore captioned "Part c" and "More c".
    std::string section(1, static_cast<char>('a' + i / 2));
    if (count == 2) tabs.captions[kTabs[i]] = i == 0 ? "Lesson" : "More";
    else tabs.captions[kTabs[i]] = i % 2 == 0 ? "Part " + section : "More " + section;
  }
  for (int i = 0; i < count; ++i) tabs.wired.push_back(kTabs[i]), tabs.moves.push_back(kTabs[i]);
  tabs.wiring_marks = {{"button_1", 8}};
  return tabs;
}

}  // namespace

int tab_number(const std::string& tab) {
  for (int i = 0; i < 6; ++i)
    if (tab == kTabs[i]) return i + 1;
  // Numbers start at 1, so 0 is free to mean that the name is no tab.
  return 0;
}

std::string tab_of(const engine::yaml::Node& n, const LessonTabs& tabs) {
  std::string t = filled_text_of(n, "tab");
  int k = tab_number(t);
  // A known name can still be refused: in a lesson of four tabs, button_5 has number 5, which is
  // above the count.
  if (!k || k > tabs.count) fail(n, "\"" + t + "\" is not a tab of this lesson");
  return t;
}

// Keeps the written order and any repeats; an empty sequence gives an empty list.
std::vector<std::string> tab_list(const engine::yaml::Node& n, const LessonTabs& tabs) {
  if (!n.IsSequence()) fail(n, "a list of tabs is [button_1, …]");
  std::vector<std::string> out;
  for (auto t : n) out.push_back(tab_of(t, tabs));
  return out;
}

std::vector<std::pair<std::string, double>> tab_heights(const engine::yaml::Node& n, const LessonTabs& tabs) {
  if (!n.IsMap()) fail(n, "tab marks map tabs to heights: {button_1: 8}");
  std::vector<std::pair<std::string, double>> out;
  for (auto it = n.begin(); it != n.end(); ++it) out.emplace_back(tab_of(it->first, tabs), coordinate_of(it->second, "tab height"));
  return out;
}

LessonTabs read_tabs(const engine::yaml::Node& node) {
  EntryReader n = EntryReader::or_empty(node, "tabs", "tabs ");
  std::string form = n["form"].choice_or("two", {"two", "four", "six"});
  // The form is settled first because tab_of checks every tab named below against this count.
  // choice_or limits the form to three words, so the last branch stands for "six".
  LessonTabs tabs = default_tabs(form == "two" ? 2 : form == "four" ? 4 : 6);
  // A written list replaces the default whole: `wired: [button_2]` leaves button_1 unwired.
  if (EntryValue wired = n["wired"]) tabs.wired = tab_list(wired.node(), tabs);
  if (EntryValue moves = n["moves"]) tabs.moves = tab_list(moves.node(), tabs);
  if (engine::yaml::Node to = n["to"].node()) {
    if (!to.IsMap()) fail(to, "tabs to maps tabs to the labels their clicks jump to");
    // Labels are overridden one by one, so tabs not named here keep their default label; captions
    // below work the same way.
    for (auto it = to.begin(); it != to.end(); ++it) tabs.labels[tab_of(it->first, tabs)] = filled_text_of(it->second, "tab label");
  }
  if (engine::yaml::Node c = n["captions"].node()) {
    if (!c.IsMap()) fail(c, "tab captions map tabs to texts");
    for (auto it = c.begin(); it != c.end(); ++it) tabs.captions[tab_of(it->first, tabs)] = filled_text_of(it->second, "tab caption");
  }
  tabs.wiring_frame = n["wiring_frame"].named("wiring_frame").frame_or(tabs.wiring_frame);
  // Written marks replace the default mark of button_1, which stays only if it is listed again.
  if (EntryValue marks = n["wiring_marks"]) tabs.wiring_marks = tab_heights(marks.node(), tabs);
  n.finish();
  return tabs;
}

}  // namespace runtime::lesson_readers
