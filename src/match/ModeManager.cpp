/*
 * Drives the main menu's mode picker from a table of cases: choosing a mode updates the label,
 * fee, picture and buttons, settles what happens to the party and stores the choice. Start
 * restores the stored choice through the same path. Play then reads modeName and hands it to the
 * match hub, either as a friends match or as a search.
 */
#include "match/ModeManager.h"

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "match/NakamaManager.h"

namespace forest {
namespace {

constexpr const char* kFriendsLabel = "بازی دوستانه";

// A reference that is unset or whose object is gone is skipped, so the picker still works when a
// widget is missing.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (auto* live = object.TryGet()) live->SetActive(active);
}

// The picker's own cases: name label, fee slot shown, picture, whether the party is closed,
// and the add-friends and search buttons.
struct PickerCase {
    const char* name;
    const char* label;
    // Index passed to CoinFee. It follows the picker's rows and not the number in the name:
    // "city4" uses slot 2 and "city6" slot 3.
    int feeSlot;
    // A pointer to member, because the pictures belong to the ModeManager instance while this
    // table is static; SetMode resolves it with `this->*`.
    engine::SpritePtr ModeManager::*picture;
    bool closesParty;
    bool addFriends;
    bool search;
};

const PickerCase kPickerCases[] = {
    {"city1", "جنگل ۲ نفره", 0, &ModeManager::player2, true, false, false},
    {"city2", "جنگل ۲ نفره", 1, &ModeManager::player2, true, false, false},
    {"city4", "جنگل ۴ نفره", 2, &ModeManager::player4, true, false, false},
    {"city6", "جنگل ۶ نفره", 3, &ModeManager::player6, true, false, false},
    {"friends", kFriendsLabel, 4, &ModeManager::friendsPlay, false, true, false},
    {"duel1", "بازی گروهی ۲ به ۲", 5, &ModeManager::dualPlay, true, true, true},
    {"duel2", "بازی گروهی ۳ به ۳", 6, &ModeManager::dualPlay, true, true, true},
};

}  // namespace

void ModeManager::SetPorts(std::shared_ptr<MatchmakingPorts> ports) {
    ports_ = ports ? std::move(ports) : std::make_shared<MatchmakingPorts>();
}

std::string ModeManager::FeeText(int fee) {
    return "ورودي : " + std::to_string(fee);
}

void ModeManager::Start() {
    modeName = engine::Prefs::GetString(kModeSaveKey, "city1");
    // Restoring goes through the full SetMode, so the party check, HideMode, the save and BackLate
    // also run at start.
    SetMode(modeName);
}

void ModeManager::Show(const char* label, int feeSlot, const engine::SpritePtr& picture) {
    if (auto* text = modeNameText.TryGet()) text->SetText(label);
    if (auto* text = feeTable.TryGet()) text->SetText(FeeText(ports_->CoinFee(feeSlot)));
    if (auto* image = modeImage.TryGet()) image->SetSprite(picture);
}

// The mode is taken by value, so Start can pass modeName itself while this method assigns to it.
void ModeManager::SetMode(std::string mode) {
    if (ports_->InTheParty()) {
        // A party of two or more is told; the change goes on either way.
        if (ports_->PartyMemberCount() >= 2) {
            SetActive(errorBadMode, true);
        } else {
            ports_->CloseParty();
        }
    }
    ports_->HideMode();
    modeName = mode;
    // Both optional buttons go off first, so a row only has to turn on what it needs and nothing
    // lingers from the previous mode.
    SetActive(search, false);
    SetActive(addFriends, false);
    SetActive(playButton, true);
    // A mode without a row, such as "city3", is still stored and playable, but the label, fee and
    // picture stay as they were.
    for (const auto& c : kPickerCases) {
        if (mode != c.name) continue;
        Show(c.label, c.feeSlot, this->*c.picture);
        if (c.addFriends) SetActive(addFriends, true);
        if (c.search) SetActive(search, true);
        // Called whether or not a party is active, so the ports have to accept a close without
        // one.
        if (c.closesParty) ports_->CloseParty();
        break;
    }
    engine::Prefs::SetString(kModeSaveKey, mode);
    ports_->BackLate();
}

void ModeManager::ChangeToFriendsMode() {
    modeName = "friends";
    // Shown directly instead of through SetMode, whose party check would close a party with fewer
    // than two members.
    Show(kFriendsLabel, 4, friendsPlay);
    SetActive(addFriends, true);
}

void ModeManager::HidePlayGame() {
    SetActive(playButton, false);
}

void ModeManager::ShowPlayGame() {
    SetActive(playButton, true);
}

void ModeManager::MatchMaker() {
    NakamaManager* hub = NakamaManager::Inst.TryGet();
    if (modeName == "friends") {
        // Checked before the hub is used: with one member the notice appears and no match is
        // requested.
        if (ports_->PartyMemberCount() < 2) {
            SetActive(noFriendsJoined, true);
            return;
        }
        if (hub) hub->MatchMakerFriends(modeName);
    } else if (hub) {
        hub->MatchMaker(modeName);
    }
    if (!hub) engine::log().warn("Play pressed without a match hub");
}

}  // namespace forest
