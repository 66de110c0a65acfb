// A purchase end to end over loopback: a pack button, the store stand-in, the server's check and
// grant, the wallet mirror, the consume, and what a lost reply, a cancel, a store failure, a
// repeated token and a bad token leave behind; the purchase token never reaches the log.
#include "shop/StoreIABEventListener.h"

#include <gtest/gtest.h>

#include <spdlog/sinks/ostream_sink.h>

#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CurancyManager.h"
#include "core/Loopback.h"
#include "engine/Log.h"
#include "items/VideoConfig.h"
#include "platform/Analytics.h"
#include "platform/StorePayment.h"
#include "shop/PaidSpin.h"
#include "shop/PriceHolder.h"
#include "shop/ShopConfig.h"
#include "testkit/server/LoadHandlers.h"
#include "testkit/server/PurchaseHandlers.h"

namespace forest {
namespace {

using nlohmann::json;
using platform::StorePayment;

// Everything the log receives while the test runs, debug lines included.
struct LogCapture {
    std::ostringstream out;
    spdlog::level::level_enum level = engine::log().level();
    LogCapture() {
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(out);
        sink->set_pattern("%v");
        engine::SetLogSink(sink);
        engine::log().set_level(spdlog::level::trace);
    }
    ~LogCapture() {
        engine::log().set_level(level);
        engine::SetLogSink(nullptr);
    }
};

struct Purchase : loopback::Loopback {
    testkit::PurchaseHandlers handlers{server};
    testkit::LoadHandlers lists{server};  // "list_all"
    CurancyManager* wallet = nullptr;
    VideoConfig* video = nullptr;
    StoreIABEventListener* store = nullptr;
    PriceHolder* button = nullptr;
    std::vector<StorePayment::Receipt> receipts;  // every success the store answered
    engine::EventToken receiptsToken;

    Purchase() {
        StorePayment::Reset();
        platform::Analytics::Clear();
        Connect();
        server.SetWallet(userId, R"({"gold":100,"ticket":0})");
        wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->coin = 100;
        video = engine::GameObject::Create("video")->AddComponent<VideoConfig>();
        NewStore();
        receiptsToken = StorePayment::PurchaseSucceeded().Add(
            [this](const StorePayment::Receipt& r) { receipts.push_back(r); });
        button = engine::GameObject::Create("row")->AddComponent<PriceHolder>();
        button->sku = "coin_pack3";
        button->price = 45000;
        button->packageName = "coin";
        button->adTraceId = "trace3";
    }
    ~Purchase() {
        StorePayment::PurchaseSucceeded().Remove(receiptsToken);
        StorePayment::Reset();
    }

    // The store listener of a fresh start of the app.
    void NewStore() {
        store = engine::GameObject::Create("store")->AddComponent<StoreIABEventListener>();
        store->successDialog = Panel("success");
        store->errorDialog = Panel("errorDialog");
        store->errorDialog2 = Panel("errorDialog2");
        store->particle = Panel("particle");
        StorePayment::SetAnswerDelay(0.5);
    }

