// VIP packs and promotions end to end over loopback with the store stand-in: the catalogue from
// the server, a pack bought (items for good, typed chat, one consume, owned again after a
// restart from the "Vip" list), a limited promotion bought twice, and a cancelled purchase.
#include "shop/VipHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes/VipScreens.h"
#include "core/CurancyManager.h"
#include "core/Loopback.h"
#include "engine/AssetCatalogue.h"
#include "items/DiceManager.h"
#include "items/PetManager.h"
#include "items/SuitManager.h"
#include "items/VideoConfig.h"
#include "platform/StorePayment.h"
#include "shop/PromotionManager.h"
#include "shop/StoreIABEventListener.h"
#include "shop/VipPorts.h"
#include "testkit/server/LoadHandlers.h"
#include "testkit/server/PurchaseHandlers.h"
#include "testkit/server/VipHandlers.h"

namespace forest {
namespace {

using nlohmann::json;
using platform::StorePayment;

// Each test builds one Offers: a loopback client and server, the scene parts a purchase touches,
// and the fixed replies as the server's data. `purchases` must stay declared before `offers`,
// which is constructed from it. The raw pointers refer to scene components the constructor adds.
struct Offers : loopback::Loopback {
    testkit::PurchaseHandlers purchases{server};
    testkit::VipHandlers offers{server, purchases};
    testkit::LoadHandlers lists{server};  // "list_all"
    // Copied before the constructor replaces `typeStatus`, so the destructor can put the ports
    // back. The replacement captures `this` and must not stay in place once the fixture is gone.
    VipPorts saved = VipPorts::Current();
    std::vector<bool> typeStatus;
    CurancyManager* wallet = nullptr;
    StoreIABEventListener* store = nullptr;
    DiceManager* dices = nullptr;
    PetManager* pets = nullptr;
    SuitManager* suits = nullptr;
    VipHandler* vips = nullptr;
    PromotionManager* promotions = nullptr;

    Offers() {
        StorePayment::Reset();
        server.LoadDataSet(std::string(FOREST_ASSETS_DIR) + "/devserver");  // the fixed replies
        Connect();
        // Server and client start from the same 100 coins, so the totals in the tests are 100 plus
        // what the purchase paid.
        server.SetWallet(userId, R"({"gold":100,"ticket":0})");
        using engine::GameObject;
        wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->coin = 100;
        GameObject::Create("video")->AddComponent<VideoConfig>();
        store = GameObject::Create("store")->AddComponent<StoreIABEventListener>();
        for (auto* panel :
             {&store->successDialog, &store->errorDialog, &store->errorDialog2, &store->particle})
            *panel = Panel("panel");
        // With an answer half a second late, Buy returns while the purchase is still running, so
        // the tests have to call Settle before they check a grant.
        StorePayment::SetAnswerDelay(0.5);
        dices = GameObject::Create("dices")->AddComponent<DiceManager>();
        pets = GameObject::Create("pets")->AddComponent<PetManager>();
        suits = GameObject::Create("suits")->AddComponent<SuitManager>();
        // Grants find their items by name, so these cards need the names that the tests look up
        // after a purchase.
        for (const char* name : {"Dice8", "Dice9"}) {
            auto* card = GameObject::Create(name)->AddComponent<Item>();
            card->diceName = name;
            dices->dices.emplace_back(card);
        }
        for (const char* name : {"Pet5", "Pet6"}) {
            auto* card = GameObject::Create(name)->AddComponent<PetItem>();
            card->petName = name;
            pets->pets.emplace_back(card);
        }
        auto* suit = GameObject::Create("BoyKing")->AddComponent<SuitItem>();
        suit->itemName = "BoyKing";
        suits->suits.emplace_back(suit);
        VipPorts::Current().typeStatus = [this](bool on) { typeStatus.push_back(on); };
        NewVipList();
        promotions = GameObject::Create("promotions")->AddComponent<PromotionManager>();
        for (auto* part :
             {&promotions->backGround, &promotions->iconMenu, &promotions->parentPromotion,
              &promotions->snapParent, &promotions->buyBefore, &promotions->starterPackIcon})
            *part = Panel("area");
    }
    ~Offers() {
        VipPorts::Current() = saved;
        StorePayment::Reset();
    }

