#pragma once
// The shortest tile route between two tiles, the one route search of the whole game (double-dice
// jumps and their replay, walks home, bots, tutorial). It enumerates simple paths over the
// directed links with the shared `lastAi` back-links, exactly as the server-side rules expect,
// then picks the shortest; equally long routes come in the order they were found, so results are
// the same on every run. Where that pruning loses every shortest route (a graph shape the shipped
// boards avoid), a breadth-first route stands in. The search stops at the first route of the
// breadth-first length, and the routes from one tile are found together (one enumeration serves
// every target it first reaches by a shortest path), once per board graph, and kept in the
// board's memo (see RouteMemo), so later queries are a check and a copy.
// Main thread only; nothing waits.
#include <optional>
#include <stdexcept>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Task.h"

namespace forest {

// Failure of a path search that reaches no route.
class NoRoute : public std::runtime_error {
  public:
    NoRoute() : std::runtime_error("no route between the tiles") {}
};

// Compares two routes by tile count (the search's sort key).
int SortByScore(const std::vector<int>& a, const std::vector<int>& b);

// Tiles (indices) from A's successor up to and including B; empty for A to A; nullopt when no
// route exists or a tile is not on the board. Clears `lastAi` on every tile of the board after.
std::optional<std::vector<int>> FindRoute(BoardModel& board, int pathA, int pathB);

// The same as an already completed task; a search without a route fails with NoRoute.
engine::Task<std::vector<int>> PathFining(BoardModel& board, int pathA, int pathB);

}  // namespace forest
