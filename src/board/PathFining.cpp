#include "board/PathFining.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>

namespace forest {

namespace {

constexpr Direction kRouteOrder[] = {Direction::Right, Direction::Left, Direction::Up,
                                     Direction::Down};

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

constexpr size_t kWords = (kMaxBoardTiles + 63) / 64;

// The enumeration of simple paths from `pathA` over the directed links with the shared
// back-links (starting from the board's), in the order it always ran: entries in creation
// order, a branch appended at the end and visited in the same pass, and the entry after a
// removed one waiting for the next pass. Partial paths are kept compact: each is a chain of
// steps in one arena (a branch adds one step, never a copy of its path) with a bit set of its
// tiles, and the work list drops finished entries once per pass. At every visit of an entry
// `visit(tile, length, last)` decides: kGo on, kDrop the entry (as at a dead end) or kStop.
// `last` indexes `Enumeration::steps`, from which PathTo rebuilds the path.
struct Enumeration {
    struct Step {
        int tile;
        int previous;  // index in the arena, -1 at the start
    };
    enum Verdict { kGo, kDrop, kStop };
    std::vector<Step> steps;

    std::vector<int> PathTo(int last, int length) const {
        std::vector<int> route(static_cast<size_t>(length - 1));  // the start excluded
        for (size_t k = route.size(); k > 0; --k) {
            route[k - 1] = steps[static_cast<size_t>(last)].tile;
            last = steps[static_cast<size_t>(last)].previous;
        }
        return route;
    }

