// One entry of a module file: a mapping of fixed keys, read by typed
// lookups that record the keys they ask for, given or not. finish() then
// refuses the first key no lookup asked for, at its line, in one wording:
//
//   unknown key "colour" in class main (known: kind, frames, …)
//
// so that a reader's lookups are its schema, each key, default and bound
// written once. Keys given twice are not this reader's to report: the YAML
// tree lists them, and a lookup reads the first.
//
//   EntryReader e(node, "a placement", "placement ");
//   p.instance = e["name"].text();             // "placement name must be a text"
//   p.run = e["frames"].run_or({});            // absent: every frame
//   std::tie(p.x, p.y) = e["at"].point_or({0, 0});
//   e.finish();
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/yaml_fields.h"

namespace engine {

// The value of one key: absent when the entry does not give it. Its errors
// name it by its label: the entry's prefix and the key, unless renamed. The
// label is made only when a given value is read or a missing one is needed,
// so the prefix it views must outlive the value.
class EntryValue {
 public:
  EntryValue(yaml::Node node, std::string label) : node_(node), label_(std::move(label)), named_(true) {}
  EntryValue(yaml::Node node, std::string_view prefix, std::string_view key)
      : node_(node), prefix_(prefix), key_(key) {}

  explicit operator bool() const { return static_cast<bool>(node_); }  // given
  const yaml::Node& node() const { return node_; }
  std::string label() const { return named_ ? label_ : std::string(prefix_).append(key_); }
  // The same value, named otherwise in its errors.
  EntryValue named(std::string label) const { return EntryValue(node_, std::move(label)); }
  // The same value, its label begun by `prefix`.
  EntryValue prefixed(std::string_view prefix) const { return EntryValue(node_, prefix, key_); }

  // Each lookup fails when the key is absent; its _or form gives `fallback`
  // instead.
  std::string text() const { return text_of(node_, label()); }
  std::string text_or(std::string fallback) const { return node_ ? text() : fallback; }
  std::string filled_text() const { return filled_text_of(node_, label()); }
  std::string filled_text_or(std::string fallback) const { return node_ ? filled_text() : fallback; }
  std::string choice(const std::vector<std::string>& choices) const { return choice_of(node_, label(), choices); }
  std::string choice_or(std::string fallback, const std::vector<std::string>& choices) const {
    return node_ ? choice(choices) : fallback;
  }
  double number(double lo, double hi) const { return number_of(node_, label(), lo, hi); }
  double number_or(double fallback, double lo, double hi) const { return node_ ? number(lo, hi) : fallback; }
  // A position or size, within kLargestCoordinate either way.
  double coordinate() const { return coordinate_of(node_, label()); }
  double coordinate_or(double fallback) const { return node_ ? coordinate() : fallback; }
  // Any whole number, or one from lo to hi.
  int whole() const { return whole_of(node_, label()); }
  int whole(int lo, int hi) const { return whole_of(node_, label(), lo, hi); }
  int whole_or(int fallback) const { return node_ ? whole() : fallback; }
  int whole_or(int fallback, int lo, int hi) const { return node_ ? whole(lo, hi) : fallback; }
  // A frame number, 1 to kMaxFrames.
  int frame() const { return frame_of(node_, label()); }
  int frame_or(int fallback) const { return node_ ? frame() : fallback; }
  FrameRun run() const { return run_of(node_, label()); }
  FrameRun run_or(FrameRun fallback) const { return node_ ? run() : fallback; }
  bool flag() const { return flag_of(node_, label()); }
  bool flag_or(bool fallback) const { return node_ ? flag() : fallback; }
  std::pair<double, double> point() const { return point_of(node_, label()); }
  std::pair<double, double> point_or(std::pair<double, double> fallback) const { return node_ ? point() : fallback; }
  Color colour() const { return colour_of(node_, label()); }
  Color colour_or(Color fallback) const { return node_ ? colour() : fallback; }
  std::vector<std::string> texts() const { return texts_of(node_, label()); }
  std::vector<std::string> texts_or(std::vector<std::string> fallback) const {
    return node_ ? texts() : std::move(fallback);
  }

 private:
  yaml::Node node_;
  std::string_view prefix_, key_;
  std::string label_;
  bool named_ = false;
};

class EntryReader {
 public:
  // `what` names the entry in its errors ("class main", "a placement");
  // `prefix` begins the label of each value ("cue " makes "cue file").
  // Anything but a mapping fails "<what> must be a mapping".
  EntryReader(const yaml::Node& node, std::string what, std::string prefix = "");
  // As above, but an absent node reads as an entry that gives nothing.
  static EntryReader or_empty(const yaml::Node& node, std::string what, std::string prefix = "");
  // Its values view its prefix: it stays where it was made.
  EntryReader(const EntryReader&) = delete;
  EntryReader& operator=(const EntryReader&) = delete;

  // The value of `key`, which is known from now on. Keys are literals: the
  // reader keeps them.
  EntryValue operator[](const char* key);
  bool has(const char* key) { return static_cast<bool>((*this)[key]); }

  const yaml::Node& node() const { return node_; }
  const std::string& what() const { return what_; }

  // Fails at the first key of the mapping that no lookup asked for.
  void finish() const;

 private:
  struct Empty {};
  EntryReader(const yaml::Node& node, std::string what, std::string prefix, Empty);
  std::string_view key(std::size_t i) const { return i < kInlineKeys ? inline_keys_[i] : more_keys_[i - kInlineKeys]; }
  bool is_known(std::string_view key) const;

  yaml::Node node_;
  std::string what_, prefix_;
  // The keys asked for, in order, repeats included; the first few inline,
  // as an entry asks for a few dozen at most.
  static constexpr std::size_t kInlineKeys = 32;
  std::string_view inline_keys_[kInlineKeys];
  std::size_t key_count_ = 0;
  std::vector<std::string_view> more_keys_;
};

}  // namespace engine
