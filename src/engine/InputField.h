#pragma once
// InputField: single-line (or multi-line) text entry. A tap focuses it; typed text goes in
// (filtered by the content type, cut at the character limit); Backspace deletes; Return ends
// the edit (onEndEdit) on a single-line field; losing focus ends it too.
#include <string>

#include "engine/Selectable.h"
#include "engine/UIEvent.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
  public:
    enum class ContentType {
        Standard,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    Ref<Graphic> textComponent;  // a Text or RtlText
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // 0: none, counted in code points
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;

    const std::string& text() const { return text_; }
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(const PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

  private:
    std::string Filter(const std::string& typed) const;
    void Set(const std::string& text, bool notify);
    void ShowText();
    void EndEdit();
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
