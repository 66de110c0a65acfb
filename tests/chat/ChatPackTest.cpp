// The chat-pack catalogue: the shipped file, price labels in both languages, ownership from the
// storage list (once per run), the emoji-pack selection, and purchases with their replies.
#include "chat/TextChatStringe.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/ChatButton.h"
#include "chat/EmojiManager.h"
#include "core/CurancyManager.h"
#include "core/GamePorts.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "testkit/Harness.h"

namespace forest {
namespace {

using json = nlohmann::json;

// A fixed time in milliseconds, so that the expiry cases do not depend on the real clock.
constexpr double kNow = 1'800'000'000'000.0;

// The catalogue with its purchase call answered by the test, one reply at a time.
class TestCatalogue : public TextChatStringe {
  public:
    std::vector<std::string> payloads;
    // One source for each unanswered call, oldest first. Reply and Throw take from the front, so
    // answers go out in the order of the requests.
    std::deque<engine::TaskCompletionSource<std::string>> pending;

  protected:
    // The returned task stays open until the test answers it. That lets a test look at the state
    // between a tap and its reply.
    engine::Task<std::string> CallBuy(std::string payload) override {
        payloads.push_back(payload);
        pending.emplace_back();
        return pending.back().GetTask();
    }
    double NowTime() const override { return kNow; }
};

// Records which presenter calls a purchase makes, in order. The stat refresh succeeds without
// leaving a record.
struct Menu : MenuPresenter {
    std::vector<std::string> calls;
    void ShowLoading() override { calls.push_back("ShowLoading"); }
    void HideLoading() override { calls.push_back("HideLoading"); }
    void ShowErrorNakama() override { calls.push_back("ShowErrorNakama"); }
    void ShowError() override { calls.push_back("ShowError"); }
    engine::Task<bool> RefreshPlayerStat(const backend::User&) override {
        return engine::FromResult(true);
    }
};

engine::GameObject* Obj(const char* name, bool active = true) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(active);
    return go;
}

// Builds the scene objects the catalogue works on. Ownership, pages and the once-per-run mark are
// static, so they outlive the catalogue object and are reset both before and after each Shop.
struct Shop {
    testkit::Harness h;
    Menu menu;
    TestCatalogue* cat = nullptr;
    CurancyManager* wallet = nullptr;
    EmojiManager* panel = nullptr;

    Shop() {
        TextChatStringe::ResetRun();
        // The port hands out a pointer into this Shop, so the destructor has to clear it before
        // the menu goes away.
        GamePorts::Current().menu = [this]() -> MenuPresenter* { return &menu; };
        cat = engine::GameObject::Create("catalogue")->AddComponent<TestCatalogue>();
        cat->LoadCatalogue(
            TextChatStringe::ReadCatalogueFile(FOREST_ASSETS_DIR "/chat/catalogue.json"));
        // Row 0 is the free pack and rows 1 to 3 are the sold ones. Each starts with both buttons
        // shown and the used mark hidden, so a test can see what the catalogue changed.
        for (int k = 0; k < 4; ++k) {
            EmojiPack row;
            row.useButton = Obj("use");
            row.buyButton = Obj("buy");
            row.backUsed = Obj("used", false);
            cat->packList.push_back(row);
            cat->ChatPriceText.push_back(Label());
            cat->EmojiPriceText.push_back(Label());
        }
        cat->typeChatPriceText = Label();
        for (int i = 0; i < 3; ++i) {
            auto* button = Obj("emoji button")->AddComponent<ChatButton>();
            // 9 and 90 upwards match no real pack or sprite, so a bar that still shows them was
            // not filled.
            button->pack = 9;  // as the scene left it
            button->index = 90 + i;
            cat->emojiButton.push_back(button);
        }
        cat->noCoinInGame = Obj("no coin", false);
        wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
        panel = engine::GameObject::Create("panel")->AddComponent<EmojiManager>();
        panel->lockChat2 = Obj("lock2");
        panel->lockChat3 = Obj("lock3");
        panel->lockChat4 = Obj("lock4");
        panel->lockTyper = Obj("lockTyper");
        // The prices are set before the first frame, so each test starts with the labels and
        // purchase prices in place.
        cat->SetConfig(Config());
        h.RunFrames(1);
    }
    ~Shop() {
        GamePorts::Current().menu = nullptr;
        TextChatStringe::ResetRun();
    }
    static engine::RtlText* Label() {
        return engine::GameObject::Create("label")->AddComponent<engine::RtlText>();
    }
    // The config's keys are the same names that purchases send and storage lists, so "Emoji2" has
    // to match in all three.
    static json Config() {
        return json::parse(R"({"Chat1":{"price":500},"Chat2":{"price":800},
            "Chat3":{"price":1200},"Emoji1":{"price":500},"Emoji2":{"price":800},
            "Emoji3":{"price":1200},"TypeChat":{"price":2000}})");
    }
    void Reply(const std::string& payload) {
        ASSERT_FALSE(cat->pending.empty());
        // The source is copied out before the pop, which destroys the element in the queue.
        auto source = cat->pending.front();
        cat->pending.pop_front();
        source.SetResult(payload);
        // The frames let the waiting purchase resume and finish before the test checks anything.
        h.RunFrames(2);
    }
    // Ends the oldest call with an exception, as a lost connection would, and not with a refusal
    // from the server.
    void Throw() {
        auto source = cat->pending.front();
        cat->pending.pop_front();
        source.SetException(std::make_exception_ptr(std::runtime_error("down")));
        h.RunFrames(2);
    }
    // Row k as "use/buy/used" flags, e.g. "U--".
    std::string Row(int k) const {
        const auto& r = cat->packList[static_cast<size_t>(k)];
        return std::string(r.useButton->activeSelf() ? "U" : "-") +
               (r.buyButton->activeSelf() ? "B" : "-") + (r.backUsed->activeSelf() ? "*" : "-");
    }
    // One "pack:index" pair for each button, so a bar of three buttons on pack 1 reads "1:0 1:1
    // 1:2 " with a trailing space.
    std::string Bar() const {
        std::string s;
        for (const auto& b : cat->emojiButton)
            s += std::to_string(b->pack) + ":" + std::to_string(b->index) + " ";
        return s;
    }
};

