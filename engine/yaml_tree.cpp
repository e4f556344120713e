// The tree is built in one pass over libyaml's events. Each open collection
// collects the indices of its children on a shared stack; when it closes,
// they move to Document::kids in one contiguous run, so that a node's
// children are a range and no node owns another.
#include "engine/yaml_tree.h"

#include <yaml.h>

#include <algorithm>
#include <cstring>

namespace engine::yaml {

const std::string& Node::Scalar() const {
  static const std::string empty;
  return doc_ && data().kind == Kind::Scalar ? doc_->scalars[data().first] : empty;
}

Node Node::operator[](std::size_t i) const {
  if (!doc_) return absent(line_);
  const NodeData& d = data();
  if (d.kind != Kind::Sequence || i >= d.count) return absent(d.line);
  return Node(doc_, doc_->kids[d.first + i]);
}

Node Node::operator[](std::string_view key) const {
  if (!doc_) return absent(line_);
  const NodeData& d = data();
  if (d.kind != Kind::Map) return absent(d.line);
  const std::uint32_t* at = doc_->kids.data() + d.first;
  const std::uint32_t* end = at + 2 * d.count;
  for (; at != end; at += 2) {
    const NodeData& k = doc_->nodes[at[0]];
    if (k.kind != Kind::Scalar) continue;
    const std::string& s = doc_->scalars[k.first];
    if (s.size() == key.size() && std::memcmp(s.data(), key.data(), key.size()) == 0) return Node(doc_, at[1]);
  }
  return absent(d.line);
}

namespace {

// libyaml's parser and the event in hand, released however parsing ends.
struct Events {
  yaml_parser_t parser;
  yaml_event_t event;
  bool holding = false;

  explicit Events(std::string_view text) {
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // Module files are UTF-8: no guessing UTF-16 from the first bytes.
    yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);
  }
  ~Events() {
    release();
    yaml_parser_delete(&parser);
  }
  Events(const Events&) = delete;
  Events& operator=(const Events&) = delete;

  bool next() {
    release();
    if (!yaml_parser_parse(&parser, &event)) return false;
    holding = true;
    return true;
  }
  void release() {
    if (holding) yaml_event_delete(&event);
    holding = false;
  }
};

// Lines as an editor shows them: each ends at "\n", "\r\n" or a lone "\r".
bool ends_line(std::string_view text, std::size_t byte) {
  return text[byte] == '\n' || (text[byte] == '\r' && (byte + 1 == text.size() || text[byte + 1] != '\n'));
}

// The 1-based line of a byte offset.
int line_at_offset(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  int line = 1;
  for (std::size_t i = 0; i < offset; ++i) line += ends_line(text, i);
  return line;
}

// The line of a libyaml mark. libyaml ends lines where an editor does and
// also at U+0085, U+2028 and U+2029, which an editor shows within a line. In
// a text without those its own line is right; in one with them the line is
// found from the mark's index (in characters) by a cursor that moves from
// one mark to the next, as marks come nearly in order: the whole parse walks
// the text about once.
class Lines {
 public:
  explicit Lines(std::string_view text)
      : text_(text),
        walk_(text.find("\u0085") != text.npos || text.find("\u2028") != text.npos || text.find("\u2029") != text.npos) {}

  int of(const yaml_mark_t& mark) { return walk_ ? walk_to(mark.index) : static_cast<int>(mark.line) + 1; }

 private:
  int walk_to(std::size_t index) {
    const std::size_t size = text_.size();
    const char* text = text_.data();
    while (chars_ < index && byte_ < size) {
      const auto c = static_cast<unsigned char>(text[byte_]);
      line_ += ends_line(text_, byte_);
      byte_ += std::min<std::size_t>(c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4, size - byte_);
      ++chars_;
    }
    while (chars_ > index) {
      do --byte_;
      while ((static_cast<unsigned char>(text[byte_]) & 0xC0) == 0x80);
      line_ -= ends_line(text_, byte_);
      --chars_;
    }
    return line_;
  }

