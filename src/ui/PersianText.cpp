/*
 * Keeps the logical text apart from what the label shows and rebuilds the shown form from it.
 * SetText, a size change and a layout pass lead to updateTextLayout, which wraps rawText_ at the
 * current width, cuts it if LineLimit is positive, and shapes the result. Wrapping must come
 * first, because shaping reverses each line.
 */
#include "ui/PersianText.h"

#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "ui/PersianMap.h"

namespace forest {

void PersianText::SetText(std::string text) {
    rawText_ = std::move(text);
    assigned_ = true;
    updateTextLayout();
}

std::string PersianText::GetLimitedLinedText(std::string_view txt, int /*lineLimit*/,
                                             bool /*verticalLayout*/) {
    return persian_wrap::FirstFourLines(getLinedText(txt, rectTransform()->rect().width));
}

void PersianText::OnRectTransformDimensionsChange() {
    Text::OnRectTransformDimensionsChange();
    if (!rawText_.empty()) updateTextLayout();
}

void PersianText::CalculateLayoutInputVertical() {
    Text::CalculateLayoutInputVertical();
    if (!rawText_.empty()) updateTextLayout();
}

std::string PersianText::getLinedText(std::string_view txt, float width) {
    return persian_wrap::LinedText(txt, GetTextSettings(), width,
                                   static_cast<float>(engine::Application::screenHeight()),
                                   generator());
}

void PersianText::updateTextLayout() {
    if (!assigned_) return;
    const std::string lined = LineLimit > 0 ? GetLimitedLinedText(rawText_, LineLimit, false)
                                            : getLinedText(rawText_, rectTransform()->rect().width);
    // The base setter is called by name: this class's own SetText would overwrite rawText_ with
    // shaped text and call back here without end.
    Text::SetText(PersianMap::FixPersian(lined, false));
}

const persian_wrap::Generator& PersianText::generator() {
    // Created on first use, so a generator set earlier is kept.
    if (!predictGen_) {
        predictGen_ = [](std::u32string_view s, const engine::TextSettings& settings, float w,
                         float h) { return engine::TextLayout::Layout(s, settings, w, h); };
    }
    return predictGen_;
}

}  // namespace forest
