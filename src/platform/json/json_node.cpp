#include "platform/json/json_node.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <nlohmann/json.hpp>

namespace nw {
namespace detail {

// One node of the tree. Every node lives in blocks owned by its tree (JsonTree); the children of
// a container sit side by side in one block.
struct JsonValue {
  enum class Kind : std::uint8_t { Plain, Object, Array };
  Kind kind = Kind::Plain;
  bool quoted = false;                    // plain: written in quotation marks
  std::uint32_t count = 0;                // object, array: number of children
  const JsonValue* items = nullptr;       // object: member values; array: elements
  const std::uint32_t* sorted = nullptr;  // large object: member indices sorted by key
  std::string_view key;                   // member of an object: its key
  std::string_view text;                  // plain: the text as written
};

}  // namespace detail

namespace {

using detail::JsonValue;
using Kind = JsonValue::Kind;

// Objects with more members than this get a sorted index for lookups.
constexpr std::size_t kIndexThreshold = 8;

// Key comparisons written out: keys are short, a call to memcmp costs more than the loop.
inline bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

inline bool KeyBefore(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
  return a.size() < b.size();
}

// Storage that hands out runs of elements which never move: a list of chunks, each filled up
// to the capacity it was given.
template <class T>
class BlockStore {
 public:
  void Expect(std::size_t n) { next_ = std::max(next_, n); }

  template <class It>
  T* Append(It first, std::size_t n) {
    if (n == 0) return nullptr;
    if (chunks_.empty() || chunks_.back().capacity() - chunks_.back().size() < n) {
      chunks_.emplace_back();
      chunks_.back().reserve(std::max(n, next_));
      next_ *= 2;
    }
    std::vector<T>& chunk = chunks_.back();
    const std::size_t at = chunk.size();
    chunk.insert(chunk.end(), first, first + static_cast<std::ptrdiff_t>(n));
    return chunk.data() + at;
  }

 private:
  std::vector<std::vector<T>> chunks_;
  std::size_t next_ = 16;
};

// Bytes for keys and texts: chunks filled from the front, never moved.
class CharStore {
 public:
  void Expect(std::size_t n) { next_ = std::max(next_, n); }

  std::string_view Append(std::string_view text) {
    if (text.empty()) return {};
    if (left_ < text.size()) {
      const std::size_t size = std::max(text.size(), next_);
      chunks_.push_back(std::unique_ptr<char[]>(new char[size]));
      at_ = chunks_.back().get();
      left_ = size;
      next_ *= 2;
    }
    std::memcpy(at_, text.data(), text.size());
    const std::string_view stored(at_, text.size());
    at_ += text.size();
    left_ -= text.size();
    return stored;
  }

 private:
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* at_ = nullptr;
  std::size_t left_ = 0;
  std::size_t next_ = 256;
};

}  // namespace

namespace detail {

// A whole tree: its root and the blocks holding every other node, text and index.
struct JsonTree {
  JsonValue root;
  std::string source;  // the parsed text; keys and texts without escapes are views into it
  BlockStore<JsonValue> values;
  CharStore chars;
  BlockStore<std::uint32_t> indices;
};

}  // namespace detail

namespace {

using detail::JsonTree;

const JsonValue* FindMember(const JsonValue& object, std::string_view key) {
  const JsonValue* items = object.items;
  if (object.sorted == nullptr) {
    for (std::uint32_t i = 0; i < object.count; ++i)
      if (SameKey(items[i].key, key)) return &items[i];
    return nullptr;
  }
  const std::uint32_t* end = object.sorted + object.count;
  const std::uint32_t* it = std::lower_bound(
      object.sorted, end, key,
      [&](std::uint32_t index, std::string_view k) { return KeyBefore(items[index].key, k); });
  if (it == end || !SameKey(items[*it].key, key)) return nullptr;
  return &items[*it];
}

// Builds a tree from a stream of events (open, key, plain value, close) with the reading rules:
// "" texts are dropped, a repeated key keeps the last value at the place of its first
// appearance. Values wait on a stack until their container closes; then they move into one
// block of the tree.
class TreeBuilder {
 public:
  explicit TreeBuilder(JsonTree& tree, std::size_t expected = 0) : tree_(&tree) {
    if (expected > 0) {
      // Rough sizes from the text length, so a level fits in one chunk of each.
      tree.values.Expect(expected / 16 + 16);
      tree.chars.Expect(expected / 2 + 64);
      tree.indices.Expect(expected / 64 + 16);
      stack_.reserve(64);
    }
  }

