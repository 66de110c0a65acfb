#pragma once
// PathManager: a board in the scene. It holds the board's state and the ordered tile objects
// (`daBoss`), numbers the tiles 1..N in that order each time it is enabled, switches a tile's
// highlight object when the state's highlight of that tile changes (and only then: the tutorial
// switches those objects itself), and hands taps to the services it is given.
// Build() makes the tile objects of a loaded board: tile sprites, tap colliders, highlight
// objects, tree markers, home and key, and each tile's number or home/key marker plate.
// Main thread only.
#include <cstdint>
#include <vector>

#include "board/BoardModel.h"
#include "board/BoardServices.h"
#include "board/BoardState.h"
#include "board/PathObj.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace forest {

// Sorting order of the tile labels (the number plate and its text one above): over the ground (-1),
// stones (0), trees (2), highlights (3) and whatever stands on a tile below it.
inline constexpr int kTileLabelOrder = 10;

class PathManager : public engine::Behaviour {
  public:
    std::vector<engine::Ref<PathObj>> daBoss;  // every tile, in id order
    bool offlineMode = false;
    BoardServices services;  // tap hand-over, camera, match state

    const BoardModel& model() const { return state_.Board(); }
    const BoardView& view() const { return state_.View(); }
    // Changes go through state().Apply; the highlight objects follow on the next Refresh.
    BoardState& state() { return state_; }

    // The tile of entry `index` of `daBoss`, or nullptr.
    PathObj* Tile(int index) const;
    // The tile with this id (entry id - 1), or nullptr; callers read positions of 1 or less as
    // home before looking a tile up.
    PathObj* TileById(int id) const { return Tile(id - 1); }

    void OnEnable() override;
    void Update() override { Refresh(); }
    // Switches the highlight objects of the tiles whose highlight changed since the last call,
    // and pulses the animated ones that are shown.
    void Refresh();

    // Makes `root` a board: a PathManager with one child tile object per tile of `model`, placed
    // at the model's positions. The board is enabled (numbered) when `root` is active.
    static PathManager* Build(engine::GameObject* root, BoardModel model);

  private:
    static constexpr char kUnknown = 2;  // no highlight set on the object yet
    BoardState state_;
    std::uint64_t shownRevision_ = 0;
    std::vector<char> shown_;  // each tile's highlight as last set on its object
    std::vector<char> pulsing_;
};

}  // namespace forest
