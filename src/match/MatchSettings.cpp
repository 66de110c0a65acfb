/*
 * Ties each attribution event to a named entry in the engine settings and looks the id up in the
 * current settings on each call, so nothing is cached here.
 */
#include "match/MatchSettings.h"

namespace forest {

using Key = engine::SettingKey<std::string>;

const Key MatchSettings::kStart2{"attribution.start2", "match_start_2"};
const Key MatchSettings::kStart4{"attribution.start4", "match_start_4"};
const Key MatchSettings::kStart6{"attribution.start6", "match_start_6"};
const Key MatchSettings::kStartTable{"attribution.startTable", "match_start_table"};
const Key MatchSettings::kWin2{"attribution.win2", "match_win_2"};
const Key MatchSettings::kWin4{"attribution.win4", "match_win_4"};
const Key MatchSettings::kWin6{"attribution.win6", "match_win_6"};
const Key MatchSettings::kLoss2{"attribution.loss2", "match_loss_2"};
const Key MatchSettings::kLoss4{"attribution.loss4", "match_loss_4"};
const Key MatchSettings::kLoss6{"attribution.loss6", "match_loss_6"};

// Names are compared whole and case-sensitively: "city5" gives 4, while "friends" and "duel1",
// which the mode picker also offers, give 0. A caller choosing a key by size therefore needs a
// branch for 0.
int MatchSettings::TableSize(const std::string& table) {
    if (table == "city1" || table == "city2") return 2;
    if (table == "city3" || table == "city4" || table == "city5") return 4;
    if (table == "city6" || table == "city7" || table == "city8") return 6;
    return 0;
}

std::string MatchSettings::Id(const Key& key) {
    return engine::Settings::Current().Get(key);
}

}  // namespace forest