  // `inTree`: the text lives in the tree already (its source), so it is not copied.
  void Key(std::string_view key, bool inTree = false) {
    pendingKey_ = inTree ? key : tree_->chars.Append(key);
  }

  void Plain(std::string_view text, bool quoted, bool inTree = false) {
    if (quoted && text.empty()) return;  // dropped: reads as absent
    JsonValue& value = Push();
    value.quoted = quoted;
    value.text = inTree ? text : tree_->chars.Append(text);
  }
  // A text that lives as long as the program ("true", "null", ...): not copied.
  void Word(std::string_view word) {
    JsonValue& value = Push();
    value.text = word;
  }

  // Adds a copy of a value of any tree.
  void Copy(const JsonValue& value) {
    if (value.kind == Kind::Plain) {
      Plain(value.text, value.quoted);
      return;
    }
    Open(value.kind);
    for (std::uint32_t i = 0; i < value.count; ++i) {
      if (value.kind == Kind::Object) Key(value.items[i].key);
      Copy(value.items[i]);
    }
    Close();
  }

  // False when that would nest deeper than JsonNode::kMaxDepth.
  bool Open(Kind kind) {
    if (frames_.size() >= static_cast<std::size_t>(JsonNode::kMaxDepth)) return false;
    Push().kind = kind;
    frames_.push_back(stack_.size());
    return true;
  }

  void Close() {
    const std::size_t start = frames_.back();
    frames_.pop_back();
    JsonValue& container = stack_[start - 1];
    std::size_t n = stack_.size() - start;
    JsonValue* children = stack_.data() + start;
    const bool indexed = container.kind == Kind::Object && n > kIndexThreshold;
    if (container.kind == Kind::Object) n = indexed ? SettleLarge(children, n) : SettleSmall(children, n);
    container.count = static_cast<std::uint32_t>(n);
    JsonValue* block = tree_->values.Append(std::make_move_iterator(children), n);
    container.items = block;
    if (indexed) container.sorted = tree_->indices.Append(order_.data(), n);
    stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(start), stack_.end());
  }

  bool RootIsContainer() const { return !stack_.empty() && stack_.front().kind != Kind::Plain; }
  // Moves the finished root into the tree.
  void TakeRoot() { tree_->root = std::move(stack_.front()); }

 private:
  JsonValue& Push() {
    JsonValue& value = stack_.emplace_back();
    if (!frames_.empty() && stack_[frames_.back() - 1].kind == Kind::Object) value.key = pendingKey_;
    return value;
  }

