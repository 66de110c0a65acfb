#pragma once
// The online match in the login scene: the table picker on the main menu, the search screen with
// the waiting-room views of 2, 4 and 6 players, and the match screen (the board view, the other
// seats' pawns, panels and tick rows), all handed to the match hub with the ports that link it
// to them. The match screen's world is shown only while the hub shows its `game` root; its board
// camera then takes the screen and the taps.
#include <memory>
#include <string>

#include "board/GameManager.h"
#include "engine/Camera.h"
#include "engine/Transform.h"
#include "match/ModeManager.h"
#include "match/NakamaManager.h"

namespace forest {
struct MatchBoardView;
class TurnPeers;
class MatchTurnView;
}  // namespace forest

namespace forest::scenes {

// Owns what the board view needs for as long as the scene lives, and hands the screen to the
// board camera while the match screen is up.
class MatchScreen : public engine::Behaviour {
  public:
    MatchScreen();
    ~MatchScreen() override;
    std::unique_ptr<MatchBoardView> view;
    std::unique_ptr<TurnPeers> peers;
    std::unique_ptr<MatchTurnView> turn;
    engine::Ref<engine::Camera> menuCamera;  // off while the board camera shows the match

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

struct MatchSceneObjects {
    ModeManager* picker = nullptr;
    engine::GameObject* playButton = nullptr;   // starts the search on the picked table
    engine::GameObject* city1Button = nullptr;  // the picker's two-player table
    engine::GameObject* searchScreen = nullptr;
    MatchScreen* screen = nullptr;  // on the hub's `game` root; null when the board did not load
};

// `menuRoot` is the main menu's screen, `modePanel` its table picker panel.
MatchSceneObjects BuildMatchScene(NakamaManager& hub, GameManager& game, engine::Camera* menuCamera,
                                  engine::Transform* root, engine::GameObject* menuRoot,
                                  engine::Transform* modePanel);

}  // namespace forest::scenes
