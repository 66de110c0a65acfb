// A waiting-room view on the virtual clock: the dice shown a moment after the view, the extra
// lights by `sum`, what hiding puts back, and the match start's dice clip and fee bursts.
#include "match/MatchMakerHandler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using engine::GameObject;

// Writes its id into a list shared by the fixture's bursts, so the list shows both which bursts
// ran and in what order. The pointer must be set before the first launch, and the position is
// ignored.
class CountingBurst : public RewardBurst {
  public:
    std::vector<int>* order = nullptr;
    int id = 0;
    void StartParticle(engine::Vector3) override { order->push_back(id); }
};

engine::Animation* Animated(const std::string& name, engine::Transform* parent,
                            std::vector<std::string> clips) {
    GameObject* o = GameObject::Create(name, parent);
    auto* anim = o->AddComponent<engine::Animation>();
    // Nothing plays by itself, so a clip found playing was started by the view.
    anim->playAutomatically = false;
    for (const std::string& c : clips) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = c;
        // Looping keeps a clip playing however many frames a test runs, so IsPlaying does not
        // depend on the clip's length.
        clip->loop = true;
        anim->AddClip(clip);
    }
    return anim;
}

class MatchmakingRoomViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* o = GameObject::Create("Room1");
        // Switched off before the view is added, so each test begins with a hidden view and its
        // own Show.
        o->SetActive(false);
        view = o->AddComponent<MatchMakerHandler>();
        for (int i = 0; i < 3; ++i) {
            GameObject* label = GameObject::Create("Slot" + std::to_string(i), o->transform());
            view->playerRomeName.emplace_back(label->AddComponent<engine::RtlText>());
            view->UserName.emplace_back();
            view->playerRomeImage.emplace_back();
            view->playerRomeAnimation.emplace_back(
                Animated("Anim" + std::to_string(i), o->transform(),
                         {MatchMakerHandler::kSearching, MatchMakerHandler::kFindOpponent}));
            // Off to begin with, so the first test can tell that Show turns the slot animations
            // on.
            view->playerRomeAnimation.back()->gameObject()->SetActive(false);
        }
        view->dice = Animated("Dice", o->transform(), {MatchMakerHandler::kMatchFound});
        view->light2 = GameObject::Create("light2", o->transform());
        view->light3 = GameObject::Create("light3", o->transform());
        view->coinObject = GameObject::Create("Pot", o->transform());
        view->dicObject = GameObject::Create("Die", o->transform());
        for (int i = 0; i < 3; ++i) {
            auto* burst = GameObject::Create("Coins" + std::to_string(i), o->transform())
                              ->AddComponent<CountingBurst>();
            burst->order = &launched;
            // Ids follow the list order, so launching from first to last reads 0, 1, 2.
            burst->id = i;
            view->coin.emplace_back(burst);
        }
    }
    GameObject* Dice() const { return view->dice->gameObject(); }

    testkit::Harness h{0.01};
    MatchMakerHandler* view = nullptr;
    std::vector<int> launched;
};

// The second round checks that the delay begins afresh after Hide and is not used up by the first
// showing.
TEST_F(MatchmakingRoomViewTest, DiceOffForAMomentAfterEachShow) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        view->Show();
        EXPECT_FALSE(Dice()->activeSelf());
        for (const auto& anim : view->playerRomeAnimation) {
            EXPECT_TRUE(anim->gameObject()->activeSelf());
            EXPECT_TRUE(anim->IsPlaying(MatchMakerHandler::kSearching));
        }
        // The dice are still off at 0.33 s and on at 0.37 s, so the delay has to end between the
        // two.
        h.RunFor(0.33);
        EXPECT_FALSE(Dice()->activeSelf());
        h.RunFor(0.04);
        EXPECT_TRUE(Dice()->activeSelf());
        view->Hide();
    }
}

TEST_F(MatchmakingRoomViewTest, ShowingAShownViewStartsOver) {
    view->Show();
    // Long enough for the dice to have appeared, so the second Show has something to undo.
    h.RunFor(0.5);
    view->playerRomeAnimation[1]->Play(MatchMakerHandler::kFindOpponent);
    // Shown again without a Hide: the dice go off, the slot returns from the found clip to
    // searching, and the delay is counted anew.
    view->Show();
    EXPECT_FALSE(Dice()->activeSelf());
    EXPECT_TRUE(view->playerRomeAnimation[1]->IsPlaying(MatchMakerHandler::kSearching));
    h.RunFor(0.4);
    EXPECT_TRUE(Dice()->activeSelf());
}

TEST_F(MatchmakingRoomViewTest, LightsBySum) {
    struct Case {
        int sum;
        bool light2, light3;
    };
    // Only 1 and 2 light anything: 1 gives light2, 2 gives both. 3 and -1 stand for values past
    // either end and leave both dark.
    for (const Case& c : {Case{.sum = 0, .light2 = false, .light3 = false},
                          Case{.sum = 1, .light2 = true, .light3 = false},
                          Case{.sum = 2, .light2 = true, .light3 = true},
                          Case{.sum = 3, .light2 = false, .light3 = false},
                          Case{.sum = -1, .light2 = false, .light3 = false}}) {
        SCOPED_TRACE(c.sum);
        // Both lights are on beforehand, so a dark one was switched off by Show and not merely
        // left alone.
        view->light2->SetActive(true);
        view->light3->SetActive(true);
        view->sum = c.sum;
        view->Show();
        EXPECT_EQ(view->light2->activeSelf(), c.light2);
        EXPECT_EQ(view->light3->activeSelf(), c.light3);
        view->Hide();
    }
}

TEST_F(MatchmakingRoomViewTest, HidingEmptiesLabelsKeepsUserNames) {
    view->Show();
    view->UserName[0] = "sara";
    view->playerRomeName[0]->SetText("Sara");
    view->UserName[2] = "bot1";
    view->playerRomeName[2]->SetText("bot1");
    // Both objects are put in the opposite of the state Hide must leave, so each check needs a
    // real change.
    view->coinObject->SetActive(true);
    view->dicObject->SetActive(false);
    view->Hide();
    for (const auto& label : view->playerRomeName) EXPECT_EQ(label->text(), "");
    // The user names outlive the labels, including the empty middle slot, so code that reads them
    // after the view is hidden still finds the players.
    EXPECT_EQ(view->UserName, (std::vector<std::string>{"sara", "", "bot1"}));
    EXPECT_FALSE(view->coinObject->activeSelf());
    EXPECT_TRUE(view->dicObject->activeSelf());
}

TEST_F(MatchmakingRoomViewTest, MatchFoundPlaysTheDiceAndEveryBurstInOrder) {
    view->Show();
    // Past the delay, so the dice object is active when its clip is asked to play.
    h.RunFor(0.4);
    view->MatchFound();
    EXPECT_TRUE(view->dice->IsPlaying(MatchMakerHandler::kMatchFound));
    // Comparing the whole list also rules out a burst that is skipped or launched twice.
    EXPECT_EQ(launched, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace forest
