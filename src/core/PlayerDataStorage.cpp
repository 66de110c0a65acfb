/*
 * Converts the player record to and from JSON and names its collection; absent members get their
 * defaults on reading, so a partial object still loads.
 */
#include "core/PlayerDataStorage.h"

namespace forest {

void from_json(const nlohmann::json& j, PlayerData& d) {
    d.level = j.value("level", 1);
    d.wins = j.value("wins", 0);
    d.gamesPlayed = j.value("gamesPlayed", 0);
}

void to_json(nlohmann::json& j, const PlayerData& d) {
    j = {{"level", d.level}, {"wins", d.wins}, {"gamesPlayed", d.gamesPlayed}};
}

const std::string& PlayerDataStorage::StorageCollection() const {
    static const std::string collection = "personal";
    return collection;
}

}  // namespace forest
