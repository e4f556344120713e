/*
 * Plays a scenario file against a headless session and counts what held and what did not. Each
 * line is split into tokens and executed; commands drive the player, and `expect` lines compare
 * its state with the words given. All lines of a file share one session, so each builds on those
 * before it, and the sound expectations also share a mark that moves as they read. A line that
 * cannot be carried out counts as one failure and the next line still runs.
 */
#include "app/scenario_runner.h"

#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "session/headless_session.h"
#include "session/stage_snapshot.h"
#include "engine/program_files.h"

namespace app {

namespace {

// The quotes are dropped from the text but remembered here, since `expect var` takes "5" as text
// and 5 as a literal, and file names must be quoted.
struct Token {
  std::string text;
  bool quoted = false;
};

// A # starts a comment only where a token could begin: `a#b` is one token, `a #b` is just `a`. An
// unclosed quote drops the whole line, so no half-read command runs.
std::vector<Token> tokenize(const std::string& line, std::string& error) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == '#') break;
    if (std::isspace(static_cast<unsigned char>(c))) { ++i; continue; }
    Token t;
    if (c == '"') {
      // For `"ab" c` the closing quote is found at 3, the text is the 2 characters from 1, and
      // reading goes on at 4. There is no escape, so a quoted text cannot hold a quote.
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) { error = "unclosed quote"; return {}; }
      t.text = line.substr(i + 1, end - i - 1);
      t.quoted = true;
      i = end + 1;
    } else {
      size_t end = i;
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
      t.text = line.substr(i, end - i);
      i = end;
    }
    out.push_back(t);
  }
  return out;
}

// Thrown to give up the current line from any depth; run() catches it and turns it into one
// failure.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// NaN and the infinities (and numbers too large to hold) are refused: an
// endless sound or a pointer nowhere tests nothing.
double to_number(const Token& t) {
  char* end = nullptr;
  double d = std::strtod(t.text.c_str(), &end);
  // strtod stops at the first character it cannot use, so `1.5x` leaves end at the x. An empty
  // text leaves end at the terminator and needs its own test.
  if (t.text.empty() || *end != 0) throw Failure("not a number: " + t.text);
  if (!std::isfinite(d)) throw Failure("not a finite number: " + t.text);
  return d;
}

std::string join(const std::vector<std::string>& files) {
  if (files.empty()) return "(none)";
  std::string s;
  for (auto& f : files) s += (s.empty() ? "\"" : " \"") + f + "\"";
  return s;
}

// One runner serves one file: the session, the line number and the sound mark all start afresh
// with it.
class Runner {
 public:
  Runner(const ScenarioOptions& options, std::ostream& out, std::string file)
      : session_(options.root), out_(out), file_(std::move(file)) {
    if (options.trace) session_.player.trace = [this](const std::string& l) { out_ << "trace: " << l << "\n"; };
    // Both callbacks hold `this`, so a runner must stay where it was built. Each module error
    // counts against the line being run, without stopping it.
    session_.modules.on_errors = [this](const std::vector<std::string>& errors) {
      for (auto& e : errors) fail_line("module file error: " + e);
    };
  }

  ScenarioTotals run(std::istream& in) {
    std::string line;
    while (std::getline(in, line)) {
      // Counted before anything can skip the line, so blank and comment lines keep the reported
      // numbers true to the file, starting at 1.
      ++line_no_;
      std::string error;
      auto tokens = tokenize(line, error);
      if (!error.empty()) { fail_line(error); continue; }
      if (tokens.empty()) continue;
      try {
        execute(tokens);
      } catch (const Failure& f) {
        fail_line(f.what());
      }
    }
    return totals_;
  }