  // Keeps one member per key: the first place, the last value. Returns the new count.
  static std::size_t SettleSmall(JsonValue* v, std::size_t n) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
      std::size_t j = 0;
      while (j < w && !SameKey(v[j].key, v[r].key)) ++j;
      if (j < w) {
        v[j] = std::move(v[r]);
      } else {
        if (w != r) v[w] = std::move(v[r]);
        ++w;
      }
    }
    return w;
  }

  // As SettleSmall, for an object large enough for an index; leaves the index in order_.
  std::size_t SettleLarge(JsonValue* v, std::size_t n) {
    SortByKey(v, n);
    // Each run of equal keys keeps its first place and last value.
    bool repeats = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      std::size_t j = i;
      while (j + 1 < n && SameKey(v[order_[j + 1]].key, v[order_[i]].key)) ++j;
      if (j == i) continue;
      if (!repeats) drop_.assign(n, false);
      repeats = true;
      v[order_[i]] = std::move(v[order_[j]]);
      for (std::size_t k = i + 1; k <= j; ++k) drop_[order_[k]] = true;
      i = j;
    }
    if (!repeats) return n;
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
      if (drop_[r]) continue;
      if (w != r) v[w] = std::move(v[r]);
      ++w;
    }
    SortByKey(v, w);
    return w;
  }

  // order_: the indices of v sorted by key, then by place. The first eight bytes of each key,
  // as one number, decide most comparisons.
  void SortByKey(const JsonValue* v, std::size_t n) {
    sortKeys_.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint64_t prefix = 0;
      const std::string_view key = v[i].key;
      for (std::size_t b = 0; b < 8; ++b)
        prefix = (prefix << 8) | (b < key.size() ? static_cast<unsigned char>(key[b]) : 0u);
      sortKeys_[i] = {prefix, i};
    }
    std::sort(sortKeys_.begin(), sortKeys_.end(), [&](const SortKey& a, const SortKey& b) {
      if (a.prefix != b.prefix) return a.prefix < b.prefix;
      if (KeyBefore(v[a.index].key, v[b.index].key)) return true;
      if (KeyBefore(v[b.index].key, v[a.index].key)) return false;
      return a.index < b.index;
    });
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = sortKeys_[i].index;
  }

  struct SortKey {
    std::uint64_t prefix;
    std::uint32_t index;
  };

  JsonTree* tree_;
  std::vector<JsonValue> stack_;     // open containers and the values waiting in them
  std::vector<std::size_t> frames_;  // where each open container's values start on the stack
  std::string_view pendingKey_;
  std::vector<std::uint32_t> order_;
  std::vector<SortKey> sortKeys_;
  std::vector<bool> drop_;
};

// The parse of JSON text straight into the tree builder. It gives up (returns false) at anything
// it does not read in the plain way: malformed text, deep nesting, a stray byte, so that the
// complete parser below says what is wrong, or reads the rare text this one leaves to it.
class FastParser {
 public:
  FastParser(std::string_view text, TreeBuilder& builder)
      : p_(text.data()), end_(text.data() + text.size()), builder_(&builder) {}

  bool Run() {
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;  // byte order mark
    SkipBlanks();
    if (!Value()) return false;
    SkipBlanks();
    return p_ == end_;
  }

 private:
  // The loops run on locals: p_ written through a char pointer would be stored at every step.
  void SkipBlanks() {
    const char* p = p_;
    while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    p_ = p;
  }

