#pragma once
// The open tables' entry fees and prizes from the server's configuration, written onto the menu's
// table buttons, and the fee slots the fee checks read (slots 0-3 from "city1", "city2", "city4",
// "city6"; slots 4-7 keep the scene's values). A row the arrays do not reach is skipped.
// Main thread only.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Ref.h"
#include "engine/Singleton.h"
#include "shop/TableItem.h"

namespace forest {

class TableConfig : public engine::Singleton<TableConfig> {
  public:
    std::vector<engine::Ref<TableItem>> twoPlayer;
    std::vector<engine::Ref<TableItem>> fourPlayer;
    std::vector<engine::Ref<TableItem>> sixPlayer;
    std::array<int, 8> coinFee{};

    // `reward` is the configuration's "CoinErned", `fee` its "CoinFee".
    void SetTableConfig(const nlohmann::json& reward, const nlohmann::json& fee);
    // The fee check of every reader: exactly the fee passes.
    static bool CanPay(double coins, int fee) { return coins >= fee; }
};

}  // namespace forest
