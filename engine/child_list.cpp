/*
 * Children sit in a vector whose order may lag behind their depths, which are dealt from a rising
 * counter. Adding or raising a child gives it the next depth, and reading through ordered() brings
 * the vector back in line. Taking children out or replacing them numbers the list from 0 again.
 * Lookup by name scans a short list and uses an index for a longer one; raise() updates that
 * index, while the other changes discard it.
 */
#include "engine/child_list.h"

#include <algorithm>

#include "engine/object.h"

namespace engine {

const ChildList::List& ChildList::ordered() const {
  restore_order();
  return list_;
}

// The children not raised since the order was last restored are still in
// order among themselves; the raised ones go on top, by their new depths.
void ChildList::restore_order() const {
  // With depths 0, 1, 2 and the first child raised to 3, the mark is 3 and the next depth 4:
  // children 1 and 2 close up, and the raised one follows them.
  if (ordered_below_ == next_depth_) return;
  List raised;
  auto kept = list_.begin();
  for (auto& c : list_) {
    if (c->depth_ >= ordered_below_) {
      raised.push_back(std::move(c));
    } else {
      if (&*kept != &c) *kept = std::move(c);
      ++kept;
    }
  }
  std::sort(raised.begin(), raised.end(), [](const auto& a, const auto& b) { return a->depth_ < b->depth_; });
  std::move(raised.begin(), raised.end(), kept);
  ordered_below_ = next_depth_;
}

void ChildList::renumber() {
  next_depth_ = 0;
  for (auto& c : list_) c->depth_ = next_depth_++;
  ordered_below_ = next_depth_;
}

void ChildList::push_back(std::shared_ptr<Object> child) {
  const bool in_order = ordered_below_ == next_depth_;
  child->depth_ = next_depth_++;
  // With a raise pending the mark must stay put, or the raised child would pass for one in order;
  // the new child is then sorted along with it.
  if (in_order) ordered_below_ = next_depth_;
  list_.push_back(std::move(child));
  changed();
}

void ChildList::assign(List children) {
  list_ = std::move(children);
  renumber();
  changed();
}

ChildList::List ChildList::take_if(const std::function<bool(const Object&)>& leaves) {
  // renumber() deals depths by position, so a raise still pending here would be lost without this.
  restore_order();
  List leaving;
  auto kept = list_.begin();
  for (auto& c : list_) {
    if (leaves(*c)) {
      leaving.push_back(std::move(c));
      continue;
    }
    if (&*kept != &c) *kept = std::move(c);
    ++kept;
  }
  if (leaving.empty()) return leaving;
  list_.erase(kept, list_.end());
  renumber();
  changed();
  return leaving;
}

bool ChildList::raise(Object& child) {
  if (child.depth_ + 1 == next_depth_) return false;  // the top child has the highest depth
  const std::uint64_t was = child.depth_;
  child.depth_ = next_depth_++;
  if (names_ready_)
    if (auto it = names_.find(child.name); it != names_.end() && it->second.sharing) {
      // The set is sorted by depth, so the pair leaves under the old depth and returns under the
      // new. A child skipped as removed when the index was built has no pair and gets none.
      auto& sharing = *it->second.sharing;
      if (sharing.erase({was, &child})) sharing.insert({child.depth_, &child});
    }
  return true;
}

Object* ChildList::find(const std::string& name) const {
  if (list_.size() <= kChildrenScanned) return scan(name);
  if (!names_ready_) {
    names_.clear();
    // The order need not be restored for this walk, as the sets sort by depth themselves.
    for (auto& c : list_) {
      if (c->removed) continue;
      auto [at, fresh] = names_.try_emplace(c->name);
      NameEntry& entry = at->second;
      if (fresh) {
        entry.only = c.get();
        continue;
      }
      if (!entry.sharing) {
        entry.sharing = std::make_unique<std::set<std::pair<std::uint64_t, Object*>>>();
        entry.sharing->insert({entry.only->depth_, entry.only});
      }
      entry.sharing->insert({c->depth_, c.get()});
    }
    names_ready_ = true;
  }
  auto it = names_.find(name);
  if (it == names_.end()) return nullptr;
  const NameEntry& entry = it->second;
  // A child removed since (inside a removed subtree) is no answer.
  if (!entry.sharing) return entry.only->removed ? nullptr : entry.only;
  for (auto& [depth, c] : *entry.sharing)
    if (!c->removed) return c;
  return nullptr;
}

Object* ChildList::scan(const std::string& name) const {
  for (auto& c : ordered())
    if (!c->removed && c->name == name) return c.get();
  return nullptr;
}

}  // namespace engine
