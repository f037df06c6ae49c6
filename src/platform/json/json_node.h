#pragma once
// A read-only JSON tree with the level reader's reading rules:
//  - plain values (numbers, texts, true/false/null) read as their text, quoted or not;
//  - a member or array element whose value is the empty quoted text "" is dropped;
//  - looking up a missing key or an index out of range gives an absent node, which reads as
//    count 0, no keys, text "", number 0, and whose own lookups give absent nodes again;
//  - keys keep the order of the text; a key written twice keeps the last value at the place
//    of its first appearance;
//  - looking up a key or index in a plain value throws JsonError; walking its keys visits none.
// A number too large for a double (1e400) is a plain value like any other: its text as
// written, 0 as a whole or decimal number. Parsing malformed text throws JsonError. A text that is blank or
// holds no object or array parses to "no value at all" (IsNone): reading it gives the absent defaults, but
// any lookup in it throws JsonError.
//
// Nodes are cheap to copy: they share one immutable tree.
#include <concepts>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nw {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace detail {
struct JsonValue;
}

struct JsonMember;
struct JsonViewMember;

// A node that does not keep its tree alive, for walking a tree while a JsonNode of it lives:
// copies cost no reference count. It reads and looks up exactly as JsonNode does.
class JsonView {
 public:
  JsonView() = default;  // absent

  JsonView operator[](std::string_view key) const;
  JsonView operator[](int index) const;
  int Count() const;
  std::string_view KeyAt(int index) const;
  std::vector<JsonViewMember> Members() const;
  std::string_view Text() const;
  int AsInt() const;
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }
  bool IsAbsent() const { return value_ == nullptr && !none_; }
  bool IsNone() const { return none_; }
  bool IsObject() const;
  bool IsArray() const;
  bool IsPlain() const;
  bool IsQuoted() const;

 private:
  friend class JsonNode;
  JsonView(const detail::JsonValue* value, bool none) : value_(value), none_(none) {}
  void CheckLookup(std::string_view what) const;

  const detail::JsonValue* value_ = nullptr;
  bool none_ = false;
};

class JsonNode {
 public:
  // An absent node.
  JsonNode() = default;

  // Throws JsonError on malformed text (unbalanced brackets, unpaired quotes, anything that is
  // not JSON) and on nesting deeper than kMaxDepth.
  static JsonNode Parse(std::string_view text);
  static constexpr int kMaxDepth = 512;
  // The same reading through nlohmann's parser alone, which words Parse's error messages; for
  // comparing the two in tests and benchmarks.
  static JsonNode ParseWithNlohmann(std::string_view text);

  // Building nodes in code. The same rules apply: absent children and "" texts are dropped,
  // a repeated key keeps the last value at its first place.
  static JsonNode MakeObject(std::initializer_list<std::pair<std::string_view, JsonNode>> members);
  static JsonNode MakeObject(const std::vector<std::pair<std::string, JsonNode>>& members);
  static JsonNode MakeArray(std::initializer_list<JsonNode> elements);
  static JsonNode MakeArray(const std::vector<JsonNode>& elements);
  static JsonNode MakeText(std::string_view text);  // a quoted text
  static JsonNode MakeNumber(double value);         // non-finite values become quoted texts
  template <std::integral T>
  requires(!std::same_as<T, bool>) static JsonNode MakeNumber(T value) {
    return MakeRaw(std::to_string(value));
  }
  static JsonNode MakeBool(bool value);

  // Member by key. Absent when missing or when this is an array; throws JsonError on a plain
  // value or on "no value at all".
  JsonNode operator[](std::string_view key) const;
  // Element of an array, or the index-th member of an object (in key order). Absent when out of
  // range; throws JsonError on a plain value or on "no value at all".
  JsonNode operator[](int index) const;

  // Members of an object, elements of an array, 0 otherwise.
  int Count() const;
  // Keys of an object in text order; empty for anything else.
  std::vector<std::string> Keys() const;
  // Key of the index-th member of an object; "" when out of range or not an object.
  std::string_view KeyAt(int index) const;
  // Key/value pairs of an object in text order; empty for anything else.
  std::vector<JsonMember> Members() const;

  // Text of a plain value as written (without the quotes); "" for everything else. It stays
  // valid while any node of its tree lives.
  std::string_view Text() const;
  // The text read as a signed decimal integer, 0 when it is not one.
  int AsInt() const;
  // The text read as a decimal number, 0 when it is not one.
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }

  // This node without its share of the tree.
  JsonView View() const { return JsonView(value_.get(), none_); }

  bool IsAbsent() const { return value_ == nullptr && !none_; }
  // The result of parsing a blank text or one without any object or array.
  bool IsNone() const { return none_; }
  bool IsObject() const;
  bool IsArray() const;
  bool IsPlain() const;
  // A plain value that was written in quotation marks.
  bool IsQuoted() const;

  // Back to JSON text: compact when indent < 0, else pretty with that many blanks per level.
  // Objects and arrays round-trip through Parse; a plain value gives its JSON form (which
  // Parse reads as "no value at all"), an absent node or "no value at all" gives "".
  std::string ToString(int indent = -1) const;

  // The number readings, for texts that are not nodes (e.g. the parts of a cell key):
  // blanks around the number and a leading + or - are accepted; int overflow is not a number.
  static std::optional<int> ParseWholeNumber(std::string_view text);
  static std::optional<double> ParseDecimal(std::string_view text);

 private:
  explicit JsonNode(std::shared_ptr<const detail::JsonValue> value) : value_(std::move(value)) {}
  static JsonNode MakeRaw(std::string text);
  static JsonNode None();

  std::shared_ptr<const detail::JsonValue> value_;
  bool none_ = false;
};

// One member of an object; `key` stays valid while `value` (or any node of its tree) lives.
struct JsonMember {
  std::string_view key;
  JsonNode value;
};

struct JsonViewMember {
  std::string_view key;
  JsonView value;
};

}  // namespace nw
