#include "board/PathFining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <string>
#include <vector>

#include "board/BoardFile.h"
#include "board/BoardFixtures.h"

namespace forest {
namespace {

// Breadth-first distances over the directed links; -1 for unreachable.
std::vector<int> Distances(const BoardModel& b, int from) {
    std::vector<int> dist(static_cast<size_t>(b.size()), -1);
    std::queue<int> open;
    dist[static_cast<size_t>(from)] = 0;
    open.push(from);
    while (!open.empty()) {
        const int t = open.front();
        open.pop();
        for (int n : b[t].links) {
            if (n != kNoTile && dist[static_cast<size_t>(n)] < 0) {
                dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(t)] + 1;
                open.push(n);
            }
        }
    }
    return dist;
}

bool Linked(const BoardModel& b, int from, int to) {
    return std::find(b[from].links.begin(), b[from].links.end(), to) != b[from].links.end();
}

class PathFiningOnBoard : public ::testing::TestWithParam<const char*> {};

TEST_P(PathFiningOnBoard, EveryPairGetsAShortestWalkTheSameOnEveryRun) {
    BoardModel board = LoadBoardFile(BoardFilePath(GetParam()));
    std::vector<std::vector<int>> firstRun;
    for (int run = 0; run < 2; ++run) {
        int pair = 0;
        for (int a = 0; a < board.size(); ++a) {
            const std::vector<int> dist = Distances(board, a);
            for (int b = 0; b < board.size(); ++b, ++pair) {
                const auto route = FindRoute(board, a, b);
                ASSERT_TRUE(route.has_value()) << a + 1 << " -> " << b + 1;
                ASSERT_EQ(static_cast<int>(route->size()), dist[static_cast<size_t>(b)])
                    << a + 1 << " -> " << b + 1;
                int at = a;
                for (int t : *route) {
                    ASSERT_TRUE(Linked(board, at, t)) << a + 1 << " -> " << b + 1;
                    at = t;
                }
                ASSERT_EQ(at, b);
                if (run == 0) {
                    firstRun.push_back(*route);
                } else {
                    ASSERT_EQ(*route, firstRun[static_cast<size_t>(pair)])
                        << a + 1 << " -> " << b + 1;
                }
            }
        }
    }
    for (const BoardTile& t : board.tiles) EXPECT_EQ(t.lastAi, kNoTile);
}

INSTANTIATE_TEST_SUITE_P(Boards, PathFiningOnBoard, ::testing::Values("online", "offline"),
                         [](const auto& info) { return std::string(info.param); });

TEST(PathFining, FromATileToItselfIsAnEmptyRoute) {
    BoardModel board = testing::RingBoard();
    auto task = PathFining(board, 4, 4);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result().empty());
}

TEST(PathFining, TheShorterOfTwoWaysRoundALoopEndingOnHome) {
    BoardModel board = testing::RingBoard();
    // From 8 to home 1: via 9, 2 (3 steps) rather than round by 7 .. 3 (7 steps).
    auto task = PathFining(board, 7, 0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), (std::vector<int>{8, 1, 0}));
}

TEST(PathFining, StaysShortestWhereTheSharedBackLinksPruneEveryShortestRoute) {
    //  9 10 11 12
    //  5  6  7  8
    //  1  2  3  4    4 -> 1 is five steps (4 3 2 6 5 1); the enumeration alone finds seven.
    BoardModel board = testing::MakeBoard(
        {{1, 0, 0},
         {2, 1, 0},
         {3, 2, 0},
         {4, 3, 0},
         {5, 0, 1},
         {6, 1, 1},
         {7, 2, 1},
         {8, 3, 1},
         {9, 0, 2},
         {10, 1, 2},
         {11, 2, 2},
         {12, 3, 2}},
        {{1, 5, 9, 10, 11, 12}, {5, 6}, {2, 6, 10}, {2, 3, 4}, {3, 7, 11}, {4, 8, 7}});
    const auto route = FindRoute(board, 3, 0);
    ASSERT_TRUE(route.has_value());
    EXPECT_EQ(route->size(), 5u);
    int at = 3;
    for (int t : *route) {
        EXPECT_TRUE(Linked(board, at, t)) << at + 1 << " -> " << t + 1;
        at = t;
    }
    EXPECT_EQ(at, 0);
}

TEST(PathFining, NoRouteFailsTheTask) {
    // 2 -> 3 is one-way: nothing leads back from 3.
    BoardModel board = testing::MakeBoard({{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}, {{1, 2}});
    testing::LinkOneWay(board, 2, 3);
    auto task = PathFining(board, 2, 0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), NoRoute);
    EXPECT_FALSE(FindRoute(board, 0, 99).has_value());
    for (const BoardTile& t : board.tiles) EXPECT_EQ(t.lastAi, kNoTile);
}

}  // namespace
}  // namespace forest