    double ServerGold() const { return json::parse(server.WalletOf(userId)).value("gold", 0.0); }
    // Runs until the purchase path is done and the overlay is down.
    void Settle() {
        EXPECT_TRUE(h.RunUntil(
            [&] { return !store->PurchaseRunning() && !Shown(menu->loadingInMenu); }, 10));
        h.RunFor(0.2);
    }
    // A new login: the session's connection-success event, as after a restart of the app.
    void LoginAgain() {
        session->OnConnectionSuccess.Raise();
        EXPECT_TRUE(h.RunUntil([&] { return StorePayment::Unconsumed().empty(); }, 10));
        h.RunFor(0.2);
    }
};

TEST(PurchaseLoopbackTest, CoinPackIsGrantedMirroredConsumedOnceAndTagsTheNextLogin) {
    LogCapture log;
    Purchase p;
    p.session->ShopABVariant = "B";
    p.button->Buy();
    EXPECT_EQ(p.session->shopKey, "B");
    EXPECT_TRUE(Purchase::Shown(p.menu->loadingInMenu));
    EXPECT_TRUE(p.video->videoPlay);  // the store's screen keeps the connection
    p.Settle();
    EXPECT_EQ(p.ServerGold(), 700);
    EXPECT_EQ(p.wallet->coin, 700);
    EXPECT_TRUE(Purchase::Shown(p.store->successDialog));
    EXPECT_FALSE(p.video->videoPlay);
    EXPECT_EQ(StorePayment::Consumed(), std::vector<std::string>{"coin_pack3"});
    EXPECT_TRUE(StorePayment::Unconsumed().empty());
    EXPECT_EQ(p.handlers.Checks(), 1);

    // The server kept the pack: the next load's tag moves to the row after it.
    auto last = p.Await(p.session->RpcJson("list_all", R"({"collection":"last_coin_pack"})"));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]["customData"]["product"], "coin_pack3");
    auto* shop = engine::GameObject::Create("shop")->AddComponent<ShopConfig>();
    for (int r = 0; r < 4; ++r) {
        auto* row = engine::GameObject::Create("row")->AddComponent<PriceHolder>();
        row->tag = engine::GameObject::Create("tag");
        row->tag->SetActive(r == 0);
        shop->priceHolder.push_back(row);
    }
    p.session->nowTime = last[0]["customData"]["time"].get<double>() + 1000;
    shop->SetPackTag(last);
    EXPECT_TRUE(shop->priceHolder[3]->tag->activeSelf());
    EXPECT_FALSE(shop->priceHolder[0]->tag->activeSelf());

    // Neither the token nor the order id is ever written to the log.
    const std::string text = log.out.str();
    EXPECT_NE(text.find("coin_pack3"), std::string::npos);
    ASSERT_EQ(p.receipts.size(), 1u);
    EXPECT_EQ(text.find(p.receipts[0].token), std::string::npos);
    EXPECT_EQ(text.find(p.receipts[0].orderId), std::string::npos);
}

TEST(PurchaseLoopbackTest, CancelHidesTheOverlayAndChecksNothing) {
    Purchase p;
    StorePayment::SetOutcome(StorePayment::Outcome::Cancel);
    p.button->Buy();
    p.Settle();
    EXPECT_FALSE(Purchase::Shown(p.menu->error));
    EXPECT_FALSE(p.video->videoPlay);
    EXPECT_EQ(p.handlers.Checks(), 0);
    EXPECT_EQ(p.wallet->coin, 100);
}

TEST(PurchaseLoopbackTest, StoreFailureShowsTheErrorPanel) {
    Purchase p;
    StorePayment::SetOutcome(StorePayment::Outcome::Failure, "card declined");
    p.button->Buy();
    p.Settle();
    EXPECT_TRUE(Purchase::Shown(p.menu->error));
    EXPECT_EQ(p.handlers.Checks(), 0);
    EXPECT_FALSE(p.store->PurchaseRunning());
}

TEST(PurchaseLoopbackTest, LostCheckReplyKeepsThePurchaseAndTheNextLoginSettlesItOnce) {
    Purchase p;
    p.handlers.DropNextReply();
    p.button->Buy();
    p.Settle();
    EXPECT_TRUE(Purchase::Shown(p.menu->error));
    EXPECT_EQ(StorePayment::Unconsumed().size(), 1u);  // paid, so never dropped
    EXPECT_EQ(p.ServerGold(), 700);                    // the server did grant it
    EXPECT_EQ(p.wallet->coin, 100);

    // The store still owns it: buying it again is refused until it is consumed.
    p.menu->error->SetActive(false);
    p.button->Buy();
    p.Settle();
    EXPECT_TRUE(Purchase::Shown(p.menu->error));
    EXPECT_EQ(p.handlers.Checks(), 1);

    p.LoginAgain();
    EXPECT_EQ(p.handlers.Checks(), 2);
    EXPECT_EQ(p.ServerGold(), 700);  // granted once on the server
    EXPECT_EQ(StorePayment::Consumed(), std::vector<std::string>{"coin_pack3"});
    p.LoginAgain();
    EXPECT_EQ(p.handlers.Checks(), 2);
}

