// The gift-code panel: each answer opens its panel, the code goes out as typed, a redeemed
// code's coins are mirrored under the code.
#include "items/GiftCode.h"

#include <gtest/gtest.h>

#include <string>

#include "items/GiftFixture.h"

namespace forest {
namespace {

using namespace gifttest;

// Types a code into a gift panel, answers the request from a scripted server and checks which
// result panel opens and what was credited. Redeem sends the code, the test replies or fails the
// call, and after one frame Open and the analytics events show the outcome. GiftWorld sets the
// language and clears those events, so each new Panel starts from none.
struct Panel {
    GiftWorld w;
    GiftCode* code = nullptr;
    explicit Panel(const char* language = "English") : w(language) {
        auto* go = GameObject::Create("giftCode");
        code = go->AddComponent<GiftCode>();
        // All four objects share one name, so they can be told apart by field alone, as Open does.
        for (auto* o : {&code->rewarded, &code->used, &code->noCode, &code->noTime})
            *o = shoptest::Child(go, "result");
        code->coinText = Label(go);
        code->input =
            GameObject::Create("input", go->transform())->AddComponent<engine::InputField>();
    }
    // Leaves the request waiting; to see an outcome, a test must call Reply or Fail and then run a
    // frame.
    void Redeem(const std::string& typed) {
        code->input->SetText(typed);
        code->GetGift();
    }
    // Joins the names of all open panels, such as "rewarded,used", so a match with one name also
    // proves that the other three are closed.
    std::string Open() const {
        std::string open;
        const std::pair<const char*, Obj> panels[] = {{"rewarded", code->rewarded},
                                                      {"used", code->used},
                                                      {"noCode", code->noCode},
                                                      {"noTime", code->noTime}};
        for (const auto& [name, panel] : panels)
            if (On(panel)) open += open.empty() ? name : std::string(",") + name;
        return open;
    }
};

TEST(GiftCodeReplies, EachAnswerOpensItsPanel) {
    struct Case {
        const char* name;
        // Gold may come as text: "250" credits 250. Empty text or no Gold at all opens no panel
        // and credits nothing, without an error.
        json reply;
        const char* open;
        int coins;
    } cases[] = {
        {"generic refusal", {{"Error", "error"}}, "noCode", 0},
        {"unknown", {{"Error", "no Code"}}, "noCode", 0},
        {"expired", {{"Error", "no Time"}}, "noTime", 0},
        {"used", {{"Error", "used"}}, "used", 0},
        {"redeemed", {{"Gold", "250"}}, "rewarded", 250},
        {"empty gold", {{"Gold", ""}}, "", 0},
        {"nothing", json::object(), "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Panel p;
        p.Redeem("CODE1");
        EXPECT_TRUE(On(p.w.world.menu->loadingInMenu));
        p.w.world.server.Reply(c.reply);
        p.w.h.RunFrame();
        EXPECT_EQ(p.Open(), c.open);
        EXPECT_EQ(Awarded("CODE1"), c.coins);
        EXPECT_FALSE(On(p.w.world.menu->loadingInMenu));
        // A refusal is still an answer, so the shared error stays closed; a failed call opens it.
        EXPECT_FALSE(On(p.w.world.menu->error));
    }
}

TEST(GiftCodeReplies, NoReplyShowsTheSharedErrorOnly) {
    Panel p;
    p.Redeem("X");
    p.w.world.server.Fail();
    p.w.h.RunFrame();
    EXPECT_EQ(p.Open(), "");
    EXPECT_TRUE(On(p.w.world.menu->error));
    EXPECT_FALSE(On(p.w.world.menu->loadingInMenu));
}

TEST(GiftCodeRedeem, TheCodeGoesOutAsTypedAndNamesTheCredit) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Panel p(language);
        // The spaces and the mixed case must reach both the server and the analytics itemId
        // untouched.
        p.Redeem(" Ab1 ");
        ASSERT_EQ(p.w.world.server.calls.size(), 1u);
        EXPECT_EQ(p.w.world.server.calls.front().id, "GetGift");
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ(p.w.world.server.calls.front().payload, (json{{"code", " Ab1 "}}));
        p.w.world.server.Reply({{"Gold", 500}});
        p.w.h.RunFrame();
        EXPECT_EQ(Text(p.code->coinText), language == std::string("Persian")
                                              ? "500 سکه جایزه گرفتید"
                                              : "You won 500 coins");
        const auto events = platform::Analytics::ResourceEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].amount, 500);
        EXPECT_EQ(events[0].itemType, "GiftCode");
        EXPECT_EQ(events[0].itemId, " Ab1 ");
    }
}

TEST(GiftCodeReplies, AFractionalPrizeIsRefusedLikeAFailedCall) {
    Panel p;
    p.Redeem("HALF");
    // Not rounded down to 12: nothing is credited and the shared error opens.
    p.w.world.server.Reply({{"Gold", "12.5"}});
    p.w.h.RunFrame();
    EXPECT_EQ(p.Open(), "");
    EXPECT_TRUE(On(p.w.world.menu->error));
    EXPECT_TRUE(platform::Analytics::ResourceEvents().empty());
}

TEST(GiftCodeRedeem, AnEmptyCodeIsSentEmpty) {
    Panel p;
    p.Redeem("");
    // The panel does not stop an empty code itself; the request still goes out.
    ASSERT_EQ(p.w.world.server.calls.size(), 1u);
    EXPECT_EQ(p.w.world.server.calls.front().payload, (json{{"code", ""}}));
}

}  // namespace
}  // namespace forest
