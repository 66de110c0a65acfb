/*
 * Tests Persian line breaking at two levels: the free functions in persian_wrap, fed through a
 * replaceable layout generator, and the PersianText label that uses wrapping inside a scene. The
 * wrapper measures a shaped copy of the text but returns breaks placed in the raw text, so many
 * cases check that positions still match where the two differ. The label then shapes the wrapped
 * result for display and keeps the raw text for later layout passes. Both fixtures switch to the
 * fixed-advance font first, because every width below is chosen as a number of characters.
 */
#include "ui/PersianText.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/TextLayout.h"
#include "testkit/Harness.h"
#include "ui/PersianMap.h"
#include "ui/PersianWrap.h"

namespace forest {
namespace {

// Four-letter words; on the fixed-advance font at size 10 every character is 5 px wide.
const std::string kSalam = "\u0633\u0644\u0627\u0645";
const std::string kDoost = "\u062F\u0648\u0633\u062A";
const std::string kBazi = "\u0628\u0627\u0632\u06CC";

class PersianWrapTest : public ::testing::Test {
  protected:
    // At 5 px a character, a width of 30 holds six characters, 50 holds ten and 100 holds twenty.
    // The cases depend on that arithmetic, so changing the size here moves the expected breaks.
    void SetUp() override {
        engine::FontLibrary::UseFixedFont();
        settings.fontSize = 10;
    }

    // The height of 1000 leaves room for all the lines used here, so width alone decides the
    // breaks.
    std::string Wrap(const std::string& txt, float width) {
        return persian_wrap::LinedText(txt, settings, width, 1000.0f, generator);
    }

    engine::TextSettings settings;
    // Forwards to the real layout by default. It is a member so that a test can replace it before
    // calling Wrap, either to fail or to record what is measured.
    persian_wrap::Generator generator = [](std::u32string_view s, const engine::TextSettings& t,
                                           float w, float h) {
        return engine::TextLayout::Layout(s, t, w, h);
    };
};

// Two words and a space are nine characters, 45 px: they fit in 100 but break at 30. In the
// double-space case, width 50 holds ten characters, enough for the first two words but not the
// third. "ab cd" is exactly five characters and fills a 25 px line. A letter wider than its 1 px
// box comes back without a break.
TEST_F(PersianWrapTest, BreaksWhereTheShapedTextWraps) {
    struct {
        const char* what;
        std::string txt;
        float width;
        std::string expected;
    } const cases[] = {
        {"fits: unchanged", kSalam + " " + kDoost, 100, kSalam + " " + kDoost},
        {"explicit break kept, none added", kSalam + "\n" + kDoost, 100, kSalam + "\n" + kDoost},
        {"CR LF becomes LF", kSalam + "\r\n" + kDoost, 100, kSalam + "\n" + kDoost},
        {"a break at a space replaces it", kSalam + " " + kDoost, 30, kSalam + "\n" + kDoost},
        {"three lines", kSalam + " " + kDoost + " " + kBazi, 30,
         kSalam + "\n" + kDoost + "\n" + kBazi},
        // The shaper collapses the double space, so the measuring string is one shorter
        // than the text from there on; the break must still land on the space.
        {"after a double space", kSalam + "  " + kDoost + " " + kBazi, 50,
         kSalam + "  " + kDoost + "\n" + kBazi},
        // Numbers read reversed in the measuring string; the line still starts at "12".
        {"a line starting with a number", kSalam + " 12 " + kDoost, 25, kSalam + "\n12\n" + kDoost},
        // The Latin run reads reversed and its outer spaces change sides in the measuring
        // string; the word before it must not lose its last letter to the next line.
        {"a Latin run of two words", kSalam + " ab cd " + kDoost, 25,
         kSalam + "\nab cd\n" + kDoost},
        {"a malformed byte wraps as U+FFFD", kSalam + " \xFF" + kDoost, 30,
         kSalam + "\n\uFFFD" + kDoost},
        {"Latin-only text is left to the label", "hello world again", 20, "hello world again"},
        {"a single letter", "\u0628", 1, "\u0628"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Wrap(c.txt, c.width), c.expected);
    }
}

// A throwing generator costs only the added breaks: the exception does not escape, and CR LF is
// still turned into LF.
TEST_F(PersianWrapTest, GeneratorErrorLeavesTextUnwrapped) {
    generator = [](std::u32string_view, const engine::TextSettings&, float,
                   float) -> engine::TextLayoutResult { throw std::invalid_argument("bad box"); };
    EXPECT_EQ(Wrap(kSalam + " " + kDoost + "\r\n", 30), kSalam + " " + kDoost + "\n");
}

TEST_F(PersianWrapTest, MeasuresTheGlyphsThatWillBeDrawn) {
    std::u32string measured;
    generator = [&](std::u32string_view s, const engine::TextSettings& t, float w, float h) {
        // The view is copied into an owned string because it is read after the generator call has
        // returned.
        measured = s;
        return engine::TextLayout::Layout(s, t, w, h);
    };
    Wrap(kSalam + " 12\n" + kDoost, 100);
    // Logical order, contextual forms, no ligature; the number reads reversed.
    EXPECT_EQ(measured, U"\uFEB3\uFEE0\uFE8E\uFEE1 21\n\uFEA9\uFEED\uFEB3\uFE96");
}

// A newline after the fourth line counts as more text and brings the dots, although nothing
// follows it; exactly four lines without one stay as they are.
TEST(PersianLineLimitTest, KeepsFourLines) {
    struct {
        std::string lined, expected;
    } const cases[] = {
        {"1\n2\n3\n4\n5\n6", "1\n2\n3\n4\n..."},
        {"1\n2\n3\n4", "1\n2\n3\n4"},
        {"1\n2\n3\n4\n", "1\n2\n3\n4\n..."},
        {"1", "1"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(persian_wrap::FirstFourLines(c.lined), c.expected);
}

// A label 25 px wide at size 10 on the fixed-advance font: five characters, so every
// four-letter word gets a line of its own.
class PersianTextLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::FontLibrary::UseFixedFont();
        label = engine::GameObject::Create("label")->AddComponent<PersianText>();
        label->SetFontSize(10);
        label->rectTransform()->SetSizeDelta({25, 200});
    }

    // Cycles through the three words, so four words end with the first one again. The separator is
    // left out before the first word.
    static std::string Words(int n) {
        const std::string words[] = {kSalam, kDoost, kBazi};
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? " " : "") + words[i % 3];
        return out;
    }
    // What Words(n) becomes when each word has a line of its own.
    static std::string Lines(int n) {
        const std::string words[] = {kSalam, kDoost, kBazi};
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? "\n" : "") + words[i % 3];
        return out;
    }
    // The label holds shaped text, so expectations written in logical order go through the same
    // mapping before they are compared.
    static std::string Shown(const std::string& logical) {
        return PersianMap::FixPersian(logical, false);
    }

