/*
 * Finds the tiles each unspent die can reach, marks them on the board, traces the route to a
 * marked tile and takes the marks off again. ActivePath and MarkReachable copy the tiles' marks
 * into work_, grow one layer of tiles per step, flag the layer at each die's number and hand
 * BoardState only the marks that changed. Route reads the committed marks, so it has to be called
 * after a search and before ResetObj. ResetObj must also come before the same object searches
 * again, because new layers are appended to the old ones.
 */
#include "board/BoardSearch.h"

#include <algorithm>

namespace forest {

namespace {

// When several tiles of a layer lead to the same tile, the last one visited keeps the back-link,
// so this order helps decide which route is walked.
constexpr Direction kSearchOrder[] = {Direction::Up, Direction::Down, Direction::Right,
                                      Direction::Left};

// Null stands for a layer that was never grown, because the die was spent or its walks hit a dead
// end. Callers then mark nothing.
const PathObjClass* Layer(const std::vector<PathObjClass>& layers, int k) {
    if (k < 0 || k >= static_cast<int>(layers.size())) return nullptr;
    return &layers[static_cast<size_t>(k)];
}

}  // namespace

BoardSearch::BoardSearch(BoardState& board, TurnDice& dice, BoardServices services,
                         BoardSearchOptions options)
    : board_(board), dice_(dice), services_(services), options_(options) {}

void BoardSearch::Begin() {
    const BoardModel& b = board_.Board();
    work_.clear();
    work_.reserve(b.tiles.size());
    for (int i = 0; i < b.size(); ++i) work_.push_back(MarksOf(b[i], i));
}

// Sends only marks that differ from the board, in a single command, and no command at all when
// nothing changed.
void BoardSearch::Commit() {
    const BoardModel& b = board_.Board();
    SetHighlights changed;
    for (int i = 0; i < b.size(); ++i) {
        const TileMarks& m = work_[static_cast<size_t>(i)];
        if (!(m == MarksOf(b[i], i))) changed.tiles.push_back(m);
    }
    if (!changed.tiles.empty()) board_.Apply(changed);
}

template <class Fn>
void BoardSearch::ForTreesAndKeys(Fn&& fn) {
    const BoardModel& b = board_.Board();
    for (int t : b.treeTiles) {
        if (b.Valid(t)) fn(work_[static_cast<size_t>(t)]);
    }
    for (int t : b.keyTiles) {
        if (b.Valid(t)) fn(work_[static_cast<size_t>(t)]);
    }
}

// Layer k + 1 is built from the links of layer k, and `last` selects the back-link field of the
// die. If a die of 5 finds nothing at step 3, layers 0 to 2 remain and the round with k = 3 stops,
// so there is no layer 5 to light.
void BoardSearch::Grow(std::vector<PathObjClass>& layers, int steps, int TileMarks::*last) {
    const BoardModel& b = board_.Board();
    for (int k = 0; k < steps; ++k) {
        // A dead end emptied an earlier layer: the die reaches nothing further.
        if (k >= static_cast<int>(layers.size())) break;
        PathObjClass next;
        for (int t : layers[static_cast<size_t>(k)].path) {
            tempCurrentPosition = t;
            lastCurrentPosition = work_[static_cast<size_t>(t)].*last;
            for (Direction d : kSearchOrder) {
                const int n = b[t].Link(d);
                if (n == kNoTile) continue;
                // No step straight back: compared by where the back-linked tile stands, and the
                // back-link is whichever walk wrote it last.
                if (lastCurrentPosition != kNoTile &&
                    b[n].position == b[lastCurrentPosition].position) {
                    continue;
                }
                // Home tiles are never entered, though a walk may start on one.
                if (b[n].homeLocation) continue;
                work_[static_cast<size_t>(n)].*last = t;
                // A tile reached from two sides is listed twice. That is harmless to the marks,
                // which are simply set again.
                next.path.push_back(n);
            }
        }
        if (!next.path.empty()) layers.push_back(std::move(next));
    }
}

void BoardSearch::BuildLayers() {
    if (!board_.Board().Valid(currentPosition)) return;
    PathObjClass start;
    start.path.push_back(currentPosition);
    // The start is its own back-link. No neighbour shares its position on a valid board, so the
    // first step may go in every linked direction.
    work_[static_cast<size_t>(currentPosition)].last1 = currentPosition;
    work_[static_cast<size_t>(currentPosition)].last2 = currentPosition;
    if (dice_.dice1Status) {
        pathActivated1.push_back(start);
        Grow(pathActivated1, dice_.diceNumber1, &TileMarks::last1);
    }
    if (dice_.dice2Status) {
        pathActivated2.push_back(start);
        Grow(pathActivated2, dice_.diceNumber2, &TileMarks::last2);
    }
}

void BoardSearch::Light(bool show) {
    const bool isDouble =
        dice_.dice1Status && dice_.dice2Status && dice_.diceNumber1 == dice_.diceNumber2;
    // Both dice must be unspent and equal. Trees and key tiles are marked first, so one that also
    // lies on a die's layer gets that die's flag and number and stops animating. The others keep
    // the diceNumber they had.
    if (isDouble) {
        ForTreesAndKeys([&](TileMarks& t) {
            if (show) t.highlightShown = t.highlightAnimating = true;
            t.pathActivate = true;
            t.doubleDice = true;
        });
    } else if (show && options_.zoomIn && services_.camera && services_.controller) {
        services_.camera->ZoomIn(services_.controller->WorldPosition());
    }
    // Die 1 goes last, so a tile both dice reach carries die 1's number.
    auto lightLayer = [&](const std::vector<PathObjClass>& layers, int die, bool TileMarks::*flag) {
        const PathObjClass* layer = Layer(layers, die);
        if (!layer) return;
        for (int t : layer->path) {
            TileMarks& tile = work_[static_cast<size_t>(t)];
            if (show) {
                tile.highlightShown = true;
                tile.highlightAnimating = false;
            }
            tile.*flag = true;
            tile.pathActivate = true;
            tile.diceNumber = die;
        }
    };
    if (dice_.dice2Status) lightLayer(pathActivated2, dice_.diceNumber2, &TileMarks::dice2);
    if (dice_.dice1Status) lightLayer(pathActivated1, dice_.diceNumber1, &TileMarks::dice1);
}

void BoardSearch::ActivePath() {
    ActivePathStatus = true;
    Begin();
    BuildLayers();
    Light(true);
    Commit();
    if (options_.dimPawns && services_.pawns) {
        services_.pawns->HideSeatPawns();
        services_.pawns->HideOwnPawn();
    }
}

// Sets the same flags as ActivePath but shows no highlight and leaves camera and pawns alone.
void BoardSearch::MarkReachable() {
    Begin();
    BuildLayers();
    Light(false);
    Commit();
}

void BoardSearch::SwitchOffLayer(const std::vector<PathObjClass>& layers, int die,
                                 bool clearFlags) {
    // Looked up by the die's present number and not by its status, so a die spent since the search
    // is still cleaned up. The number itself must be the one the search ran with.
    const PathObjClass* layer = Layer(layers, die);
    if (!layer) return;
    for (int t : layer->path) {
        TileMarks& tile = work_[static_cast<size_t>(t)];
        tile.highlightShown = false;
        tile.pathActivate = false;
        if (clearFlags) {
            tile.dice1 = tile.dice2 = tile.doubleDice = false;
            tile.diceNumber = 0;
        }
    }
}

void BoardSearch::ResetObj() {
    ActivePathStatus = false;
    if (services_.pawns) {
        services_.pawns->ShowSeatPawns();
        services_.pawns->ShowOwnPawn();
    }
    Begin();
    SwitchOffLayer(pathActivated1, dice_.diceNumber1, true);
    SwitchOffLayer(pathActivated2, dice_.diceNumber2, true);
    // The steps on the way carry back-links too, so all layers are cleared and not just the one
    // that was lit.
    for (const auto* layers : {&pathActivated1, &pathActivated2}) {
        for (const PathObjClass& layer : *layers) {
            for (int t : layer.path) {
                work_[static_cast<size_t>(t)].last1 = work_[static_cast<size_t>(t)].last2 = kNoTile;
            }
        }
    }
    ForTreesAndKeys([](TileMarks& t) {
        t.highlightShown = t.highlightAnimating = false;
        t.pathActivate = t.dice1 = t.dice2 = t.doubleDice = false;
        t.diceNumber = 0;
    });
    pathActivated1.clear();
    pathActivated2.clear();
    Commit();
}

// Puts out the lights and stops further taps but keeps the layers, die flags and back-links, so
// Route still works afterwards. ResetObj has to finish the job before a new search.
void BoardSearch::FirstResetObj() {
    Begin();
    SwitchOffLayer(pathActivated1, dice_.diceNumber1, false);
    SwitchOffLayer(pathActivated2, dice_.diceNumber2, false);
    ForTreesAndKeys([](TileMarks& t) {
        t.highlightShown = t.highlightAnimating = false;
        t.pathActivate = false;
    });
    Commit();
}

// Spends at most one die per call and returns whether one is left. With both arguments true and
// both dice live, the first call spends die 1 and returns true, the second spends die 2 and
// returns false.
bool BoardSearch::DiceManagerCheck(bool dice1, bool dice2) {
    if (dice1 && dice_.dice1Status) {
        dice_.dice1Status = false;
        if (services_.panelDice) services_.panelDice->HidePanelDie(1);
    } else if (dice2 && dice_.dice2Status) {
        dice_.dice2Status = false;
        if (services_.panelDice) services_.panelDice->HidePanelDie(2);
    }
    if (dice_.dice1Status || dice_.dice2Status) return true;
    if (services_.panelDice) {
        services_.panelDice->HidePanelDie(1);
        services_.panelDice->HidePanelDie(2);
    }
    return false;
}

// Picks the die by its number and leaves the panel alone. After a double 4, the first call with 4
// spends die 1 and the second spends die 2.
bool BoardSearch::DiceManagerInt(int dice) {
    if (dice == dice_.diceNumber1 && dice_.dice1Status) {
        dice_.dice1Status = false;
    } else if (dice == dice_.diceNumber2 && dice_.dice2Status) {
        dice_.dice2Status = false;
    }
    return dice_.dice1Status || dice_.dice2Status;
}

std::vector<int> BoardSearch::Route(int tile) const {
    const BoardModel& b = board_.Board();
    std::vector<int> route;
    if (!b.Valid(tile)) return route;
    int BoardTile::*last = nullptr;
    int steps = 0;
    // Die 1 is asked first, in line with Light, where die 1's number wins on a tile both dice
    // reach. A tile marked only for a doubles jump has neither flag and gets an empty route.
    if (b[tile].dice1) {
        last = &BoardTile::last1;
        steps = dice_.diceNumber1;
    } else if (b[tile].dice2) {
        last = &BoardTile::last2;
        steps = dice_.diceNumber2;
    } else {
        return route;
    }
    route.push_back(tile);
    int at = tile;
    // One step fewer than the die, because the start is left out. For a die of 3 over A, B, C, D
    // this collects D, C, B, which the reversal turns into B, C, D.
    for (int i = 0; i < steps - 1; ++i) {
        at = b[at].*last;
        if (!b.Valid(at)) break;  // back-links were reset under the route
        route.push_back(at);
    }
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<int> BoardSearch::RouteIds(int tile) const {
    std::vector<int> ids;
    for (int t : Route(tile)) ids.push_back(board_.Board()[t].idPosition);
    return ids;
}

}  // namespace forest
