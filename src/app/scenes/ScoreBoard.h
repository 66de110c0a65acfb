#pragma once
// The match view's score board and zoom switch on the interface: the board's panel (title,
// column captions, six rows in a vertical list, a close control; mirrored in Persian), the
// button that asks the server for the counts, and the switch's two faces. Both controls sit
// in the right margin below the seat panels and show while the match world is active, the
// button only while an online match runs.
#include "app/scenes/MatchBoardView.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "match/NakamaManager.h"

namespace forest::scenes {

struct ScoreBoardObjects {
    engine::GameObject* panel = nullptr;       // the view's `rankPanel`
    engine::GameObject* rows = nullptr;        // the rows' list, in shown order
    engine::GameObject* button = nullptr;      // opens the board (asks for the counts)
    engine::GameObject* zoomSwitch = nullptr;  // holds the camera's `zoomOn` and `zoomOff`
};

// Dresses `view`'s score board under `uiRoot` (its rows move into the panel's list) and gives
// its camera controller the zoom switch; `world` is the match screen's world, `hub` says whether
// an online match runs. Call before the world first runs, so the controller's start picks the
// face from the stored setting.
ScoreBoardObjects BuildScoreBoard(NakamaManager& hub, MatchBoardView& view,
                                  engine::Transform* uiRoot, engine::Transform* world);

}  // namespace forest::scenes
