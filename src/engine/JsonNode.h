#pragma once
// A tolerant JSON node for reading server replies and stored JSON.
//
// Reading never fails: a missing member, an index out of range or a read of the wrong kind gives
// a missing node, which reads as 0, "" and false. Numbers keep the exact text the server wrote, so
// labels print them as served ("12.50" stays "12.50"). Nodes are cheap shared handles; setters copy
// on write, so a node read out of a tree never changes behind its reader's back.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonNode {
  public:
    enum class Type { Missing, Null, Bool, Number, String, Array, Object };

    // The missing node.
    JsonNode() = default;

    // Parses a JSON document. Malformed text (or nesting deeper than kMaxDepth) logs a warning and
    // gives the missing node.
    static JsonNode Parse(std::string_view text);
    // As Parse, but reports failure instead of logging it.
    static std::optional<JsonNode> TryParse(std::string_view text, std::string* error = nullptr);
    static constexpr int kMaxDepth = 512;

    static JsonNode Null();
    static JsonNode Object();
    static JsonNode Array();
    static JsonNode FromBool(bool value);
    static JsonNode FromString(std::string value);
    static JsonNode FromInt(std::int64_t value);
    static JsonNode FromDouble(double value);
    // Converts from/to nlohmann-json (a double from nlohmann is written with its shortest text).
    static JsonNode FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;

    Type type() const;
    // Exists: the member was there, even as JSON null. IsNull: missing or JSON null.
    bool Exists() const { return type() != Type::Missing; }
    bool IsMissing() const { return type() == Type::Missing; }
    bool IsNull() const { return type() == Type::Missing || type() == Type::Null; }
    bool IsJsonNull() const { return type() == Type::Null; }
    bool IsBool() const { return type() == Type::Bool; }
    bool IsNumber() const { return type() == Type::Number; }
    bool IsString() const { return type() == Type::String; }
    bool IsArray() const { return type() == Type::Array; }
    bool IsObject() const { return type() == Type::Object; }

    // Member by name (objects only).
    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JsonNode operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    // Element by position; for an object, its index-th member's value in document order.
    JsonNode operator[](int index) const;
    bool HasKey(std::string_view key) const;
    // Elements of an array or members of an object; 0 for anything else.
    int Count() const;
    std::vector<std::string> Keys() const;
    std::vector<JsonNode> Children() const;
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    // Text: a string as is; a number as served; "true"/"false"; JSON null gives "null"; missing,
    // arrays and objects give "".
    std::string AsString() const;
    // Numbers, and strings holding a number, read as numbers; the integer reads cut the fraction
    // off and clamp to their range. Anything else reads 0.
    int AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    // The truth value: true itself; a number (0 included); a string that is non-empty and not the
    // word "false" in any letter case; a non-empty array or object. Missing, JSON null, false, ""
    // and empty containers are false.
    bool AsBool() const;

    // Compact JSON text; numbers are written as served.
    std::string Dump() const;

    // Builders: Set adds or replaces a member (turning a non-object into an object), Add appends
    // an element (turning a non-array into an array).
    JsonNode& Set(std::string_view key, JsonNode value);
    JsonNode& Add(JsonNode value);

  private:
    struct Data;
    explicit JsonNode(std::shared_ptr<Data> data) : data_(std::move(data)) {}
    Data& Mutable(Type as);
    friend struct JsonNodeBuilder;

    std::shared_ptr<Data> data_;
};

}  // namespace engine
