/*
 * Draws a small scene of images and labels through a renderer that is kept from frame to frame,
 * and compares what it recorded with the records of a new renderer given the same scene. The table
 * cases let the kept renderer settle on unchanged frames, apply a change and then compare.
 * Separate tests follow a tween frame by frame, count drawn against repeated frames, and compare
 * real pixels off-screen. The cases work on the scene built by the FrameRepeat constructor, which
 * also sets the shared default font, so its destructor has to reset that font.
 */
#include "engine/Presentation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/AssetCatalogue.h"
#include "engine/CanvasGroup.h"
#include "engine/Font.h"
#include "engine/NullRenderer.h"
#include "engine/Object.h"
#include "engine/RtlText.h"
#include "engine/SdlRenderer.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"
#include "testkit/Screenshot.h"

// A frame of plain images and labels in which nothing changed is not drawn again: the driver
// keeps showing the previous one. These cases pin that every change a frame can show reaches
// the next frame exactly as a driver that draws everything afresh sees it.
namespace engine::test {
namespace {

// An owned copy of what one draw record shows. It stays valid after the renderer moves on to
// another frame, and the defaulted equality lets whole frames be compared with ==.
struct Record {
    DrawRecord::Kind kind;
    std::string sprite;
    char32_t cp;
    float x, y, w, h;
    Color color;
    friend bool operator==(const Record&, const Record&) = default;
};

std::vector<Record> RecordsOf(const Renderer& r) {
    std::vector<Record> out;
    // The drawing order is kept, so two frames with the same items in another order compare as
    // different. The sibling and canvas order cases depend on this.
    for (const DrawRecord& d : r.records())
        out.push_back({d.kind, d.sprite, d.cp, d.bounds.x, d.bounds.y, d.bounds.width,
                       d.bounds.height, d.color});
    return out;
}

// Counts the frames it is asked to draw and to repeat; repeats when allowed.
class CountingRenderer : public NullRenderer {
  public:
    void BeginFrame(int width, int height, Color clear) override {
        ++drawn;
        NullRenderer::BeginFrame(width, height, clear);
    }
    // Counts the request before the base class answers it, so a refused repeat is counted too.
    bool RepeatFrame() override {
        ++repeated;
        return NullRenderer::RepeatFrame();
    }
    int drawn = 0, repeated = 0;
};

// Not derived from a gtest class, so it can be mixed into the parameterised suite and also be
// created as a plain local object inside a TEST.
class FrameRepeat : public UiFixture {
  public:
    FrameRepeat() {
        // The default font is static state, so it is set before any label exists.
        FontLibrary::UseFixedFont();
        steady = std::make_shared<NullRenderer>();
        // The comparisons read records(), so recording is on before the first frame is drawn.
        steady->recording = true;
        panel = Element("Panel", {0, 0}, {300, 200});
        panel->GetComponent<Image>()->SetSprite(
            AssetCatalogue::MakeShape("panel", Color::White(), 30, 20));
        group = panel->AddComponent<CanvasGroup>();
        GameObject* go = Element("Icon", {-50, 0}, {40, 30}, panel->transform());
        image = go->GetComponent<Image>();
        image->SetSprite(AssetCatalogue::MakeShape("icon", Color::White(), 40, 30));
        GameObject* l = Element("Label", {50, 0}, {120, 40}, panel->transform(), false);
        label = l->AddComponent<Text>();
        label->SetFontSize(10);
        label->SetText("Hi");
        GameObject* r = Element("Rtl", {50, -50}, {120, 40}, panel->transform(), false);
        rtl = r->AddComponent<RtlText>();
        rtl->SetFontSize(10);
        rtl->SetText("سلام 12");
        // Stands outside the panel, so it can be moved, reordered or destroyed without touching
        // the panel's subtree. It also serves as the new parent in the Reparented case.
        other = Element("Other", {100, 100}, {20, 20});
        other->GetComponent<Image>()->SetSprite(
            AssetCatalogue::MakeShape("other", Color::White(), 20, 20));
    }
    // Keeps the fixed font from reaching tests that run later in the same process.
    ~FrameRepeat() { FontLibrary::SetDefault(nullptr); }

