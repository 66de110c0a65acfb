#pragma once
// Small boards built in code: tiles on a grid by id, corridors of ids whose neighbours are linked
// both ways (the direction follows the grid), optional one-way links.
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

#include "board/BoardModel.h"

namespace forest::testing {

struct GridTile {
    int id;
    int x;
    int y;
};

inline Direction Toward(const BoardModel& b, int from, int to) {
    const float dx = b[to].position.x - b[from].position.x;
    const float dy = b[to].position.y - b[from].position.y;
    if (dx == 1 && dy == 0) return Direction::Right;
    if (dx == -1 && dy == 0) return Direction::Left;
    if (dx == 0 && dy == 1) return Direction::Up;
    if (dx == 0 && dy == -1) return Direction::Down;
    throw std::logic_error("fixture tiles are not grid neighbours");
}

inline void LinkOneWay(BoardModel& b, int fromId, int toId) {
    const int from = fromId - 1, to = toId - 1;
    b[from].links[static_cast<size_t>(Toward(b, from, to))] = to;
}

inline BoardModel MakeBoard(std::vector<GridTile> tiles, std::vector<std::vector<int>> corridors,
                            std::vector<int> home = {1}, std::vector<int> keys = {},
                            std::vector<int> trees = {}) {
    BoardModel b;
    b.name = "fixture";
    b.tiles.resize(tiles.size());
    for (const GridTile& t : tiles) {
        b[t.id - 1].position = {static_cast<float>(t.x), static_cast<float>(t.y), 0};
    }
    for (const auto& c : corridors) {
        for (size_t i = 0; i + 1 < c.size(); ++i) {
            LinkOneWay(b, c[i], c[i + 1]);
            LinkOneWay(b, c[i + 1], c[i]);
        }
    }
    for (int id : home) {
        b.homeTiles.push_back(id - 1);
        b[id - 1].homeLocation = true;
    }
    for (int id : keys) {
        b.keyTiles.push_back(id - 1);
        b[id - 1].keyLocation = true;
    }
    for (size_t i = 0; i < trees.size(); ++i) {
        b.treeTiles.push_back(trees[i] - 1);
        b[trees[i] - 1].tree = static_cast<int>(i);
    }
    b.AssignIds();
    return b;
}

// Home 1 on a spur into a ring of eight around one empty square:
//   8 7 6
//   9 . 5
// 1 2 3 4
// Trees on 4 and 8, the key on 6.
inline BoardModel RingBoard() {
    return MakeBoard({{1, 0, 0},
                      {2, 1, 0},
                      {3, 2, 0},
                      {4, 3, 0},
                      {5, 3, 1},
                      {6, 3, 2},
                      {7, 2, 2},
                      {8, 1, 2},
                      {9, 1, 1}},
                     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 2}}, {1}, {6}, {4, 8});
}

// Home 1 on a spur into a loop of four:  5 4
//                                      1 2 3
inline BoardModel SquareBoard() {
    return MakeBoard({{1, 0, 0}, {2, 1, 0}, {3, 2, 0}, {4, 2, 1}, {5, 1, 1}}, {{1, 2, 3, 4, 5, 2}});
}

// No loops: home 1, a fork at 3, one arm up (8..11) and one right (4..7).
inline BoardModel ForkBoard() {
    return MakeBoard({{1, 0, 0},
                      {2, 1, 0},
                      {3, 2, 0},
                      {4, 3, 0},
                      {5, 4, 0},
                      {6, 5, 0},
                      {7, 6, 0},
                      {8, 2, 1},
                      {9, 2, 2},
                      {10, 2, 3},
                      {11, 2, 4}},
                     {{1, 2, 3, 4, 5, 6, 7}, {3, 8, 9, 10, 11}});
}

}  // namespace forest::testing
