#include "platform/json/json_node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace nw {
namespace detail {

// One node of the tree. The children live inside their parent, the root inside a shared block
// that every JsonNode of the tree keeps alive.
struct JsonValue {
  enum class Kind : std::uint8_t { Plain, Object, Array };
  Kind kind = Kind::Plain;
  bool quoted = false;                // plain: written in quotation marks
  std::string text;                   // plain: the text as written
  std::vector<std::string> keys;      // object: keys in text order, parallel to items
  std::vector<JsonValue> items;       // object: member values; array: elements
  std::vector<std::uint32_t> sorted;  // large object: member indices sorted by key
};

}  // namespace detail

namespace {

using detail::JsonValue;
using Kind = JsonValue::Kind;

// Objects with more members than this get a sorted index for lookups.
constexpr std::size_t kIndexThreshold = 8;

const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

void BuildIndex(JsonValue& object) {
  object.sorted.clear();
  if (object.keys.size() <= kIndexThreshold) return;
  object.sorted.resize(object.keys.size());
  for (std::uint32_t i = 0; i < object.sorted.size(); ++i) object.sorted[i] = i;
  std::sort(object.sorted.begin(), object.sorted.end(),
            [&](std::uint32_t a, std::uint32_t b) { return object.keys[a] < object.keys[b]; });
}

const JsonValue* FindMember(const JsonValue& object, std::string_view key) {
  if (object.sorted.empty()) {
    for (std::size_t i = 0; i < object.keys.size(); ++i)
      if (object.keys[i] == key) return &object.items[i];
    return nullptr;
  }
  auto it = std::lower_bound(object.sorted.begin(), object.sorted.end(), key,
                             [&](std::uint32_t index, std::string_view k) { return object.keys[index] < k; });
  if (it == object.sorted.end() || object.keys[*it] != key) return nullptr;
  return &object.items[*it];
}

// Adds members to an object with the reading rules: a repeated key keeps the last value at the
// place of its first appearance. (Dropping "" values is the caller's part.) Small objects find a
// repeated key as it comes; large ones append and settle repeats once, in Finish.
class ObjectFiller {
 public:
  explicit ObjectFiller(JsonValue& object) : object_(&object) {}

  // Slot of an existing member with this key, or -1.
  long Find(const std::string& key) const {
    if (object_->keys.size() >= kIndexThreshold) return -1;
    for (std::size_t i = 0; i < object_->keys.size(); ++i)
      if (object_->keys[i] == key) return static_cast<long>(i);
    return -1;
  }

  // Stores the value under the key (slot from Find) and returns where it now lives.
  JsonValue* Put(long slot, std::string key, JsonValue value) {
    if (slot >= 0) {
      object_->items[static_cast<std::size_t>(slot)] = std::move(value);
      return &object_->items[static_cast<std::size_t>(slot)];
    }
    object_->keys.push_back(std::move(key));
    object_->items.push_back(std::move(value));
    return &object_->items.back();
  }

  // Settles repeated keys of a large object and builds its lookup index.
  void Finish() {
    JsonValue& o = *object_;
    o.sorted.clear();
    if (o.keys.size() <= kIndexThreshold) return;
    // Sorted by key, then by place: each run of equal keys keeps its first place and last value.
    o.sorted.resize(o.keys.size());
    for (std::uint32_t i = 0; i < o.sorted.size(); ++i) o.sorted[i] = i;
    std::stable_sort(o.sorted.begin(), o.sorted.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return o.keys[a] < o.keys[b]; });
    std::vector<bool> drop;
    for (std::size_t i = 0; i + 1 < o.sorted.size(); ++i) {
      std::size_t j = i;
      while (j + 1 < o.sorted.size() && o.keys[o.sorted[j + 1]] == o.keys[o.sorted[i]]) ++j;
      if (j == i) continue;
      if (drop.empty()) drop.assign(o.keys.size(), false);
      o.items[o.sorted[i]] = std::move(o.items[o.sorted[j]]);
      for (std::size_t k = i + 1; k <= j; ++k) drop[o.sorted[k]] = true;
      i = j;
    }
    if (drop.empty()) return;
    std::size_t w = 0;
    for (std::size_t r = 0; r < o.keys.size(); ++r) {
      if (drop[r]) continue;
      if (w != r) {
        o.keys[w] = std::move(o.keys[r]);
        o.items[w] = std::move(o.items[r]);
      }
      ++w;
    }
    o.keys.resize(w);
    o.items.resize(w);
    BuildIndex(o);
  }

  JsonValue& Object() { return *object_; }

 private:
  JsonValue* object_;
};

// Builds the tree from nlohmann's SAX events, keeping plain values as their text.
class TreeBuilder {
 public:
  using json = nlohmann::json;

