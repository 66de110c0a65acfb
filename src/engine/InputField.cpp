/*
 * Turns the text typed in a frame into the field's stored string and shows it, while the field has
 * the focus. Each frame Update passes new characters through Filter and hands the result to Set,
 * the one place that stores text_, applies the limit and raises onValueChanged. Programmatic
 * changes go straight to Set, so the content type does not filter them. An edit ends in EndEdit,
 * whether Return, a lost selection, disabling or an explicit call caused it.
 */
#include "engine/InputField.h"

#include <cctype>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Utf8.h"

namespace engine {

namespace {
// current includes characters accepted earlier in the same batch, so for DecimalNumber a typed
// "1.2.3" becomes "1.23", and '-' passes only as the first character.
bool Allowed(InputField::ContentType type, char32_t c, const std::u32string& current) {
    using T = InputField::ContentType;
    if (c < 0x20 || c == 0x7F) return false;
    switch (type) {
        case T::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
        case T::Pin:
            return c >= U'0' && c <= U'9';
        case T::DecimalNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty()) ||
                   (c == U'.' && current.find(U'.') == std::u32string::npos);
        case T::Alphanumeric:
            // isalnum is asked about ASCII only, as its argument must fit an unsigned char; code
            // points from 0x80 up pass.
            return c < 0x80 ? std::isalnum(static_cast<int>(c)) != 0 : true;
        case T::EmailAddress:
            return c != U' ';
        default:
            return true;
    }
}
}  // namespace

void InputField::SetText(const std::string& t) {
    Set(t, true);
}
void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}

void InputField::Set(const std::string& t, bool notify) {
    std::u32string cps = Utf8ToCodePoints(t);
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit)
        cps.resize(static_cast<size_t>(characterLimit));
    std::string next = CodePointsToUtf8(cps);
    if (next == text_) {
        // Unchanged text raises no event but is still shown again, since contentType or
        // textComponent may have been reassigned.
        ShowText();
        return;
    }
    text_ = std::move(next);
    ShowText();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowText() {
    if (auto* label = dynamic_cast<TextLabel*>(textComponent.TryGet())) {
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            label->SetText(std::string(Utf8ToCodePoints(text_).size(), '*'));
        } else {
            label->SetText(text_);
        }
    }
    if (Graphic* p = placeholder.TryGet()) p->gameObject()->SetActive(text_.empty());
}

std::string InputField::Filter(const std::string& typed) const {
    std::u32string current = Utf8ToCodePoints(text_);
    for (char32_t c : Utf8ToCodePoints(typed)) {
        if (c == U'\n' || c == U'\r') {
            // A newline does not meet the limit check below; Set cuts any surplus.
            if (lineType == LineType::MultiLineNewline) current.push_back(U'\n');
            continue;
        }
        if (!Allowed(contentType, c, current)) continue;
        if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) break;
        current.push_back(c);
    }
    return CodePointsToUtf8(current);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    focused_ = true;
    EventSystem::SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit();
}

void InputField::EndEdit() {
    // Cleared first, so a handler that calls DeactivateInputField finds no edit to end and
    // onEndEdit is not raised again.
    focused_ = false;
    if (EventSystem::currentSelected() == gameObject()) EventSystem::SetSelected(nullptr);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    if (focused_) EndEdit();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    if (EventSystem::currentSelected() != gameObject()) {
        EndEdit();
        return;
    }
    const std::string& typed = Input::inputString();
    if (!typed.empty()) Set(Filter(typed), true);
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        std::u32string cps = Utf8ToCodePoints(text_);
        // Drops a whole code point rather than a byte, which keeps the UTF-8 valid.
        cps.pop_back();
        Set(CodePointsToUtf8(cps), true);
    }
    const bool enter =
        Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter);
    // Tested last, so text typed in the same frame as Return is already in text_ when onEndEdit
    // fires.
    if (enter && lineType != LineType::MultiLineNewline) EndEdit();
}

}  // namespace engine