TEST(PurchaseLoopbackTest, PurchaseTheAppNeverHeardOfIsGrantedAfterTheRestart) {
    Purchase p;
    StorePayment::SetOutcome(StorePayment::Outcome::Silent);
    p.button->Buy();  // paid, and the app is killed while the store's screen is up
    engine::Object::Destroy(p.store->gameObject());
    p.h.RunFrame();
    p.NewStore();
    p.LoginAgain();
    EXPECT_EQ(p.ServerGold(), 700);
    EXPECT_EQ(p.wallet->coin, 700);
    EXPECT_EQ(p.handlers.Checks(), 1);
    EXPECT_FALSE(Purchase::Shown(p.menu->loadingInMenu));
}

TEST(PurchaseLoopbackTest, SameTokenTwiceIsConsumedWithoutASecondCredit) {
    Purchase p;
    p.button->Buy();
    p.Settle();
    ASSERT_EQ(p.receipts.size(), 1u);
    ASSERT_EQ(p.wallet->coin, 700);
    const std::string check = json{
        {"sku", "coin_pack3"},
        {"token", p.receipts[0].token},
        {"market", "CafeBazaar"}}.dump();
    auto reply =
        p.Await(p.session->Client().RpcAsync(*p.session->Session, "validatePurchase", check));
    EXPECT_EQ(json::parse(reply.payload), (json{{"consum", "consum"}}));
    p.store->CallBackBuyMoney(reply.payload, "coin_pack3", p.receipts[0].token, "CafeBazaar");
    p.h.RunFor(2);
    EXPECT_EQ(p.wallet->coin, 700);
    EXPECT_EQ(p.ServerGold(), 700);
}

TEST(PurchaseLoopbackTest, BadTokenShowsTheRefusalAndRecordsTheServerError) {
    Purchase p;
    p.button->Buy();
    for (const auto& owned : StorePayment::Unconsumed()) p.handlers.MarkBad(owned.token);
    p.Settle();
    EXPECT_TRUE(Purchase::Shown(p.store->errorDialog));
    EXPECT_FALSE(Purchase::Shown(p.store->successDialog));
    EXPECT_EQ(p.ServerGold(), 100);
    EXPECT_EQ(p.wallet->coin, 100);
    EXPECT_EQ(platform::Analytics::Events(),
              std::vector<std::string>{"buyCafeBazaar:packcoin_pack3:errorServer"});
}

TEST(PurchaseLoopbackTest, PaidSpinSendsItsSegmentAndTurnsTheWheel) {
    Purchase p;
    SpinWheelRecorder wheel;
    p.store->spin = &wheel;
    p.store->StartPurchase("spiner", 15000, StoreIABEventListener::kSpinPackage, "spinTrace",
                           json{{"prize", 4}});
    p.Settle();
    EXPECT_EQ(wheel.spins, std::vector<int>{800});
    EXPECT_EQ(p.ServerGold(), 900);
    EXPECT_EQ(StorePayment::Consumed(), std::vector<std::string>{"spiner"});
}

TEST(PurchaseLoopbackTest, LoginChecksEveryUnconsumedPurchaseOneAtATime) {
    Purchase p;
    StorePayment::SetOutcome(StorePayment::Outcome::Silent);
    for (const char* sku : {"coin_pack1", "ticket_pack1", "coin_pack2"}) {
        StorePayment::Purchase(sku, json{{"packageName", "coin"}, {"price", 1000}}.dump());
    }
    p.LoginAgain();
    EXPECT_EQ(p.handlers.Checks(), 3);
    EXPECT_EQ(p.ServerGold(), 450);
    EXPECT_EQ(p.wallet->coin, 450);
    EXPECT_EQ(p.wallet->ticket, 5);
    EXPECT_EQ(StorePayment::Consumed(),
              (std::vector<std::string>{"coin_pack1", "ticket_pack1", "coin_pack2"}));
}

}  // namespace
}  // namespace forest
