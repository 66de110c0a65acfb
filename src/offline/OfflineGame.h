#pragma once
// The offline hot-seat game on the offline board: the turn loop (`GameManagerOffline`: set-up,
// resume, local rolls, hand-over, privacy page, dice bookkeeping, reset, the offline key's
// guesses) and one seat controller per seat (`moveOffilen`: reachable tiles, the tap rule, walks,
// captures, tree reveals, guess mode, cards, the walk home, resume). Every change of the board -
// highlights, positions, the deck index - goes through the offline board state's Apply; the
// saved-game keys are written at the hand-overs and guesses. Timed steps run as routines on the
// engine clock. What is shown is kept as plain state the scene draws. Main thread only.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardSearch.h"
#include "board/BoardServices.h"
#include "board/BoardState.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "offline/OfflineBot.h"
#include "offline/OfflineMode.h"
#include "offline/OfflineSave.h"

namespace forest {

class GameManagerOffline;

// Sound slots of a seat's pawn.
inline constexpr int kSeatSoundStep = 2;
inline constexpr int kSeatSoundCapture = 4;
inline constexpr int kSeatSoundLanding = 5;
inline constexpr int kSeatSoundHome = 6;

class moveOffilen : public engine::Behaviour, public OfflineMoveSink {
  public:
    int seat = 0;
    bool Bot = false;
    bool keyPositionActivate = false;
    int trueAnswer = 0;
    std::string sumTrueAnswer = "0";
    int tempBox = kNoTile;  // tree tile whose reveal is pending
    bool pathActive = false;
    int lastPathSave = kNoTile;
    // What the seat shows.
    bool shown = false;      // the seat object and its panel
    bool diceShown = false;  // `allDice`
    int facing = 4;
    std::string clip = "Idle";
    std::vector<int> sounds;  // slots played, oldest first
    // The pawn's glide: the tile it heads for and in how long (0: placed there). Each new glide
    // moves `glides` on and replaces the one before, a placement included.
    int glideTile = kNoTile;
    double glideSeconds = 0;
    int glides = 0;
    Ai::AiManagerOflline AiManager;

    void Bind(GameManagerOffline* loop);
    BoardSearch& search() { return *search_; }
    int currentPosition() const { return search_ ? search_->currentPosition : kNoTile; }
    // A walk, a jump or the walk home is under way.
    bool Busy() const;

    void SetStartPosition();
    void ResetScenes();
    void callBackDice(int diceNumber1, int diceNumber2);
    void ActivePath();
    // The tap on a lit tile (index).
    void Move(int path);
    void InstanceServerMove(const MoveRecord& message1, bool pathActivate);
    void Take(const BoardCommand& command, bool dieLeft) override;
    void ShowTree();
    void TrueAnswer();
    void TrueAnswerResume();
    void GoToStart();
    void SetPlayerBackToGame(int position);
    void CloseGuessMode();

  private:
    engine::Routine Movement(int path, std::vector<int> route, bool pathActivate);
    engine::Routine MovementDouble(int path, std::vector<int> route);
    engine::Routine ShowTreeRoutine();
    engine::Routine BackToHome(std::vector<int> path);
    void StartWalk(engine::Routine walk);
    // The pawn stands on `tile`; any other pawn there is captured. Returns the captured seat.
    int Arrive(int tile);
    void OpenGuessMode();
    void OfferSecondDie();
    void BotLandedOnTree(int tile);
    void ShowCount();
    bool IsTree(int tile) const;
    bool IsKey(int tile) const;
    void Sound(int slot) { sounds.push_back(slot); }
    void Glide(int tile, double seconds) {
        glideTile = tile;
        glideSeconds = seconds;
        ++glides;
    }

