/*
 * Checks how the catalogue turns listed addresses into sprites, textures and template names, and
 * that an address or entry pointing outside the root yields nothing. The fixture builds a small
 * folder tree on disk for each test and loads an index given as a string, and some tests then load
 * another index in its place. Synchronous loads answer at once, while asynchronous ones finish
 * only when the main-thread queue is drained, directly or by a harness frame. The catalogue is
 * static state shared by the whole process, so the tests reset it around their work.
 */
#include "engine/AssetCatalogue.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "testkit/Harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A root folder with one real PNG inside and a "secret" PNG beside it, outside the root.
class AssetCatalogueTest : public ::testing::Test {
  protected:
    // Image files are named relative to the root, but descriptors relative to its catalogue
    // folder: sprites/dice.json is written to root/catalogue/sprites. The folder name carries the
    // test name, which keeps the tests of one run apart, and remove_all clears what an interrupted
    // run may have left.
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("forest_catalogue_" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "root" / "textures");
        fs::create_directories(base_ / "root" / "catalogue" / "sprites");
        WritePng(base_ / "root" / "textures" / "tree.png", 8, 4);
        // A real, readable image at the place "../secret.png" leads to from the root, so a null
        // result for bad/escape comes from the path rule and not from an absent file.
        WritePng(base_ / "secret.png", 2, 2);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the index is loaded.
        std::ofstream(base_ / "root" / "catalogue" / "sprites" / "dice.json")
            << R"({"shape": "rounded", "fill": "#FFFFFF", "label": "Dice", "size": [64, 64]})";
        AssetCatalogue::Reset();
        ASSERT_TRUE(AssetCatalogue::LoadIndexFromString(R"({
          "sprites": {
            "board/tree": {"file": "textures/tree.png", "ppu": 8},
            "ui/panel": {"shape": "rect", "fill": "#204030", "label": "Panel", "size": [300, 200]},
            "ui/dice": {"descriptor": "sprites/dice.json"},
            "bad/escape": {"file": "../secret.png"},
            "bad/absolute": {"file": "/etc/hostname"},
            "bad/descriptor": {"descriptor": "../../x.json"}
          },
          "textures": {"dice/main": "textures/tree.png"},
          "templates": {"board/pawn": "PawnTemplate"}
        })",
                                                        Root()));
    }
    void TearDown() override {
        AssetCatalogue::Reset();
        MainThread::Clear();
        fs::remove_all(base_);
    }
    std::string Root() const { return (base_ / "root").string(); }
    // Returns void because the ASSERT macros need it, and a failed one leaves only this helper,
    // not SetUp. The pixels stay zero; the tests look at the size alone.
    static void WritePng(const fs::path& path, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(IMG_SavePNG(s, path.string().c_str()), 0);
        SDL_FreeSurface(s);
    }
    fs::path base_;
};

TEST_F(AssetCatalogueTest, ResolvesListedAddresses) {
    auto tree = AssetCatalogue::LoadSprite("board/tree");
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(tree->IsShape());
    EXPECT_FLOAT_EQ(tree->width, 8);
    EXPECT_FLOAT_EQ(tree->height, 4);
    // 8 pixels at 8 pixels per unit make 1 world unit.
    EXPECT_FLOAT_EQ(tree->worldWidth(), 1.0f);

    auto panel = AssetCatalogue::LoadSprite("ui/panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShape());
    EXPECT_EQ(panel->shape, SpriteShape::Rectangle);
    EXPECT_EQ(panel->label, "Panel");
    // The green byte of #204030 is 0x40, which is 64.
    EXPECT_FLOAT_EQ(panel->fill.g, 64.0f / 255.0f);

    auto dice = AssetCatalogue::LoadSprite("ui/dice");
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(dice->label, "Dice");
    EXPECT_FLOAT_EQ(dice->width, 64);

    EXPECT_NE(AssetCatalogue::LoadTexture("dice/main"), nullptr);
    EXPECT_EQ(AssetCatalogue::TemplateName("board/pawn"), "PawnTemplate");
    // Kinds do not mix: a texture address is not a sprite.
    EXPECT_EQ(AssetCatalogue::LoadSprite("dice/main"), nullptr);
}

TEST_F(AssetCatalogueTest, AddressesNeverBecomeFilePaths) {
    // The first one is a real file under the root but not a listed address, so it must fail too.
    // The variants of board/tree show that an address is matched as written, without normalising
    // separators or dot segments. The last three are listed, but their entries point outside the
    // allowed folders.
    const std::string addresses[] = {
        "textures/tree.png",
        "../secret.png",
        "/etc/hostname",
        "..\\secret.png",
        "board\\tree",
        "board/tree/..",
        "",
        "bad/escape",
        "bad/absolute",
        "bad/descriptor",
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a);
        EXPECT_EQ(AssetCatalogue::LoadSprite(a), nullptr);
        EXPECT_EQ(AssetCatalogue::LoadTexture(a), nullptr);
        EXPECT_FALSE(AssetCatalogue::TemplateName(a).has_value());
    }
}

