#include "check/layout_check.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "check/drop_targets.h"
#include "check/page_print.h"
#include "session/headless_session.h"
#include "check/stage_layout.h"
#include "engine/file_module_source.h"

namespace check {

namespace {

// A page settles when every timeline on it has stopped or come round to its
// frame 1 again (a looping hint), at most kMaxSettle frames after it opened;
// then it stands kAfterSettle frames more. After a click the page runs on
// for kAfterClick frames.
constexpr int kMaxSettle = 720, kAfterSettle = 12, kAfterClick = 24;
// A slide of more controls than any lesson holds is answered in part; the
// controls that answers bring are clicked in at most kMaxRounds rounds.
constexpr size_t kMaxAnswered = 256;
constexpr int kMaxRounds = 16;

// The pages a fault was seen on, in the order they were seen.
struct Seen {
  LayoutFault fault;
  std::vector<std::string> pages;
};

class ModuleWalk {
 public:
  ModuleWalk(const std::filesystem::path& root, const std::string& module, draw::InkMasks& ink)
      : session_(root), module_(module), ink_(ink) {
    session_.sound.set_virtual(2.0);
    session_.modules.on_errors = [this](const std::vector<std::string>& errors) {
      for (auto& e : errors) load_errors_.push_back(e);
    };
  }

  // Plays the module page by page; false when it does not load.
  bool run() {
    if (!session_.stage.show(module_) || !root()) return false;
    settle();
    look("start screen");
    for (auto& [frame, page] : slide_pages()) {
      if (!root()) return true;
      reset();
      if (!root() || !session_.player.jump(*root(), page.label, true)) continue;
      settle();
      look(page.name);
      if (answer(page.name + " answered")) look(page.name + " answered");
    }
    return true;
  }

  const std::vector<Seen>& faults() const { return seen_; }
  const std::vector<std::string>& load_errors() const { return load_errors_; }

 private:
  struct Page {
    std::string label, name;
  };

  engine::Object* root() const { return session_.stage.module_root(); }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) session_.player.tick();
  }

  void settle() {
    // The frame each playing timeline stood on at the last tick, and those
    // that have come round since; only the timelines still placed are kept.
    std::map<const engine::Object*, int> last;
    std::set<const engine::Object*> looped;
    for (int i = 0; i < kMaxSettle && root(); ++i) {
      std::map<const engine::Object*, int> now;
      std::set<const engine::Object*> still_looped;
      bool running = false;
      std::function<void(const engine::Object&)> walk = [&](const engine::Object& o) {
        if (o.removed) return;
        if (o.playing && o.def->frames > 1) {
          now[&o] = o.frame;
          auto before = last.find(&o);
          if (looped.count(&o) || (before != last.end() && o.frame < before->second)) still_looped.insert(&o);
          running = running || !still_looped.count(&o);
        }
        for (auto& c : o.children) walk(*c);
      };
      walk(*root());
      if (!running) break;
      last = std::move(now);
      looped = std::move(still_looped);
      session_.player.tick();
    }
    ticks(kAfterSettle);
  }

  // Every labelled frame of the root past frame 1, once, named after its
  // slide label ("s4": slide 4) where it has one.
  std::map<int, Page> slide_pages() const {
    std::map<int, Page> pages;
    for (auto& [label, frame] : root()->def->labels) {
      if (frame <= 1) continue;
      bool slide = label.size() > 1 && label[0] == 's' &&
                   std::all_of(label.begin() + 1, label.end(), [](char c) { return c >= '0' && c <= '9'; });
      Page& p = pages[frame];
      if (slide && (p.label.empty() || p.name.rfind("slide ", 0) != 0)) p = {label, "slide " + label.substr(1)};
      else if (p.label.empty()) p = {label, "label " + label};
    }
    return pages;
  }

  // Back to frame 1, so that a slide opens as it does from the start:
  // whatever an earlier page changed and the slide shares is placed afresh.
  // A root with no label there is placed afresh itself, from the module
  // already read, as its loader placed it: a page costs what it shows, not
  // a reading of the whole file.
  void reset() {
    engine::Object* r = root();
    for (auto& [label, frame] : r->def->labels)
      if (frame == 1) {
        session_.player.jump(*r, label, false);
        return;
      }
    engine::Object* loader = session_.stage.loader();
    std::shared_ptr<const engine::Module> module = r->module;
    std::string name = r->name;
    double x = r->x, y = r->y;
    session_.player.remove(*r);
    session_.player.place(*loader, module, module->root, name, x, y);
  }