  bool null() { return PutPlain("null", false); }
  bool boolean(bool value) { return PutPlain(value ? "true" : "false", false); }
  // Numbers that stood in for ones too large for a double: the index among the text's numbers,
  // and the text written there.
  using StandIns = std::vector<std::pair<std::size_t, std::string>>;

  TreeBuilder() = default;
  explicit TreeBuilder(StandIns standIns) : standIns_(std::move(standIns)) {}

  bool number_integer(json::number_integer_t value) { return PutNumber(std::to_string(value)); }
  bool number_unsigned(json::number_unsigned_t value) { return PutNumber(std::to_string(value)); }
  bool number_float(json::number_float_t, const json::string_t& text) { return PutNumber(text); }
  bool string(json::string_t& text) {
    if (text.empty()) return true;  // dropped: reads as absent
    return PutPlain(std::move(text), true);
  }
  bool binary(json::binary_t&) { return true; }  // JSON text has none

  bool start_object(std::size_t) { return Open(Kind::Object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Kind::Array); }
  bool end_array() { return Close(); }

  bool key(json::string_t& key) {
    Frame& frame = stack_.back();
    frame.slot = frame.filler.Find(key);
    frame.pendingKey = std::move(key);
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
  bool RootIsContainer() const { return rootSet_ && root_.kind != Kind::Plain; }
  JsonValue TakeRoot() { return std::move(root_); }

 private:
  struct Frame {
    explicit Frame(JsonValue& value) : filler(value) {}
    ObjectFiller filler;
    long slot = -1;
    std::string pendingKey;
  };

  JsonValue* Put(JsonValue value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      rootSet_ = true;
      return &root_;
    }
    Frame& frame = stack_.back();
    JsonValue& parent = frame.filler.Object();
    if (parent.kind == Kind::Array) {
      parent.items.push_back(std::move(value));
      return &parent.items.back();
    }
    return frame.filler.Put(frame.slot, std::move(frame.pendingKey), std::move(value));
  }

  bool PutNumber(std::string text) {
    if (nextStandIn_ < standIns_.size() && standIns_[nextStandIn_].first == numbers_)
      text = std::move(standIns_[nextStandIn_++].second);
    ++numbers_;
    return PutPlain(std::move(text), false);
  }

  bool PutPlain(std::string text, bool quoted) {
    JsonValue value;
    value.text = std::move(text);
    value.quoted = quoted;
    Put(std::move(value));
    return true;
  }

  bool Open(Kind kind) {
    if (stack_.size() >= static_cast<std::size_t>(JsonNode::kMaxDepth)) {
      error_ = "nested deeper than " + std::to_string(JsonNode::kMaxDepth) + " levels";
      return false;
    }
    JsonValue value;
    value.kind = kind;
    value.items.reserve(4);
    if (kind == Kind::Object) value.keys.reserve(4);
    stack_.emplace_back(*Put(std::move(value)));
    return true;
  }

  bool Close() {
    stack_.back().filler.Finish();
    stack_.pop_back();
    return true;
  }

  static constexpr int kNumberOverflow = 406;  // nlohmann's out_of_range error for such a number

  JsonValue root_;
  bool rootSet_ = false;
  std::vector<Frame> stack_;
  std::string error_;
  bool numberOverflow_ = false;
  StandIns standIns_;
  std::size_t nextStandIn_ = 0;
  std::size_t numbers_ = 0;
};

// Replaces each number of the text that a double cannot hold (1e400) by a small number of the
// same length, so that a parse error later in the text keeps its position, and returns what
// was there. Numbers are the runs outside quoted texts that start with a digit or a minus.
TreeBuilder::StandIns StandInHugeNumbers(std::string& text) {
  TreeBuilder::StandIns out;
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
  constexpr std::string_view kBlanks = " \t\r\n\f\v";
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

void WriteEscaped(std::string_view text, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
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
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out += ',';
        NewLine(out, indent, depth + 1);
        if (object) {
          WriteEscaped(value.keys[i], out);
          out += indent < 0 ? ":" : ": ";
        }
        Write(value.items[i], out, indent, depth + 1);
      }
      if (!value.items.empty()) NewLine(out, indent, depth);
      out += object ? '}' : ']';
      return;
    }
  }
}

}  // namespace

// --- Parsing and building ---

JsonNode JsonNode::Parse(std::string_view text) {
  if (IsBlank(text)) return None();
  TreeBuilder builder;
  const char* begin = text.data();
  if (nlohmann::json::sax_parse(begin, begin + text.size(), &builder)) {
    if (!builder.RootIsContainer()) return None();
    return JsonNode(std::make_shared<const JsonValue>(builder.TakeRoot()));
  }
  if (!builder.NumberOverflow()) throw JsonError("malformed JSON: " + builder.Error());
  // A number too large for a double is a plain value like any other: it reads as its text.
  std::string patched(text);
  TreeBuilder again(StandInHugeNumbers(patched));
  begin = patched.data();
  if (!nlohmann::json::sax_parse(begin, begin + patched.size(), &again))
    throw JsonError("malformed JSON: " + again.Error());
  if (!again.RootIsContainer()) return None();
  return JsonNode(std::make_shared<const JsonValue>(again.TakeRoot()));
}