    GameManagerOffline* loop_ = nullptr;
    std::unique_ptr<BoardSearch> search_;
    engine::Coroutine walk_, home_;
};

// A tree opened for the table to see: a person's peek after the privacy page, or a guess's
// tree. Each new one moves `serial` on.
struct OfflineReveal {
    enum class Kind { Peek, Right, Wrong };
    int tile = kNoTile;
    int picture = -1;
    Kind kind = Kind::Peek;
    double seconds = 0;  // how long it stays open
    int serial = 0;
};

// A won card on its way from the deck to a seat. Each new one moves `serial` on.
struct OfflineCardFlight {
    int seat = -1;
    int picture = -1;
    int serial = 0;
};

class GameManagerOffline : public engine::Singleton<GameManagerOffline>,
                           public OfflineTable,
                           public OfflineSeatLink {
  public:
    int allPlayer = kOfflineMinSeats;
    int turn = 0;
    TurnDice dice;  // diceNumber1, diceNumber2, dice1Status, dice2Status
    std::array<moveOffilen*, kOfflineSeats> players{};
    moveOffilen* move = nullptr;
    // What the table shows.
    bool allCanvas = false, diceRoll = false, dice3d = false, yourTurn = false, blackPage = false,
         hint = false, treeTaps = false, winner = false;
    std::string turnText, turnStatus, textSeeTree, winnerText;
    engine::Color turnColor, seeTreeColor, winnerColor;
    int winnerSeat = -1;
    engine::Ref<EndGameOffline> winnerBanner;  // the banner the win writes (when the scene has one)
    int doubleDiceRestarts = 0;                // the doubles notice switched off and on
    int secondDiceRestarts = 0;                // the second-die notice likewise
    int treesRevealed = 0;                     // `SeeMyTree` of a person's tree
    OfflineReveal reveal;
    OfflineCardFlight cardFlight;

    // The offline board, the six seat controllers and the bot decision. Call once.
    void Bind(BoardModel board, std::array<moveOffilen*, kOfflineSeats> seats,
              OfflineBotMoves* bots);
    BoardState& board() { return board_; }
    OfflineBotMoves* bots() const { return bots_; }
    // Plugs in the bot decision (null: a bot seat passes its turn).
    void SetBots(OfflineBotMoves* bots) { bots_ = bots; }

    // OfflineTable.
    void StartGame() override;
    void ResumeGame() override;
    void ResetScenes() override;
    int BoardTiles() const override { return board_.Board().size(); }

    // OfflineSeatLink: the board's tile tap reaches the seat on turn (a person's).
    int CurrentSeatTile() const override;
    void Move(int tile) override;

    void ChangeTurn();
    void DiceRoll();
    void ShowBlackPage();
    void SeeTree();
    bool DiceManagerInt(int d);
    bool DiceManagerCheck(bool first, bool second);
    void RestDice();
    // The offline key's judgement of a guess by the seat on turn.
    void GuessOffline(int imageNumber);
    // A tap on tree `tree` (0..12): the guess of a person's seat in guess mode.
    void TreeTap(int tree);
    // The bot of the seat on turn guesses (and its dice, if any, stay unplayed).
    void BotGuess();

    int SoughtPicture() const;
    int PictureOfTree(int tree) const;
    int TreeOfTile(int tile) const;
    // Opens the tree on `tile` for the table for `seconds` (no tile: closes what is open).
    void Reveal(int tile, OfflineReveal::Kind kind, double seconds);
    // The tile of the tree holding this picture, or kNoTile.
    int TileOfPicture(int picture) const;
    int KeyTile() const;
    int HomeTile() const { return board_.Board().StartTile(); }
    std::string SeatName(int seat) const;
    // A seat's pawn was sent home during this turn.
    void NoteCapture(int capturedSeat);
    bool Guessing() const { return guessing_; }
    // The seat on turn has its third card: the banner names it.
    void ShowWinner();
    // The turn now running, counted from 1 at each start or resume.
    int turnsStarted = 0;

  private:
    engine::Routine Setup(bool resume);
    engine::Routine Rolling();
    engine::Routine Judge(int imageNumber);
    void TurnStart(bool resumed);
    void ShowTurnLabels();
    void HideGuessMode();
    void SeatRowKeys(int seat, std::string& stem) const;

    BoardState board_;
    OfflineBotMoves* bots_ = nullptr;
    std::vector<int> capturedThisTurn_;
    bool guessing_ = false;
    engine::Coroutine setup_, rolling_, judging_;
};

}  // namespace forest
