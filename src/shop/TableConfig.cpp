/*
 * Turns the server's fee and prize objects into button texts and fee slots. SetTableConfig walks
 * kTables; an entry names the key read in both objects, the array and row of its button, and the
 * slot of its fee. A table whose "status" is not the boolean true is passed over, so its button
 * and its slot keep what they had.
 */
#include "shop/TableConfig.h"

#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "shop/ShopJson.h"

namespace forest {

namespace {

using nlohmann::json;
using shopjson::JsonText;
using shopjson::Member;

enum class Rows { Two, Four, Six };

struct Table {
    const char* name;
    Rows rows;
    // The row depends on the language: "city4" is written to fourPlayer[0] in Persian and to
    // fourPlayer[1] otherwise.
    int persianRow, englishRow, slot;
    int prizes;  // Win1..WinN
};

constexpr Table kTables[] = {
    {"city1", Rows::Two, 0, 0, 0, 1},
    {"city2", Rows::Two, 1, 1, 1, 1},
    {"city4", Rows::Four, 0, 1, 2, 2},
    {"city6", Rows::Six, 0, 0, 3, 3},
};

void Write(const engine::Ref<engine::RtlText>& label, std::string text) {
    if (auto* l = label.TryGet()) l->SetText(std::move(text));
}

}  // namespace

void TableConfig::SetTableConfig(const json& reward, const json& fee) {
    const bool persian = engine::Localization::IsPersian();
    for (const Table& t : kTables) {
        const json& entry = Member(fee, t.name);
        const json& status = Member(entry, "status");
        if (!status.is_boolean() || !status.get<bool>()) continue;
        const auto& rows = t.rows == Rows::Two    ? twoPlayer
                           : t.rows == Rows::Four ? fourPlayer
                                                  : sixPlayer;
        const int r = persian ? t.persianRow : t.englishRow;
        // An index past the array's end reads as a missing button, so "city2" with a single row in
        // twoPlayer gives null instead of an out-of-range access.
        TableItem* item = static_cast<std::size_t>(r) < rows.size()
                              ? rows[static_cast<std::size_t>(r)].TryGet()
                              : nullptr;
        // The fee check must see the server's fee even when the scene lacks the row.
        coinFee[static_cast<std::size_t>(t.slot)] = shopjson::Int(entry, "Fee");
        if (!item) {
            engine::log().warn("TableConfig: no row for table {}; its texts skipped", t.name);
            continue;
        }
        // Rows are switched on outside Persian; in Persian their active state is left alone.
        if (!persian) item->gameObject()->SetActive(true);
        const json& prizes = Member(reward, t.name);
        const std::string feeText = JsonText(entry, "Fee");
        const std::string win1 = JsonText(prizes, "Win1");
        Write(item->cityFee, (persian ? "ورودي : " : "Fee : ") + feeText);
        // With a Win1 of 500 a single-prize table shows "500 Coins"; the others name the place, as
        // in "First place : 500".
        if (t.prizes == 1) {
            Write(item->reward1, persian ? "جايزه : " + win1 + " سکه" : win1 + " Coins");
        } else {
            Write(item->reward1, (persian ? "جايزه نفر اول : " : "First place : ") + win1);
            Write(item->reward2,
                  (persian ? "نفر دوم : " : "Second place : ") + JsonText(prizes, "Win2"));
            if (t.prizes == 3) {
                Write(item->reward3,
                      (persian ? "نفر سوم : " : "Third place : ") + JsonText(prizes, "Win3"));
            }
        }
    }
}

}  // namespace forest
