#pragma once
// A board on its own screen: the camera fitted to the board, the tiles, trees, home and key, and
// the tiles one roll lights from home. What `forest --board NAME` shows. Main thread only.
#include <memory>
#include <string>

#include "board/BoardSearch.h"
#include "board/PathManager.h"
#include "engine/Camera.h"

namespace forest {

struct BoardScreen {
    PathManager* board = nullptr;
    engine::Camera* camera = nullptr;
    std::unique_ptr<TurnDice> dice;
    std::unique_ptr<BoardSearch> search;
};

// Loads assets/boards/<name>.json; an empty screen (board null) when it does not load. With
// dice above 0, lights what those dice reach from home.
BoardScreen BuildBoardScreen(const std::string& name, int dice1, int dice2);

}  // namespace forest
