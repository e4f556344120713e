#include "engine/step_reader.h"

#include "engine/entry_reader.h"
#include "engine/object.h"

namespace engine {

namespace {

constexpr int kMaxStepNesting = 16;

Step parse_step(const yaml::Node& n, int nesting, NodeBudget& budget);

Script parse_script(const yaml::Node& node, int nesting, NodeBudget& budget) {
  if (nesting > kMaxStepNesting) throw ReadError(line_of(node), "steps nested too deep");
  if (!node.IsSequence()) throw ReadError(line_of(node), "steps must be a list");
  Script s;
  s.reserve(node.size());
  for (auto step : node) s.push_back(parse_step(step, nesting, budget));
  return s;
}

enum class Literal { Number, Coordinate };

// A literal position keeps the bound of every coordinate a module gives.
NumberSource parse_number(const yaml::Node& n, NodeBudget& budget, Literal literal = Literal::Number) {
  NumberSource src;
  if (n.IsScalar()) {
    if (n.Scalar() == "mouse_x") src.kind = NumberSource::Kind::MouseX;
    else if (n.Scalar() == "mouse_y") src.kind = NumberSource::Kind::MouseY;
    else if (literal == Literal::Coordinate) src.value = coordinate_of(n, "a position");
    else src.value = number_of(n, "a number");
    return src;
  }
  EntryReader e(n, "a number");
  EntryValue field = e["field"], x_of = e["x_of"].named("path"), y_of = e["y_of"].named("path");
  e.finish();
  if (field) src.kind = NumberSource::Kind::Field, src.name = field.text();
  else if (x_of) src.kind = NumberSource::Kind::XOf, src.name = x_of.text();
  else if (y_of) src.kind = NumberSource::Kind::YOf, src.name = y_of.text();
  else throw ReadError(line_of(n), "a number is a literal, mouse_x, mouse_y, {field}, {x_of} or {y_of}");
  return src;
}

void parse_destination(const yaml::Node& n, Step& step, NodeBudget& budget) {
  yaml::Node to = n;
  if (n.IsMap()) {
    EntryReader e(n, "a jump");
    EntryValue on = e["on"].named("jump target");
    to = e["to"].node();
    e.finish();
    step.path = on.text_or(step.path);
    if (!to) throw ReadError(line_of(n), "a jump needs to: a label or a frame");
  }
  if (!to.IsScalar()) throw ReadError(line_of(to), "a jump goes to a label or a frame");
  if (is_frame_number(to)) step.frame = whole_of(to, "frame");
  else step.label = to.Scalar();
}

Condition parse_condition(const yaml::Node& n, NodeBudget& budget) {
  EntryReader e(n, "a condition");
  EntryValue flag = e["flag"], equals = e["equals"], less = e["less"], hit = e["hit"],
             on = e["on"].named("condition target"), negate = e["not"];
  e.finish();
  Condition c;
  c.path = on.text_or(c.path);
  c.negate = negate.flag_or(c.negate);
  auto pair = [&](const EntryValue& v) {
    const yaml::Node& p = v.node();
    if (!p.IsSequence() || p.size() != 2) throw ReadError(line_of(p), "a comparison is [field, value]");
    return p;
  };
  if (flag) c.kind = Condition::Kind::Flag, c.field = flag.text();
  else if (equals) c.kind = Condition::Kind::Equals, c.field = text_of(pair(equals)[0], "field"), c.value = literal_of(equals.node()[1]);
  else if (less) c.kind = Condition::Kind::Less, c.field = text_of(pair(less)[0], "field"), c.value = literal_of(less.node()[1]);
  else if (hit) c.kind = Condition::Kind::Hit, c.a = text_of(pair(hit)[0], "path"), c.b = text_of(hit.node()[1], "path");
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
    EntryReader e(n, "an if step");
    EntryValue condition = e["if"], then_steps = e["then"], else_steps = e["else"];
    e.finish();
    s.op = Op::If;
    StepExtras& branches = s.edit_extras();
    branches.condition = parse_condition(condition.node(), budget);
    if (then_steps) branches.then_steps = parse_script(then_steps.node(), nesting + 1, budget);
    if (else_steps) branches.else_steps = parse_script(else_steps.node(), nesting + 1, budget);
    return s;
  }
  if (n["switch"]) {
    EntryReader e(n, "a switch step");
    EntryValue field = e["switch"].named("switch field"), cases_value = e["cases"], default_steps = e["default"],
               on = e["on"].named("switch target");
    e.finish();
    s.op = Op::Switch;
    s.field = field.text();
    s.path = on.text_or(s.path);
    StepExtras& branches = s.edit_extras();
    if (yaml::Node cases = cases_value.node()) {
      if (!cases.IsMap()) throw ReadError(line_of(cases), "cases must map numbers to steps");
      for (auto it = cases.begin(); it != cases.end(); ++it) {
        int k = whole_of(it->first, "case");
        if (branches.cases.count(k)) throw ReadError(line_of(it->first), "case " + std::to_string(k) + " given twice");
        branches.cases[k] = parse_script(it->second, nesting + 1, budget);
      }
    }
    if (default_steps) branches.default_steps = parse_script(default_steps.node(), nesting + 1, budget);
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
    EntryReader e(a, "set_position");
    EntryValue on = e["on"].named("target"), x = e["x"], y = e["y"];
    e.finish();
    s.op = Op::SetPosition;
    s.path = on.text_or(s.path);
    if (!x && !y) throw ReadError(s.line, "set_position needs x or y");
    StepExtras& to = s.edit_extras();
    if (x) to.x = parse_number(x.node(), budget, Literal::Coordinate);
    if (y) to.y = parse_number(y.node(), budget, Literal::Coordinate);
  } else if (op == "wire") {
    EntryReader e(a, "wire");
    EntryValue control = e["control"], event = e["event"], handler = e["handler"];
    e.finish();
    s.op = Op::Wire;
    s.path = control.text();
    auto ev = parse_event(event.text());
    s.handler = handler.text();
    if (!ev || *ev == Event::Move) throw ReadError(line_of(event.node()), "a control's event is click, press, release, over or out");
    s.event = *ev;
  } else if (op == "wire_window") {
    EntryReader e(a, "wire_window");
    EntryValue event = e["event"], handler = e["handler"];
    e.finish();
    s.op = Op::WireWindow;
    auto ev = parse_event(event.text());
    s.handler = handler.text();
    if (!ev || (*ev != Event::Press && *ev != Event::Move && *ev != Event::Release))
      throw ReadError(line_of(event.node()), "a window event is press, move or release");
    s.event = *ev;
  } else if (op == "play_sound") {
    s.op = Op::PlaySound;
    if (a.IsMap()) {
      EntryReader e(a, "play_sound");
      EntryValue file = e["file"], field = e["field"];
      e.finish();
      s.file = file.text();
      s.field = field.text_or(s.field);
    } else {
      s.file = text_of(a, "file");
    }
  } else if (op == "stop_sound") {
    s.op = Op::StopSound;
    s.field = text_of(a, "field");
  } else if (op == "set") {
    EntryReader e(a, "set");
    EntryValue field = e["field"], value = e["value"], number = e["number"], on = e["on"].named("target");
    e.finish();
    s.op = Op::Set;
    s.field = field.text();
    s.path = on.text_or(s.path);
    if (value) s.value = literal_of(value.node());
    else if (number) s.edit_extras().number = parse_number(number.node(), budget);
    else throw ReadError(s.line, "set needs value or number");
  } else if (op == "add_one" || op == "flip") {
    s.op = op == "add_one" ? Op::AddOne : Op::Flip;
    s.field = text_of(a, "field");
  } else if (op == "map_name") {
    EntryReader e(a, "map_name");
    EntryValue of = e["of"], into = e["into"], table = e["table"];
    e.finish();
    s.op = Op::MapName;
    s.path = of.text();
    s.field = into.text();
    yaml::Node t = table.node();
    if (!t || !t.IsMap()) throw ReadError(s.line, "map_name needs a table");
    auto& names = s.edit_extras().table;
    for (auto it = t.begin(); it != t.end(); ++it) {
      const std::string name = text_of(it->first, "name");
      if (names.count(name)) throw ReadError(line_of(it->first), "name " + name + " given twice in the table");
      names[name] = text_of(it->second, "target");
    }
  } else if (op == "move_to" || op == "line_to") {
    EntryReader e(a, op);
    EntryValue on = e["on"].named("target"), x = e["x"], y = e["y"], width = e["width"], color = e["color"];
    e.finish();
    s.op = op == "move_to" ? Op::MoveTo : Op::LineTo;
    s.path = on.text_or(s.path);
    if (!x || !y) throw ReadError(s.line, op + " needs x and y");
    StepExtras& pen = s.edit_extras();
    pen.x = parse_number(x.node(), budget, Literal::Coordinate);
    pen.y = parse_number(y.node(), budget, Literal::Coordinate);
    pen.width = width.number_or(pen.width, 0, 1000);
    pen.color = color.colour_or(pen.color);
  } else if (op == "call") {
    s.op = Op::Call;
    s.handler = text_of(a, "handler");
  } else if (op == "load") {
    EntryReader e(a, "load");
    EntryValue module = e["module"], loader = e["loader"].named("loader field"),
               request = e["request"].named("request field");
    e.finish();
    s.op = Op::Load;
    StepExtras& load = s.edit_extras();
    load.module = module.text();
    load.loader_field = loader.text_or(load.loader_field);
    load.request_field = request.text_or(load.request_field);
  } else {
    throw ReadError(s.line, "unknown step \"" + op + "\"");
  }
  return s;
}

}  // namespace

Script read_script(const yaml::Node& node, NodeBudget& budget) { return parse_script(node, 0, budget); }

}  // namespace engine