    // The frame through the renderer that has drawn every frame so far.
    std::vector<Record> Steady() {
        Presentation::RenderFrame(*steady);
        return RecordsOf(*steady);
    }
    // The same frame through a driver that holds nothing.
    std::vector<Record> Fresh() {
        NullRenderer fresh;
        fresh.recording = true;
        Presentation::RenderFrame(fresh);
        return RecordsOf(fresh);
    }

    // Shared ownership because the tween test hands it to Renderer::SetCurrent.
    std::shared_ptr<NullRenderer> steady;
    // The pointers below are borrowed from the scene and never deleted here. After the Destroyed
    // case has run, other must not be used again.
    GameObject* panel = nullptr;
    GameObject* other = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    Text* label = nullptr;
    RtlText* rtl = nullptr;
};

struct ChangeCase {
    const char* name;
    // Takes the whole fixture so that a case can prepare the scene and draw it with Steady()
    // first. Only what follows the last Steady() call is then new to the frame under test.
    std::function<void(FrameRepeat&)> change;
    // False where the scene is as before and only what the driver holds changed.
    bool visible = true;
};

// gtest prints a parameter through this operator, so a failure shows the case name instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ChangeCase& c) {
    return os << c.name;
}

// gtest builds a new fixture for each case, so one change does not carry its scene over to the
// next.
class ChangeAfterSteadyFrames : public ::testing::TestWithParam<ChangeCase>, public FrameRepeat {};

TEST_P(ChangeAfterSteadyFrames, NextFrameShowsTheChange) {
    const auto before = Steady();
    // Two empty frames would compare equal and let the rest of the test pass without showing
    // anything.
    ASSERT_FALSE(before.empty());
    // Two further unchanged frames put the driver in the state where it repeats, which is where a
    // missed change would show up.
    ASSERT_EQ(Steady(), before);
    ASSERT_EQ(Steady(), before);
    GetParam().change(*this);
    const auto after = Steady();
    // Proves that the case really alters the picture. Without it, a change with no effect would
    // pass the comparisons below.
    if (GetParam().visible) {
        EXPECT_NE(after, before) << "the change is not visible";
    }
    // The frame after the change must neither fall back to the old picture nor drift on. Fresh()
    // comes last so that its own pass over the scene cannot influence the steady frames being
    // checked.
    EXPECT_EQ(Steady(), after) << "the frame after";
    EXPECT_EQ(after, Fresh());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeAfterSteadyFrames,
    ::testing::Values(
        ChangeCase{"ImageColour", [](FrameRepeat& f) { f.image->SetColor(Color::Red()); }},
        ChangeCase{"ImageSprite",
                   [](FrameRepeat& f) {
                       f.image->SetSprite(AssetCatalogue::MakeShape("new", Color::White(), 4, 4));
                   }},
        ChangeCase{"ImageFillAmount",
                   [](FrameRepeat& f) {
                       // The filled type is set and drawn first, so the amount is the only
                       // difference left for the frame under test.
                       f.image->type = Image::Type::Filled;
                       f.Steady();
                       f.image->SetFillAmount(0.25f);
                   }},
        ChangeCase{"ImageTypeFieldOnly",
                   [](FrameRepeat& f) {
                       f.image->SetFillAmount(0.5f);
                       f.Steady();
                       // A plain field assignment calls no setter that could report the change, so
                       // the frame itself has to notice the new value. The other field cases rest
                       // on the same point.
                       f.image->type = Image::Type::Filled;
                   }},
        ChangeCase{"ImageFillFieldsOnly",
                   [](FrameRepeat& f) {
                       f.image->type = Image::Type::Filled;
                       f.image->SetFillAmount(0.5f);
                       f.Steady();
                       f.image->fillMethod = Image::FillMethod::Vertical;
                       f.image->fillOrigin = 1;
                   }},
        ChangeCase{"ImageFieldBackAndForth",
                   [](FrameRepeat& f) {
                       // Drawn with the new value while something else changed, then put back.
                       f.image->SetFillAmount(0.5f);
                       // The type goes from its first value to Filled and back. If the middle
                       // frame, drawn because the other object moved, did not also take note of
                       // Filled, the final value would match the older note and the half-filled
                       // image would stay on show.
                       f.Steady();
                       f.image->type = Image::Type::Filled;
                       f.other->transform()->SetLocalPosition({0, 0, 0});
                       f.Steady();
                       f.image->type = Image::Type::Simple;
                   }},
        ChangeCase{"GroupAlphaField", [](FrameRepeat& f) { f.group->alpha = 0.5f; }},
        ChangeCase{"GroupIgnoresParents",
                   [](FrameRepeat& f) {
                       // A second group on the same panel. With its alpha left at 1, ignoring it
                       // would change nothing to see, so it is halved and drawn before the flag is
                       // set.
                       auto* outer = f.panel->AddComponent<CanvasGroup>();
                       outer->alpha = 0.5f;
                       f.Steady();
                       f.group->ignoreParentGroups = true;
                   }},
        ChangeCase{"LabelText", [](FrameRepeat& f) { f.label->SetText("Hello"); }},
        ChangeCase{"LabelColour", [](FrameRepeat& f) { f.label->SetColor(Color::Blue()); }},
        ChangeCase{"LabelFontSize", [](FrameRepeat& f) { f.label->SetFontSize(20); }},
        ChangeCase{"LabelVisibleCharacters",
                   [](FrameRepeat& f) { f.label->SetMaxVisibleCharacters(1); }},
        ChangeCase{"LabelAlignment",
                   [](FrameRepeat& f) { f.label->SetAlignment(TextAnchor::MiddleRight); }},
        ChangeCase{"LabelRectangle",
                   [](FrameRepeat& f) {
                       // Right-aligned text follows the right edge of its rectangle. Widening 120
                       // to 200 around a centred pivot moves that edge by 40 units, so the glyphs
                       // have to move.
                       f.label->SetAlignment(TextAnchor::MiddleRight);
                       f.Steady();
                       f.label->rectTransform()->SetSizeDelta({200, 40});
                   }},
        ChangeCase{"RtlText", [](FrameRepeat& f) { f.rtl->SetText("سلام 13"); }},
        ChangeCase{"RtlColour", [](FrameRepeat& f) { f.rtl->SetColor(Color::Red()); }},
        ChangeCase{"RtlVisibleCharacters",
                   [](FrameRepeat& f) { f.rtl->SetMaxVisibleCharacters(2); }},
        ChangeCase{"RtlGradientFields",
                   [](FrameRepeat& f) {
                       // The colour is set while the gradient is off, so switching it on is the
                       // only step after the last drawn frame. The next case does the reverse and
                       // changes a colour while the gradient is already on.
                       f.rtl->colorGradient.topLeft = Color::Green();
                       f.Steady();
                       f.rtl->enableVertexGradient = true;
                   }},
        ChangeCase{"RtlGradientColourField",
                   [](FrameRepeat& f) {
                       f.rtl->enableVertexGradient = true;
                       f.Steady();
                       f.rtl->colorGradient.topLeft = Color::Blue();
                   }},
        ChangeCase{"RtlFieldThenRefresh",
                   [](FrameRepeat& f) {
                       f.rtl->farsi = false;
                       f.rtl->Refresh();
                   }},
        ChangeCase{"ParentMoved",
                   [](FrameRepeat& f) { f.panel->transform()->SetLocalPosition({5, 7, 0}); }},
        ChangeCase{"Reparented",
                   [](FrameRepeat& f) {
                       f.image->transform()->SetParent(f.other->transform(), false);
                   }},
        ChangeCase{"SiblingOrder",
                   [](FrameRepeat& f) { f.other->transform()->SetAsFirstSibling(); }},
        ChangeCase{"Deactivated", [](FrameRepeat& f) { f.panel->SetActive(false); }},
        ChangeCase{"Reactivated",
                   [](FrameRepeat& f) {
                       f.panel->SetActive(false);
                       f.Steady();
                       f.Steady();
                       f.panel->SetActive(true);
                       // Reactivation alone would bring back the picture from before and fail the
                       // visibility check, so the text changes as well.
                       f.label->SetText("Back");
                   }},
        ChangeCase{"GraphicDisabled", [](FrameRepeat& f) { f.image->SetEnabled(false); }},
        ChangeCase{"Destroyed",
                   [](FrameRepeat& f) {
                       Object::Destroy(f.other);
                       // Runs a frame so that the destruction has taken effect before the next
                       // draw.
                       f.harness.RunFrame();
                   }},
        ChangeCase{"ElementAdded",
                   [](FrameRepeat& f) { f.Element("New", {-100, -100}, {10, 10}); }},
        ChangeCase{"CameraMoved",
                   [](FrameRepeat& f) { f.camera->transform()->SetPosition({1, 0, -10}); }},
        ChangeCase{"CameraZoom", [](FrameRepeat& f) { f.camera->orthographicSize = 6; }},
        ChangeCase{"ScreenSize",
                   [](FrameRepeat& f) {
                       Application::SetScreenSize(640, 480);
                       // No harness frame runs between the resize and the draw, so the canvas
                       // placement is updated by hand.
                       f.canvas->UpdatePlacement();
                   }},
        ChangeCase{"CanvasSortingOrder",
                   [](FrameRepeat& f) {
                       GameObject* c = GameObject::Create("Second");
                       c->AddComponent<RectTransform>();
                       auto* second = c->AddComponent<Canvas>();
                       second->worldCamera = f.camera;
                       f.Element("OnSecond", {0, 0}, {10, 10}, c->transform());
                       // The second canvas is drawn with its initial order first, so the new
                       // sorting order alone has to swap the two canvases.
                       f.Steady();
                       f.Steady();
                       second->sortingOrder = -1;
                   }},
        ChangeCase{.name = "RecordingTurnedOn",
                   .change =
                       [](FrameRepeat& f) {
                           // The two frames drawn with recording off leave no records of the
                           // scene. Once recording is on again, repeating would give nothing to
                           // read, so a full draw is needed although the scene is unchanged.
                           f.steady->recording = false;
                           f.Steady();
                           f.Steady();
                           f.steady->recording = true;
                       },
                   .visible = false},
        ChangeCase{.name = "OtherDrawingThroughTheDriver",
                   .change =
                       [](FrameRepeat& f) {
                           // An empty black frame from elsewhere replaces what the driver holds.
                           // Repeating now would show that frame and not the scene, so the scene
                           // must be drawn again.
                           f.steady->BeginFrame(800, 600, Color::Black());
                           f.steady->DrawTriangles(nullptr, {});
                           f.steady->EndFrame();
                       },
                   .visible = false}));

TEST(FrameRepeatTween, EveryTweenedFrameMovesAndTheSteadyOneAfterItStaysPut) {
    struct Fixture : FrameRepeat {
    } f;
    // Harness frames draw through the current renderer, so the recording one is installed for the
    // length of this test and taken out again at the end.
    Renderer::SetCurrent(f.steady);
    f.harness.RunFrames(3);
    DOLocalMoveX(f.image->transform(), 100, 0.5f);
    f.harness.RunFrame();
    auto iconX = [&] {
        for (const DrawRecord& d : f.steady->records())
            if (d.sprite == "icon") return d.bounds.x;
        // Stands for a missing icon. In any later sample it fails the growth check below, since it
        // is neither larger than the sample before nor 480.
        return -1.0f;
    };
    // The icon moves every frame until it reaches local x 100 (screen 400 + 100 - 20).
    std::vector<float> xs{iconX()};
    // The limit of 200 samples stops a tween that never ends from hanging the test.
    while (TweenManager::PlayingCount() > 0 && xs.size() < 200) {
        f.harness.RunFrame();
        xs.push_back(iconX());
    }
    // Ensures that there are enough steps to check, since a tween that jumped to its end would
    // satisfy the loop below.
    ASSERT_GT(xs.size(), 10u);
    EXPECT_EQ(xs.back(), 480);
    // The icon starts at local x -50, which is screen 400 - 50 - 20 = 330, and must grow towards
    // 480. Two equal neighbours are accepted only at 480, so an old frame shown again on the way
    // is caught.
    for (std::size_t i = 1; i < xs.size(); ++i)
        EXPECT_TRUE(xs[i] > xs[i - 1] || xs[i] == 480) << "frame " << i;
    const auto end = RecordsOf(*f.steady);
    // With the tween over, further frames must keep the final picture, and it must equal a full
    // draw.
    f.harness.RunFrames(3);
    EXPECT_EQ(RecordsOf(*f.steady), end);
    EXPECT_EQ(end, f.Fresh());
    Renderer::SetCurrent(nullptr);
}

// Guards the cases above: steady frames are repeated (else they would pass trivially), and a
// graphic whose drawing is its own code is drawn every frame.
TEST(FrameRepeatDriver, SteadyFramesAreRepeatedUnlessAGraphicDrawsItsOwnWay) {
    struct Fixture : FrameRepeat {
    } f;
    CountingRenderer counting;
    for (int i = 0; i < 3; ++i) Presentation::RenderFrame(counting);
    // The first call has nothing to repeat and is drawn; the other two are repeats.
    EXPECT_EQ(counting.drawn, 1);
    EXPECT_EQ(counting.repeated, 2);

    // Overrides nothing: being a type other than the plain Image is enough to rule out repeating.
    // The three frames below are therefore drawn, which takes the count from 1 to 4.
    struct OwnImage : Image {};
    f.Element("Own", {0, 0}, {10, 10}, nullptr, false)->AddComponent<OwnImage>();
    for (int i = 0; i < 3; ++i) Presentation::RenderFrame(counting);
    EXPECT_EQ(counting.drawn, 4);
}

// Off-screen the target keeps the repeated frame; a change after repeats is drawn in full.
TEST(FrameRepeatOffscreen, PixelsAfterRepeatsAndAChangeMatchAFreshTarget) {
    struct Fixture : FrameRepeat {
    } f;
    FontLibrary::SetDefault(nullptr);
    f.label->SetColor(Color::Red());
    auto steady = SdlRenderer::CreateOffscreen(800, 600);
    ASSERT_NE(steady, nullptr);
    // Compares decoded pixels rather than files, and removes the file at once so that a name can
    // be used again.
    auto frame = [](SdlRenderer& r, const char* name) {
        const std::string path = testkit::RenderFrameToPng(r, name);
        auto pixels = testkit::LoadPng(path).rgba;
        std::filesystem::remove(path);
        return pixels;
    };
    const auto first = frame(*steady, "repeat_first");
    ASSERT_FALSE(first.empty());
    // Two repeats in a row must leave the target's pixels as they were.
    EXPECT_EQ(frame(*steady, "repeat_again"), first);
    EXPECT_EQ(frame(*steady, "repeat_again"), first);
    f.panel->transform()->SetLocalPosition({-40, 30, 0});
    f.label->SetText("Moved");
    const auto moved = frame(*steady, "repeat_moved");
    // Guards the last comparison: if the move and the new text did not show, a match with the new
    // target would prove little.
    EXPECT_NE(moved, first);
    auto fresh = SdlRenderer::CreateOffscreen(800, 600);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(frame(*fresh, "repeat_fresh"), moved);
}

}  // namespace
}  // namespace engine::test
