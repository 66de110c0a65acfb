// The voice indicators on the match scene's seat faces: each seat face carries one, named by the
// seat's look at the match start, and a friends match binds every party slot's voice item to the
// indicator of its member's seat, so the member's speech and mute show on that face and a tap on
// the face mutes the member.
#include "app/scenes/MatchSeats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenes/MatchScene.h"
#include "board/GameManager.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "match/MatchOpCode.h"
#include "match/MatchStateSocket.h"
#include "platform/VoiceService.h"
#include "social/AvatarParty.h"
#include "social/PartyManager.h"
#include "social/RosterItem.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"

namespace forest {
namespace {

engine::SpritePtr Picture(const char* name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->address = name;
    return sprite;
}

std::string Mic(const RosterItemSub& sub) {
    auto* image = sub.MicrophoneStatusImage.TryGet();
    auto sprite = image ? image->sprite() : nullptr;
    return sprite ? sprite->address : "";
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
}

class MatchVoice : public ::testing::Test {
  protected:
    void SetUp() override {
        party = engine::GameObject::Create("Party")->AddComponent<PartyManager>();
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        hub->core = {};
        hub->core.ownUserName = [] { return std::string("me"); };
        engine::GameObject* root = engine::GameObject::Create("root");
        engine::GameObject* menu = engine::GameObject::Create("menu", root->transform());
        engine::GameObject* mode = engine::GameObject::Create("mode", root->transform());
        objects = scenes::BuildMatchScene(*hub, *game, nullptr, root->transform(), menu,
                                          mode->transform());
        ASSERT_NE(objects.screen, nullptr) << "the online board did not load";
        hub->game->SetActive(true);
        harness.RunFrames(1);
    }

    // A party slot for `username` with its voice item, attached to a participant of that name.
    RosterItem* Member(const std::string& username) {
        auto* go = engine::GameObject::Create(("slot-" + username).c_str());
        auto* slot = go->AddComponent<AvatarParty>();
        slot->username = username;
        auto* item =
            engine::GameObject::Create("voice", go->transform())->AddComponent<RosterItem>();
        item->slot = slot;
        item->animSpeaking = engine::GameObject::Create("speaking", item->transform());
        item->MutedImageMic = Picture("muted");
        item->SpeakingImageMic = Picture("speaking");
        item->MutedImageMic2 = Picture("muted2");
        item->SpeakingImageMic2 = Picture("speaking2");
        auto participant = std::make_shared<platform::VoiceParticipant>();
        participant->account.displayName = username;
        item->SetupRosterItem(participant);
        item->activeVoiceChat = true;
        slot->rosterItem = item;
        party->avatarParty.emplace_back(slot);
        return item;
    }

    // The match of "me", "cyrus" and "bob" starts on `table`, each seat with its look.
    void Start(const std::string& table) {
        backend::MatchState state;
        state.opCode = MatchOpCode::Start;
        state.state = R"({"Table":")" + table +
                      R"(","Coin":0,"Pos":["me","cyrus","bob"],"Turn":"me","allTurnNumber":1,)"
                      R"("Skin1":"{\"name\":\"me\"}","Skin2":"{\"name\":\"cyrus\"}",)"
                      R"("Skin3":"{\"name\":\"bob\"}"})";
        hub->GetEvenetExecutedOnTheMainThread(state);
        ASSERT_TRUE(hub->imInGame);
        harness.RunFor(14);  // the board starts 2 s later, then its intro drops the seats
    }

    // The indicator on the pawn of `name`'s seat.
    RosterItemSub* FaceOf(const std::string& name) const {
        const auto seat = static_cast<std::size_t>(game->state().SeatOf(name));
        engine::GameObject* pawn =
            seat < hub->allPlayer.size() ? hub->allPlayer[seat].TryGet() : nullptr;
        return pawn ? pawn->GetComponentInChildren<RosterItemSub>(true) : nullptr;
    }

    testkit::Harness harness;
    testkit::InputDriver input{harness};
    PartyManager* party = nullptr;
    GameManager* game = nullptr;
    NakamaManager* hub = nullptr;
    scenes::MatchSceneObjects objects;
};

TEST_F(MatchVoice, EverySeatFaceCarriesAnIndicatorTheMatchStartNames) {
    ASSERT_EQ(party->rosterItemSubSub.size(), hub->player.size());
    Start("city1");
    ASSERT_NE(FaceOf("cyrus"), nullptr);
    ASSERT_NE(FaceOf("bob"), nullptr);
    EXPECT_EQ(FaceOf("cyrus")->username, "cyrus");
    EXPECT_EQ(FaceOf("bob")->username, "bob");
    EXPECT_FALSE(Shown(FaceOf("bob")->muteButton->gameObject())) << "no party member sits here";
}

TEST_F(MatchVoice, AFriendsMatchShowsAMembersVoiceOnItsSeatFaceAndTheFaceMutesIt) {
    RosterItem* bob = Member("bob");
    Start("friends");
    RosterItemSub* face = FaceOf("bob");
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(bob->rosterSub.TryGet(), face) << "bound to another seat's face";
    EXPECT_TRUE(Shown(face->muteButton->gameObject()));
    EXPECT_FALSE(Shown(FaceOf("cyrus")->muteButton->gameObject()));

    // Bob speaks: his face shows it, the other seat's does not.
    bob->isSpeaking = true;
    bob->UpdateChatStateImage();
    harness.RunFrames(1);
    EXPECT_TRUE(Shown(face->animSpeaking2));
    EXPECT_TRUE(Shown(face->animSpeaking3));
    EXPECT_EQ(Mic(*face), "speaking2");
    EXPECT_FALSE(Shown(FaceOf("cyrus")->animSpeaking2));

    // A tap on the face's mute silences Bob locally, once; a second tap lets him speak again.
    engine::GameObject* mute = face->muteButton->gameObject();
    const engine::Vector3 at = mute->transform()->position();
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(at);
    input.Tap(engine::Vector2{s.x, s.y});
    EXPECT_TRUE(bob->isMuted);
    EXPECT_TRUE(bob->Participant->LocalMute());
    EXPECT_EQ(Mic(*face), "muted2");
    input.Tap(engine::Vector2{s.x, s.y});
    EXPECT_FALSE(bob->isMuted);
    EXPECT_FALSE(bob->Participant->LocalMute());
    EXPECT_EQ(Mic(*face), "speaking2");
}

TEST_F(MatchVoice, TheNextMatchSeatingTheMemberElsewhereMovesItsVoiceToTheNewFace) {
    RosterItem* bob = Member("bob");
    Start("friends");
    RosterItemSub* first = FaceOf("bob");
    RosterItemSub* second = FaceOf("cyrus");
    ASSERT_EQ(bob->rosterSub.TryGet(), first);

    // The next friends match dresses the faces the other way round.
    first->username = "cyrus";
    second->username = "bob";
    hub->ports().SetRosterInGame();
    EXPECT_EQ(bob->rosterSub.TryGet(), second);
    EXPECT_TRUE(Shown(second->muteButton->gameObject()));
    EXPECT_FALSE(first->muteButton->gameObject()->activeSelf());
    first->muteButton->onClick.Invoke();
    EXPECT_FALSE(bob->isMuted) << "the stranger's face still mutes the member";
    second->muteButton->onClick.Invoke();
    EXPECT_TRUE(bob->isMuted);
    EXPECT_EQ(Mic(*second), "muted2");
}

}  // namespace
}  // namespace forest
