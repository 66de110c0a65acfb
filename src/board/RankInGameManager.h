#pragma once
// The in-match score board: one row per player with right and wrong guesses, doubles and
// captures, best first, marked players last. Filled by every rank record the server sends.
// Main thread only.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/Profile.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

class BoardState;

// One user of the rank record (op 11): user N's fields, N = 1..6.
struct RankUser {
    std::optional<std::string> User;
    int PlayerKick = 0;
    int TrueAnswer = 0;
    int FalseAnswer = 0;
    int DoubleDice = 0;
    int ExitPlayer = 0;
};
using RankRecord = std::array<RankUser, 6>;

class RankInGameObj : public engine::Behaviour {
  public:
    std::string pos;  // the place label; the scene keeps it on the row's shown place
    std::string playerName;
    std::string trueAnswer = "0", falseAnswer = "0", doubleDice = "0", kickPlayer = "0";
    int trueAnswerSum = 0, falseAnswerSum = 0, doubleDiceSum = 0, kickPlayerSum = 0;
    engine::Ref<engine::GameObject> kick, exit;
    bool kickBool = false;
    bool exitBool = false;
    std::string userName;

    void SetRank(const std::string& user, const std::string& name, const RankUser& counts);
    void SetKick();
    void SetExit();
    void Clear();
    // Best first: unmarked rows before marked ones, then more right guesses, more captures,
    // fewer wrong guesses, fewer doubles.
    static bool Before(const RankInGameObj& a, const RankInGameObj& b);
};

class RankInGameManager : public engine::Singleton<RankInGameManager> {
  public:
    engine::Ref<engine::GameObject> rankPanel;
    std::vector<engine::Ref<RankInGameObj>> players;   // row i: user i + 1 of the record
    std::vector<engine::Ref<Profile>> playersProfile;  // the panel of row i
    std::vector<engine::Ref<Profile>> seatPanels;      // `avatarInGame`, by seat index
    std::vector<engine::Ref<RankInGameObj>> players2;  // the rows as shown
    double time = 0;

    void Bind(BoardState* match) { match_ = match; }
    void GetRank();
    void ReceivedRank(const RankRecord& record);
    void KickPlayer(const std::string& user);
    void ExitPlayer(const std::string& user);
    void ResetRank();

  private:
    BoardState* match_ = nullptr;
    bool asked_ = false;
};

}  // namespace forest
