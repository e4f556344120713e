#include "engine/step_reader.h"

#include "engine/object.h"

namespace engine {

namespace {

constexpr int kMaxStepNesting = 16;

Step parse_step(const yaml::Node& n, int nesting, NodeBudget& budget);

Script parse_script(const yaml::Node& node, int nesting, NodeBudget& budget) {
  if (nesting > kMaxStepNesting) throw ReadError(line_of(node), "steps nested too deep");
  if (!node.IsSequence()) throw ReadError(line_of(node), "steps must be a list");
  Script s;
  for (auto step : node) s.push_back(parse_step(step, nesting, budget));
  return s;
}

NumberSource parse_number(const yaml::Node& n, NodeBudget& budget) {
  NumberSource src;
  if (n.IsScalar()) {
    if (n.Scalar() == "mouse_x") src.kind = NumberSource::Kind::MouseX;
    else if (n.Scalar() == "mouse_y") src.kind = NumberSource::Kind::MouseY;
    else src.value = number_of(n, "a number");
    return src;
  }
  check_keys(n, {"field", "x_of", "y_of"}, "a number");
  if (n["field"]) src.kind = NumberSource::Kind::Field, src.name = text_of(n["field"], "field");
  else if (n["x_of"]) src.kind = NumberSource::Kind::XOf, src.name = text_of(n["x_of"], "path");
  else if (n["y_of"]) src.kind = NumberSource::Kind::YOf, src.name = text_of(n["y_of"], "path");
  else throw ReadError(line_of(n), "a number is a literal, mouse_x, mouse_y, {field}, {x_of} or {y_of}");
  return src;
}

void parse_destination(const yaml::Node& n, Step& step, NodeBudget& budget) {
  yaml::Node to = n;
  if (n.IsMap()) {
    check_keys(n, {"on", "to"}, "a jump");
    if (n["on"]) step.path = text_of(n["on"], "jump target");
    to = n["to"];
    if (!to) throw ReadError(line_of(n), "a jump needs to: a label or a frame");
  }
  if (!to.IsScalar()) throw ReadError(line_of(to), "a jump goes to a label or a frame");
  if (is_frame_number(to)) step.frame = whole_of(to, "frame");
  else step.label = to.Scalar();
}

Condition parse_condition(const yaml::Node& n, NodeBudget& budget) {
  check_keys(n, {"flag", "equals", "less", "hit", "on", "not"}, "a condition");
  Condition c;
  if (n["on"]) c.path = text_of(n["on"], "condition target");
  if (n["not"]) c.negate = flag_of(n["not"], "not");
  auto pair = [&](const yaml::Node& p) {
    if (!p.IsSequence() || p.size() != 2) throw ReadError(line_of(p), "a comparison is [field, value]");
  };
  if (n["flag"]) c.kind = Condition::Kind::Flag, c.field = text_of(n["flag"], "flag");
  else if (n["equals"]) pair(n["equals"]), c.kind = Condition::Kind::Equals, c.field = text_of(n["equals"][0], "field"), c.value = literal_of(n["equals"][1]);
  else if (n["less"]) pair(n["less"]), c.kind = Condition::Kind::Less, c.field = text_of(n["less"][0], "field"), c.value = literal_of(n["less"][1]);
  else if (n["hit"]) pair(n["hit"]), c.kind = Condition::Kind::Hit, c.a = text_of(n["hit"][0], "path"), c.b = text_of(n["hit"][1], "path");
  else throw ReadError(line_of(n), "a condition is flag, equals, less or hit");
  return c;
}

// Steps, each a one-key mapping (or a bare word where it needs nothing):
//   goto_and_play / goto_and_stop: LABEL | FRAME | {on: PATH, to: …}
//   play, stop, next_frame, prev_frame, show, hide, raise, hand_cursor,
//     start_drag: PATH (play, stop, next_frame, prev_frame also bare: self)
//   set_position: {on: PATH, x: NUM, y: NUM}
//   wire: {control: PATH, event: click|press|release|over|out, handler: NAME}
//   wire_window: {event: press|move|release, handler: NAME}
//   play_sound: FILE | {file: FILE, field: NAME};  stop_sound: FIELD
//   stop_all, fullscreen, stop_drag (bare)
//   set: {field: F, value: V | number: NUM, on: PATH};  add_one, flip: F
//   if: CONDITION, then: [...], else: [...]
//   switch: FIELD, cases: {0: [...], …}, default: [...]
//   map_name: {of: PATH, into: FIELD, table: {item_a: hit_1, …}}
//   move_to / line_to: {on: PATH, x: NUM, y: NUM, width: W, color: C}
//   call: HANDLER;  load: {module: NAME, loader: FIELD, request: FIELD}
// NUM is a number, mouse_x, mouse_y, {field: F}, {x_of: PATH} or {y_of: PATH}.
Step parse_step(const yaml::Node& n, int nesting, NodeBudget& budget) {
  budget.spend();
  Step s;
  s.line = line_of(n);
  if (n.IsScalar()) {
    const std::string& w = n.Scalar();
    if (w == "stop") s.op = Op::Stop;
    else if (w == "play") s.op = Op::Play;
    else if (w == "next_frame") s.op = Op::NextFrame;
    else if (w == "prev_frame") s.op = Op::PrevFrame;
    else if (w == "stop_all") s.op = Op::StopAll;
    else if (w == "fullscreen") s.op = Op::Fullscreen;
    else if (w == "stop_drag") s.op = Op::StopDrag;
    else throw ReadError(s.line, "unknown step \"" + w + "\"");
    return s;
  }
  if (!n.IsMap() || n.size() == 0) throw ReadError(s.line, "a step is a word or a one-key mapping");
  if (n["if"]) {
    check_keys(n, {"if", "then", "else"}, "an if step");
    s.op = Op::If;
    s.condition = parse_condition(n["if"], budget);
    if (n["then"]) s.then_steps = parse_script(n["then"], nesting + 1, budget);
    if (n["else"]) s.else_steps = parse_script(n["else"], nesting + 1, budget);
    return s;
  }
  if (n["switch"]) {
    check_keys(n, {"switch", "cases", "default", "on"}, "a switch step");
    s.op = Op::Switch;
    s.field = text_of(n["switch"], "switch field");
    if (n["on"]) s.path = text_of(n["on"], "switch target");
    if (yaml::Node cases = n["cases"]) {
      if (!cases.IsMap()) throw ReadError(line_of(cases), "cases must map numbers to steps");
      for (auto it = cases.begin(); it != cases.end(); ++it) {
        int k = whole_of(it->first, "case");
        if (s.cases.count(k)) throw ReadError(line_of(it->first), "case " + std::to_string(k) + " given twice");
        s.cases[k] = parse_script(it->second, nesting + 1, budget);
      }
    }
    if (n["default"]) s.default_steps = parse_script(n["default"], nesting + 1, budget);
    return s;
  }
  if (n.size() != 1) throw ReadError(s.line, "a step has one key");
  std::string op = n.begin()->first.Scalar();
  yaml::Node a = n.begin()->second;
  auto path_arg = [&](Op o) {
    s.op = o;
    s.path = a.IsNull() ? "" : text_of(a, op + " target");
  };
  if (op == "goto_and_play" || op == "goto_and_stop") {
    s.op = op == "goto_and_play" ? Op::GotoPlay : Op::GotoStop;
    parse_destination(a, s, budget);
  } else if (op == "play") path_arg(Op::Play);
  else if (op == "stop") path_arg(Op::Stop);
  else if (op == "next_frame") path_arg(Op::NextFrame);
  else if (op == "prev_frame") path_arg(Op::PrevFrame);
  else if (op == "show") path_arg(Op::Show);
  else if (op == "hide") path_arg(Op::Hide);
  else if (op == "raise") path_arg(Op::Raise);
  else if (op == "hand_cursor") path_arg(Op::HandCursor);
  else if (op == "start_drag") path_arg(Op::StartDrag);
  else if (op == "set_position") {
    check_keys(a, {"on", "x", "y"}, "set_position");
    s.op = Op::SetPosition;
    if (a["on"]) s.path = text_of(a["on"], "target");
    if (a["x"]) s.x = parse_number(a["x"], budget);
    if (a["y"]) s.y = parse_number(a["y"], budget);
    if (!s.x && !s.y) throw ReadError(s.line, "set_position needs x or y");
  } else if (op == "wire") {
    check_keys(a, {"control", "event", "handler"}, "wire");
    s.op = Op::Wire;
    s.path = text_of(a["control"], "control");
    auto e = parse_event(text_of(a["event"], "event"));
    s.handler = text_of(a["handler"], "handler");
    if (!e || *e == Event::Move) throw ReadError(line_of(a["event"]), "a control's event is click, press, release, over or out");
    s.event = *e;
  } else if (op == "wire_window") {
    check_keys(a, {"event", "handler"}, "wire_window");
    s.op = Op::WireWindow;
    auto e = parse_event(text_of(a["event"], "event"));
    s.handler = text_of(a["handler"], "handler");
    if (!e || (*e != Event::Press && *e != Event::Move && *e != Event::Release))
      throw ReadError(line_of(a["event"]), "a window event is press, move or release");
    s.event = *e;
  } else if (op == "play_sound") {
    s.op = Op::PlaySound;
    if (a.IsMap()) {
      check_keys(a, {"file", "field"}, "play_sound");
      s.file = text_of(a["file"], "file");
      if (a["field"]) s.field = text_of(a["field"], "field");
    } else {
      s.file = text_of(a, "file");
    }
  } else if (op == "stop_sound") {
    s.op = Op::StopSound;
    s.field = text_of(a, "field");
  } else if (op == "set") {
    check_keys(a, {"field", "value", "number", "on"}, "set");
    s.op = Op::Set;
    s.field = text_of(a["field"], "field");
    if (a["on"]) s.path = text_of(a["on"], "target");
    if (a["value"]) s.value = literal_of(a["value"]);
    else if (a["number"]) s.number = parse_number(a["number"], budget);
    else throw ReadError(s.line, "set needs value or number");
  } else if (op == "add_one" || op == "flip") {
    s.op = op == "add_one" ? Op::AddOne : Op::Flip;
    s.field = text_of(a, "field");
  } else if (op == "map_name") {
    check_keys(a, {"of", "into", "table"}, "map_name");
    s.op = Op::MapName;
    s.path = text_of(a["of"], "of");
    s.field = text_of(a["into"], "into");
    yaml::Node t = a["table"];
    if (!t || !t.IsMap()) throw ReadError(s.line, "map_name needs a table");
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string name = text_of(it->first, "name");
      if (s.table.count(name)) throw ReadError(line_of(it->first), "name " + name + " given twice in the table");
      s.table[name] = text_of(it->second, "target");
    }
  } else if (op == "move_to" || op == "line_to") {
    check_keys(a, {"on", "x", "y", "width", "color"}, op);
    s.op = op == "move_to" ? Op::MoveTo : Op::LineTo;
    if (a["on"]) s.path = text_of(a["on"], "target");
    if (!a["x"] || !a["y"]) throw ReadError(s.line, op + " needs x and y");
    s.x = parse_number(a["x"], budget);
    s.y = parse_number(a["y"], budget);
    if (a["width"]) s.width = number_of(a["width"], "width", 0, 1000);
    if (a["color"]) s.color = colour_of(a["color"]);
  } else if (op == "call") {
    s.op = Op::Call;
    s.handler = text_of(a, "handler");
  } else if (op == "load") {
    check_keys(a, {"module", "loader", "request"}, "load");
    s.op = Op::Load;
    s.module = text_of(a["module"], "module");
    if (a["loader"]) s.loader_field = text_of(a["loader"], "loader field");
    if (a["request"]) s.request_field = text_of(a["request"], "request field");
  } else {
    throw ReadError(s.line, "unknown step \"" + op + "\"");
  }
  return s;
}

}  // namespace

Script read_script(const yaml::Node& node, NodeBudget& budget) { return parse_script(node, 0, budget); }

}  // namespace engine
