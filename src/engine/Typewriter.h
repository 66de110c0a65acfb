#pragma once
// Typewriter: types a text into the label on its object (Text or RtlText) letter by letter on
// game time; it can report whether it is still typing and complete the text at once.
#include <string>

#include "engine/Behaviour.h"
#include "engine/UIEvent.h"

namespace engine {

class TextLabel;

class Typewriter : public Behaviour {
  public:
    static constexpr float kDefaultCharactersPerSecond = 30.0f;

    UIEvent<> onTypingComplete;

    void Type(const std::string& text, float charactersPerSecond = kDefaultCharactersPerSecond);
    bool isTyping() const { return typing_; }
    // Shows the whole text now.
    void Complete();
    int visibleCharacters() const { return visible_; }

    void Update() override;

  private:
    TextLabel* Label() const;
    bool typing_ = false;
    float speed_ = kDefaultCharactersPerSecond;
    float progress_ = 0;
    int visible_ = 0;
    int total_ = 0;
};

}  // namespace engine
