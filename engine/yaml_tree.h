// A module file's YAML as a small immutable tree with line numbers, built
// from libyaml's events in one pass, without recursion: building, iterating
// and destroying a tree take the same time and stack however deep it nests.
//
// What the tree keeps of YAML: mappings (entries in file order, duplicate
// keys included), sequences, scalars with their text and whether they were
// quoted, nulls, and the line each node starts on. Anchors and tags other
// than "!" are ignored; aliases, a second document, nesting deeper than
// kMaxDepth and more than kMaxNodes nodes are refused.
#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::yaml {

// Collections open at once, counted as the events arrive.
constexpr int kMaxDepth = 64;
// Nodes of one document, keys included.
constexpr std::size_t kMaxNodes = 2'000'000;

enum class Kind : std::uint8_t { Null, Scalar, Sequence, Map };

// One node of a document. A scalar's text is Document::scalars[first]; a
// collection's children are Document::kids[first ...]: `count` elements of
// a sequence, or `count` key/value pairs of a map (2 * count indices).
struct NodeData {
  Kind kind;
  bool quoted;
  std::int32_t line;  // 1-based; 0 for the null that stands for an empty file
  std::uint32_t first;
  std::uint32_t count;
};

// Owns every node of one parse (an arena); nodes[0] is the root.
struct Document {
  std::vector<NodeData> nodes;
  std::vector<std::uint32_t> kids;
  std::vector<std::string> scalars;
};

class Entry;

// A handle to a node of a document, or an absent node (what a lookup of a
// missing key or an index past the end returns). Cheap to copy; valid while
// its Document lives. Absent nodes carry the line of the collection they
// were looked up in, so that "button must be a text" can point at the entry
// that lacks `button`.
class Node {
 public:
  Node() = default;
  explicit operator bool() const { return doc_ != nullptr; }  // present
  bool IsDefined() const { return doc_ != nullptr; }
  // Present, a plain untagged scalar that is empty, "~", "null", "Null" or "NULL".
  bool IsNull() const { return doc_ && data().kind == Kind::Null; }
  bool IsScalar() const { return doc_ && data().kind == Kind::Scalar; }  // a scalar that is not null
  bool IsSequence() const { return doc_ && data().kind == Kind::Sequence; }
  bool IsMap() const { return doc_ && data().kind == Kind::Map; }
  Kind kind() const { return doc_ ? data().kind : Kind::Null; }
  const std::string& Scalar() const;  // "" unless a scalar
  // A scalar written in quotes (single, double, literal or folded), or tagged "!".
  bool quoted() const { return doc_ && data().quoted; }
  // 1-based; of the node, or for an absent node of the collection looked in (0 if none).
  int line() const { return doc_ ? data().line : line_; }
  // Entries of a sequence or map, else 0.
  std::size_t size() const {
    return doc_ && (data().kind == Kind::Sequence || data().kind == Kind::Map) ? data().count : 0;
  }
  // Sequence element; absent when out of range or not a sequence.
  Node operator[](std::size_t i) const;
  // Any other whole number (so that n[0] is no null text); negative ones are absent.
  template <std::integral I>
  Node operator[](I i) const {
    if constexpr (std::is_signed_v<I>)
      if (i < 0) return (*this)[static_cast<std::size_t>(-1)];
    return (*this)[static_cast<std::size_t>(i)];
  }
  // Map value of the FIRST entry whose key is a scalar equal to key; absent otherwise.
  Node operator[](std::string_view key) const;

  // Iteration: over a sequence yields its elements (for (Node e : seq));
  // over a map yields its entries in file order, duplicates included, with
  // `first` (key) and `second` (value). Over anything else, nothing.
  class iterator;
  iterator begin() const;
  iterator end() const;

 private:
  friend class TreeBuilder;
  friend class iterator;
  Node(const Document* doc, std::uint32_t index) : doc_(doc), index_(index) {}
  static Node absent(int line) {
    Node n;
    n.line_ = line;
    return n;
  }
  const NodeData& data() const { return doc_->nodes[index_]; }

  const Document* doc_ = nullptr;  // null: absent
  std::uint32_t index_ = 0;
  std::int32_t line_ = 0;  // absent only
};

// What iteration yields: the element itself for a sequence, the key and
// value in `first` and `second` for a map (the Node part is then absent).
class Entry : public Node {
 public:
  Node first;
  Node second;
};

class Node::iterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Entry;
  using difference_type = std::ptrdiff_t;
  using pointer = const Entry*;
  using reference = const Entry&;

  iterator() = default;
  reference operator*() const { return entry_; }
  pointer operator->() const { return &entry_; }
  iterator& operator++() {
    at_ += step_;
    load();
    return *this;
  }
  iterator operator++(int) {
    iterator old = *this;
    ++*this;
    return old;
  }
  bool operator==(const iterator& o) const { return at_ == o.at_; }
  bool operator!=(const iterator& o) const { return at_ != o.at_; }

 private:
  friend class Node;
  iterator(const Document* doc, const std::uint32_t* at, const std::uint32_t* end, int step)
      : doc_(doc), at_(at), end_(end), step_(step) {
    load();
  }
  void load() {
    if (at_ == end_) return;
    if (step_ == 1) {
      static_cast<Node&>(entry_) = Node(doc_, at_[0]);
    } else {
      entry_.first = Node(doc_, at_[0]);
      entry_.second = Node(doc_, at_[1]);
    }
  }

  const Document* doc_ = nullptr;
  const std::uint32_t* at_ = nullptr;
  const std::uint32_t* end_ = nullptr;
  int step_ = 1;
  Entry entry_;
};

inline Node::iterator Node::begin() const {
  if (!doc_ || (data().kind != Kind::Sequence && data().kind != Kind::Map)) return iterator();
  const NodeData& d = data();
  const int step = d.kind == Kind::Map ? 2 : 1;
  const std::uint32_t* at = doc_->kids.data() + d.first;
  return iterator(doc_, at, at + d.count * step, step);
}

inline Node::iterator Node::end() const {
  if (!doc_ || (data().kind != Kind::Sequence && data().kind != Kind::Map)) return iterator();
  const NodeData& d = data();
  const int step = d.kind == Kind::Map ? 2 : 1;
  const std::uint32_t* end = doc_->kids.data() + d.first + d.count * step;
  return iterator(doc_, end, end, step);
}

// A key given again in a mapping: its text, its line, and the mapping.
struct Duplicate {
  std::string key;
  int line;
  Node map;
};

// One parse. `root` is the document's top node; an empty file (or one of
// comments only) has a null root on line 0, like a file that says nothing.
// `duplicates` lists, in file order, every scalar key equal (by text) to an
// earlier key of the same mapping; keys that are null or collections are
// never duplicates and never match a lookup.
struct Parsed {
  std::shared_ptr<const Document> doc;  // keeps the nodes alive
  Node root;
  std::vector<Duplicate> duplicates;
};

// Why a text is not a module's YAML: at a 1-based line (0 for none).
// Messages: libyaml's own for syntax errors; "aliases (*name) are not
// allowed in module files" at the alias; "nesting too deep"; "not a text
// file" for a NUL byte, another control character or invalid UTF-8; "more
// than one document"; "module too large" past kMaxNodes. what() is the
// message, so that a handler of std::exception still reports it.
struct ParseError : std::runtime_error {
  int line;
  std::string message;
  ParseError(int l, const std::string& m) : std::runtime_error(m), line(l), message(m) {}
};

// Parses `text` as one YAML document in UTF-8, or throws ParseError.
Parsed parse(std::string_view text);

}  // namespace engine::yaml
