#pragma once
// The treasure deck beside a board: thirteen cards laid out, gathered into a pile and the sought
// card turned over on top; the player may peek at it and put it back; a won card flies to the
// winner's avatar and the next one turns over. The deck only shows cards: the order and the
// sought index are the match state's, the faces are the key's. Main thread only.
#include <array>
#include <vector>

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SpriteRenderer.h"
#include "engine/Vector3.h"

namespace forest {

class BoardState;

class Card : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> card, backCard, back;
    std::vector<engine::Ref<engine::AudioSource>> audio;
    int face = -1;  // the picture painted on it

    void Start() override;
    void Shuffle() { PlayAudio(0); }
    void DropSound() { PlayAudio(1); }
    void SetCardImage(engine::SpritePtr faceSprite, engine::SpritePtr backSprite, int picture);
    void SetOrder(int order);
    int Order() const;

  private:
    void PlayAudio(int slot);
};

class CardManager;

// The peek control: a tap peeks at its deck's current card.
class CardButton : public engine::Behaviour, public engine::MouseHandler {
  public:
    engine::Ref<CardManager> card;
    void OnMouseDown() override;
};

// Draw orders of the cards.
inline constexpr int kCardOrderDeal = 200;
inline constexpr int kCardOrderPile = 50;
inline constexpr int kCardOrderLifted = 2700;
inline constexpr float kCardPileScale = 0.206779f;
inline constexpr float kCardLayoutScale = 0.7854506f;
inline constexpr int kNoCard = 13;

class CardManager : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> allCard, showButton, hideButton;
    std::vector<engine::Ref<Card>> cards;  // list entry 12 - k shows deck position k
    int curentImage = 12;
    engine::Ref<engine::Animation> animation;
    engine::Vector3 z;
    std::array<engine::Vector3, 13> cardPos{};
    bool generate = false;
    engine::Ref<engine::GameObject> boardCamera;  // shaken when the deal ends

    void Bind(BoardState* match) { match_ = match; }
    void StartCardGenerate();
    void ShowCardAgain();
    void ShowCurrentCard();
    void HideCurrentCard();
    void ShowCardTrue(engine::Vector3 avatar, int currentImageNumber);
    void OnDisable() override;

    // The card of a list index, or nullptr (no card current, or outside the list).
    Card* CardAt(int index) const;

  private:
    engine::Routine Started();
    engine::Routine ShowCardAgainLate();
    engine::Routine ShowCurrentCardLate();
    engine::Routine HideCurrentCardLate();
    engine::Routine ShowCardTrueLate(engine::Vector3 avatar, int currentImageNumber);
    int ListIndexOf(int deckIndex) const { return 12 - deckIndex; }
    int DeckIndex() const;
    void Play(const char* clip);

    BoardState* match_ = nullptr;
};

}  // namespace forest
