#pragma once
// The board's drawn pieces that the views dress their components with: the key's picture lists,
// deck cards with a face and a hidden side, the reveal's trees with their clips, the pet marks.
// The components only switch objects and numbers; these draw what the numbers name. Main thread
// only.
#include <string>

#include "board/CardManager.h"
#include "board/Key.h"
#include "board/move.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

namespace forest {

// Draw orders above the board and the resting pile.
inline constexpr int kRevealOrder = 2800;
// World size of a deck card at scale 1 (the pile scale brings it to about one tile).
inline constexpr float kCardWidth = 3.4f;
inline constexpr float kCardHeight = 4.8f;

// A numbered board sprite: "treasure", 4 is the address of treasure picture 4.
std::string BoardArtAddress(const std::string& name, int n);

// Fills the key's three lists (13 entries by picture): the reveal's pictures, the card faces
// (also the remembered marks) and the card backs.
void LoadKeyArt(Key& key);

// A deck card under `parent`, in a deck space whose z runs towards the camera (a card raised off
// the pile draws over it): the face (seen once the card is turned over), the hidden side and its
// paper rim, each its own renderer so the deck's draw orders reach all three.
Card* BuildDeckCard(engine::Transform* parent);

// Dresses a reveal tree object (`tree` or `treeGuess` of the reveal): a crown and the picture,
// with the reveal's five clips on an animation it returns.
engine::Animation* DressRevealTree(engine::GameObject* tree, int treeKind);

// The picture each reveal tree shows follows the reveal's picture numbers.
class RevealArt : public engine::Behaviour {
  public:
    engine::Ref<Tree3d> reveal;
    engine::Ref<Key> key;
    engine::Ref<engine::SpriteRenderer> picture, pictureGuess;
    void Update() override;

  private:
    int shown_ = -1, shownGuess_ = -1;
};

// Dresses a tree's guess highlight (a pulsing ring) and its pet marks: the not-here cross and
// the remembered-picture bubble, whose picture follows the tree's `rememberTreeImage`.
void DressTreeMarks(box& tree, Key& key);

// A die's face drawn upright beside the board: shown while the die object is, with its number.
class DieFace : public engine::Behaviour {
  public:
    engine::Ref<Die> die;
    engine::Ref<engine::SpriteRenderer> face;
    void Update() override;

  private:
    int shown_ = 0;
};

// The put-back control: a tap puts the peeked card back.
class PutBackButton : public engine::Behaviour, public engine::MouseHandler {
  public:
    engine::Ref<CardManager> deck;
    void OnMouseDown() override {
        if (CardManager* d = deck.TryGet()) d->HideCurrentCard();
    }
};

}  // namespace forest