  bool Value() {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Container(Kind::Object, '}');
      case '[':
        return Container(Kind::Array, ']');
      case '"': {
        std::string_view text;
        bool inTree = false;
        if (!String(text, inTree)) return false;
        builder_->Plain(text, true, inTree);
        return true;
      }
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default:
        return Number();
    }
  }

  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    builder_->Word(word);
    return true;
  }

  // An object or an array at p_, up to its closing bracket.
  bool Container(Kind kind, char close) {
    if (!builder_->Open(kind)) return false;
    ++p_;
    SkipBlanks();
    if (p_ != end_ && *p_ == close) {
      ++p_;
      builder_->Close();
      return true;
    }
    for (;;) {
      if (kind == Kind::Object && !MemberKey()) return false;
      if (!Value()) return false;
      SkipBlanks();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        SkipBlanks();
        continue;
      }
      if (*p_ != close) return false;
      ++p_;
      builder_->Close();
      return true;
    }
  }

  // A member's key and its colon, up to the value.
  bool MemberKey() {
    if (p_ == end_ || *p_ != '"') return false;
    std::string_view key;
    bool inTree = false;
    if (!String(key, inTree)) return false;
    builder_->Key(key, inTree);
    SkipBlanks();
    if (p_ == end_ || *p_ != ':') return false;
    ++p_;
    SkipBlanks();
    return true;
  }

  // A quoted text at p_; `out` views the input (inTree) when it has no escapes, else the
  // decoded copy.
  bool String(std::string_view& out, bool& inTree) {
    const char* start = ++p_;
    for (;;) {
      const char* p = p_;
      while (p != end_ && !kSpecial[static_cast<unsigned char>(*p)]) ++p;
      p_ = p;
      if (p_ == end_) return false;
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        out = std::string_view(start, static_cast<std::size_t>(p_ - start));
        inTree = true;
        ++p_;
        return true;
      }
      if (c != 0x5C && c < 0x80) return false;  // a control character
      if (c == 0x5C) break;
      const std::ptrdiff_t n = Utf8Length();
      if (n == 0) return false;
      p_ += n;
    }
    decoded_.assign(start, p_);
    while (p_ != end_) {
      const unsigned char c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        out = decoded_;
        inTree = false;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape()) return false;
      } else if (c >= 0x80) {
        const std::ptrdiff_t n = Utf8Length();
        if (n == 0) return false;
        decoded_.append(p_, static_cast<std::size_t>(n));
        p_ += n;
      } else {
        decoded_ += static_cast<char>(c);
        ++p_;
      }
    }
    return false;
  }

  // Bytes a quoted text cannot simply run through: the quote, the backslash, control characters
  // and the bytes of UTF-8 characters beyond ASCII.
  static constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    for (int c = 0; c < 256; ++c)
      special[static_cast<std::size_t>(c)] = c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
    return special;
  }();

  bool Escape() {
    if (end_ - p_ < 2) return false;
    const char c = p_[1];
    p_ += 2;
    switch (c) {
      case '"':
      case '\\':
      case '/':
        decoded_ += c;
        return true;
      case 'b':
        decoded_ += '\b';
        return true;
      case 'f':
        decoded_ += '\f';
        return true;
      case 'n':
        decoded_ += '\n';
        return true;
      case 'r':
        decoded_ += '\r';
        return true;
      case 't':
        decoded_ += '\t';
        return true;
      case 'u':
        break;
      default:
        return false;
    }
    std::uint32_t code = 0;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t low = 0;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (code < 0x80) {
      decoded_ += static_cast<char>(code);
    } else if (code < 0x800) {
      decoded_ += static_cast<char>(0xC0 | (code >> 6));
      decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      decoded_ += static_cast<char>(0xE0 | (code >> 12));
      decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      decoded_ += static_cast<char>(0xF0 | (code >> 18));
      decoded_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      decoded_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      decoded_ += static_cast<char>(0x80 | (code & 0x3F));
    }
    return true;
  }

  bool Hex4(std::uint32_t& code) {
    if (end_ - p_ < 4) return false;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // The length of the well-formed UTF-8 character at p_ (no overlong forms, no surrogates, at most
  // U+10FFFF); 0 when there is none.
  std::ptrdiff_t Utf8Length() const {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const auto tail = [&](std::ptrdiff_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
      return i < end_ - p_ && byte(i) >= lo && byte(i) <= hi;
    };
    const unsigned c = byte(0);
    std::ptrdiff_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      n = tail(1) ? 2 : 0;
    } else if (c == 0xE0) {
      n = tail(1, 0xA0) && tail(2) ? 3 : 0;
    } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
      n = tail(1) && tail(2) ? 3 : 0;
    } else if (c == 0xED) {
      n = tail(1, 0x80, 0x9F) && tail(2) ? 3 : 0;
    } else if (c == 0xF0) {
      n = tail(1, 0x90) && tail(2) && tail(3) ? 4 : 0;
    } else if (c >= 0xF1 && c <= 0xF3) {
      n = tail(1) && tail(2) && tail(3) ? 4 : 0;
    } else if (c == 0xF4) {
      n = tail(1, 0x80, 0x8F) && tail(2) && tail(3) ? 4 : 0;
    }
    return n;
  }

  // -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?, kept as written; a whole number reads
  // as the integer it is, so "-0" is "0".
  bool Number() {
    const char* start = p_;
    const char* p = p_;
    const char* const end = end_;
    const auto digit = [&] { return p != end && *p >= '0' && *p <= '9'; };
    if (p != end && *p == '-') ++p;
    if (!digit()) return false;
    if (*p == '0') {
      ++p;
    } else {
      while (digit()) ++p;
    }
    bool whole = true;
    if (p != end && *p == '.') {
      ++p;
      if (!digit()) return false;
      while (digit()) ++p;
      whole = false;
    }
    if (p != end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p != end && (*p == '+' || *p == '-')) ++p;
      if (!digit()) return false;
      while (digit()) ++p;
      whole = false;
    }
    p_ = p;
    const std::string_view text(start, static_cast<std::size_t>(p - start));
    if (whole && text == "-0") {
      builder_->Word("0");
    } else {
      builder_->Plain(text, false, true);
    }
    return true;
  }

  const char* p_;
  const char* end_;
  TreeBuilder* builder_;
  std::string decoded_;
};

