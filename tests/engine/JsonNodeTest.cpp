/*
 * Checks how JsonNode reads, writes and changes JSON without failing on unexpected shapes. One
 * shared reply is parsed and a table of paths is walked through it, each row fixing the result of
 * every kind of read. The other tests cover key order, unchanged number text, malformed input,
 * copies that stay independent, and conversion to and from nlohmann. The common rule is that a
 * wrong path or type gives a missing node with empty defaults.
 */
#include "engine/JsonNode.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::JsonNode;
using Type = JsonNode::Type;

// A reply with one member of each shape the readers meet.
constexpr const char* kReply = R"({
  "int": 12, "zero": 0, "neg": -7.9, "frac": 12.50, "exp": 1.5e3, "big": 12345678901234,
  "huge": 1e300, "tiny": -1E-400,
  "text": "hello", "numText": " 42 ", "fracText": "3.9", "plusText": "+8", "hexText": "0x10",
  "nanText": "nan", "empty": "", "falseText": "FaLsE", "trueText": "true", "fa": "\u0633\u06a9\u0647",
  "t": true, "f": false, "nul": null,
  "list": ["x", 2, null], "none": [], "obj": {}, "objFull": {"first": 5, "second": "s"},
  "nested": {"a": {"b": "deep"}}
})";

// Walks "a/b/0": numeric segments index, others name members.
JsonNode At(const JsonNode& root, const std::string& path) {
    JsonNode node = root;
    std::size_t start = 0;
    // With <= a path without any slash still gets its one pass; after the last segment, start is
    // size + 1 and the loop ends.
    while (start <= path.size()) {
        // Without a further slash find returns npos, which min cuts down to the path length.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string seg = path.substr(start, end - start);
        // The minus sign is accepted so that "list/-1" tests a negative index. A member whose name
        // is all digits cannot be reached by name here.
        const bool numeric =
            !seg.empty() && seg.find_first_not_of("-0123456789") == std::string::npos;
        node = numeric ? node[std::stoi(seg)] : node[seg];
        start = end + 1;
    }
    return node;
}

// One path with the expected result of each read, including those that do not fit the type: a
// string still has an integer value, and a number still has a truth value.
struct ReadCase {
    const char* path;
    Type type;
    const char* text;
    int asInt;
    std::int64_t asLong;
    double asDouble;
    bool truth;
};

// Integer reads stop at these limits instead of wrapping: 12345678901234 reads as the largest int
// but fits a 64-bit read, while 1e300 exceeds both.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr std::int64_t kLongMax = std::numeric_limits<std::int64_t>::max();

