#pragma once
// The player-statistics panel: the own account's names, avatar and the statistics the server
// keeps in its metadata; the win counters, games total, new-user flag and gold-name colour the
// rest of the client reads; and the two account edits offered here (display name, random
// avatar). What lies on higher floors (overlay, name prompt, starter pack, face skins, avatar
// pictures) it reaches through PlayerStatLinks, wired by the scene. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "backend/ApiTypes.h"
#include "core/PlayerStatPanel.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"

namespace forest {

// What the panel calls on higher floors. Every call does nothing here.
class PlayerStatLinks {
  public:
    virtual ~PlayerStatLinks() = default;
    virtual void ShowLoading() {}
    virtual void HideLoading() {}
    // The lobby prompt asking a guest to choose a name.
    virtual void StartNameMenu() {}
    // The starter-pack countdown, server epoch milliseconds.
    virtual void StartTimeStarterPack(double /*start*/, double /*end*/) {}
    // An avatar picture (`AvatarSet`) draws the own avatar.
    virtual void DrawOwnAvatar(engine::Behaviour& /*avatarSet*/) {}
    // The image loads the sprite of an avatar address ("BoyJean" for a too short one).
    virtual void LoadAvatar(engine::Image& /*image*/, const std::string& /*avatarUrl*/) {}
    // Equips the first face skin of that item name; false when there is none.
    virtual bool UseSkin(const std::string& /*itemName*/) { return false; }
};

class GetPlayerStat : public PlayerStatPanel {
  public:
    static constexpr double kNewUserWindowMs = 172'800'000;  // 48 hours
    static constexpr const char* kGuestName = "مهمان";

    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::RtlText> playerNameProfile;
    engine::Ref<engine::RtlText> playerNameAvatar;
    engine::Ref<engine::RtlText> allGame;
    engine::Ref<engine::RtlText> allMoney;
    engine::Ref<engine::RtlText> win2;
    engine::Ref<engine::RtlText> win4;
    engine::Ref<engine::RtlText> win6;
    engine::Ref<engine::RtlText> trueAnswer;
    engine::Ref<engine::RtlText> falseAnswer;
    engine::Ref<engine::RtlText> kickPlayer;
    engine::Ref<engine::RtlText> doubleDice;
    engine::Ref<engine::RtlText> userId;
    engine::Ref<engine::Behaviour> avatar;         // AvatarSet
    engine::Ref<engine::Behaviour> avatarProfile;  // AvatarSet
    engine::Ref<engine::Image> avatarInfo;
    engine::Ref<engine::Image> avatarSkin;
    engine::Ref<engine::InputField> input;  // may be absent
    engine::Ref<engine::GameObject> changeNamePanel;
    // Win2, Win4, Win6 are the base's.
    int gamePlayed = 0;
    engine::Ref<engine::GameObject> Rate;  // the store-rating dialog, only held here
    engine::Color gold{1.0f, 0.84f, 0.0f, 1.0f};
    bool newUser = false;

    std::shared_ptr<PlayerStatLinks> links;

    // Fills the panel from the own user record; complete when it returns. A count that is not
    // a whole number is logged and read as absent.
    engine::Task<bool> GetData(backend::User user) override;
    void ShowChangeName();
    void SetName();
    // Submits a random avatar: `color` the avatar address, `skin` a face-skin item name or "".
    // The task ends when the server has the choice (or the call failed, which is logged).
    engine::Task<void> Randomize(std::string color, std::string skin);

    // The gold-name rule: gold while "goldName" lies ahead of the server time, white once it
    // has passed or while the time is unknown (0); nullopt without the key (colour untouched).
    static std::optional<bool> GoldName(const std::string& metadata, double nowTime);
    // The display name as shown: the guest name in English reads "guest"; escaped as text.
    static std::string ShownName(const std::string& displayName);
    // Epoch milliseconds of an RFC 3339 date and time, nullopt when it does not parse.
    static std::optional<double> ParseCreateTime(const std::string& text);

  private:
    void ApplyGold(bool running);
};

}  // namespace forest