TEST(ChatCatalogue, ShippedFileHoldsFourPagesOfTenAndPacksForTheBar) {
    Shop s;
    // The pages are filled by GeneratePack and not by loading the file, so it is called here even
    // with nothing owned.
    s.cat->GeneratePack(json::array());
    ASSERT_EQ(TextChatStringe::packs.size(), 4u);
    for (const auto& page : TextChatStringe::packs) EXPECT_EQ(page.size(), 10u);
    EXPECT_EQ(TextChatStringe::packs[0][0], "سلام");
    EXPECT_EQ(TextChatStringe::packs[0][9], "دیگه بسه");
    ASSERT_EQ(s.cat->emojiPacks.size(), 4u);
    ASSERT_FALSE(s.cat->stickerPack.empty());
    // The in-match bar has 6 buttons in the scene; every pack has a sprite for each.
    for (const auto& pack : s.cat->emojiPacks) EXPECT_GE(pack.emojis.size(), 6u);
}

// chatPack2 is valid here and only chatPack3 holds a number, so the test fails if the first list
// is taken over before the second has been checked.
TEST(ChatCatalogue, MalformedFileChangesNothing) {
    Shop s;
    const auto before = s.cat->chatPack2;
    EXPECT_THROW(s.cat->LoadCatalogue(json::parse(R"({"chatPack2":["a"],"chatPack3":[1]})")),
                 std::runtime_error);
    EXPECT_EQ(s.cat->chatPack2, before);
}

