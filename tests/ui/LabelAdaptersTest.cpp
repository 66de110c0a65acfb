/*
 * Checks the components that adapt labels and buttons to the language by running one table of
 * scenarios. Each scenario builds its objects with the helpers, sets a language, and flattens the
 * outcome into a string, so a single comparison covers alignment, font, text, size or sprites
 * together. Two separate inputs are involved: DualText follows its own static Persian switch,
 * while RtlChange, TextScale and CallBackButton follow the name given to
 * Localization::SetLanguage. The switch is static and outlives a scenario, so the loop puts it
 * back to English around each one. The helpers fill in a component's fields before the frame that
 * starts it.
 */
#include "ui/DualText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ContentSizeFitter.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/LayoutGroup.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "testkit/Harness.h"
#include "ui/CallBackButton.h"
#include "ui/PersianMap.h"
#include "ui/RtlChange.h"
#include "ui/TextScale.h"

namespace forest {
namespace {

using engine::TextAnchor;

// Two four-letter words joined by a space. The space is the only place to wrap, which is where
// kPersianShown has its line break.
const std::string kPersian = "\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A";

// Indexes by the enum's numeric value, so the names must stay in the enum's order: three rows of
// left, centre, right. The value must lie in 0 to 8; nothing checks it.
const char* Name(TextAnchor a) {
    static const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                  "MiddleLeft", "MiddleCenter", "MiddleRight",
                                  "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names[static_cast<int>(a)];
}

// A DualText on a 25 px label (one four-letter word per line at size 10), filled in as a scene
// builder does, then brought alive by a frame.
DualText* MakeDual(testkit::Harness& h, TextAnchor englishAlignment, bool changeAlignment = true) {
    auto* label = engine::GameObject::Create("dual")->AddComponent<DualText>();
    label->SetFontSize(10);
    label->SetFont("label-font");
    label->rectTransform()->SetSizeDelta({25, 200});
    // persianFont is left unset on purpose: cases that switch to Persian without assigning it
    // expect "label-font", the label's own font, to show.
    label->englishText = "Hello";
    label->englishFont = "english-font";
    label->englishAlignment = englishAlignment;
    label->persianText = kPersian;
    label->ChangeAlignment = changeAlignment;
    h.RunFrame();
    return label;
}

// Joins the three things a language switch may change, as in "UpperRight | label-font | text", so
// a case fails if any one of them was missed.
std::string Shows(const engine::Text* label) {
    return std::string(Name(label->alignment())) + " | " + label->font() + " | " + label->text();
}

// The shaped form of kPersian with its space replaced by a line break, as the 25 unit label wraps
// it. It is computed by PersianMap rather than spelled out, so these cases check that DualText
// wraps and shapes the text, not which glyphs the shaping picks.
const std::string kPersianShown =
    PersianMap::FixPersian("\u0633\u0644\u0627\u0645\n\u062F\u0648\u0633\u062A", false);

// A right-to-left label under a canvas of its own.
engine::RtlText* MakeRtl(TextAnchor alignment = TextAnchor::UpperCenter) {
    auto* canvas = engine::GameObject::Create("canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* text =
        engine::GameObject::Create("rtl", canvas->transform())->AddComponent<engine::RtlText>();
    // The default, UpperCenter, is neither of the alignments that RtlChange and TextScale assign
    // (MiddleLeft and MiddleRight), so a component that did nothing is told apart from one that
    // ran.
    text->SetAlignment(alignment);
    return text;
}

// A right-to-left label whose width the fitter sizes from its content: `width` Latin letters
// at size 2 on the fixed-advance font, one unit each, 40 units high.
struct FittedLabel {
    engine::RtlText* text;
    engine::ContentSizeFitter* fitter;
    engine::RectTransform* rect;
};
// At size 2 each letter advances one unit, so the content width equals `width`: 651 letters want
// exactly 651 units. This holds only with the fixed font that the test loop selects.
FittedLabel MakeFitted(int width) {
    auto* text = MakeRtl();
    text->SetFontSize(2);
    // With wrapping on, a long run of letters could be broken to the rectangle, and the preferred
    // width would no longer stand for the letter count.
    text->SetWordWrapping(false);
    text->SetText(std::string(static_cast<size_t>(width), 'a'));
    auto* fitter = text->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    auto* rect = text->rectTransform();
    // Starts at the size the fitter will ask for. The height of 40 is there to show that capping
    // the width leaves it alone.
    rect->SetSizeDelta({static_cast<float>(width), 40});
    return {text, fitter, rect};
}

std::string Size(const engine::RectTransform* rect) {
    return std::to_string(static_cast<int>(rect->rect().width)) + "x" +
           std::to_string(static_cast<int>(rect->rect().height));
}

// Tells only whether the fitter still drives the width. TextScale has to release it when capping,
// or the next layout pass would stretch the label back to its content.
std::string Fit(const engine::ContentSizeFitter* fitter) {
    return fitter->horizontalFit == engine::ContentSizeFitter::FitMode::Unconstrained
               ? "unconstrained"
               : "fitting";
}

// Samples the alignment after 0.2 s and again after 0.4 s, because TextScale acts with a delay:
// the cases expect UpperCenter at the first sample and the language's side at the second. The
// result reads early alignment, late alignment, size, fitter state.
std::string RunTextScale(testkit::Harness& h, int width) {
    const FittedLabel label = MakeFitted(width);
    label.text->gameObject()->AddComponent<TextScale>();
    // Lets the fitter settle the width from the content before TextScale measures it.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label.rect);
    h.RunFor(0.2);
    const std::string early = Name(label.text->alignment());
    h.RunFor(0.2);
    // A second layout pass proves that the cap lasts. Were the fitter still active on a 651 letter
    // label, this pass would bring the width back from 650 to 651.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label.rect);
    return early + " " + Name(label.text->alignment()) + " " + Size(label.rect) + " " +
           Fit(label.fitter);
}

// The address is all that these tests read from a sprite, so it serves as the sprite's identity
// and no image is loaded.
engine::SpritePtr NamedSprite(const std::string& address) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->address = address;
    return sprite;
}

// The order is highlighted, pressed, selected, disabled. A missing sprite prints as "-", so an
// unassigned state shows up in the comparison instead of crashing it.
std::string Sprites(const engine::Button* button) {
    const auto& s = button->spriteState;
    auto name = [](const engine::SpritePtr& p) { return p ? p->address : std::string("-"); };
    return name(s.highlightedSprite) + " " + name(s.pressedSprite) + " " + name(s.selectedSprite) +
           " " + name(s.disabledSprite);
}

// The Button is added first and `rtl` is not assigned here. The cases read the sprites through
// `rtl`, so they also rely on CallBackButton having found the Button on its own object.
CallBackButton* MakeCallBackButton(testkit::Harness& h) {
    auto* go = engine::GameObject::Create("button");
    go->AddComponent<engine::Button>();
    auto* c = go->AddComponent<CallBackButton>();
    c->Off = NamedSprite("off-fa");
    c->On = NamedSprite("on-fa");
    c->OffEn = NamedSprite("off-en");
    c->OnEn = NamedSprite("on-en");
    h.RunFrame();
    return c;
}

TEST(LabelAdaptersTest, FollowTheLanguage) {
    struct Case {
        const char* what;
        std::function<std::string(testkit::Harness&)> run;
        std::string expected;
    };
    const Case cases[] = {
        {"DualText shows English while the switch was never set",
         [](testkit::Harness& h) {
             // Localization says Persian, yet the English side is expected: DualText looks at its
             // own switch, not at the language name.
             engine::Localization::SetLanguage("Persian");
             return Shows(MakeDual(h, TextAnchor::MiddleLeft));
         },
         "MiddleLeft | english-font | Hello"},
        {"DualText takes the label's font for an unset side",
         [](testkit::Harness& h) {
             // Built by hand instead of by MakeDual because both side fonts must stay unset. The
             // single letter comes out as its isolated presentation form, since it has no
             // neighbour to join.
             auto* label = engine::GameObject::Create("dual")->AddComponent<DualText>();
             label->SetFont("label-font");
             label->persianText = "\u0628";
             h.RunFrame();
             DualText::SetIsPersian(true);
             return Shows(label);
         },
         "UpperRight | label-font | \uFE8F"},
        {"switch on: upper-left becomes upper-right, text shaped and wrapped",
         [](testkit::Harness& h) {
             auto* label = MakeDual(h, TextAnchor::UpperLeft);
             label->persianFont = "persian-font";
             DualText::SetIsPersian(true);
             return Shows(label);
         },
         "UpperRight | persian-font | " + kPersianShown},
        {"switch on: middle-right becomes middle-left",
         [](testkit::Harness& h) {
             // Only the horizontal side is mirrored; the row stays. MiddleRight gives MiddleLeft,
             // just as UpperLeft gives UpperRight in the case before.
             auto* label = MakeDual(h, TextAnchor::MiddleRight);
             DualText::SetIsPersian(true);
             return std::string(Name(label->alignment()));
         },
         "MiddleLeft"},
        {"switch on: a centre anchor keeps whatever alignment the label has",
         [](testkit::Harness& h) {
             auto* label = MakeDual(h, TextAnchor::LowerCenter);
             // Set by hand so that it differs from englishAlignment. A switch that wrote the
             // centre anchor back would return LowerCenter instead of UpperRight.
             label->SetAlignment(TextAnchor::UpperRight);
             DualText::SetIsPersian(true);
             return std::string(Name(label->alignment()));
         },
         "UpperRight"},
        {"switch back off: English side again",
         [](testkit::Harness& h) {
             auto* label = MakeDual(h, TextAnchor::LowerLeft);
             DualText::SetIsPersian(true);
             DualText::SetIsPersian(false);
             return Shows(label);
         },
         "LowerLeft | english-font | Hello"},
        {"every live DualText redraws at once",
         [](testkit::Harness& h) {
             // The two labels mirror in opposite directions, so each must have been redrawn from
             // its own settings. No frame runs after the switch: the redraw happens inside
             // SetIsPersian.
             auto* a = MakeDual(h, TextAnchor::UpperLeft);
             auto* b = MakeDual(h, TextAnchor::MiddleRight);
             DualText::SetIsPersian(true);
             return Shows(a) + " / " + Shows(b);
         },
         "UpperRight | label-font | " + kPersianShown + " / MiddleLeft | label-font | " +
             kPersianShown},
        {"setting the current value redraws nothing",
         [](testkit::Harness& h) {
             // A redraw would put the side's own text back over the one set by hand.
             auto* label = MakeDual(h, TextAnchor::UpperLeft);
             // The real change comes first, then the text is overwritten by hand, then the same
             // value is set again. The sequence is repeated for the English side, so neither value
             // redraws when it is already current.
             DualText::SetIsPersian(true);
             label->SetText("untouched");
             DualText::SetIsPersian(true);
             const std::string persianSide(label->text());
             DualText::SetIsPersian(false);
             label->SetText("kept");
             DualText::SetIsPersian(false);
             return persianSide + " / " + std::string(label->text());
         },
         "untouched / kept"},
        {"ChangeAlignment false touches no alignment on either side",
         [](testkit::Harness& h) {
             auto* label = MakeDual(h, TextAnchor::UpperLeft, false);
             label->SetAlignment(TextAnchor::LowerCenter);
             const std::string before = Name(label->alignment());
             DualText::SetIsPersian(true);
             const std::string persian = Name(label->alignment());
             DualText::SetIsPersian(false);
             return before + " " + persian + " " + Name(label->alignment());
         },
         "LowerCenter LowerCenter LowerCenter"},
        {"a destroyed DualText is no longer notified",
         [](testkit::Harness& h) {
             auto* kept = MakeDual(h, TextAnchor::UpperLeft);
             auto* gone = MakeDual(h, TextAnchor::UpperLeft);
             engine::Object::Destroy(gone->gameObject());
             // Counted after Destroy but before the frame that carries it out, so the doomed label
             // is still included. The count then drops by one, and the switch that follows still
             // reaches the label that was kept.
             const size_t before = DualText::OnLanguageChanged().Count();
             h.RunFrame();
             const size_t after = DualText::OnLanguageChanged().Count();
             DualText::SetIsPersian(true);
             return std::to_string(before - after) + " " + Name(kept->alignment());
         },
         "1 UpperRight"},
        {"RtlChange: Persian aligns middle-right",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("Persian");
             auto* text = MakeRtl();
             text->gameObject()->AddComponent<RtlChange>();
             h.RunFrame();
             return std::string(Name(text->alignment()));
         },
         "MiddleRight"},
        {"RtlChange: English aligns middle-left",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("English");
             auto* text = MakeRtl();
             text->gameObject()->AddComponent<RtlChange>();
             h.RunFrame();
             return std::string(Name(text->alignment()));
         },
         "MiddleLeft"},
        {"RtlChange: \"persian\" in lower case is not Persian",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("persian");
             auto* text = MakeRtl();
             text->gameObject()->AddComponent<RtlChange>();
             h.RunFrame();
             return std::string(Name(text->alignment()));
         },
         "MiddleLeft"},
        {"RtlChange: an assigned component elsewhere, once only",
         [](testkit::Harness& h) {
             // The component sits on another object and acts through `rtl`. After its first frame,
             // the alignment set by hand survives both a language change and another frame; a
             // second run would have turned it into MiddleLeft.
             engine::Localization::SetLanguage("Persian");
             auto* text = MakeRtl();
             auto* change = engine::GameObject::Create("other")->AddComponent<RtlChange>();
             change->rtl = text;
             h.RunFrame();
             text->SetAlignment(TextAnchor::LowerCenter);
             engine::Localization::SetLanguage("English");
             h.RunFrame();
             return std::string(Name(text->alignment()));
         },
         "LowerCenter"},
        {"TextScale: 650 units wide stays as it is",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("Persian");
             // The limit itself is allowed: at 650 the size and the fitter are left alone, though
             // the alignment is still set.
             return RunTextScale(h, 650);
         },
         "UpperCenter MiddleRight 650x40 fitting"},
        {"TextScale: 651 units becomes 650, same height, the fitter lets go",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("Persian");
             return RunTextScale(h, 651);
         },
         "UpperCenter MiddleRight 650x40 unconstrained"},
        {"TextScale: \"persian\" in lower case aligns middle-left",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("persian");
             return RunTextScale(h, 900);
         },
         "UpperCenter MiddleLeft 650x40 unconstrained"},
        {"TextScale: assigned text without a fitter aligns but cannot cap",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("Persian");
             auto* text = MakeRtl();
             // Wider than the 650 limit, so the unchanged 700 in the result shows that capping
             // depends on a fitter while aligning does not.
             text->rectTransform()->SetSizeDelta({700, 40});
             auto* scale = engine::GameObject::Create("other")->AddComponent<TextScale>();
             scale->rtl = text;
             h.RunFor(0.4);
             return std::string(Name(text->alignment())) + " " + Size(text->rectTransform());
         },
         "MiddleRight 700x40"},
        {"CallBackButton: Persian sprites",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("Persian");
             return Sprites(MakeCallBackButton(h)->rtl.Get());
         },
         "off-fa off-fa on-fa on-fa"},
        {"CallBackButton: English sprites, and again on each language change",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("English");
             auto* c = MakeCallBackButton(h);
             const std::string english = Sprites(c->rtl.Get());
             // No frame runs between this call and the read, so the sprites are replaced during
             // the language notification itself.
             engine::Localization::SetLanguage("Persian");
             return english + " / " + Sprites(c->rtl.Get());
         },
         "off-en off-en on-en on-en / off-fa off-fa on-fa on-fa"},
        {"CallBackButton: \"persian\" in lower case gets the English sprites",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("persian");
             return Sprites(MakeCallBackButton(h)->rtl.Get());
         },
         "off-en off-en on-en on-en"},
        {"CallBackButton: a destroyed one stops listening",
         [](testkit::Harness& h) {
             // Taken before the button exists, so the difference is 0 only if destroying it
             // removed every listener it had added; one left behind would give 1.
             const size_t before = engine::Localization::LanguageApplied().Count();
             auto* c = MakeCallBackButton(h);
             engine::Object::Destroy(c->gameObject());
             h.RunFrame();
             engine::Localization::SetLanguage("English");
             return std::to_string(engine::Localization::LanguageApplied().Count() - before);
         },
         "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DualText::SetIsPersian(false);
        testkit::Harness harness;
        // The widths in the cases depend on this font's constant advance, so it is chosen before
        // any scenario builds a label.
        engine::FontLibrary::UseFixedFont();
        EXPECT_EQ(c.run(harness), c.expected);
        // The switch is reset here as well as before each case, so the last case does not leave
        // Persian on for later tests in the same process.
        DualText::SetIsPersian(false);
    }
}

}  // namespace
}  // namespace forest
