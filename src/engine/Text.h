#pragma once
// Text: the engine's plain label. It lays its text out through the text layout service and
// draws the code points left to right as given: no shaping, no bidi ordering (game code prepares
// right-to-left text for it). The layout hooks are virtual so a derived label can re-lay itself
// out when its rectangle or the layout system asks. Main thread only.
#include <string>

#include "engine/Graphic.h"
#include "engine/TextLayout.h"

namespace engine {

class Text : public Graphic, public ILayoutElement, public TextLabel {
  public:
    const std::string& text() const override { return text_; }
    // Every assignment goes through here; setting the same text again changes nothing.
    void SetText(std::string text) override;

    const std::string& font() const { return settings_.font; }
    void SetFont(std::string font);
    int fontSize() const { return settings_.fontSize; }
    void SetFontSize(int size);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float s);
    HorizontalWrapMode horizontalOverflow() const { return settings_.horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return settings_.verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode m);

    // The settings the layout service gets for this label.
    const TextSettings& GetTextSettings() const { return settings_; }
    // The layout of the current text in the current rectangle (cached until something changes).
    const TextLayoutResult& layout();

    void SetMaxVisibleCharacters(int count) override;
    int maxVisibleCharacters() const override { return maxVisible_; }
    int characterCount() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    void OnRectTransformDimensionsChange() override { MarkDirty(); }

    void Render(RenderContext& ctx, float alpha) override;

  protected:
    void MarkDirty() {
        dirty_ = true;
        detail::DrawStateChanged();
    }

  private:
    std::string text_;
    std::u32string codePoints_;
    TextSettings settings_;
    TextLayoutResult layout_;
    float layoutWidth_ = -1, layoutHeight_ = -1;
    bool dirty_ = true;
    int maxVisible_ = -1;
};

}  // namespace engine
