#include "match/MatchMessage.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace forest::match_codec {
namespace {

using Json = nlohmann::json;

const char* KindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::Float:
            return "a number";
        case FieldKind::Text:
            return "a string";
        case FieldKind::IntList:
            return "an array of integers";
        case FieldKind::TextList:
            return "an array of strings";
        case FieldKind::ByteList:
            return "an array of bytes";
    }
    return "a value";
}

// Streams the parser's events straight into the bound fields. Depth 1 is the record object;
// depth 2 is the array of a list field. Anything nested under an unknown member is skipped.
class RecordReader {
  public:
    explicit RecordReader(std::span<const FieldSlot> fields) : fields_(fields) {}

    const std::string& error() const { return error_; }

    bool null() {
        if (Skipping()) return true;
        if (!InMember()) return InElement() ? Fail("null element") : NotObject();
        if (!field_) return true;
        switch (field_->kind) {
            case FieldKind::Text:
                As<std::optional<std::string>>() = std::nullopt;
                return true;
            case FieldKind::IntList:
                As<std::optional<std::vector<int>>>() = std::nullopt;
                return true;
            case FieldKind::TextList:
                As<std::optional<std::vector<std::string>>>() = std::nullopt;
                return true;
            case FieldKind::ByteList:
                As<std::optional<std::vector<std::uint8_t>>>() = std::nullopt;
                return true;
            default:
                return WrongType("null");
        }
    }

    bool boolean(bool value) {
        if (Skipping()) return true;
        if (InElement()) return WrongType("true/false element");
        if (!InMember()) return NotObject();
        if (!field_) return true;
        if (field_->kind != FieldKind::Bool) return WrongType("true/false");
        As<bool>() = value;
        return true;
    }

    bool number_integer(Json::number_integer_t value) {
        return Integer(value, static_cast<double>(value));
    }

    bool number_unsigned(Json::number_unsigned_t value) {
        // Beyond int64 only a float field can hold it; the clamp keeps int and byte fields failing.
        constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
        const auto clamped = value > static_cast<Json::number_unsigned_t>(kMax)
                                 ? kMax
                                 : static_cast<std::int64_t>(value);
        return Integer(clamped, static_cast<double>(value));
    }

    bool number_float(Json::number_float_t value, const std::string&) {
        if (Skipping()) return true;
        if (InElement()) return WrongType("non-integer element");
        if (!InMember()) return NotObject();
        if (!field_) return true;
        if (field_->kind == FieldKind::Int) return WrongType("a non-integer number");
        if (field_->kind != FieldKind::Float) return WrongType("a number");
        return StoreFloat(value);
    }

    bool string(std::string& value) {
        if (Skipping()) return true;
        if (InElement()) {
            if (field_->kind != FieldKind::TextList) return WrongType("string element");
            As<std::optional<std::vector<std::string>>>()->push_back(std::move(value));
            return true;
        }
        if (!InMember()) return NotObject();
        if (!field_) return true;
        if (field_->kind != FieldKind::Text) return WrongType("a string");
        As<std::optional<std::string>>() = std::move(value);
        return true;
    }

    bool binary(Json::binary_t&) { return Fail("binary value"); }

    bool start_object(std::size_t) {
        if (Skipping()) return Enter();
        if (depth_ == 0) return Enter();
        if (InElement()) return WrongType("object element");
        if (!field_) return StartSkip();
        return WrongType("an object");
    }

    bool key(std::string& name) {
        if (Skipping()) return true;
        field_ = Find(name);
        return true;
    }

    bool end_object() {
        --depth_;
        if (Skipping() && depth_ < skip_) skip_ = 0;
        return true;
    }

    bool start_array(std::size_t) {
        if (Skipping()) return Enter();
        if (InElement()) return WrongType("nested array");
        if (!InMember()) return NotObject();
        if (!field_) return StartSkip();
        switch (field_->kind) {
            case FieldKind::IntList:
                As<std::optional<std::vector<int>>>().emplace();
                break;
            case FieldKind::TextList:
                As<std::optional<std::vector<std::string>>>().emplace();
                break;
            case FieldKind::ByteList:
                As<std::optional<std::vector<std::uint8_t>>>().emplace();
                break;
            default:
                return WrongType("an array");
        }
        inList_ = true;
        return Enter();
    }

    bool end_array() {
        --depth_;
        if (Skipping()) {
            if (depth_ < skip_) skip_ = 0;
        } else {
            inList_ = false;
        }
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
        error_ = "malformed JSON near byte " + std::to_string(position);
        return false;
    }

  private:
    bool Skipping() const { return skip_ != 0; }
    bool InMember() const { return depth_ == 1; }
    bool InElement() const { return depth_ == 2 && inList_; }

    bool Enter() {
        ++depth_;
        return true;
    }

    bool StartSkip() {
        ++depth_;
        skip_ = depth_;
        return true;
    }

