#pragma once
// The offline game's screens in the boot scene: the set-up page (seat count, six seat rows, the
// name dialog), the offline board with six seats, the central roll, the turn label, the privacy
// page and the winner banner; and the view that draws the turn loop's state onto them.
// Main thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "offline/OfflineGame.h"

namespace engine {
class Transform;
}

namespace forest {

class MenuManager;

// Draws the turn loop's state each frame: pawns gliding over their tiles, lit tiles, the sought
// card on the pile, won cards, labels, pages; plays the tree reveals and the won card's flight
// from the pile to its seat as tweens on the engine clock.
class OfflineView : public engine::Behaviour {
  public:
    GameManagerOffline* loop = nullptr;
    engine::Ref<engine::GameObject> rollButton, turnLabelObject, blackPage, winner, hint;
    engine::Ref<engine::RtlText> turnLabel, turnStatus, seeTreeName;
    std::vector<engine::Ref<engine::Image>> tiles;
    std::vector<engine::Ref<engine::GameObject>> lit;  // a tile's highlight, by tile
    std::array<engine::Ref<engine::GameObject>, kOfflineSeats> pawns;
    std::array<engine::Ref<engine::RtlText>, kOfflineSeats> cards;
    // The name over each seat's pawn (beside it at home, where the pawns stand in a column):
    // white on the seat on turn, dimmed on the others.
    std::array<engine::Ref<engine::RtlText>, kOfflineSeats> names;
    // Three won-card marks a seat, lit from the first.
    std::array<std::array<engine::Ref<engine::Image>, kOfflineCardsToWin>, kOfflineSeats> wonCards;
    // The pile and its sought card on top (hidden with the deck used up).
    engine::Ref<engine::Image> soughtCard;
    // The reveal: the lifted tree, the picture it opens on and the light behind a found one.
    engine::Ref<engine::GameObject> reveal;
    engine::Ref<engine::Image> revealTree, revealPicture, revealGlow;
    // The won card on its flight.
    engine::Ref<engine::Image> flyingCard;
    // The central dice: tumbling through their faces while the roll runs, then the seat's roll,
    // a used die dimmed.
    std::array<engine::Ref<engine::Image>, 2> dice;
    engine::Vector2 pilePoint{};
    void Update() override;

    // Where a seat's pawn stands on a tile (pawns at home stand side by side).
    engine::Vector2 PawnPoint(int seat, int tile) const;

  private:
    void FollowGlide(int seat);
    engine::Routine PlayReveal(OfflineReveal r);
    engine::Routine FlyCard(OfflineCardFlight f);
    std::array<int, kOfflineSeats> glides_{};
    std::array<std::string, kOfflineSeats> clips_;
    void ShowDice();
    int revealSerial_ = 0, flightSerial_ = 0, sought_ = -2;
    double tumble_ = 0;  // seconds into the roll's tumble
    std::array<int, 2> diceFaces_{};
    engine::Coroutine revealRun_, flightRun_;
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