    testkit::Harness harness;
    PersianText* label = nullptr;
};

TEST_F(PersianTextLabelTest, ShowsWrappedShapedTextAndKeepsTheRawText) {
    label->SetText(Words(2));
    EXPECT_EQ(label->RawText(), Words(2));
    EXPECT_EQ(label->text(), Shown(Lines(2)));
    // Spelled out so that the check does not rest on Shown alone: each line is reversed by itself
    // while the lines keep their order, and the first word takes three glyphs because two letters
    // join in a ligature.
    EXPECT_EQ(label->text(), "\uFEE1\uFEFC\uFEB3\n\uFE96\uFEB3\uFEED\uFEA9");
}

// The limit acts as a switch, not a count: 1, 4 and 100 all cut to four lines, while 0 and -1 cut
// nothing.
TEST_F(PersianTextLabelTest, LineLimitCutsToFourLines) {
    struct {
        int lineLimit;
        int words;
        std::string expected;
    } const cases[] = {
        {1, 6, Lines(4) + "\n..."}, {4, 6, Lines(4) + "\n..."}, {100, 6, Lines(4) + "\n..."},
        {1, 4, Lines(4)},           {0, 6, Lines(6)},           {-1, 6, Lines(6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lineLimit);
        label->LineLimit = c.lineLimit;
        label->SetText(Words(c.words));
        EXPECT_EQ(label->text(), Shown(c.expected));
    }
}

// "one two" is 35 px in a 25 px box and still gets no break. The cut works on explicit newlines,
// so five lines become four and the dots.
TEST_F(PersianTextLabelTest, LatinTextIsLeftToTheLabelButStillCut) {
    const std::string latin = "one two\nthree\nfour\nfive\nsix";
    label->SetText(latin);
    EXPECT_EQ(label->text(), latin);
    label->LineLimit = 1;
    label->SetText(latin);
    EXPECT_EQ(label->text(), "one two\nthree\nfour\nfive\n...");
}

// The three words need 70 px and would wrap at 25; after the failure they are still shaped, but on
// one line.
TEST_F(PersianTextLabelTest, GeneratorErrorShowsTheTextUnwrapped) {
    label->SetGenerator(
        [](std::u32string_view, const engine::TextSettings&, float,
           float) -> engine::TextLayoutResult { throw std::out_of_range("no box"); });
    label->SetText(Words(3));
    EXPECT_EQ(label->text(), Shown(Words(3)));
}

TEST_F(PersianTextLabelTest, ResizeAndLayoutPassLayTheTextOutAgain) {
    label->rectTransform()->SetSizeDelta({200, 200});
    label->SetText(Words(3));
    EXPECT_EQ(label->text(), Shown(Words(3)));

    // No SetText follows: the resize alone lays out the kept raw text again.
    label->rectTransform()->SetSizeDelta({25, 200});
    EXPECT_EQ(label->text(), Shown(Lines(3)));

    label->rectTransform()->SetSizeDelta({50, 200});
    // Changing the font size does not lay the text out by itself, so the breaks for size 10 remain
    // until the layout pass below.
    label->SetFontSize(20);  // the same ten-character box now holds five
    EXPECT_EQ(label->text(), Shown(Words(2) + "\n" + kBazi));
    label->CalculateLayoutInputVertical();
    EXPECT_EQ(label->text(), Shown(Lines(3)));
}

// After clearing, neither a resize nor a layout pass may bring the earlier words back.
TEST_F(PersianTextLabelTest, EmptyTextClearsTheLabelAndHooksLeaveItAlone) {
    label->SetText(Words(2));
    label->SetText("");
    EXPECT_EQ(label->text(), "");
    label->rectTransform()->SetSizeDelta({200, 200});
    label->CalculateLayoutInputVertical();
    EXPECT_EQ(label->text(), "");
}

}  // namespace
}  // namespace forest
