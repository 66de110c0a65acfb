/*
 * Wires a controller, board, key, reveal and two trees to one BoardState, with recorders where the
 * match would talk to the outside. Building the rig publishes a match, fills the controller's
 * references, binds it and starts the game, so a test begins with a match already under way. From
 * there a test usually sets up a roll with RollMine and compares outbox.sends, peers.calls and the
 * match state. Time passes when the harness is run, and a send's result can be held back to test
 * what happens while it is pending.
 */
#pragma once
// A match view small enough to read: the ring board, the local controller with its pawn, pet,
// banners, dice and two trees, the key, the reveal, and recorders for the outbox and the peers.
// Construct it first in a test: it owns the engine harness (virtual clock).
#include <memory>
#include <string>
#include <vector>

#include "board/BoardFixtures.h"
#include "board/BoardOutbox.h"
#include "board/Key.h"
#include "board/PathManager.h"
#include "board/RecordingBoardServices.h"
#include "board/TurnPeers.h"
#include "board/move.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest::testing {

// Records each send as text ("move {json}", "guess 7", "resync"); reports sends as `sent`, at
// once or, with `hold`, when Release runs.
class RecordingOutbox final : public BoardOutbox {
  public:
    std::vector<std::string> sends;
    // Read when a callback runs, not when the send is made: with hold set, changing this before
    // Release decides the outcome of sends already recorded.
    bool sent = true;
    bool hold = false;
    std::vector<SendDone> held;

    void SendMove(const MoveRecord& r, SendDone done) override {
        sends.push_back("move " + MoveRecordJson(r));
        Finish(std::move(done));
    }
    void SendGuess(int picture, SendDone done) override {
        sends.push_back("guess " + std::to_string(picture));
        Finish(std::move(done));
    }
    // Takes no callback, so hold has no effect on it; the same goes for RequestRank.
    void RequestResync() override { sends.push_back("resync"); }
    void RequestRank() override { sends.push_back("rank"); }
    void SendBotGuess(SendDone done) override {
        sends.push_back("botguess");
        Finish(std::move(done));
    }
    void Release() {
        // The callbacks are moved out before they run. One that sends again while hold is set then
        // adds to the emptied list and waits for the next Release, instead of growing the vector
        // this loop walks.
        auto pending = std::move(held);
        held.clear();
        for (auto& d : pending) {
            if (d) d(sent);
        }
    }

  private:
    void Finish(SendDone done) {
        if (hold) {
            // An empty callback is stored too, which is why Release tests each one before calling
            // it.
            held.push_back(std::move(done));
        } else if (done) {
            done(sent);
        }
    }
};

// Every peer call as a short text ("SetSeatDice 1 4,2 20", "SendSeatHome 1", "ShakeCamera").
class RecordingTurnPeers final : public TurnPeers {
  public:
    std::vector<std::string> calls;
    std::vector<bool> seated = {true, true};
    bool eventActive = false;
    bool seatGuessArmed = false;

    bool Seated(int seat) const override {
        // The sign is tested before the cast, since -1 as size_t would be a huge index. A seat
        // past the end of the list counts as not seated.
        return seat >= 0 && static_cast<size_t>(seat) < seated.size() &&
               seated[static_cast<size_t>(seat)];
    }
    void ResetSeats() override { calls.push_back("ResetSeats"); }
    void FillSeatMemories() override { calls.push_back("FillSeatMemories"); }
    void DropSeat(int seat) override { calls.push_back("DropSeat " + std::to_string(seat)); }
    void ShowSeatPets() override { calls.push_back("ShowSeatPets"); }
    void DimSeats() override { calls.push_back("DimSeats"); }
    void DimOwnPawn() override { calls.push_back("DimOwnPawn"); }
    void UndimSeat(int seat) override { calls.push_back("UndimSeat " + std::to_string(seat)); }
    std::optional<DiceSkin> SeatDiceSkin(int) const override { return std::nullopt; }
    bool SeatGuessArmed(int) const override { return seatGuessArmed; }
    void SeatPlayIdle(int seat) override {
        calls.push_back("SeatPlayIdle " + std::to_string(seat));
    }
    void SetSeatDice(int seat, int d1, int d2, int seconds) override {
        calls.push_back("SetSeatDice " + std::to_string(seat) + " " + std::to_string(d1) + "," +
                        std::to_string(d2) + " " + std::to_string(seconds));
    }
    void StartBotTurn(int seat, const std::string& botName, const std::vector<int>&) override {
        calls.push_back("StartBotTurn " + std::to_string(seat) + " " + botName);
    }
    void SendSeatHome(int seat) override {
        calls.push_back("SendSeatHome " + std::to_string(seat));
    }
    void SeatTrueAnswer(int seat, int count) override {
        calls.push_back("SeatTrueAnswer " + std::to_string(seat) + " " + std::to_string(count));
    }
    void ShowCardTrue(int deckIndex, int seat) override {
        calls.push_back("ShowCardTrue " + std::to_string(deckIndex) + " " + std::to_string(seat));
    }
    void ZoomOut() override { calls.push_back("ZoomOut"); }
    void ShakeCamera() override { calls.push_back("ShakeCamera"); }
    // The position is left out of the record; just the shake flag shows.
    void ZoomCamera(const BoardPoint&, bool shake) override {
        calls.push_back(shake ? "ZoomCamera shake" : "ZoomCamera");
    }
    bool EventActive() const override { return eventActive; }
    void ClearEventItems() override { calls.push_back("ClearEventItems"); }
    bool PlaceEventItem(int i) override {
        calls.push_back("PlaceEventItem " + std::to_string(i));
        return true;
    }
    bool ItemOn(int) const override { return false; }
    void CollectItem(int tile) override { calls.push_back("CollectItem " + std::to_string(tile)); }