JsonNode JsonNode::None() {
  JsonNode node;
  node.none_ = true;
  return node;
}

JsonNode JsonNode::MakeRaw(std::string text) {
  auto value = std::make_shared<JsonValue>();
  value->text = std::move(text);
  return JsonNode(std::move(value));
}

JsonNode JsonNode::MakeText(std::string_view text) {
  if (text.empty()) return JsonNode();  // "" reads as absent
  auto value = std::make_shared<JsonValue>();
  value->text = std::string(text);
  value->quoted = true;
  return JsonNode(std::move(value));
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
  auto object = std::make_shared<JsonValue>();
  object->kind = Kind::Object;
  ObjectFiller filler(*object);
  for (const auto& [key, node] : members) {
    if (node.value_ == nullptr) continue;  // absent
    filler.Put(filler.Find(key), key, *node.value_);
  }
  filler.Finish();
  return JsonNode(std::move(object));
}

JsonNode JsonNode::MakeArray(std::initializer_list<JsonNode> elements) {
  return MakeArray(std::vector<JsonNode>(elements));
}

JsonNode JsonNode::MakeArray(const std::vector<JsonNode>& elements) {
  auto array = std::make_shared<JsonValue>();
  array->kind = Kind::Array;
  for (const auto& node : elements)
    if (node.value_ != nullptr) array->items.push_back(*node.value_);
  return JsonNode(std::move(array));
}

// --- Lookups ---

void JsonNode::CheckLookup(std::string_view what) const {
  if (none_) throw JsonError("lookup of " + std::string(what) + " in a text without JSON value");
  if (value_ && value_->kind == Kind::Plain)
    throw JsonError("lookup of " + std::string(what) + " in the plain value \"" + value_->text + "\"");
}

JsonNode JsonNode::operator[](std::string_view key) const {
  if (none_ || (value_ && value_->kind == Kind::Plain)) CheckLookup("key \"" + std::string(key) + "\"");
  if (!value_ || value_->kind != Kind::Object) return JsonNode();
  const JsonValue* member = FindMember(*value_, key);
  if (!member) return JsonNode();
  return JsonNode(std::shared_ptr<const JsonValue>(value_, member));
}

JsonNode JsonNode::operator[](int index) const {
  if (none_ || (value_ && value_->kind == Kind::Plain)) CheckLookup("index " + std::to_string(index));
  if (!value_ || index < 0 || static_cast<std::size_t>(index) >= value_->items.size()) return JsonNode();
  return JsonNode(std::shared_ptr<const JsonValue>(value_, &value_->items[static_cast<std::size_t>(index)]));
}

int JsonNode::Count() const {
  if (!value_ || value_->kind == Kind::Plain) return 0;
  return static_cast<int>(value_->items.size());
}

std::vector<std::string> JsonNode::Keys() const {
  if (!value_) return {};
  return value_->keys;
}

std::string_view JsonNode::KeyAt(int index) const {
  if (!value_ || index < 0 || static_cast<std::size_t>(index) >= value_->keys.size()) return {};
  return value_->keys[static_cast<std::size_t>(index)];
}

std::vector<JsonMember> JsonNode::Members() const {
  std::vector<JsonMember> members;
  if (!value_ || value_->kind != Kind::Object) return members;
  members.reserve(value_->keys.size());
  for (std::size_t i = 0; i < value_->keys.size(); ++i)
    members.push_back(
        {value_->keys[i], JsonNode(std::shared_ptr<const JsonValue>(value_, &value_->items[i]))});
  return members;
}

// --- Reading ---

const std::string& JsonNode::Text() const {
  if (!value_ || value_->kind != Kind::Plain) return EmptyText();
  return value_->text;
}

int JsonNode::AsInt() const {
  if (!value_ || value_->kind != Kind::Plain) return 0;
  return ParseWholeNumber(value_->text).value_or(0);
}

double JsonNode::AsDouble() const {
  if (!value_ || value_->kind != Kind::Plain) return 0.0;
  return ParseDecimal(value_->text).value_or(0.0);
}

bool JsonNode::IsObject() const {
  return value_ && value_->kind == Kind::Object;
}
bool JsonNode::IsArray() const {
  return value_ && value_->kind == Kind::Array;
}
bool JsonNode::IsPlain() const {
  return value_ && value_->kind == Kind::Plain;
}
bool JsonNode::IsQuoted() const {
  return value_ && value_->kind == Kind::Plain && value_->quoted;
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