  std::string_view text_;
  bool walk_;
  std::size_t byte_ = 0, chars_ = 0;
  int line_ = 1;
};

// Text saved as UTF-16: a byte-order mark first, or, where the text is
// mostly ASCII, a NUL in every other byte of its start and in no byte between.
bool looks_like_utf16(std::string_view text) {
  if (text.size() >= 2 && ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF')))
    return true;
  const std::size_t n = std::min<std::size_t>(text.size(), 512) & ~std::size_t{1};
  std::size_t nul[2] = {0, 0};
  for (std::size_t i = 0; i < n; ++i) nul[i % 2] += text[i] == '\0';
  return n >= 2 && ((nul[1] * 4 >= n && nul[0] == 0) || (nul[0] * 4 >= n && nul[1] == 0));
}

ParseError libyaml_error(const yaml_parser_t& p, std::string_view text, Lines& lines) {
  switch (p.error) {
    case YAML_READER_ERROR:
      if (looks_like_utf16(text)) return {1, "a UTF-16 file: save it as UTF-8"};
      // A NUL byte, another control character, or bytes that are not UTF-8.
      return {line_at_offset(text, p.problem_offset), "not a text file"};
    case YAML_SCANNER_ERROR:
    case YAML_PARSER_ERROR: {
      // At the end of the text libyaml counts one more line than a text
      // without a final line end has.
      const int last = line_at_offset(text, text.size());
      std::string message = p.problem ? p.problem : "syntax error";
      if (p.context)
        message += std::string(" (") + p.context + " on line " + std::to_string(std::min(lines.of(p.context_mark), last)) + ")";
      return {std::min(lines.of(p.problem_mark), last), message};
    }
    case YAML_MEMORY_ERROR:
      return {0, "out of memory"};
    default:
      return {0, p.problem ? p.problem : "YAML error"};
  }
}

bool is_null_text(const char* s, std::size_t n) {
  switch (n) {
    case 0: return true;
    case 1: return s[0] == '~';
    case 4: return std::memcmp(s, "null", 4) == 0 || std::memcmp(s, "Null", 4) == 0 || std::memcmp(s, "NULL", 4) == 0;
    default: return false;
  }
}

}  // namespace

// Builds a file's tree in one pass over the parser's events, holding the
// bounds on depth and nodes as it goes.
class TreeBuilder {
 public:
  explicit TreeBuilder(std::string_view text) : text_(text), events_(text), lines_(text) {
    auto doc = std::make_shared<Document>();
    doc_ = doc.get();
    // Module files hold about one node per 7 bytes and one scalar per 9.
    doc_->nodes.reserve(text.size() / 8 + 16);
    doc_->kids.reserve(text.size() / 8 + 16);
    doc_->scalars.reserve(text.size() / 12 + 16);
    parsed_.doc = std::move(doc);
  }

  Parsed run() {
    for (;;) {
      if (!events_.next()) throw libyaml_error(events_.parser, text_, lines_);
      const yaml_event_t& e = events_.event;
      const int line = lines_.of(e.start_mark);
      switch (e.type) {
        case YAML_DOCUMENT_START_EVENT:
          if (++documents_ > 1) throw ParseError{line, "more than one document"};
          break;
        case YAML_SCALAR_EVENT:
          scalar(e, line);
          break;
        case YAML_SEQUENCE_START_EVENT:
          open(Kind::Sequence, line);
          break;
        case YAML_MAPPING_START_EVENT:
          open(Kind::Map, line);
          break;
        case YAML_SEQUENCE_END_EVENT:
        case YAML_MAPPING_END_EVENT:
          close();
          break;
        case YAML_ALIAS_EVENT:
          throw ParseError{line, "aliases (*name) are not allowed in module files"};
        case YAML_STREAM_END_EVENT:
          return finish();
        default:  // stream start, document end
          break;
      }
    }
  }

 private:
  struct Open {
    std::uint32_t node;
    std::uint32_t first_pending;
  };

  std::uint32_t add(Kind kind, bool quoted, int line, std::uint32_t first) {
    if (doc_->nodes.size() >= kMaxNodes) throw ParseError{line, "module too large"};
    const auto index = static_cast<std::uint32_t>(doc_->nodes.size());
    doc_->nodes.push_back(NodeData{kind, quoted, line, first, 0});
    if (!open_.empty()) pending_.push_back(index);
    return index;
  }

