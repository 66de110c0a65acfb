#pragma once
// PathManager: a board in the scene. It holds the board's model and the ordered tile objects
// (`daBoss`), numbers the tiles 1..N in that order each time it is enabled, keeps each tile's
// highlight object in step with the model, and hands taps to the services it is given.
// Build() makes the tile objects of a loaded board: tile sprites, tap colliders, highlight
// objects, tree markers, home and key, and each tile's number or home/key marker plate.
// Main thread only.
#include <vector>

#include "board/BoardModel.h"
#include "board/BoardServices.h"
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

    BoardModel& model() { return model_; }
    const BoardModel& model() const { return model_; }

    // The tile of entry `index` of `daBoss`, or nullptr.
    PathObj* Tile(int index) const;
    // The tile with this id (entry id - 1), or nullptr; callers read positions of 1 or less as
    // home before looking a tile up.
    PathObj* TileById(int id) const { return Tile(id - 1); }

    void OnEnable() override;
    void Update() override { Refresh(); }
    // Highlight objects follow the model: shown while lit, pulsing while animated.
    void Refresh();

    // Makes `root` a board: a PathManager with one child tile object per tile of `model`, placed
    // at the model's positions. The board is enabled (numbered) when `root` is active.
    static PathManager* Build(engine::GameObject* root, BoardModel model);

  private:
    BoardModel model_;
};

}  // namespace forest
