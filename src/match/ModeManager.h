#pragma once
// The mode picker on the main menu: the chosen table, its name, fee and picture, the picker's
// buttons, and Play, which hands the table to the match hub's search. Main thread only.
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Sprite.h"
#include "match/MatchmakingPorts.h"

namespace forest {

class ModeManager : public engine::Singleton<ModeManager> {
  public:
    std::string modeName = "city1";
    engine::Ref<engine::Image> modeImage;
    engine::Ref<engine::RtlText> modeNameText;
    engine::Ref<engine::RtlText> feeTable;
    engine::Ref<engine::GameObject> search, addFriends, playButton;
    engine::Ref<engine::GameObject> noFriendsJoined, errorBadMode;
    engine::SpritePtr player2, player4, player6, friendsPlay, dualPlay;

    static constexpr const char* kModeSaveKey = "modeSave";

    // Never null: the do-nothing ports until the scene sets its own.
    void SetPorts(std::shared_ptr<MatchmakingPorts> ports);

    void SetMode(std::string mode);
    // "friends" without storing it; the party stays.
    void ChangeToFriendsMode();
    void HidePlayGame();
    void ShowPlayGame();
    // The Play button.
    void MatchMaker();

    // "ورودي : " and the fee in decimal digits.
    static std::string FeeText(int fee);

  protected:
    void Start() override;

  private:
    void Show(const char* label, int feeSlot, const engine::SpritePtr& picture);
    std::shared_ptr<MatchmakingPorts> ports_ = std::make_shared<MatchmakingPorts>();
};

}  // namespace forest
