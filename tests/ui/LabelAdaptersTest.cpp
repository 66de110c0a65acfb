#include "ui/DualText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "testkit/Harness.h"
#include "ui/PersianMap.h"

namespace forest {
namespace {

using engine::TextAnchor;

const std::string kPersian = "\u0633\u0644\u0627\u0645 \u062F\u0648\u0633\u062A";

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
    label->englishText = "Hello";
    label->englishFont = "english-font";
    label->englishAlignment = englishAlignment;
    label->persianText = kPersian;
    label->ChangeAlignment = changeAlignment;
    h.RunFrame();
    return label;
}

std::string Shows(const engine::Text* label) {
    return std::string(Name(label->alignment())) + " | " + label->font() + " | " + label->text();
}

const std::string kPersianShown =
    PersianMap::FixPersian("\u0633\u0644\u0627\u0645\n\u062F\u0648\u0633\u062A", false);

TEST(LabelAdaptersTest, FollowTheLanguage) {
    struct Case {
        const char* what;
        std::function<std::string(testkit::Harness&)> run;
        std::string expected;
    };
    const Case cases[] = {
        {"DualText shows English while the switch was never set",
         [](testkit::Harness& h) {
             engine::Localization::SetLanguage("Persian");
             return Shows(MakeDual(h, TextAnchor::MiddleLeft));
         },
         "MiddleLeft | english-font | Hello"},
        {"DualText takes the label's font for an unset side",
         [](testkit::Harness& h) {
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
             auto* label = MakeDual(h, TextAnchor::MiddleRight);
             DualText::SetIsPersian(true);
             return std::string(Name(label->alignment()));
         },
         "MiddleLeft"},
        {"switch on: a centre anchor keeps whatever alignment the label has",
         [](testkit::Harness& h) {
             auto* label = MakeDual(h, TextAnchor::LowerCenter);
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
             auto* a = MakeDual(h, TextAnchor::UpperLeft);
             auto* b = MakeDual(h, TextAnchor::MiddleRight);
             DualText::SetIsPersian(true);
             return Shows(a) + " / " + Shows(b);
         },
         "UpperRight | label-font | " + kPersianShown + " / MiddleLeft | label-font | " +
             kPersianShown},
        {"setting the current value redraws nothing",
         [](testkit::Harness& h) {
             auto* label = MakeDual(h, TextAnchor::UpperLeft);
             DualText::SetIsPersian(true);
             label->SetText("untouched");
             DualText::SetIsPersian(true);
             label->SetText(label->RawText());
             DualText::SetIsPersian(false);
             DualText::SetIsPersian(false);
             return std::string(label->text());
         },
         "Hello"},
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
             const size_t before = DualText::OnLanguageChanged().Count();
             h.RunFrame();
             const size_t after = DualText::OnLanguageChanged().Count();
             DualText::SetIsPersian(true);
             return std::to_string(before - after) + " " + Name(kept->alignment());
         },
         "1 UpperRight"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DualText::SetIsPersian(false);
        testkit::Harness harness;
        engine::FontLibrary::UseFixedFont();
        EXPECT_EQ(c.run(harness), c.expected);
        DualText::SetIsPersian(false);
    }
}

}  // namespace
}  // namespace forest