    template <class Visit>
    void Run(const BoardModel& board, int pathA, Visit&& visit) {
        auto id = [&](int t) { return board[t].idPosition; };
        struct Entry {
            int last;  // arena index of the path's last step
            int length;
            std::array<uint64_t, kWords> members;
            bool Has(int t) const {
                return (members[static_cast<size_t>(t) / 64] >> (t % 64)) & 1u;
            }
            void Add(int t) { members[static_cast<size_t>(t) / 64] |= uint64_t{1} << (t % 64); }
        };
        steps.clear();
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
        while (!work.empty()) {
            bool skip = false;
            for (size_t i = 0; i < work.size(); ++i) {
                if (!live[i]) continue;
                if (skip) {
                    skip = false;
                    continue;
                }
                Entry& p = work[i];
                const int t = steps[static_cast<size_t>(p.last)].tile;
                // No simple path gets this long on a board of at most kMaxBoardTiles tiles.
                const Verdict v = p.length > kMaxBoardTiles ? kDrop : visit(t, p.length, p.last);
                if (v == kStop) return;
                if (v == kDrop) {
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
    }
};

void ClearBackLinks(BoardModel& board) {
    for (BoardTile& t : board.tiles) t.lastAi = kNoTile;
}

std::vector<int> StepsFrom(const BoardModel& board, int from);

// The route of one pair: of the paths the enumeration finds to a tile with the target's id, the
// first of the fewest tiles, unless the breadth-first route is shorter (or there is none). No
// path can be shorter than the nearest tile with that id, so the search ends at the first path
// of that length.
std::optional<std::vector<int>> SearchRoute(BoardModel& board, int pathA, int pathB) {
    auto shortest = BreadthFirstRoute(board, pathA, pathB);
    if (!shortest || board.size() > static_cast<int>(kWords * 64)) {
        ClearBackLinks(board);
        return shortest;
    }
    const int targetId = board[pathB].idPosition;
    int nearest = static_cast<int>(shortest->size());
    const std::vector<int> dist = StepsFrom(board, pathA);
    for (int t = 0; t < board.size(); ++t) {
        const int d = dist[static_cast<size_t>(t)];
        if (board[t].idPosition == targetId && d >= 0) nearest = std::min(nearest, d);
    }
    Enumeration e;
    int best = -1;
    int bestLength = 0;
    e.Run(board, pathA, [&](int t, int length, int last) {
        if (board[t].idPosition != targetId) return Enumeration::kGo;
        if (best < 0 || length < bestLength) {
            best = last;
            bestLength = length;
        }
        return length == nearest + 1 ? Enumeration::kStop : Enumeration::kDrop;
    });
    ClearBackLinks(board);
    // The shared back-links can prune every shortest route on some graphs (never on the shipped
    // boards); the breadth-first route stands in then.
    if (best < 0 || static_cast<size_t>(bestLength - 1) > shortest->size()) return shortest;
    return e.PathTo(best, bestLength);
}

// Breadth-first steps from `from` to every tile; -1 where unreachable.
std::vector<int> StepsFrom(const BoardModel& board, int from) {
    std::vector<int> dist(static_cast<size_t>(board.size()), -1);
    std::vector<int> open{from};
    dist[static_cast<size_t>(from)] = 0;
    for (size_t head = 0; head < open.size(); ++head) {
        const int t = open[head];
        for (int n : board[t].links) {
            if (n == kNoTile || !board.Valid(n) || dist[static_cast<size_t>(n)] >= 0) continue;
            dist[static_cast<size_t>(n)] = dist[static_cast<size_t>(t)] + 1;
            open.push_back(n);
        }
    }
    return dist;
}

bool UniqueIds(const BoardModel& board) {
    std::vector<int> ids;
    ids.reserve(board.tiles.size());
    for (const BoardTile& t : board.tiles) ids.push_back(t.idPosition);
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Every route from `pathA` from clear back-links, into `found` (per target; nullopt for none).
// The search for one target runs exactly as the enumeration without a target until an entry is
// first visited on the target, so one run without a target, watched until every reachable tile
// had its first visit, answers every target whose first visit came by a path of the shortest
// length; the others (and every target when ids repeat) are searched on their own.
void SearchRow(BoardModel& board, int pathA, std::vector<std::optional<std::vector<int>>>& found) {
    const auto n = static_cast<size_t>(board.size());
    found.assign(n, std::nullopt);
    const std::vector<int> dist = StepsFrom(board, pathA);
    std::vector<char> settled(n, 0);
    size_t open = 0;
    for (size_t b = 0; b < n; ++b) {
        if (dist[b] >= 0) ++open;
    }
    if (board.size() <= static_cast<int>(kWords * 64) && UniqueIds(board)) {
        Enumeration e;
        std::vector<char> visited(n, 0);
        // The watch ends when every reachable tile was visited; a board whose back-links keep
        // some tile from ever being reached is cut off after this many visits, and the tiles
        // left are searched on their own.
        size_t budget = 64 * n;
        e.Run(board, pathA, [&](int t, int length, int last) {
            const auto at = static_cast<size_t>(t);
            if (!visited[at]) {
                visited[at] = 1;
                if (length == dist[at] + 1) {
                    found[at] = e.PathTo(last, length);
                    settled[at] = 1;
                }
                if (--open == 0) return Enumeration::kStop;
            }
            return --budget == 0 ? Enumeration::kStop : Enumeration::kGo;
        });
        ClearBackLinks(board);
    }
    for (size_t b = 0; b < n; ++b) {
        if (!settled[b] && dist[b] >= 0) found[b] = SearchRoute(board, pathA, static_cast<int>(b));
    }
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
// end clear), so the routes from a tile are searched once per graph, all targets at a time, and
// then copied from the memo.
std::optional<std::vector<int>> FindRoute(BoardModel& board, int pathA, int pathB) {
    if (!board.Valid(pathA) || !board.Valid(pathB)) return std::nullopt;
    bool clear = true;
    RouteMemo& memo = board.routes;
    const bool fits = MemoFits(board, clear);
    if (!clear) return SearchRoute(board, pathA, pathB);
    if (!fits) ResetMemo(board, memo);
    const auto n = static_cast<size_t>(board.size());
    RouteMemo::Entry* row = memo.entries.data() + static_cast<size_t>(pathA) * n;
    RouteMemo::Entry& entry = row[static_cast<size_t>(pathB)];
    if (entry.offset == RouteMemo::kUnknown) {
        // A row is filled whole, so an unknown entry means nothing from pathA was searched yet.
        std::vector<std::optional<std::vector<int>>> found;
        SearchRow(board, pathA, found);
        for (size_t b = 0; b < n; ++b) {
            if (!found[b]) {
                row[b].offset = RouteMemo::kNone;
                continue;
            }
            row[b].offset = static_cast<int32_t>(memo.tiles.size());
            row[b].length = static_cast<int32_t>(found[b]->size());
            memo.tiles.insert(memo.tiles.end(), found[b]->begin(), found[b]->end());
        }
    }
    if (entry.offset == RouteMemo::kNone) return std::nullopt;
    const int* at = memo.tiles.data() + entry.offset;
    return std::vector<int>(at, at + entry.length);
}

engine::Task<std::vector<int>> PathFining(BoardModel& board, int pathA, int pathB) {
    auto route = FindRoute(board, pathA, pathB);
    if (!route) return engine::FromException<std::vector<int>>(std::make_exception_ptr(NoRoute()));
    return engine::FromResult(std::move(*route));
}

}  // namespace forest
