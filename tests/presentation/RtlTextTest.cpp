/*
 * Checks how RtlText turns text in typed order into the left-to-right order that is shown. Tests
 * set a text and some switches, then compare displayedLines() or displayedText() with literal
 * strings or with FriBidi's own result for the same text. Others draw through a recording
 * NullRenderer and check the position and colour of each glyph. The fixture installs a fixed font
 * that advances 5 units per glyph at size 10, which makes wrap points, widths and glyph positions
 * exact numbers.
 */
#include "engine/RtlText.h"

#include <fribidi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "UiFixture.h"
#include "engine/Font.h"
#include "engine/NullRenderer.h"
#include "engine/Presentation.h"
#include "engine/Renderer.h"
#include "engine/Utf8.h"

namespace engine::test {
namespace {

// FriBidi's own reference: the whole line shaped and reordered in one call, right-to-left base.
std::u32string Reference(const std::u32string& logical, FriBidiParType base = FRIBIDI_PAR_RTL) {
    // The base direction is a by-value parameter because FriBidi writes the resolved direction
    // back through the pointer. The null arguments decline the position maps and embedding levels.
    // FriBidi returns 0 on failure. Shaping does not shorten the string, so the result has as many
    // code points as the input.
    std::vector<FriBidiChar> in(logical.begin(), logical.end()), out(logical.size() + 1);
    EXPECT_NE(fribidi_log2vis(in.data(), static_cast<FriBidiStrIndex>(in.size()), &base, out.data(),
                              nullptr, nullptr, nullptr),
              0);
    return std::u32string(out.begin(), out.begin() + static_cast<long>(logical.size()));
}

// The fixed font is in place before a test creates its first label, and the destructor clears it
// again because the setting is static.
class RtlTextTest : public ::testing::Test, public UiFixture {
  protected:
    RtlTextTest() { FontLibrary::UseFixedFont(); }
    ~RtlTextTest() override { FontLibrary::SetDefault(nullptr); }
    // The default box is 2000 wide, room for 400 glyphs at 5 units each, so text wraps only in
    // tests that pass a smaller size.
    RtlText* Label(const std::string& text, Vector2 size = {2000, 100}) {
        GameObject* go = Element("Label", {0, 0}, size, nullptr, false);
        auto* t = go->AddComponent<RtlText>();
        t->SetFontSize(10);
        t->SetText(text);
        return t;
    }

