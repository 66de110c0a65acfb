/*
 * Renders a small board scene through SdlRenderer and compares the pixels with a reference draw. A
 * long-lived offscreen driver draws one frame after another and so can reuse its layer, while
 * Fresh() builds a new driver that has no earlier frame to reuse. Both draw the same live scene,
 * so a test may move or change objects only between such pairs of draws. Further tests check that
 * the layer is really in use, that it is dropped after a render target reset, and that the copy
 * path for opaque pictures agrees with blending.
 */
#include "engine/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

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

// Tests create this as a local object, so each test, and each pass of a loop that declares one,
// builds its own scene. The constructor also puts the screen size back to 320 by 240, which the
// ScreenResized case changes.
class Walk : public UiFixture {
  public:
    Walk() {
        Application::SetScreenSize(kW, kH);
        AssetCatalogue::Initialize();
        // Opaque art patches past the edges, a half-transparent tile row, a pawn, a marker
        // drawn after it, and a label on the canvas.
        grass = AssetCatalogue::LoadSprite("board/ground-1");
        if (!grass) grass = AssetCatalogue::MakeShape("", {0.2f, 0.5f, 0.3f, 1}, 64, 64);
        // Rows are filled from the bottom, x fastest, so an index is (y + 3) * 11 + (x + 5):
        // ground[38] is the patch at (0, 0) and ground[40] the one at (2, 0). Patches of size 1.1
        // stand 1 apart, so neighbours overlap and no clear colour shows between them.
        for (int y = -3; y <= 3; ++y) {
            for (int x = -5; x <= 5; ++x) ground.push_back(Sprite("Grass", grass, x, y, 1.1f, -1));
        }
        auto tile = AssetCatalogue::MakeShape("", {0.9f, 0.8f, 0.5f, 0.8f}, 40, 40);
        for (int x = -2; x <= 2; ++x) tiles.push_back(Sprite("Tile", tile, x, 0, 0.8f, 0));
        // The pawn starts on tiles[1], which is at x = -1. Its order of 4 puts it after the ground
        // (-1) and the tiles (0) and before the marker (5), so the draws ahead of it stay the same
        // while it walks.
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

    // Each call draws one whole frame through r, which counts as a frame for its layer. The
    // picture travels through a PNG file that is deleted once read, so some tests call this only
    // for the draw and drop the result.
    static std::vector<std::uint8_t> Pixels(SdlRenderer& r, const std::string& name) {
        const std::string path = testkit::RenderFrameToPng(r, name);
        auto pixels = testkit::LoadPng(path).rgba;
        std::filesystem::remove(path);
        return pixels;
    }
    // Gives an empty vector if no driver can be made. Callers compare it with a picture from the
    // kept driver, so such a failure shows up as a mismatch.
    std::vector<std::uint8_t> Fresh() {
        auto fresh = SdlRenderer::CreateOffscreen(kW, kH);
        return fresh ? Pixels(*fresh, "layer_fresh") : std::vector<std::uint8_t>{};
    }
    // Steps are small enough that the pawn is still over tiles[1] when the change comes: after
    // three steps its centre is at x = -1 + 3 * 0.137 = -0.589, so it spans -0.839 to -0.339 while
    // the tile reaches to -0.6.
    void Step() {
        const Vector3 p = pawn->transform()->position();
        pawn->transform()->SetPosition({p.x + 0.137f, p.y + 0.031f, 0});
    }

    SpritePtr grass;
    // These are plain pointers into the scene and own nothing. Two cases destroy a patch without
    // removing its entry, so that entry must not be read afterwards.
    std::vector<SpriteRenderer*> ground, tiles;
    SpriteRenderer* pawn = nullptr;
    SpriteRenderer* marker = nullptr;
    Text* label = nullptr;
};

struct ChangeCase {
    // Also becomes the test's name suffix, so it must be unique in the list and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<void(Walk&)> change;
};

// GoogleTest finds this by argument-dependent look-up when it prints a parameter; without it a
// case would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const ChangeCase& c) {
    return os << c.name;
}

class LayerChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(LayerChange, EveryFrameOfTheWalkMatchesAFreshDraw) {
    Walk w;
    auto steady = SdlRenderer::CreateOffscreen(kW, kH);
    ASSERT_NE(steady, nullptr);
    // Frames 0 to 2 give the driver time to build and use its layer, as the guard test below
    // confirms for frame 2. The change then hits a layer in use, and frames 3 to 6 show both the
    // first frame after it and the recovery.
    constexpr int kFrames = 7, kChangeAt = 3;
    for (int f = 0; f < kFrames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // The change goes in before RunFrame because Object::Destroy takes effect during the
        // frame; this way both drivers draw a scene from which the object is already gone.
        if (f == kChangeAt) GetParam().change(w);
        w.harness.RunFrame();  // destruction, then the frame drawn through the current driver
        const auto got = Walk::Pixels(*steady, "layer_steady");
        ASSERT_FALSE(got.empty());
        // The scene must not move between the two draws, so Step() comes after the comparison.
        // Comparing to a bool keeps pixel bytes out of the failure message; the trace gives the
        // frame.
        EXPECT_TRUE(got == w.Fresh());
        w.Step();
    }
}

// The cases touch draws before the pawn, draws after it, the number of draws, and state that
// affects the whole picture, such as the camera and the clear colour. ScreenResized changes only
// the application's size; both drivers are still created at 320 by 240.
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
                       // Order -2 sorts ahead of the ground's -1, so the new sprite becomes the
                       // first draw and each later one moves back a place.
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
                       // The patch at (0, 0) is removed so that the new clear colour has a hole to
                       // show through; elsewhere the overlapping ground hides it.
                       Object::Destroy(w.ground[38]->gameObject());
                   }},
        ChangeCase{"MarkerAfterThePawnMoved",
                   [](Walk& w) {
                       // The marker is drawn after the pawn, so this change leaves the unchanged
                       // start of the frame as it was.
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
        // Called for the draw alone. The checks start at frame 2, because the driver needs earlier
        // frames to compare with before it can reuse any draws.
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
    // A first frame has nothing to reuse. This zero shows that the counter reports reused draws
    // and not simply the draws in the scene.
    EXPECT_EQ(fresh->drawsFromLayer(), 0);
}

// Lost target textures (a device or its targets reset) are not copied from: the frame after is
// drawn afresh and the layer is made again from it.
TEST(SdlLayer, ARenderTargetResetDrawsTheNextFrameAfresh) {
    // SDL_PushEvent needs the event subsystem. SDL counts these initialisations, so the call is
    // paired with SDL_QuitSubSystem at the end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SCOPED_TRACE(type);
        Walk w;
        auto steady = SdlRenderer::CreateOffscreen(kW, kH);
        ASSERT_NE(steady, nullptr);
        // Three frames bring the layer into use. The step runs after each draw, so the pawn has
        // already moved when the frame after the reset is drawn.
        for (int f = 0; f < 3; ++f, w.Step()) Walk::Pixels(*steady, "layer_reset");
        ASSERT_GT(steady->drawsFromLayer(), 0);
        // Empties the queue so that events left from start-up cannot reach PumpEvents along with
        // the pushed one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e{};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        // The driver learns of the reset here, so this must come before the next draw.
        EXPECT_TRUE(steady->PumpEvents());
        EXPECT_TRUE(Walk::Pixels(*steady, "layer_reset") == w.Fresh());
        // The count describes the latest frame only: it was above zero before the reset and must
        // be zero for the frame drawn afresh.
        EXPECT_EQ(steady->drawsFromLayer(), 0);
        w.Step();
        // This frame and the next repeat the warm-up: with the fresh one above, the layer is in
        // use again by the third frame.
        Walk::Pixels(*steady, "layer_reset");
        w.Step();
        EXPECT_TRUE(Walk::Pixels(*steady, "layer_reset") == w.Fresh());
        EXPECT_GT(steady->drawsFromLayer(), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// An opaque picture is copied (stretched once per size) instead of blended: it must land on the
// pixels its blended twin does, one see-through pixel apart, inside the target and over its
// edges, stretched up, down or not at all.
struct Placement {
    const char* name;
    float x, y, w, h;  // screen rectangle, origin bottom-left
};

std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << p.name;
}

class OpaqueCopy : public ::testing::TestWithParam<Placement> {};

TEST_P(OpaqueCopy, LandsOnThePixelsOfItsBlendedTwin) {
    const std::string art = std::string(FOREST_ASSETS_DIR) + "/art/board/ground-1.png";
    SDL_Surface* loaded = IMG_Load(art.c_str());
    ASSERT_NE(loaded, nullptr);
    // SDL_PIXELFORMAT_RGBA32 stores bytes as R, G, B, A on any byte order, so byte 3 of the
    // converted surface is the alpha of its first pixel. Lowering it to 254 is enough to make the
    // picture no longer fully opaque.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    static_cast<std::uint8_t*>(rgba->pixels)[3] = 254;  // the twin's top-left pixel
    // One file per process: the placements run side by side under ctest.
    const std::string twinFile = (std::filesystem::temp_directory_path() /
                                  ("forest_opaque_twin_" + std::to_string(::getpid()) + ".png"))
                                     .string();
    // Copied out now because the surface is freed before the sprites are built.
    const int srcW = rgba->w, srcH = rgba->h;
    ASSERT_EQ(IMG_SavePNG(rgba, twinFile.c_str()), 0);
    SDL_FreeSurface(rgba);

    // Fills in a Sprite by hand, without the catalogue. The file path doubles as the address, so
    // the picture and its twin have different addresses.
    auto sprite = [&](const std::string& file) {
        Sprite s;
        s.address = file;
        s.file = file;
        s.width = static_cast<float>(srcW);
        s.height = static_cast<float>(srcH);
        return s;
    };
    const Sprite opaque = sprite(art), twin = sprite(twinFile);
    const Placement& p = GetParam();
    const Color white = Color::White();
    // Two triangles share the diagonal from bottom left to top right. v is 0 at the bottom and 1
    // at the top, which puts the picture's first row at the upper edge.
    const std::vector<Vertex> quad = {{{p.x, p.y}, white, {0, 0}},
                                      {{p.x, p.y + p.h}, white, {0, 1}},
                                      {{p.x + p.w, p.y + p.h}, white, {1, 1}},
                                      {{p.x, p.y}, white, {0, 0}},
                                      {{p.x + p.w, p.y + p.h}, white, {1, 1}},
                                      {{p.x + p.w, p.y}, white, {1, 0}}};
    // Each picture gets its own driver, and only the second frame's pixels are returned, so the
    // comparison covers the kept stretch and not the first one.
    auto draw = [&](const Sprite& s) {
        auto r = SdlRenderer::CreateOffscreen(kW, kH);
        std::vector<std::uint8_t> last;
        for (int frame = 0; frame < 2; ++frame) {  // the second draw takes the kept stretch
            r->BeginFrame(kW, kH, {0.4f, 0.2f, 0.6f, 1});
            r->DrawTriangles(&s, quad);
            r->EndFrame();
            const std::string path =
                (std::filesystem::temp_directory_path() /
                 ("forest_opaque_frame_" + std::to_string(::getpid()) + ".png"))
                    .string();
            EXPECT_TRUE(r->SavePng(path));
            last = testkit::LoadPng(path).rgba;
            std::filesystem::remove(path);
        }
        return last;
    };
    const auto copied = draw(opaque), blended = draw(twin);
    std::filesystem::remove(twinFile);
    // Both sizes are asserted before the loop below, which indexes the two buffers with the same
    // offsets up to 320 * 240 * 4 bytes.
    ASSERT_EQ(copied.size(), static_cast<std::size_t>(kW * kH * 4));
    ASSERT_EQ(blended.size(), copied.size());
    // Where the twin's see-through pixel lands: the top-left corner of the rectangle.
    const int cornerX = static_cast<int>(p.x), cornerY = kH - static_cast<int>(p.y + p.h);
    // One source pixel covers about p.w / srcW target pixels, and two more allow for rounding and
    // filtering; when the picture shrinks, the quotient is 0 and the reach is 2. Image rows count
    // from the top, so "Unstretched" has its corner at (40, 240 - 158 = 82). For
    // "OverTheLeftAndTopEdges" the corner is (-30, -46), off the target.
    const int reachX = static_cast<int>(p.w / static_cast<float>(srcW)) + 2;
    const int reachY = static_cast<int>(p.h / static_cast<float>(srcH)) + 2;
    int differing = 0, outsideCorner = 0;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kW + x) * 4;
            if (std::equal(copied.begin() + at, copied.begin() + at + 4, blended.begin() + at))
                continue;
            // The total is only reported in the failure message; differences near the corner are
            // expected, since the twin is see-through there.
            ++differing;
            if (x < cornerX || x >= cornerX + reachX || y < cornerY || y >= cornerY + reachY)
                ++outsideCorner;
        }
    }
    EXPECT_EQ(outsideCorner, 0) << differing << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    SdlLayer, OpaqueCopy,
    ::testing::Values(Placement{"Unstretched", 40, 30, 128, 128},
                      Placement{"StretchedUp", 20.6f, 10.3f, 136.1f, 150.7f},
                      Placement{"StretchedDown", 100.2f, 50.9f, 44.4f, 37.5f},
                      Placement{"OverTheLeftAndTopEdges", -30.4f, 150.2f, 136.1f, 136.1f},
                      Placement{"OverTheRightAndBottomEdges", 250.7f, -40.1f, 136.1f, 136.1f}),
    [](const ::testing::TestParamInfo<Placement>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
