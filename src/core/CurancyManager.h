#pragma once
// The wallet: the client's mirror of the coins and tickets the server keeps. Installed once per
// scene from the account's wallet after login, then changed locally when another part reports a
// server-side credit or charge. Credits fly and count up; every change is reported to analytics.
// Owed offline-game fees are settled with the server from here. Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "core/RewardBurst.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Vector3.h"

namespace forest {

class CurancyManager : public engine::Singleton<CurancyManager> {
  public:
    engine::Ref<engine::RtlText> goldText;
    engine::Ref<engine::RtlText> ticketText;
    std::vector<engine::Ref<engine::RtlText>> goldTextInGame;
    double coin = 0;
    double ticket = 0;
    engine::Ref<engine::Animation> animGold, animTicket;
    engine::Ref<RewardBurst> goldParticle, ticketParticle;
    engine::Ref<engine::GameObject> noCurrency, noTicket;

    // The fee the server charges per unpaid offline game.
    static constexpr int kOfflineFee = 50;

    void SetCurancy(double gold, double tickets);
    bool CheckWallet(double price);
    bool CheckWalletTicket(double price);
    void AddCurancy(double valueChange, const std::string& itemType, const std::string& itemId,
                    engine::Vector3 pos);
    void AddTicket(double valueChange, const std::string& itemType, const std::string& itemId,
                   engine::Vector3 pos);
    void SubCurancy(double valueChange, const std::string& itemType, const std::string& itemId);
    void SubTicket(double valueChange, const std::string& itemType, const std::string& itemId);
    void BackToGame();
    void Anim(bool gold);
    void AnimTicket(bool tickets);
    // Settles the owed offline fees; at most one settlement runs at a time (a second call while
    // one runs gets the running one).
    engine::Task<void> DecCoinAll();

    // A balance as the bars show it: plain digits, no grouping, up to 15 significant digits in
    // the shortest form ("1202.2", "1600").
    static std::string Amount(double value);

  private:
    engine::Routine CountUp(double from, double valueChange, double to, bool gold);
    engine::Task<void> RunDecCoinAll();
    void WriteCoin();
    void WriteTicket();

    std::optional<engine::Task<void>> settling_;
};

}  // namespace forest
