/*
 * Two searches over the same links cooperate here. The enumeration grows a work list of partial
 * paths one tile per visit and moves finished ones to a found list, whose shortest is the
 * candidate answer. The breadth-first search then supplies the true shortest length, and the
 * candidate is kept only if it matches that length. Both return the tiles after the start, so
 * equal start and end give an empty route, while an invalid tile or an unreachable end gives no
 * value.
 */
#pragma once
// The route search as it was first written, kept as the reference the production search is
// checked against on every ordered pair of the shipped boards: it enumerates simple paths over
// the directed links with the shared `lastAi` back-links, picks the first shortest one found and
// stands a breadth-first route in where that pruning lost every shortest route. Exponential in
// the board's cycles; tests only. Leaves `lastAi` cleared.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/BoardModel.h"

namespace forest::testing {

inline constexpr Direction kEnumeratedRouteOrder[] = {Direction::Right, Direction::Left,
                                                      Direction::Up, Direction::Down};

// Breadth-first shortest route (start excluded) in the same direction order.
inline std::optional<std::vector<int>> PlainBreadthFirstRoute(const BoardModel& board, int from,
                                                              int to) {
    if (!board.Valid(from) || !board.Valid(to)) return std::nullopt;
    // Each entry holds the tile it was reached from, and kNoTile means not reached yet, so one
    // array serves as both visited set and back-trail.
    std::vector<int> previous(static_cast<size_t>(board.size()), kNoTile);
    std::vector<int> open{from};
    // The start points at itself so that it counts as reached and no link can enter it again.
    previous[static_cast<size_t>(from)] = from;
    for (size_t head = 0; head < open.size() && previous[static_cast<size_t>(to)] == kNoTile;
         ++head) {
        const int t = open[head];
        for (Direction d : kEnumeratedRouteOrder) {
            const int n = board[t].Link(d);
            if (n == kNoTile || !board.Valid(n) || previous[static_cast<size_t>(n)] != kNoTile) {
                continue;
            }
            previous[static_cast<size_t>(n)] = t;
            open.push_back(n);
        }
    }
    if (previous[static_cast<size_t>(to)] == kNoTile) return std::nullopt;
    std::vector<int> route;
    // Walks back from the end, so the tiles come out reversed: a route 4, 6, 9 is pushed as 9, 6
    // and then turned into 6, 9.
    for (int t = to; t != from; t = previous[static_cast<size_t>(t)]) route.push_back(t);
    std::reverse(route.begin(), route.end());
    return route;
}

inline std::optional<std::vector<int>> EnumeratedRoute(BoardModel& board, int pathA, int pathB) {
    if (!board.Valid(pathA) || !board.Valid(pathB)) return std::nullopt;
    const size_t limit = kMaxBoardTiles + 1;
    struct Partial {
        std::vector<int> tiles;
        // Mirrors the tiles as flags indexed by tile, so the test for a repeated tile needs no
        // scan.
        std::vector<bool> members;
        void Add(int t) {
            tiles.push_back(t);
            members[static_cast<size_t>(t)] = true;
        }
    };
    std::vector<Partial> work(1);
    work[0].members.assign(static_cast<size_t>(board.size()), false);
    work[0].Add(pathA);
    std::vector<std::vector<int>> found;
    auto id = [&](int t) { return board[t].idPosition; };
    auto has = [&](size_t i, int t) { return static_cast<bool>(work[i].members[size_t(t)]); };

    size_t i = 0;
    while (true) {
        // Past the end, the index wraps to the first partial for another pass; the search ends
        // once the list is empty.
        if (i >= work.size()) {
            if (work.empty()) break;
            i = 0;
            continue;
        }
        const int t = work[i].tiles.back();
        if (work[i].tiles.size() >= limit) {
            // An erase moves the next partial into this slot, and the increment below then skips
            // it until the next pass. That affects the order in which paths write the shared
            // back-links.
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (id(t) == id(pathB)) {
            found.push_back(std::move(work[i].tiles));
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            BoardTile& tile = board[t];
            // A tile without a back-link points at itself, so the id lookup below gets a real
            // tile.
            if (tile.lastAi == kNoTile) tile.lastAi = t;
            int taken = kNoTile;
            for (Direction d : kEnumeratedRouteOrder) {
                const int n = tile.Link(d);
                if (n == kNoTile || !board.Valid(n)) continue;
                // The first usable link extends this partial in place and must also not lead back
                // to the back-link's id. Later links become copies and are checked against the
                // path alone.
                if (taken == kNoTile) {
                    if (id(n) != id(tile.lastAi) && !has(i, n)) {
                        board[n].lastAi = t;
                        taken = n;
                    }
                } else if (!has(i, n)) {
                    // Copied before the taken tile is added, so the branch holds the path up to
                    // the current tile plus its own next tile.
                    Partial branch = work[i];
                    branch.Add(n);
                    board[n].lastAi = t;
                    work.push_back(std::move(branch));
                }
            }
            if (taken == kNoTile) {
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                work[i].Add(taken);
            }
        }
        ++i;
    }
    // Stability keeps paths of equal length in the order they were found, which decides ties.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.size() < b.size(); });
    for (BoardTile& t : board.tiles) t.lastAi = kNoTile;

    auto shortest = PlainBreadthFirstRoute(board, pathA, pathB);
    if (found.empty() || !shortest) return shortest;
    std::vector<int> route = std::move(found.front());
    // Enumerated paths include the start; dropping it makes the lengths comparable.
    route.erase(route.begin());
    if (route.size() > shortest->size()) return shortest;
    return route;
}

}  // namespace forest::testing
