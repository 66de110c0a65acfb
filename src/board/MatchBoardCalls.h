#pragma once
// The board and in-match view as the match hub calls them: the own turn controller `move`, the
// other seats' `ClientMove`, the key handler `Key`, the deck `CardManager`, the panel and pawn
// calls of `Profile` and `PlayerFace`, the score board `RankInGameManager` and the in-match menu
// `GameMenuFunction`. These stand-ins record each call (object name, call, arguments) in one
// ordered log and do nothing else; the board's own components take their place. They live in their
// own namespace so they never meet the board's real classes of the same names.
//
// The board floor cannot see the match records, so a call that takes a record gets it as its
// JSON text. Main thread only.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace forest::boardcalls {

// Every recorded call, in order. Tests clear it and may append their own fakes' calls to it.
inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string Ints(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(values[i]);
    }
    return out + "]";
}

// Base of the stand-ins: records "<Type>(<object name>).<call>".
class Recorder : public engine::Behaviour {
  protected:
    void Record(const char* type, const std::string& call) const {
        CallLog().push_back(std::string(type) + "(" + gameObject()->name() + ")." + call);
    }
};

class Profile : public Recorder {
  public:
    void TurnPass(int count) { Record("Profile", "TurnPass(" + std::to_string(count) + ")"); }
    void SetTextInfo(const std::string& text) { Record("Profile", "SetTextInfo(" + text + ")"); }
};

class PlayerFace : public Recorder {
  public:
    void SetCharacterText(const std::string& text) {
        Record("PlayerFace", "SetCharacterText(" + text + ")");
    }
    void SetString(const std::string& look) { Record("PlayerFace", "SetString(" + look + ")"); }
};

class move : public Recorder {
  public:
    engine::Ref<Profile> profileManager;
    engine::Ref<PlayerFace> playerFace;
    bool myUnderTurn = false;

    void StartGame(bool _generate) {
        Record("move", std::string("StartGame(") + (_generate ? "true" : "false") + ")");
    }
    void ResetScenes() { Record("move", "ResetScenes()"); }
    void OffUi() { Record("move", "OffUi()"); }
    void OffUi2() { Record("move", "OffUi2()"); }
    void CallBackDice(int dice1, int dice2) {
        Record("move", "CallBackDice(" + std::to_string(dice1) + "," + std::to_string(dice2) + ")");
    }
    void ChangeYourTurn() { Record("move", "ChangeYourTurn()"); }
    void InstanceServerMove(const std::string& record) {
        Record("move", "InstanceServerMove(" + record + ")");
    }
    engine::Routine OtherClientRolling(int dice1, int dice2, bool bot, std::vector<int> memories,
                                       std::string turn) {
        RecordRoll("OtherClientRolling", dice1, dice2, bot, memories, turn);
        co_return;
    }
    engine::Routine OtherClientRolling10(int dice1, int dice2, bool bot, std::vector<int> memories,
                                         std::string turn) {
        RecordRoll("OtherClientRolling10", dice1, dice2, bot, memories, turn);
        co_return;
    }
    void GoToStart() { Record("move", "GoToStart()"); }
    void SetMemoriesToBack(const std::vector<int>& images) {
        Record("move", "SetMemoriesToBack(" + Ints(images) + ")");
    }
    void CallBackDiceBackToGame(int dice1, int dice2, int seconds) {
        Record("move", "CallBackDiceBackToGame(" + std::to_string(dice1) + "," +
                           std::to_string(dice2) + "," + std::to_string(seconds) + ")");
    }
    void TrueAnswer(int count) { Record("move", "TrueAnswer(" + std::to_string(count) + ")"); }
    void SetPlayerBackToGame(int tile) {
        Record("move", "SetPlayerBackToGame(" + std::to_string(tile) + ")");
    }

  private:
    void RecordRoll(const char* call, int dice1, int dice2, bool bot,
                    const std::vector<int>& memories, const std::string& turn) const {
        Record("move", std::string(call) + "(" + std::to_string(dice1) + "," +
                           std::to_string(dice2) + "," + (bot ? "true" : "false") + "," +
                           Ints(memories) + "," + turn + ")");
    }
};

class ClientMove : public Recorder {
  public:
    engine::Ref<Profile> profile;

    void ClientMoveFun(const std::string& record) {
        Record("ClientMove", "ClientMoveFun(" + record + ")");
    }
    void ScaleDown() { Record("ClientMove", "ScaleDown()"); }
    void TurnPass(int count) { Record("ClientMove", "TurnPass(" + std::to_string(count) + ")"); }
    void SetDice(int dice1, int dice2, int seconds) {
        Record("ClientMove", "SetDice(" + std::to_string(dice1) + "," + std::to_string(dice2) +
                                 "," + std::to_string(seconds) + ")");
    }
    void ResetDice9() { Record("ClientMove", "ResetDice9()"); }
};

class Key : public Recorder {
  public:
    engine::Ref<engine::GameObject> opponentHint;

    void StartGame() { Record("Key", "StartGame()"); }
    void GuessMy(const std::string& record) { Record("Key", "GuessMy(" + record + ")"); }
    void GuessOpponent(const std::string& record) {
        Record("Key", "GuessOpponent(" + record + ")");
    }
    void ShowOutTree() { Record("Key", "ShowOutTree()"); }
    void ResetGame() { Record("Key", "ResetGame()"); }
};

class CardManager : public Recorder {
  public:
    void StartCardGenerate() { Record("CardManager", "StartCardGenerate()"); }
    void ShowCardAgain() { Record("CardManager", "ShowCardAgain()"); }
};

class RankInGameManager : public Recorder {
  public:
    void ReceivedRank(const std::string& record) {
        Record("RankInGameManager", "ReceivedRank(" + record + ")");
    }
    void KickPlayer(const std::string& name) {
        Record("RankInGameManager", "KickPlayer(" + name + ")");
    }
    void ExitPlayer(const std::string& name) {
        Record("RankInGameManager", "ExitPlayer(" + name + ")");
    }
    void ResetRank() { Record("RankInGameManager", "ResetRank()"); }
};

class GameMenuFunction : public Recorder {
  public:
    bool timerStart = false;
    float timeLeft = 0;
    float maxTime = 0;
};

}  // namespace forest::boardcalls
