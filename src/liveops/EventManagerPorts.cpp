/*
 * Carries the event screens' server calls, refetches and picture loads, and reads loosely typed
 * values out of JSON replies. Each port uses its hook when one is set and otherwise goes to the
 * session manager or the asset catalogue. The eventjson readers turn missing or badly typed values
 * into null, empty, zero or no value instead of throwing, so screens can read a partial reply.
 * Picture loads are numbered per image so that a slow older load cannot replace a newer one.
 */
#include "liveops/EventManagerPorts.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "core/NakamaSessionManager.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"

namespace forest {

using json = nlohmann::json;

EventPorts& EventPorts::Current() {
    static EventPorts ports;
    return ports;
}

// Failures reach the caller as exceptions, a missing session manager included, so callers wrap the
// co_await in a try. A dropped session is authenticated again before the request is sent.
engine::Task<json> EventPorts::Call(std::string id, std::string payload) {
    if (rpc) co_return co_await rpc(std::move(id), std::move(payload));
    auto* session = NakamaSessionManager::Instance();
    if (session == nullptr) throw std::runtime_error(id + ": no session manager");
    if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
    co_return co_await session->RpcJson(std::move(id), std::move(payload));
}

engine::Task<engine::SpritePtr> EventPorts::Sprite(std::string address) {
    if (spriteSource) return spriteSource(std::move(address));
    return engine::AssetCatalogue::LoadSpriteAsync(address);
}

// Starts the read and returns without waiting for the reply.
void EventPorts::Refetch(EventRefetch which) {
    if (refetch) return refetch(which);
    auto* session = NakamaSessionManager::Instance();
    if (session == nullptr) {
        engine::log().warn("event refetch: no session manager");
        return;
    }
    switch (which) {
        case EventRefetch::WinLadder:
            engine::Forget(session->GetEventAfterGame());
            break;
        case EventRefetch::ItemCollectionClaim:
            engine::Forget(session->GetEventClimeVer2());
            break;
        case EventRefetch::ItemCollectionAfterGame:
            engine::Forget(session->GetEventAfterGameVer2());
            break;
        case EventRefetch::MissionAfterReward:
            engine::Forget(session->GetMissionAfterReward());
            break;
        case EventRefetch::NewMission:
            engine::Forget(session->SetNewMission());
            break;
    }
}

namespace eventjson {

const json& Member(const json& object, const char* key) {
    // Being static, the null can be returned by reference. A found member is a reference into the
    // caller's object, which must outlive it.
    static const json kNull;
    if (!object.is_object()) return kNull;
    auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

std::string Text(const json& object, const char* key) {
    const json& value = Member(object, key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return {};
    // Other types come back as their JSON text, so the number 5 gives "5".
    return value.dump();
}

std::optional<std::int64_t> Whole(const json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Accepts 12.0 and refuses 12.5. The bound stays below 2^53, up to which a double holds
        // each whole number exactly.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return static_cast<std::int64_t>(d);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    std::int64_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    // The whole string must be digits with an optional minus: "12" gives 12, while "12a", "+12"
    // and "" give no value.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

std::int32_t Int(const json& object, const char* key) {
    const json& value = Member(object, key);
    // Stricter than Whole: the string "5" gives 0 here. So does a number outside 32 bits, such as
    // 3000000000, instead of being cut down.
    if (!value.is_number()) return 0;
    const auto n = Whole(value);
    if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
        *n > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(*n);
}

double Number(const json& object, const char* key) {
    const json& value = Member(object, key);
    return value.is_number() ? value.get<double>() : 0;
}

}  // namespace eventjson

namespace {

// Maps an image's id to the number of its newest load; entries exist only while that load is under
// way.
std::unordered_map<std::uint64_t, std::uint64_t>& LatestLoads() {
    static std::unordered_map<std::uint64_t, std::uint64_t> latest;
    return latest;
}

engine::Task<void> RunLoad(engine::Ref<engine::Image> image, std::string address) {
    const std::uint64_t target = image.Id();
    static std::uint64_t nextRequest = 0;
    const std::uint64_t request = ++nextRequest;
    LatestLoads()[target] = request;
    engine::SpritePtr sprite;
    try {
        sprite = co_await EventPorts::Current().Sprite(address);
    } catch (const std::exception& e) {
        engine::log().warn("picture {} failed to load: {}", address, e.what());
    }
    // Looked up afresh because other loads may have changed the map during the wait. If loads 1
    // and 2 target the same image and 2 ends first, it sets its picture and erases the entry; load
    // 1 then finds nothing and stops.
    auto latest = LatestLoads().find(target);
    if (latest == LatestLoads().end() || latest->second != request) co_return;
    LatestLoads().erase(latest);
    if (!sprite) {
        engine::log().warn("picture {} is not in the catalogue", address);
        co_return;
    }
    if (auto* target_image = image.TryGet()) target_image->SetSprite(std::move(sprite));
}

}  // namespace

void LoadEventPicture(engine::Ref<engine::Image> image, std::string address) {
    if (!image.TryGet()) return;
    engine::Forget(RunLoad(std::move(image), std::move(address)));
}

}  // namespace forest
