/*
 * Checks what a frame contains, at two levels. Most tests build a few objects, call
 * Presentation::RenderFrame with a recording NullRenderer and compare the draw records it leaves:
 * their order, bounds and colours. Others render through an off-screen SdlRenderer to a PNG, load
 * it back and examine pixels, for label images, sliced sprites and a whole screen compared with a
 * stored reference. The scaler test needs no frame and only compares computed numbers. The default
 * font is set through static calls, so tests that depend on glyphs choose it before they draw.
 */
#include "engine/Presentation.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "UiFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/CanvasGroup.h"
#include "engine/Font.h"
#include "engine/NullRenderer.h"
#include "engine/RtlText.h"
#include "engine/SdlRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "testkit/Screenshot.h"
// The screenshot test builds the same test screen the app shows.
#include "app/scenes/TestScreen.h"

namespace engine::test {
namespace {

// Shared by the record-based tests and, as a base class, by the sliced-image tests. The recorder
// holds the records of the latest frame only, so a test must read them before it renders again.
class RenderTest : public ::testing::Test, public UiFixture {
  protected:
    RenderTest() {
        recorder = std::make_shared<NullRenderer>();
        recorder->recording = true;
    }
    // The label serves twice: it names the object and also the generated sprite, and the sprite
    // name is what DrawnSprites later reads back from the records. X and y are the same for all of
    // them, so only order, z and creation sequence can tell the sprites apart.
    SpriteRenderer* WorldSprite(const char* label, int order, float z) {
        GameObject* go = GameObject::Create(label);
        go->transform()->SetPosition({0, 0, z});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(AssetCatalogue::MakeShape(label, Color::White(), 100, 100));
        sr->sortingOrder = order;
        return sr;
    }
    // Renders a fresh frame and returns the sprite names in the order the driver received them, so
    // position in the vector is draw order, first drawn first.
    std::vector<std::string> DrawnSprites() {
        Presentation::RenderFrame(*recorder);
        std::vector<std::string> out;
        for (const auto& r : recorder->records())
            if (r.kind == DrawRecord::Kind::Triangles) out.push_back(r.sprite);
        return out;
    }
    std::shared_ptr<NullRenderer> recorder;
};

// Traced: b has the lowest order, 0, and goes first. The other three share order 1; c lies 15
// units from the camera against 10 for a and d, so it is drawn before them. A and d tie on both
// keys and keep creation order. The hidden sprite would come last with order 9, but its object is
// inactive and leaves no record.
TEST_F(RenderTest, WorldSpritesDrawBySortingOrderThenDistanceThenCreation) {
    WorldSprite("a", 1, 0);
    WorldSprite("b", 0, 0);
    WorldSprite("c", 1, 5);  // farther from the camera at z -10
    WorldSprite("d", 1, 0);
    SpriteRenderer* hidden = WorldSprite("hidden", 9, 0);
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(DrawnSprites(), (std::vector<std::string>{"b", "c", "a", "d"}));
}

// The projected width follows the cosine of the angle about y: 100 * cos 60 = 50, and 100 * cos 90
// = 0.
TEST_F(RenderTest, RotationsAboutXAndYForeshortenTheSprite) {
    SpriteRenderer* card = WorldSprite("card", 0, 0);  // 1 x 1 world unit = 100 px
    // Renders on every call, so each expectation sees the transform set just before it. Taking
    // front() relies on the sprite leaving a record even when it is edge-on and has no width.
    auto width = [&] {
        Presentation::RenderFrame(*recorder);
        return recorder->records().front().bounds.width;
    };
    EXPECT_NEAR(width(), 100, 0.1);
    card->transform()->SetLocalEulerAngles({0, 60, 0});
    EXPECT_NEAR(width(), 50, 0.1);
    card->transform()->SetLocalEulerAngles({0, 90, 0});
    EXPECT_NEAR(width(), 0, 0.1);
    // A mirrored sprite must still report a positive width, not -100. The rotation is put back to
    // zero so that only the flip is under test.
    card->flipX = true;
    card->transform()->SetLocalEulerAngles({0, 0, 0});
    EXPECT_NEAR(width(), 100, 0.1);
}

// Group alpha multiplies into what the group contains: the panel becomes 1 * 0.5 = 0.5 and the
// child 0.5 * 0.5 = 0.25.
TEST_F(RenderTest, CanvasGroupAlphaAndMasksReachTheDriver) {
    GameObject* panel = Element("Panel", {0, 0}, {200, 200});
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    GameObject* child = Element("Child", {0, 0}, {100, 100}, panel->transform());
    child->GetComponent<Image>()->SetColor({1, 1, 1, 0.5f});
    Presentation::RenderFrame(*recorder);
    // Fatal on purpose, because the next lines index both records.
    ASSERT_EQ(recorder->records().size(), 2u);
    EXPECT_FLOAT_EQ(recorder->records()[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(recorder->records()[1].color.a, 0.25f);
    // A fully transparent group is skipped altogether: the driver gets no records, rather than
    // records with alpha 0.
    group->alpha = 0;
    Presentation::RenderFrame(*recorder);
    EXPECT_TRUE(recorder->records().empty());
}

// The letters are expected in typed order, seen (0x0633) before lam (0x0644), each further right
// than the one before.
TEST_F(RenderTest, PlainTextDrawsCodePointsLeftToRightAsGiven) {
    FontLibrary::UseFixedFont();
    GameObject* go = Element("Label", {0, 0}, {400, 40}, nullptr, false);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(10);
    text->SetText("ab سل");
    Presentation::RenderFrame(*recorder);
    std::vector<char32_t> drawn;
    // Starts left of the label, whose box begins at x 200, so the first glyph passes the
    // comparison too.
    float lastX = -1;
    for (const auto& r : recorder->records()) {
        if (r.kind != DrawRecord::Kind::Glyph) continue;
        drawn.push_back(r.cp);
        EXPECT_GT(r.bounds.x, lastX);
        lastX = r.bounds.x;
    }
    // No shaping, no reordering: the Arabic letters stay as typed (no presentation forms).
    EXPECT_EQ(drawn, (std::vector<char32_t>{U'a', U'b', 0x0633, 0x0644}));
    // The font choice is static and outlives this test, so it is cleared for the ones that follow.
    // The checks above are all non-fatal, which keeps this line reached after a mismatch.
    FontLibrary::SetDefault(nullptr);
}

// Ink of one colour inside the label's screen box: pixel count and rightmost column.
struct Ink {
    // A rightmost of -1 means that nothing matched; it compares as left of every real column.
    int pixels = 0, rightmost = -1;
};

// The box is half open: 200, 270, 600, 330 covers columns 200 to 599 and rows 270 to 329. Nothing
// is clamped here, so the caller must pass a box that lies within the image. Match receives a
// pointer to the pixel's colour bytes, red first.
template <class Match>
Ink InkIn(const testkit::Pixels& p, int x0, int y0, int x1, int y1, Match match) {
    Ink ink;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!match(p.at(x, y))) continue;
            ++ink.pixels;
            ink.rightmost = std::max(ink.rightmost, x);
        }
    }
    return ink;
}

// Changes one property at a time and watches labelImagesMade(), a running total for this renderer.
// Each change must raise it by exactly one, and an unchanged frame must leave it alone. The pixels
// are examined as well, since a new image with the old content would satisfy the counter.
TEST_F(RenderTest, CachedLabelImageIsRemadeWhenTextFontOrColourChange) {
    FontLibrary::SetDefault(nullptr);
    // The bold face is looked for next to the regular font; a machine without it skips the test
    // instead of failing it. It has to be registered before SetFont("bold") can name it.
    const auto bold = std::filesystem::path(FOREST_FONT_PATH).parent_path() / "DejaVuSans-Bold.ttf";
    if (!std::filesystem::exists(bold)) GTEST_SKIP() << "no bold face at " << bold;
    FontLibrary::Register("bold", std::make_shared<TtfFont>(bold.string()));
    auto renderer = SdlRenderer::CreateOffscreen(800, 600);
    ASSERT_NE(renderer, nullptr);
    GameObject* go = Element("Label", {0, 0}, {400, 60}, nullptr, false);
    auto* text = go->AddComponent<Text>();
    text->SetFontSize(32);
    text->SetText("Hello");
    text->SetColor({1, 0, 0, 1});
    // The label's box on screen, y down: x 200..600, y 270..330.
    auto frame = [&] { return testkit::LoadPng(testkit::RenderFrameToPng(*renderer, "label")); };
    // Only nearly pure colour counts. A letter's edge pixel such as (128, 0, 0), half covered on
    // black, is left out, so the totals measure solid ink.
    auto red = [](const Uint8* p) { return p[0] > 200 && p[1] < 60 && p[2] < 60; };
    auto blue = [](const Uint8* p) { return p[2] > 200 && p[0] < 60 && p[1] < 60; };

    const testkit::Pixels first = frame();
    // Checked before any pixel is read, because the box passed to InkIn assumes a frame 800 wide.
    ASSERT_EQ(first.w, 800);
    const Ink redInk = InkIn(first, 200, 270, 600, 330, red);
    EXPECT_GT(redInk.pixels, 100);
    EXPECT_EQ(renderer->labelImagesMade(), 1);

    // Unchanged: drawn again from the same image, the same pixels.
    const testkit::Pixels again = frame();
    EXPECT_EQ(renderer->labelImagesMade(), 1);
    EXPECT_EQ(again.rgba, first.rgba);

    text->SetColor({0, 0, 1, 1});
    const testkit::Pixels recoloured = frame();
    EXPECT_EQ(renderer->labelImagesMade(), 2);
    // No red may remain, which shows that the old image is not drawn beneath the new one.
    EXPECT_EQ(InkIn(recoloured, 200, 270, 600, 330, red).pixels, 0);
    const Ink blueInk = InkIn(recoloured, 200, 270, 600, 330, blue);
    EXPECT_GT(blueInk.pixels, 100);

    text->SetFont("bold");
    const testkit::Pixels emboldened = frame();
    EXPECT_EQ(renderer->labelImagesMade(), 3);
    const Ink boldInk = InkIn(emboldened, 200, 270, 600, 330, blue);
    // Bold must add more than a tenth: for 500 blue pixels the limit is 500 * 11 / 10 = 550.
    // Multiplying first keeps the integer division from rounding the factor down to 1.
    EXPECT_GT(boldInk.pixels, blueInk.pixels * 11 / 10);

    text->SetText("Hello there");
    const testkit::Pixels longer = frame();
    EXPECT_EQ(renderer->labelImagesMade(), 4);
    // The added word has to push the right end out by more than 40 pixels, well beyond what small
    // differences in letter edges could do.
    EXPECT_GT(InkIn(longer, 200, 270, 600, 330, blue).rightmost, boldInk.rightmost + 40);

    text->SetFontSize(16);
    const testkit::Pixels smaller = frame();
    EXPECT_EQ(renderer->labelImagesMade(), 5);
    // The text is longer than the one behind boldInk but still has less ink: half the font size
    // gives about a quarter of the area per letter, and ten letters instead of five bring that to
    // roughly half.
    EXPECT_LT(InkIn(smaller, 200, 270, 600, 330, blue).pixels, boldInk.pixels);
}

// The full bar is centred on (400, 300) and so spans x 300..500 and y 290..310. A horizontal fill
// of 0.25 is 200 * 0.25 = 50 wide: origin 0 starts it at x 300, origin 1 ends it at x 500 and so
// starts it at 450. The vertical half keeps the full width and covers y 290..300.
TEST_F(RenderTest, FilledImagesDrawTheirShare) {
    GameObject* go = Element("Bar", {0, 0}, {200, 20});
    auto* image = go->GetComponent<Image>();
    image->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        Rect bounds;
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {300, 290, 50, 20}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {450, 290, 50, 20}},
        {Image::FillMethod::Vertical, 0, 0.5f, {300, 290, 200, 10}},
        {Image::FillMethod::Radial360, 0, 0.5f, {400, 290, 100, 20}},  // the right half
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->SetFillAmount(c.amount);
        Presentation::RenderFrame(*recorder);
        ASSERT_EQ(recorder->records().size(), 1u);
        const Rect b = recorder->records()[0].bounds;
        EXPECT_NEAR(b.x, c.bounds.x, 0.01f);
        EXPECT_NEAR(b.y, c.bounds.y, 0.01f);
        EXPECT_NEAR(b.width, c.bounds.width, 0.01f);
        EXPECT_NEAR(b.height, c.bounds.height, 0.01f);
    }
    // An empty fill gives no record at all, not one with zero size.
    image->SetFillAmount(0);
    Presentation::RenderFrame(*recorder);
    EXPECT_TRUE(recorder->records().empty());
}

