/*
 * Draws Persian labels off screen and compares the picture with stored reference images. The
 * fixture sets up a camera and a canvas of fixed size and makes labels on it; the test then
 * renders the same scene twice, before and after switching DualText to Persian.
 * ExpectMatchesReference writes each frame to a PNG, can refresh the reference on request and then
 * compares pixels. The language switch is shared static state, so the fixture resets it before and
 * after the test.
 */
#include "ui/PersianText.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/CanvasScaler.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Presentation.h"
#include "engine/RectTransform.h"
#include "engine/SdlRenderer.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"
#include "ui/DualText.h"

namespace forest {
namespace {

// The reference images must have this size; a change here means making them again.
constexpr int kWidth = 360, kHeight = 200;

using testkit::Pixels;

// Renders the frame and compares it with tests/ui/reference/<name>.png, tolerating small
// per-pixel differences (hinting, blending) but not moved or missing glyphs.
// FOREST_UPDATE_REFERENCE=1 rewrites the reference.
void ExpectMatchesReference(engine::SdlRenderer& renderer, const std::string& name) {
    // The ASSERT macros leave only this helper, not the calling test, so after a fatal failure in
    // the first picture the second is still compared.
    const std::string out = testkit::RenderFrameToPng(renderer, name);
    ASSERT_FALSE(out.empty());
    const std::string reference = std::string(FOREST_TESTS_DIR) + "/ui/reference/" + name + ".png";
    // Must run before the images are loaded, so that a rewritten reference is the one compared.
    testkit::UpdateReferenceIfAsked(out, reference);
    const Pixels got = testkit::LoadPng(out), want = testkit::LoadPng(reference);
    ASSERT_EQ(got.w, kWidth);
    // The sizes are checked before the pixels are counted.
    ASSERT_EQ(want.w, got.w) << "missing reference " << reference;
    ASSERT_EQ(want.h, got.h);
    const int off = testkit::CountDifferingPixels(got, want);
    int ink = 0;
    for (int y = 0; y < got.h; ++y) {
        for (int x = 0; x < got.w; ++x) {
            // The background's red is 0.10, about 26 of 255, so a red value above 128 can only
            // come from the text.
            if (got.at(x, y)[0] > 128) ++ink;  // white text on the dark background
        }
    }
    // Without this check, an empty frame would pass against an equally empty reference.
    EXPECT_GT(ink, 500) << "nothing drawn in " << out;
    // 360 * 200 / 500 is 144, so up to 143 differing pixels are accepted.
    EXPECT_LT(off, got.w * got.h / 500) << off << " pixels differ; new frame at " << out;
}

class PersianScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the canvas is created and placed, since its layout depends on the screen
        // size.
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);  // DejaVu Sans, which has the Persian forms
        DualText::SetIsPersian(false);
        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 1;
        camera->backgroundColor = {0.10f, 0.16f, 0.13f, 1.0f};
        auto* c = engine::GameObject::Create("Canvas");
        c->AddComponent<engine::RectTransform>();
        canvas = c->AddComponent<engine::Canvas>();
        canvas->worldCamera = camera;
        // Constant pixel size keeps the label sizes from being scaled to the screen, which would
        // move the line breaks.
        c->AddComponent<engine::CanvasScaler>()->uiScaleMode =
            engine::CanvasScaler::ScaleMode::ConstantPixelSize;
        canvas->UpdatePlacement();
    }
    void TearDown() override { DualText::SetIsPersian(false); }

    // Makes a label of type T under the canvas. The rectangle gets its size before the component
    // is added and before the caller sets a text, because PersianText wraps by the width it finds.
    template <class T>
    T* Label(const char* name, engine::Vector2 pos, engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        auto* label = go->AddComponent<T>();
        label->SetFontSize(22);
        label->SetColor(engine::Color::White());
        return label;
    }

    // As a fixture member the harness exists before SetUp creates objects and outlives TearDown.
    testkit::Harness harness;
    engine::Canvas* canvas = nullptr;
};

TEST_F(PersianScreenshotTest, WrappedPersianLabelAndDualTextInBothLanguages) {
    auto renderer = engine::SdlRenderer::CreateOffscreen(kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);

    auto* persian = Label<PersianText>("persian", {0, 45}, {300, 90});
    persian->SetAlignment(engine::TextAnchor::UpperRight);
    // "Hello friend, welcome to the game of the forest" wraps to two lines at this width.
    persian->SetText(
        "\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A \u0645\u0646\u060C "
        "\u0628\u0647 \u0628\u0627\u0632\u06CC \u062C\u0646\u06AF\u0644 "
        "\u062E\u0648\u0634 \u0622\u0645\u062F\u06CC");
    // The line break is written into the label's own text, so the wrapping can be checked without
    // looking at pixels. Asserting it first tells a wrapping change apart from a drawing change.
    ASSERT_EQ(std::count(persian->text().begin(), persian->text().end(), '\n'), 1)
        << persian->text();

    auto* dual = Label<DualText>("dual", {0, -55}, {300, 40});
    dual->englishText = "Play now";
    dual->englishAlignment = engine::TextAnchor::MiddleLeft;
    dual->persianText = "\u0627\u0644\u0627\u0646 \u0628\u0627\u0632\u06CC \u06A9\u0646";
    harness.RunFrame();

    ExpectMatchesReference(*renderer, "persian_labels_english");
    // The language changes while the label is live, and the test makes no RunFrame call of its own
    // before the second picture.
    DualText::SetIsPersian(true);
    ExpectMatchesReference(*renderer, "persian_labels_persian");
}

}  // namespace
}  // namespace forest
