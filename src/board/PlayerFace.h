#pragma once
// The look of a seat's pawn: its body picture, facing, pet and dice skin, and the label over it.
#include <optional>
#include <string>

#include "engine/Behaviour.h"

namespace forest {

// The pet aids.
enum class PetSpecial {
    OneLastSee = 0,
    TwoLastSee = 1,
    TreeLastSee = 2,
    FiveLastSee = 3,
    HalfTreeChance = 4,
    TikTree = 5,
};

// Facing codes: 1 right, 2 left, 3 up, 4 down (the resting facing).
inline constexpr int kFaceRight = 1;
inline constexpr int kFaceLeft = 2;
inline constexpr int kFaceUp = 3;
inline constexpr int kFaceDown = 4;

struct DiceSkin {
    std::string dice1Texture;
    std::string dice2Texture;
    friend bool operator==(const DiceSkin&, const DiceSkin&) = default;
};

class PlayerFace : public engine::Behaviour {
  public:
    void SetPic(const std::string& avatarUrl) { picture = avatarUrl; }
    void ChangeFace(int code) { facing = code; }
    void SetCharacterText(const std::string& text) { characterText = text; }
    // The label over the pawn goes; the look stays for the next match.
    void ResetGame() { characterText.clear(); }

    std::string picture;
    int facing = kFaceDown;
    bool petActive = false;
    PetSpecial petSpecial = PetSpecial::OneLastSee;
    std::optional<DiceSkin> diceSkin;
    std::string characterText;
};

}  // namespace forest
