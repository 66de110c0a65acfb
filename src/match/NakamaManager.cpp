/*
 * Connects the match hub to the realtime socket and loads avatar sprites. Received states arrive
 * on the socket's thread and are posted to the main thread, where the hub handles them if it still
 * exists; sends run as coroutines that report failure as false. The subscription is tracked
 * together with the socket it was made on, so sockets can be swapped while states are being
 * received. The avatar helpers turn an avatar string into an address or colour word and put loaded
 * sprites onto their targets, with the latest request for a target winning.
 */
#include "match/NakamaManager.h"

#include <array>
#include <exception>
#include <string_view>
#include <unordered_map>

#include "core/AvatarAddress.h"
#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "match/BackendMatchStateSocket.h"

namespace forest {

engine::Ref<NakamaManager> NakamaManager::Inst;

NakamaManager::NakamaManager() : core(MatchCoreLink::FromSession()), self_(this) {}

NakamaManager::~NakamaManager() {
    // Repeats what OnDestroy does, for a hub destroyed without it; a second call finds nothing
    // left to remove.
    UnsubscribeMatchStates();
}

void NakamaManager::Start() {
    Inst = self_;
}

void NakamaManager::OnDestroy() {
    UnsubscribeMatchStates();
    // Cleared only if it still names this hub, so a newer hub that has already registered itself
    // is kept.
    if (Inst == self_) Inst.Reset();
}

// ---- match connection --------------------------------------------------------------------

void NakamaManager::SetSocket(std::shared_ptr<MatchStateSocket> socket) {
    // Read before unsubscribing, which clears the answer; it decides whether the new socket is
    // subscribed in turn.
    const bool wasSubscribed = IsSubscribedToMatchStates();
    UnsubscribeMatchStates();
    socket_ = std::move(socket);
    if (wasSubscribed) SubscribeMatchStates();
}

void NakamaManager::SetSocket(std::shared_ptr<backend::Socket> socket) {
    // A null backend socket stays null instead of being wrapped, so the `!socket` checks in
    // SendBody and SubscribeMatchStates still work.
    SetSocket(socket ? std::make_shared<BackendMatchStateSocket>(std::move(socket))
                     : std::shared_ptr<MatchStateSocket>());
}

std::optional<std::string> NakamaManager::CurrentMatchId() const {
    if (!match) return std::nullopt;
    return match->matchId;
}

// ---- sends -------------------------------------------------------------------------------

engine::Task<bool> NakamaManager::SendBody(std::shared_ptr<MatchStateSocket> socket,
                                           std::optional<std::string> matchId, std::int64_t opCode,
                                           std::string body) {
    std::string reason;
    try {
        // Works on its own copies of the socket and match id, so a swap of either in the hub
        // during the await does not redirect this send, and the socket stays alive until it ends.
        if (!matchId) throw std::runtime_error("no current match");
        if (!socket) throw std::runtime_error("no realtime socket");
        co_await socket->SendMatchStateAsync(std::move(*matchId), opCode, std::move(body));
        co_return true;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
        reason = "unknown error";
    }
    engine::log().error("Error while sending match state: {}", reason);
    co_return false;
}

// ---- receive hand-off ----------------------------------------------------------------------

void NakamaManager::SubscribeMatchStates() {
    // Dropping the earlier handler first means that calling this twice leaves one subscription,
    // not two that would each hand off the same state.
    UnsubscribeMatchStates();
    if (!socket_) {
        engine::log().warn("Match states not subscribed: no realtime socket");
        return;
    }
    // The handler holds only the weak handle: it may still run on the socket thread while the
    // hub is being destroyed on the main thread.
    subscription_ = socket_->ReceivedMatchState().Add(
        [hub = self_](const backend::MatchState& state) { HandOff(hub, state); });
    // Kept apart from socket_ because the handler must be removed from the event it was added to.
    subscribedSocket_ = socket_;
}

void NakamaManager::UnsubscribeMatchStates() {
    if (subscribedSocket_ && subscription_) {
        subscribedSocket_->ReceivedMatchState().Remove(subscription_);
    }
    subscription_ = {};
    subscribedSocket_.reset();
}

void NakamaManager::GetEvenet(const backend::MatchState& state) {
    HandOff(self_, state);
}

void NakamaManager::HandOff(const engine::Ref<NakamaManager>& hub,
                            const backend::MatchState& state) {
    // The state is copied into the closure, since the reference belongs to the socket's callback
    // and the closure runs later. The hub is looked up again there because it may have been
    // destroyed in between.
    engine::MainThread::Post(hub, [hub, state] {
        if (NakamaManager* live = hub.TryGet()) live->GetEvenetExecutedOnTheMainThread(state);
    });
}

// ---- avatar helpers ------------------------------------------------------------------------

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kColours{{
    {"0", "Red"},
    {"1", "Blue"},
    {"2", "Yellow"},
    {"3", "Green"},
    {"4", "Purple"},
    {"5", "Black"},
}};

// Latest load request per target object (main thread only); the entry goes with that request.
std::unordered_map<std::uint64_t, std::uint64_t>& LatestLoads() {
    static std::unordered_map<std::uint64_t, std::uint64_t> latest;
    return latest;
}

// A function-local static is built on first use, so it is ready even if called during static
// initialisation.
NakamaManager::SpriteSource& SpriteSourceSlot() {
    static NakamaManager::SpriteSource source;
    return source;
}

template <class Target>
engine::Task<void> LoadOnto(engine::Ref<Target> target, std::string names) {
    const std::uint64_t targetId = target.Id();
    static std::uint64_t nextRequest = 0;
    const std::uint64_t request = ++nextRequest;
    // Recorded before the load starts, so an older load still in flight for this object is already
    // outdated. Each Target type has its own counter, which is enough because numbers are compared
    // only under the same object id.
    LatestLoads()[targetId] = request;

    engine::Task<engine::SpritePtr> load;
    if (const auto& source = SpriteSourceSlot()) {
        load = source(names);
    } else {
        load = engine::AssetCatalogue::LoadSpriteAsync(names);
    }
    engine::SpritePtr sprite = co_await load;

    auto latest = LatestLoads().find(targetId);
    // If requests 1 and 2 target one image and 2 finishes first, it removes the entry and 1 then
    // finds none; if 1 finishes first, it finds 2 recorded. Either way the older sprite is
    // dropped.
    if (latest == LatestLoads().end() || latest->second != request) co_return;
    // Erased before the sprite is set, so the entry is gone even if the next line throws.
    LatestLoads().erase(latest);
    target->SetSprite(std::move(sprite));  // throws MissingReference into the task when gone
}

}  // namespace