// Feeds nlohmann's SAX events into the tree builder, keeping plain values as their text.
class NlohmannEvents {
 public:
  using json = nlohmann::json;
  // Numbers that stood in for ones too large for a double: the index among the text's numbers,
  // and the text written there.
  using StandIns = std::vector<std::pair<std::size_t, std::string>>;

  NlohmannEvents(TreeBuilder& builder, StandIns standIns)
      : builder_(&builder), standIns_(std::move(standIns)) {}

  bool null() { return PutWord("null"); }
  bool boolean(bool value) { return PutWord(value ? "true" : "false"); }
  bool number_integer(json::number_integer_t value) { return PutNumber(std::to_string(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return PutNumber(std::to_string(value)); }
  bool number_float(json::number_float_t, const json::string_t& text) { return PutNumber(text); }
  bool string(json::string_t& text) {
    builder_->Plain(text, true);
    return true;
  }
  bool binary(json::binary_t&) { return true; }  // JSON text has none

  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_array() { return Close(); }

  bool key(json::string_t& key) {
    builder_->Key(key);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    numberOverflow_ = e.id == kNumberOverflow;
    return false;
  }
  // The parse stopped at a number too large for a double.
  bool NumberOverflow() const { return numberOverflow_; }
  const std::string& Error() const { return error_; }

 private:
  bool PutNumber(std::string text) {
    if (nextStandIn_ < standIns_.size() && standIns_[nextStandIn_].first == numbers_)
      text = std::move(standIns_[nextStandIn_++].second);
    ++numbers_;
    builder_->Plain(text, false);
    return true;
  }

  bool PutWord(std::string_view word) {
    builder_->Word(word);
    return true;
  }

  bool Open(Kind kind) {
    if (builder_->Open(kind)) return true;
    error_ = "nested deeper than " + std::to_string(JsonNode::kMaxDepth) + " levels";
    return false;
  }

  bool Close() {
    builder_->Close();
    return true;
  }

  static constexpr int kNumberOverflow = 406;  // nlohmann's out_of_range error for such a number

  TreeBuilder* builder_;
  std::string error_;
  bool numberOverflow_ = false;
  StandIns standIns_;
  std::size_t nextStandIn_ = 0;
  std::size_t numbers_ = 0;
};

// Replaces each number of the text that a double cannot hold (1e400) by a small number of the
// same length, so that a parse error later in the text keeps its position, and returns what
// was there. Numbers are the runs outside quoted texts that start with a digit or a minus.
NlohmannEvents::StandIns StandInHugeNumbers(std::string& text) {
  NlohmannEvents::StandIns out;
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      ++i;
      continue;
    }
    if (c != '-' && (c < '0' || c > '9')) {
      ++i;
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && std::string_view("0123456789+-.eE").find(text[end]) != std::string_view::npos)
      ++end;
    const std::string number = text.substr(i, end - i);
    const bool negative = c == '-';
    if (std::isinf(std::strtod(number.c_str(), nullptr)) && number.size() >= (negative ? 4u : 3u)) {
      std::string standIn = negative ? "-0." : "0.";
      standIn.resize(number.size(), '0');
      text.replace(i, number.size(), standIn);
      out.emplace_back(count, number);
    }
    ++count;
    i = end;
  }
  return out;
}