    // Compares whole texts, so Count("ZoomCamera") does not include "ZoomCamera shake", and a call
    // with arguments must be given with them.
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// Ring board (see BoardFixtures.h): home 1, trees on 4 (tree 0) and 8 (tree 1), key on 6.
// Seats: "me" 0, "rival" 1. Pictures: tree 0 hides 7, tree 1 hides 11.
struct TurnRig {
    // Must stay the first member: members are constructed in order of declaration and destroyed in
    // reverse, so the harness is there before the rest of the rig and goes last.
    testkit::Harness harness;
    RecordingOutbox outbox;
    RecordingTurnPeers peers;
    RecordingBoardServices services;
    BoardState match;
    PathManager* board = nullptr;
    move* controller = nullptr;
    Key* key = nullptr;
    Tree3d* reveal = nullptr;
    std::vector<box*> trees;

    static engine::GameObject* Object(const char* name, bool active = false) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->SetActive(active);
        return o;
    }

    explicit TurnRig(BoardModel model = RingBoard()) {
        board = PathManager::Build(engine::GameObject::Create("Board"), std::move(model));
        MatchState m;
        m.Pos = {"me", "rival"};
        // The pictures 0 to 12, once each. The next field gives the hidden picture by tree index,
        // so box[0] = 7 belongs to tree 0, and the same values are copied into the tree components
        // further down.
        m.image = {11, 7, 0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12};
        m.box = {7, 11};
        m.matchId = "m1";
        m.allTurnNumber = 4;
        SetMatch(m);
        match.SetOutbox(&outbox);
        services.localUser = "me";
        services.turn = "me";

        engine::GameObject* pawn = engine::GameObject::Create("Pawn");
        controller = pawn->AddComponent<move>();
        move& c = *controller;
        c.player = engine::Ref<engine::GameObject>(pawn);
        c.playerPet = Object("Pet", true);
        // Pointers to the members, so that one loop can give every reference its own inactive
        // object.
        for (auto* ref : {&c.diceRoll, &c.dice3d, &c.yourTurn, &c.yourSecondDice, &c.nameTag,
                          &c.playerSprite, &c.allCanvas, &c.arrowTimer, &c.arrowLose, &c.arrowDice,
                          &c.allDice, &c.doubleDiceText}) {
            *ref = engine::Ref<engine::GameObject>(Object("Hud"));
        }
        c.anim = engine::Ref<engine::Animation>(pawn->AddComponent<engine::Animation>());
        c.profileManager = engine::Ref<Profile>(Object("Panel", true)->AddComponent<Profile>());
        c.playerFace = engine::Ref<PlayerFace>(pawn->AddComponent<PlayerFace>());
        c.playerFace->SetPic("BoyJean");
        for (int i = 0; i < 3; ++i) c.imageTrueAnswer.emplace_back(Object("Star"));
        for (int i = 0; i < 7; ++i) {
            c.audioSourcePlayer.emplace_back(Object(("PawnSound" + std::to_string(i)).c_str(), true)
                                                 ->AddComponent<engine::AudioSource>());
        }
        for (auto* d : {&c.diceObj1, &c.diceObj2, &c.diceObj1Profile, &c.diceObj2Profile}) {
            *d = engine::Ref<Die>(Object("Die")->AddComponent<Die>());
        }

        engine::GameObject* revealObject = Object("Reveal", true);
        reveal = revealObject->AddComponent<Tree3d>();
        reveal->tree = engine::Ref<engine::GameObject>(Object("Tree3d"));
        reveal->treeGuess = engine::Ref<engine::GameObject>(Object("TreeGuess"));
        reveal->backGround = engine::Ref<engine::GameObject>(Object("Backdrop"));
        c.tree3d = engine::Ref<Tree3d>(reveal);

        engine::GameObject* keyObject = Object("Key", true);
        key = keyObject->AddComponent<Key>();
        key->hint = engine::Ref<engine::GameObject>(Object("Hint"));
        key->showBoxTrue = engine::Ref<engine::GameObject>(Object("Right"));
        key->showBoxFalse = engine::Ref<engine::GameObject>(Object("Wrong"));
        key->opponentHint = engine::Ref<engine::GameObject>(Object("OpponentHint"));
        key->controller = engine::Ref<move>(controller);
        key->Bind(&match, &peers);
        c.key = engine::Ref<Key>(key);

        for (int t = 0; t < 2; ++t) {
            engine::GameObject* treeObject = Object("TreeTile", true);
            for (int s = 0; s < 6; ++s) {
                // Each clip has its own name, such as "tree1 sound3", so Plays can tell which tree
                // sounded and which of its six sources was used.
                treeObject->AddComponent<engine::AudioSource>()->clip =
                    std::make_shared<engine::AudioClip>(engine::AudioClip{
                        "tree" + std::to_string(t) + " sound" + std::to_string(s), 1, ""});
            }
            box* b = treeObject->AddComponent<box>();
            b->colliderPosition = engine::Ref<engine::GameObject>(Object("GuessArea"));
            b->tree = engine::Ref<engine::GameObject>(Object("TreeSprite", true));
            b->shadow = engine::Ref<engine::GameObject>(Object("Shadow", true));
            b->outTree = engine::Ref<engine::GameObject>(Object("OutMark"));
            b->rememberTree = engine::Ref<engine::GameObject>(Object("RememberMark"));
            b->imageNumber = m.box[static_cast<size_t>(t)];
            b->tree3d = engine::Ref<Tree3d>(reveal);
            b->controller = engine::Ref<move>(controller);
            trees.push_back(b);
            c.box.emplace_back(b);
        }

        BoardServices s = services.All();
        s.camera = nullptr;  // the search's zoom is not what these tests read
        s.pawns = nullptr;
        c.Bind(board, &match, s, &peers);
        // Taken from the controller after Bind, so the board works with the services the
        // controller reports and not with the full set from services.All().
        board->services = c.services();
        // Comes last because the game starts on what was set above: the references, the trees, the
        // match and the bound services.
        c.StartGame(true);
    }

