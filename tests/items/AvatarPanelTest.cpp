// The menu avatar wearing a suit with games left, a counted pet and a face skin, beside the
// four-player unlock panel, drawn in both languages.
#include "app/scenes/AvatarPanel.h"

#include <gtest/gtest.h>

#include <string>

#include "app/scenes/SceneKit.h"
#include "core/PlayerStatPanel.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "items/AvatarInfo.h"
#include "items/ItemPorts.h"
#include "items/TableReward.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

using engine::GameObject;

// Used for the screen, the canvas and the frame comparison alike, so a new size also needs new
// reference pictures.
constexpr int kWidth = 800, kHeight = 600;

// Answers GetData with an already completed task, so the menu gets its statistics object without a
// backend. It fills nothing in, which is why the test sets Win4 itself.
class Stat : public PlayerStatPanel {
  public:
    engine::Task<bool> GetData(backend::User) override { return engine::FromResult(true); }
};

TEST(AvatarPanelScreenshot, MenuAvatarAndFourPlayerPanelInBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        // Created inside the loop, so each language builds its scene under a new harness.
        testkit::Harness h;
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        auto* menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        auto* stat = menu->gameObject()->AddComponent<Stat>();
        stat->Win4 = 3;
        menu->myGetPlayerStat = stat;
        GameObject* canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        AvatarInfo* avatar = BuildMenuAvatar(canvas->transform(), {-200, 0});
        // Gives code that asks the ports for the current loadout this avatar. The lambda holds a
        // raw pointer, so it must not stay installed after the scene is gone.
        ItemPorts::Current().loadout = [avatar]() -> ItemLoadout* { return avatar; };
        TableReward* panel = BuildUnlockPanel(canvas->transform(), {170, 0}, 4);
        panel->gameObject()->SetActive(true);

        auto* suit = GameObject::Create("suit")->AddComponent<SuitItem>();
        suit->itemName = "BoyKing";
        suit->SetPetInventory(3);
        auto* pet = GameObject::Create("pet")->AddComponent<PetItem>();
        pet->petName = "Pet1";
        pet->petTexture = "Pet1";
        pet->SetPetInventory(2);
        // The skin carries a Persian and an English name, so the picture for each language has a
        // name to draw.
        auto* skin = GameObject::Create("skin")->AddComponent<SkinItem>();
        Skin hat;
        hat.itemName = "کلاه قهرمان";
        hat.itemNameEn = "Champion hat";
        hat.tag = SkinCategory::Table;
        hat.typeTag = SkinTypeCategory::Hat;
        hat.price = 2;
        hat.imageNam1 = "Skin2";
        skin->Set(hat, 5);
        avatar->SetSuit(*suit);
        avatar->SetTexturePet(*pet);
        avatar->SetTextureSkin(*skin);
        panel->SetValueSkin4(hat, skin->itemName);
        // Lets the harness run on before the texts are read and the frame is compared.
        h.RunFor(0.2);

        // The counts are the inventories given above: 3 for the suit and 2 for the pet.
        EXPECT_EQ(avatar->sumTextSuit->text(), "3");
        EXPECT_EQ(avatar->sumTextPet->text(), "2");
        EXPECT_FLOAT_EQ(avatar->canvasPet->alpha, 1);
        // The reference name includes the language, giving "avatar_Persian" and "avatar_English".
        testkit::ExpectFrameMatchesReference("items", std::string("avatar_") + language, kWidth,
                                             kHeight);
        // The ports outlive this iteration, so the lambda with the avatar pointer is cleared
        // before the next scene.
        ItemPorts::Current() = {};
    }
    // The language is global, so tests that run later in this process would otherwise inherit
    // "English".
    engine::Localization::SetLanguage("Persian");
}

}  // namespace
}  // namespace forest