 private:
  void fail_line(const std::string& message) {
    out_ << file_ << ":" << line_no_ << ": " << message << "\n";
    ++totals_.failed;
  }
  // The only place that adds to passed: commands that merely succeed leave the totals alone. A
  // mismatch is recorded without throwing.
  void expect(bool ok, const std::string& expected, const std::string& actual) {
    if (ok) ++totals_.passed;
    else fail_line("expected " + expected + ", got " + actual);
  }

  // Looked up at each use rather than kept, because a load can change which module is the root.
  engine::Object* root() { return session_.stage.module_root(); }

  // Instance names joined by "." from the root of the module last loaded.
  engine::Object* find(const std::string& path) {
    // `a.b` asks the root for child a and that one for child b; the walk ends with null at the
    // first name that is missing.
    engine::Object* at = root();
    if (!at) return nullptr;
    if (path.empty() || path == ".") return at;
    std::stringstream ss(path);
    std::string part;
    while (at && std::getline(ss, part, '.')) at = at->child(part);
    return at;
  }
  // For commands that make no sense without the object: absence ends the line here, so callers
  // need no null test.
  engine::Object& need(const std::string& path) {
    engine::Object* o = find(path);
    if (!o) throw Failure("expected " + (path.empty() ? std::string("the module root") : path) + " placed, got absent");
    return *o;
  }

  // Gives the middle of the object's bounds: a left edge of 100 and a width of 40 give x = 120.
  void point_at(const std::string& path, double& x, double& y) {
    engine::Rect r = session_.player.bounds(need(path));
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
  }

  bool file_matches(const std::string& pattern, const std::string& file) { return pattern == "*" || pattern == file; }

