// An object's children, bottom to top, and their lookup by name.
//
// A raise costs the same however many children there are: the raised child
// gets a depth above every other and the list itself is left as it is. The
// depth order is restored the next time the list is read (drawn, hit-tested,
// walked), in one pass over the children plus a sort of those raised since.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class Object;

class ChildList {
 public:
  using List = std::vector<std::shared_ptr<Object>>;

  // In depth order, bottom to top.
  const List& ordered() const;
  List::const_iterator begin() const { return ordered().begin(); }
  List::const_iterator end() const { return ordered().end(); }
  List::const_reverse_iterator rbegin() const { return ordered().rbegin(); }
  List::const_reverse_iterator rend() const { return ordered().rend(); }
  const std::shared_ptr<Object>& front() const { return ordered().front(); }
  const std::shared_ptr<Object>& back() const { return ordered().back(); }
  std::size_t size() const { return list_.size(); }
  bool empty() const { return list_.empty(); }

  // Puts a child on top of the others.
  void push_back(std::shared_ptr<Object> child);
  // Replaces the children with these, bottom to top.
  void assign(List children);
  // Takes out the children that `leaves` picks, the others keeping their
  // order; returns those taken, bottom to top.
  List take_if(const std::function<bool(const Object&)>& leaves);
  // Puts one of the children on top; false when it was on top already.
  bool raise(Object& child);

  // The lowest child under that name, removed ones aside, or null.
  Object* find(const std::string& name) const;

 private:
  void restore_order() const;
  void renumber();
  void changed() { names_ready_ = false; }
  Object* scan(const std::string& name) const;

  mutable List list_;
  std::uint64_t next_depth_ = 0;            // above every child's depth
  mutable std::uint64_t ordered_below_ = 0;  // children of a lower depth are in order

  // Many children are looked up by name through an index, built when first
  // asked after a change. Several children under one name are kept by
  // depth, so that the lowest of them answers even as raises change which
  // one that is.
  struct NameEntry {
    Object* only = nullptr;
    std::unique_ptr<std::set<std::pair<std::uint64_t, Object*>>> sharing;
  };
  static constexpr std::size_t kChildrenScanned = 8;
  mutable std::unordered_map<std::string, NameEntry> names_;
  mutable bool names_ready_ = false;
};

}  // namespace engine
