/*
 * Holds the coin and ticket balances and keeps their labels up to date; credits and charges also
 * go to analytics. SetCurancy installs the server's balances and starts a settlement when offline
 * games are owed. Credits change the balance first and let CountUp bring the label after it, while
 * charges rewrite the label at once. DecCoinAll shares one running settlement through settling_,
 * and RunDecCoinAll takes the fee through SubCurancy only after the server answers "ok".
 */
#include "core/CurancyManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "core/GamePorts.h"
#include "core/NakamaSessionManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/Analytics.h"

namespace forest {

namespace {

constexpr double kCountStep = 0.3;  // seconds between two running values

void Write(const engine::Ref<engine::RtlText>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Shine(const engine::Ref<engine::Animation>& anim) {
    if (!anim) return;
    anim->Stop();
    anim->Play();
}

void Report(bool earn, const std::string& currency, double valueChange, const std::string& itemType,
            const std::string& itemId) {
    // A zero or negative amount skips the resource event but still reaches the currency log. Both
    // casts drop the fraction, so 2.7 is reported as 2.
    if (valueChange > 0) {
        platform::Analytics::NewResourceEvent(
            earn ? platform::ResourceFlow::Source : platform::ResourceFlow::Sink, currency,
            static_cast<int>(valueChange), itemType, itemId);
    }
    platform::Analytics::LogCurrencyEvent(earn, currency, static_cast<std::int64_t>(valueChange),
                                          itemId);
}

}  // namespace

std::string CurancyManager::Amount(double value) {
    char buffer[40];
    // Fifteen digits hide binary rounding noise, so 1202.2 prints as "1202.2". From 1e15 up the
    // format switches to an exponent, which keeps the text well within the buffer.
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

void CurancyManager::WriteCoin() {
    const std::string text = Amount(coin);
    Write(goldText, text);
    for (const auto& label : goldTextInGame) Write(label, text);
}

void CurancyManager::WriteTicket() {
    Write(ticketText, Amount(ticket));
}

void CurancyManager::SetCurancy(double gold, double tickets) {
    coin = gold;
    ticket = tickets;
    WriteCoin();
    WriteTicket();
    // The server's balance already holds a prize it paid: crediting it again here would show it
    // twice.
    if (engine::Prefs::GetInt("coinReward", 0) != 0) engine::Prefs::SetInt("coinReward", 0);
    // Only whole coins are saved: 1202.2 becomes 1202.
    engine::Prefs::SetInt("MyG", static_cast<int>(gold));
    if (engine::Prefs::GetInt("OfflineM", 0) >= 1) engine::Forget(DecCoinAll());
}

bool CurancyManager::CheckWallet(double price) {
    if (coin >= price) return true;
    if (noCurrency) noCurrency->SetActive(true);
    return false;
}

bool CurancyManager::CheckWalletTicket(double price) {
    if (ticket >= price) return true;
    if (noTicket) noTicket->SetActive(true);
    return false;
}

void CurancyManager::AddCurancy(double valueChange, const std::string& itemType,
                                const std::string& itemId, engine::Vector3 pos) {
    if (goldParticle) goldParticle->StartParticle(pos);
    // The balance rises at once, so CheckWallet already counts the credit while the label is still
    // running. The end value is copied because coin may change again during the count.
    coin += valueChange;
    const double to = coin;
    StartCoroutine(CountUp(to - valueChange, valueChange, to, true));
    Report(true, "Coin", valueChange, itemType, itemId);
}

void CurancyManager::AddTicket(double valueChange, const std::string& itemType,
                               const std::string& itemId, engine::Vector3 pos) {
    if (ticketParticle) ticketParticle->StartParticle(pos);
    ticket += valueChange;
    const double to = ticket;
    StartCoroutine(CountUp(to - valueChange, valueChange, to, false));
    Report(true, "Ticket", valueChange, itemType, itemId);
}

void CurancyManager::SubCurancy(double valueChange, const std::string& itemType,
                                const std::string& itemId) {
    coin -= valueChange;
    WriteCoin();
    Report(false, "Coin", valueChange, itemType, itemId);
}

void CurancyManager::SubTicket(double valueChange, const std::string& itemType,
                               const std::string& itemId) {
    ticket -= valueChange;
    WriteTicket();
    Report(false, "Ticket", valueChange, itemType, itemId);
}

// Credits up to 10 count in ones, larger ones in ten steps: 25 coins on 100 show 102.5, 105 and so
// on to 125 in about three seconds. For large credits the `running <= to` test keeps a rounding
// overshoot off the label. A zero or negative change skips the loop. The last write shows the
// current balance, not `to`, so overlapping credits and charges still end on the right figure.
engine::Routine CurancyManager::CountUp(double from, double valueChange, double to, bool gold) {
    const auto& label = gold ? goldText : ticketText;
    const auto& anim = gold ? animGold : animTicket;
    const bool smallStep = valueChange <= 10;
    const double step = smallStep ? 1.0 : valueChange / 10;
    double running = from;
    while (running < to) {
        running += step;
        Shine(anim);
        if (smallStep || running <= to) Write(label, Amount(running));
        co_await engine::WaitForSeconds(kCountStep);
    }
    if (gold) {
        WriteCoin();
    } else {
        WriteTicket();
    }
    if (anim) anim->Stop();
}

void CurancyManager::BackToGame() {
    const int reward = engine::Prefs::GetInt("coinReward", 0);
    if (reward == 0) return;
    AddCurancy(reward, "gameReward", engine::Prefs::GetString("cityReward", ""),
               engine::Vector3::zero());
    // Clearing the reward after the credit makes a second call return early.
    engine::Prefs::SetInt("coinReward", 0);
}

void CurancyManager::Anim(bool gold) {
    if (gold) Shine(animGold);
}

void CurancyManager::AnimTicket(bool tickets) {
    if (tickets) Shine(animTicket);
}

engine::Task<void> CurancyManager::DecCoinAll() {
    // The stored task is handed out until it completes; after that a new call starts a fresh
    // settlement.
    if (settling_ && !settling_->IsCompleted()) return *settling_;
    settling_ = RunDecCoinAll();
    engine::Forget(*settling_);
    return *settling_;
}

engine::Task<void> CurancyManager::RunDecCoinAll() {
    auto* menu = GamePorts::Menu();
    if (menu) menu->ShowLoading();
    // The fee is for the games the server is told about: games added while the call is out stay
    // owed for the next settlement.
    const int owed = engine::Prefs::GetInt("OfflineM", 0);
    bool failed = false;
    try {
        auto* session = NakamaSessionManager::Instance();
        if (!session) throw std::runtime_error("no session manager");
        if (!session->IsConnected()) co_await session->AuthenticateAsyncAgain();
        if (!session->Session) throw std::runtime_error("no session");
        const std::string payload = nlohmann::json{{"sum", owed}}.dump();
        auto reply = co_await session->Client().RpcAsync(*session->Session, "DecCoinAll", payload);
        auto parsed = nlohmann::json::parse(reply.payload);
        const auto status = parsed.is_object() ? parsed.find("status") : parsed.end();
        if (status != parsed.end() && status->is_string() && *status == "ok") {
            SubCurancy(static_cast<double>(kOfflineFee) * owed, "OfflineGame", "OfflineGame");
            // The count is read again because games may have been added during the call: with 3
            // owed and 4 now stored, 150 coins are charged and 1 game stays owed.
            const int now = engine::Prefs::GetInt("OfflineM", 0);
            engine::Prefs::SetInt("OfflineM", now > owed ? now - owed : 0);
        } else {
            // A refusal leaves the balance and OfflineM untouched and is only logged, whereas an
            // exception also shows the error screen.
            engine::log().warn("DecCoinAll refused: {}", reply.payload);
        }
    } catch (const std::exception& e) {
        engine::log().error("DecCoinAll failed: {}", e.what());
        failed = true;
    }
    // The menu is fetched again because the earlier pointer may be stale after the awaits.
    menu = GamePorts::Menu();
    if (menu) {
        menu->HideLoading();
        if (failed) menu->ShowError();
    }
}

}  // namespace forest