  // Takes the tokens from index `from` to the end as file names. Only * may stand unquoted, so a
  // stray bare word is reported instead of being compared as a file.
  std::vector<std::string> files(const std::vector<Token>& t, size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < t.size(); ++i) {
      if (!t[i].quoted && t[i].text != "*") throw Failure("a file is written in double quotes: " + t[i].text);
      out.push_back(t[i].text);
    }
    return out;
  }

  // Reading uses the records up: the mark moves to the end even if the expectation then fails.
  // After one `expect started`, a second sees only sounds started in between.
  std::vector<std::string> started_since_mark() {
    std::vector<std::string> out;
    auto& records = session_.sound.records();
    for (size_t i = sound_mark_; i < records.size(); ++i) out.push_back(records[i].file);
    sound_mark_ = records.size();
    return out;
  }

  void execute(const std::vector<Token>& t) {
    const std::string& cmd = t[0].text;
    // Counts the words after the command, so arity(1, 2) admits lines of two or three tokens.
    auto arity = [&](size_t lo, size_t hi) {
      if (t.size() - 1 < lo || t.size() - 1 > hi) throw Failure("wrong number of arguments to " + cmd);
    };
    auto& player = session_.player;
    if (cmd == "sounds") {
      arity(1, 2);
      if (t[1].text != "virtual") throw Failure("sounds takes: virtual [S]");
      session_.sound.set_virtual(t.size() > 2 ? to_number(t[2]) : 2.0);
    } else if (cmd == "load") {
      arity(1, 1);
      if (!session_.stage.show(t[1].text)) throw Failure("the shell has no module " + t[1].text);
    } else if (cmd == "tick") {
      arity(0, 1);
      double n = t.size() > 1 ? to_number(t[1]) : 1;
      // The range is tested before the cast, which would be undefined for a double too large for
      // long. 1.5 is refused because it differs from its floor.
      if (n < 0 || n > 1e7 || n != std::floor(n)) throw Failure("tick takes a whole number");
      for (long i = 0; i < static_cast<long>(n); ++i) player.tick();
    } else if (cmd == "goto") {
      arity(1, 2);
      // The label is the last word either way; with three tokens the middle one is the path,
      // otherwise the root jumps.
      engine::Object& o = need(t.size() == 3 ? t[1].text : "");
      if (!player.jump(o, t.back().text, true)) throw Failure("no label " + t.back().text + " on that timeline");
    } else if (cmd == "click" || cmd == "press" || cmd == "release") {
      arity(1, 1);
      double x, y;
      // Found once, before the button goes down: if the press moves the object, the release of a
      // click still lands on the old spot.
      point_at(t[1].text, x, y);
      // A click does both halves at once; press and release do one each, so ticks can be placed
      // between them.
      if (cmd != "release") player.pointer_down(x, y);
      if (cmd != "press") player.pointer_up(x, y);
    } else if (cmd == "move" || cmd == "down" || cmd == "up") {
      arity(2, 2);
      double x = to_number(t[1]), y = to_number(t[2]);
      if (cmd == "move") player.pointer_move(x, y);
      else if (cmd == "down") player.pointer_down(x, y);
      else player.pointer_up(x, y);
    } else if (cmd == "drag") {
      arity(3, 3);
      double x, y;
      point_at(t[1].text, x, y);
      // Goes from the object's middle to the given point with no tick on the way.
      player.pointer_down(x, y);
      player.pointer_move(to_number(t[2]), to_number(t[3]));
      player.pointer_up(to_number(t[2]), to_number(t[3]));
    } else if (cmd == "snapshot") {
      arity(1, 1);
      std::string error;
      if (!session::write_stage_snapshot(player, t[1].text, session_.images, error)) throw Failure("snapshot: " + error);
    } else if (cmd == "expect") {
      if (t.size() < 2) throw Failure("expect what?");
      expectation(t);
    } else {
      throw Failure("unknown command " + cmd);
    }
  }

  void expectation(const std::vector<Token>& t) {
    const std::string& what = t[1].text;
    size_t n = t.size() - 2;  // arguments
    auto arg = [&](size_t i) -> const Token& { return t[2 + i]; };
    auto& sound = session_.sound;
    if (what == "frame" || what == "at") {
      if (n < 1 || n > 2) throw Failure("expect " + what + " [PATH] VALUE");
      // The path is optional and the value comes last, so arg(n - 1) is the value in both forms.
      engine::Object& o = need(n == 2 ? arg(0).text : "");
      const Token& v = arg(n - 1);
      if (what == "frame") {
        expect(o.frame == to_number(v), "frame " + v.text, "frame " + std::to_string(o.frame));
      } else {
        auto f = o.def->frame_of(v.text);
        std::string here;
        // Several labels can share a frame; the message names them all, as in `frame 5 (a,b)`.
        for (auto& [label, frame] : o.def->labels)
          if (frame == o.frame) here += (here.empty() ? "" : ",") + label;
        expect(f && *f == o.frame, "at " + v.text, "frame " + std::to_string(o.frame) + (here.empty() ? "" : " (" + here + ")"));
      }
    } else if (what == "playing" || what == "stopped") {
      if (n > 1) throw Failure("expect " + what + " [PATH]");
      engine::Object& o = need(n == 1 ? arg(0).text : "");
      bool want = what == "playing";
      expect(o.playing == want, what, o.playing ? "playing" : "stopped");
    } else if (what == "var") {
      if (n < 2 || n > 3) throw Failure("expect var [PATH] NAME VALUE");
      engine::Object& o = need(n == 3 ? arg(0).text : "");
      engine::Value actual = o.field(arg(n - 2).text);
      engine::Value want = arg(n - 1).quoted ? engine::Value{arg(n - 1).text} : engine::parse_literal(arg(n - 1).text);
      bool ok = engine::value_equals(actual, want);
      // Two numbers are compared by distance instead, so rounding does not matter: 0.3333 meets
      // 0.33 (0.0033 apart) but not 0.3 (0.0333 apart).
      if (auto a = std::get_if<double>(&actual); a && std::holds_alternative<double>(want))
        ok = std::abs(*a - std::get<double>(want)) < 0.01;
      expect(ok, arg(n - 2).text + " = " + arg(n - 1).text, arg(n - 2).text + " = " + engine::to_text(actual));
    } else if (what == "shown" || what == "hidden" || what == "absent") {
      if (n != 1) throw Failure("expect " + what + " PATH");
      // Uses find, not need, because absence is a valid answer here.
      engine::Object* o = find(arg(0).text);
      std::string actual = !o ? "absent" : o->visible ? "shown" : "hidden";
      expect(actual == what, arg(0).text + " " + what, actual);
    } else if (what == "pos") {
      if (n != 3) throw Failure("expect pos PATH X Y");
      engine::Object& o = need(arg(0).text);
      double x = to_number(arg(1)), y = to_number(arg(2));
      std::ostringstream actual;
      actual << o.x << " " << o.y;
      expect(std::abs(o.x - x) < 0.01 && std::abs(o.y - y) < 0.01, arg(1).text + " " + arg(2).text, actual.str());
    } else if (what == "started" || what == "heard") {
      auto want = files(t, 2);
      auto got = started_since_mark();
      bool ok;
      if (what == "started") {
        // Same number and same order: `"a" *` holds for exactly two starts, the first being a.
        // With no names it holds only if nothing started.
        ok = want.size() == got.size();
        for (size_t i = 0; ok && i < want.size(); ++i) ok = file_matches(want[i], got[i]);
      } else {
        // Looser than started: order and extra sounds do not matter, and one start can satisfy
        // several names.
        ok = true;
        for (auto& w : want) {
          bool any = false;
          for (auto& g : got) any = any || file_matches(w, g);
          ok = ok && any;
        }
      }
      expect(ok, what + " " + join(want), "started " + join(got));
    } else if (what == "sounding" || what == "audible" || what == "quiet") {
      auto want = files(t, 2);
      auto now = sound.sounding();
      bool ok = true;
      if (what == "sounding") {
        // Compared without order, but with counts: each match is taken out, so `"a" "a"` needs a
        // sounding twice, and anything left over fails.
        auto left = now;
        for (auto& w : want) {
          auto it = std::find_if(left.begin(), left.end(), [&](auto& f) { return file_matches(w, f); });
          if (it == left.end()) { ok = false; break; }
          left.erase(it);
        }
        ok = ok && left.empty();
      } else {
        for (auto& w : want) {
          bool any = std::any_of(now.begin(), now.end(), [&](auto& f) { return file_matches(w, f); });
          // Other sounds are ignored; `quiet *` holds only when nothing sounds at all.
          ok = ok && (what == "audible" ? any : !any);
        }
      }
      expect(ok, what + " " + join(want), "sounding " + join(now));
    } else if (what == "fullscreen") {
      if (n != 1) throw Failure("expect fullscreen N");
      // A running count for the whole file, not since the last expectation.
      int have = session_.host.fullscreen_requests();
      expect(have == to_number(arg(0)), "fullscreen " + arg(0).text, "fullscreen " + std::to_string(have));
    } else {
      throw Failure("unknown expectation " + what);
    }
  }

  session::HeadlessSession session_;
  std::ostream& out_;
  std::string file_;
  int line_no_ = 0;
  // Index of the first sound record no expectation has read yet.
  size_t sound_mark_ = 0;
  ScenarioTotals totals_;
};

}  // namespace

ScenarioTotals run_scenario_file(const std::string& file, const ScenarioOptions& options, std::ostream& out) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    out << file << ":0: a folder, not a scenario file\n";
    return {0, 1};
  }
  // Only a regular file of a bounded size: a FIFO or a device would hold the
  // run or feed it one endless line.
  std::string why;
  auto text = engine::read_regular_file(file, kMaxScenarioFileSize, why);
  if (!text) {
    out << file << ":0: cannot read the scenario file: " << why << "\n";
    return {0, 1};
  }
  std::istringstream in(std::move(*text));
  Runner runner(options, out, file);
  return runner.run(in);
}

}  // namespace app
