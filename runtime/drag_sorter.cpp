#include "runtime/drag_sorter.h"

#include "runtime/activity_kinds.h"
#include "runtime/activity_pictures.h"
#include "runtime/yaml_text.h"

namespace runtime {

using namespace activity;

namespace {

enum class Form { Sorter, Matcher, Snapping };

struct Item {
  std::string name, target, release;
  std::vector<std::string> answers;
  int home = 0;
};

// item_a → 1 … item_l → 12; 0 for any other name.
int letter_of(const std::string& name) {
  if (name.size() == 6 && name.rfind("item_", 0) == 0 && name[5] >= 'a' && name[5] <= 'z') return name[5] - 'a' + 1;
  return 0;
}

// Places a child with a default picture unless the entry names a class.
void place_child(ClassBuilder& b, const YAML::Node& n, const std::string& name, engine::KindOutput& out,
                 const std::string& picture_kind) {
  auto [x, y] = n["at"] ? point_of(n["at"], name + " at") : std::pair<double, double>{0, 0};
  std::string cls;
  if (n["class"]) {
    cls = text_of(n["class"], name + " class");
  } else {
    auto [w, h] = n["size"] ? point_of(n["size"], name + " size")
                            : (picture_kind == "item" ? std::pair<double, double>{100, 40}
                                                      : std::pair<double, double>{130, 56});
    std::string word = n["word"] ? text_of(n["word"], name + " word") : "";
    cls = b.name() + "__" + name;
    ClassBuilder c(cls);
    c.picture(picture_kind == "item" ? activity_pictures::drag_item(word, w, h)
                                     : activity_pictures::drop_target(word, w, h));
    c.finish(out);
  }
  int from = 0, to = 0;
  if (YAML::Node f = n["frames"]) {
    if (!f.IsSequence() || f.size() != 2) fail(f, name + " frames is [from, to]");
    from = whole_of(f[0], "frames"), to = whole_of(f[1], "frames");
  }
  b.place(name, cls, x, y, from, to);
}

std::string table_of(const std::vector<Item>& items, bool to_self) {
  std::string t = "{";
  for (size_t i = 0; i < items.size(); ++i)
    t += (i ? ", " : "") + quote(items[i].name) + ": " + quote(to_self ? items[i].name : items[i].target);
  return t + "}";
}

void expand(Form form, const std::string& name, const YAML::Node& e, engine::KindOutput& out) {
  std::string what = (form == Form::Sorter ? "drag_sorter " : form == Form::Matcher ? "drag_matcher " : "snapping_matcher ") + name;
  std::set<std::string> keys{"setup", "stop", "items", "targets", "answers", "replay"};
  if (form != Form::Snapping) keys.insert("press");
  if (form == Form::Matcher) keys.insert({"count", "guard"});
  check_keys(e, with_common(keys), what);
  ClassBuilder b(name);
  int setup = e["setup"] ? whole_of(e["setup"], "setup") : (form == Form::Snapping ? 2 : 1);
  b.need_frames(setup);
  bool stop = e["stop"] ? flag_of(e["stop"], "stop") : true;
  std::string press = form == Form::Snapping ? "moveit" : e["press"] ? text_of(e["press"], "press") : "drag";
  if (press != "drag" && press != "drag1" && press != "moveit") fail(e["press"], "press is drag or drag1");
  const std::string chosen = form == Form::Snapping ? "dropPlace" : "drop";
  // Matchers remember the item pressed last and judge only its release.
  const bool guard = form != Form::Sorter && (!e["guard"] || flag_of(e["guard"], "guard"));

  // Targets first, then answer clips, then the items above them all.
  if (YAML::Node t = e["targets"]) {
    if (!t.IsSequence()) fail(t, "targets must be a list");
    for (auto n : t) {
      check_keys(n, {"name", "at", "word", "size", "class", "frames"}, "a target");
      place_child(b, n, text_of(n["name"], "target name"), out, "target");
    }
  }
  if (YAML::Node a = e["answers"]) {
    if (!a.IsSequence()) fail(a, "answers must be a list");
    for (auto n : a) {
      check_keys(n, {"name", "at", "mark", "word", "stop", "frames", "cue", "class"}, "an answer");
      std::string an = text_of(n["name"], "answer name");
      std::string cname;
      if (n["class"]) {
        for (const char* k : {"mark", "word", "stop", "cue"})
          if (n[k]) fail(n[k], std::string("an answer with a class of its own takes no ") + k);
        cname = text_of(n["class"], an + " class");
      } else {
        YAML::Node cls(YAML::NodeType::Map);
        cls["kind"] = "answer_clip";
        for (const char* k : {"mark", "word", "stop", "cue"})
          if (n[k]) cls[k] = n[k];
        cname = name + "__" + an;
        out.add_class(cname, cls);
      }
      auto [x, y] = n["at"] ? point_of(n["at"], an + " at") : std::pair<double, double>{0, 0};
      int from = 0, to = 0;
      if (YAML::Node f = n["frames"]) {
        if (!f.IsSequence() || f.size() != 2) fail(f, an + " frames is [from, to]");
        from = whole_of(f[0], "frames"), to = whole_of(f[1], "frames");
      }
      b.place(an, cname, x, y, from, to);
    }
  }
  YAML::Node list = e["items"];
  if (!list || !list.IsSequence() || list.size() == 0) fail(e, what + " needs items: a list");
  std::vector<Item> items;
  std::set<std::string> names;
  for (auto n : list) {
    check_keys(n, {"name", "target", "answers", "at", "word", "size", "class", "frames", "release", "home"}, "an item");
    Item it;
    it.name = text_of(n["name"], "item name");
    if (!names.insert(it.name).second) fail(n, "item " + it.name + " is listed twice");
    int letter = letter_of(it.name);
    int number = static_cast<int>(items.size()) + 1;
    if (form == Form::Snapping) {
      if (n["release"] || n["home"] || n["answers"]) fail(n, "a snapping matcher's items have no release, home or answers");
      it.target = n["target"] ? text_of(n["target"], "target") : "mov_" + std::to_string(number);
    } else {
      if (!letter && (!n["release"] || !n["home"])) fail(n, "item " + it.name + ": a name other than item_a … needs release and home");
      it.release = n["release"] ? text_of(n["release"], "release") : std::string("item") + char('A' + letter - 1) + "Release";
      it.home = n["home"] ? whole_of(n["home"], "home") : letter;
      if (n["target"]) it.target = text_of(n["target"], "target");
      else if (form == Form::Matcher) it.target = "hit_" + std::to_string(letter ? letter : number);
      else fail(n, "item " + it.name + " needs target: its one target");
      it.answers = n["answers"] ? texts_of(n["answers"], "answers") : std::vector<std::string>{};
    }
    place_child(b, n, it.name, out, "item");
    items.push_back(it);
  }

  // Replay button: wired on the set-up frame before the stop.
  if (YAML::Node r = e["replay"]) {
    JumpButtonDefaults d{"replay", form == Form::Snapping ? "reloadBtn" : "", form == Form::Snapping ? "fl_ClickToGoToAndPlayFromFrame_53" : "",
                         "", setup, "", "replay", 40, 40};
    YAML::Node rr = YAML::Clone(r);
    if (!rr["frame"]) rr["frame"] = setup;
    if (!rr["to"] && form == Form::Snapping) rr["to"] = 1;
    YAML::Node place_all = rr;
    if (!place_all["frames"]) {
      YAML::Node f(YAML::NodeType::Sequence);
      f.push_back(1);
      f.push_back(kToEnd);
      place_all["frames"] = f;
    }
    wire_jump_button(b, place_all, d, out);
  }
  if (stop) b.step(setup, "stop");
  std::string count_label;
  int total = 0;
  if (YAML::Node c = e["count"]) {
    check_keys(c, {"total", "label"}, "count");
    total = whole_of(c["total"], "count total");
    count_label = c["label"] ? text_of(c["label"], "count label") : "play";
    b.require_label(count_label, c);
    b.step(setup, "{set: {field: count, value: 0}}");
  }
  for (auto& it : items) {
    if (form == Form::Snapping) continue;
    b.step(setup, "{set: {field: alphabet" + std::to_string(it.home) + "X, number: {x_of: " + quote(it.name) + "}}}");
    b.step(setup, "{set: {field: alphabet" + std::to_string(it.home) + "Y, number: {y_of: " + quote(it.name) + "}}}");
  }
  for (auto& it : items) {
    b.step(setup, "{wire: {control: " + quote(it.name) + ", event: press, handler: " + press + "}}");
    b.step(setup, "{wire: {control: " + quote(it.name) + ", event: release, handler: " +
                      quote(form == Form::Snapping ? "stopit" : it.release) + "}}");
    if (form != Form::Snapping) b.step(setup, "{hand_cursor: " + quote(it.name) + "}");
  }

  // Press.
  if (form == Form::Snapping) {
    b.handler(press, "{set: {field: origX, number: {x_of: \"@target\"}}}");
    b.handler(press, "{set: {field: origY, number: {y_of: \"@target\"}}}");
    b.handler(press, "{raise: \"@target\"}");
    b.handler(press, "{start_drag: \"@target\"}");
  } else {
    b.handler(press, "{start_drag: \"@target\"}");
    b.handler(press, "{raise: \"@target\"}");
  }
  if (guard) {
    // The item pressed last: its release alone acts, so a release that no
    // press on it began (or a second release) is a miss that leaves it be.
    b.handler(press, "{set: {field: dragging, value: \"\"}}");
    b.handler(press, "{map_name: {of: \"@target\", into: dragging, table: " + table_of(items, true) + "}}");
  }
  if (form != Form::Sorter) {
    b.handler(press, "{call: matchToTarget}");
    b.handler("matchToTarget", "{map_name: {of: \"@target\", into: " + chosen + ", table: " + table_of(items, false) + "}}");
  }

  // Release.
  for (auto& it : items) {
    std::string target = form == Form::Sorter ? it.target : "$" + chosen;
    std::string hit, miss;
    if (form == Form::Snapping) {
      hit = "[{set_position: {on: " + quote(it.name) + ", x: {x_of: " + quote(target) + "}, y: {y_of: " + quote(target) + "}}}]";
      miss = "[{set_position: {on: " + quote(it.name) + ", x: {field: origX}, y: {field: origY}}}]";
    } else {
      hit = "[{hide: " + quote(it.name) + "}";
      for (auto& a : it.answers) hit += ", {play: " + quote(a) + "}";
      if (total) hit += ", {add_one: count}";
      hit += "]";
      std::string h = std::to_string(it.home);
      miss = "[{set_position: {on: " + quote(it.name) + ", x: {field: alphabet" + h + "X}, y: {field: alphabet" + h + "Y}}}]";
    }
    std::string test = "{if: {hit: [" + quote(it.name) + ", " + quote(target) + "]}, then: " + hit + ", else: " + miss + "}";
    std::string handler = form == Form::Snapping ? "stopit" : it.release;
    if (!guard) {
      b.handler(handler, "stop_drag");
      b.handler(handler, test);
    } else {
      if (!b.has_handler(handler)) b.handler(handler, "stop_drag");
      b.handler(handler, "{if: {equals: [dragging, " + quote(it.name) + "]}, then: [" + test + "]}");
      if (form == Form::Matcher) b.handler(handler, "{set: {field: dragging, value: \"\"}}");
    }
    if (total) b.handler(handler, "{if: {equals: [count, " + std::to_string(total) + "]}, then: [{goto_and_play: " + quote(count_label) + "}]}");
  }
  if (form == Form::Snapping) b.handler("stopit", "{set: {field: dragging, value: \"\"}}");
  b.finish(e, out);
}

}  // namespace

void register_drag_sorter(engine::KindRegistry& kinds) {
  kinds.add_kind("drag_sorter", [](auto& n, auto& e, auto& o) { expand(Form::Sorter, n, e, o); });
  kinds.add_kind("drag_matcher", [](auto& n, auto& e, auto& o) { expand(Form::Matcher, n, e, o); });
  kinds.add_kind("snapping_matcher", [](auto& n, auto& e, auto& o) { expand(Form::Snapping, n, e, o); });
}

}  // namespace runtime
