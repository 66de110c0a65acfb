#pragma once
// The offline game's screens in the boot scene: the set-up page (seat count, six seat rows, the
// name dialog), the offline board with six seats, the central roll, the turn label, the privacy
// page and the winner banner; and the view that draws the turn loop's state onto them.
// Main thread only.
#include <array>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "offline/OfflineGame.h"

namespace engine {
class Transform;
}

namespace forest {

class MenuManager;

// Draws the turn loop's state each frame: pawns on their tiles, lit tiles, labels, pages.
class OfflineView : public engine::Behaviour {
  public:
    GameManagerOffline* loop = nullptr;
    engine::Ref<engine::GameObject> rollButton, turnLabelObject, blackPage, winner, hint;
    engine::Ref<engine::RtlText> turnLabel, turnStatus, seeTreeName;
    std::vector<engine::Ref<engine::Image>> tiles;
    std::array<engine::Ref<engine::GameObject>, kOfflineSeats> pawns;
    std::array<engine::Ref<engine::RtlText>, kOfflineSeats> cards;
    void Update() override;
};

struct OfflineSceneObjects {
    OfflineMode* page = nullptr;
    GameManagerOffline* loop = nullptr;
    OfflineView* view = nullptr;
    engine::GameObject* menuButton = nullptr;
};

// Builds the page over `menuRoot` and the board beside it under `root`. `bots` plays the bot
// seats' moves (null: a bot seat passes its turn).
OfflineSceneObjects BuildOfflineScene(engine::Transform* root, engine::GameObject* menuRoot,
                                      MenuManager* menu, OfflineBotMoves* bots);

}  // namespace forest