// A 30 x 30 sprite with 10-pixel margins, each of its nine parts in its own colour, drawn sliced
// into rectangles larger and smaller than its margins and sampled off-screen.
class SlicedImageTest : public RenderTest {
  protected:
    // Has to agree with the border values in the index text that SetUp loads, or the sliced
    // margins would no longer fall on the colour boundaries.
    static constexpr int kPart = 10;
    // Red encodes the column and green the row, each taking 40, 120 or 200. Neighbouring parts
    // therefore differ by 80 in at least one channel, far more than the tolerance of 12 used when
    // sampling.
    static SDL_Color PartColour(int column, int rowFromTop) {
        return {static_cast<Uint8>(40 + 80 * column), static_cast<Uint8>(40 + 80 * rowFromTop), 128,
                255};
    }
    // Writes a real PNG and an index for it, so the test goes through the catalogue's own loading
    // path.
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() /
            ("forest_sliced_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // Succeeds when the directory is already there, so one left behind by an interrupted run
        // does no harm.
        std::filesystem::create_directories(root_);
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, 3 * kPart, 3 * kPart, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const SDL_Color c = PartColour(column, row);
                const SDL_Rect part{column * kPart, row * kPart, kPart, kPart};
                SDL_FillRect(s, &part, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, (root_ / "nine.png").string().c_str()), 0);
        SDL_FreeSurface(s);
        // Both addresses use the same file and only "nine" has a border, so any difference between
        // their frames comes from the border alone.
        ASSERT_TRUE(AssetCatalogue::LoadIndexFromString(R"({"sprites": {
            "nine": {"file": "nine.png", "border": [10, 10, 10, 10]},
            "plain": {"file": "nine.png"}}})",
                                                        root_.string()));
    }
    // GoogleTest calls this even after a fatal failure in SetUp, so the temporary directory is
    // removed in that case too.
    void TearDown() override {
        AssetCatalogue::Reset();
        std::filesystem::remove_all(root_);
    }
    // The frame with one image of `size` in the middle of the 800 x 600 screen.
    testkit::Pixels Draw(const char* address, Image::Type type, Vector2 size) {
        GameObject* go = Element("Frame", {0, 0}, size);
        auto* image = go->GetComponent<Image>();
        image->SetSpriteAddress(address);
        image->type = type;
        auto renderer = SdlRenderer::CreateOffscreen(800, 600);
        // The empty result has width 0, which the caller's check of the frame width catches before
        // it reads a pixel.
        if (!renderer) return {};
        const std::string out = testkit::RenderFrameToPng(*renderer, "sliced");
        // Objects from earlier calls stay in the scene. Switching this one off after the capture
        // keeps it out of the next case's frame.
        go->SetActive(false);
        return testkit::LoadPng(out);
    }
    std::filesystem::path root_;
};

