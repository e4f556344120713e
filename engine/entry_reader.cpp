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
  return EntryReader(node, std::move(what), std::move(prefix), Empty{});
}

EntryValue EntryReader::operator[](const char* key) {
  bool known = false;
  for (const char* k : known_) known = known || std::strcmp(k, key) == 0;
  if (!known) known_.push_back(key);
  return EntryValue(node_[key], prefix_ + key);
}

void EntryReader::finish() const {
  for (auto it = node_.begin(); it != node_.end(); ++it) {
    const yaml::Node& key = it->first;
    bool known = false;
    if (key.IsScalar())
      for (const char* k : known_) known = known || key.Scalar() == k;
    if (known) continue;
    std::string list;
    for (const char* k : known_) list += (list.empty() ? "" : ", ") + std::string(k);
    fail(key, "unknown key \"" + (key.IsScalar() ? key.Scalar() : std::string("?")) + "\" in " + what_ +
                  " (known: " + list + ")");
  }
}

}  // namespace engine
