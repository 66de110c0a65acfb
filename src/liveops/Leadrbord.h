#pragma once
// The game leaderboard screen: five boards the server scores (all-time wins, true answers, kicked
// players, weekly and daily wins), each with an own-rank row, a top-50 list whose rows get their
// names from a user fetch, a snap-back scroller, and for the weekly and daily boards a countdown to
// the reset that empties the board. Main thread only; the steps run on by themselves.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"

namespace forest {

// What the screen needs of the statistics panel: its gold name colour (none while the panel is
// missing from the scene, when gold names keep their colour).
class LeaderboardLinks {
  public:
    virtual std::optional<engine::Color> GoldColor() const = 0;

    static LeaderboardLinks*& Current();

  protected:
    ~LeaderboardLinks() = default;
};

// One row: an own-rank row or a list row.
class leadrbordObj : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::RtlText> record;
    engine::Ref<engine::RtlText> position;

    void SetUserLeaderBoard(const std::string& userId, const std::string& position,
                            const std::string& record);
    // Shows the user's display name (as text, never markup), gold while its gold name runs.
    void GetAccountInfoRequest(const backend::User& userId);
};

// The snap-back scroller of one list.
class ScrollSanpLeadrbord : public engine::Behaviour {
  public:
    static constexpr float kSnapHeight = 2.0f;  // world height the end rows snap back to

    engine::Ref<engine::RectTransform> ScrollPanel;
    engine::Ref<engine::GameObject> _firstRect;
    engine::Ref<engine::GameObject> _lastRect;
    float _distance = 0;
    bool isRunning = false;
    bool outRange = false;
    bool _isSet = false;

    void LastBtn(engine::GameObject* firstBtn, engine::GameObject* lastBtn);
    // Forgets the rows (they are being removed) until the next LastBtn.
    void Unset();
    void startDraging() { isRunning = true; }
    void endDraging() { isRunning = false; }
    // One easing step of the content's height towards `pos`.
    void LerpToTargetPosition(float pos);
    void FixedUpdate() override;
};

class leadrbord : public engine::Behaviour {
  public:
    enum class Board { All = 0, True = 1, Kick = 2, Weekly = 3, Daily = 4 };
    static constexpr int kBoardCount = 5;
    static constexpr int kListLimit = 50;
    static constexpr float kRowStep = 95.0f;

    std::string rowTemplate;  // name of the registered row template
    engine::Ref<engine::GameObject> allPage, weeklyPage, dailyPage, truePage, kickPage;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Transform> parent, parentWeekly, parentDaily, parentTrue, ParentKick;
    engine::Ref<leadrbordObj> myRankAll, myRankWeekly, myRankDaily, myRankTrue, myRankKick;
    bool _leadAllReceived = false, _leadWeeklyReceived = false, _leadDailyReceived = false,
         _leadTrueReceived = false, _leadKickReceived = false;
    bool _leadWeeklyShow = false, _leadDailyShow = false;
    engine::Ref<engine::RtlText> weeklyEndTime, dailyEndTime;
    engine::Ref<engine::GameObject> allOn, weeklyOn, dailyOn;
    engine::Ref<ScrollSanpLeadrbord> snapAll, snapWeekly, snapDaily, snapTrue, snapKick;
    float _timer = 0;
    double _timeWeeklyExpire = 0, _timeDailyExpire = 0;
    double startTime = 0;

    void DeActiveAll();
    void ShowAll();
    void ShowWeekly();
    void ShowDaily();

    // Own-rank steps.
    engine::Task<void> GetLeaderBoard();
    engine::Task<void> GetLeaderBoardTrue();
    engine::Task<void> GetLeaderBoardKick();
    engine::Task<void> GetMoneyWeekly();
    engine::Task<void> GetMoneyDaily();

    // List steps; the cursor plays no part.
    engine::Task<void> ShowGlobalLeaderboards(std::string cursor = {});
    engine::Task<void> ShowGlobalLeaderboardsTrue(std::string cursor = {});
    engine::Task<void> ShowGlobalLeaderboardsKick(std::string cursor = {});
    engine::Task<void> ShowMoneyWeekly(std::string cursor = {});
    engine::Task<void> ShowMoneyDaily(std::string cursor = {});

    // Listings: one page of the board, or none after a failure. The cursor is ignored.
    static engine::Task<std::optional<backend::LeaderboardRecordList>> GetGlobalLeaderboarsAsync(
        backend::Client& client, backend::Session session, int limit, std::string cursor = {});
    static engine::Task<std::optional<backend::LeaderboardRecordList>>
    GetGlobalLeaderboarsTrueAsync(backend::Client& client, backend::Session session, int limit,
                                  std::string cursor = {});
    static engine::Task<std::optional<backend::LeaderboardRecordList>>
    GetGlobalLeaderboarsKickAsync(backend::Client& client, backend::Session session, int limit,
                                  std::string cursor = {});
    static engine::Task<std::optional<backend::LeaderboardRecordList>> GetShowMoneyWeeklyAsync(
        backend::Client& client, backend::Session session, int limit, std::string cursor = {});
    static engine::Task<std::optional<backend::LeaderboardRecordList>> GetShowMoneyDailyAsync(
        backend::Client& client, backend::Session session, int limit, std::string cursor = {});

    // Fills.
    engine::Task<void> FillLeaderboard(std::vector<backend::LeaderboardRecord> records);
    engine::Task<void> FillLeaderboardTrue(std::vector<backend::LeaderboardRecord> records);
    engine::Task<void> FillLeaderboardKick(std::vector<backend::LeaderboardRecord> records);
    engine::Task<void> FillMoneyWeekly(std::vector<backend::LeaderboardRecord> records);
    engine::Task<void> FillMoneyDaily(std::vector<backend::LeaderboardRecord> records);

    // Shows a span as "dd:hh:mm:ss" (days two digits or more; a negative span as zero).
    static void SetPercentageOfUpdatingMeter(double timeing, engine::RtlText* timer);
    static std::string FormatRemaining(double timeing);

    // The countdown clock.
    void FixedUpdate() override;

    static const char* BoardId(Board board);

  private:
    struct BoardView {
        bool* received;
        bool* show;  // null: no countdown
        double* expire;
        engine::Ref<engine::Transform>* parent;
        engine::Ref<leadrbordObj>* myRank;
        engine::Ref<ScrollSanpLeadrbord>* snap;
        engine::Ref<engine::RtlText>* endTime;
    };
    BoardView View(Board board);
    static bool Timed(Board board) { return board == Board::Weekly || board == Board::Daily; }

    engine::Task<void> OwnRank(Board board);
    engine::Task<void> ListStep(Board board);
    static engine::Task<std::optional<backend::LeaderboardRecordList>> Listing(
        Board board, backend::Client& client, backend::Session session, int limit);
    engine::Task<void> Fill(Board board, std::vector<backend::LeaderboardRecord> records);
    void ResetBoard(Board board);
    // Own-rank steps between their start and their fill: a second tap of the board is ignored.
    std::array<bool, kBoardCount> running_{};
};

}  // namespace forest
