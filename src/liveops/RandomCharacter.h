#pragma once
// The random avatar screen: a body (boy or girl), one of six colours and one of three face-skin
// accessories (or none), drawn in a short rolling sequence or chosen with the body and colour
// buttons, then submitted through the statistics panel. Every operation is a button's. Main
// thread only.
#include <array>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "liveops/GetPlayerStat.h"

namespace forest {

class RandomCharacter : public engine::Behaviour {
  public:
    static constexpr int kDraws = 50;
    static constexpr double kDrawSeconds = 0.01;
    static constexpr int kNoAccessory = 3;
    // Colour names by colour code.
    static constexpr std::array<const char*, 6> kColours{"Red",   "Blue",   "Yellow",
                                                         "Green", "Purple", "Black"};

    engine::Ref<engine::Image> body;
    std::vector<engine::Ref<engine::GameObject>> skin;  // accessory overlays 0, 1, 2
    engine::Ref<engine::Button> boyButton;
    engine::Ref<engine::Button> girlButton;
    engine::Ref<engine::Button> submit;
    std::array<std::string, 4> skinName;  // face-skin item names; the fourth is ""
    engine::Ref<engine::GameObject> arrow;
    int counter = 0;
    std::string x = "Boy-";
    std::string y = "Red";
    std::string skinNumber;

    // The statistics panel the look is submitted to (`myGetPlayerStat` of the menu hub).
    engine::Ref<GetPlayerStat> stat;

    void Randomize();
    void ChangeColor(const std::string& colour);
    void ChangeBoy();
    void ChangeGirl();
    void SetAvatar();

  private:
    engine::Routine Draws();
    void LoadBody();
};

}  // namespace forest
