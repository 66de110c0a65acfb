// The VIP shop, a pack's pop-up copy and the promotion carousel as the menu scene builds them,
// filled from the data set's catalogue and promotion list, against the reference pictures.
#include "app/scenes/VipScreens.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/SceneKit.h"
#include "core/NakamaSessionManager.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "items/DiceManager.h"
#include "items/SuitManager.h"
#include "shop/PromotionManager.h"
#include "shop/VipHandler.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using nlohmann::json;

// Builds the VIP screens for one language at 800 by 600 and compares what they show with expected
// texts and stored pictures. Screen prepares the language, canvas and owned items before
// BuildVipScreens makes the objects; each test then fills the packs or the promotions from a JSON
// file, runs frames, and checks single values before the whole picture. A missing file reads as
// empty text, which json::parse rejects with an exception, so the test fails at the load.
json DataSet(const std::string& rpc) {
    std::ifstream in(std::string(FOREST_ASSETS_DIR) + "/devserver/rpc/" + rpc + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

std::string TextOf(const VipPack::Label& label) {
    // A null reference or a label of another type gives an empty string, which fails a comparison
    // with real text instead of crashing.
    const auto* l = dynamic_cast<const engine::TextLabel*>(label.TryGet());
    return l ? l->text() : std::string();
}

// The language outlives a test, so the first member saves it before the constructor body changes
// it, and the destructor puts it back.
struct Screen {
    std::string language = engine::Localization::CurrentLanguage();
    testkit::Harness h;
    engine::GameObject* canvas = nullptr;
    VipScreenObjects o;

    explicit Screen(const char* lang) {
        engine::Localization::SetLanguage(lang);
        engine::Application::SetScreenSize(800, 600);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
        // The first pack's dice skin (two faces) and suit.
        auto* dice = engine::GameObject::Create("dices")->AddComponent<DiceManager>();
        auto* card = engine::GameObject::Create("Dice8")->AddComponent<Item>();
        card->diceName = "Dice8";
        card->dice1Texture = "Dice2";
        card->dice2Texture = "Dice5";
        dice->dices.emplace_back(card);
        auto* suits = engine::GameObject::Create("suits")->AddComponent<SuitManager>();
        auto* suit = engine::GameObject::Create("BoyKing")->AddComponent<SuitItem>();
        suit->itemName = "BoyKing";
        suits->suits.emplace_back(suit);
        // Comes last because the build may look up the language, assets, dice and suits set above.
        o = BuildVipScreens(canvas->transform());
        h.RunFrames(1);
    }
    ~Screen() { engine::Localization::SetLanguage(language); }
    // With Persian current, "vipshop" becomes "vipshop_Persian_800x600", so each language has its
    // own picture.
    std::string Name(const char* what) const {
        return std::string(what) + "_" + engine::Localization::CurrentLanguage() + "_800x600";
    }
};

class VipScreensScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(VipScreensScreenshot, PackCardWithDiscountsAndItsPopUpCopy) {
    Screen s(GetParam());
    s.o.vips->SetVipPack(DataSet("getVipResource"));
    s.h.RunFor(0.2);
    const bool persian = std::string(GetParam()) == "Persian";
    const VipPack& pack = *s.o.vips->vip[0];
    // The expected texts agree with each other: 199,000 less 149,000 is 50,000, about 25 percent
    // of 199,000.
    EXPECT_EQ(TextOf(pack.off), "%25");
    EXPECT_EQ(TextOf(pack.perice), persian ? "199,000 تومان" : "05");
    EXPECT_EQ(TextOf(pack.newPrice), "149,000");
    EXPECT_EQ(TextOf(pack.days2), persian ? "برای 14 روز" : "for 14 days");
    // The pop-up has labels of its own; equal gold shows that both were filled from the same pack.
    EXPECT_EQ(TextOf(pack.popUp->gold), TextOf(pack.gold));
    s.o.shop->SetActive(true);
    testkit::ExpectFrameMatchesReference("shop", s.Name("vipshop"), 800, 600);
    s.o.vips->ShowPopUp2(0);
    s.h.RunFrames(1);
    testkit::ExpectFrameMatchesReference("shop", s.Name("vippopup"), 800, 600);
}

TEST_P(VipScreensScreenshot, PromotionCard) {
    Screen s(GetParam());
    auto built = s.o.promotions->GetPromotion(DataSet("getPromotion"));
    // ASSERT, because the entries below are read by index and an unfinished load might not have
    // made them.
    ASSERT_TRUE(s.h.RunUntil([&] { return built.IsCompleted(); }, 2));
    ASSERT_EQ(s.o.promotions->promotion.size(), 3u);  // the starter's entry is off
    EXPECT_EQ(s.o.promotions->promotion[0]->sku, "promo_pet_pack");
    EXPECT_EQ(s.o.promotions->promotion[0]->skuReserve, "promo_pet_pack_2");
    EXPECT_EQ(s.o.promotions->promotion[0]->count3, 2);
    s.o.promotions->ShowPromotion();
    s.h.RunFor(0.2);
    EXPECT_TRUE(s.o.promotions->parentPromotion->activeSelf());
    testkit::ExpectFrameMatchesReference("shop", s.Name("promotion"), 800, 600);
}

// The parameter becomes the test's suffix, as in PromotionCard/Persian, so a failure names its
// language.
INSTANTIATE_TEST_SUITE_P(Languages, VipScreensScreenshot, ::testing::Values("Persian", "English"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace forest
