#include "board/PathFining.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

namespace forest {

namespace {

constexpr Direction kRouteOrder[] = {Direction::Right, Direction::Left, Direction::Up,
                                     Direction::Down};
// A partial path that grows to this many tiles is dropped: simple paths on a board of at most
// kMaxBoardTiles tiles never get there, and dropping keeps the search finite on any board.
constexpr size_t kPathLimit = kMaxBoardTiles + 1;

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

namespace {

// The enumeration keeps its partial paths compact: each is a chain of steps in one arena (a
// branch adds one step, never a copy of its path) with a bit set of its tiles, and the work
// list drops finished entries once per pass. The visiting order is the list's as it always
// was: entries in creation order, a branch appended at the end and visited in the same pass,
// and the entry after a removed one waiting for the next pass.
std::optional<std::vector<int>> SearchRoute(BoardModel& board, int pathA, int pathB) {
    const int targetId = board[pathB].idPosition;
    auto id = [&](int t) { return board[t].idPosition; };
    constexpr size_t kWords = (kMaxBoardTiles + 63) / 64;
    if (board.size() > static_cast<int>(kWords * 64)) return BreadthFirstRoute(board, pathA, pathB);

    struct Step {
        int tile;
        int previous;  // index in the arena, -1 at the start
    };
    struct Entry {
        int last;  // arena index of the path's last step
        int length;
        std::array<uint64_t, kWords> members;
        bool Has(int t) const { return (members[static_cast<size_t>(t) / 64] >> (t % 64)) & 1u; }
        void Add(int t) { members[static_cast<size_t>(t) / 64] |= uint64_t{1} << (t % 64); }
    };
    std::vector<Step> steps;
    steps.reserve(256);
    std::vector<Entry> work;
    work.reserve(64);
    std::vector<char> live;
    live.reserve(64);
    std::vector<int> lastAi(static_cast<size_t>(board.size()));
    for (int t = 0; t < board.size(); ++t) lastAi[static_cast<size_t>(t)] = board[t].lastAi;

    steps.push_back({pathA, -1});
    Entry first{0, 1, {}};
    first.Add(pathA);
    work.push_back(first);
    live.push_back(1);
    int best = -1;  // arena index of the first shortest path found
    int bestLength = 0;

    while (!work.empty()) {
        bool skip = false;  // the entry after a removed one waits for the next pass
        for (size_t i = 0; i < work.size(); ++i) {
            if (!live[i]) continue;
            if (skip) {
                skip = false;
                continue;
            }
            Entry& p = work[i];
            const int t = steps[static_cast<size_t>(p.last)].tile;
            if (static_cast<size_t>(p.length) >= kPathLimit) {
                live[i] = 0;
                skip = true;
                continue;
            }
            if (id(t) == targetId) {
                if (best < 0 || p.length < bestLength) {
                    best = p.last;
                    bestLength = p.length;
                }
                live[i] = 0;
                skip = true;
                continue;
            }
            int& back = lastAi[static_cast<size_t>(t)];
            if (back == kNoTile) back = t;
            int taken = kNoTile;
            const BoardTile& tile = board[t];
            for (Direction d : kRouteOrder) {
                const int n = tile.Link(d);
                if (n == kNoTile || !board.Valid(n)) continue;
                if (taken == kNoTile) {
                    // The back-link is shared: it names whichever path last stepped onto t.
                    if (id(n) != id(back) && !work[i].Has(n)) {
                        lastAi[static_cast<size_t>(n)] = t;
                        taken = n;
                    }
                } else if (!work[i].Has(n)) {
                    Entry branch = work[i];  // p before its continuation
                    steps.push_back({n, branch.last});
                    branch.last = static_cast<int>(steps.size()) - 1;
                    ++branch.length;
                    branch.Add(n);
                    lastAi[static_cast<size_t>(n)] = t;
                    work.push_back(branch);  // may move p: index again below
                    live.push_back(1);
                }
            }
            if (taken == kNoTile) {
                live[i] = 0;
                skip = true;
            } else {
                Entry& q = work[i];
                steps.push_back({taken, q.last});
                q.last = static_cast<int>(steps.size()) - 1;
                ++q.length;
                q.Add(taken);
            }
        }
        size_t kept = 0;
        for (size_t i = 0; i < work.size(); ++i) {
            if (live[i]) work[kept++] = work[i];
        }
        work.resize(kept);
        live.assign(kept, 1);
    }
    for (BoardTile& t : board.tiles) t.lastAi = kNoTile;

    // The shared back-links can prune every shortest route on some graphs (never on the shipped
    // boards); a longer or missing route is then replaced by a breadth-first one.
    auto shortest = BreadthFirstRoute(board, pathA, pathB);
    if (best < 0 || !shortest) return shortest;
    if (static_cast<size_t>(bestLength - 1) > shortest->size()) return shortest;
    std::vector<int> route(static_cast<size_t>(bestLength - 1));
    for (int at = best; steps[static_cast<size_t>(at)].previous >= 0;
         at = steps[static_cast<size_t>(at)].previous) {
        route[static_cast<size_t>(--bestLength - 1)] = steps[static_cast<size_t>(at)].tile;
    }
    return route;
}

// True when the memo was filled on this board's links and ids and the search would start from
// clear back-links (a search from set ones may take another route and is not memoised).
bool MemoFits(const BoardModel& board, bool& clear) {
    const RouteMemo& memo = board.routes;
    const size_t n = static_cast<size_t>(board.size());
    clear = true;
    bool fits = memo.graph.size() == n * 5;
    for (size_t t = 0; t < n; ++t) {
        const BoardTile& tile = board.tiles[t];
        clear = clear && tile.lastAi == kNoTile;
        if (fits) {
            const int* g = memo.graph.data() + t * 5;
            fits = g[0] == tile.idPosition && g[1] == tile.links[0] && g[2] == tile.links[1] &&
                   g[3] == tile.links[2] && g[4] == tile.links[3];
        }
    }
    return fits;
}

void ResetMemo(const BoardModel& board, RouteMemo& memo) {
    const size_t n = static_cast<size_t>(board.size());
    memo.graph.resize(n * 5);
    for (size_t t = 0; t < n; ++t) {
        const BoardTile& tile = board.tiles[t];
        int* g = memo.graph.data() + t * 5;
        g[0] = tile.idPosition;
        for (size_t d = 0; d < 4; ++d) g[d + 1] = tile.links[d];
    }
    memo.entries.assign(n * n, RouteMemo::Entry{});
    memo.tiles.clear();
}

}  // namespace

// The route of a pair depends only on the board's links and ids (the back-links start clear and
// end clear), so a pair is searched once per graph and then copied from the memo.
std::optional<std::vector<int>> FindRoute(BoardModel& board, int pathA, int pathB) {
    if (!board.Valid(pathA) || !board.Valid(pathB)) return std::nullopt;
    bool clear = true;
    RouteMemo& memo = board.routes;
    const bool fits = MemoFits(board, clear);
    if (!clear) return SearchRoute(board, pathA, pathB);
    if (!fits) ResetMemo(board, memo);
    RouteMemo::Entry& entry =
        memo.entries[static_cast<size_t>(pathA) * static_cast<size_t>(board.size()) +
                     static_cast<size_t>(pathB)];
    if (entry.offset == RouteMemo::kNone) return std::nullopt;
    if (entry.offset >= 0) {
        const int* at = memo.tiles.data() + entry.offset;
        return std::vector<int>(at, at + entry.length);
    }
    auto route = SearchRoute(board, pathA, pathB);
    if (!route) {
        entry.offset = RouteMemo::kNone;
    } else {
        entry.offset = static_cast<int32_t>(memo.tiles.size());
        entry.length = static_cast<int32_t>(route->size());
        memo.tiles.insert(memo.tiles.end(), route->begin(), route->end());
    }
    return route;
}

engine::Task<std::vector<int>> PathFining(BoardModel& board, int pathA, int pathB) {
    auto route = FindRoute(board, pathA, pathB);
    if (!route) return engine::FromException<std::vector<int>>(std::make_exception_ptr(NoRoute()));
    return engine::FromResult(std::move(*route));
}

}  // namespace forest
