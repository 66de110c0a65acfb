/*
 * Plays the store's side of a purchase from one process-wide State. Purchase checks ownership,
 * then the configured outcome, and only a paid purchase enters the owned list; Consume takes it
 * out again. Both rewrite the purchase file after such a change and before they queue the answer,
 * so a listener finds the list already updated. State has no lock, which is why everything must
 * stay on the main thread.
 */
#include "platform/StorePayment.h"

#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Timer.h"

namespace platform {
namespace {

struct State {
    std::string market;
    StorePayment::Outcome outcome = StorePayment::Outcome::Success;
    std::string message = "payment failed";
    double delay = 0;
    std::string file;
    std::vector<StorePayment::Receipt> owned;
    std::vector<std::string> consumed;
    int purchases = 0;
    unsigned serial = 0;
};

// Built on first use, so it is ready even for a call made during static initialization.
State& S() {
    static State state;
    return state;
}

std::string RandomHex(std::size_t n) {
    static std::mt19937_64 rng{std::random_device{}()};
    static const char* kDigits = "0123456789abcdef";
    std::string out(n, '0');
    for (auto& c : out) c = kDigits[rng() % 16];
    return out;
}

// Writes the whole owned list over the old file; without a file name the list lives in memory
// only. Consumed ids and the counters are not saved.
void Save() {
    if (S().file.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& p : S().owned) {
        list.push_back(
            {{"sku", p.sku}, {"token", p.token}, {"orderId", p.orderId}, {"payload", p.payload}});
    }
    std::ofstream out(S().file, std::ios::trunc);
    out << list.dump();
    if (!out) engine::log().warn("store: cannot write its purchase file");
}

// Replaces the owned list rather than merging into it. A file that cannot be opened gives an empty
// list without a warning, which covers the first run.
void Load() {
    S().owned.clear();
    std::ifstream in(S().file);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    const auto list = nlohmann::json::parse(text.str(), nullptr, false);
    if (!list.is_array()) {
        engine::log().warn("store: purchase file unreadable; starting empty");
        return;
    }
    for (const auto& p : list) {
        // Entries that are not objects are skipped, because value() throws on them; missing fields
        // become empty strings.
        if (!p.is_object()) continue;
        S().owned.push_back({p.value("sku", ""), p.value("token", ""), p.value("orderId", ""),
                             p.value("payload", "")});
    }
}

// After the answer delay, on the main thread.
void Answer(std::function<void()> raise) {
    const double delay = S().delay;
    // The delay is read at the time of the call, so a later SetAnswerDelay does not move an answer
    // already queued. Even a zero delay goes through the queue. The lambda is mutable so that
    // raise can be moved on to the timer.
    engine::MainThread::Post([delay, raise = std::move(raise)]() mutable {
        if (delay <= 0) {
            raise();
        } else {
            engine::Timer::After(delay, std::move(raise));
        }
    });
}

}  // namespace

void StorePayment::Init(const std::string& market) {
    S().market = market;
}

void StorePayment::Purchase(const std::string& sku, const std::string& payload) {
    State& s = S();
    // Counts every attempt, including refused and cancelled ones.
    ++s.purchases;
    for (const auto& p : s.owned) {
        // Ownership is tested before the outcome, so a product already held fails as "already
        // owned" even when the outcome is set to Cancel.
        if (p.sku == sku) {
            Answer([] { PurchaseFailed().Raise(kAlreadyOwned); });
            return;
        }
    }
    if (s.outcome == Outcome::Cancel) {
        Answer([] { PurchaseCancelled().Raise(); });
        return;
    }
    if (s.outcome == Outcome::Failure) {
        Answer([message = s.message] { PurchaseFailed().Raise(message); });
        return;
    }
    // Paid: the store holds it from now on, whether or not the app hears of it.
    StorePayment::Receipt bought{
        sku, RandomHex(32), "order." + std::to_string(++s.serial) + "." + RandomHex(8), payload};
    s.owned.push_back(bought);
    // Saved before the answer is queued. A Silent outcome stops here: no event is raised, but the
    // product shows in Unconsumed and a second Purchase of it answers "already owned".
    Save();
    if (s.outcome == Outcome::Success) Answer([bought] { PurchaseSucceeded().Raise(bought); });
}

void StorePayment::Consume(const std::string& sku, const std::string& /*market*/) {
    State& s = S();
    for (auto it = s.owned.begin(); it != s.owned.end(); ++it) {
        if (it->sku != sku) continue;
        // The erase invalidates the iterator, so the loop must be left by the return below. Only
        // this one receipt is removed.
        s.owned.erase(it);
        s.consumed.push_back(sku);
        Save();
        Answer([sku] { ConsumeSucceeded().Raise(sku); });
        return;
    }
    // No event is raised in this case, so a caller waiting for ConsumeSucceeded gets no answer.
    engine::log().warn("store: consume of {}, which is not owned", sku);
}

std::vector<StorePayment::Receipt> StorePayment::Unconsumed() {
    return S().owned;
}

engine::Event<const StorePayment::Receipt&>& StorePayment::PurchaseSucceeded() {
    static engine::Event<const Receipt&> event;
    return event;
}
engine::Event<>& StorePayment::PurchaseCancelled() {
    static engine::Event<> event;
    return event;
}
engine::Event<const std::string&>& StorePayment::PurchaseFailed() {
    static engine::Event<const std::string&> event;
    return event;
}
engine::Event<const std::string&>& StorePayment::ConsumeSucceeded() {
    static engine::Event<const std::string&> event;
    return event;
}

// Leaving out the message puts the default text back, replacing one set earlier.
void StorePayment::SetOutcome(Outcome outcome, std::string message) {
    S().outcome = outcome;
    S().message = std::move(message);
}

void StorePayment::SetAnswerDelay(double seconds) {
    S().delay = seconds;
}

void StorePayment::SetStoreFile(std::string path) {
    S().file = std::move(path);
    // Purchases held in memory are dropped in favour of the file's content.
    Load();
}

std::string StorePayment::Market() {
    return S().market;
}

int StorePayment::PurchaseCount() {
    return S().purchases;
}

std::vector<std::string> StorePayment::Consumed() {
    return S().consumed;
}

// Also forgets the file name, so the file on disk keeps its content and is no longer written.
// Subscribers and answers already queued are outside State and stay.
void StorePayment::Reset() {
    S() = State{};
}

const engine::SettingKey<std::string> kStorePurchaseSetting{"store.purchase", "success"};
const engine::SettingKey<double> kStoreDelaySetting{"store.delay", 1.0};
const engine::SettingKey<std::string> kStoreFileSetting{"store.purchases", ""};

void ApplyStoreSettings(const engine::Settings& settings) {
    const std::string outcome = settings.Get(kStorePurchaseSetting);
    if (outcome == "success") {
        StorePayment::SetOutcome(StorePayment::Outcome::Success);
    } else if (outcome == "cancel") {
        StorePayment::SetOutcome(StorePayment::Outcome::Cancel);
    } else if (outcome == "fail") {
        StorePayment::SetOutcome(StorePayment::Outcome::Failure);
    } else if (outcome == "silent") {
        StorePayment::SetOutcome(StorePayment::Outcome::Silent);
    } else {
        // The previous outcome stays in force; the delay and file below are still applied.
        engine::log().warn(
            "Settings: \"store.purchase\" must be success, cancel, fail or silent; "
            "\"{}\" ignored",
            outcome);
    }
    StorePayment::SetAnswerDelay(settings.Get(kStoreDelaySetting));
    const std::string file = settings.Get(kStoreFileSetting);
    // Applying the same settings twice does not read the file again. An empty name keeps the
    // current file instead of detaching it.
    if (!file.empty() && file != S().file) StorePayment::SetStoreFile(file);
}

}  // namespace platform
