#pragma once
// The stand-in server's gift RPCs on its own clock (tests move it with AdvanceClock):
// "getDailyGift" ({"nowTime", "value": {"dailyCoin", "dailySpin", "dailyCoinVideo"}}, opening
// times in ms); "getDailyCoinReward" and "getDailyVideo" (credit the wallet's "gold" with the
// data set's "DialyReward" amounts as {"Gold"} text, the claimed reward opens again 24 h later
// (the video after the data set's wait); a claim that is not open is an RPC error);
// "getDailySpine" ({"reward": a JSON integer 1..8}: the prize is entry reward - 1 of the data
// set's "spineRewardFree", whatever the client thinks it is; {"Gold", "endTime"} with endTime
// the ms until the next free turn); "GetGift" ({"code"}: codes with an amount, a validity window
// and one use per player); "get7DailyGift" ({"nowTime", "value": {"day", "time"}}) and
// "get7DailyReward" (grants the due day: coins to the wallet, ten games of the day's suits or
// pets to "SuitInv"/"PetInv"; {"Error"} when no day is due).
// A new account starts from the data set's "getDailyGift" and "get7DailyGift" replies.
// Thread-safe: RPCs arrive on the server's IO threads.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "testkit/server/StandInServer.h"

namespace testkit {

class GiftHandlers {
  public:
    static constexpr std::int64_t kDayMs = 86'400'000;

    // Registers the gift RPCs on `server`; the data set from `dataDir` (default: the server's).
    explicit GiftHandlers(StandInServer& server, const std::string& dataDir = "");
    ~GiftHandlers();
    GiftHandlers(const GiftHandlers&) = delete;
    GiftHandlers& operator=(const GiftHandlers&) = delete;

    RpcReply Handle(const std::string& id, const std::string& userId, const std::string& payload);

    // A redeemable code: its coins and the server times (ms) it is valid between.
    struct Code {
        std::int64_t gold = 0;
        std::int64_t from = 0, until = 0;
    };
    void AddCode(const std::string& code, Code value);

  private:
    std::int64_t NowMs() const;
    nlohmann::json Timers(const std::string& userId);
    nlohmann::json Calendar(const std::string& userId);
    void Store(const std::string& userId, const char* key, const nlohmann::json& value);
    void Credit(const std::string& userId, std::int64_t gold);
    void AddGames(const std::string& userId, const char* collection, const std::string& item);

    RpcReply DailyGift(const std::string& userId);
    RpcReply ClaimCoins(const std::string& userId, const char* key, std::int64_t gold,
                        std::int64_t waitMs);
    RpcReply DailySpine(const std::string& userId, const std::string& payload);
    RpcReply GetGift(const std::string& userId, const std::string& payload);
    RpcReply SevenDay(const std::string& userId);
    RpcReply SevenDayReward(const std::string& userId);

    StandInServer& server_;
    nlohmann::json seedTimers_ = nlohmann::json::object(), seedCalendar_ = nlohmann::json::object();
    std::int64_t seedNow_ = 0;  // the "$now" the seeds were read against
    std::int64_t now_ = 0;      // the server time of the request being answered
    std::int64_t dailyReward_ = 0, videoReward_ = 0, videoWaitMs_ = kDayMs;
    std::vector<std::int64_t> spinPrizes_;
    std::map<std::string, Code> codes_;
    std::mutex mutex_;
};

}  // namespace testkit