bool IsBlank(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // byte order mark
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };  // \t \n \v \f \r
  std::size_t first = 0, last = text.size();
  while (first < last && blank(text[first])) ++first;
  while (last > first && blank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Plain runs go in as blocks, the characters that need an escape one by one.
void WriteEscaped(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char* escape = nullptr;
    switch (c) {
      case '"':
        escape = "\\\"";
        break;
      case '\\':
        escape = "\\\\";
        break;
      case '\b':
        escape = "\\b";
        break;
      case '\f':
        escape = "\\f";
        break;
      case '\n':
        escape = "\\n";
        break;
      case '\r':
        escape = "\\r";
        break;
      case '\t':
        escape = "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) continue;
    }
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (escape != nullptr) {
      out += escape;
    } else {
      out += "\\u00";
      out += kHex[(c >> 4) & 0xF];
      out += kHex[c & 0xF];
    }
  }
  out.append(text.data() + run, text.size() - run);
  out += '"';
}

void NewLine(std::string& out, int indent, int depth) {
  if (indent < 0) return;
  out += '\n';
  out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(depth), ' ');
}

void Write(const JsonValue& value, std::string& out, int indent, int depth) {
  switch (value.kind) {
    case Kind::Plain:
      if (value.quoted) {
        WriteEscaped(value.text, out);
      } else {
        out += value.text;
      }
      return;
    case Kind::Object:
    case Kind::Array: {
      const bool object = value.kind == Kind::Object;
      out += object ? '{' : '[';
      for (std::uint32_t i = 0; i < value.count; ++i) {
        if (i > 0) out += ',';
        NewLine(out, indent, depth + 1);
        if (object) {
          WriteEscaped(value.items[i].key, out);
          out += indent < 0 ? ":" : ": ";
        }
        Write(value.items[i], out, indent, depth + 1);
      }
      if (value.count > 0) NewLine(out, indent, depth);
      out += object ? '}' : ']';
      return;
    }
  }
}

// A node for the root of a finished tree; "no value at all" when the root is missing or plain.
std::shared_ptr<const JsonValue> RootOf(const std::shared_ptr<JsonTree>& tree, TreeBuilder& builder) {
  if (!builder.RootIsContainer()) return nullptr;
  builder.TakeRoot();
  return std::shared_ptr<const JsonValue>(tree, &tree->root);
}

}  // namespace

// --- Parsing and building ---

JsonNode JsonNode::Parse(std::string_view text) {
  if (IsBlank(text)) return None();
  {
    auto tree = std::make_shared<JsonTree>();
    tree->source.assign(text);
    TreeBuilder builder(*tree, text.size());
    if (FastParser(tree->source, builder).Run()) {
      auto root = RootOf(tree, builder);
      return root ? JsonNode(std::move(root)) : None();
    }
  }
  // The complete parser: the message of a parse error, or a text the fast one leaves to it.
  return ParseWithNlohmann(text);
}

JsonNode JsonNode::ParseWithNlohmann(std::string_view text) {
  if (IsBlank(text)) return None();
  auto tree = std::make_shared<JsonTree>();
  TreeBuilder builder(*tree, text.size());
  NlohmannEvents events(builder, {});
  const char* begin = text.data();
  if (!nlohmann::json::sax_parse(begin, begin + text.size(), &events)) {
    if (!events.NumberOverflow()) throw JsonError("malformed JSON: " + events.Error());
    // A number too large for a double is a plain value like any other: it reads as its text.
    std::string patched(text);
    tree = std::make_shared<JsonTree>();
    builder = TreeBuilder(*tree, text.size());
    NlohmannEvents again(builder, StandInHugeNumbers(patched));
    begin = patched.data();
    if (!nlohmann::json::sax_parse(begin, begin + patched.size(), &again))
      throw JsonError("malformed JSON: " + again.Error());
  }
  auto root = RootOf(tree, builder);
  return root ? JsonNode(std::move(root)) : None();
}