// Frame pixel (300, 203) shows the difference. It lies 50 pixels in from the left and 3 down.
// Sliced, the corner ends after 10 pixels, so this is the top edge, column 1. Drawn simple, the
// 30-pixel sprite is stretched tenfold, so 50 maps back to sprite pixel 5, still in the corner,
// column 0. In the 12 x 12 cases the two 10-pixel margins shrink to 6 each and meet at 400, so 395
// is left and 404 is right.
TEST_F(SlicedImageTest, CornersKeepTheirPixelSizeWhileEdgesAndMiddleStretch) {
    struct Case {
        const char* name;
        const char* address;
        Image::Type type;
        Vector2 size;
        int x, y;                // frame pixel, from the top-left of the screen
        int column, rowFromTop;  // the sprite part expected there
    };
    // A 300 x 200 rectangle spans x 250..550 and y 200..400 of the frame; 12 x 12 spans 394..406
    // and 294..306.
    const Case cases[] = {
        {"top-left corner", "nine", Image::Type::Sliced, {300, 200}, 253, 203, 0, 0},
        {"top edge beside the corner", "nine", Image::Type::Sliced, {300, 200}, 300, 203, 1, 0},
        {"left edge under the corner", "nine", Image::Type::Sliced, {300, 200}, 253, 240, 0, 1},
        {"middle", "nine", Image::Type::Sliced, {300, 200}, 400, 300, 1, 1},
        {"right edge", "nine", Image::Type::Sliced, {300, 200}, 547, 360, 2, 1},
        {"bottom edge", "nine", Image::Type::Sliced, {300, 200}, 500, 397, 1, 2},
        {"bottom-right corner", "nine", Image::Type::Sliced, {300, 200}, 547, 397, 2, 2},
        // Smaller than its margins: the corners shrink together and meet.
        {"small: top-left", "nine", Image::Type::Sliced, {12, 12}, 395, 295, 0, 0},
        {"small: top-right", "nine", Image::Type::Sliced, {12, 12}, 404, 295, 2, 0},
        {"small: bottom-left", "nine", Image::Type::Sliced, {12, 12}, 395, 304, 0, 2},
        // Drawn simple, the same pixel stretches the corner.
        {"simple stretches the corner", "nine", Image::Type::Simple, {300, 200}, 300, 203, 0, 0},
        // Sliced with no border draws simple.
        {"no border draws whole", "plain", Image::Type::Sliced, {300, 200}, 300, 203, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testkit::Pixels frame = Draw(c.address, c.type, c.size);
        ASSERT_EQ(frame.w, 800);
        const Uint8* p = frame.at(c.x, c.y);
        const SDL_Color want = PartColour(c.column, c.rowFromTop);
        EXPECT_NEAR(p[0], want.r, 12);
        EXPECT_NEAR(p[1], want.g, 12);
        EXPECT_NEAR(p[2], want.b, 12);
    }
}

// A 1600 x 600 screen is 2 times the reference in width and 1 time in height. Match 0 takes the
// width ratio and match 1 the height ratio; 0.5 gives their geometric mean, sqrt(2 * 1) = 1.414,
// not the average 1.5.
TEST(CanvasScalerTest, ReferenceResolutionMatch) {
    CanvasScaler s;
    s.referenceResolution = {800, 600};
    struct Case {
        float match;
        int w, h;
        float scale;
    };
    const Case cases[] = {
        {0, 1600, 600, 2},
        {1, 1600, 600, 1},
        {0.5f, 1600, 600, 1.41421356f},
        {0, 400, 300, 0.5f},
    };
    for (const auto& c : cases) {
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScale(c.w, c.h), c.scale, 1e-5) << c.match;
    }
    // In this mode scaleFactor is the answer, whatever the screen size or the match value left
    // over from the loop.
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 3;
    EXPECT_FLOAT_EQ(s.ComputeScale(100, 100), 3);
}

