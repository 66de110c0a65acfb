#pragma once
// RtlText: the right-to-left text component. It shapes Arabic-script text (joining forms,
// lam-alef ligatures, mirrored brackets) and orders each laid-out line for display through
// FriBidi, so game code hands it logical text as typed. A paragraph with a Persian letter reads
// right to left, one with only Latin letters left to right, one of figures alone as `farsi` says.
// Features: nine-way alignment, colour, Persian digits unless numbers are preserved, rich-text
// <color> and <sprite=N> tags (with <noparse> and EscapeTags for player-supplied text, or
// richText off altogether), a four-corner colour gradient, and Refresh. Works under a canvas (rect
// units) and in world space (a world unit holds ten font-size units, so size 10 is one unit high).
// Main thread only.
#include <string>
#include <vector>

#include "engine/Graphic.h"
#include "engine/TextLayout.h"
#include "engine/WorldRenderable.h"

namespace engine {

struct VertexGradient {
    Color topLeft = Color::White();
    Color topRight = Color::White();
    Color bottomLeft = Color::White();
    Color bottomRight = Color::White();
};

class RtlText : public Graphic, public ILayoutElement, public TextLabel, public WorldRenderable {
  public:
    // The text as given (logical order, tags included).
    const std::string& text() const override { return text_; }
    void SetText(std::string text) override;

    bool richText = true;
    // Persian digits for ASCII digits unless preserveNumbers; figures without letters read right
    // to left.
    bool farsi = true;
    bool preserveNumbers = false;
    bool enableVertexGradient = false;
    VertexGradient colorGradient;
    int sortingOrder = 0;  // world space

    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor a);
    int fontSize() const { return settings_.fontSize; }
    void SetFontSize(int size);
    const std::string& font() const { return settings_.font; }
    void SetFont(std::string font);
    void SetWordWrapping(bool wrap);
    void SetLineSpacing(float s);
    const TextSettings& GetTextSettings() const { return settings_; }
    void SetColor(Color c) override;

    // Re-runs tag parsing, shaping, layout and ordering (also done lazily on change).
    void Refresh();
    void ForceMeshUpdate() { Refresh(); }

    // Wraps player-supplied text so its tags show as text inside a rich-text label.
    static std::string EscapeTags(const std::string& playerText);

    // What is shown, one entry per line, code points left to right.
    const std::vector<std::u32string>& displayedLines();
    std::string displayedText();
    // The shaped logical text (tags removed, sprites as U+FFFC) and its layout.
    const std::u32string& shapedText();
    const TextLayoutResult& layout();
    // Sprite indices of the <sprite=N> tags, in order.
    const std::vector<int>& sprites();

    void SetMaxVisibleCharacters(int count) override;
    int maxVisibleCharacters() const override { return maxVisible_; }
    int characterCount() const override;

    float preferredWidth() const override;
    float preferredHeight() const override;
    void OnRectTransformDimensionsChange() override { dirty_ = true; }

    void Render(RenderContext& ctx, float alpha) override;
    int worldSortingOrder() const override { return sortingOrder; }
    void RenderWorld(RenderContext& ctx) override;

  private:
    struct Styled {
        std::u32string text;        // logical, tags removed
        std::vector<Color> colors;  // per code point
        std::vector<bool> hasColor;
        std::vector<int> spriteOfChar;  // -1 or sprite index
    };
    Styled Parse() const;
    bool InWorld() const;
    float LayoutUnitScale() const { return InWorld() ? 0.1f : 1.0f; }
    void Build();
    void Draw(RenderContext& ctx, float alpha);

    std::string text_;
    TextSettings settings_;
    bool dirty_ = true;
    float builtWidth_ = -1, builtHeight_ = -1;
    Styled styled_;
    std::u32string shaped_;
    TextLayoutResult layout_;
    std::vector<std::u32string> lines_;
    std::vector<int> spriteIndices_;
    int maxVisible_ = -1;
};

}  // namespace engine
