#pragma once
// The tile graph of one board as plain data: what the scene sets (positions, links, roles, sprites)
// and the per-turn fields the searches write. The online controller, the offline seats, the bots
// and the tutorial all search this model, so it holds no scene objects.
// Main thread only; one controller works on a board at a time.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace forest {

// Position of a pawn's stored or received tile: 1 or less means the home tile.
inline constexpr int kHomePositionMax = 1;
// The online board's key tile (the match layer shows the opponent key hint on it). An established
// name, kept as it is rather than in the `k...` form of the constants around it.
inline constexpr int OnlineKeyTileId = 46;
// A board holds at most this many tiles, so a simple path never grows past it.
inline constexpr int kMaxBoardTiles = 115;
inline constexpr int kTreeCount = 13;

struct BoardPoint {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

// Link slots in the order the reachable-tile search visits them.
enum class Direction { Up = 0, Down = 1, Right = 2, Left = 3 };
inline constexpr int kNoTile = -1;

struct BoardTile {
    // Scene data.
    int idPosition = 0;  // 1-based index in the board's list, assigned when the board is enabled
    BoardPoint position;
    std::array<int, 4> links{kNoTile, kNoTile, kNoTile, kNoTile};  // tile indices by Direction
    bool homeLocation = false;
    bool keyLocation = false;
    int tree = -1;  // index 0..12 of the tree standing here, -1 for none
    std::string normal, animation, animation2;  // sprite addresses; animation2 may be empty

    // Per-turn fields, owned by whichever controller plays.
    int last1 = kNoTile;  // back-links of the die-1 / die-2 reachable-tile search
    int last2 = kNoTile;
    int lastAi = kNoTile;  // back-link of the path search
    bool pathActivate = false;
    bool dice1 = false;
    bool dice2 = false;
    bool doubleDice = false;
    int diceNumber = 0;
    bool highlightShown = false;      // the tile's highlight object (`colliderPosition`)
    bool highlightAnimating = false;  // its animation (trees and key tiles in a double)

    int Link(Direction d) const { return links[static_cast<int>(d)]; }
    friend bool operator==(const BoardTile&, const BoardTile&) = default;
};

// Catalogue addresses the board is drawn with; tiles copy theirs at load.
struct BoardSprites {
    std::string tile, home, key, step, stepTrigger, tree, highlight;
    friend bool operator==(const BoardSprites&, const BoardSprites&) = default;
};

// Routes the path search has found on one board, kept with the links and ids they were found on;
// the search checks those against the board on every query and starts afresh when they differ.
// A copied board starts with an empty memo, so copies never share one.
struct RouteMemo {
    struct Entry {
        int32_t offset = -1;  // into `tiles`; kUnknown before the search ran, kNone for no route
        int32_t length = 0;
    };
    static constexpr int32_t kUnknown = -1;
    static constexpr int32_t kNone = -2;

    std::vector<int> graph;      // per tile: its id and its four links
    std::vector<Entry> entries;  // per ordered pair, from * size + to
    std::vector<int> tiles;      // every memoised route, back to back

    RouteMemo() = default;
    RouteMemo(const RouteMemo&) {}
    RouteMemo& operator=(const RouteMemo&) {
        *this = RouteMemo{};
        return *this;
    }
    RouteMemo(RouteMemo&&) noexcept = default;
    RouteMemo& operator=(RouteMemo&&) noexcept = default;
    ~RouteMemo() = default;
    // A cache: two boards are the same whatever either has memoised.
    friend bool operator==(const RouteMemo&, const RouteMemo&) { return true; }
};

struct BoardModel {
    std::string name;  // the board file, for messages
    bool offlineMode = false;
    BoardSprites sprites;
    std::vector<BoardTile> tiles;  // `daBoss`: id n is entry n - 1
    std::vector<int> homeTiles;    // indices; the first is the start tile
    std::vector<int> keyTiles;     // indices
    std::vector<int> treeTiles;    // index of the tile of tree i (13 on a playable board)
    RouteMemo routes;              // the path search's; nothing else reads or writes it

    int size() const { return static_cast<int>(tiles.size()); }
    bool Valid(int index) const { return index >= 0 && index < size(); }
    BoardTile& operator[](int index) { return tiles[static_cast<size_t>(index)]; }
    const BoardTile& operator[](int index) const { return tiles[static_cast<size_t>(index)]; }
    // Index of the tile with this id, or kNoTile (positions of 1 or less are not looked up here).
    int IndexOfId(int id) const { return id >= 1 && id <= size() ? id - 1 : kNoTile; }
    int StartTile() const { return homeTiles.empty() ? kNoTile : homeTiles.front(); }

    // What enabling the board does to the model: ids 1..N from the list order, nothing lit.
    void AssignIds();
    // Clears every per-turn field of every tile.
    void ClearSearchState();
    friend bool operator==(const BoardModel&, const BoardModel&) = default;
};

}  // namespace forest
