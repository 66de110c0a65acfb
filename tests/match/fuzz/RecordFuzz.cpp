// Arbitrary bytes into every record parser, checked against a reference reading of the same body
// through nlohmann-json: the codec must accept exactly the bodies the reference accepts, yield
// the same record, and read its own output back unchanged. A body whose members repeat a name
// has no single reading and is refused by both.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "match/MatchMessageArray.h"
#include "match/MatchMessageBackToGame.h"
#include "match/MatchMessageBackToGamePing.h"
#include "match/MatchMessageBotInfo.h"
#include "match/MatchMessageEmoji.h"
#include "match/MatchMessageEmpty.h"
#include "match/MatchMessageGuess.h"
#include "match/MatchMessageMove.h"
#include "match/MatchMessageMoveBack.h"
#include "match/MatchMessageRank.h"
#include "match/MatchMessageStartGame.h"
#include "match/MatchMessageStartMatch.h"
#include "match/MatchMessageText.h"
#include "match/MatchMessageTurn.h"
#include "match/MatchMessageTurnBot.h"
#include "match/MatchMessageWining.h"
#include "match/MatchMessagekeyHandler.h"
#include "match/MessagePartyMatch.h"
#include "match/MessagePartySkins.h"
#include "match/MessagePartyUsers.h"
#include "match/MessageUse.h"

namespace {

using forest::match_codec::FieldKind;
using forest::match_codec::FieldSlot;
using Json = nlohmann::json;

// The library keeps non-negative integers as unsigned and negative ones as signed, so each form
// needs its own range check. A number written as 1.0, or one too big for 64 bits, is held as a
// float and is refused at the first line.
bool ReadInt(const Json& j, int& out) {
    if (!j.is_number_integer()) return false;
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        // Compared as unsigned 64-bit, before narrowing: 2147483647 passes and 2147483648 is
        // refused.
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    const auto v = j.get<std::int64_t>();
    // -2147483648 still fits and -2147483649 does not.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

// Reads a list that may be absent: null gives an empty optional, while [] gives a present list of
// no elements. The two must stay distinct because the written records are compared.
template <class E, class Each>
bool ReadList(const Json& j, std::optional<std::vector<E>>& out, Each each) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (!j.is_array()) return false;
    out.emplace();
    for (const Json& element : j) {
        E value{};
        // One bad element refuses the whole list. The part already read does no harm, since
        // Reference then drops the record.
        if (!each(element, value)) return false;
        out->push_back(std::move(value));
    }
    return true;
}

// slot.target is an untyped pointer into the record, and slot.kind alone says what it points to,
// so each cast here must match the member type bound for that kind.
bool ReadSlot(const Json& j, const FieldSlot& slot) {
    switch (slot.kind) {
        case FieldKind::Int:
            return ReadInt(j, *static_cast<int*>(slot.target));
        case FieldKind::Bool:
            // Only true and false count; 0, 1 and null are refused.
            if (!j.is_boolean()) return false;
            *static_cast<bool*>(slot.target) = j.get<bool>();
            return true;
        case FieldKind::Float: {
            if (!j.is_number()) return false;
            const double v = j.get<double>();
            // Tested as a double before narrowing, because converting a value outside float's
            // range is undefined. 1e39 is a fine double but is refused here. Whole numbers such as
            // 3 are accepted.
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
                return false;
            }
            *static_cast<float*>(slot.target) = static_cast<float>(v);
            return true;
        }
        case FieldKind::Text: {
            auto& text = *static_cast<std::optional<std::string>*>(slot.target);
            // Null clears the text and is accepted, whereas an empty string is kept as a present,
            // empty text.
            if (j.is_null()) {
                text.reset();
                return true;
            }
            if (!j.is_string()) return false;
            text = j.get<std::string>();
            return true;
        }
        case FieldKind::IntList:
            return ReadList(j, *static_cast<std::optional<std::vector<int>>*>(slot.target),
                            [](const Json& e, int& v) { return ReadInt(e, v); });
        case FieldKind::TextList:
            return ReadList(j, *static_cast<std::optional<std::vector<std::string>>*>(slot.target),
                            [](const Json& e, std::string& v) {
                                if (!e.is_string()) return false;
                                v = e.get<std::string>();
                                return true;
                            });
        // Bytes come as a JSON array of whole numbers: 0 and 255 pass, -1 and 256 refuse the list.
        case FieldKind::ByteList:
            return ReadList(j, *static_cast<std::optional<std::vector<std::uint8_t>>*>(slot.target),
                            [](const Json& e, std::uint8_t& v) {
                                int value = 0;
                                if (!ReadInt(e, value) || value < 0 || value > 255) return false;
                                v = static_cast<std::uint8_t>(value);
                                return true;
                            });
    }
    // Reached when the kind matches none of the cases, so a new FieldKind is refused until it gets
    // a reading here.
    return false;
}

