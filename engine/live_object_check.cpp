#include "engine/live_object_check.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/player.h"

namespace engine {

namespace {

constexpr long kLimit = Player::kMaxLiveObjects;

// Counts what a fresh instance places, as the player does: a clip places the
// children whose placement holds frame 1, each with its own, as deep as the
// tree may grow; a button places nothing. Each count stops just past the
// limit, so the work stays within the limit whatever the module asks for.
class LiveCounter {
 public:
  explicit LiveCounter(const Module& m) : m_(m) {}

  struct Child {
    const Placement* placement;
    const ClassDef* def;
  };

  // The objects a fresh instance of `cls` at `depth` places below itself,
  // up to kLimit + 1.
  long placed_below(const ClassDef& cls, int depth) {
    if (cls.type == ClassType::Button || depth >= Player::kMaxTreeDepth) return 0;
    const Key key{&cls, depth};
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    long n = 0;
    for (const Child& c : first_frame_children(cls)) {
      n += 1 + placed_below(*c.def, depth + 1);
      if (n > kLimit) break;
    }
    n = std::min(n, kLimit + 1);
    memo_[key] = n;
    return n;
  }

  // The children a fresh instance places on its frame 1, in placement order.
  const std::vector<Child>& first_frame_children(const ClassDef& cls) {
    auto [it, fresh] = first_frame_.try_emplace(&cls);
    if (fresh)
      for (const Placement& p : cls.placements)
        if (const ClassDef* def = m_.find(p.class_name); def && p.holds(1)) it->second.push_back({&p, def});
    return it->second;
  }

 private:
  // A class at a depth.
  struct Key {
    const ClassDef* cls;
    int depth;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      return std::hash<const ClassDef*>()(k.cls) * (Player::kMaxTreeDepth + 1) + static_cast<std::size_t>(k.depth);
    }
  };

  const Module& m_;
  std::unordered_map<Key, long, KeyHash> memo_;
  std::unordered_map<const ClassDef*, std::vector<Child>> first_frame_;
};

class LiveObjectCheck {
 public:
  explicit LiveObjectCheck(const Module& m) : m_(m), count_(m) {}

  std::vector<std::string> run() {
    for (auto& [name, cls] : m_.classes) {
      const bool root = name == m_.root;
      if (cls->type == ClassType::Button || (!root && cls->labels.empty())) continue;
      // Any other timeline stands at least a level below the root.
      check_timeline(*cls, root ? 0 : 1, root);
    }
    return problems_;
  }

 private:
  // The frames its labels open (and the root's frame 1), each summed over
  // the placements that hold it in one sweep; the first frame past the limit
  // is told.
  void check_timeline(const ClassDef& cls, int depth, bool root) {
    std::vector<int> frames;
    if (root) frames.push_back(1);
    for (auto& [label, frame] : cls.labels) frames.push_back(frame);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    std::vector<long long> change(frames.size() + 1);
    for (const Placement& p : cls.placements) {
      const auto from = std::lower_bound(frames.begin(), frames.end(), p.from) - frames.begin();
      const auto to = std::upper_bound(frames.begin(), frames.end(), p.to) - frames.begin();
      if (from == to) continue;
      const ClassDef* def = m_.find(p.class_name);
      if (!def) continue;
      const long placed = 1 + count_.placed_below(*def, depth + 1);
      change[from] += placed, change[to] -= placed;
    }
    long long placed = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      placed += change[i];
      if (placed > kLimit) {
        tell_first_past(cls, frames[i], depth);
        return;
      }
    }
  }

  // Walks the placements in the order the player makes them, skipping whole
  // subtrees that fit, down to the one placement that does not.
  void tell_first_past(const ClassDef& cls, int frame, int depth) {
    long room = kLimit;
    const Placement* at = nullptr;
    const ClassDef* def = nullptr;
    for (const Placement& p : cls.placements) {
      const ClassDef* d = m_.find(p.class_name);
      if (!d || !p.holds(frame)) continue;
      const long placed = 1 + count_.placed_below(*d, depth + 1);
      if (placed <= room) {
        room -= placed;
        continue;
      }
      at = &p, def = d;
      break;
    }
    while (at && room > 0) {
      --room, ++depth;
      const Placement* next = nullptr;
      for (const LiveCounter::Child& c : count_.first_frame_children(*def)) {
        const long placed = 1 + count_.placed_below(*c.def, depth + 1);
        if (placed <= room) {
          room -= placed;
          continue;
        }
        next = c.placement, def = c.def;
        break;
      }
      at = next;
    }
    if (at) problems_.push_back(past_live_limit(m_.file, at->line, at->instance, at->class_name));
  }

  const Module& m_;
  LiveCounter count_;
  std::vector<std::string> problems_;
};

}  // namespace

std::string past_live_limit(const std::string& file, int line, const std::string& instance,
                            const std::string& class_name) {
  return file + ":" + std::to_string(line) + ": placing " + instance + " of class " + class_name +
         " goes past the limit of " + std::to_string(kLimit) + " live objects";
}

std::vector<std::string> check_live_objects(const Module& module) { return LiveObjectCheck(module).run(); }

}  // namespace engine
