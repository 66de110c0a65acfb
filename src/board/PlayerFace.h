#pragma once
// The look of a seat's pawn: body sprites for the front and back views, the four facings, the
// seat's dice skin, pet, outfit and accessory from its skin JSON, the dim tint, and the
// placement label over it. Sprites are asset keys, looked up only through the look catalogue.
// Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/SeatLoadout.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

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
inline constexpr float kPawnScale = 1.169023f;

struct DiceSkin {
    std::string dice1Texture;
    std::string dice2Texture;
    friend bool operator==(const DiceSkin&, const DiceSkin&) = default;
};

// The item catalogues a pawn is dressed from, and the sprite keys the asset catalogue holds.
struct LookCatalogue {
    struct Dice {
        std::string diceName, dice1Texture, dice2Texture;
    };
    struct Pet {
        std::string petName, petTexture, petTexture2;
        PetSpecial petSpecial = PetSpecial::OneLastSee;
    };
    struct Skin {
        std::string itemName, Texture, Texture2;
        SkinTypeCategory typeTag = SkinTypeCategory::Glasses;
    };
    struct Suit {
        std::string itemName, imageFront, imageBack;
    };
    std::vector<Dice> dices;
    std::vector<Pet> pets;
    std::vector<Skin> skins;
    std::vector<Suit> suits;
    std::function<bool(const std::string& key)> hasSprite;  // none: every key loads

    bool Has(const std::string& key) const {
        return !key.empty() && (!hasSprite || hasSprite(key));
    }
};

// Reads a look catalogue file (assets/boards/looks.json); entries naming an unknown pet aid or
// accessory layer, or a sprite key the asset catalogue lacks, are logged and left out. Sprite keys
// are then checked against the asset catalogue.
LookCatalogue LoadLookCatalogue(const std::string& path);
std::string LookCataloguePath();

// One sprite layer of the pawn.
struct SpriteLayer {
    std::string sprite;  // asset key; empty: nothing drawn
    bool shown = true;
    engine::Color tint = engine::Color::White();
    bool mirrored = false;
};

// Label colours by result.
struct LabelColours {
    engine::Color aval = engine::Color::White(), dovom = engine::Color::White(),
                  sevom = engine::Color::White(), ban = engine::Color::White();
};

// The text and colour a result label shows in the current language; `known` is false for a
// label outside the table (it shows as given, colour unchanged).
struct ResultLabel {
    std::string text;
    engine::Color color;
    bool known = false;
};
ResultLabel LabelFor(const std::string& s, const LabelColours& colours, engine::Color current);

// The character key of an avatar name: "BoyJean" for a name shorter than two characters.
std::string ChacraterString(const std::string& name);

class PlayerFace : public engine::Behaviour {
  public:
    const LookCatalogue* catalogue = nullptr;
    std::string front, back;  // body sprites
    std::string frontPet, backPet, frontHat, backHat, frontGlasses, frontMask, frontMustache;
    SpriteLayer renderer, rendererPet, hat, glasses, mask, mustache;
    engine::Vector3 allSpriteScale{kPawnScale, kPawnScale, kPawnScale};
    bool allSkinShown = true;
    engine::Color name3dColor = engine::Color::White();
    bool petActive = false;
    std::optional<DiceSkin> diceSkin;  // the seat's dice textures when it has a dice skin
    PetSpecial petSpecial = PetSpecial::OneLastSee;
    bool myProfile = false;
    std::string username;
    std::string* rosterUsername = nullptr;  // the voice roster entry's `username`
    LabelColours colours;
    engine::Color color{0.5f, 0.5f, 0.5f, 1};  // the dim tint
    std::string text;                          // the placement label
    engine::Color textColor = engine::Color::White();
    bool labelShown = false;
    int facing = kFaceDown;
    std::vector<std::string> events;  // design events of the own pawn's items ("Pet:cat")
    std::function<void(const DiceSkin&)> onDiceSkin;  // the remote pawn's dice

    void SetPic(const std::string& frontName);
    // A seat skin JSON; malformed JSON dresses nothing (an empty skin).
    void SetString(const std::string& messageSkin1);
    void SetTextureDice(const std::string& dice, const std::string& pet,
                        const std::string& skinString, const std::string& suit);
    void HidePlayer();
    void ShowPlayer();
    void ResetGame();
    void SetCharacterText(const std::string& s);
    void ChangeFace(int face);

    // The picture last asked for (the avatar address).
    std::string picture;

  private:
    void HideAccessories();
    std::vector<SpriteLayer*> Layers();
};

}  // namespace forest