    // A right-aligned, blue label in a 400-wide box centred on screen x 400, drawn once; its
    // glyphs from left to right.
    struct Drawn {
        // Still part of the scene after the helper returns, so a test can change the label and
        // draw it again.
        RtlText* label;
        std::vector<DrawRecord> glyphs;
    };
    Drawn DrawRightAligned(const std::string& text, NullRenderer& renderer) {
        GameObject* go = Element("Label", {0, 0}, {400, 40}, nullptr, false);
        auto* t = go->AddComponent<RtlText>();
        t->SetFontSize(10);
        t->SetAlignment(TextAnchor::MiddleRight);
        t->SetText(text);
        t->SetColor(Color::Blue());
        // Layout runs explicitly before the frame, so the glyph positions are worked out from the
        // final text, size and alignment.
        Presentation::LayoutPass();
        Presentation::RenderFrame(renderer);
        Drawn d{t, {}};
        for (const auto& r : renderer.records())
            if (r.kind == DrawRecord::Kind::Glyph) d.glyphs.push_back(r);
        // Records come in the order they were drawn, which need not run from left to right.
        // Sorting by x makes index 0 the leftmost glyph on screen.
        std::sort(d.glyphs.begin(), d.glyphs.end(),
                  [](const DrawRecord& a, const DrawRecord& b) { return a.bounds.x < b.bounds.x; });
        return d;
    }
};

// The sentence mixes what is hard to order: a number, which still reads left to right within the
// line, and brackets, which are mirrored.
TEST_F(RtlTextTest, PersianSentenceWithNumberMatchesFriBidiOrder) {
    const std::string sentence = "بازی با 12 امتیاز (سه نفره) شروع شد";
    struct Case {
        bool preserveNumbers;
        std::string logicalForReference;
    };
    const Case cases[] = {
        {true, sentence},
        {false, "بازی با ۱۲ امتیاز (سه نفره) شروع شد"},  // digits become Persian digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preserveNumbers ? "numbers preserved" : "Persian digits");
        RtlText* t = Label(sentence);
        // The switch is a plain field set after the text, so Refresh is needed to build the
        // displayed lines again with it.
        t->preserveNumbers = c.preserveNumbers;
        t->Refresh();
        ASSERT_EQ(t->displayedLines().size(), 1u);
        EXPECT_EQ(t->displayedLines()[0], Reference(Utf8ToCodePoints(c.logicalForReference)));
    }
}

// Each paragraph gets its own direction. Letters decide it where there are any: "Next >" stays as
// typed even in a Persian label, where a right-to-left base would move the sign to the left and
// mirror it. Without letters the label's farsi flag decides: "3 / 4" becomes "4 / 3" because each
// number is a run of its own and the runs are placed from the right, while "120" is a single run
// and keeps its digits. A sprite tag counts as one character, U+FFFC.
TEST_F(RtlTextTest, ALetterFixesTheReadingDirectionAndFiguresFollowTheLabel) {
    const std::u32string persian = U"سلام، خوش آمدی!";
    const std::u32string mixed = U"Ali با 12 امتیاز (Gold) برد.";
    struct Case {
        const char* name;
        std::string text;
        bool persianLabel;
        std::u32string shown;  // lines joined by line feeds, left to right
    };
    const Case cases[] = {
        {"English sentence", "I am the king of this land.", true, U"I am the king of this land."},
        {"English question in brackets", "Ready (yes)?", true, U"Ready (yes)?"},
        {"comparison", "a < b", true, U"a < b"},
        {"arrow at the end", "Next >", true, U"Next >"},
        {"rich-text tags", "<color=red>Well done!</color> <sprite=2>", true, U"Well done! \uFFFC"},
        {"Persian sentence", CodePointsToUtf8(persian), false, Reference(persian)},
        // Any Persian letter makes the base right to left, even after an English first word.
        {"Persian with English words and digits", CodePointsToUtf8(mixed), false, Reference(mixed)},
        {"one paragraph of each", "Hello.\n" + CodePointsToUtf8(persian), true,
         U"Hello.\n" + Reference(persian)},
        {"digits only", "120", true, U"120"},
        {"score in an English label", "3 / 4", false, U"3 / 4"},
        {"score in a Persian label", "3 / 4", true, U"4 / 3"},
        {"rank and coin picture in a Persian label", "7.<sprite=0>", true, U"\uFFFC.7"},
        {"empty", "", true, U""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RtlText* t = Label(c.text);
        t->farsi = c.persianLabel;
        t->preserveNumbers = true;
        t->Refresh();
        EXPECT_EQ(Utf8ToCodePoints(t->displayedText()), c.shown) << t->displayedText();
    }
}

// The label is right-aligned, but its text is English. Alignment moves the line as a whole and
// must not turn its order around, which would put the full stop on the left.
TEST_F(RtlTextTest, EnglishKeepsItsAlignmentAndItsPunctuationAtTheEnd) {
    auto renderer = std::make_shared<NullRenderer>();
    renderer->recording = true;
    Renderer::SetCurrent(renderer);
    const auto glyphs = DrawRightAligned("<color=#FF0000>ab</color>.", *renderer).glyphs;
    // Tags take no glyphs: only a, b and the full stop remain.
    ASSERT_EQ(glyphs.size(), 3u);
    // Still flush with the right edge (x 600), the full stop (plain, blue) rightmost.
    EXPECT_NEAR(glyphs[2].bounds.x, 600 - 5, 0.5f);
    EXPECT_EQ(glyphs[2].color, Color::Blue());
    EXPECT_EQ(glyphs[0].color, Color::Red());
    Renderer::SetCurrent(nullptr);
}

// The text has 17 code points. The first two words with their space take 9 of the 10 that fit, and
// the last two take the remaining 7, hence two lines. Ordering the whole paragraph before wrapping
// would put its last words on the first line.
TEST_F(RtlTextTest, WrappedLinesAreEachOrderedOnTheirOwn) {
    // 10 code points per line fit in 50 units with the fixed font (5 each).
    RtlText* t = Label("سلام دنیا خوب است", {50, 100});
    const auto& lines = t->displayedLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::u32string shaped = t->shapedText();
    const auto& layout = t->layout();
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = layout.lines[i];
        // The layout counts code points, not bytes, so the text is converted before it is cut. The
        // indices fit the source text directly because it contains no tags.
        std::u32string logical = Utf8ToCodePoints(t->text()).substr(
            static_cast<size_t>(l.startCharIdx), static_cast<size_t>(l.glyphCount));
        std::u32string expected = Reference(logical);
        EXPECT_EQ(lines[i], expected) << "line " << i;
    }
}

// A tag that is parsed vanishes from the display, while an escaped or disabled one appears as
// plain characters. In the last case the text being escaped holds a closing noparse tag itself;
// this must not end the escape, so the colour tag after it is still shown as text.
TEST_F(RtlTextTest, RichTextTagsAndTheEscapeSwitch) {
    const std::string name = "<color=red>Ali</color>";
    struct Case {
        const char* label;
        std::string text;
        bool richText;
        bool tagShown;
    };
    const Case cases[] = {
        {"tag parsed", "خوش آمدی " + name, true, false},
        {"player name escaped", "خوش آمدی " + RtlText::EscapeTags(name), true, true},
        {"rich text off", "خوش آمدی " + name, false, true},
        {"escape cannot be closed from inside",
         "خوش آمدی " + RtlText::EscapeTags("</noparse><color=red>x"), true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RtlText* t = Label(c.text);
        t->richText = c.richText;
        t->Refresh();
        const std::string shown = t->displayedText();
        // Searching for the word works in a right-to-left line as well, because a run of Latin
        // letters keeps its own order there.
        EXPECT_EQ(shown.find("color") != std::string::npos, c.tagShown) << shown;
        EXPECT_EQ(shown.find("noparse<") != std::string::npos, false);
    }
    RtlText* t = Label("<color=#00FF00>سبز</color> و <sprite=3> تاس");
    t->SetColor(Color::White());
    // The tag's number goes to sprites(), and its place in the text is held by a single U+FFFC, so
    // no angle bracket is left in the shaped text.
    EXPECT_EQ(t->sprites(), std::vector<int>{3});
    EXPECT_EQ(t->shapedText().find(U'<'), std::u32string::npos);
    EXPECT_NE(t->shapedText().find(char32_t{0xFFFC}), std::u32string::npos);
}

TEST_F(RtlTextTest, DrawsRightAlignedColouredAndGradientGlyphs) {
    auto renderer = std::make_shared<NullRenderer>();
    renderer->recording = true;
    Renderer::SetCurrent(renderer);
    auto [t, glyphs] = DrawRightAligned("<color=#FF0000>الف</color>ب", *renderer);
    // Three tagged letters and one plain letter; the tags themselves draw nothing.
    ASSERT_EQ(glyphs.size(), 4u);
    // Right-aligned in a 400-wide box centred on screen x 400: the line ends at x 600.
    EXPECT_NEAR(glyphs.back().bounds.x, 600 - 5, 0.5f);
    // Visual order: the last logical letter (plain, blue) is leftmost; the tagged ones red.
    EXPECT_EQ(glyphs[0].color, Color::Blue());
    EXPECT_EQ(glyphs[3].color, Color::Red());
    // A gradient tints the corners of every glyph.
    t->enableVertexGradient = true;
    // Only this corner is changed, and it is the one the glyph record's colour is compared with.
    // The label colour becomes white so that it does not tint the gradient.
    t->colorGradient.topLeft = Color::Green();
    t->SetColor(Color::White());
    t->SetText("ب");
    Presentation::RenderFrame(*renderer);
    bool sawGreen = false;
    for (const auto& r : renderer->records())
        if (r.kind == DrawRecord::Kind::Glyph) sawGreen = r.color == Color::Green();
    EXPECT_TRUE(sawGreen);
    Renderer::SetCurrent(nullptr);
}

// There is no canvas above this label, so its box is measured in world units. Four letters of 5
// units at a tenth each are 4 * 5 * 0.1 = 2 wide, which fits the box of 4. Without the tenth they
// would need 20 and could not stay on one line.
TEST_F(RtlTextTest, WorldSpaceLabelLaysOutInTenthsOfAUnit) {
    GameObject* go = GameObject::Create("WorldLabel");
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta({4, 1});  // world units
    auto* t = go->AddComponent<RtlText>();
    t->SetFontSize(10);
    t->SetText("سلام");
    EXPECT_FLOAT_EQ(t->preferredWidth(), 4 * 5 * 0.1f);
    EXPECT_EQ(t->displayedLines().size(), 1u);
}

}  // namespace
}  // namespace engine::test
