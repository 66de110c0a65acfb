/*
 * Turns the text of a board file into a linked BoardModel, or refuses it at its first fault.
 * LoadBoard and LoadBoardFile lead to ParseBoard, which runs Parse for the shape of the JSON and
 * then ValidateBoard for the rules of play. The text counts tiles from 1 while the model indexes
 * them from 0, and Parse makes that shift for links and role lists. ValidateBoard ends by running
 * BoardSearch itself on a scratch copy, so a board is judged by the walk rules used in play.
 * Faults travel as BoardLoadError until LoadBoard logs them and returns nullopt.
 */
#include "board/BoardFile.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <queue>
#include <sstream>
#include <tuple>
#include <utility>

#include "board/BoardSearch.h"
#include "engine/Log.h"

namespace forest {

namespace {

using nlohmann::json;

// Indexed by the value of Direction, so the order must follow that enum. The words are also the
// JSON keys of a tile's links.
constexpr const char* kDirectionNames[] = {"up", "down", "right", "left"};

// Indexes the board unchecked, so a role entry must have passed the Valid test before it is named
// in a message.
std::string Id(const BoardModel& b, int index) {
    return std::to_string(b[index].idPosition);
}

// Tiles reachable from `from` over the directed links.
std::vector<bool> Reachable(const BoardModel& b, int from) {
    std::vector<bool> seen(static_cast<size_t>(b.size()), false);
    std::queue<int> open;
    // The start counts as reached without any link back to it, so a tree, key or home tile passes
    // the check for itself.
    seen[static_cast<size_t>(from)] = true;
    open.push(from);
    while (!open.empty()) {
        const int t = open.front();
        open.pop();
        for (int n : b[t].links) {
            if (n != kNoTile && !seen[static_cast<size_t>(n)]) {
                // Marked when queued rather than when taken out, so a tile enters the queue once
                // and loops in the links still end.
                seen[static_cast<size_t>(n)] = true;
                open.push(n);
            }
        }
    }
    return seen;
}

// A missing or null key reads as 0, which is no tile id, so callers can take it as "none". A value
// written as 3.0 is refused, because the JSON library holds it as a float.
int ReadInt(const json& j, const char* key, const std::string& where) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return 0;
    if (!it->is_number_integer()) throw BoardLoadError(where + ": \"" + key + "\" is no integer");
    return it->get<int>();
}

// A missing list is an error here, unlike a missing number in ReadInt. An empty list passes and is
// left for ValidateBoard to refuse.
std::vector<int> ReadIds(const json& root, const char* key) {
    const auto it = root.find(key);
    if (it == root.end() || !it->is_array()) {
        throw BoardLoadError(std::string("\"") + key + "\" is missing or not a list");
    }
    std::vector<int> ids;
    for (const json& v : *it) {
        if (!v.is_number_integer()) {
            throw BoardLoadError(std::string("\"") + key + "\" holds a value that is no tile id");
        }
        ids.push_back(v.get<int>());
    }
    return ids;
}

// A value of another type counts as absent. For a tile's "normal" the empty result means that
// Parse picks the sprite by role.
std::string ReadString(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

BoardModel Parse(const std::string& text, const std::string& name) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw BoardLoadError(std::string("malformed JSON: ") + e.what());
    }
    if (!root.is_object()) throw BoardLoadError("the file holds no board object");
    const auto tiles = root.find("tiles");
    if (tiles == root.end() || !tiles->is_array() || tiles->empty()) {
        throw BoardLoadError("\"tiles\" is missing or empty");
    }

    BoardModel b;
    b.name = name;
    if (const auto off = root.find("offlineMode"); off != root.end()) {
        if (!off->is_boolean()) throw BoardLoadError("\"offlineMode\" is no boolean");
        b.offlineMode = off->get<bool>();
    }
    if (const auto s = root.find("sprites"); s != root.end() && s->is_object()) {
        b.sprites = BoardSprites{ReadString(*s, "tile"),        ReadString(*s, "home"),
                                 ReadString(*s, "key"),         ReadString(*s, "step"),
                                 ReadString(*s, "stepTrigger"), ReadString(*s, "tree"),
                                 ReadString(*s, "highlight")};
    }

