/*
 * Each lookup through operator[] records its key, and finish() then walks the mapping and fails at
 * the first key not recorded. Every lookup, optional ones included, must therefore come before
 * finish(), or a valid key is refused.
 */
#include "engine/entry_reader.h"

#include <cstring>

namespace engine {

EntryReader::EntryReader(const yaml::Node& node, std::string what, std::string prefix)
    : EntryReader(node, std::move(what), std::move(prefix), Empty{}) {
  if (!node_.IsMap()) fail(node_, what_ + " must be a mapping");
}

EntryReader::EntryReader(const yaml::Node& node, std::string what, std::string prefix, Empty)
    : node_(node), what_(std::move(what)), prefix_(std::move(prefix)) {}

EntryReader EntryReader::or_empty(const yaml::Node& node, std::string what, std::string prefix) {
  if (node) return EntryReader(node, std::move(what), std::move(prefix));
  // The private constructor skips the mapping check, so an absent node is accepted here.
  return EntryReader(node, std::move(what), std::move(prefix), Empty{});
}

EntryValue EntryReader::operator[](const char* key) {
  const std::string_view name(key, std::strlen(key));
  // Only views are stored, so the key's characters must outlive the reader. The 33rd key asked for
  // goes to more_keys_[0], as key() expects.
  if (key_count_ < kInlineKeys) inline_keys_[key_count_] = name;
  else more_keys_.push_back(name);
  ++key_count_;
  return EntryValue(node_[name], prefix_, name);
}

bool EntryReader::is_known(std::string_view name) const {
  for (std::size_t i = 0; i < key_count_; ++i)
    if (key(i) == name) return true;
  return false;
}

// A key given twice is known: the tree reports it.
void EntryReader::finish() const {
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    const yaml::Node& k = it->first;
    if (k.IsScalar() && is_known(k.Scalar())) continue;
    std::string list;
    for (std::size_t i = 0; i < key_count_; ++i) {
      // A key asked for twice, as by has() and then operator[], is listed once, at its first
      // place.
      bool repeat = false;
      for (std::size_t j = 0; j < i && !repeat; ++j) repeat = key(j) == key(i);
      if (!repeat) list += (list.empty() ? "" : ", ") + std::string(key(i));
    }
    fail(k, "unknown key \"" + (k.IsScalar() ? k.Scalar() : std::string("?")) + "\" in " + what_ + " (known: " + list +
                ")");
  }
}

}  // namespace engine
