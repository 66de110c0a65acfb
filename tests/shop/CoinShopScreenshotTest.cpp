// The coin shop and table screens as the scene builds them, filled from the data set's price
// list and configuration: an offer row and the tag after the last pack bought, against the
// reference pictures, and the table rows and fee slots per language.
#include "app/scenes/CoinShop.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenes/SceneKit.h"
#include "app/scenes/SettingsPage.h"
#include "app/scenes/TableShop.h"
#include "core/NakamaSessionManager.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "shop/PriceHolder.h"
#include "shop/ShopConfig.h"
#include "shop/StoreIABEventListener.h"
#include "shop/TableConfig.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"

namespace forest {
namespace {

using nlohmann::json;

// The shop screens are built by the scene's own builders on an 800x600 canvas and fed with the
// JSON the development server would answer, read here from the assets directory. A Screen sets the
// language and engine state first, then a test builds its page on the Screen's canvas and hands it
// the data. Checks read the resulting objects, and the coin shop is also compared with a stored
// picture. A missing file makes the parse throw, which fails the test.
json DataSet(const std::string& rpc) {
    std::ifstream in(std::string(FOREST_ASSETS_DIR) + "/devserver/rpc/" + rpc + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

// language is initialised before the constructor body changes the setting, so it holds the
// caller's language for the destructor to put back.
struct Screen {
    std::string language = engine::Localization::CurrentLanguage();
    testkit::Harness h;
    NakamaSessionManager* session = nullptr;
    engine::GameObject* canvas = nullptr;

    explicit Screen(const char* lang) {
        engine::Localization::SetLanguage(lang);
        engine::Application::SetScreenSize(800, 600);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        session = engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        canvas = scenekit::ScreenCanvas(scenekit::MainCamera(), 800, 600);
    }
    ~Screen() { engine::Localization::SetLanguage(language); }
};

class CoinShopScreenshot : public ::testing::TestWithParam<const char*> {};

TEST_P(CoinShopScreenshot, OfferRowAndTag) {
    Screen s(GetParam());
    const CoinShopScreen shop = BuildCoinShop(s.canvas->transform());
    s.h.RunFrames(1);
    constexpr double kNow = 1'767'225'600'000.0;
    // A fixed clock, set before the purchase below is handed over, so its age doesn't depend on
    // the day the test runs.
    s.session->nowTime = kNow;
    shop.shop->SetPackConfig(DataSet("getGoldResource"));
    // Slot 4 holds coin_pack5 in Persian, so slots count from 0 and coin_pack2 is slot 1; the tag
    // is expected one further on, at slot 2.
    shop.shop->SetPackTag(json::array(
        {{{"customData", {{"product", "coin_pack2"}, {"time", kNow - 86'400'000.0}}}}}));
    s.h.RunFor(0.2);

    const bool persian = std::string(GetParam()) == "Persian";
    EXPECT_TRUE(shop.shop->off[2]->activeSelf());
    // The same price list gives a different offer per language, and the sign stands before the
    // number in both.
    EXPECT_EQ(ShopConfig::TextOf(shop.shop->offer[2]), persian ? "%25" : "%33");
    EXPECT_TRUE(shop.shop->priceHolder[2]->tag->activeSelf());
    EXPECT_FALSE(shop.shop->priceHolder[0]->tag->activeSelf());
    EXPECT_EQ(shop.shop->priceHolder[4]->sku, persian ? "coin_pack5" : "ticket_pack1");
    // The size must agree with the one Screen sets, and the parameter picks the picture, as in
    // coinshop_Persian_800x600.
    testkit::ExpectFrameMatchesReference("shop", std::string("coinshop_") + GetParam() + "_800x600",
                                         800, 600);
}

// Names the cases by language instead of by index, so a failure reads OfferRowAndTag/Persian.
INSTANTIATE_TEST_SUITE_P(Languages, CoinShopScreenshot, ::testing::Values("Persian", "English"),
                         [](const auto& info) { return std::string(info.param); });

TEST(TableShopScreen, ConfigurationFillsTheRowsOfEachLanguage) {
    for (const char* lang : {"Persian", "English"}) {
        SCOPED_TRACE(lang);
        // Built and destroyed within each pass, so the language is restored before the next Screen
        // saves it.
        Screen s(lang);
        const TableShopScreen screen = BuildTableShop(s.canvas->transform());
        const json config = DataSet("config2");
        // config is const, so operator[] can't insert a missing key: both must be in the data set,
        // spelled exactly like this.
        screen.tables->SetTableConfig(config["CoinErned"], config["CoinFee"]);
        const bool persian = std::string(lang) == "Persian";
        // Each table has a row per language: index 0 for Persian, 1 for English.
        const auto& four = *screen.tables->fourPlayer[persian ? 0 : 1];
        EXPECT_TRUE(four.gameObject()->activeSelf());
        EXPECT_EQ(four.cityFee->text(), persian ? "ورودي : 250" : "Fee : 250");
        // The first four slots are filled from the configuration; the last four must still equal
        // the scene's own fees.
        EXPECT_EQ(screen.tables->coinFee,
                  (std::array<int, 8>{50, 250, 250, 400, kSceneFees[0], kSceneFees[1],
                                      kSceneFees[2], kSceneFees[3]}));
    }
}

TEST(CoinShopScreen, SharesTheListenerTheSettingsPageMade) {
    Screen s("Persian");
    // Built first, so that a listener already exists when the coin shop asks for one.
    const SettingsPageObjects settings = BuildSettingsPage(s.canvas->transform());
    const CoinShopScreen shop = BuildCoinShop(s.canvas->transform());
    s.h.RunFrames(1);
    EXPECT_EQ(shop.store, settings.store);
    EXPECT_EQ(StoreIABEventListener::Instance(), settings.store);
    // The dialog the settings page attached must still be there after the shop has taken over the
    // listener.
    EXPECT_TRUE(settings.store->successDialog);
}

}  // namespace
}  // namespace forest