    const int count = static_cast<int>(tiles->size());
    if (count > kMaxBoardTiles) {
        throw BoardLoadError(std::to_string(count) + " tiles, more than " +
                             std::to_string(kMaxBoardTiles));
    }
    // Every entry exists before the first is read, so a tile may link to one further down the
    // list.
    b.tiles.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const json& t = (*tiles)[static_cast<size_t>(i)];
        const std::string where = "tile entry " + std::to_string(i + 1);
        if (!t.is_object()) throw BoardLoadError(where + " is no object");
        const int id = ReadInt(t, "id", where);
        // IndexOfId finds a tile as id - 1, so the id must equal the place in the list. An entry
        // without an id reads as 0 and fails here too.
        if (id != i + 1) {
            throw BoardLoadError(where + " has id " + std::to_string(id) + ", expected " +
                                 std::to_string(i + 1));
        }
        BoardTile& tile = b[i];
        tile.idPosition = id;
        const auto at = t.find("at");
        if (at == t.end() || !at->is_array() || at->size() < 2 || at->size() > 3) {
            throw BoardLoadError("tile " + std::to_string(id) + " has no position [x, y(, z)]");
        }
        for (const json& c : *at) {
            if (!c.is_number()) {
                throw BoardLoadError("tile " + std::to_string(id) +
                                     " has a position that is no number");
            }
        }
        // Two numbers leave the tile at z = 0.
        tile.position = {(*at)[0].get<float>(), (*at)[1].get<float>(),
                         at->size() == 3 ? (*at)[2].get<float>() : 0.0f};
        for (int d = 0; d < 4; ++d) {
            const int link = ReadInt(t, kDirectionNames[d], "tile " + std::to_string(id));
            if (link == 0) continue;
            if (link < 1 || link > count) {
                throw BoardLoadError("tile " + std::to_string(id) + " links " + kDirectionNames[d] +
                                     " to " + std::to_string(link) + ", which is no tile");
            }
            tile.links[static_cast<size_t>(d)] = link - 1;
        }
        tile.normal = ReadString(t, "normal");
    }

    // Turns a 1-based id into an index. The board's operator[] has no bounds check, so each role
    // entry has to pass through here before the loops below use it.
    auto resolve = [&](int id, const char* list) {
        if (id < 1 || id > count) {
            throw BoardLoadError(std::string("\"") + list + "\" names tile " + std::to_string(id) +
                                 ", which is no tile");
        }
        return id - 1;
    };
    for (int id : ReadIds(root, "home")) b.homeTiles.push_back(resolve(id, "home"));
    for (int id : ReadIds(root, "keys")) b.keyTiles.push_back(resolve(id, "keys"));
    for (int id : ReadIds(root, "trees")) b.treeTiles.push_back(resolve(id, "trees"));
    for (int t : b.homeTiles) b[t].homeLocation = true;
    for (int t : b.keyTiles) b[t].keyLocation = true;
    // The place in "trees" becomes the tree's number: with "trees" starting 9, 4, tile 9 gets tree
    // 0 and tile 4 gets tree 1. A second tree on one tile would overwrite the first number, so it
    // is refused before that happens.
    for (size_t i = 0; i < b.treeTiles.size(); ++i) {
        BoardTile& tile = b[b.treeTiles[i]];
        if (tile.tree != -1) {
            throw BoardLoadError("tile " + std::to_string(tile.idPosition) + " holds two trees");
        }
        tile.tree = static_cast<int>(i);
    }
    for (BoardTile& tile : b.tiles) {
        // Needs the role flags set above. Home is tested before key, so a tile listed as both
        // takes the home sprite here.
        if (tile.normal.empty()) {
            tile.normal = tile.homeLocation  ? b.sprites.home
                          : tile.keyLocation ? b.sprites.key
                                             : b.sprites.tile;
        }
        tile.animation = b.sprites.step;
        tile.animation2 = b.sprites.stepTrigger;
    }
    return b;
}

}  // namespace

