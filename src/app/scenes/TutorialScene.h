#pragma once
// The tutorial match under the "GameT" root of the login scene and the lobby's hints on the main
// menu: the dialog with its labels, portraits and skip control, the step script with its dice
// buttons, arrows, question and finish panels, a deck and key of its own and a scripted opponent
// on the online board of the match screen, and the lobby's fingers and name-prompt pointers.
// While "GameT" is active the match screen shows, over the tutorial's deal.
#include <memory>

#include "board/GameManager.h"
#include "engine/GameObject.h"

namespace forest {
class DialogManager;
class DialogManagerMenu;
class MenuManager;
class TutorialManager;
class TutorialScreen;
}  // namespace forest

namespace forest::scenes {

class MatchScreen;

struct TutorialSceneObjects {
    TutorialScreen* screen = nullptr;  // on "GameT"; null when the board did not load
    DialogManager* dialog = nullptr;
    TutorialManager* script = nullptr;
    DialogManagerMenu* hints = nullptr;
};

// `gameT` is the tutorial root (inactive), `menuRoot` the main menu's screen, `match` the match
// screen (null when the online board did not load: the tutorial then stays idle) and `game` the
// board state holder the match screen plays on.
TutorialSceneObjects BuildTutorialScene(engine::GameObject* gameT, engine::GameObject* menuRoot,
                                        MenuManager* menu, MatchScreen* match, GameManager& game);

}  // namespace forest::scenes