  // Answers the slide: clicks every control of it once, in drawing order,
  // but drops a drag item on its target; then, once the page has settled,
  // does the same with the controls the answers brought (a stepped panel
  // shows its next button when a step ends), until none is new. A control
  // is known by its path, so that a toggle's fresh copy is not clicked
  // again. The slide's own controls, that is: not the root's buttons (tabs,
  // navigator, start) nor what the root holds on all its frames (the
  // chrome). Each answer is looked at as the page shows it a little after
  // the click (a matcher's last drop shows every answer only until its
  // closing run sets it up anew), the settled page by the caller. False
  // when there was none.
  bool answer(const std::string& page) {
    engine::Object* r = root();
    std::set<std::string> clicked;
    for (int round = 0; round < kMaxRounds && root() == r; ++round) {
      std::vector<std::weak_ptr<engine::Object>> controls;
      for (auto& child : r->children) {
        if (child->removed || !child->visible || child->is_button()) continue;
        if (child->placement_index >= 0) {
          auto& p = r->def->placements[child->placement_index];
          if (p.from <= 1 && p.to >= r->def->frames) continue;
        }
        collect_controls(*child, controls);
      }
      bool any = false;
      for (auto& weak : controls) {
        auto c = weak.lock();
        if (!c || !c->shown_on_stage() || root() != r || clicked.size() >= kMaxAnswered) continue;
        engine::Rect b = session_.player.bounds(*c);
        if (b.empty() || !clicked.insert(c->path()).second) continue;
        double x = b.x + b.w / 2, y = b.y + b.h / 2;
        session_.player.pointer_move(x, y);
        session_.player.pointer_down(x, y);
        if (engine::Object* target = drop_target_of(*c)) {
          engine::Rect t = session_.player.bounds(*target);
          x = t.x + t.w / 2, y = t.y + t.h / 2;
          session_.player.pointer_move(x, y);
        }
        session_.player.pointer_up(x, y);
        ticks(kAfterClick);
        look(page);
        any = true;
      }
      session_.player.pointer_move(-1, -1);
      if (!any) break;
      settle();
    }
    return !clicked.empty() && root();
  }

  static void collect_controls(engine::Object& o, std::vector<std::weak_ptr<engine::Object>>& out) {
    if (o.removed || !o.visible) return;
    if (o.takes_mouse()) out.push_back(o.weak_from_this());
    for (auto& c : o.children) collect_controls(*c, out);
  }

  // Measures the page, unless it draws what the page looked at last drew.
  void look(const std::string& page) {
    if (!root()) return;
    PagePrints::Print print = prints_.of(*root());
    if (print != last_print_ || !measured_) {
      last_faults_ = find_layout_faults(*root(), ink_);
      last_print_ = std::move(print);
      measured_ = true;
    }
    for (auto& f : last_faults_) {
      auto [at, fresh] = index_.emplace(std::make_pair(f.line, f.what), seen_.size());
      if (fresh) seen_.push_back({f, {}});
      std::vector<std::string>& pages = seen_[at->second].pages;
      if (pages.empty() || pages.back() != page) pages.push_back(page);
    }
  }

  session::HeadlessSession session_;
  std::string module_;
  draw::InkMasks& ink_;
  std::vector<Seen> seen_;
  std::map<std::pair<int, std::string>, size_t> index_;  // a fault's place in seen_
  std::vector<std::string> load_errors_;
  PagePrints prints_;
  PagePrints::Print last_print_;
  std::vector<LayoutFault> last_faults_;
  bool measured_ = false;
};

std::string pages_of(const std::vector<std::string>& pages) {
  std::string out = pages.front();
  if (pages.size() == 1) return out;
  out += " (also ";
  for (size_t i = 1; i < pages.size(); ++i) out += (i > 1 ? ", " : "") + pages[i];
  return out + ")";
}

}  // namespace

int check_layout_folder(const std::filesystem::path& folder, std::ostream& out) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    out << folder.string() << ": not a folder\n";
    return 1;
  }
  // The modules are played as the program plays them, from the Content
  // folder of a program folder.
  std::filesystem::path content = std::filesystem::absolute(folder, ec).lexically_normal();
  if (content.filename().empty()) content = content.parent_path();
  if (content.filename() != engine::kContentFolder) {
    out << folder.string() << ": the pages are checked in a program folder's " << engine::kContentFolder << "\n";
    return 1;
  }
  std::vector<std::filesystem::path> files;
  for (auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.path().extension() == engine::kModuleExtension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::filesystem::path root = content.parent_path();
  draw::InkMasks ink(root.string());
  int faults = 0;
  for (auto& path : files) {
    std::string file = path.filename().string();
    std::string module = path.stem().string();
    ModuleWalk walk(root, module, ink);
    if (!walk.run()) {
      out << file << ":0: " << module << " does not load";
      if (!walk.load_errors().empty()) out << ": " << walk.load_errors().front();
      out << "\n";
      ++faults;
      continue;
    }
    for (auto& s : walk.faults()) {
      out << file << ":" << s.fault.line << ": " << module << ", " << pages_of(s.pages) << ": " << s.fault.what << "\n";
      ++faults;
    }
  }
  return faults;
}

}  // namespace check