    template <class M>
    M& As() const {
        return *static_cast<M*>(field_->target);
    }

    const FieldSlot* Find(std::string_view name) const {
        for (const FieldSlot& slot : fields_) {
            if (slot.name == name) return &slot;
        }
        return nullptr;
    }

    bool Integer(std::int64_t value, double exact) {
        if (Skipping()) return true;
        if (InElement()) {
            if (field_->kind == FieldKind::IntList) {
                if (!FitsInt(value)) return OutOfRange();
                As<std::optional<std::vector<int>>>()->push_back(static_cast<int>(value));
                return true;
            }
            if (field_->kind == FieldKind::ByteList) {
                if (value < 0 || value > 255) return OutOfRange();
                As<std::optional<std::vector<std::uint8_t>>>()->push_back(
                    static_cast<std::uint8_t>(value));
                return true;
            }
            return WrongType("number element");
        }
        if (!InMember()) return NotObject();
        if (!field_) return true;
        if (field_->kind == FieldKind::Int) {
            if (!FitsInt(value)) return OutOfRange();
            As<int>() = static_cast<int>(value);
            return true;
        }
        if (field_->kind == FieldKind::Float) return StoreFloat(exact);
        return WrongType("a number");
    }

    static bool FitsInt(std::int64_t value) {
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
    }

    bool StoreFloat(double value) {
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            return OutOfRange();
        }
        As<float>() = static_cast<float>(value);
        return true;
    }

    bool NotObject() { return Fail("body is not a JSON object"); }

    bool OutOfRange() {
        return Fail("member \"" + std::string(field_->name) + "\": number out of range");
    }

    bool WrongType(const char* found) {
        return Fail("member \"" + std::string(field_->name) + "\": expected " +
                    KindName(field_->kind) + ", found " + found);
    }

    bool Fail(std::string reason) {
        error_ = std::move(reason);
        return false;
    }

    std::span<const FieldSlot> fields_;
    const FieldSlot* field_ = nullptr;
    int depth_ = 0;
    int skip_ = 0;
    bool inList_ = false;
    std::string error_;
};

void AppendInt(std::int64_t value, std::string& out) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendFloat(float value, std::string& out) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <class List, class Each>
void AppendList(const List& list, std::string& out, Each each) {
    out += '[';
    bool first = true;
    for (const auto& element : list) {
        if (!first) out += ',';
        first = false;
        each(element);
    }
    out += ']';
}

// Writes the member's value; returns false when the field is absent and the member is left out.
bool AppendValue(const ConstFieldSlot& slot, std::string& out, bool first) {
    auto member = [&] {
        if (!first) out += ',';
        out += '"';
        out += slot.name;
        out += "\":";
    };
    switch (slot.kind) {
        case FieldKind::Int:
            member();
            AppendInt(*static_cast<const int*>(slot.source), out);
            return true;
        case FieldKind::Bool:
            member();
            out += *static_cast<const bool*>(slot.source) ? "true" : "false";
            return true;
        case FieldKind::Float:
            member();
            AppendFloat(*static_cast<const float*>(slot.source), out);
            return true;
        case FieldKind::Text: {
            const auto& text = *static_cast<const std::optional<std::string>*>(slot.source);
            if (!text) return false;
            member();
            AppendEscaped(*text, out);
            return true;
        }
        case FieldKind::IntList: {
            const auto& list = *static_cast<const std::optional<std::vector<int>>*>(slot.source);
            if (!list) return false;
            member();
            AppendList(*list, out, [&out](int v) { AppendInt(v, out); });
            return true;
        }
        case FieldKind::TextList: {
            const auto& list =
                *static_cast<const std::optional<std::vector<std::string>>*>(slot.source);
            if (!list) return false;
            member();
            AppendList(*list, out, [&out](const std::string& v) { AppendEscaped(v, out); });
            return true;
        }
        case FieldKind::ByteList: {
            const auto& list =
                *static_cast<const std::optional<std::vector<std::uint8_t>>*>(slot.source);
            if (!list) return false;
            member();
            AppendList(*list, out, [&out](std::uint8_t v) { AppendInt(v, out); });
            return true;
        }
    }
    return false;
}

}  // namespace

bool ParseInto(std::string_view json, std::span<const FieldSlot> fields, std::string& error) {
    RecordReader reader(fields);
    const bool ok = Json::sax_parse(json.begin(), json.end(), &reader);
    if (!ok) error = reader.error().empty() ? "malformed JSON" : reader.error();
    return ok;
}

void WriteObject(std::span<const ConstFieldSlot> fields, std::string& out) {
    out.reserve(out.size() + 2 + fields.size() * 16);
    out += '{';
    bool first = true;
    for (const ConstFieldSlot& slot : fields) {
        if (AppendValue(slot, out, first)) first = false;
    }
    out += '}';
}

void AppendEscaped(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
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
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

}  // namespace forest::match_codec