using testkit::Pixels;

// Compares the complete screen with a stored picture, then looks at the Persian label by itself,
// since a misplaced label could be small enough to stay within the overall pixel allowance.
TEST(Screenshot, TestScreenMatchesTheReference) {
    testkit::Harness harness;
    Application::SetScreenSize(forest::kTestScreenWidth, forest::kTestScreenHeight);
    FontLibrary::SetDefault(nullptr);
    const forest::TestScreenObjects screen = forest::BuildTestScreen(false);
    auto renderer =
        SdlRenderer::CreateOffscreen(forest::kTestScreenWidth, forest::kTestScreenHeight);
    ASSERT_NE(renderer, nullptr);
    const std::string out = testkit::RenderFrameToPng(*renderer, "test_screen");
    ASSERT_FALSE(out.empty());

    const std::string reference =
        std::string(FOREST_TESTS_DIR) + "/presentation/reference/test_screen.png";
    // Must run before the reference is loaded, so that a reference refreshed on request is the one
    // compared below.
    testkit::UpdateReferenceIfAsked(out, reference);
    const Pixels got = testkit::LoadPng(out), want = testkit::LoadPng(reference);
    // The sizes are settled first and fatally, because the comparison below goes pixel by pixel
    // over both images.
    ASSERT_EQ(got.w, forest::kTestScreenWidth);
    ASSERT_EQ(want.w, got.w) << "missing reference " << reference;
    ASSERT_EQ(want.h, got.h);
    // Small per-pixel differences (font hinting, blending) are tolerated; layout changes are not.
    const int off = testkit::CountDifferingPixels(got, want);
    // The allowance is 0.2 percent of the frame; a 1000 x 500 frame would have to stay under 1000
    // differing pixels.
    EXPECT_LT(off, got.w * got.h / 500) << off << " pixels differ; new frame at " << out;

    // The Persian label's pixels sit inside its rectangle, pushed to its right edge.
    auto* rt = screen.persianLabel->GetComponent<RectTransform>();
    Vector3 c[4];
    rt->GetWorldCorners(c);
    auto* canvas = screen.canvas->GetComponent<Canvas>();
    const Vector2 bl = canvas->WorldToScreen(c[0]), tr = canvas->WorldToScreen(c[2]);
    const int x0 = static_cast<int>(bl.x), x1 = static_cast<int>(tr.x);
    // Canvas screen y grows upwards while image rows grow downwards, so the top edge gives the
    // first row: in a frame 600 high, a top at y 500 becomes row 100.
    const int y0 = got.h - static_cast<int>(tr.y), y1 = got.h - static_cast<int>(bl.y);
    // The two extremes start beyond the opposite ends, so the first matching pixel replaces both.
    int inside = 0, rightmost = -1, leftmost = got.w;
    // Clamped to the frame, so a label reaching past the screen edge never leads to a read outside
    // the image.
    for (int y = std::max(0, y0); y < std::min(got.h, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(got.w, x1); ++x) {
            const Uint8* p = got.at(x, y);
            // The label colour (255, 237, 153) over the dark panel.
            if (p[0] > 180 && p[1] > 160 && p[2] < 170 && p[2] > 60) {
                ++inside;
                rightmost = std::max(rightmost, x);
                leftmost = std::min(leftmost, x);
            }
        }
    }
    // Comes before the edge checks because leftmost keeps its start value, and would pass, if no
    // pixel matched.
    EXPECT_GT(inside, 300);
    EXPECT_GT(rightmost, x1 - 12);  // right-aligned
    EXPECT_GT(leftmost, x0 + 20);   // and not running over the left edge
}

}  // namespace
}  // namespace engine::test
