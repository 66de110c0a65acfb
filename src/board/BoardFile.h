#pragma once
// Board files (assets/boards/*.json): reading and validation. A board that is missing, malformed
// or invalid never loads: the error names the file and the first fault, so no caller ever sees a
// half-linked board.
#include <optional>
#include <stdexcept>
#include <string>

#include "board/BoardModel.h"

namespace forest {

class BoardLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The first fault of a board, or nullopt for a playable one: ids 1..N in list order, at most
// kMaxBoardTiles tiles, links resolve, distinct positions, one or more home and key tiles, 13
// trees on distinct non-home tiles, every tile reaches every tree, every key tile and the start
// tile, and from every tile the reachable-tile search finds tiles for every die 1..6.
std::optional<std::string> ValidateBoard(const BoardModel& board);

// Parses and validates; throws BoardLoadError("<name>: <fault>").
BoardModel ParseBoard(const std::string& jsonText, const std::string& name);
BoardModel LoadBoardFile(const std::string& path);
// assets/boards/<name>.json under the assets folder.
std::string BoardFilePath(const std::string& name);
// The shipped board `name` ("online", "offline"), or nullopt with the load error logged.
std::optional<BoardModel> LoadBoard(const std::string& name);

}  // namespace forest
