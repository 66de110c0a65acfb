#pragma once
// The trees, the key and the 3D reveal. A tree (`box`) hides one treasure picture; a tap on it in
// guess mode sends the guess. The key (`Key`) knows the sought picture, plays the guess results
// and draws the pets' not-here marks. The reveal (`Tree3d`) lifts a tree to the middle of the
// screen, turns it and opens it. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "board/CardManager.h"
#include "board/TurnPeers.h"
#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"

namespace forest {

class move;
class Tree3d;
class BoardState;

// A guess result as the server sends it (ops 5 and 55).
struct GuessResult {
    int CurrentImageNumber = 0;
    bool Guess = false;
    int ImageNumber = 0;
    int TrueAnswer = 0;
    std::optional<std::string> Sender;
};

// Sound slots of a tree.
inline constexpr int kTreeSoundOpen = 0;
inline constexpr int kTreeSoundLift = 1;
inline constexpr int kTreeSoundPeek = 2;
inline constexpr int kTreeSoundRight = 3;
inline constexpr int kTreeSoundWrong = 4;
inline constexpr int kTreeSoundDrop = 5;

class box : public engine::Behaviour, public engine::MouseHandler {
  public:
    int boxLocation = -1;  // tile index
    engine::Ref<engine::GameObject> colliderPosition, tree, shadow, outTree, rememberTree;
    int rememberTreeImage = -1;  // the picture shown in the remembered mark
    int imageNumber = 0;
    engine::Vector3 _startPos;
    engine::Ref<engine::Animation> anim;
    std::vector<engine::Ref<engine::AudioSource>> audio;
    bool Oflline = false;
    engine::Ref<Tree3d> tree3d;
    engine::Ref<move> controller;  // the online controller whose guess mode a tap reads

    void Awake() override;
    void StartGame();
    void StartGameAgain();
    void EndGame();
    void ShowOutTree();
    void HideOutTree();
    void ShowRemember();
    void HideRemember();
    void SeeMyTree();
    void SeeMyTreeTrue();
    void SeeMyTreeFalse();
    void SeOppTreeFalse();
    void BackMyTree();
    void UpTree();
    // A larger lift to the left of the board, for scene controls (nothing in play calls it).
    void UpTreeGuess();
    // The guess highlight with its animation (guess mode open) or neither.
    void ShowGuessArea(bool show);
    void OnMouseDown() override;
    void PlaySound(int slot);

  private:
    engine::Routine UpTreeRoutine();
    engine::Routine UpTreeGuessRoutine();
};

class Key : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> hint, showBoxTrue, showBoxFalse, opponentHint;
    int currentDiamond = 0;
    bool _generate = false;
    // Sprites by picture number: the reveal's pictures, the card faces (also the remembered
    // marks) and the card backs.
    std::vector<engine::SpritePtr> cards, cards3d, cardsBack;
    std::vector<engine::Ref<Card>> allCards;  // the deck's cards in deck order
    // The card faces dealt this match, in deck order: the picture each card shows.
    std::vector<int> dealtFaces;
    engine::Ref<move> controller;

    void Bind(BoardState* match, TurnPeers* peers) {
        match_ = match;
        peers_ = peers;
    }
    void StartGame();
    void ResetGame() { _generate = false; }
    void GuessMy(const GuessResult& result);
    void GuessOpponent(const GuessResult& result);
    // The tutorial's scripted right guess: the tree of picture 12 opens, the first card flies
    // to the local seat (0) and the deck moves on to its second card.
    void GuessMyTutorial();
    void ShowOutTree();
    // The tree of the board holding this picture (the last such), or nullptr.
    forest::box* TreeOfPicture(int picture) const;
    // The picture sought now, or -1 with the deck used up.
    int SoughtPicture() const;

  private:
    engine::Routine GuessMyRoutine(GuessResult result);
    engine::Routine GuessOpponentRoutine(GuessResult result, int seat);
    engine::Routine GuessMyTutorialRoutine();
    engine::Routine BannerTimer();
    void Restart(engine::Ref<engine::GameObject>& banner);
    void AfterResult(int deckIndex);

    BoardState* match_ = nullptr;
    TurnPeers* peers_ = nullptr;
};

class Tree3d : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> tree, treeGuess, backGround;
    engine::Ref<engine::Animation> anim, animGuess;
    int image = -1;       // the picture in the peek's tree
    int imageGuess = -1;  // the picture in the guess tree
    float z = 0;
    engine::Ref<forest::box> lastBox;

    void Awake() override;
    void Show3dTree(forest::box* b);
    void Show3dTreeTrue(forest::box* b);
    void Show3dTreeFalesMy(forest::box* b);
    void Show3dTreeFalseOpp(forest::box* b);
    void ResetGame();

    enum class Reveal { Peek, Right, OwnWrong, OtherWrong };
    // Seconds each reveal lasts.
    static double Length(Reveal reveal);

  private:
    void Begin(forest::box* b, Reveal reveal);
    engine::Routine Run(engine::Ref<forest::box> b, Reveal reveal);
    void FlyOut(float x, float y);
    void FlyBack(forest::box* b);
};

}  // namespace forest
