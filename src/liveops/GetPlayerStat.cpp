#include "liveops/GetPlayerStat.h"

#include <nlohmann/json.hpp>

namespace forest {
namespace {
int MetadataInt(const nlohmann::json& metadata, const char* key) {
    auto it = metadata.find(key);
    if (it == metadata.end()) return 0;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_string()) {
        try {
            return std::stoi(it->get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}
}  // namespace

engine::Task<bool> GetPlayerStat::GetData(backend::User user) {
    auto metadata = nlohmann::json::parse(user.metadata, nullptr, false);
    if (metadata.is_object()) {
        Win2 = MetadataInt(metadata, "GamesWin2");
        Win4 = MetadataInt(metadata, "GamesWin4");
        Win6 = MetadataInt(metadata, "GamesWin6");
    }
    shownUser = std::move(user);
    co_return true;
}

}  // namespace forest