JsonNode JsonNode::None() {
  JsonNode node;
  node.none_ = true;
  return node;
}

namespace {

// A tree of one plain value.
std::shared_ptr<const JsonValue> PlainTree(std::string_view text, bool quoted) {
  auto tree = std::make_shared<JsonTree>();
  tree->root.text = tree->chars.Append(text);
  tree->root.quoted = quoted;
  return std::shared_ptr<const JsonValue>(tree, &tree->root);
}

}  // namespace

JsonNode JsonNode::MakeRaw(std::string text) {
  return JsonNode(PlainTree(text, false));
}

JsonNode JsonNode::MakeText(std::string_view text) {
  if (text.empty()) return JsonNode();  // "" reads as absent
  return JsonNode(PlainTree(text, true));
}

JsonNode JsonNode::MakeNumber(double number) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, number);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  if (!std::isfinite(number)) return MakeText(text);
  return MakeRaw(std::move(text));
}

JsonNode JsonNode::MakeBool(bool value) {
  return MakeRaw(value ? "true" : "false");
}

JsonNode JsonNode::MakeObject(std::initializer_list<std::pair<std::string_view, JsonNode>> members) {
  std::vector<std::pair<std::string, JsonNode>> list;
  list.reserve(members.size());
  for (const auto& [key, node] : members) list.emplace_back(std::string(key), node);
  return MakeObject(list);
}

JsonNode JsonNode::MakeObject(const std::vector<std::pair<std::string, JsonNode>>& members) {
  auto tree = std::make_shared<JsonTree>();
  TreeBuilder builder(*tree);
  builder.Open(Kind::Object);
  for (const auto& [key, node] : members) {
    if (node.value_ == nullptr) continue;  // absent
    builder.Key(key);
    builder.Copy(*node.value_);
  }
  builder.Close();
  builder.TakeRoot();
  return JsonNode(std::shared_ptr<const JsonValue>(tree, &tree->root));
}

JsonNode JsonNode::MakeArray(std::initializer_list<JsonNode> elements) {
  return MakeArray(std::vector<JsonNode>(elements));
}

JsonNode JsonNode::MakeArray(const std::vector<JsonNode>& elements) {
  auto tree = std::make_shared<JsonTree>();
  TreeBuilder builder(*tree);
  builder.Open(Kind::Array);
  for (const auto& node : elements)
    if (node.value_ != nullptr) builder.Copy(*node.value_);
  builder.Close();
  builder.TakeRoot();
  return JsonNode(std::shared_ptr<const JsonValue>(tree, &tree->root));
}

// --- Lookups and reading ---

void JsonView::CheckLookup(std::string_view what) const {
  if (none_) throw JsonError("lookup of " + std::string(what) + " in a text without JSON value");
  if (value_ && value_->kind == Kind::Plain)
    throw JsonError("lookup of " + std::string(what) + " in the plain value \"" + std::string(value_->text) +
                    "\"");
}

JsonView JsonView::operator[](std::string_view key) const {
  if (none_ || (value_ && value_->kind == Kind::Plain)) CheckLookup("key \"" + std::string(key) + "\"");
  if (!value_ || value_->kind != Kind::Object) return {};
  return JsonView(FindMember(*value_, key), false);
}

JsonView JsonView::operator[](int index) const {
  if (none_ || (value_ && value_->kind == Kind::Plain)) CheckLookup("index " + std::to_string(index));
  if (!value_ || index < 0 || static_cast<std::uint32_t>(index) >= value_->count) return {};
  return JsonView(&value_->items[index], false);
}

int JsonView::Count() const {
  if (!value_ || value_->kind == Kind::Plain) return 0;
  return static_cast<int>(value_->count);
}

