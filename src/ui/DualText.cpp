/*
 * Keeps one language flag for the whole process and redraws the labels when it changes.
 * SetIsPersian raises the event, and each started label runs UpdateText, which picks font, text
 * and alignment for the current side. OnDestroy ends the subscription.
 */
#include "ui/DualText.h"

namespace forest {

namespace {

bool isPersian = false;

}  // namespace

bool DualText::IsPersian() {
    return isPersian;
}

void DualText::SetIsPersian(bool value) {
    if (value == isPersian) return;
    // The flag is stored before the event is raised, because UpdateText reads it while the
    // handlers run.
    isPersian = value;
    OnLanguageChanged().Raise();
}

engine::Event<>& DualText::OnLanguageChanged() {
    // Built on first use, so the event exists whichever caller comes first.
    static engine::Event<> event;
    return event;
}

engine::TextAnchor DualText::Mirror(engine::TextAnchor anchor) {
    using A = engine::TextAnchor;
    switch (anchor) {
        case A::UpperLeft:
            return A::UpperRight;
        case A::UpperRight:
            return A::UpperLeft;
        case A::MiddleLeft:
            return A::MiddleRight;
        case A::MiddleRight:
            return A::MiddleLeft;
        case A::LowerLeft:
            return A::LowerRight;
        case A::LowerRight:
            return A::LowerLeft;
        default:
            return anchor;
    }
}

void DualText::Start() {
    PersianText::Start();
    // Unset fonts are captured before the first UpdateText; after it, font() may already return
    // the font of the side on show.
    if (!englishFont) englishFont = font();
    if (!persianFont) persianFont = font();
    UpdateText();
    OnLanguageChanged().Add(this, [this] { UpdateText(); });
}

void DualText::OnDestroy() {
    PersianText::OnDestroy();
    OnLanguageChanged().RemoveAll(this);
}

void DualText::UpdateText() {
    // The font goes in before the text so that the wrapping is measured with the glyphs of
    // the side being shown.
    if (!isPersian) {
        SetFont(englishFont.value_or(font()));
        SetText(englishText);
        if (ChangeAlignment) SetAlignment(englishAlignment);
        return;
    }
    if (ChangeAlignment) {
        const engine::TextAnchor mirrored = Mirror(englishAlignment);
        if (mirrored != englishAlignment) SetAlignment(mirrored);
    }
    SetFont(persianFont.value_or(font()));
    SetText(persianText);
}

}  // namespace forest