// Truth follows presence rather than value. The number 0 is true because it was served, and
// -1E-400 is true although it reads as 0.0. Empty text, "false" in any case, null, and empty
// containers are false.
const ReadCase kReadCases[] = {
    // Numbers keep their served text; integer reads cut the fraction toward zero; 0 is set.
    {"int", Type::Number, "12", 12, 12, 12.0, true},
    {"zero", Type::Number, "0", 0, 0, 0.0, true},
    {"neg", Type::Number, "-7.9", -7, -7, -7.9, true},
    {"frac", Type::Number, "12.50", 12, 12, 12.5, true},
    {"exp", Type::Number, "1.5e3", 1500, 1500, 1500.0, true},
    {"big", Type::Number, "12345678901234", kIntMax, 12345678901234, 12345678901234.0, true},
    {"huge", Type::Number, "1e300", kIntMax, kLongMax, 1e300, true},
    {"tiny", Type::Number, "-1E-400", 0, 0, 0.0, true},
    // Strings read as numbers only when they hold one; the truth value is "non-empty, not false".
    {"text", Type::String, "hello", 0, 0, 0.0, true},
    {"numText", Type::String, " 42 ", 42, 42, 42.0, true},
    {"fracText", Type::String, "3.9", 3, 3, 3.9, true},
    {"plusText", Type::String, "+8", 8, 8, 8.0, true},
    {"hexText", Type::String, "0x10", 0, 0, 0.0, true},
    {"nanText", Type::String, "nan", 0, 0, 0.0, true},
    {"empty", Type::String, "", 0, 0, 0.0, false},
    {"falseText", Type::String, "FaLsE", 0, 0, 0.0, false},
    {"trueText", Type::String, "true", 0, 0, 0.0, true},
    {"fa", Type::String, "\u0633\u06a9\u0647", 0, 0, 0.0, true},
    // Literals: JSON null reads as the text "null" but is not set.
    {"t", Type::Bool, "true", 0, 0, 0.0, true},
    {"f", Type::Bool, "false", 0, 0, 0.0, false},
    {"nul", Type::Null, "null", 0, 0, 0.0, false},
    // Missing members, indexes out of range and reads through scalars give the missing node.
    {"absent", Type::Missing, "", 0, 0, 0.0, false},
    {"absent/deeper/3", Type::Missing, "", 0, 0, 0.0, false},
    {"int/key", Type::Missing, "", 0, 0, 0.0, false},
    {"text/0", Type::Missing, "", 0, 0, 0.0, false},
    {"list/3", Type::Missing, "", 0, 0, 0.0, false},
    {"list/-1", Type::Missing, "", 0, 0, 0.0, false},
    {"none/0", Type::Missing, "", 0, 0, 0.0, false},
    // Containers: absent and empty lists differ by type; positions reach object members too.
    {"list", Type::Array, "", 0, 0, 0.0, true},
    {"list/0", Type::String, "x", 0, 0, 0.0, true},
    {"list/1", Type::Number, "2", 2, 2, 2.0, true},
    {"list/2", Type::Null, "null", 0, 0, 0.0, false},
    {"none", Type::Array, "", 0, 0, 0.0, false},
    {"obj", Type::Object, "", 0, 0, 0.0, false},
    {"objFull", Type::Object, "", 0, 0, 0.0, true},
    {"objFull/1", Type::String, "s", 0, 0, 0.0, true},
    {"nested/a/b", Type::String, "deep", 0, 0, 0.0, true},
};

TEST(JsonNode, ReadingRules) {
    const JsonNode root = JsonNode::Parse(kReply);
    // Stops here if the reply did not parse, as every row would then fail for the same reason.
    ASSERT_TRUE(root.IsObject());
    for (const auto& c : kReadCases) {
        SCOPED_TRACE(c.path);
        const JsonNode node = At(root, c.path);
        EXPECT_EQ(node.type(), c.type);
        EXPECT_EQ(node.AsString(), c.text);
        EXPECT_EQ(node.AsInt(), c.asInt);
        EXPECT_EQ(node.AsLong(), c.asLong);
        EXPECT_DOUBLE_EQ(node.AsDouble(), c.asDouble);
        EXPECT_EQ(node.AsBool(), c.truth);
        // Follows from the type, so the table needs no columns for it. JSON null exists and is
        // null; a missing node is null without existing.
        EXPECT_EQ(node.Exists(), c.type != Type::Missing);
        EXPECT_EQ(node.IsNull(), c.type == Type::Missing || c.type == Type::Null);
    }
}

// Keys come back as written, z before a, not sorted. Scalars count no children, and an array has
// no keys.
TEST(JsonNode, ContainersListKeysAndMembersInDocumentOrder) {
    const JsonNode root = JsonNode::Parse(R"({"z": 1, "a": [3, 4], "m": {}})");
    EXPECT_EQ(root.Count(), 3);
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_TRUE(root.HasKey("m"));
    EXPECT_FALSE(root.HasKey("q"));
    EXPECT_EQ(root["a"].Count(), 2);
    EXPECT_EQ(root["a"].Children()[1].AsInt(), 4);
    EXPECT_EQ(root["z"].Count(), 0);
    EXPECT_TRUE(root["a"].Keys().empty());
    // A repeated key keeps its first position and its last value.
    const JsonNode dup = JsonNode::Parse(R"({"k": 1, "j": 2, "k": 3})");
    EXPECT_EQ(dup.Count(), 2);
    EXPECT_EQ(dup["k"].AsInt(), 3);
    // Position 0 is still "k", now with the later value 3.
    EXPECT_EQ(dup[0].AsInt(), 3);
}

