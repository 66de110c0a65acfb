#pragma once
// A partial write of the board's shared match fields, as the match records carry them: every
// member present replaces that field, the others keep their value. The hub applies it as one
// SetMatchFields command through the board's GameManager. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "board/BoardState.h"

namespace forest {

struct MatchFieldsPatch {
    std::optional<std::vector<std::string>> Pos;
    std::optional<std::vector<int>> box;
    std::optional<std::vector<int>> image;
    std::optional<std::vector<int>> items;
    std::optional<int> currentImageNumber;
    std::optional<std::string> turn;
    std::optional<int> dice1;
    std::optional<int> dice2;
    std::optional<std::string> BotUserHandle;
    std::optional<int> allTurnNumber;
    std::optional<int> itemNumber;
    std::optional<std::string> matchId;  // the match the fields belong to (start and restore)

    // Writes the present members onto `state` and returns their names, comma-separated, in
    // member order.
    std::string ApplyTo(MatchState& state) const {
        std::string names;
        auto take = [&names](auto& field, const auto& value, const char* name) {
            if (!value) return;
            field = *value;
            names += names.empty() ? name : std::string(",") + name;
        };
        take(state.Pos, Pos, "Pos");
        take(state.box, box, "box");
        take(state.image, image, "image");
        take(state.items, items, "items");
        take(state.currentImageNumber, currentImageNumber, "currentImageNumber");
        take(state.turn, turn, "turn");
        take(state.dice1, dice1, "dice1");
        take(state.dice2, dice2, "dice2");
        take(state.BotUserHandle, BotUserHandle, "BotUserHandle");
        take(state.allTurnNumber, allTurnNumber, "allTurnNumber");
        take(state.itemNumber, itemNumber, "itemNumber");
        take(state.matchId, matchId, "matchId");
        return names;
    }
};

}  // namespace forest
