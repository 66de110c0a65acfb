// The store stand-in as the purchase path meets it: answers arrive through the main-thread
// queue, a bought product is owned until consumed, unconsumed purchases outlive a restart
// through the purchase file, and the run's settings script the answers.
#include "platform/StorePayment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/MainThread.h"
#include "engine/Settings.h"
#include "testkit/Harness.h"

namespace platform {
namespace {

// Records the three kinds of store answer in one list, so a test can check their order across
// events as well as their text.
struct Answers {
    testkit::Harness h;
    std::vector<std::string> seen;
    // Kept for the destructor: the handlers capture `this` and must be removed before the fixture
    // goes away.
    engine::EventToken ok, cancel, fail;

    Answers() {
        // The store's state is static and shared by all tests in the process, so each one starts
        // and ends with a reset.
        StorePayment::Reset();
        ok = StorePayment::PurchaseSucceeded().Add(
            [this](const StorePayment::Receipt& r) { seen.push_back("ok " + r.sku); });
        cancel = StorePayment::PurchaseCancelled().Add([this] { seen.push_back("cancel"); });
        fail = StorePayment::PurchaseFailed().Add(
            [this](const std::string& m) { seen.push_back("fail " + m); });
    }
    ~Answers() {
        StorePayment::PurchaseSucceeded().Remove(ok);
        StorePayment::PurchaseCancelled().Remove(cancel);
        StorePayment::PurchaseFailed().Remove(fail);
        StorePayment::Reset();
    }
};

// 0.9 seconds is short of the delay of 1.0, and the further 0.2 passes it. The first check shows
// that `Purchase` does not answer from inside the call.
TEST(StorePaymentTest, AnswersComeOnTheMainThreadAfterTheDelay) {
    Answers a;
    StorePayment::SetAnswerDelay(1.0);
    StorePayment::Purchase("coin_pack1", "{}");
    EXPECT_TRUE(a.seen.empty());
    a.h.RunFor(0.9);
    EXPECT_TRUE(a.seen.empty());
    a.h.RunFor(0.2);
    EXPECT_EQ(a.seen, std::vector<std::string>{"ok coin_pack1"});
}

TEST(StorePaymentTest, BoughtIsOwnedUntilConsumed) {
    Answers a;
    StorePayment::Purchase("coin_pack1", "{\"price\":1}");
    // Same product before the first is consumed, so it is refused with "already owned".
    StorePayment::Purchase("coin_pack1", "{}");
    a.h.RunFrames(2);
    EXPECT_EQ(a.seen, (std::vector<std::string>{"ok coin_pack1", "fail already owned"}));
    ASSERT_EQ(StorePayment::Unconsumed().size(), 1u);
    // A copy, not a reference, because the list changes below and the old token is compared at the
    // end.
    const auto receipt = StorePayment::Unconsumed()[0];
    // The payload of the first purchase; the refused second one, sent with "{}", has not replaced
    // it.
    EXPECT_EQ(receipt.payload, "{\"price\":1}");
    EXPECT_FALSE(receipt.token.empty());
    EXPECT_FALSE(receipt.orderId.empty());
    StorePayment::Consume("coin_pack1", "CafeBazaar");
    StorePayment::Purchase("coin_pack1", "{}");
    a.h.RunFrames(2);
    EXPECT_EQ(a.seen.back(), "ok coin_pack1");
    // Buying again after a consume gives a new token, which lets the server tell it from a repeat
    // of the old purchase.
    EXPECT_NE(StorePayment::Unconsumed()[0].token, receipt.token);
}

// No frame runs between the three calls, yet each gets its own outcome, so the outcome is fixed
// when `Purchase` is called and not when the answer arrives.
TEST(StorePaymentTest, CancelAndFailureLeaveNothingOwnedAndSilentPaysWithoutAnswer) {
    Answers a;
    StorePayment::SetOutcome(StorePayment::Outcome::Cancel);
    StorePayment::Purchase("coin_pack1", "{}");
    StorePayment::SetOutcome(StorePayment::Outcome::Failure, "declined");
    StorePayment::Purchase("coin_pack2", "{}");
    StorePayment::SetOutcome(StorePayment::Outcome::Silent);
    StorePayment::Purchase("coin_pack3", "{}");
    a.h.RunFrames(2);
    EXPECT_EQ(a.seen, (std::vector<std::string>{"cancel", "fail declined"}));
    // Only the silent purchase is owned: it was paid for, though no event reported it.
    ASSERT_EQ(StorePayment::Unconsumed().size(), 1u);
    EXPECT_EQ(StorePayment::Unconsumed()[0].sku, "coin_pack3");
}

TEST(StorePaymentTest, UnconsumedPurchasesOutliveARestart) {
    Answers a;
    // The process id in the name keeps test processes running side by side off each other's file.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("forest_store_purchases_" + std::to_string(::getpid()) + ".json"))
                                 .string();
    // Clears a file left by an earlier run that had the same process id.
    std::remove(file.c_str());
    StorePayment::SetStoreFile(file);
    StorePayment::Purchase("coin_pack1", "{}");
    StorePayment::Purchase("coin_pack2", "{}");
    // Consumed before the restart, so coin_pack1 must not come back from the file.
    StorePayment::Consume("coin_pack1", "CafeBazaar");
    const auto before = StorePayment::Unconsumed();

    StorePayment::Reset();  // the app starts again
    // The file has to be named again after the reset, before the purchases are read.
    StorePayment::SetStoreFile(file);
    const auto after = StorePayment::Unconsumed();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].sku, "coin_pack2");
    // The token has to survive unchanged, because the server recognises a repeated purchase by it.
    EXPECT_EQ(after[0].token, before[0].token);
    std::remove(file.c_str());
}

TEST(StorePaymentTest, SettingsScriptTheAnswers) {
    Answers a;
    engine::Settings settings;
    settings.Set(kStorePurchaseSetting, "cancel");
    settings.Set(kStoreDelaySetting, 0.0);
    // Changing a setting has no effect on the store until it is applied, hence the second call
    // after the invalid value.
    ApplyStoreSettings(settings);
    StorePayment::Purchase("coin_pack1", "{}");
    settings.Set(kStorePurchaseSetting, "sometimes");  // ignored: the last valid one stays
    ApplyStoreSettings(settings);
    StorePayment::Purchase("coin_pack1", "{}");
    a.h.RunFrames(2);
    EXPECT_EQ(a.seen, (std::vector<std::string>{"cancel", "cancel"}));
}

}  // namespace
}  // namespace platform