    // The VIP list of a fresh start: one pack, "vip1", with its pop-up copy.
    void NewVipList() {
        // On the first call there is no list to destroy. On later calls the frame lets the old
        // handler go before its successor is created.
        if (vips) engine::Object::Destroy(vips->gameObject());
        h.RunFrame();
        vips = engine::GameObject::Create("vips")->AddComponent<VipHandler>();
        auto* pack = engine::GameObject::Create("vip1")->AddComponent<VipPack>();
        pack->vipName = "vip1";
        pack->soldOut = Panel("soldOut");
        pack->popUp = engine::GameObject::Create("vip1-copy")->AddComponent<VipPack>();
        pack->popUp->vipName = "vip1";
        vips->vip.emplace_back(pack);
    }
    // Looks the pack up in the current list each time. A pointer kept across NewVipList would
    // still mean the old pack.
    VipPack* Pack() const { return vips->vip[0].TryGet(); }
    json Rpc(const std::string& id, const std::string& payload = {}) {
        return Await(session->RpcJson(id, payload));
    }
    // Waits up to ten virtual seconds until the store is idle and the overlay is hidden, which
    // covers bought and cancelled purchases alike. A timeout fails the expectation but lets the
    // test go on.
    void Settle() {
        EXPECT_TRUE(h.RunUntil(
            [&] { return !store->PurchaseRunning() && !Shown(menu->loadingInMenu); }, 10));
        h.RunFor(2.0);  // the grant's panel and bonus coins
    }
};

TEST(OfferLoopbackTest, ABoughtVipPackGivesItsItemsForGoodAndIsOwnedAgainAfterARestart) {
    Offers o;
    o.vips->SetVipPack(o.Rpc("getVipResource"));
    o.h.RunFrames(3);
    // The pack gets its sku from the server's reply. Without it the purchase below would mean
    // nothing, so the test stops here.
    ASSERT_EQ(o.Pack()->sku1, "vip1_1");
    o.Pack()->BuyPack();
    o.Settle();
    EXPECT_TRUE(o.Pack()->packBuy);
    EXPECT_TRUE(o.Pack()->popUp->packBuy);
    // A count of -1 means owned for good, not a number of uses left.
    EXPECT_EQ(o.dices->Find("Dice8")->muSumInt, -1);
    EXPECT_EQ(o.pets->Find("Pet5")->muSumInt, -1);
    EXPECT_EQ(o.suits->Find("BoyKing")->muSumInt, -1);
    EXPECT_EQ(o.typeStatus, std::vector<bool>{true});
    EXPECT_EQ(StorePayment::Consumed(), std::vector<std::string>{"vip1_1"});
    // 100 coins from the start plus 5000 from the pack.
    EXPECT_EQ(o.wallet->coin, 5100);

    o.NewVipList();
    // The new pack starts unowned, so the ownership seen below can come only from the server's
    // "Vip" list.
    EXPECT_FALSE(o.Pack()->packBuy);
    // SetVip takes the server time in milliseconds while NowUnix gives seconds, hence the factor
    // of 1000.
    o.vips->SetVip(o.Rpc("list_all", R"({"collection":"Vip"})"),
                   static_cast<double>(o.server.NowUnix()) * 1000);
    EXPECT_TRUE(o.Pack()->packBuy);
    EXPECT_EQ(o.Pack()->valueSetBuyed, 1);
}

TEST(OfferLoopbackTest, ALimitedPromotionSellsOnceThenShowsItWasBoughtBefore) {
    Offers o;
    // The cards are made from catalogue templates, so both calls must come before GetPromotion.
    engine::AssetCatalogue::Initialize();
    RegisterOfferTemplates();
    o.Await(o.promotions->GetPromotion(o.Rpc("getPromotion")));
    ASSERT_EQ(o.promotions->promotion.size(), 3u);
    auto* card = o.promotions->promotion[0].TryGet();
    ASSERT_EQ(card->sku, "promo_pet_pack");
    card->Buy();
    o.Settle();
    EXPECT_TRUE(card->soldOut->activeSelf());
    EXPECT_EQ(o.pets->Find("Pet5")->muSumInt, -1);
    EXPECT_EQ(o.pets->Find("Pet6")->muSumInt, 10);
    // 100 coins from the start plus 2000 from the promotion.
    EXPECT_EQ(o.wallet->coin, 2100);

    // The second purchase ends at the server's check: the notice opens, the overlay goes, and no
    // store purchase starts. The consumed list therefore still has its single entry.
    card->Buy();
    EXPECT_TRUE(o.h.RunUntil([&] { return Offers::Shown(o.promotions->buyBefore); }, 10));
    EXPECT_FALSE(Offers::Shown(o.menu->loadingInMenu));
    EXPECT_FALSE(o.store->PurchaseRunning());
    EXPECT_EQ(StorePayment::Consumed(), std::vector<std::string>{"promo_pet_pack"});
}

TEST(OfferLoopbackTest, ACancelledVipPurchaseHidesTheOverlayAndOwnsNothing) {
    Offers o;
    o.vips->SetVipPack(o.Rpc("getVipResource"));
    o.h.RunFrames(3);
    StorePayment::SetOutcome(StorePayment::Outcome::Cancel);
    o.Pack()->BuyPack30();
    o.Settle();
    EXPECT_FALSE(o.Pack()->packBuy);
    // A cancel ends at the store, so the server is never asked to check a purchase and the VIP
    // status port is never called.
    EXPECT_EQ(o.purchases.Checks(), 0);
    EXPECT_TRUE(o.typeStatus.empty());
}

}  // namespace
}  // namespace forest
