#pragma once
// PersianText: a plain label for Persian text. Whatever is assigned is wrapped to the label's
// width (break positions measured on the shaped glyphs), then shaped into visual order, and
// that is what the label shows. Main thread only.
#include <string>
#include <string_view>

#include "engine/Text.h"
#include "ui/PersianWrap.h"

namespace forest {

class PersianText : public engine::Text {
  public:
    // Any value above 0 cuts the shown text to its first 4 lines (4, whatever the value).
    int LineLimit = -1;

    // The logical-order text last assigned.
    const std::string& RawText() const { return rawText_; }

    // Stores the text in RawText and lays it out again. The getter, text(), returns what the
    // label shows: wrapped, shaped, visual order.
    void SetText(std::string text) override;

    // The wrapped form of `txt` cut to its first 4 lines, "\n..." appended when lines were
    // dropped. `lineLimit` and `verticalLayout` do not change the result.
    std::string GetLimitedLinedText(std::string_view txt, int lineLimit, bool verticalLayout);

    void OnRectTransformDimensionsChange() override;
    void CalculateLayoutInputVertical() override;

    // The text generator that measures wrapping; the engine's layout service unless replaced.
    void SetGenerator(persian_wrap::Generator generator) { predictGen_ = std::move(generator); }

  protected:
    std::string getLinedText(std::string_view txt, float width);
    void updateTextLayout();

  private:
    const persian_wrap::Generator& generator();

    std::string rawText_;
    bool assigned_ = false;
    persian_wrap::Generator predictGen_;
};

}  // namespace forest
