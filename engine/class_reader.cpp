/*
 * Reads a class's YAML entry part by part and passes the results to a ClassBuilder. The part
 * readers return plain values, with the line of each label, script, handler and placement, so that
 * a later refusal can point at the right place. read_class hands them over as they stand, while
 * add_to fits them around what a kind has already put in the builder. Neither calls finish(), so
 * frame ranges are still unchecked when they return.
 */
#include "engine/class_reader.h"

#include "engine/kinds.h"
#include "engine/shape_reader.h"
#include "engine/step_reader.h"

namespace engine {

namespace {

// The entries of a map part, each read by `read(key, value)`.
template <typename Read>
void each_of_map(const EntryValue& v, const std::string& says, Read read) {
  const yaml::Node& map = v.node();
  // An absent part reads as no entries, while one that is present but not a map, such as a list,
  // is an error.
  if (!map) return;
  if (!map.IsMap()) fail(map, v.label() + " must map " + says);
  for (auto it = map.begin(); it != map.end(); ++it) read(it->first, it->second);
}

}  // namespace

PartLines part_lines(const yaml::Node& entry) {
  auto at = [&](const char* key) {
    yaml::Node n = entry[key];
    return n ? line_of(n) : 0;
  };
  // The values are matched to PartLines by position and all are ints, so a swapped pair would
  // compile. It would misplace error lines and make check_class refuse the wrong parts, since a
  // nonzero line counts there as written.
  return {at("frames"), at("labels"), at("place"), at("scripts"), at("sound"), at("over"), at("down")};
}

std::vector<int> frame_list_of(const EntryValue& v) {
  const yaml::Node& n = v.node();
  // A lone 7 gives a list of one. A written list keeps its order and its repeats, and an empty one
  // gives no frames.
  if (n.IsScalar()) return {v.frame()};
  if (!n.IsSequence()) fail(n, v.label() + " must be a frame or a list of frames");
  std::vector<int> out;
  for (auto f : n) out.push_back(frame_of(f, v.label()));
  return out;
}

std::vector<WrittenLabel> labels_of(const EntryValue& v) {
  std::vector<WrittenLabel> out;
  each_of_map(v, "label names to frames", [&](const yaml::Node& key, const yaml::Node& value) {
    std::string name = filled_text_of(key, "a label");
    // The number is read just as a whole one; whether it lies on the timeline is for check_class
    // to say, once the frame count is settled.
    out.push_back({name, whole_of(value, "label " + name), line_of(key)});
  });
  return out;
}

std::vector<WrittenScript> scripts_of(const EntryValue& v, NodeBudget& budget) {
  std::vector<WrittenScript> out;
  each_of_map(v, "frames to steps", [&](const yaml::Node& key, const yaml::Node& value) {
    int frame = whole_of(key, "script frame");
    out.push_back({frame, read_script(value, budget), line_of(key)});
  });
  return out;
}

std::vector<WrittenHandler> handlers_of(const EntryValue& v, NodeBudget& budget) {
  std::vector<WrittenHandler> out;
  each_of_map(v, "names to steps", [&](const yaml::Node& key, const yaml::Node& value) {
    std::string name = filled_text_of(key, "handler name");
    out.push_back({name, read_script(value, budget), line_of(key)});
  });
  return out;
}

std::optional<int> ClassReader::frames() {
  EntryValue frames = entry_["frames"];
  if (!frames) return std::nullopt;
  return frames.whole();
}

std::optional<Picture> ClassReader::picture(const char* key) {
  EntryValue v = entry_[key];
  if (!v) return std::nullopt;
  return read_picture(v.node(), budget_);
}

std::optional<TimelineSound> ClassReader::sound() {
  EntryValue v = entry_["sound"];
  if (!v) return std::nullopt;
  EntryReader s(v.node(), "sound", "sound ");
  EntryValue file = s["file"], frame = s["frame"];
  s.finish();
  TimelineSound ts;
  ts.file = file.text();
  // The default of TimelineSound serves as the fallback, so a sound without a frame keeps it.
  ts.frame = frame.whole_or(ts.frame);
  return ts;
}

std::vector<Placement> ClassReader::placements(const PlacementRuns& more) {
  std::vector<Placement> out;
  const yaml::Node list = entry_["place"].node();
  if (!list) return out;
  if (!list.IsSequence()) fail(list, "place must be a list");
  for (auto n : list) {
    budget_.spend();
    EntryReader e(n, "a placement", "placement ");
    EntryValue cls = e["class"], name = e["name"], frames = e["frames"], at = e["at"];
    EntryValue other = more.key ? e[more.key] : EntryValue(yaml::Node(), "");
    e.finish();
    Placement p;
    p.line = line_of(n);
    p.class_name = cls.filled_text();
    // A placement of class ball without a name becomes an instance called ball, and two such
    // entries share that name.
    p.instance = name.filled_text_or(p.class_name);
    std::tie(p.x, p.y) = at.point_or({p.x, p.y});
    if (other && frames) fail(n, std::string("give frames or ") + more.key + ", not both");
    // One entry can yield several placements, one for each run. They share class, name, position
    // and line, and sit next to each other in the stacking order.
    std::vector<FrameRun> runs = other ? more.runs(other) : std::vector<FrameRun>{frames.run_or({})};
    for (const FrameRun& run : runs) {
      p.from = run.from;
      p.to = run.to;
      out.push_back(p);
    }
  }
  return out;
}

void refuse_made_label(const WrittenLabel& l) {
  throw ReadError(l.line, "label " + l.name + " is made by the kind already");
}

// The kind's names first, then the entry's: a name the entry gives twice is
// the builder's to refuse.
void add_labels(build::ClassBuilder& cls, const std::vector<WrittenLabel>& labels) {
  for (auto& l : labels)
    if (cls.has_label(l.name)) refuse_made_label(l);
  // A single loop would blame the wrong side: when an entry gives intro twice, has_label would
  // find the first one and report it as made by the kind.
  for (auto& l : labels) cls.label(l.name, l.frame, l.line);
}

void add_handlers(build::ClassBuilder& cls, std::vector<WrittenHandler> handlers) {
  for (auto& h : handlers)
    if (cls.has_handler(h.name)) throw ReadError(h.line, "handler " + h.name + " is made by the kind already");
  // Checked and added in separate loops for the same reason as labels: a name repeated within the
  // entry must reach set_handler to get its own message.
  for (auto& h : handlers) cls.set_handler(h.name, std::move(h.steps), h.line);
}

void add_scripts(build::ClassBuilder& cls, std::vector<WrittenScript> scripts) {
  // Frames that already hold a kind's steps are not refused, unlike names: the builder appends the
  // entry's steps after them.
  for (auto& s : scripts) cls.script(s.frame, std::move(s.steps), s.line);
}

void ClassReader::read_pictures(build::ClassBuilder& cls) {
  // An absent key leaves the picture already in the builder untouched, so an entry replaces just
  // those it writes.
  if (std::optional<Picture> p = picture("picture")) cls.picture(std::move(*p));
  if (std::optional<Picture> p = picture("over")) cls.over(std::move(*p));
  if (std::optional<Picture> p = picture("down")) cls.down(std::move(*p));
}

void ClassReader::read_class(build::ClassBuilder& cls) {
  cls.line(line_of(entry_.node()));
  cls.parts_at(part_lines(entry_.node()));
  if (std::optional<int> f = frames()) cls.set_frames(*f);
  for (auto& l : labels()) cls.label(l.name, l.frame, l.line);
  read_pictures(cls);
  if (std::optional<TimelineSound> s = sound()) cls.sound(*s);
  for (auto& p : placements()) cls.place(std::move(p));
  add_scripts(cls, scripts());
  for (auto& h : handlers()) cls.set_handler(h.name, std::move(h.steps), h.line);
}

void ClassReader::add_to(build::ClassBuilder& cls) {
  cls.line(line_of(entry_.node()));
  cls.parts_at(part_lines(entry_.node()));
  // The entry's count replaces the kind's even when smaller. If the kind set 10 frames and its
  // steps need 6, then 8 stands and 4 is refused in finish().
  if (std::optional<int> f = frames()) cls.set_frames(*f);
  add_labels(cls, labels());
  read_pictures(cls);
  if (std::optional<TimelineSound> s = sound()) cls.sound(*s);
  // The entry's placements go under those the kind made, which therefore stay on top; read_class
  // instead adds them in list order.
  cls.place_beneath(placements());
  add_scripts(cls, scripts());
  add_handlers(cls, handlers());
}

}  // namespace engine