  void scalar(const yaml_event_t& e, int line) {
    const auto& s = e.data.scalar;
    const char* text = reinterpret_cast<const char*>(s.value);
    const bool plain = s.style == YAML_PLAIN_SCALAR_STYLE;
    const bool bang = s.tag && s.tag[0] == '!' && s.tag[1] == 0;
    if (plain && !s.tag && is_null_text(text, s.length)) {
      add(Kind::Null, false, line, 0);
      return;
    }
    add(Kind::Scalar, !plain || bang, line, static_cast<std::uint32_t>(doc_->scalars.size()));
    doc_->scalars.emplace_back(text, s.length);
  }

  void open(Kind kind, int line) {
    if (open_.size() >= static_cast<std::size_t>(kMaxDepth)) throw ParseError{line, "nesting too deep"};
    const std::uint32_t index = add(kind, false, line, 0);
    open_.push_back(Open{index, static_cast<std::uint32_t>(pending_.size())});
  }

  void close() {
    const Open o = open_.back();
    open_.pop_back();
    NodeData& d = doc_->nodes[o.node];
    const std::size_t n = pending_.size() - o.first_pending;
    d.first = static_cast<std::uint32_t>(doc_->kids.size());
    d.count = static_cast<std::uint32_t>(d.kind == Kind::Map ? n / 2 : n);
    doc_->kids.insert(doc_->kids.end(), pending_.begin() + o.first_pending, pending_.end());
    pending_.resize(o.first_pending);
    if (d.kind == Kind::Map && d.count > 1) find_duplicates(o.node);
  }

  // Records every scalar key of the map equal to an earlier one.
  void find_duplicates(std::uint32_t map) {
    const NodeData& d = doc_->nodes[map];
    const std::uint32_t* keys = doc_->kids.data() + d.first;
    auto text_of = [&](std::uint32_t key) -> const std::string* {
      const NodeData& k = doc_->nodes[key];
      return k.kind == Kind::Scalar ? &doc_->scalars[k.first] : nullptr;
    };
    if (d.count <= 16) {
      for (std::uint32_t i = 1; i < d.count; ++i) {
        const std::string* a = text_of(keys[2 * i]);
        if (!a) continue;
        for (std::uint32_t j = 0; j < i; ++j) {
          const std::string* b = text_of(keys[2 * j]);
          if (b && *a == *b) {
            found_.push_back({keys[2 * i], map});
            break;
          }
        }
      }
      return;
    }
    // Large maps: sort the keys by text, file order among equals.
    sort_.clear();
    for (std::uint32_t i = 0; i < d.count; ++i)
      if (const std::string* t = text_of(keys[2 * i])) sort_.push_back({std::string_view(*t), keys[2 * i]});
    std::sort(sort_.begin(), sort_.end());
    for (std::size_t i = 1; i < sort_.size(); ++i)
      if (sort_[i].first == sort_[i - 1].first) found_.push_back({sort_[i].second, map});
  }

  Parsed finish() {
    if (doc_->nodes.empty()) doc_->nodes.push_back(NodeData{Kind::Null, false, 0, 0, 0});
    parsed_.root = Node(doc_, 0);
    // Maps close inner first: put the duplicates back in file order.
    std::sort(found_.begin(), found_.end(), [](auto& a, auto& b) { return a.key < b.key; });
    parsed_.duplicates.reserve(found_.size());
    for (const Found& f : found_) {
      const NodeData& k = doc_->nodes[f.key];
      parsed_.duplicates.push_back({doc_->scalars[k.first], k.line, Node(doc_, f.map)});
    }
    return std::move(parsed_);
  }

  struct Found {
    std::uint32_t key;
    std::uint32_t map;
  };

  std::string_view text_;
  Events events_;
  Lines lines_;
  Parsed parsed_;
  Document* doc_;
  int documents_ = 0;
  std::vector<Open> open_;
  std::vector<std::uint32_t> pending_;
  std::vector<Found> found_;
  std::vector<std::pair<std::string_view, std::uint32_t>> sort_;
};

Parsed parse(std::string_view text) { return TreeBuilder(text).run(); }

}  // namespace engine::yaml
