/*
 * Compares the route search with breadth-first distances computed here, with an enumerating search
 * that settles which of several equally short routes is taken, and with a table of pinned routes.
 * The search functions take and return zero-based tile indices, while tables and failure messages
 * use ids, which are one higher. A route leaves out its start and ends on its target, so its size
 * is the number of steps. Searches work with back-links stored in the tiles (lastAi), and these
 * must be kNoTile again afterwards. Remembered routes must never outlive a change to the links.
 */
#include "board/PathFining.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <queue>
#include <string>
#include <vector>

#include "board/BoardFile.h"
#include "board/BoardFixtures.h"
#include "board/EnumeratedRoute.h"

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
            // A link slot without a neighbour holds kNoTile and must be skipped before it is used
            // as an index. A negative distance doubles as the mark for a tile not yet reached, so
            // the first and therefore shortest distance is kept.
            if (n != kNoTile && dist[static_cast<size_t>(n)] < 0) {
                dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(t)] + 1;
                open.push(n);
            }
        }
    }
    return dist;
}

// Looks at the links of the from tile only, because links may be one-way: Linked(a, b) says
// nothing about Linked(b, a).
bool Linked(const BoardModel& b, int from, int to) {
    return std::find(b[from].links.begin(), b[from].links.end(), to) != b[from].links.end();
}

class PathFiningOnBoard : public ::testing::TestWithParam<const char*> {};

