/*
 * Builds the party lobby with its managers and invitation pop-up, and connects them to the ports
 * through which other code asks about the party. The managers are created first, because slots,
 * voice items and buttons are given pointers or Refs to them. Clicks travel from a button through
 * a Ref to the component that acts, and do nothing once that component is gone. The two port
 * classes keep no pointers of their own: they look up the live instances on each call, so
 * WirePartyPorts does not depend on the screen being built already.
 */
#include "app/scenes/PartyScreen.h"

#include <memory>
#include <string>

#include "app/scenes/SceneKit.h"
#include "core/LoadServices.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "items/AvatarInfo.h"
#include "items/ItemPorts.h"
#include "items/PetManager.h"
#include "items/SkinManager.h"
#include "social/AvatarParty.h"
#include "social/InvationObj.h"
#include "social/PartyLink.h"
#include "social/PartyManager.h"
#include "social/RosterItem.h"
#include "social/RosterManager.h"
#include "social/VivoxManager.h"

namespace forest {

namespace {

using engine::GameObject;
using engine::Transform;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::UiObject;

// Slots stand 150 apart from x = -300, so five of them end at x = 300 and the row is centred. Each
// is 140 wide, so the row spans -370 to 370 within the 780-wide lobby; a sixth would stick out.
constexpr int kSlots = 5;

using scenekit::Say;

// Makes a plain round sprite in code. The label doubles as the sprite's address, and a fully
// transparent fill with an empty label gives a sprite that shows nothing.
engine::SpritePtr Mark(const char* label, engine::Color fill) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->address = label;
    sprite->shape = engine::SpriteShape::Ellipse;
    sprite->fill = fill;
    sprite->outline = fill;
    sprite->label = label;
    sprite->width = sprite->height = 28;
    return sprite;
}

// Shared by the member slots and the player's own item. It leaves the party pointer and the mute
// button's handler to the caller, because a member's button calls MuteOpp and the own one calls
// MuteMe. The item starts with the speaking icon, the loading bar on, and the speaking bar and
// mute button off.
RosterItem* BuildVoiceItem(Transform* parent, engine::Vector2 pos) {
    GameObject* go = UiObject("VoiceItem", parent, pos, {40, 40});
    auto* item = go->AddComponent<RosterItem>();
    item->MutedImageMic = Mark("x", engine::Color::Red());
    item->SpeakingImageMic = Mark("o", engine::Color::Green());
    // The second pair points at the same sprite objects as the first, so editing one of them in
    // place would change both.
    item->MutedImageMic2 = item->MutedImageMic;
    item->SpeakingImageMic2 = item->SpeakingImageMic;
    item->MicrophoneStatusImage = go->AddComponent<engine::Image>();
    item->MicrophoneStatusImage->SetSprite(item->SpeakingImageMic);
    item->animSpeaking = UiObject("Speaking", go->transform(), {0, 26}, {30, 8});
    item->animSpeaking->AddComponent<engine::Image>()->SetColor(engine::Color::Green());
    item->animSpeaking->SetActive(false);
    item->loading = UiObject("Loading", go->transform(), {0, -26}, {30, 8});
    item->loading->AddComponent<engine::Image>()->SetColor(engine::Color::Gray());
    GameObject* mute = UiObject("Mute", go->transform(), {0, 0}, {40, 40});
    item->muteButton = mute->AddComponent<engine::Button>();
    mute->SetActive(false);
    return item;
}

// Returns the slot switched off, with its kick button off as well. Index 0 lands at x = -300 and
// index 4 at x = 300. `party` is stored as a plain pointer in both the slot and its voice item, so
// the manager has to outlive them.
AvatarParty* BuildSlot(Transform* parent, int index, PartyManager* party) {
    GameObject* go = UiObject("PartySlot" + std::to_string(index), parent,
                              {-300.0f + 150.0f * index, 0}, {140, 220});
    go->AddComponent<engine::Image>()->SetColor(engine::Color{0, 0, 0, 0.35f});
    auto* slot = go->AddComponent<AvatarParty>();
    slot->party = party;
    slot->playerName = Label(go->transform(), "Name", "", {0, -90}, {136, 30}, 18);
    slot->rendererSuit =
        UiObject("Character", go->transform(), {0, 10}, {90, 120})->AddComponent<engine::Image>();
    GameObject* pet = UiObject("Pet", go->transform(), {45, -50}, {44, 44});
    slot->rendererPet = pet->AddComponent<engine::Image>();
    slot->rendererPet->SetSprite(Mark("", engine::Color{0, 0, 0, 0}));  // nothing until a pet
    slot->canvasPet = pet->AddComponent<engine::CanvasGroup>();
    slot->canvasPet->alpha = AvatarParty::kNoPetAlpha;
    // The accessory layers lie on the same spot, and each starts inactive so that an unworn
    // accessory draws nothing.
    auto layer = [&](const char* name) {
        GameObject* l = UiObject(name, go->transform(), {0, 40}, {60, 40});
        l->SetActive(false);
        return l->AddComponent<engine::SpriteRenderer>();
    };
    slot->hat = layer("Hat");
    slot->glasses = layer("Glasses");
    slot->mask = layer("Mask");
    slot->mustache = layer("Mustache");
    engine::Ref<AvatarParty> ref(slot);
    slot->kick = ButtonObject(go->transform(), "Kick", "x", {55, 95},
                              [ref] {
                                  // KickUser's result is passed to Forget because a click handler
                                  // has nobody to wait for it.
                                  if (auto* s = ref.TryGet()) engine::Forget(s->KickUser());
                              },
                              {30, 30});
    slot->kick->SetActive(false);
    RosterItem* voice = BuildVoiceItem(go->transform(), {-50, 95});
    voice->party = party;
    engine::Ref<RosterItem> item(voice);
    voice->muteButton->onClick.AddListener([item] {
        if (auto* i = item.TryGet()) i->MuteOpp();
    });
    slot->rosterItem = voice;
    go->SetActive(false);
    return slot;
}

// The animation sits on the outer object and switches the child "Body" by its path. If the clips
// switched off the outer object instead, they would turn off the very object that has to play the
// next show clip.
InvationObj* BuildInvitation(Transform* root) {
    // The pop-up's clips show and hide its body; the object itself stays active.
    GameObject* go = UiObject("Invitation", root, {0, 200}, {460, 120});
    GameObject* body = UiObject("Body", go->transform(), {0, 0}, {460, 120});
    body->AddComponent<engine::Image>()->SetColor(engine::Color{0.1f, 0.2f, 0.1f, 0.95f});
    auto* popup = go->AddComponent<InvationObj>();
    popup->avatar =
        UiObject("Avatar", body->transform(), {170, 0}, {80, 100})->AddComponent<engine::Image>();
    popup->playerName = Label(body->transform(), "Name", "", {0, 20}, {240, 30}, 20);
    popup->gameName = Label(body->transform(), "Title", "", {0, -15}, {240, 30}, 18);
    popup->anim = go->AddComponent<engine::Animation>();
    popup->anim->playAutomatically = false;  // the pop-up shows only for an invitation
    // The clips differ only in one key at time 0: 1 for show, 0 for hide. The body therefore
    // switches as soon as a clip starts, and the 0.3 seconds are just the clip's length.
    for (const char* name : {InvationObj::kShowClip, InvationObj::kHideClip}) {
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = name;
        clip->length = 0.3f;
        engine::AnimationTrack visible;
        visible.path = "Body";
        visible.property = engine::AnimProperty::Active;
        // Converting to std::string compares the text; comparing the two character pointers would
        // compare addresses.
        visible.keys = {{0, name == std::string(InvationObj::kShowClip) ? 1.0f : 0.0f}};
        clip->tracks.push_back(visible);
        popup->anim->AddClip(clip);
    }
    engine::Ref<InvationObj> ref(popup);
    ButtonObject(body->transform(), "Accept", Say("قبول", "Accept"), {-120, -40},
                 [ref] {
                     if (auto* p = ref.TryGet()) p->AcceptInvitations();
                 },
                 {100, 36});
    ButtonObject(body->transform(), "Cancel", Say("رد", "Decline"), {-120, 10},
                 [ref] {
                     if (auto* p = ref.TryGet()) p->CancelInvitations();
                 },
                 {100, 36});
    // Starts in the state the hide clip leaves behind, so the first show clip has something to
    // switch on.
    body->SetActive(false);
    return popup;
}

// The load's party calls reach the live party core and invitation pop-up.
class SceneParty final : public PartyLoad {
  public:
    void SetInvitations(const backend::Notification& notification) override {
        // With no live pop-up the invitation is dropped, not kept for later.
        if (auto* popup = InvationObj::Instance())
            engine::Forget(popup->SetInvitations(notification));
    }
    void KickMe() override {
        if (auto* party = PartyManager::Instance()) party->KickMe();
    }
    bool inTheParty() const override {
        auto* party = PartyManager::Instance();
        return party && party->inTheParty;
    }
    // Returns a copy, so the caller's list does not follow later changes in the party. Without a
    // party manager it is empty, in line with inTheParty answering false.
    std::vector<std::string> partyMember() const override {
        auto* party = PartyManager::Instance();
        return party ? party->partyMember : std::vector<std::string>{};
    }
};

// The equipped items and the pet and face-skin catalogues, for the member slots.
class SceneItems final : public PartyItems {
  public:
    // Each item is tested on its own, so a missing suit still leaves the skin and pet filled in.
    // Whatever is not equipped keeps the field's default.
    PartyLoadout Loadout() const override {
        PartyLoadout look;
        if (auto* info = AvatarInfo::Instance()) {
            if (auto* s = info->skin.TryGet()) look.skin = s->itemName;
            if (auto* b = info->suit.TryGet()) look.suit = b->itemName;
            if (auto* p = info->pet.TryGet()) look.pet = p->petName;
        }
        return look;
    }
    // Searches the catalogue in order and takes the first pet of that name, skipping dead entries.
    // An absent pet manager and an unknown name both give nullopt, so the caller cannot tell them
    // apart.
    std::optional<std::string> PetTexture(const std::string& petName) const override {
        if (auto* shop = PetManager::Instance())
            for (const auto& ref : shop->pets)
                if (auto* pet = ref.TryGet(); pet && pet->petName == petName)
                    return pet->petTexture;
        return std::nullopt;
    }
    // Looks up as PetTexture does, but also hands over the skin's type tag as a plain int.
    std::optional<PartySkinEntry> SkinEntry(const std::string& itemName) const override {
        if (auto* shop = SkinManager::Instance())
            for (const auto& ref : shop->skins)
                if (auto* skin = ref.TryGet(); skin && skin->itemName == itemName)
                    return PartySkinEntry{skin->Texture, static_cast<int>(skin->skin.typeTag)};
        return std::nullopt;
    }
};

}  // namespace

