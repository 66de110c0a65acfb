/*
 * Reveals a label's text by raising its visible-character limit as game time passes. Type starts a
 * run and Update advances it; Complete ends it, both on request and once the count reaches the
 * total.
 */
#include "engine/Typewriter.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Time.h"

namespace engine {

TextLabel* Typewriter::Label() const {
    for (const auto& c : gameObject()->components()) {
        if (auto* l = dynamic_cast<TextLabel*>(c.get()); l && !c->IsDestroyed()) return l;
    }
    return nullptr;
}

void Typewriter::Type(const std::string& text, float cps) {
    TextLabel* label = Label();
    if (label == nullptr) return;
    label->SetText(text);
    total_ = label->characterCount();
    speed_ = cps > 0 ? cps : kDefaultCharactersPerSecond;
    progress_ = 0;
    visible_ = 0;
    typing_ = total_ > 0;
    label->SetMaxVisibleCharacters(typing_ ? 0 : -1);
    if (!typing_) onTypingComplete.Invoke();
}

void Typewriter::Complete() {
    if (!typing_) return;
    // Cleared before the event is raised, so a listener can start the next text with Type.
    typing_ = false;
    visible_ = total_;
    if (TextLabel* label = Label()) label->SetMaxVisibleCharacters(-1);
    onTypingComplete.Invoke();
}

void Typewriter::Update() {
    if (!typing_) return;
    progress_ += static_cast<float>(Time::deltaTime()) * speed_;
    // The fraction stays in progress_: at 30 per second, 0.05 s gives 1.5 and shows 1 character.
    visible_ = std::min(total_, static_cast<int>(std::floor(progress_)));
    if (TextLabel* label = Label()) label->SetMaxVisibleCharacters(visible_);
    if (visible_ >= total_) Complete();
}

}  // namespace engine
