// Party voice chat over the in-process voice service: participants attach to voice items by name,
// speech and the two mutes, the in-match indicators, the own removal, the next party, login and
// connect failures and the microphone permission.
#include "social/VivoxManager.h"

#include <gtest/gtest.h>

#include "platform/VoicePermissions.h"
#include "platform/VoiceService.h"
#include "social/PartyWorld.h"
#include "social/RosterItem.h"
#include "social/RosterManager.h"

namespace forest::social {
namespace {

using platform::RuntimePermissions;
using platform::VoiceRegistry;

class PeerVivox : public VivoxManager {
  protected:
    void Awake() override {}
};
class PeerRoster : public RosterManager {
  protected:
    void Awake() override {}
};

engine::SpritePtr Picture(const char* name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->address = name;
    return sprite;
}

std::string Mic(const engine::Ref<engine::Image>& image) {
    auto sprite = image ? image->sprite() : nullptr;
    return sprite ? sprite->address : "";
}

RosterItem* MakeItem(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name, parent.transform());
    auto* item = go->AddComponent<RosterItem>();
    item->animSpeaking = Child(*go, "Speaking");
    item->animSpeaking->SetActive(false);
    item->loading = Child(*go, "Loading");
    item->MicrophoneStatusImage = Child(*go, "Mic")->AddComponent<engine::Image>();
    item->muteButton = Child(*go, "Mute")->AddComponent<engine::Button>();
    item->MutedImageMic = Picture("muted");
    item->SpeakingImageMic = Picture("speaking");
    item->MutedImageMic2 = Picture("muted2");
    item->SpeakingImageMic2 = Picture("speaking2");
    return item;
}

struct Voiced {
    VivoxManager* voice = nullptr;
    RosterManager* roster = nullptr;
    RosterItem* own = nullptr;
};

struct VoiceWorld : PartyWorld {
    LogLines log;
    Player a = MakePlayer("arash", "Arash");
    Player b = MakePlayer("bahar", "Bahar");
    Voiced va = Voice(a), vb = Voice(b);

    VoiceWorld() {
        MakeFriends(a, b);
        h.RunFrames(2);  // the voice managers start their service
    }
    ~VoiceWorld() {
        VoiceRegistry::Shared().Reset();
        RuntimePermissions::Reset();
    }