// Numbers are kept as text, so 12.50 does not shrink to 12.5, and an integer of 30 digits survives
// though it fits no built-in integer type. Objects keep their member order as well.
TEST(JsonNode, DumpWritesNumbersAsServed) {
    const std::string text =
        R"({"price":12.50,"exp":1.5E3,"big":123456789012345678901234567890,"s":"a\"b\n","fa":"سکه",)"
        R"("l":[true,false,null,{}],"o":{"b":1,"a":2}})";
    EXPECT_EQ(JsonNode::Parse(text).Dump(), text);
    // A missing node has no JSON form of its own and is written as null.
    EXPECT_EQ(JsonNode().Dump(), "null");
}

TEST(JsonNode, MalformedTextGivesTheMissingNode) {
    // The brackets are balanced, so the only thing wrong with this text is one level of nesting
    // too many.
    const std::string deep =
        std::string(JsonNode::kMaxDepth + 1, '[') + std::string(JsonNode::kMaxDepth + 1, ']');
    const std::string cases[] = {"",          "   ",      "{",           "[1,]",
                                 R"({"a":})", "nul",      "{} trailing", R"({"a" 1})",
                                 "'single'",  "\"\xff\"", deep};
    for (const auto& text : cases) {
        // Shortened because the deeply nested case would flood the failure message.
        SCOPED_TRACE(text.substr(0, 20));
        std::string error;
        // TryParse reports the failure with a message, while Parse turns the same failure into a
        // missing node.
        EXPECT_FALSE(JsonNode::TryParse(text, &error).has_value());
        EXPECT_FALSE(error.empty());
        const JsonNode node = JsonNode::Parse(text);
        EXPECT_TRUE(node.IsMissing());
        // Reads can be chained through a failed parse and end in 0, without a check at each step.
        EXPECT_EQ(node["any"][0].AsInt(), 0);
    }
    // Nesting right at the limit still parses.
    const std::string limit =
        std::string(JsonNode::kMaxDepth, '[') + std::string(JsonNode::kMaxDepth, ']');
    EXPECT_TRUE(JsonNode::TryParse(limit).has_value());
    // Scalars are documents too.
    EXPECT_EQ(JsonNode::Parse("7.25").AsString(), "7.25");
    EXPECT_TRUE(JsonNode::Parse("null").IsJsonNull());
}

// A copy, or a node taken out of a tree, can be changed without affecting the tree it came from.
TEST(JsonNode, SettersCopyOnWrite) {
    const JsonNode original = JsonNode::Parse(R"({"a": {"b": 1}, "l": [1]})");
    JsonNode copy = original;
    // Replacing "a" keeps its first place; "new" goes to the end. Set returns the node, so calls
    // can be chained.
    copy.Set("a", JsonNode::FromString("replaced")).Set("new", JsonNode::FromInt(5));
    // The list came from the original, yet adding to it leaves the original's "l" as [1].
    JsonNode list = original["l"];
    list.Add(JsonNode::FromBool(true));

    EXPECT_EQ(original.Dump(), R"({"a":{"b":1},"l":[1]})");
    EXPECT_EQ(copy.Dump(), R"({"a":"replaced","l":[1],"new":5})");
    EXPECT_EQ(list.Dump(), "[1,true]");

    // Setting on a scalar or the missing node turns it into a container.
    JsonNode built;
    built.Set("n", JsonNode::FromDouble(0.5)).Set("x", JsonNode::Null());
    JsonNode arr = JsonNode::FromInt(1);
    // The former value 1 is dropped, not kept as the first element: the result holds just the
    // empty array.
    arr.Add(JsonNode::Array());
    EXPECT_EQ(built.Dump(), R"({"n":0.5,"x":null})");
    EXPECT_EQ(arr.Dump(), "[[]]");
    // JSON has no notation for infinity, so it becomes null.
    EXPECT_TRUE(JsonNode::FromDouble(std::numeric_limits<double>::infinity()).IsJsonNull());
}

TEST(JsonNode, ConvertsToAndFromNlohmann) {
    const auto json = nlohmann::json::parse(R"({"a":[1,2.5,"x"],"b":null,"c":true})");
    const JsonNode node = JsonNode::FromJson(json);
    EXPECT_EQ(node["a"][1].AsDouble(), 2.5);
    EXPECT_TRUE(node["b"].IsJsonNull());
    EXPECT_EQ(node.ToJson(), json);
    // Missing turns into null here, so the difference between the two is lost in the conversion.
    EXPECT_TRUE(JsonNode().ToJson().is_null());
}

}  // namespace