std::string NakamaManager::ChacraterString(const std::optional<std::string>& url) {
    return AvatarBodyAddress(url);
}

std::string NakamaManager::ChacraterNumber(const std::optional<std::string>& url) {
    if (!url) return "Red";
    // Strings shorter than two UTF-16 units are read as a colour digit: "3" gives "Green", while
    // "" and "7" match no entry and give "Red".
    if (AvatarUtf16Length(*url, 2) < 2) {
        for (const auto& [digit, word] : kColours) {
            if (*url == digit) return std::string(word);
        }
        return "Red";
    }
    // Longer strings are searched for a colour word, case-sensitively and in table order, so
    // "BlueRed" gives "Red" and so does "blue", which matches nothing.
    for (const auto& [digit, word] : kColours) {
        if (url->find(word) != std::string::npos) return std::string(word);
    }
    return "Red";
}

void NakamaManager::SetSpriteSource(SpriteSource source) {
    // An empty source brings back loading from the asset catalogue, as LoadOnto tests it on each
    // request.
    SpriteSourceSlot() = std::move(source);
}

engine::Task<void> NakamaManager::Load(engine::Ref<engine::Image> image, std::string names) {
    return LoadOnto(std::move(image), std::move(names));
}

engine::Task<void> NakamaManager::Load(engine::Ref<engine::SpriteRenderer> image,
                                       std::string names) {
    return LoadOnto(std::move(image), std::move(names));
}

}  // namespace forest
