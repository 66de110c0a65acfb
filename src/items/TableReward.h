#pragma once
// The unlock-by-wins panel of the Table category: one dice skin (two-player wins) or one face
// skin (four- or six-player wins), the wins that unlock it and the player's progress. Its button
// opens that item in its shop. Each panel describes the card that filled it last.
// Main thread only.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "items/ItemRecords.h"
#include "items/SkinConfig.h"

namespace forest {

class TableReward : public engine::Behaviour {
  public:
    static constexpr int kSkinTarget = 5;

    engine::Ref<engine::Image> dice1, dice2;  // the dice panel's two preview dice
    engine::Ref<engine::Image> itemImage;     // a skin panel's picture
    std::string dice1Texture, dice2Texture;
    std::string texture;
    int allWin = 0;  // wins that unlock the item
    engine::Ref<engine::RtlText> diceName, yourWin, winInfo, text;
    std::string diceId;  // card name of the item
    // Scene setting: the win counter this panel compares with when it is shown again.
    bool city2 = false, city4 = false, city6 = false;
    bool set = false;  // filled at least once

    void SetValue(const Dice& record, const std::string& cardName);
    void SetValueSkin4(const Skin& record, const std::string& cardName);
    void SetValueSkin6(const Skin& record, const std::string& cardName);
    void ButtonFunction();
    void ButtonFunctionSkin();

    void OnEnable() override;

  private:
    void SetSkin(const Skin& record, const std::string& cardName, const char* tableFa,
                 const char* tableEn, int wins);
    void Progress(int wins);
};

}  // namespace forest
