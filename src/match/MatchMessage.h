#pragma once

// Codec of the match-state bodies: every record describes its members once, in JSON order, through
// a static Fields() list, and Parse/ToJson walk that list.
//
// Reading (Parse) is strict about shape and lenient about content:
// - the body must be one JSON object; member names match fields exactly (case-sensitive); members
//   without a field are skipped whatever they hold (but a number beyond a double's range is an
//   error anywhere); fields without a member keep their zero value; a member name that stands
//   twice in the body (known or not, escapes decoded) is an error;
// - an int field takes only a JSON integer within 32 bits: 3.0, 1e2, 2147483648, true, "3" or null
//   are parse errors; a bool takes only true/false (null is an error); a float takes any JSON
//   number that fits a 32-bit float (null is an error);
// - a text field takes a JSON string; null reads as absent text;
// - a list field takes an array of its element type; null reads as an absent list, [] as an empty
//   one; a null or mistyped element is an error; byte elements must be 0..255;
// - escapes are decoded, \uXXXX surrogate pairs included; a lone surrogate escape and invalid UTF-8
//   make the body a parse error, so every text that Parse returns is valid UTF-8.
// Every failure throws MatchParseError; a record is only returned when the whole body was read.
//
// Writing (ToJson): members in declaration order, no whitespace; absent text and lists are left
// out (never null); " \ LF CR TAB BS FF are escaped by letter, other control characters as \u00XX,
// everything else (Persian included) goes out as the UTF-8 it is, except that each byte that
// does not start a well-formed UTF-8 sequence goes out as U+FFFD (as the engine's decoder reads
// it), so Parse reads back whatever ToJson writes. A float that is not finite is written as null.
// ToJson never fails.
//
// Both run on any thread and keep no state.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace forest {

class MatchParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace match_codec {

enum class FieldKind : std::uint8_t { Int, Bool, Float, Text, IntList, TextList, ByteList };

// One member of a record's description: its JSON name and the member it maps to.
template <class T, class M>
struct Field {
    std::string_view name;
    M T::*member;
};

template <class T, class M>
constexpr Field<T, M> Member(std::string_view name, M T::*member) {
    return {name, member};
}

template <class M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, int>) {
        return FieldKind::Int;
    } else if constexpr (std::is_same_v<M, bool>) {
        return FieldKind::Bool;
    } else if constexpr (std::is_same_v<M, float>) {
        return FieldKind::Float;
    } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
        return FieldKind::Text;
    } else if constexpr (std::is_same_v<M, std::optional<std::vector<int>>>) {
        return FieldKind::IntList;
    } else if constexpr (std::is_same_v<M, std::optional<std::vector<std::string>>>) {
        return FieldKind::TextList;
    } else {
        static_assert(std::is_same_v<M, std::optional<std::vector<std::uint8_t>>>,
                      "a record field must be int, bool, float, optional text or optional list");
        return FieldKind::ByteList;
    }
}

// A field bound to one record instance; the codec proper works on these and is not a template.
struct FieldSlot {
    std::string_view name;
    FieldKind kind;
    void* target;
};

struct ConstFieldSlot {
    std::string_view name;
    FieldKind kind;
    const void* source;
};

// Fills the slots from `json`; on failure returns false with a reason in `error`. Never throws
// except for allocation failure.
bool ParseInto(std::string_view json, std::span<const FieldSlot> fields, std::string& error);

void WriteObject(std::span<const ConstFieldSlot> fields, std::string& out);

void AppendEscaped(std::string_view text, std::string& out);

template <class T>
auto BindSlots(T& record) {
    static_assert(std::tuple_size_v<decltype(T::Fields())> <= 64, "at most 64 fields a record");
    return std::apply(
        [&record](auto... field) {
            return std::array<FieldSlot, sizeof...(field)>{FieldSlot{
                field.name, KindOf<std::remove_cvref_t<decltype(record.*(field.member))>>(),
                static_cast<void*>(&(record.*(field.member)))}...};
        },
        T::Fields());
}

template <class T>
auto BindSlots(const T& record) {
    return std::apply(
        [&record](auto... field) {
            return std::array<ConstFieldSlot, sizeof...(field)>{ConstFieldSlot{
                field.name, KindOf<std::remove_cvref_t<decltype(record.*(field.member))>>(),
                static_cast<const void*>(&(record.*(field.member)))}...};
        },
        T::Fields());
}

}  // namespace match_codec

// A table has up to six seats, 0 to 5. The records carry one member a seat for some fields
// (`User1`..`User6` on the wire); their accessors by seat read them through SeatMember.
inline constexpr std::size_t kSeatCount = 6;

// The member of `seat` among the six members, first seat first; std::out_of_range past the last.
template <class R, class M>
decltype(auto) SeatMember(R& record, std::size_t seat, const std::array<M, kSeatCount>& members) {
    return record.*members.at(seat);
}

// Base of every record type T (T derives from MatchMessage<T>). No fields, nothing virtual.
template <class T>
class MatchMessage {
  public:
    // Reads one body; throws MatchParseError (see the rules at the top of this file).
    static T Parse(std::string_view json) {
        T record{};
        std::string error;
        if (!match_codec::ParseInto(json, match_codec::BindSlots(record), error)) {
            throw MatchParseError(error);
        }
        return record;
    }

    static std::string ToJson(const T& record) {
        std::string out;
        match_codec::WriteObject(match_codec::BindSlots(record), out);
        return out;
    }
};

}  // namespace forest
