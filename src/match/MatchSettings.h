#pragma once
// The attribution event ids the match hub logs, by table size (2, 4 or 6 players): the match
// start, the start's table event, and a win or a loss.
#include <string>

#include "engine/Settings.h"

namespace forest {

struct MatchSettings {
    static const engine::SettingKey<std::string> kStart2, kStart4, kStart6, kStartTable;
    static const engine::SettingKey<std::string> kWin2, kWin4, kWin6;
    static const engine::SettingKey<std::string> kLoss2, kLoss4, kLoss6;

    // 2, 4 or 6 for "city1" to "city8"; 0 for every other table.
    static int TableSize(const std::string& table);
    static std::string Id(const engine::SettingKey<std::string>& key);
};

}  // namespace forest