TEST_F(AssetCatalogueTest, IncludedPartsAddOnlyWhatTheIndexDoesNotName) {
    const fs::path catalogue = base_ / "root" / "catalogue";
    std::ofstream(catalogue / "part.json") << R"({
      "sprites": {"board/tree": {"file": "textures/tree.png", "ppu": 2},
                  "board/leaf": {"file": "textures/tree.png"}},
      "textures": {"part/strip": "textures/tree.png"},
      "include": ["nested.json"]})";
    std::ofstream(catalogue / "nested.json")
        << R"({"sprites": {"nested/one": "textures/tree.png"}})";
    // One include that fails to parse, one that does not exist, one outside the catalogue folder
    // and one that is not a string: each is skipped and the index still loads.
    std::ofstream(catalogue / "broken.json") << "{not json";
    std::ofstream(base_ / "root" / "outside.json")
        << R"({"sprites": {"outside/one": "textures/tree.png"}})";
    ASSERT_TRUE(AssetCatalogue::LoadIndexFromString(R"({
      "include": ["part.json", "broken.json", "missing.json", "../outside.json", 7],
      "sprites": {"board/tree": {"file": "textures/tree.png", "ppu": 8}}})",
                                                    Root()));
    ASSERT_NE(AssetCatalogue::LoadSprite("board/tree"), nullptr);
    // The index's own 8 wins over the 2 in part.json, although "include" comes first in the text.
    EXPECT_FLOAT_EQ(AssetCatalogue::LoadSprite("board/tree")->pixelsPerUnit, 8);
    EXPECT_NE(AssetCatalogue::LoadSprite("board/leaf"), nullptr);
    EXPECT_NE(AssetCatalogue::LoadTexture("part/strip"), nullptr);
    // Only the index includes: parts name no further parts, and nothing outside the catalogue.
    EXPECT_FALSE(AssetCatalogue::Contains("nested/one"));
    // outside.json exists and is well formed, so its entry is absent only because the include path
    // leaves the catalogue folder.
    EXPECT_FALSE(AssetCatalogue::Contains("outside/one"));
}