    Voiced Voice(Player& p) {
        VoiceRegistry::Shared().Reset();
        RuntimePermissions::Reset();
        auto* go = engine::GameObject::Create(("voice-" + p.username).c_str());
        Voiced v;
        v.voice = go->AddComponent<PeerVivox>();
        v.roster = go->AddComponent<PeerRoster>();
        v.own = MakeItem(*go, "own");
        v.voice->party = p.party;
        v.voice->roster = v.roster;
        v.roster->party = p.party;
        v.roster->myRoster = v.own;
        v.voice->alertVoice = Child(*go, "alert");
        p.party->voiceButton = Child(*go, "voice1");
        p.party->voiceButton2 = Child(*go, "voice2");
        p.party->voiceButton->SetActive(false);
        p.party->voiceButton2->SetActive(false);
        for (auto* slot : p.slots) slot->rosterItem = MakeItem(*slot->gameObject(), "voiceItem");
        p.link->voice = v.voice;
        p.link->roster = v.roster;
        return v;
    }
    static RosterItem* ItemOf(const Player& p, const std::string& userId) {
        AvatarParty* slot = p.SlotOf(userId);
        return slot ? slot->rosterItem.TryGet() : nullptr;
    }
    void Form() {
        Await(a.party->StartParty(b.id));
        Accept(b);
        ASSERT_TRUE(Until([&] {
            RosterItem* bOnA = ItemOf(a, b.id);
            RosterItem* aOnB = ItemOf(b, a.id);
            return bOnA && bOnA->activeVoiceChat && aOnB && aOnB->activeVoiceChat &&
                   va.own->activeVoiceChat && vb.own->activeVoiceChat;
        }));
        Settle();
    }
    RosterItemSub* Indicator(Player& p, const std::string& username) {
        auto* go = engine::GameObject::Create(("seat-" + username).c_str());
        auto* sub = go->AddComponent<RosterItemSub>();
        sub->username = username;
        sub->animSpeaking2 = Child(*go, "s2");
        sub->animSpeaking3 = Child(*go, "s3");
        sub->MicrophoneStatusImage = Child(*go, "mic")->AddComponent<engine::Image>();
        sub->muteButton = Child(*go, "mute")->AddComponent<engine::Button>();
        sub->muteButton->gameObject()->SetActive(false);
        p.party->rosterItemSubSub.push_back(sub);
        return sub;
    }
};

TEST(PartyVoice, MembersAttachByNameAndMuteEachOtherAndThemselves) {
    VoiceWorld w;
    w.Form();
    const std::string party = w.a.party->lastParty;
    EXPECT_EQ(VoiceRegistry::Shared().Members(party), (std::vector<std::string>{"arash", "bahar"}));
    EXPECT_TRUE(w.a.party->voiceButton->activeSelf());
    EXPECT_TRUE(w.b.party->voiceButton2->activeSelf());
    // Tokens are the stand-in's unsigned ones: nothing signed in the client.
    EXPECT_EQ(VoiceRegistry::Shared().LastConnectToken().rfind("unsigned:", 0), 0u);
    RosterItem* bOnA = VoiceWorld::ItemOf(w.a, w.b.id);
    EXPECT_TRUE(bOnA->muteButton->gameObject()->activeSelf());
    EXPECT_FALSE(bOnA->loading->activeSelf());

    // B speaks: A's item for B shows it.
    VoiceRegistry::Shared().SetSpeaking("bahar", true);
    EXPECT_TRUE(bOnA->animSpeaking->activeSelf());
    EXPECT_EQ(Mic(bOnA->MicrophoneStatusImage), "speaking");

    // A silences B locally; with B out of audio the flag stays, the pictures still flip.
    bOnA->MuteOpp();
    EXPECT_TRUE(bOnA->Participant->LocalMute());
    EXPECT_EQ(Mic(bOnA->MicrophoneStatusImage), "muted");
    VoiceRegistry::Shared().SetInAudio("bahar", false);
    bOnA->MuteOpp();
    EXPECT_TRUE(bOnA->Participant->LocalMute());
    EXPECT_FALSE(bOnA->isMuted);
    EXPECT_EQ(Mic(bOnA->MicrophoneStatusImage), "speaking");

    // A mutes the own microphone while speaking: muted picture, the animation stays, speech
    // changes are ignored until unmuted.
    VoiceRegistry::Shared().SetSpeaking("arash", true);
    EXPECT_TRUE(w.va.own->animSpeaking->activeSelf());
    w.va.own->MuteMe();
    EXPECT_TRUE(w.va.voice->AudioInputDevices().muted);
    EXPECT_EQ(Mic(w.va.own->MicrophoneStatusImage), "muted");
    VoiceRegistry::Shared().SetSpeaking("arash", false);
    EXPECT_TRUE(w.va.own->animSpeaking->activeSelf());
    w.va.own->MuteMe();
    EXPECT_FALSE(w.va.voice->AudioInputDevices().muted);
    EXPECT_EQ(Mic(w.va.own->MicrophoneStatusImage), "speaking");
    EXPECT_TRUE(w.va.own->animSpeaking->activeSelf());
}

TEST(PartyVoice, SeatIndicatorsBindByNameOnceWhateverTheMatchStarts) {
    VoiceWorld w;
    w.Form();
    RosterItemSub* other = w.Indicator(w.a, "cyrus");
    RosterItemSub* seat = w.Indicator(w.a, "bahar");
    RosterItem* bOnA = VoiceWorld::ItemOf(w.a, w.b.id);
    bOnA->SetRosterInGame();
    bOnA->SetRosterInGame();
    EXPECT_EQ(bOnA->rosterSub.TryGet(), seat);
    EXPECT_TRUE(seat->muteButton->gameObject()->activeSelf());
    EXPECT_FALSE(other->muteButton->gameObject()->activeSelf());
    // One tap mutes once.
    seat->muteButton->onClick.Invoke();
    EXPECT_TRUE(bOnA->isMuted);
    EXPECT_EQ(Mic(seat->MicrophoneStatusImage), "muted2");

    // An item whose slot names nobody at the table stays unbound (not on the first seat).
    RosterItem* spare = w.a.slots.back()->rosterItem.TryGet();
    w.a.slots.back()->username = "dara";
    spare->slot = w.a.slots.back();
    spare->SetRosterInGame();
    EXPECT_FALSE(spare->rosterSub);
    EXPECT_TRUE(w.log.Has("no seat indicator for 'dara'"));

    // The seat board goes: the next match start binds again.
    engine::Object::Destroy(seat->gameObject());
    w.h.RunFrames(1);
    RosterItemSub* again = w.Indicator(w.a, "bahar");
    bOnA->SetRosterInGame();
    EXPECT_EQ(bOnA->rosterSub.TryGet(), again);
}

TEST(PartyVoice, OwnRemovalAndTheNextPartyAttachAgain) {
    VoiceWorld w;
    w.Form();
    // The service drops A: A's own removal has no slot (logged); the own item stays active.
    VoiceRegistry::Shared().Drop("arash");
    EXPECT_TRUE(w.log.Has("Trying to remove a participant that has no roster item."));
    EXPECT_TRUE(w.va.own->activeVoiceChat);
    EXPECT_TRUE(w.va.voice->ActiveChannels().empty());

    // The party ends and a new one forms: both attach again.
    w.Await(w.a.party->CloseParty());
    ASSERT_TRUE(w.Until([&] { return !w.a.party->inTheParty && !w.b.party->inTheParty; }));
    EXPECT_FALSE(w.va.own->activeVoiceChat);
    w.Form();
}

TEST(PartyVoice, ARejoinBindsTheSeatsAtChannelJoinByNameOnly) {
    VoiceWorld w;
    w.Form();
    const std::string party = w.a.party->lastParty;
    // B restarts and the match rejoin asks for the party again; the match shows A's seat.
    w.Await(w.b.party->LeaveParty());
    ASSERT_TRUE(w.Until([&] { return w.a.Shown().empty(); }));
    for (auto* slot : w.b.slots) {  // as a fresh process has them
        slot->username.clear();
        slot->rosterItem->Participant.reset();
    }
    RosterItemSub* seat = w.Indicator(w.b, "arash");
    w.Await(w.b.party->AcceptInvitationsAgain(party));
    ASSERT_TRUE(w.Until([&] { return w.b.party->voiceButton->activeSelf(); }));
    // The bindings ran at the channel join, before any slot named its member: none took A's
    // seat by default, each is logged, and the flag is cleared.
    EXPECT_FALSE(w.b.party->joinAfterDis);
    EXPECT_FALSE(seat->muteButton->gameObject()->activeSelf());
    EXPECT_TRUE(w.log.Has("no seat indicator for ''"));
    // The match start's binding then finds A's seat by name.
    ASSERT_TRUE(w.Until([&] {
        RosterItem* aOnB = VoiceWorld::ItemOf(w.b, w.a.id);
        return aOnB && aOnB->activeVoiceChat;
    }));
    RosterItem* aOnB = VoiceWorld::ItemOf(w.b, w.a.id);
    aOnB->SetRosterInGame();
    EXPECT_EQ(aOnB->rosterSub.TryGet(), seat);
}

TEST(PartyVoice, LoginAndConnectFailures) {
    VoiceWorld w;
    struct Case {
        const char* name;
        bool login;
        const char* logged;
        bool buttons;
    } cases[] = {
        {"login", true, "voice: login failed: denied", false},
        {"connect", false, "Could not connect to channel: denied", true},
    };
    for (const auto& k : cases) {
        if (k.login) {
            VoiceRegistry::Shared().FailNextLogin("denied");
        } else {
            VoiceRegistry::Shared().FailNextConnect("denied");
        }
        w.Await(w.a.party->StartParty(w.b.id));
        w.Settle();
        EXPECT_TRUE(w.log.Has(k.logged)) << k.name;
        EXPECT_TRUE(VoiceRegistry::Shared().Members(w.a.party->lastParty).empty()) << k.name;
        EXPECT_EQ(w.a.party->voiceButton->activeSelf(), k.buttons) << k.name;
        w.Await(w.a.party->CloseParty());
        ASSERT_TRUE(w.Until([&] { return !w.a.party->inTheParty; })) << k.name;
    }
}

TEST(PartyVoice, MicrophonePermissionIsAskedUntilGranted) {
    VoiceWorld w;
    const char* mic = RuntimePermissions::kRecordAudio;
    w.va.voice->SpeakToVivox();
    w.va.voice->SpeakToVivox();
    EXPECT_EQ(RuntimePermissions::Requests(mic), 2);
    EXPECT_FALSE(w.va.voice->Permissions);
    RuntimePermissions::Answer(mic, true);
    w.va.voice->SpeakToVivox();
    w.va.voice->SpeakToVivox();
    EXPECT_TRUE(w.va.voice->Permissions);
    EXPECT_EQ(RuntimePermissions::Requests(mic), 2);
    // The alert control mutes the microphone.
    w.va.voice->alertVoice->SetActive(true);
    w.va.voice->UnSpeakToVivox();
    EXPECT_FALSE(w.va.voice->alertVoice->activeSelf());
    EXPECT_TRUE(w.va.voice->AudioInputDevices().muted);
}

}  // namespace
}  // namespace forest::social