PartyScreenObjects BuildPartyScreen(Transform* root, Transform* lobbyParent) {
    PartyScreenObjects o;
    GameObject* managers = UiObject("Party", root, {0, 0}, {10, 10});
    o.party = managers->AddComponent<PartyManager>();
    o.voice = managers->AddComponent<VivoxManager>();
    o.roster = managers->AddComponent<RosterManager>();
    // These links have to be set by hand: the voice manager reaches both the party and the roster,
    // and the roster reaches the party.
    o.voice->party = o.party;
    o.voice->roster = o.roster;
    o.roster->party = o.party;

    o.lobby = UiObject("PartyLobby", lobbyParent, {0, -170}, {780, 240});
    // A slot's place in avatarParty equals its position on screen, counted from the left.
    for (int i = 0; i < kSlots; ++i)
        o.party->avatarParty.push_back(BuildSlot(o.lobby->transform(), i, o.party));

    // The voice buttons show once the channel is joined; the own voice item, which mutes the
    // microphone, shows with them.
    engine::Ref<VivoxManager> voice(o.voice);
    o.party->voiceButton =
        ButtonObject(o.lobby->transform(), "VoiceOn", Say("صحبت", "Talk"), {300, -100},
                     [voice] {
                         if (auto* v = voice.TryGet()) v->SpeakToVivox();
                     },
                     {110, 36});
    o.party->voiceButton2 =
        ButtonObject(o.lobby->transform(), "VoiceOff", Say("بی‌صدا", "Mute"), {180, -100},
                     [voice] {
                         if (auto* v = voice.TryGet()) v->UnSpeakToVivox();
                     },
                     {110, 36});
    // Parented to the talk button, so it shows and hides with that button and needs no switching
    // of its own.
    RosterItem* own = BuildVoiceItem(o.party->voiceButton->transform(), {0, 50});
    own->party = o.party;
    own->_vivoxVoiceManager = o.voice;
    engine::Ref<RosterItem> ownRef(own);
    own->muteButton->onClick.AddListener([ownRef] {
        if (auto* i = ownRef.TryGet()) i->MuteMe();
    });
    o.roster->myRoster = own;
    o.party->voiceButton->SetActive(false);
    o.party->voiceButton2->SetActive(false);
    // Keeps the label's object and not the label, since the notice is switched on and off as a
    // whole.
    o.voice->alertVoice =
        Label(o.lobby->transform(), "AlertVoice", Say("میکروفون روشن است", "Your microphone is on"),
              {240, -60}, {240, 28}, 16)
            ->gameObject();
    o.voice->alertVoice->SetActive(false);
    // Placed under `root` and not in the lobby, so an invitation can appear while the lobby is
    // hidden.
    o.invitation = BuildInvitation(root);
    return o;
}

// Calling it again just replaces each handler with an equal one, and the static port objects are
// constructed only once.
void WirePartyPorts() {
    PartyLoad::Slot() = []() -> PartyLoad* {
        static SceneParty party;
        // Tested on every call, so callers get null whenever no party manager is alive, and the
        // same object again once there is one.
        return PartyManager::Instance() ? &party : nullptr;
    };
    PartyItems::Slot() = []() -> PartyItems* {
        static SceneItems items;
        // Unlike the party port this is never null; without the item managers it answers with an
        // empty loadout or nullopt.
        return &items;
    };
    // A loadout change reaches the other members while in a party.
    ItemPorts::Current().sendChangeSkin = [](const std::string&, const std::string&,
                                             const std::string&) {
        // The three strings are ignored, as SendChangeSkin takes no arguments. Outside a party
        // nothing is sent.
        auto* party = PartyManager::Instance();
        if (party && party->inTheParty) engine::Forget(party->SendChangeSkin());
    };
}

}  // namespace forest