TEST_F(AssetCatalogueTest, SliceBordersAreKeptOnlyWhenTheyLeaveAMiddle) {
    // The four numbers are left, bottom, right, top. A border is kept when at least one pixel
    // stays between opposite sides: [2, 1, 3, 2] leaves 8 - 5 = 3 columns and 4 - 3 = 1 row, and
    // [0, 0, 7, 0] leaves one column, but [4, 0, 4, 0] leaves none. The last four cases are
    // malformed: a negative side, three numbers, a string among the numbers, and a string in place
    // of the list.
    struct Case {
        const char* border;
        bool kept;
        SpriteBorder want;
    };
    // The sprite is 8 x 4 pixels.
    const Case cases[] = {
        {"[2, 1, 3, 2]", true, {2, 1, 3, 2}}, {"[0, 0, 7, 0]", true, {0, 0, 7, 0}},
        {"[4, 0, 4, 0]", false, {}},  // left and right meet
        {"[0, 2, 0, 2]", false, {}},  // bottom and top meet
        {"[-1, 0, 0, 0]", false, {}},         {"[1, 1, 1]", false, {}},
        {"[1, \"1\", 1, 1]", false, {}},      {"\"1 1 1 1\"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.border);
        // Each load replaces the previous index, so the same address can be used for every case.
        ASSERT_TRUE(AssetCatalogue::LoadIndexFromString(
            std::string(R"({"sprites": {"s": {"file": "textures/tree.png", "border": )") +
                c.border + "}}}",
            Root()));
        const auto s = AssetCatalogue::LoadSprite("s");
        ASSERT_NE(s, nullptr) << "a bad border still leaves the sprite usable";
        EXPECT_EQ(s->border.Any(), c.kept);
        EXPECT_FLOAT_EQ(s->border.left, c.want.left);
        EXPECT_FLOAT_EQ(s->border.bottom, c.want.bottom);
        EXPECT_FLOAT_EQ(s->border.right, c.want.right);
        EXPECT_FLOAT_EQ(s->border.top, c.want.top);
    }
}

TEST(AssetCataloguePaths, SafeRelativePathRule) {
    for (const char* ok : {"a.png", "textures/a.png", "a/b/c.json"})
        EXPECT_TRUE(AssetCatalogue::IsSafeRelativePath(ok)) << ok;
    // The rule looks at the text alone. "a/../b" would stay inside the folder and is still
    // refused, as are empty segments (a double or trailing slash), single dots, backslashes and a
    // drive prefix.
    for (const char* bad :
         {"", "/a.png", "../a.png", "a/../b", "a\\b", "C:/a", "a//b", "./a", "a/", "a/."})
        EXPECT_FALSE(AssetCatalogue::IsSafeRelativePath(bad)) << bad;
}

TEST_F(AssetCatalogueTest, AsyncLoadsCompleteOnTheMainThreadQueue) {
    auto known = AssetCatalogue::LoadSpriteAsync("ui/panel");
    auto unknown = AssetCatalogue::LoadSpriteAsync("../secret.png");
    auto templ = AssetCatalogue::LoadTemplateAsync("board/pawn");
    // Even a shape, which needs no image file, is delivered through the queue, so callers can
    // count on the first load not completing inside the call.
    EXPECT_FALSE(known.IsCompleted());
    MainThread::Drain();
    ASSERT_TRUE(known.IsCompleted());
    EXPECT_EQ(known.Result()->label, "Panel");
    ASSERT_TRUE(unknown.IsCompleted());
    // A refused address completes as well, with null, so whoever waits for it is not left hanging.
    EXPECT_EQ(unknown.Result(), nullptr);
    EXPECT_EQ(templ.Result(), "PawnTemplate");
}

TEST_F(AssetCatalogueTest, ASpriteDeliveredOnceIsHeldAndLoadsAgainAtOnce) {
    auto first = AssetCatalogue::LoadSpriteAsync("ui/panel");
    // Asking twice does not make a sprite held; only the delivery does, so this request waits for
    // the queue like the first.
    auto beforeDelivery = AssetCatalogue::LoadSpriteAsync("ui/panel");
    EXPECT_FALSE(beforeDelivery.IsCompleted());
    MainThread::Drain();
    ASSERT_TRUE(first.IsCompleted());

    // Completed with no drain in between, and with the very same sprite object. Holding is per
    // sprite: ui/dice, not asked for yet, still has to wait.
    auto held = AssetCatalogue::LoadSpriteAsync("ui/panel");
    ASSERT_TRUE(held.IsCompleted());
    EXPECT_EQ(held.Result(), first.Result());
    EXPECT_FALSE(AssetCatalogue::LoadSpriteAsync("ui/dice").IsCompleted());
    MainThread::Drain();

    // A new index holds nothing yet.
    ASSERT_TRUE(AssetCatalogue::LoadIndexFromString(
        R"({"sprites": {"ui/panel": {"shape": "rect", "label": "Panel"}}})", Root()));
    EXPECT_FALSE(AssetCatalogue::LoadSpriteAsync("ui/panel").IsCompleted());
    MainThread::Drain();
}

TEST_F(AssetCatalogueTest, TemplatesInstantiateByAddressOnTheMainThread) {
    testkit::Harness harness;
    ASSERT_TRUE(AssetCatalogue::LoadIndexFromString(
        R"({"templates": {"board/pawn": "PawnTemplate", "board/ghost": "NotRegistered"}})",
        Root()));
    // The index maps an address to a template name, and the name must also be registered in code.
    // The ghost entry is listed but has no registered template, and the last address is not
    // listed; both give an empty result.
    Object::RegisterTemplate("PawnTemplate", [](GameObject& root) { root.SetTag("Pawn"); });
    auto pawn = AssetCatalogue::InstantiateAsync("board/pawn");
    auto ghost = AssetCatalogue::InstantiateAsync("board/ghost");
    auto unknown = AssetCatalogue::InstantiateAsync("../board/pawn");
    EXPECT_FALSE(pawn.IsCompleted());
    // The frame runs the main-thread queue, which is where the template is instantiated.
    harness.RunFrame();
    ASSERT_TRUE(pawn.IsCompleted());
    ASSERT_TRUE(pawn.Result());
    EXPECT_EQ(pawn.Result()->tag(), "Pawn");
    EXPECT_FALSE(ghost.Result());
    EXPECT_FALSE(unknown.Result());
}

TEST(AssetCatalogueInit, OneTimeInitialisationOfTheShippedIndex) {
    AssetCatalogue::Reset();
    auto first = AssetCatalogue::InitializeAsync();
    // Asked for before the first request has finished: a single drain must complete both.
    auto second = AssetCatalogue::InitializeAsync();
    MainThread::Drain();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(AssetCatalogue::IsInitialized());
    // Every sprite the index lists resolves (a broken entry would be dropped and logged).
    EXPECT_TRUE(AssetCatalogue::Contains("ui/panel"));
    AssetCatalogue::Reset();
}

TEST(AssetCatalogueInit, MalformedIndexLeavesAnEmptyCatalogue) {
    AssetCatalogue::Reset();
    EXPECT_FALSE(AssetCatalogue::LoadIndexFromString("{not json", "/tmp"));
    // A failed load still counts as initialised, so later lookups find an empty catalogue and
    // return null.
    EXPECT_TRUE(AssetCatalogue::IsInitialized());
    EXPECT_EQ(AssetCatalogue::LoadSprite("ui/panel"), nullptr);
    AssetCatalogue::Reset();
}

}  // namespace
}  // namespace engine
