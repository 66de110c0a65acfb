#include "board/PathFining.h"

#include <algorithm>
#include <cstdint>
#include <exception>

namespace forest {

namespace {

constexpr Direction kRouteOrder[] = {Direction::Right, Direction::Left, Direction::Up,
                                     Direction::Down};
// A partial path that grows to this many tiles is dropped: simple paths on a board of at most
// kMaxBoardTiles tiles never get there, and dropping keeps the search finite on any board.
constexpr size_t kPathLimit = kMaxBoardTiles + 1;

// A partial path with a membership set of its tiles, so "no tile of p has n" is one lookup.
struct PartialPath {
    std::vector<int> tiles;
    std::vector<uint64_t> members;

    bool Has(int t) const { return (members[static_cast<size_t>(t) / 64] >> (t % 64)) & 1u; }
    void Add(int t) {
        tiles.push_back(t);
        members[static_cast<size_t>(t) / 64] |= uint64_t{1} << (t % 64);
    }
};

// Breadth-first shortest route (start excluded) in the same direction order; empty optional when
// `to` cannot be reached.
std::optional<std::vector<int>> BreadthFirstRoute(const BoardModel& board, int from, int to) {
    std::vector<int> previous(static_cast<size_t>(board.size()), kNoTile);
    std::vector<int> open{from};
    previous[static_cast<size_t>(from)] = from;
    for (size_t head = 0; head < open.size() && previous[static_cast<size_t>(to)] == kNoTile;
         ++head) {
        const int t = open[head];
        for (Direction d : kRouteOrder) {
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
    for (int t = to; t != from; t = previous[static_cast<size_t>(t)]) route.push_back(t);
    std::reverse(route.begin(), route.end());
    return route;
}

}  // namespace

int SortByScore(const std::vector<int>& a, const std::vector<int>& b) {
    const auto x = a.size(), y = b.size();
    return x < y ? -1 : (x > y ? 1 : 0);
}

std::optional<std::vector<int>> FindRoute(BoardModel& board, int pathA, int pathB) {
    if (!board.Valid(pathA) || !board.Valid(pathB)) return std::nullopt;
    const int targetId = board[pathB].idPosition;
    auto id = [&](int t) { return board[t].idPosition; };

    std::vector<PartialPath> work(1);
    work[0].members.assign((static_cast<size_t>(board.size()) + 63) / 64, 0);
    work[0].Add(pathA);
    std::vector<std::vector<int>> found;

    size_t i = 0;
    while (true) {
        if (i >= work.size()) {
            if (work.empty()) break;
            i = 0;  // next pass
            continue;
        }
        PartialPath& p = work[i];
        const int t = p.tiles.back();
        if (p.tiles.size() >= kPathLimit) {
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (id(t) == targetId) {
            found.push_back(std::move(p.tiles));
            work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            BoardTile& tile = board[t];
            if (tile.lastAi == kNoTile) tile.lastAi = t;
            int taken = kNoTile;
            for (Direction d : kRouteOrder) {
                const int n = tile.Link(d);
                if (n == kNoTile || !board.Valid(n)) continue;
                if (taken == kNoTile) {
                    // The back-link is shared: it names whichever path last stepped onto t.
                    if (id(n) != id(tile.lastAi) && !work[i].Has(n)) {
                        board[n].lastAi = t;
                        taken = n;
                    }
                } else if (!work[i].Has(n)) {
                    PartialPath branch = work[i];  // copy of p before its continuation
                    branch.Add(n);
                    board[n].lastAi = t;
                    work.push_back(std::move(branch));  // may move p: index again below
                }
            }
            if (taken == kNoTile) {
                work.erase(work.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                work[i].Add(taken);
            }
        }
        ++i;  // after a removal the entry moved into place i waits for the next pass
    }

    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return SortByScore(a, b) < 0; });
    for (BoardTile& t : board.tiles) t.lastAi = kNoTile;

    // The shared back-links can prune every shortest route on some graphs (never on the shipped
    // boards); a longer or missing route is then replaced by a breadth-first one.
    auto shortest = BreadthFirstRoute(board, pathA, pathB);
    if (found.empty() || !shortest) return shortest;
    std::vector<int> route = std::move(found.front());
    route.erase(route.begin());
    if (route.size() > shortest->size()) return shortest;
    return route;
}

engine::Task<std::vector<int>> PathFining(BoardModel& board, int pathA, int pathB) {
    auto route = FindRoute(board, pathA, pathB);
    if (!route) return engine::FromException<std::vector<int>>(std::make_exception_ptr(NoRoute()));
    return engine::FromResult(std::move(*route));
}

}  // namespace forest
