/*
 * Loads sprites onto images and overlays, with a request number per target that settles which load
 * may write. Both Load overloads go through LoadOnto, which records its number, waits for the
 * sprite and writes only if that number is still the recorded one.
 */
#include "items/SkinSprites.h"

#include <cstdint>
#include <unordered_map>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"

namespace forest::skinsprites {

namespace {

std::unordered_map<std::uint64_t, std::uint64_t>& Latest() {
    static std::unordered_map<std::uint64_t, std::uint64_t> latest;
    return latest;
}

Source& SourceSlot() {
    static Source source;
    return source;
}

template <class Target>
engine::Task<Outcome> LoadOnto(engine::Ref<Target> target, std::string address) {
    if (!target) co_return Outcome::Missing;
    const std::uint64_t id = target.Id();
    static std::uint64_t nextRequest = 0;
    const std::uint64_t request = ++nextRequest;
    Latest()[id] = request;
    engine::SpritePtr sprite;
    // An empty address loads nothing and keeps the picture, yet it still supersedes an earlier
    // load for the same target.
    if (address.empty()) {
        sprite = nullptr;
    } else if (const auto& source = SourceSlot()) {
        sprite = co_await source(address);
    } else {
        sprite = co_await engine::AssetCatalogue::LoadSpriteAsync(address);
    }
    // Looked up again because other loads can run during the wait: if request 8 follows 7 on one
    // target, a late 7 finds 8 or no entry at all, and stops.
    auto latest = Latest().find(id);
    if (latest == Latest().end() || latest->second != request) co_return Outcome::Superseded;
    Latest().erase(latest);
    auto* live = target.TryGet();
    if (sprite == nullptr || live == nullptr) {
        engine::log().warn("sprite \"{}\" not loaded; the picture is kept", address);
        co_return Outcome::Missing;
    }
    live->SetSprite(std::move(sprite));
    co_return Outcome::Set;
}

}  // namespace

engine::Task<Outcome> Load(engine::Ref<engine::Image> target, std::string address) {
    return LoadOnto(std::move(target), std::move(address));
}

engine::Task<Outcome> Load(engine::Ref<engine::SpriteRenderer> target, std::string address) {
    return LoadOnto(std::move(target), std::move(address));
}

void Supersede(std::uint64_t targetId) {
    Latest().erase(targetId);
}

void SetSource(Source source) {
    SourceSlot() = std::move(source);
}

}  // namespace forest::skinsprites
