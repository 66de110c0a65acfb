#pragma once
// What the event screens need of the floors beside and above them, reached through slots the
// app's scene wiring fills: the item cards named in rewards and grants, the prize wheels, event
// matchmaking, the server calls, the picture source and the refetches. An empty slot skips its
// call (logged where it matters). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/Task.h"

namespace forest {

// Reward kinds of a reward code; `Other` is any kind this client does not know.
enum class RewardKind { Other, Spine, Gold, Pet, Dice, Suit };

// Which screen a wheel or a refetch belongs to.
enum class EventScreenId { WinLadder, ItemCollection, Mission };

// The server's refetches of an event or the mission.
enum class EventRefetch {
    WinLadder,
    ItemCollectionClaim,
    ItemCollectionAfterGame,
    MissionAfterReward,
    NewMission
};

struct EventPorts {
    // The picture address of the first card of the kind (Pet, Dice, Suit) with that item name;
    // nullopt when no card has it.
    std::function<std::optional<std::string>(RewardKind kind, const std::string& name)> cardPicture;
    // Applies an inventory count to the first card of the kind with that name; false when none.
    std::function<bool(RewardKind kind, const std::string& name, int sum)> grantCard;
    // The screen's wheel learns its prize and turns; or its request failed.
    std::function<void(EventScreenId wheel, int rewarded)> wheelTurn;
    std::function<void(EventScreenId wheel)> wheelFailed;
    // Matchmaking at an event table.
    std::function<void(const std::string& table)> matchMakerEvent;
    // One RPC, the reply parsed; throws on a failed call or an unparsable reply. Unset: the
    // session's client, logging in again first when the session has lapsed.
    std::function<engine::Task<nlohmann::json>(std::string id, std::string payload)> rpc;
    // Where pictures come from. Unset: the asset catalogue.
    std::function<engine::Task<engine::SpritePtr>(std::string address)> spriteSource;
    // Unset: the session manager's refetch.
    std::function<void(EventRefetch which)> refetch;

    static EventPorts& Current();
    engine::Task<nlohmann::json> Call(std::string id, std::string payload);
    engine::Task<engine::SpritePtr> Sprite(std::string address);
    void Refetch(EventRefetch which);
};

namespace eventjson {

// A member of an object, or null when the value is no object or lacks it.
const nlohmann::json& Member(const nlohmann::json& object, const char* key);
// A member as text: a string as it stands, a number as written, "" for missing or null.
std::string Text(const nlohmann::json& object, const char* key);
// A whole-number member; 0 when missing or not a whole number that fits.
std::int32_t Int(const nlohmann::json& object, const char* key);
// A numeric member; 0 when missing or not a number.
double Number(const nlohmann::json& object, const char* key);
// A whole number written as a number or as decimal text; nullopt otherwise.
std::optional<std::int64_t> Whole(const nlohmann::json& value);

}  // namespace eventjson

// Loads a picture into an image; when one image gets several loads, the latest request decides.
// A picture that does not load leaves the image as it was.
void LoadEventPicture(engine::Ref<engine::Image> image, std::string address);

}  // namespace forest
