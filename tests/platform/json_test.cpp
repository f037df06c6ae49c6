/*
 * Runs a table of JSON texts through JsonNode and checks what each one reads as, then tests error
 * positions, the writer, node lifetime and the agreement of two parsers. A table row names a text,
 * a path of lookups and the expected reading. The parameterised test parses the text, walks the
 * path on the root and on its view, then writes the tree out and checks the row again on the
 * reparsed result. The later tests cover what one row cannot express, such as nodes built in code
 * or thousands of edited texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/json/json_node.h"

namespace {

using nw::JsonError;
using nw::JsonNode;

using Step = std::variant<std::string, int>;

// ParseError rows must throw from Parse itself. LookupError rows must parse and then throw while
// the path is walked.
enum class Outcome { Value, ParseError, LookupError };
// Absent is what a failed lookup gives, as for key "b" in {"a":1}. None is the root of a text that
// holds no value, such as an empty one.
enum class Shape { Absent, None, Plain, Object, Array };

// A field left out of a row is still checked, against its default here. The row for 1.50 sets no
// whole, so it demands that AsInt() gives 0, and the row for true demands 0 from both number
// readings.
struct Row {
  std::string name;
  std::string json;
  // A string step looks up a key and an int step an index. An empty path checks the root itself.
  std::vector<Step> path = {};
  Outcome outcome = Outcome::Value;
  Shape shape = Shape::Plain;
  std::string text = "";
  int whole = 0;
  // Compared with AsDouble(), and with AsFloat() after narrowing to float.
  double decimal = 0.0;
  int count = 0;
  std::string keys = "";  // joined with ','
};

// GoogleTest finds this overload through the argument's type and prints the row's name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
  *os << row.name;
}

// Nested(2) gives "[[]]", so the result has exactly depth levels and its innermost array is empty.
std::string Nested(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

// Twelve members, so lookups and repeated keys go through the sorted index.
std::string LargeObjectWithRepeat() {
  // Each of the twelve members ends in a comma, so the two repeats can follow directly. The second
  // k3 replaces 3 with "last" in its old place. The second k5 is an empty text and is dropped, so
  // k5 stays 5 and the count stays 12.
  std::string text = "{";
  for (int i = 0; i < 12; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  return text + "\"k3\":\"last\",\"k5\":\"\"}";
}

// Row names become part of the test names, so they must be unique and made of letters, digits and
// underscores. Designated initialisers have to follow the field order of Row. A lookup error needs
// a step into a plain value: {"w":9} with path w, x finds 9 first and throws at x. A step into an
// absent value or past the end of an array throws nothing and stays absent, so b, c, 3, d in
// {"a":1} ends as Absent.
const std::vector<Row> kRows = {
    // Plain values read as their text, quoted or not.
    {.name = "NumberReadsAsText", .json = R"({"w":9})", .path = {"w"}, .text = "9", .whole = 9, .decimal = 9},
    {.name = "QuotedNumberReadsTheSame",
     .json = R"({"w":"9"})",
     .path = {"w"},
     .text = "9",
     .whole = 9,
     .decimal = 9},
    {.name = "NegativeNumber",
     .json = R"({"w":-12})",
     .path = {"w"},
     .text = "-12",
     .whole = -12,
     .decimal = -12},
    {.name = "DecimalKeepsItsWriting",
     .json = R"({"w":1.50})",
     .path = {"w"},
     .text = "1.50",
     .decimal = 1.5},
    {.name = "ExponentKeepsItsWriting", .json = R"({"w":1E2})", .path = {"w"}, .text = "1E2", .decimal = 100},
    {.name = "HugeIntegerKeepsItsWriting",
     .json = R"({"w":123456789012345678901234})",
     .path = {"w"},
     .text = "123456789012345678901234",
     .decimal = 1.2345678901234568e23},
    {.name = "TrueReadsAsWord", .json = R"({"w":true})", .path = {"w"}, .text = "true"},
    {.name = "NullReadsAsWord", .json = R"({"w":null})", .path = {"w"}, .text = "null"},
    {.name = "EscapesDecoded", .json = R"({"w":"a\"b\u00e9\n"})", .path = {"w"}, .text = "a\"b\xC3\xA9\n"},
    {.name = "BlankTextIsKept", .json = R"({"w":" "})", .path = {"w"}, .text = " "},
    {.name = "SurrogatePairDecoded",
     .json = R"({"w":"\ud83c\udf4b"})",
     .path = {"w"},
     .text = "\xF0\x9F\x8D\x8B"},
    {.name = "MinusZeroReadsAsZero", .json = R"({"w":-0})", .path = {"w"}, .text = "0"},
    {.name = "MinusZeroDecimalKeepsItsWriting", .json = R"({"w":-0.0})", .path = {"w"}, .text = "-0.0"},

    // An empty quoted text is dropped.
    {.name = "EmptyTextMemberIsAbsent", .json = R"({"c":""})", .path = {"c"}, .shape = Shape::Absent},
    {.name = "EmptyTextMemberNotCounted",
     .json = R"({"a":1,"c":""})",
     .path = {},
     .shape = Shape::Object,
     .count = 1,
     .keys = "a"},
    {.name = "EmptyTextElementDropped",
     .json = R"(["x","","y"])",
     .path = {},
     .shape = Shape::Array,
     .count = 2},
    {.name = "ElementsAfterDroppedShift", .json = R"(["x","","y"])", .path = {1}, .text = "y"},
    {.name = "ZeroIsNotDropped", .json = R"({"c":0})", .path = {"c"}, .text = "0"},

    // Absent values.
    {.name = "MissingKey", .json = R"({"a":1})", .path = {"b"}, .shape = Shape::Absent},
    {.name = "LookupInAbsent", .json = R"({"a":1})", .path = {"b", "c", 3, "d"}, .shape = Shape::Absent},
    {.name = "IndexPastEnd", .json = "[1,2]", .path = {2}, .shape = Shape::Absent},
    {.name = "NegativeIndex", .json = "[1,2]", .path = {-1}, .shape = Shape::Absent},
    {.name = "KeyInArray", .json = "[1,2]", .path = {"a"}, .shape = Shape::Absent},
    {.name = "IndexInObjectIsNthMember",
     .json = R"({"a":1,"b":2})",
     .path = {1},
     .text = "2",
     .whole = 2,
     .decimal = 2},
    {.name = "KeysAreExact", .json = R"({"Width":9," width":8})", .path = {"width"}, .shape = Shape::Absent},

    // Counts, keys and the text of containers.
    {.name = "ObjectCountAndKeys",
     .json = R"({"o":{"a":1,"b":{},"c":[]}})",
     .path = {"o"},
     .shape = Shape::Object,
     .count = 3,
     .keys = "a,b,c"},
    {.name = "ArrayCountNoKeys",
     .json = R"({"o":[1,"2",[3]]})",
     .path = {"o"},
     .shape = Shape::Array,
     .count = 3},
    {.name = "EmptyObject", .json = R"({"o":{}})", .path = {"o"}, .shape = Shape::Object},
    {.name = "NestedLookup",
     .json = R"({"layers":{"8":{"3_5":{"data":"2"}}}})",
     .path = {"layers", "8", "3_5", "data"},
     .text = "2",
     .whole = 2,
     .decimal = 2},

    // Whole and decimal numbers from text.
    {.name = "DecimalIsNoWholeNumber", .json = R"({"w":2.5})", .path = {"w"}, .text = "2.5", .decimal = 2.5},
    {.name = "QuotedDecimal", .json = R"({"w":"8.5"})", .path = {"w"}, .text = "8.5", .decimal = 8.5},
    {.name = "ExponentIsNoWholeNumber",
     .json = R"({"w":"1e3"})",
     .path = {"w"},
     .text = "1e3",
     .decimal = 1000},
    {.name = "BlanksAroundNumber",
     .json = R"({"w":" 7\t"})",
     .path = {"w"},
     .text = " 7\t",
     .whole = 7,
     .decimal = 7},
    {.name = "LeadingPlus", .json = R"({"w":"+7"})", .path = {"w"}, .text = "+7", .whole = 7, .decimal = 7},
    {.name = "BlankAfterSign", .json = R"({"w":"- 7"})", .path = {"w"}, .text = "- 7"},
    {.name = "TrailingLetters", .json = R"({"w":"7a"})", .path = {"w"}, .text = "7a"},
    {.name = "LargestInt",
     .json = R"({"w":2147483647})",
     .path = {"w"},
     .text = "2147483647",
     .whole = 2147483647,
     .decimal = 2147483647},
    {.name = "SmallestInt",
     .json = R"({"w":-2147483648})",
     .path = {"w"},
     .text = "-2147483648",
     .whole = -2147483647 - 1,
     .decimal = -2147483648.0},
    {.name = "IntOverflowIsNoWholeNumber",
     .json = R"({"w":2147483648})",
     .path = {"w"},
     .text = "2147483648",
     .decimal = 2147483648.0},
    {.name = "HalfWithoutLeadingDigit", .json = R"({"w":".5"})", .path = {"w"}, .text = ".5", .decimal = 0.5},
    {.name = "HexIsNoNumber", .json = R"({"w":"0x10"})", .path = {"w"}, .text = "0x10"},
    {.name = "InfIsNoNumber", .json = R"({"w":"inf"})", .path = {"w"}, .text = "inf"},
    {.name = "NanIsNoNumber", .json = R"({"w":"nan"})", .path = {"w"}, .text = "nan"},
    {.name = "CommaIsNoDecimalPoint", .json = R"({"w":"1,5"})", .path = {"w"}, .text = "1,5"},
    {.name = "ContainerHasNoNumber",
     .json = R"({"w":["5"]})",
     .path = {"w"},
     .shape = Shape::Array,
     .count = 1},

    // Key order and repeated keys.
    {.name = "KeysInTextOrder",
     .json = R"({"b":1,"a":2,"c":3})",
     .path = {},
     .shape = Shape::Object,
     .count = 3,
     .keys = "b,a,c"},
    {.name = "RepeatKeepsFirstPlace",
     .json = R"({"a":1,"b":2,"a":3})",
     .path = {},
     .shape = Shape::Object,
     .count = 2,
     .keys = "a,b"},
    {.name = "RepeatKeepsLastValue",
     .json = R"({"a":1,"b":2,"a":3})",
     .path = {"a"},
     .text = "3",
     .whole = 3,
     .decimal = 3},
    {.name = "RepeatedContainerReplaced",
     .json = R"({"a":{"x":1},"b":2,"a":[5]})",
     .path = {"a"},
     .shape = Shape::Array,
     .count = 1},
    {.name = "RepeatWithEmptyTextIsDropped",
     .json = R"({"a":1,"a":""})",
     .path = {"a"},
     .text = "1",
     .whole = 1,
     .decimal = 1},
    {.name = "RepeatInLargeObjectKeepsPlace",
     .json = LargeObjectWithRepeat(),
     .path = {},
     .shape = Shape::Object,
     .count = 12,
     .keys = "k0,k1,k2,k3,k4,k5,k6,k7,k8,k9,k10,k11"},
    {.name = "RepeatInLargeObjectKeepsLastValue",
     .json = LargeObjectWithRepeat(),
     .path = {"k3"},
     .text = "last"},
    {.name = "LookupInLargeObject",
     .json = LargeObjectWithRepeat(),
     .path = {"k11"},
     .text = "11",
     .whole = 11,
     .decimal = 11},
    {.name = "MissingInLargeObject",
     .json = LargeObjectWithRepeat(),
     .path = {"k12"},
     .shape = Shape::Absent},

    // A number too large for a double is still a plain value: its text, 0 as a number.
    {.name = "HugeNumberReadsAsText", .json = R"({"w":1e400})", .path = {"w"}, .text = "1e400"},
    {.name = "HugeNegativeNumberReadsAsText", .json = R"([-2E+999])", .path = {0}, .text = "-2E+999"},
    {.name = "HugeIntegerReadsAsText",
     .json = "{\"w\":" + std::string(400, '9') + "}",
     .path = {"w"},
     .text = std::string(400, '9')},
    {.name = "NumbersAfterAHugeOneKeepTheirPlaces",
     .json = R"({"a":1e400,"b":[7,-1e999,8.5],"s":"1e400 \" 1e400"})",
     .path = {"b", 2},
     .text = "8.5",
     .decimal = 8.5},
    {.name = "QuotedTextBesideAHugeNumberIsKept",
     .json = R"({"a":1e400,"s":"1e400 \" 1e400"})",
     .path = {"s"},
     .text = "1e400 \" 1e400"},
    {.name = "HugeNumberInMalformedText", .json = R"({"a":1e400,})", .outcome = Outcome::ParseError},

    // Errors.
    {.name = "KeyInNumber", .json = R"({"w":9})", .path = {"w", "x"}, .outcome = Outcome::LookupError},
    {.name = "IndexInNumber", .json = R"({"w":9})", .path = {"w", 0}, .outcome = Outcome::LookupError},
    {.name = "KeyInText", .json = R"({"w":"abc"})", .path = {"w", "x"}, .outcome = Outcome::LookupError},
    {.name = "TooManyClosingBraces", .json = R"({"a":1}})", .outcome = Outcome::ParseError},
    {.name = "TooManyClosingBrackets", .json = "[1,2]]", .outcome = Outcome::ParseError},
    {.name = "UnpairedQuote", .json = R"({"a":"x})", .outcome = Outcome::ParseError},
    {.name = "Unclosed", .json = R"({"a":1)", .outcome = Outcome::ParseError},
    {.name = "NotJson", .json = "width: 9", .outcome = Outcome::ParseError},
    {.name = "BrokenUtf8", .json = "{\"w\":\"\xC3(\"}", .outcome = Outcome::ParseError},
    {.name = "LoneSurrogate", .json = R"({"w":"\udc00"})", .outcome = Outcome::ParseError},
    {.name = "RawTabInText", .json = "{\"w\":\"a\tb\"}", .outcome = Outcome::ParseError},
    {.name = "LeadingZero", .json = R"({"w":01})", .outcome = Outcome::ParseError},
    {.name = "TrailingComma", .json = "[1,]", .outcome = Outcome::ParseError},
    {.name = "TextAfterTheValue", .json = "{} {}", .outcome = Outcome::ParseError},
    {.name = "TooDeep", .json = Nested(JsonNode::kMaxDepth + 1), .outcome = Outcome::ParseError},
    {.name = "DeepestAllowed",
     .json = Nested(JsonNode::kMaxDepth),
     .path = {},
     .shape = Shape::Array,
     .count = 1},
    {.name = "EmptyTextHasNoValue", .json = "", .path = {}, .shape = Shape::None},
    {.name = "FirstLookupInEmptyText", .json = "", .path = {"width"}, .outcome = Outcome::LookupError},
    {.name = "FirstLookupInBlankText", .json = " \n\t", .path = {0}, .outcome = Outcome::LookupError},
    {.name = "FirstLookupInBareNumber", .json = "42", .path = {0}, .outcome = Outcome::LookupError},
    {.name = "FirstLookupInBareText", .json = R"("abc")", .path = {"a"}, .outcome = Outcome::LookupError},
};

// Gives the form used by Row::keys: a and b become "a,b", and no keys give an empty string, which
// is the default a row without keys expects.
std::string Join(const std::vector<std::string>& keys) {
  std::string out;
  for (const auto& key : keys) out += (out.empty() ? "" : ",") + key;
  return out;
}

// Works for both JsonNode and JsonView, so the two are led through exactly the same lookups. An
// exception from a step passes to the caller, which is how the LookupError rows are observed.
template <class Node>
Node Walk(Node node, const std::vector<Step>& path) {
  for (const auto& step : path) {
    // get_if gives null when the step holds an int, which leaves the index branch below.
    if (const auto* key = std::get_if<std::string>(&step)) {
      node = node[*key];
    } else {
      node = node[std::get<int>(step)];
    }
  }
  return node;
}

// Reduces the type queries to one value a row can name. None is asked before Absent, so a node
// answering yes to both would count as None.
Shape ShapeOf(const JsonNode& node) {
  if (node.IsNone()) return Shape::None;
  if (node.IsAbsent()) return Shape::Absent;
  if (node.IsObject()) return Shape::Object;
  if (node.IsArray()) return Shape::Array;
  // A node that is none of the four above must say it is plain. The check is not fatal, so the
  // caller still gets a shape and goes on with its other comparisons.
  EXPECT_TRUE(node.IsPlain());
  return Shape::Plain;
}

// Compares every reading of the node the path leads to, including those that do not suit its
// shape: an array must give empty text, 0 as a number and no keys.
void CheckRow(const Row& row, const JsonNode& root) {
  if (row.outcome == Outcome::LookupError) {
    // The other expectations of the row are not looked at here, because the walk yields no node to
    // ask.
    EXPECT_THROW(Walk(root, row.path), JsonError);
    return;
  }
  JsonNode node = Walk(root, row.path);
  EXPECT_EQ(ShapeOf(node), row.shape);
  // These checks do not stop at the first mismatch, so one failing row shows all the readings that
  // differ.
  EXPECT_EQ(node.Text(), row.text);
  EXPECT_EQ(node.AsInt(), row.whole);
  // Allows a few units in the last place, enough for the rounding of a value such as
  // 1.2345678901234568e23.
  EXPECT_DOUBLE_EQ(node.AsDouble(), row.decimal);
  EXPECT_FLOAT_EQ(node.AsFloat(), static_cast<float>(row.decimal));
  EXPECT_EQ(node.Count(), row.count);
  EXPECT_EQ(Join(node.Keys()), row.keys);
}

// A view of the tree reads and looks up as its node does.
void CheckView(const Row& row, const JsonNode& root) {
  // The view has to refuse the same lookups as the node, with the same exception type.
  if (row.outcome == Outcome::LookupError) {
    EXPECT_THROW(Walk(root.View(), row.path), JsonError);
    return;
  }
  // The view is mostly compared with this node rather than with the row. CheckRow runs on the same
  // root first and ties the node's readings to the row.
  const JsonNode node = Walk(root, row.path);
  const nw::JsonView view = Walk(root.View(), row.path);
  EXPECT_EQ(view.IsAbsent(), node.IsAbsent());
  EXPECT_EQ(view.IsNone(), node.IsNone());
  EXPECT_EQ(view.IsObject(), node.IsObject());
  EXPECT_EQ(view.IsArray(), node.IsArray());
  EXPECT_EQ(view.IsQuoted(), node.IsQuoted());
  EXPECT_EQ(view.Text(), node.Text());
  EXPECT_EQ(view.AsInt(), node.AsInt());
  EXPECT_EQ(view.Count(), node.Count());
  std::string keys;
  // Joins the keys by walking Members() instead of Keys(), so this also checks that the members
  // come in the order the row expects.
  for (const auto& member : view.Members()) keys += (keys.empty() ? "" : ",") + std::string(member.key);
  EXPECT_EQ(keys, row.keys);
}

class JsonNodeRules : public testing::TestWithParam<Row> {};

TEST_P(JsonNodeRules, Reads) {
  const Row& row = GetParam();
  // A text that must not parse leaves no tree to walk, so the test ends after this check.
  if (row.outcome == Outcome::ParseError) {
    EXPECT_THROW(JsonNode::Parse(row.json), JsonError);
    return;
  }
  const JsonNode root = JsonNode::Parse(row.json);
  CheckRow(row, root);
  CheckView(row, root);
  // The writer keeps everything the rules read, compact and pretty.
  for (int indent : {-1, 2}) {
    // Names the indent in failure messages, since the same row is checked once directly and twice
    // after writing. An indent of -1 writes on one line, 2 writes one value per line.
    SCOPED_TRACE("written back with indent " + std::to_string(indent));
    // Reparsing makes the writer answer for details the reader keeps: 1.50 has to come back as
    // "1.50", and a dropped empty text must not return. LookupError rows pass through here too and
    // must still throw.
    CheckRow(row, JsonNode::Parse(root.ToString(indent)));
  }
}

// The generator names each test after its row, so a failure reads as
// Table/JsonNodeRules.Reads/MissingKey rather than ending in an index.
INSTANTIATE_TEST_SUITE_P(Table, JsonNodeRules, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

// A number too large for a double must not shift or change the error reported for a later mistake
// in the same text.
TEST(JsonNodeParse, ErrorAfterAHugeNumberGivesThePositionInTheText) {
  std::string huge, small;
  try {
    JsonNode::Parse("{\"a\":1e400,\n \"b\":[1,,2]}");
  } catch (const JsonError& e) {
    huge = e.what();
  }
  try {
    // 1.000 is as long as 1e400, so the mistake sits at the same offset in both texts and the two
    // messages can be compared whole.
    JsonNode::Parse("{\"a\":1.000,\n \"b\":[1,,2]}");
  } catch (const JsonError& e) {
    small = e.what();
  }
  // In the second line the blank is column 1, the bracket column 6, the 1 column 7 and the first
  // comma column 8, so the unexpected second comma is column 9. Had nothing been thrown, huge
  // would be empty and this would fail.
  EXPECT_NE(huge.find("line 2, column 9"), std::string::npos) << huge;
  EXPECT_EQ(huge, small);
}

TEST(JsonNodeWriter, WritesTheReadingView) {
  // The second "b" replaces the value but keeps the first place, so true is written at the front.
  // Both empty texts vanish, in the object and in the array, while the empty object stays.
  const JsonNode root = JsonNode::Parse(
      "{ \"b\": 1, \"a\": \"x\\\"y\\u0001\", \"c\": [1, 2.50, \"3\", \"\"], \"d\": \"\", "
      "\"b\": true, \"e\": {} }");
  EXPECT_EQ(root.ToString(), R"({"b":true,"a":"x\"y\u0001","c":[1,2.50,"3"],"e":{}})");
  // A node taken from inside a tree is indented as if it were the root, with its closing bracket
  // at the left edge.
  EXPECT_EQ(root["c"].ToString(2), "[\n  1,\n  2.50,\n  \"3\"\n]");
  EXPECT_EQ(root["b"].ToString(), "true");
  // An absent node writes nothing at all, not the word null.
  EXPECT_EQ(root["zz"].ToString(), "");
}

TEST(JsonNodeWriter, BuiltNodesFollowTheRules) {
  // Nodes built in code obey the rules for parsed ones: the empty title and the empty cell are
  // dropped, and the second width takes the place of the first. A default JsonNode as a member is
  // left out as well.
  const JsonNode built = JsonNode::MakeObject({
      {"width", JsonNode::MakeNumber(9)},
      {"title", JsonNode::MakeText("")},
      {"percent", JsonNode::MakeNumber(0.3)},
      {"width", JsonNode::MakeText("10")},
      {"gone", JsonNode()},
      {"cells",
       JsonNode::MakeArray({JsonNode::MakeBool(false), JsonNode::MakeText(""), JsonNode::MakeNumber(-2)})},
      {"bad", JsonNode::MakeNumber(1.0 / 0.0)},
  });
  // JSON has no infinity, so that number is written as the quoted text "inf".
  EXPECT_EQ(built.ToString(), R"({"width":"10","percent":0.3,"cells":[false,-2],"bad":"inf"})");
  // The later width is a text, and a text that spells a whole number reads as that number.
  EXPECT_EQ(built["width"].AsInt(), 10);
  EXPECT_DOUBLE_EQ(built["percent"].AsDouble(), 0.3);
  // The empty text between the two cells was dropped, so -2 has index 1 rather than 2.
  EXPECT_EQ(built["cells"][1].AsInt(), -2);
  // Writing, parsing and writing again must change nothing.
  EXPECT_EQ(JsonNode::Parse(built.ToString()).ToString(), built.ToString());
}

TEST(JsonNodeTree, NodesOutliveTheirRoot) {
  // Both are declared outside the block so that they are still there after root is destroyed at
  // its end. What they hold must keep the needed part of the tree alive.
  JsonNode cell;
  std::vector<nw::JsonMember> members;
  {
    const JsonNode root = JsonNode::Parse(R"({"objects":{"3_0":{"type":"red"},"4_1":7}})");
    cell = root["objects"]["3_0"];
    members = root["objects"].Members();
  }
  EXPECT_EQ(cell["type"].Text(), "red");
  // Fatal on a mismatch, because the lines below index into the vector.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].key, "3_0");
  EXPECT_EQ(members[1].key, "4_1");
  EXPECT_EQ(members[1].value.AsInt(), 7);
  EXPECT_EQ(cell.KeyAt(0), "type");
  // A position past the last member gives an empty key instead of an error.
  EXPECT_EQ(cell.KeyAt(1), "");
}

// The fast parse and nlohmann's agree on every text: the same tree written back, or the same
// error message. The texts are small edits of one that holds every kind of value, so each edit
// lands somewhere a parser can go wrong (in a number, an escape, a UTF-8 character, a bracket).
std::string ReadOrError(std::string_view text, JsonNode (*parse)(std::string_view)) {
  try {
    const JsonNode root = parse(text);
    // The prefix keeps the three results apart, so a text without a value cannot match a tree or
    // an error that happens to have the same wording after it.
    return (root.IsNone() ? "none:" : "tree:") + root.ToString();
  } catch (const JsonError& e) {
    // The whole message is compared, so the two parsers have to agree on wording and position, not
    // just on failing. An exception of another type is not caught and fails the test.
    return std::string("error:") + e.what();
  }
}

TEST(JsonNodeParse, FastParseAgreesWithNlohmannOnEdits) {
  // The text starts with a UTF-8 byte order mark and ends in a blank. The key w appears twice with
  // different types, the inner object repeats a, and 1e400 does not fit a double, so edits also
  // strike around those special cases.
  const std::string base =
      "\xEF\xBB\xBF{\"w\":9,\"n\":-0,\"f\":-1.50e+2,\"h\":1e400,\"t\":true,\"u\":null,\"s\":\"a\\\"\\\\\\/"
      "\\b\\f\\n\\r\\t\\u00e9\\ud83d\\ude00\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x8B\",\"e\":\"\",\"w\":[0,false,"
      "\"\",{}],\"o\":{\"a\":1,\"b\":2,\"c\":3,\"d\":4,\"e\":5,\"f\":6,\"g\":7,\"h\":8,\"a\":9,\"i\":[]}} ";
  // The NUL is built with an explicit length because a literal "\0" would become an empty string.
  // The last byte strings before the slash are invalid UTF-8 on their own: a stray continuation
  // byte, a lead byte without its follower and an encoded surrogate.
  const std::string inserts[] = {"\"",
                                 "\\",
                                 "0",
                                 "1",
                                 "-",
                                 "+",
                                 ".",
                                 "e",
                                 ",",
                                 ":",
                                 "[",
                                 "]",
                                 "{",
                                 "}",
                                 " ",
                                 "\n",
                                 "u",
                                 "\x01",
                                 std::string(1, '\0'),
                                 "\x80",
                                 "\xC3",
                                 "\xED\xA0\x80",
                                 "/"};
  std::vector<std::string> texts = {base};
  // Runs one past the last byte so that insertions at the very end are tried. Deleting and
  // replacing need a byte at i and skip that last round. For a base "ab" and the insert "0" this
  // gives "b", "a", "0ab", "a0b", "ab0", "0b" and "a0".
  for (std::size_t i = 0; i <= base.size(); ++i) {
    if (i < base.size()) texts.push_back(base.substr(0, i) + base.substr(i + 1));
    for (const std::string& insert : inserts) {
      texts.push_back(base.substr(0, i) + insert + base.substr(i));
      if (i < base.size()) texts.push_back(base.substr(0, i) + insert + base.substr(i + 1));
    }
  }
  int trees = 0;
  for (const std::string& text : texts) {
    const std::string fast = ReadOrError(text, JsonNode::Parse);
    // Stops at the first text the parsers disagree on, since one fault would probably repeat over
    // many neighbouring edits.
    ASSERT_EQ(fast, ReadOrError(text, JsonNode::ParseWithNlohmann)) << "text: " << text;
    trees += fast.starts_with("tree:");
  }
  // Guards against a comparison that holds merely because both parsers reject everything.
  EXPECT_GT(trees, 100);  // edits inside texts and between values still read
}

}  // namespace
