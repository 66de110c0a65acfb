#pragma once
// Helpers of the bot tests: a random source that returns scripted draws, remote-pawn links that
// do nothing, a remote seat's objects on a turn rig and the echo record as the board reads it.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "board/ClientMove.h"
#include "board/TurnRig.h"
#include "engine/Random.h"
#include "match/MatchMessageMoveBack.h"
#include "offline/AiManager.h"

namespace forest::Ai::testing {

// Each draw takes the next scripted value; running out or leaving the range fails the test.
class ScriptedRandom final : public engine::RandomSource {
  public:
    explicit ScriptedRandom(std::vector<int> picks) : picks_(picks.begin(), picks.end()) {}
    int NextInt(int min, int maxExclusive) override {
        if (picks_.empty()) {
            ADD_FAILURE() << "unscripted draw in [" << min << ", " << maxExclusive << ")";
            return min;
        }
        const int v = picks_.front();
        picks_.pop_front();
        EXPECT_TRUE(v >= min && v < maxExclusive)
            << v << " outside [" << min << ", " << maxExclusive << ")";
        return v;
    }
    float NextFloat(float min, float) override { return min; }
    bool Done() const { return picks_.empty(); }

  private:
    std::deque<int> picks_;
};

class NoLinks final : public RemoteMoveLinks {
  public:
    void SendOwnPawnHome() override {}
    void SendSeatHome(int) override {}
    void ShakeCamera() override {}
    void ZoomOut() override {}
    void ShowOpponentHint() override {}
    void UpTree(int) override {}
    bool ItemOn(int) const override { return false; }
    void CollectItem(int, Profile*) override {}
};

// One remote seat: pawn, brain and look on one object, with its pet, dice display and panel,
// bound to the rig's board, match state and controller dice.
struct SeatObjects {
    ClientMove* pawn = nullptr;
    AiManager* brain = nullptr;
    PlayerFace* face = nullptr;
    engine::GameObject* pet = nullptr;
};

inline SeatObjects MakeSeat(forest::testing::TurnRig& rig, RemoteMoveLinks& links) {
    using forest::testing::TurnRig;
    SeatObjects s;
    engine::GameObject* o = engine::GameObject::Create("Seat");
    s.pawn = o->AddComponent<ClientMove>();
    s.brain = o->AddComponent<AiManager>();
    s.face = o->AddComponent<PlayerFace>();
    s.face->SetPic("BoyJean");
    s.pawn->playerFace = s.brain->playerFace = engine::Ref<PlayerFace>(s.face);
    s.pet = TurnRig::Object("SeatPet", true);
    s.pawn->pet = engine::Ref<engine::GameObject>(s.pet);
    s.pawn->allDice = engine::Ref<engine::GameObject>(TurnRig::Object("SeatDice"));
    s.pawn->profile =
        engine::Ref<Profile>(TurnRig::Object("SeatPanel", true)->AddComponent<Profile>());
    s.brain->client = engine::Ref<ClientMove>(s.pawn);
    s.pawn->Bind(rig.board, &rig.match, &rig.services, &links, s.brain);
    s.brain->Bind(rig.board, &rig.match, &rig.controller->dice);
    return s;
}

inline MoveEcho EchoOf(const MatchMessageMoveBack& r) {
    MoveEcho e;
    e.Position = r.Position;
    e.Sender = r.Sender;
    e.Turn = r.Turn;
    e.TurnTime = r.TurnTime;
    e.Dice1 = r.Dice1;
    e.Dice2 = r.Dice2;
    e.IdPos = r.IdPos;
    e.Kick = r.Kick;
    e.KickName = r.KickName;
    e.BotUserHandle = r.BotUserHandle;
    return e;
}

}  // namespace forest::Ai::testing
