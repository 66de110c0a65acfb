#include "engine/SdlRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/Object.h"
#include "engine/Presentation.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "testkit/Screenshot.h"

// The SDL driver keeps the unchanged start of a frame (the ground and tiles under a walking
// pawn) and draws only what follows. Every frame of a walk, with one change of the scene part
// way, must show the pixels a driver that draws everything afresh shows.
namespace engine::test {
namespace {

constexpr int kW = 320, kH = 240;

class Walk : public UiFixture {
  public:
    Walk() {
        Application::SetScreenSize(kW, kH);
        AssetCatalogue::Initialize();
        // Opaque art patches past the edges, a half-transparent tile row, a pawn, a marker
        // drawn after it, and a label on the canvas.
        grass = AssetCatalogue::LoadSprite("board/ground-1");
        if (!grass) grass = AssetCatalogue::MakeShape("", {0.2f, 0.5f, 0.3f, 1}, 64, 64);
        for (int y = -3; y <= 3; ++y) {
            for (int x = -5; x <= 5; ++x) ground.push_back(Sprite("Grass", grass, x, y, 1.1f, -1));
        }
        auto tile = AssetCatalogue::MakeShape("", {0.9f, 0.8f, 0.5f, 0.8f}, 40, 40);
        for (int x = -2; x <= 2; ++x) tiles.push_back(Sprite("Tile", tile, x, 0, 0.8f, 0));
        pawn = Sprite(
            "Pawn",
            AssetCatalogue::MakeShape("", {0.8f, 0.1f, 0.1f, 1}, 30, 40, SpriteShape::Ellipse), -1,
            0, 0.5f, 4);
        marker =
            Sprite("Marker", AssetCatalogue::MakeShape("7", Color::White(), 30, 30), 1, 1, 0.4f, 5);
        GameObject* l = Element("Label", {0, -90}, {200, 30}, nullptr, false);
        label = l->AddComponent<Text>();
        label->SetFontSize(14);
        label->SetText("Turn");
    }

    SpriteRenderer* Sprite(const char* name, SpritePtr sprite, float x, float y, float size,
                           int order) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition({x, y, 0});
        auto* r = go->AddComponent<SpriteRenderer>();
        r->SetSprite(std::move(sprite));
        r->size = {size, size};
        r->sortingOrder = order;
        return r;
    }

    static std::vector<std::uint8_t> Pixels(SdlRenderer& r, const std::string& name) {
        const std::string path = testkit::RenderFrameToPng(r, name);
        auto pixels = testkit::LoadPng(path).rgba;
        std::filesystem::remove(path);
        return pixels;
    }
    std::vector<std::uint8_t> Fresh() {
        auto fresh = SdlRenderer::CreateOffscreen(kW, kH);
        return fresh ? Pixels(*fresh, "layer_fresh") : std::vector<std::uint8_t>{};
    }
    void Step() {
        const Vector3 p = pawn->transform()->position();
        pawn->transform()->SetPosition({p.x + 0.137f, p.y + 0.031f, 0});
    }

    SpritePtr grass;
    std::vector<SpriteRenderer*> ground, tiles;
    SpriteRenderer* pawn = nullptr;
    SpriteRenderer* marker = nullptr;
    Text* label = nullptr;
};

struct ChangeCase {
    const char* name;
    std::function<void(Walk&)> change;
};

std::ostream& operator<<(std::ostream& os, const ChangeCase& c) {
    return os << c.name;
}

class LayerChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LayerChange, EveryFrameOfTheWalkMatchesAFreshDraw) {
    Walk w;
    auto steady = SdlRenderer::CreateOffscreen(kW, kH);
    ASSERT_NE(steady, nullptr);
    constexpr int kFrames = 7, kChangeAt = 3;
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        if (f == kChangeAt) GetParam().change(w);
        w.harness.RunFrame();  // destruction, then the frame drawn through the current driver
        const auto got = Walk::Pixels(*steady, "layer_steady");
        ASSERT_FALSE(got.empty());
        EXPECT_TRUE(got == w.Fresh());
        w.Step();
    }
}

INSTANTIATE_TEST_SUITE_P(
    SdlLayer, LayerChange,
    ::testing::Values(
        ChangeCase{"PawnOnlyWalks", [](Walk&) {}},
        ChangeCase{"TileBeneathThePawnRecoloured",
                   [](Walk& w) {
                       w.tiles[1]->color = {0.3f, 0.3f, 1, 1};
                   }},
        ChangeCase{"TileSpriteSwapped",
                   [](Walk& w) {
                       w.tiles[2]->SetSprite(AssetCatalogue::MakeShape("", Color::Red(), 40, 40,
                                                                       SpriteShape::Diamond));
                   }},
        ChangeCase{"TileHidden", [](Walk& w) { w.tiles[0]->gameObject()->SetActive(false); }},
        ChangeCase{"GroundPatchDestroyed",
                   [](Walk& w) { Object::Destroy(w.ground[40]->gameObject()); }},
        ChangeCase{"SpriteAddedAtTheBack",
                   [](Walk& w) {
                       w.Sprite("Back", AssetCatalogue::MakeShape("", Color::Blue(), 20, 20), 0.3f,
                                -0.6f, 0.7f, -2);
                   }},
        ChangeCase{"CameraPans",
                   [](Walk& w) {
                       w.camera->transform()->SetPosition({0.213f, -0.071f, -10});
                   }},
        ChangeCase{"CameraZooms", [](Walk& w) { w.camera->orthographicSize = 2.6f; }},
        ChangeCase{"ScreenResized", [](Walk&) { Application::SetScreenSize(kW - 40, kH); }},
        ChangeCase{"ClearColourChanged",
                   [](Walk& w) {
                       w.camera->backgroundColor = {0.5f, 0.1f, 0.1f, 1};
                       Object::Destroy(w.ground[38]->gameObject());
                   }},
        ChangeCase{"MarkerAfterThePawnMoved",
                   [](Walk& w) {
                       w.marker->transform()->SetPosition({1.5f, 0.7f, 0});
                   }},
        ChangeCase{"LabelRetexted", [](Walk& w) { w.label->SetText("Your turn"); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// Guards the cases above: while only the pawn moves, the draws before it come from the layer.
TEST(SdlLayer, WhileOnlyThePawnMovesTheGroundIsNotDrawnAgain) {
    Walk w;
    auto steady = SdlRenderer::CreateOffscreen(kW, kH);
    ASSERT_NE(steady, nullptr);
    for (int f = 0; f < 4; ++f) {
        Walk::Pixels(*steady, "layer_guard");
        // Most of the 77 patches and the five tiles are on screen.
        if (f >= 2) {
            EXPECT_GT(steady->drawsFromLayer(), 50) << "frame " << f;
        }
        w.Step();
    }
    auto fresh = SdlRenderer::CreateOffscreen(kW, kH);
    ASSERT_NE(fresh, nullptr);
    Walk::Pixels(*fresh, "layer_guard_fresh");
    EXPECT_EQ(fresh->drawsFromLayer(), 0);
}

}  // namespace
}  // namespace engine::test