TEST_P(PathFiningOnBoard, EveryPairGetsAShortestWalkTheSameOnEveryRun) {
    BoardModel board = LoadBoardFile(BoardFilePath(GetParam()));
    std::vector<std::vector<int>> firstRun;
    // The second pass repeats each pair on the same board object, after all the others have been
    // searched, so it also covers answers that come from remembered routes. The pair counter runs
    // in step with push_back, which makes firstRun[a * size + b] the route of the first pass.
    for (int run = 0; run < 2; ++run) {
        int pair = 0;
        for (int a = 0; a < board.size(); ++a) {
            const std::vector<int> dist = Distances(board, a);
            for (int b = 0; b < board.size(); ++b, ++pair) {
                const auto route = FindRoute(board, a, b);
                ASSERT_TRUE(route.has_value()) << a + 1 << " -> " << b + 1;
                // Equal length together with the link check below proves a shortest walk: each
                // step uses a real link and none is wasted. For a == b the distance is 0, the
                // route is empty and the walk ends where it began.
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

// The search's route on every ordered pair is the one the enumerating search takes.
TEST_P(PathFiningOnBoard, EveryPairTakesTheEnumeratedRoute) {
    BoardModel board = LoadBoardFile(BoardFilePath(GetParam()));
    // The enumerating search gets a board of its own, so back-links written by one search cannot
    // steer the other.
    BoardModel reference = board;
    for (int a = 0; a < board.size(); ++a) {
        for (int b = 0; b < board.size(); ++b) {
            ASSERT_EQ(FindRoute(board, a, b), testing::EnumeratedRoute(reference, a, b))
                << a + 1 << " -> " << b + 1;
        }
    }
}

// The parameter serves twice, as the board name given to BoardFilePath and as the suffix of the
// test name, so it has to stay a valid test name.
INSTANTIATE_TEST_SUITE_P(Boards, PathFiningOnBoard, ::testing::Values("online", "offline"),
                         [](const auto& info) { return std::string(info.param); });

// Pairs where the route differs from a plain breadth-first search's (in the same direction
// order): equally short, but through other corridors. Tile ids.
struct PinnedRoute {
    const char* board;
    int from;
    int to;
    // Ids after the start, up to and including the target. From 37 to 39 the route is {38, 39};
    // going by 40 is just as short, since other rows use the links 37 to 40 and 40 to 39, so the
    // row pins a choice and not merely a length.
    std::vector<int> route;
};

std::vector<PinnedRoute> PinnedRoutes() {
    return {
        {"online", 1, 28, {2, 3, 4, 5, 6, 7, 8, 9, 10, 55, 54, 32, 33, 34, 35, 28}},
        {"online", 6, 48, {7, 8, 9, 10, 11, 12, 13, 37, 36, 51, 50, 49, 48}},
        {"online", 8, 59, {9, 10, 14, 15, 16, 17, 59}},
        {"online", 10, 41, {11, 12, 13, 37, 40, 41}},
        {"online", 11, 42, {10, 55, 54, 53, 52, 42}},
        {"online", 11, 56, {10, 14, 15, 16, 17, 59, 58, 57, 56}},
        {"online", 28, 41, {29, 30, 31, 46, 47, 45, 44, 43, 41}},
        {"online", 37, 39, {38, 39}},
        {"online", 38, 40, {37, 40}},
        {"online", 41, 38, {40, 39, 38}},
        {"online", 46, 54, {31, 30, 29, 28, 35, 34, 33, 32, 54}},
        {"online", 48, 10, {56, 57, 58, 59, 17, 16, 15, 14, 10}},
        {"online", 54, 38, {53, 52, 42, 41, 40, 39, 38}},
        {"online", 59, 8, {60, 61, 62, 63, 64, 65, 8}},
        {"online", 61, 10, {60, 59, 17, 16, 15, 14, 10}},
        {"offline", 2, 24, {3, 30, 29, 28, 27, 26, 25, 24}},
        {"offline", 3, 10, {4, 5, 6, 7, 8, 9, 10}},
        {"offline", 6, 34, {5, 4, 3, 31, 32, 33, 34}},
        {"offline", 10, 3, {38, 39, 34, 33, 32, 31, 3}},
        {"offline", 10, 17, {38, 39, 34, 35, 36, 37, 17}},
        {"offline", 14, 24, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24}},
        {"offline", 17, 24, {18, 19, 20, 21, 22, 23, 24}},
        {"offline", 24, 3, {41, 40, 34, 33, 32, 31, 3}},
        {"offline", 34, 14, {39, 38, 10, 11, 12, 13, 14}},
        {"offline", 34, 28, {40, 41, 24, 25, 26, 27, 28}},
        {"offline", 41, 18, {40, 34, 35, 36, 37, 17, 18}},
    };
}

// Turns the indices of a route into the ids used in the table, for example {8, 1, 0} into {9, 2,
// 1}.
std::vector<int> Ids(const std::vector<int>& indices) {
    std::vector<int> ids;
    for (int t : indices) ids.push_back(t + 1);
    return ids;
}

TEST(PathFining, RoutesThatABreadthFirstSearchWouldNotTake) {
    std::map<std::string, BoardModel> boards;
    for (const PinnedRoute& c : PinnedRoutes()) {
        SCOPED_TRACE(std::string(c.board) + " " + std::to_string(c.from) + " -> " +
                     std::to_string(c.to));
        // Loads each board once: try_emplace reports an insertion only for the first row that
        // names it. Later rows search the same object, so routes remembered from earlier rows are
        // in play as well.
        auto [at, added] = boards.try_emplace(c.board);
        if (added) at->second = LoadBoardFile(BoardFilePath(c.board));
        BoardModel& board = at->second;
        const auto route = FindRoute(board, c.from - 1, c.to - 1);
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(Ids(*route), c.route);
        // The row tells the two searches apart.
        const auto plain = testing::PlainBreadthFirstRoute(board, c.from - 1, c.to - 1);
        ASSERT_TRUE(plain.has_value());
        // Equal sizes show that the row is about which corridor is taken; a longer pinned route
        // would be a different matter.
        EXPECT_EQ(plain->size(), c.route.size());
        EXPECT_NE(Ids(*plain), c.route);
    }
}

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
    // Indices 8, 1, 0 are ids 9, 2, 1. The start, index 7, is not part of the result.
    EXPECT_EQ(task.Result(), (std::vector<int>{8, 1, 0}));
}

//  9 10 11 12
//  5  6  7  8
//  1  2  3  4    4 -> 1 is five steps (4 3 2 6 5 1); the enumeration alone finds seven.
BoardModel PrunedGridBoard() {
    // Tiles are given as id, column and row, and each chain of ids is linked both ways between
    // neighbours. The gaps matter: 1 and 2 are not linked, nor are 6 and 7, nor 8 and 12. With a
    // link from 2 to 1, the way from 4 to 1 would take three steps and the case would be lost.
    return testing::MakeBoard(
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
}

TEST(PathFining, StaysShortestWhereTheSharedBackLinksPruneEveryShortestRoute) {
    BoardModel board = PrunedGridBoard();
    const auto route = FindRoute(board, 3, 0);
    ASSERT_TRUE(route.has_value());
    // The five steps are 3, 2, 6, 5, 1. A seven-step way such as 3, 7, 11, 10, 9, 5, 1 also passes
    // the link check below, so the size is what tells them apart.
    EXPECT_EQ(route->size(), 5u);
    int at = 3;
    for (int t : *route) {
        EXPECT_TRUE(Linked(board, at, t)) << at + 1 << " -> " << t + 1;
        at = t;
    }
    EXPECT_EQ(at, 0);
}

// The small boards of the fixtures, the grid above and a ring with one id given twice (the
// search then looks for any tile with the target's id).
struct SmallBoard {
    const char* name;
    // A function and not a finished board, so that each test builds a fresh one with no back-links
    // or remembered routes from elsewhere.
    BoardModel (*make)();
};

// Lets GoogleTest print the board's name for a parameter instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const SmallBoard& b) {
    return os << b.name;
}

class PathFiningOnSmallBoard : public ::testing::TestWithParam<SmallBoard> {};

TEST_P(PathFiningOnSmallBoard, EveryPairTakesTheEnumeratedRoute) {
    BoardModel board = GetParam().make();
    BoardModel reference = board;
    for (int a = 0; a < board.size(); ++a) {
        for (int b = 0; b < board.size(); ++b) {
            ASSERT_EQ(FindRoute(board, a, b), testing::EnumeratedRoute(reference, a, b))
                << a + 1 << " -> " << b + 1;
        }
    }
    for (const BoardTile& t : board.tiles) EXPECT_EQ(t.lastAi, kNoTile);
}

INSTANTIATE_TEST_SUITE_P(Boards, PathFiningOnSmallBoard,
                         ::testing::Values(SmallBoard{"Ring", testing::RingBoard},
                                           SmallBoard{"Square", testing::SquareBoard},
                                           SmallBoard{"Fork", testing::ForkBoard},
                                           SmallBoard{"PrunedGrid", PrunedGridBoard},
                                           SmallBoard{"RingWithARepeatedId",
                                                      [] {
                                                          BoardModel b = testing::RingBoard();
                                                          // Index 6 takes the id of index 2, so two tiles
                                                          // carry the same id and a search for either may end
                                                          // on the other. Comparing with the enumeration, not
                                                          // with a fixed target index, allows for that.
                                                          b[6].idPosition = b[2].idPosition;
                                                          return b;
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes ids and clears the link in both directions. The slot is overwritten with kNoTile, not
// erased, so the remaining links keep their places in the direction order on which the choice of
// route depends.
void CutBothWays(BoardModel& b, int fromId, int toId) {
    for (auto [from, to] : {std::pair{fromId - 1, toId - 1}, std::pair{toId - 1, fromId - 1}}) {
        for (int& n : b[from].links) {
            if (n == to) n = kNoTile;
        }
    }
}

// Routes are remembered per board; an edited board or a copy of one must not get stale routes.
TEST(PathFining, AnEditedBoardGetsTheRoutesOfItsNewLinks) {
    BoardModel ring = testing::RingBoard();
    EXPECT_EQ(FindRoute(ring, 7, 0), (std::vector<int>{8, 1, 0}));
    // The copy is taken after a route was remembered and before the cut. The edited ring must then
    // go the long way round in 7 steps, while a copy of the uncut board must still get the 3-step
    // route, so neither may receive the other's answer.
    const BoardModel before = ring;
    CutBothWays(ring, 9, 2);
    EXPECT_EQ(FindRoute(ring, 7, 0), (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
    BoardModel copy = before;
    EXPECT_EQ(FindRoute(copy, 7, 0), (std::vector<int>{8, 1, 0}));

    BoardModel board = LoadBoardFile(BoardFilePath("online"));
    // Searches all pairs before the cut, so that each one has an earlier answer that could wrongly
    // be returned.
    for (int a = 0; a < board.size(); ++a) {
        for (int b = 0; b < board.size(); ++b) FindRoute(board, a, b);
    }
    // Confirms that the cut matters: the route from 1 to 28 is 2, 3, up to 10 and then 55, so its
    // element 9 is 55 and it uses the link between 10 and 55.
    ASSERT_EQ(Ids(*FindRoute(board, 0, 27)).at(9), 55);
    CutBothWays(board, 10, 55);
    BoardModel reference = board;
    for (int a = 0; a < board.size(); ++a) {
        for (int b = 0; b < board.size(); ++b) {
            ASSERT_EQ(FindRoute(board, a, b), testing::EnumeratedRoute(reference, a, b))
                << a + 1 << " -> " << b + 1;
        }
    }
}

// A search that starts from set back-links follows them, as the enumeration always did.
TEST(PathFining, SetBackLinksAreSearchedFromNotLookedUp) {
    BoardModel board = LoadBoardFile(BoardFilePath("online"));
    // Fills in the remembered routes from tile 0 first. With a back-link set below, returning one
    // of them would skip the search that the back-link is meant to influence.
    for (int b = 0; b < board.size(); ++b) FindRoute(board, 0, b);
    for (int b = 0; b < board.size(); ++b) {
        // Copied before the back-link is set, and anew for each target, so both searches start
        // from the same state. The link is set again on each pass because a search clears it.
        BoardModel reference = board;
        board[9].lastAi = 54;
        reference[9].lastAi = 54;
        ASSERT_EQ(FindRoute(board, 0, b), testing::EnumeratedRoute(reference, 0, b)) << b + 1;
    }
    for (const BoardTile& t : board.tiles) EXPECT_EQ(t.lastAi, kNoTile);
}

TEST(PathFining, NoRouteFailsTheTask) {
    // 2 -> 3 is one-way: nothing leads back from 3.
    BoardModel board = testing::MakeBoard({{1, 0, 0}, {2, 1, 0}, {3, 2, 0}}, {{1, 2}});
    testing::LinkOneWay(board, 2, 3);
    // The failure is carried by the task: it is complete at once and faulted, and NoRoute is
    // thrown only when Result is read. FindRoute reports the same outcome as an empty optional,
    // also for index 99, which lies outside this three-tile board. Back-links must be cleared on
    // these paths too.
    auto task = PathFining(board, 2, 0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), NoRoute);
    EXPECT_FALSE(FindRoute(board, 0, 99).has_value());
    for (const BoardTile& t : board.tiles) EXPECT_EQ(t.lastAi, kNoTile);
}

}  // namespace
}  // namespace forest