std::string_view JsonView::KeyAt(int index) const {
  if (!value_ || value_->kind != Kind::Object || index < 0 ||
      static_cast<std::uint32_t>(index) >= value_->count)
    return {};
  return value_->items[index].key;
}

std::vector<JsonViewMember> JsonView::Members() const {
  std::vector<JsonViewMember> members;
  if (!value_ || value_->kind != Kind::Object) return members;
  members.reserve(value_->count);
  for (std::uint32_t i = 0; i < value_->count; ++i)
    members.push_back({value_->items[i].key, JsonView(&value_->items[i], false)});
  return members;
}

std::string_view JsonView::Text() const {
  if (!value_ || value_->kind != Kind::Plain) return {};
  return value_->text;
}

int JsonView::AsInt() const {
  if (!value_ || value_->kind != Kind::Plain) return 0;
  return JsonNode::ParseWholeNumber(value_->text).value_or(0);
}

double JsonView::AsDouble() const {
  if (!value_ || value_->kind != Kind::Plain) return 0.0;
  return JsonNode::ParseDecimal(value_->text).value_or(0.0);
}

bool JsonView::IsObject() const {
  return value_ && value_->kind == Kind::Object;
}
bool JsonView::IsArray() const {
  return value_ && value_->kind == Kind::Array;
}
bool JsonView::IsPlain() const {
  return value_ && value_->kind == Kind::Plain;
}
bool JsonView::IsQuoted() const {
  return value_ && value_->kind == Kind::Plain && value_->quoted;
}

// A JsonNode reads through its view and shares its tree with the nodes it looks up.

JsonNode JsonNode::operator[](std::string_view key) const {
  const JsonView member = View()[key];
  if (!member.value_) return JsonNode();
  return JsonNode(std::shared_ptr<const JsonValue>(value_, member.value_));
}

JsonNode JsonNode::operator[](int index) const {
  const JsonView element = View()[index];
  if (!element.value_) return JsonNode();
  return JsonNode(std::shared_ptr<const JsonValue>(value_, element.value_));
}

int JsonNode::Count() const {
  return View().Count();
}

std::vector<std::string> JsonNode::Keys() const {
  std::vector<std::string> keys;
  if (!value_ || value_->kind != Kind::Object) return keys;
  keys.reserve(value_->count);
  for (std::uint32_t i = 0; i < value_->count; ++i) keys.emplace_back(value_->items[i].key);
  return keys;
}

std::string_view JsonNode::KeyAt(int index) const {
  return View().KeyAt(index);
}

std::vector<JsonMember> JsonNode::Members() const {
  std::vector<JsonMember> members;
  if (!value_ || value_->kind != Kind::Object) return members;
  members.reserve(value_->count);
  for (std::uint32_t i = 0; i < value_->count; ++i)
    members.push_back(
        {value_->items[i].key, JsonNode(std::shared_ptr<const JsonValue>(value_, &value_->items[i]))});
  return members;
}

std::string_view JsonNode::Text() const {
  return View().Text();
}

int JsonNode::AsInt() const {
  return View().AsInt();
}

double JsonNode::AsDouble() const {
  return View().AsDouble();
}

bool JsonNode::IsObject() const {
  return View().IsObject();
}
bool JsonNode::IsArray() const {
  return View().IsArray();
}
bool JsonNode::IsPlain() const {
  return View().IsPlain();
}
bool JsonNode::IsQuoted() const {
  return View().IsQuoted();
}

std::string JsonNode::ToString(int indent) const {
  std::string out;
  if (value_) Write(*value_, out, indent, 0);
  return out;
}

std::optional<int> JsonNode::ParseWholeNumber(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > std::int64_t{1} << 31) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> JsonNode::ParseDecimal(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // digits [. digits] [e [sign] digits], at least one mantissa digit; no inf, nan or hex.
  std::size_t i = 0;
  auto digits = [&] {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits() == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace nw
