#pragma once
// PathObj: one tile object of a board. Its graph fields and per-turn search fields live in the
// board's model (state()); the tile object carries what only the scene has: the highlight object,
// the tree standing on it, its sprite renderer and step sprites, the event item lying on it, and
// the step-sprite routine. A tap on it goes through TapTile. Main thread only.
#include "board/BoardModel.h"
#include "engine/Behaviour.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"

namespace forest {

class PathManager;

class PathObj : public engine::Behaviour, public engine::MouseHandler {
  public:
    engine::Ref<engine::GameObject> colliderPosition;  // highlight object, shown while lit
    engine::Ref<engine::GameObject> box;               // the tree standing here, or none
    engine::Ref<engine::SpriteRenderer> renderer;      // none: no step sprites
    engine::SpritePtr normal;                          // the sprite at creation
    engine::SpritePtr animation;                       // step sprite
    engine::SpritePtr animation2;                      // step sprite of a triggering landing
    engine::Ref<engine::Behaviour> itemSet;            // the event item lying here, or none
    bool Offlie = false;                               // belongs to the offline board
    bool used = false;                                 // keeps its step sprite: end of last walk

    int idPosition() const;
    int index() const { return index_; }
    PathManager* board() const { return board_.TryGet(); }
    const BoardTile& state() const;
    bool pathActivate() const { return state().pathActivate; }
    bool keyLocation() const { return state().keyLocation; }
    bool homeLocation() const { return state().homeLocation; }

    // The neighbouring tiles, or nullptr where no link is set.
    PathObj* upPath() const { return Neighbour(Direction::Up); }
    PathObj* downPath() const { return Neighbour(Direction::Down); }
    PathObj* rightPath() const { return Neighbour(Direction::Right); }
    PathObj* leftPath() const { return Neighbour(Direction::Left); }

    void Awake() override;
    // Stops the step-sprite routines, clears `used` and shows `normal`.
    void SetToNormal();
    // After time1 shows the step sprite (`animation2` for a triggering landing when set); after
    // time2 more keeps it as the walk's end (`last`) or, unless `used`, shows `normal` again.
    void PlayAnimation(float time1, float time2, bool box, bool last);
    void OnMouseDown() override;

  private:
    friend class PathManager;
    PathObj* Neighbour(Direction d) const;
    engine::Routine StepSprite(float time1, float time2, bool box, bool last);

    engine::Ref<PathManager> board_;
    int index_ = kNoTile;
};

}  // namespace forest