// Label k shows the price of pack k, so index 2 reads Chat2's 800 and index 3 reads Emoji3's 1200.
// German stands for any language without its own text and gets the English one.
TEST(ChatCatalogue, PriceLabelsInBothLanguages) {
    struct Case {
        const char* language;
        const char* chat2;
        const char* emoji3;
        const char* type;
    };
    const Case cases[] = {
        {"Persian", "خرید با 800 سکه", "1200 سکه",
         "آيا مايل هستيد براي مدت 24 ساعت چت آزاد را به قيمت 2000 سکه خريداري کنيد"},
        {"English", "800 coins", "1200 coins",
         "Would you like to buy chat for 24 hours for 2000 coins?"},
        {"German", "800 coins", "1200 coins",
         "Would you like to buy chat for 24 hours for 2000 coins?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Shop s;
        engine::Localization::SetLanguage(c.language);
        // Pack 0 is free and has no price in the config, so its label must keep whatever it held.
        s.cat->ChatPriceText[0]->SetText("left alone");
        // The labels are written when the config arrives, so it is set once more after the
        // language has changed.
        s.cat->SetConfig(Shop::Config());
        EXPECT_EQ(s.cat->ChatPriceText[2]->text(), c.chat2);
        EXPECT_EQ(s.cat->EmojiPriceText[3]->text(), c.emoji3);
        EXPECT_EQ(s.cat->typeChatPriceText->text(), c.type);
        EXPECT_EQ(s.cat->ChatPriceText[0]->text(), "left alone");
        EXPECT_EQ(s.cat->typeChatPrice, 2000);
    }
}

// An entry at index k belongs to the key ending in k, so "Chat2" sets only the third flag. Typed
// chat counts only while its end is later than the catalogue's time. An unknown key or something
// other than a list grants nothing.
TEST(ChatCatalogue, OwnershipFromTheStorageList) {
    struct Case {
        const char* name;
        json list;
        bool type;
        std::array<bool, 4> chat;
        std::array<bool, 4> emoji;
    };
    const auto typeAt = [](double t) {
        return json::array({{{"key", "TypeChat"}, {"customData", {{"time", t}}}}});
    };
    const Case cases[] = {
        {"typed chat ending a minute from now", typeAt(kNow + 60'000), true, {}, {}},
        {"typed chat ended a minute ago", typeAt(kNow - 60'000), false, {}, {}},
        {"packs and an unknown key",
         json::parse(R"([{"key":"Chat2","customData":{}},{"key":"Emoji3","customData":{}},
                         {"key":"Gold","customData":{}}])"),
         false,
         {false, false, true, false},
         {false, false, false, true}},
        {"not a list", json::object({{"key", "Chat1"}}), false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Shop for each case also resets the run, without which only the first list would be
        // read.
        Shop s;
        s.cat->GeneratePack(c.list);
        EXPECT_EQ(TextChatStringe::typeStatus, c.type);
        EXPECT_EQ(TextChatStringe::ChatStatus, c.chat);
        EXPECT_EQ(TextChatStringe::EmojiStatus, c.emoji);
        // The pages are made whatever the list holds, even when it is not a list.
        EXPECT_EQ(TextChatStringe::packs.size(), 4u);
    }
}

// The first call settles ownership for the run, so Chat1 and Emoji1 in the later list are ignored.
TEST(ChatCatalogue, SecondGeneratePackChangesNothing) {
    Shop s;
    s.cat->GeneratePack(json::array());
    s.cat->GeneratePack(json::parse(R"([{"key":"Chat1"},{"key":"Emoji1"}])"));
    EXPECT_FALSE(TextChatStringe::ChatStatus[1]);
    EXPECT_FALSE(TextChatStringe::EmojiStatus[1]);
}

// An owned pack shows the use button, one that is not owned shows buy, and the selected one shows
// only the used mark. A stored number that is out of range or not owned selects no row and leaves
// the bar alone.
TEST(ChatCatalogue, SelectionMarksItsRowAndFillsTheBar) {
    struct Case {
        const char* name;
        int stored;
        std::vector<std::string> rows;
        std::string bar;
    };
    // Emoji1 is owned, 2 and 3 are not.
    const Case cases[] = {
        {"default pack 0", 0, {"--*", "U--", "-B-", "-B-"}, "0:0 0:1 0:2 "},
        {"owned pack 1", 1, {"U--", "--*", "-B-", "-B-"}, "1:0 1:1 1:2 "},
        {"stored 7: no row, bar as the scene left it",
         7,
         {"U--", "U--", "-B-", "-B-"},
         "9:90 9:91 9:92 "},
        {"pack 2 not owned: as an unknown value",
         2,
         {"U--", "U--", "-B-", "-B-"},
         "9:90 9:91 9:92 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        // The stored choice is read during GeneratePack, so it has to be written first.
        engine::Prefs::SetInt("emojiPack", c.stored);
        s.cat->GeneratePack(json::parse(R"([{"key":"Emoji1"}])"));
        EXPECT_EQ((std::vector<std::string>{s.Row(0), s.Row(1), s.Row(2), s.Row(3)}), c.rows);
        EXPECT_EQ(s.Bar(), c.bar);
    }
}

TEST(ChatCatalogue, UnownedPackCannotBeSelected) {
    Shop s;
    s.cat->GeneratePack(json::array());
    // Refused, so the stored choice still reads 0. Pack 0 needs no purchase and can be selected
    // right after.
    s.cat->SetEmojiUse(2);
    EXPECT_EQ(engine::Prefs::GetInt("emojiPack", 0), 0);
    s.cat->SetEmojiUse(0);
    EXPECT_EQ(s.Row(0), "--*");
}

// A granted purchase also selects the pack. 1000 coins less 800 leave 200, row 2 gets the used
// mark, row 0 goes back to selectable, and the bar shows pack 2.
TEST(ChatCatalogue, BuyingEmoji2SwitchesTheBarAndStoresTheChoice) {
    Shop s;
    s.cat->GeneratePack(json::array());
    s.wallet->coin = 1000;
    s.cat->BuyEmoji(2);
    ASSERT_EQ(s.cat->payloads, std::vector<std::string>{R"({"key":"Emoji2"})"});
    s.Reply(R"({"key":"Emoji2"})");
    EXPECT_EQ(s.wallet->coin, 200);
    EXPECT_TRUE(TextChatStringe::EmojiStatus[2]);
    EXPECT_EQ(engine::Prefs::GetInt("emojiPack", 0), 2);
    EXPECT_EQ(s.Row(2), "--*");
    EXPECT_EQ(s.Row(0), "U--");
    EXPECT_EQ(s.Bar(), "2:0 2:1 2:2 ");
}

// The pack is granted only when the reply's first value is the key that was asked for. 500 coins
// are enough for a price of 500. With 499 no request is made and the no-coin notice opens.
TEST(ChatCatalogue, PurchaseOutcomes) {
    struct Case {
        const char* name;
        double coins;
        const char* reply;  // null: the call throws
        bool called;
        bool granted;
        bool noCoin;
        std::vector<std::string> menu;
    };
    const Case cases[] = {
        {.name = "coins equal to the price",
         .coins = 500,
         .reply = R"({"key":"Chat1"})",
         .called = true,
         .granted = true,
         .noCoin = false,
         .menu = {}},
        {.name = "coins below the price",
         .coins = 499,
         .reply = nullptr,
         .called = false,
         .granted = false,
         .noCoin = true,
         .menu = {}},
        {.name = "a reply not the key",
         .coins = 900,
         .reply = R"({"Error":"error"})",
         .called = true,
         .granted = false,
         .noCoin = false,
         .menu = {}},
        {.name = "first value of an array",
         .coins = 900,
         .reply = R"(["Chat1"])",
         .called = true,
         .granted = true,
         .noCoin = false,
         .menu = {}},
        {.name = "a reply that is not JSON",
         .coins = 900,
         .reply = "oops",
         .called = true,
         .granted = false,
         .noCoin = false,
         .menu = {}},
        {.name = "a throw",
         .coins = 900,
         .reply = nullptr,
         .called = true,
         .granted = false,
         .noCoin = false,
         .menu = {"HideLoading", "ShowErrorNakama"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shop s;
        s.cat->GeneratePack(json::array());
        s.wallet->coin = c.coins;
        s.cat->BuyText(1);
        ASSERT_EQ(s.cat->payloads.size(), c.called ? 1u : 0u);
        // A null reply means a throw, but only where a call was made; with too few coins there is
        // nothing to answer.
        if (c.called) c.reply ? s.Reply(c.reply) : s.Throw();
        EXPECT_EQ(TextChatStringe::ChatStatus[1], c.granted);
        // The locks are numbered one above the packs, so lockChat2 covers pack Chat1 and opens
        // only when it is granted.
        EXPECT_EQ(s.panel->lockChat2->activeSelf(), !c.granted);
        EXPECT_EQ(s.wallet->coin, c.granted ? c.coins - 500 : c.coins);
        EXPECT_EQ(s.cat->noCoinInGame->activeSelf(), c.noCoin);
        // Only a throw reaches the menu. A refusal or an unreadable reply leaves it without a
        // call.
        EXPECT_EQ(s.menu.calls, c.menu);
    }
}

// The guard against a second request is kept for each pack, not for the whole shop. The first two
// taps make one payload, and the two emoji purchases bring the total to three.
TEST(ChatCatalogue, DoubleTapMakesOneRequestUntilItsReply) {
    Shop s;
    s.cat->GeneratePack(json::array());
    s.wallet->coin = 5000;
    s.cat->BuyTypeChat();
    s.cat->BuyTypeChat();
    EXPECT_EQ(s.cat->payloads.size(), 1u);
    s.Reply(R"({"key":"TypeChat"})");
    EXPECT_TRUE(TextChatStringe::typeStatus);
    EXPECT_FALSE(s.panel->lockTyper->activeSelf());
    // One charge of 2000 from 5000, although the button was tapped twice.
    EXPECT_EQ(s.wallet->coin, 3000);
    s.cat->BuyEmoji(1);  // another pack is not held back by the first
    s.cat->BuyEmoji(3);
    EXPECT_EQ(s.cat->payloads.size(), 3u);
    // Both open emoji calls are answered with a refusal, so none is still waiting when the Shop is
    // torn down.
    s.Reply(R"({"Error":"error"})");
    s.Reply(R"({"Error":"error"})");
}

}  // namespace
}  // namespace forest