// Builds the expected record from the codec's own slot table but with the library's values. A
// missing member leaves the field at its default, and members without a slot are ignored.
template <class T>
std::optional<T> Reference(const Json& body) {
    if (!body.is_object()) return std::nullopt;
    T record{};
    // The slots point into this record, so it must stay where it is until the loop is done.
    for (const FieldSlot& slot : forest::match_codec::BindSlots(record)) {
        auto member = body.find(std::string(slot.name));
        if (member != body.end() && !ReadSlot(*member, slot)) return std::nullopt;
    }
    return record;
}

// Compares in three steps: both sides accept or both refuse, both give the same record, and the
// written form survives another parse and write.
template <class T>
void Check(std::string_view body, const std::optional<Json>& reference) {
    std::optional<T> parsed;
    // MatchParseError is the one way to refuse. Any other exception leaves this function and ends
    // the run as a failure.
    try {
        parsed = T::Parse(body);
    } catch (const forest::MatchParseError&) {
    }
    const std::optional<T> expected = reference ? Reference<T>(*reference) : std::nullopt;
    // abort() works in builds without assertions too, and the fuzzer reports it together with the
    // input.
    if (parsed.has_value() != expected.has_value()) std::abort();
    if (!parsed) return;
    const std::string written = T::ToJson(*parsed);
    // Records are compared in written form, so the types need no equality operator.
    if (written != T::ToJson(*expected)) std::abort();
    try {
        if (T::ToJson(T::Parse(written)) != written) std::abort();
    } catch (const forest::MatchParseError&) {
        // Here a refusal is a failure, as the text came from the codec itself.
        std::abort();
    }
}

// Parses the reference once and shares it between the record types; it stays empty if the body is
// refused.
template <class... T>
void CheckAll(std::string_view body) {
    std::optional<Json> reference;
    // The reference stops at a NUL byte as if the text ended there; JSON allows none anywhere.
    if (body.find('\0') == std::string_view::npos) {
        std::unordered_set<std::string> names;
        bool repeated = false;
        auto top = [&](int depth, Json::parse_event_t event, Json& parsed) {
            if (event == Json::parse_event_t::key && depth == 1 &&
                !names.insert(parsed.get<std::string>()).second) {
                repeated = true;
            }
            return true;
        };
        // The final false turns exceptions off, so a malformed body comes back as a discarded
        // value.
        Json parsed = Json::parse(body.begin(), body.end(), top, false);
        if (!parsed.is_discarded() && !repeated) reference = std::move(parsed);
    }
    (Check<T>(body, reference), ...);
}

}  // namespace

// Entry point that the fuzzer calls once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace forest;
    // The size is passed along because the bytes are not NUL-terminated and may hold NULs; the
    // view copies nothing and lasts for this call.
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    CheckAll<MatchMessageEmpty, MatchMessageStartMatch, MatchMessageMove, MatchMessageGuess,
             MatchMessageEmoji, MatchMessageText, MatchMessageStartGame, MatchMessageMoveBack,
             MatchMessageTurn, MatchMessagekeyHandler, MatchMessageWining, MatchMessageArray,
             MatchMessageBackToGame, MatchMessageTurnBot, MatchMessageRank,
             MatchMessageBackToGamePing, MatchMessageBotInfo, MessagePartyUsers, MessagePartyMatch,
             MessagePartySkins, MessageUse>(body);
    return 0;
}