// The order of the checks matters: links, role entries and the presence of a home tile are proved
// first, because the later checks index the board with them unchecked.
std::optional<std::string> ValidateBoard(const BoardModel& b) {
    const int n = b.size();
    if (n == 0) return "the board has no tiles";
    if (n > kMaxBoardTiles) {
        return std::to_string(n) + " tiles, more than " + std::to_string(kMaxBoardTiles);
    }
    for (int i = 0; i < n; ++i) {
        if (b[i].idPosition != i + 1) {
            return "tile entry " + std::to_string(i + 1) + " has id " +
                   std::to_string(b[i].idPosition);
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int d = 0; d < 4; ++d) {
            const int link = b[i].links[static_cast<size_t>(d)];
            if (link != kNoTile && !b.Valid(link)) {
                return "tile " + Id(b, i) + " links " + kDirectionNames[d] + " to no tile";
            }
        }
    }
    // BoardSearch::Grow recognises the tile a walk came from by its position, so two tiles on one
    // spot would be taken for the same tile. The comparison is exact, with no tolerance.
    std::map<std::tuple<float, float, float>, int> at;
    for (int i = 0; i < n; ++i) {
        const auto& p = b[i].position;
        const auto [it, fresh] = at.emplace(std::make_tuple(p.x, p.y, p.z), i);
        if (!fresh) return "tiles " + Id(b, it->second) + " and " + Id(b, i) + " share a position";
    }
    if (b.homeTiles.empty()) return "no home tile";
    if (b.keyTiles.empty()) return "no key tile";
    if (static_cast<int>(b.treeTiles.size()) != kTreeCount) {
        return std::to_string(b.treeTiles.size()) + " trees, expected " +
               std::to_string(kTreeCount);
    }
    for (const auto* list : {&b.homeTiles, &b.keyTiles, &b.treeTiles}) {
        for (int t : *list) {
            if (!b.Valid(t)) return "a home, key or tree entry names no tile";
        }
    }
    for (int i = 0; i < kTreeCount; ++i) {
        const int t = b.treeTiles[static_cast<size_t>(i)];
        // Tree i is compared with trees 0..i-1 only, which covers each pair once.
        for (int j = 0; j < i; ++j) {
            if (b.treeTiles[static_cast<size_t>(j)] == t)
                return "tile " + Id(b, t) + " holds two trees";
        }
        if (b[t].homeLocation) return "tree on home tile " + Id(b, t);
        if (b[t].keyLocation) return "tile " + Id(b, t) + " is both a key tile and a tree tile";
    }
    for (int k : b.keyTiles) {
        if (b[k].homeLocation) return "key tile " + Id(b, k) + " is a home tile";
    }

    // Links are one-way, so a path from the start tile to a tree proves nothing about the way
    // back. That is why the search is repeated from each tile.
    for (int i = 0; i < n; ++i) {
        const std::vector<bool> reach = Reachable(b, i);
        for (int t : b.treeTiles) {
            if (!reach[static_cast<size_t>(t)])
                return "tile " + Id(b, i) + " cannot reach tree tile " + Id(b, t);
        }
        for (int k : b.keyTiles) {
            if (!reach[static_cast<size_t>(k)])
                return "tile " + Id(b, i) + " cannot reach key tile " + Id(b, k);
        }
        if (!reach[static_cast<size_t>(b.StartTile())]) {
            return "tile " + Id(b, i) + " cannot walk back to home tile " + Id(b, b.StartTile());
        }
    }

    // Every layer up to the die must hold a tile, or the highlights would look for a layer that
    // does not exist. Layers 1..d of a die-6 search are those of a die-d search.
    BoardModel cleared = b;
    // Old marks are wiped on the copy, as the board passed in is const and must stay untouched.
    cleared.ClearSearchState();
    BoardState scratch(std::move(cleared));
    for (int i = 0; i < n; ++i) {
        // One live die of 6 covers the smaller dice as well, since its layers 1 to 5 are the ones
        // they would use.
        TurnDice dice{6, 0, true, false};
        BoardSearch search(scratch, dice);
        search.currentPosition = i;
        search.MarkReachable();
        // Read before ResetObj, which empties the layers. Layer 0 is the start itself, so six
        // steps need 7 layers. With 4 layers, steps 1 to 3 found tiles and the message names step
        // 4 as the one no walk reaches.
        const int layers = static_cast<int>(search.pathActivated1.size());
        // Takes the marks off the scratch board again, so the next start tile begins with none
        // from this one.
        search.ResetObj();
        if (layers < 7) {
            return "from tile " + Id(b, i) + " no walk reaches " + std::to_string(layers) +
                   " steps without stepping back or onto a home tile";
        }
    }
    return std::nullopt;
}

BoardModel ParseBoard(const std::string& jsonText, const std::string& name) {
    BoardModel b;
    try {
        b = Parse(jsonText, name);
    } catch (const BoardLoadError& e) {
        // Messages from Parse do not carry the board's name, so it is put in front here, once.
        throw BoardLoadError(name + ": " + e.what());
    } catch (const nlohmann::json::exception& e) {
        // Parse itself translates only syntax errors. Other exceptions of the JSON library are
        // turned into BoardLoadError here, so callers have one type to catch.
        throw BoardLoadError(name + ": " + e.what());
    }
    if (auto fault = ValidateBoard(b)) throw BoardLoadError(name + ": " + *fault);
    b.AssignIds();
    return b;
}

BoardModel LoadBoardFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BoardLoadError(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the board's name, so it appears in the error messages and in
    // BoardModel::name.
    return ParseBoard(text.str(), path);
}

std::string BoardFilePath(const std::string& name) {
    return std::string(FOREST_ASSETS_DIR) + "/boards/" + name + ".json";
}

// Only BoardLoadError becomes nullopt. Any other exception, such as running out of memory, passes
// through to the caller.
std::optional<BoardModel> LoadBoard(const std::string& name) {
    try {
        return LoadBoardFile(BoardFilePath(name));
    } catch (const BoardLoadError& e) {
        engine::log().error("Board not loaded: {}", e.what());
        return std::nullopt;
    }
}

}  // namespace forest
