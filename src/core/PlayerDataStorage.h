/*
 * Defines a loader template that a concrete class completes with its collection, key, permissions
 * and type name. The one-argument load looks up the user id and forwards to the two-argument one,
 * which awaits the JSON text and converts it through the record's from_json. The text source is a
 * separate virtual method, so a subclass can replace it and keep the parsing and error handling.
 */
#pragma once
// The player record and its storage-object descriptor. Nothing in the client stores the record:
// a read sends no request, logs that nothing was found and yields none, so the profile panel that
// asks always gets none. `Icon` is a named sprite record the scene may fill. Main thread only.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/Task.h"

namespace forest {

// These defaults match the ones from_json uses for absent members, so a new record equals one read
// from an empty JSON object: level 1, no wins, no games.
struct PlayerData {
    int level = 1;
    int wins = 0;
    int gamesPlayed = 0;
};
// The JSON library finds this pair by argument-dependent lookup, so both must stay in the
// namespace of PlayerData.
void from_json(const nlohmann::json& j, PlayerData& d);
void to_json(nlohmann::json& j, const PlayerData& d);

// The numbers are the permission values of Nakama storage objects, so they must not be renumbered.
enum class StorageReadPermission { NoRead = 0, OwnerRead = 1, PublicRead = 2 };
enum class StorageWritePermission { NoWrite = 0, OwnerWrite = 1 };

struct Icon {
    std::string Name;
    std::string Sprite;  // sprite address
};

template <class T>
class DataStorage : public engine::Behaviour {
  public:
    virtual const std::string& StorageCollection() const = 0;
    virtual StorageWritePermission WritePermission() const = 0;
    virtual StorageReadPermission ReadPermission() const = 0;
    virtual std::string StorageKey(const T& record) const = 0;

    virtual engine::Task<std::optional<T>> LoadDataAsync(std::string key) {
        auto* session = NakamaSessionManager::Instance();
        std::string userId = session && session->Account ? session->Account->user.id : "";
        return LoadDataAsync(std::move(userId), std::move(key));
    }

    // The strings are taken by value because a coroutine can outlive its caller's arguments.
    virtual engine::Task<std::optional<T>> LoadDataAsync(std::string userId, std::string key) {
        const std::optional<std::string> text = co_await LoadDataJsonAsync(userId, key);
        if (!text) {
            engine::log().info("Couldn't retrieve data with key {}", key);
            co_return std::nullopt;
        }
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        // This catches text that is not JSON at all; valid JSON of the wrong shape gets past it
        // and fails in the conversion below.
        if (json.is_discarded()) {
            engine::log().warn("Couldn't retrieve data with key {}", key);
            co_return std::nullopt;
        }
        try {
            // Throws when a member has the wrong type, for example {"level": "3"} with a text
            // instead of a number; the caller then gets no record.
            co_return json.get<T>();
        } catch (const std::exception&) {
            engine::log().warn("Couldn't retrieve data with key {}", key);
            co_return std::nullopt;
        }
    }

    virtual engine::Task<std::optional<std::string>> LoadDataJsonAsync(std::string /*userId*/,
                                                                       std::string key) {
        try {
            engine::log().info("No {} data in {}.{} found for this user", TypeName(),
                               StorageCollection(), key);
        } catch (const std::exception& e) {
            engine::log().warn("An exception has occured while receiving user data: {}", e.what());
        }
        co_return std::nullopt;
    }

  protected:
    // The record type's name in the not-found line.
    virtual std::string TypeName() const = 0;
};

class PlayerDataStorage : public DataStorage<PlayerData> {
  public:
    const std::string& StorageCollection() const override;
    StorageWritePermission WritePermission() const override {
        return StorageWritePermission::OwnerWrite;
    }
    StorageReadPermission ReadPermission() const override {
        return StorageReadPermission::PublicRead;
    }
    std::string StorageKey(const PlayerData&) const override { return "player_data"; }

  protected:
    std::string TypeName() const override { return "PlayerData"; }
};

}  // namespace forest