    const MatchState& Match() const { return match.View().match; }
    void SetMatch(const MatchState& m) {
        // Publishes a copy behind a pointer to const, so later changes to the caller's m do not
        // reach the match. To alter the match in a test, copy Match(), edit the copy and pass it
        // here.
        match.Apply(SetMatchFields{std::make_shared<const MatchState>(m)});
    }
    // Tile ids start at 1 and model indexes at 0: tile 4, which holds tree 0, is model()[3]. An id
    // of 0 has no tile.
    const BoardTile& Tile(int id) const { return board->model()[id - 1]; }
    // How often a clip was started since the last AudioSource::ClearLog.
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& p : engine::AudioSource::playLog()) n += p.clip == clip;
        return n;
    }
    // The controller counts positions from 0, so position 0 is reported as tile 1, the home tile.
    int Here() const { return controller->currentPosition() + 1; }  // the pawn's tile id

    // My turn with these dice, rolled: the tiles are lit.
    void RollMine(int dice1, int dice2) {
        // An earlier step may have given the turn to the rival, so it is taken back before
        // ChangeYourTurn runs. The dice values are also handed over before DiceRoll, which makes
        // the outcome the test's choice.
        services.turn = "me";
        controller->OffUi();
        controller->CallBackDice(dice1, dice2);
        controller->ChangeYourTurn();
        controller->DiceRoll();
        // Lets the roll play out on the virtual clock; a test that read the tiles before this
        // would look at a roll still in progress.
        harness.RunFor(3.1);
    }
};

}  // namespace forest::testing
