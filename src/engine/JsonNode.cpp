/*
 * Parses JSON text into a tree of shared nodes, reads values out of it leniently and writes it
 * back as text. TryParse feeds nlohmann's SAX events to JsonNodeBuilder, which hangs each value on
 * the innermost open container; numbers are stored as text and converted only when a numeric read
 * asks for it. Reads copy handles, not contents, and a null data_ stands for the missing node.
 * Changes go through Mutable, which makes sure that the Data about to be written belongs to this
 * handle alone.
 */
#include "engine/JsonNode.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

// One node's payload, shared by the handles that point to it. For an object, items and keys run in
// parallel and index maps each key to its position, so an added member must go into all three; an
// array uses items alone.
struct JsonNode::Data {
    Type type = Type::Null;
    bool boolean = false;
    std::string text;               // string value, or a number as served
    std::vector<JsonNode> items;    // array elements, or object values in document order
    std::vector<std::string> keys;  // object keys, parallel to items
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::size_t, std::less<>> index;  // object key -> position
};

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The result is a view into the caller's characters, so it must not outlive them.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Accepts decimal number text only (no hex, inf or nan), with an optional sign.
std::optional<double> ParseDouble(std::string_view s) {
    s = Trim(s);
    // from_chars does not accept a leading '+', so it is taken off here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    // from_chars would also read words such as "inf" and "nan"; this character check turns them
    // away first.
    for (char c : s) {
        const bool ok =
            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+';
        if (!ok) return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "1.5.2" passes the character check, but parsing stops at the
    // second point and the text is rejected.
    if (end != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // Overflow or underflow: keep the sign and magnitude class.
        const bool negative = s.front() == '-';
        const auto exponent = s.find_first_of("eE");
        const bool tiny =
            exponent != std::string_view::npos && exponent + 1 < s.size() && s[exponent + 1] == '-';
        if (tiny) return negative ? -0.0 : 0.0;
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (ec != std::errc()) return std::nullopt;
    return value;
}

// Cuts toward zero and clamps, so -2.9 gives -2 and 3e9 gives the largest 32-bit int. NaN gives 0.
template <class Int>
Int ClampToInt(double d) {
    if (std::isnan(d)) return 0;
    d = std::trunc(d);
    if (d <= static_cast<double>(std::numeric_limits<Int>::min())) {
        return std::numeric_limits<Int>::min();
    }
    // The largest int64 rounds up to 2^63 as a double, one past the range. Testing with >= catches
    // that value before the cast, which would be undefined for it.
    if (d >= static_cast<double>(std::numeric_limits<Int>::max())) {
        return std::numeric_limits<Int>::max();
    }
    return static_cast<Int>(d);
}

// Tries an exact integer read first and falls back to double for the rest. "9007199254740993"
// stays exact, though a double cannot hold it; "12.50" goes through ParseDouble and gives 12;
// "12abc" fails both ways and gives 0.
template <class Int>
Int ReadInteger(std::string_view s) {
    std::string_view t = Trim(s);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // Whole numbers are read exactly, without a trip through double.
    if (!t.empty() && t.find_first_of(".eE") == std::string_view::npos) {
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // A whole number too long for int64 fails here with an out-of-range code, and the fallback
        // then clamps it to the limit of Int.
        if (ec == std::errc() && end == t.data() + t.size()) {
            if (v < std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
            if (v > std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
            return static_cast<Int>(v);
        }
    }
    const auto d = ParseDouble(s);
    return d ? ClampToInt<Int>(*d) : 0;
}

bool EqualsFalseIgnoringCase(std::string_view s) {
    constexpr std::string_view kFalse = "false";
    if (s.size() != kFalse.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kFalse[i]) return false;
    }
    return true;
}

// Lets nlohmann do the quoting and escaping; the replace handler turns invalid UTF-8 into the
// replacement character, where the default would throw.
void AppendQuoted(std::string& out, const std::string& s) {
    out += nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Builds the node tree from nlohmann's SAX events, keeping the text of every number.
struct JsonNodeBuilder : nlohmann::json_sax<nlohmann::json> {
    using Data = JsonNode::Data;
    using Type = JsonNode::Type;

    JsonNode root;
    bool haveRoot = false;
    // Open containers, outermost first. The tree under root owns them; a growing items vector
    // moves only the handles, so these raw pointers stay valid.
    std::vector<Data*> stack;
    // Set by key() and used up by the next Put, be it for a scalar or a container.
    std::string pendingKey;
    std::string error;

    static std::shared_ptr<Data> Make(Type type) {
        auto d = std::make_shared<Data>();
        d->type = type;
        return d;
    }

    // Hangs a node on the innermost open container, or makes it the root when none is open. A
    // repeated key keeps its first position: {"a":1,"b":2,"a":3} ends with keys a, b and values 3,
    // 2.
    bool Put(std::shared_ptr<Data> d) {
        JsonNode node(std::move(d));
        if (stack.empty()) {
            root = std::move(node);
            haveRoot = true;
            return true;
        }
        Data& parent = *stack.back();
        if (parent.type == Type::Array) {
            parent.items.push_back(std::move(node));
        } else if (auto it = parent.index.find(pendingKey); it != parent.index.end()) {
            parent.items[it->second] = std::move(node);  // a repeated key: the last one wins
        } else {
            // The position is items.size() before the push, and the key is copied here because the
            // next line moves it away.
            parent.index.emplace(pendingKey, parent.items.size());
            parent.keys.push_back(std::move(pendingKey));
            parent.items.push_back(std::move(node));
        }
        pendingKey.clear();
        return true;
    }

    bool Scalar(Type type, std::string text, bool b = false) {
        auto d = Make(type);
        d->text = std::move(text);
        d->boolean = b;
        return Put(std::move(d));
    }

    bool Open(Type type) {
        // With a limit of 512 the 513th nested container is refused, and returning false stops the
        // parse.
        if (static_cast<int>(stack.size()) >= JsonNode::kMaxDepth) {
            error = "nesting deeper than " + std::to_string(JsonNode::kMaxDepth);
            return false;
        }
        auto d = Make(type);
        Data* raw = d.get();
        // The container is attached to its parent before it goes on the stack; the other way
        // round, Put would place it inside itself.
        Put(std::move(d));
        stack.push_back(raw);
        return true;
    }

    bool Close() {
        stack.pop_back();
        return true;
    }

    bool null() override { return Scalar(Type::Null, {}); }
    bool boolean(bool val) override { return Scalar(Type::Bool, {}, val); }
    bool number_integer(number_integer_t val) override {
        return Scalar(Type::Number, std::to_string(val));
    }
    bool number_unsigned(number_unsigned_t val) override {
        return Scalar(Type::Number, std::to_string(val));
    }
    // s is the number as written in the source, so it is stored and the converted value is
    // ignored.
    bool number_float(number_float_t, const string_t& s) override {
        return Scalar(Type::Number, s);
    }
    bool string(string_t& val) override { return Scalar(Type::String, std::move(val)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return Open(Type::Object); }
    bool key(string_t& val) override {
        pendingKey = std::move(val);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Type::Array); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        error = ex.what();
        return false;
    }
};

// Runs the parse with exceptions turned into an error text. A failed parse may leave a half-built
// tree in the builder, which is dropped with it.
std::optional<JsonNode> JsonNode::TryParse(std::string_view text, std::string* error) {
    JsonNodeBuilder builder;
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& ex) {
        builder.error = ex.what();
    }
    if (!ok || !builder.haveRoot || !builder.stack.empty()) {
        if (error) {
            // nlohmann quotes the text it last read; that may be part of a token, so drop it.
            std::string message = builder.error.empty() ? "malformed JSON" : builder.error;
            if (const auto cut = message.find("; last read"); cut != std::string::npos) {
                message.erase(cut);
            }
            *error = std::move(message);
        }
        return std::nullopt;
    }
    return std::move(builder.root);
}

JsonNode JsonNode::Parse(std::string_view text) {
    std::string error;
    if (auto node = TryParse(text, &error)) return std::move(*node);
    // Logs the size and the reason, not the document itself.
    log().warn("JSON parse failed ({} bytes): {}", text.size(), error);
    return JsonNode();
}

// Unlike the default-constructed missing node, this one has a Data, so Exists() is true for it.
JsonNode JsonNode::Null() {
    return JsonNode(JsonNodeBuilder::Make(Type::Null));
}
JsonNode JsonNode::Object() {
    return JsonNode(JsonNodeBuilder::Make(Type::Object));
}
JsonNode JsonNode::Array() {
    return JsonNode(JsonNodeBuilder::Make(Type::Array));
}

JsonNode JsonNode::FromBool(bool value) {
    auto d = JsonNodeBuilder::Make(Type::Bool);
    d->boolean = value;
    return JsonNode(std::move(d));
}

JsonNode JsonNode::FromString(std::string value) {
    auto d = JsonNodeBuilder::Make(Type::String);
    d->text = std::move(value);
    return JsonNode(std::move(d));
}

JsonNode JsonNode::FromInt(std::int64_t value) {
    auto d = JsonNodeBuilder::Make(Type::Number);
    d->text = std::to_string(value);
    return JsonNode(std::move(d));
}

JsonNode JsonNode::FromDouble(double value) {
    if (!std::isfinite(value)) return Null();  // JSON has no inf or nan
    auto d = JsonNodeBuilder::Make(Type::Number);
    // nlohmann writes a whole double with a fraction, so 2 is stored as "2.0".
    d->text = nlohmann::json(value).dump();
    return JsonNode(std::move(d));
}

// A tree nested deeper than kMaxDepth fails in Parse and comes back as the missing node.
JsonNode JsonNode::FromJson(const nlohmann::json& json) {
    // nlohmann's own dump keeps every number exact enough to re-read; parse it for the tree.
    return Parse(json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Goes through text, so nlohmann picks its own number types and "12.50" becomes the double 12.5.
// With exceptions off, a failed parse gives a discarded value instead of throwing.
nlohmann::json JsonNode::ToJson() const {
    if (IsMissing()) return nlohmann::json();
    return nlohmann::json::parse(Dump(), nullptr, false);
}

JsonNode::Type JsonNode::type() const {
    return data_ ? data_->type : Type::Missing;
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!IsObject()) return JsonNode();
    const auto it = data_->index.find(key);
    // Returns a second handle to the same Data, without copying the subtree.
    return it == data_->index.end() ? JsonNode() : data_->items[it->second];
}

JsonNode JsonNode::operator[](int index) const {
    if (!IsArray() && !IsObject()) return JsonNode();
    if (index < 0 || static_cast<std::size_t>(index) >= data_->items.size()) return JsonNode();
    return data_->items[static_cast<std::size_t>(index)];
}

bool JsonNode::HasKey(std::string_view key) const {
    return IsObject() && data_->index.find(key) != data_->index.end();
}

int JsonNode::Count() const {
    if (!IsArray() && !IsObject()) return 0;
    return static_cast<int>(data_->items.size());
}

std::vector<std::string> JsonNode::Keys() const {
    return IsObject() ? data_->keys : std::vector<std::string>{};
}

// The vector is a copy of the handles, so the caller may change this node while looping over it.
std::vector<JsonNode> JsonNode::Children() const {
    return IsArray() || IsObject() ? data_->items : std::vector<JsonNode>{};
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> out;
    if (!IsObject()) return out;
    out.reserve(data_->items.size());
    for (std::size_t i = 0; i < data_->items.size(); ++i) {
        out.emplace_back(data_->keys[i], data_->items[i]);
    }
    return out;
}

std::string JsonNode::AsString() const {
    switch (type()) {
        case Type::String:
        case Type::Number:
            return data_->text;
        case Type::Bool:
            return data_->boolean ? "true" : "false";
        case Type::Null:
            return "null";
        default:
            return {};
    }
}

int JsonNode::AsInt() const {
    return IsNumber() || IsString() ? ReadInteger<int>(data_->text) : 0;
}

std::int64_t JsonNode::AsLong() const {
    return IsNumber() || IsString() ? ReadInteger<std::int64_t>(data_->text) : 0;
}

double JsonNode::AsDouble() const {
    if (!IsNumber() && !IsString()) return 0;
    return ParseDouble(data_->text).value_or(0.0);
}

float JsonNode::AsFloat() const {
    const double d = AsDouble();
    // Converting a double beyond float's range is undefined, so 1e39 becomes infinity here before
    // the cast is reached.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < std::numeric_limits<float>::lowest()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

bool JsonNode::AsBool() const {
    switch (type()) {
        case Type::Bool:
            return data_->boolean;
        case Type::Number:
            return true;
        case Type::String: {
            // Spaces around the word are ignored: " FALSE " reads as false and so does a string of
            // spaces, while "0" reads as true.
            const std::string_view t = Trim(data_->text);
            return !t.empty() && !EqualsFalseIgnoringCase(t);
        }
        case Type::Array:
        case Type::Object:
            return !data_->items.empty();
        default:
            return false;
    }
}

namespace {

// Recurses once per nesting level. A missing child is written as null, so later array elements
// keep their positions and an object stays valid JSON.
void DumpInto(std::string& out, const JsonNode& node) {
    switch (node.type()) {
        case JsonNode::Type::Missing:
        case JsonNode::Type::Null:
            out += "null";
            return;
        case JsonNode::Type::Bool:
            out += node.AsBool() ? "true" : "false";
            return;
        case JsonNode::Type::Number:
            // The stored text goes out without quotes, just as it was kept.
            out += node.AsString();
            return;
        case JsonNode::Type::String:
            AppendQuoted(out, node.AsString());
            return;
        case JsonNode::Type::Array: {
            out += '[';
            bool first = true;
            for (const auto& child : node.Children()) {
                if (!first) out += ',';
                first = false;
                DumpInto(out, child);
            }
            out += ']';
            return;
        }
        case JsonNode::Type::Object: {
            out += '{';
            bool first = true;
            for (const auto& [key, child] : node.Members()) {
                if (!first) out += ',';
                first = false;
                AppendQuoted(out, key);
                out += ':';
                DumpInto(out, child);
            }
            out += '}';
            return;
        }
    }
}

}  // namespace

std::string JsonNode::Dump() const {
    std::string out;
    DumpInto(out, *this);
    return out;
}

// Gives a Data that may be written in place. A node of another type gets a fresh, empty one, and a
// shared one is copied first, so other handles go on seeing the old contents.
JsonNode::Data& JsonNode::Mutable(Type as) {
    if (type() != as) {
        data_ = JsonNodeBuilder::Make(as);
    } else if (data_.use_count() > 1) {
        data_ = std::make_shared<Data>(*data_);  // children are shared handles: a shallow copy
    }
    return *data_;
}

// value is its own handle, taken before Mutable runs. Setting a node as a member of itself
// therefore forces a copy and stores the old contents, not a cycle.
JsonNode& JsonNode::Set(std::string_view key, JsonNode value) {
    Data& d = Mutable(Type::Object);
    if (auto it = d.index.find(key); it != d.index.end()) {
        d.items[it->second] = std::move(value);
    } else {
        // As in the builder, the index entry takes items.size() before the push.
        d.index.emplace(std::string(key), d.items.size());
        d.keys.emplace_back(key);
        d.items.push_back(std::move(value));
    }
    return *this;
}

JsonNode& JsonNode::Add(JsonNode value) {
    Mutable(Type::Array).items.push_back(std::move(value));
    return *this;
}

}  // namespace engine
