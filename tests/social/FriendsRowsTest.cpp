// What a friend row shows: the avatar address, the guest name by language, the gold name while
// it runs, another player's name as text; and the invite control's ten-second pause.
#include "social/FriendsRows.h"

#include <gtest/gtest.h>

#include "core/NakamaSessionManager.h"
#include "engine/Font.h"
#include "engine/Localization.h"
#include "social/SocialLinks.h"
#include "social/SocialWorld.h"
#include "testkit/Harness.h"

namespace forest::social {
namespace {

// Fills one friend row made from the "friendRow" template and compares its label, colours and
// invite button with expected values. The two table tests build a new RowWorld for each case, so
// no row, clock or language carries over, and set their inputs before Fill runs the row's task to
// its end. The invite test skips Fill: it puts a recorder into the global SocialLinks slot and
// moves simulated time forward to see when the button returns.
constexpr engine::Color kGold{1.0f, 0.8f, 0.1f, 1.0f};

struct RowWorld {
    testkit::Harness h;
    // Read while the world is built, so a test must call SetLanguage after constructing RowWorld;
    // otherwise the destructor would restore the test's language instead of the earlier one.
    std::string savedLanguage = engine::Localization::CurrentLanguage();
    NakamaSessionManager* session = nullptr;
    FriendsObj* row = nullptr;

    RowWorld() {
        engine::FontLibrary::UseFixedFont();
        RegisterRowTemplates();
        session = engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        row = engine::Object::Instantiate<FriendsObj>("friendRow");
        row->gold = kGold;
        h.RunFrames(1);
    }
    ~RowWorld() {
        engine::Localization::SetLanguage(savedLanguage);
        engine::FontLibrary::SetDefault(nullptr);
    }
    // Steps frames until the row's task completes, with a limit of 2. A timeout is a non-fatal
    // failure, so the caller's later checks still run, on a row that may be half filled.
    void Fill(const backend::User& user) {
        auto fill = row->SetFriendsList(user);
        EXPECT_TRUE(h.RunUntil([&] { return fill.IsCompleted(); }, 2));
    }
};

// Exact comparison, alpha included. It suits colours that are passed through unchanged; a blended
// or computed colour could miss by a rounding step.
bool Same(engine::Color a, engine::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Lengths 0 and 1 give the fallback; 2 is the first length returned unchanged.
TEST(FriendsObj, AvatarAddressFallsBackBelowTwoCharacters) {
    EXPECT_EQ(FriendsObj::ChacraterString(""), "BoyJean");
    EXPECT_EQ(FriendsObj::ChacraterString("x"), "BoyJean");
    EXPECT_EQ(FriendsObj::ChacraterString("ab"), "ab");
}

TEST(FriendsObj, FillShowsNameAndColour) {
    // Milliseconds. A double holds whole numbers of this size exactly, so the case one millisecond
    // ahead really differs from now.
    constexpr double kNow = 1700000000000.0;
    struct Case {
        const char* name;
        const char* displayName;
        const char* language;
        const char* metadata;
        double nowTime;
        const char* shown;
        bool gold;
    };
    // The guest name is matched whole: alone it is translated and left unwrapped, while with a "2"
    // added it is wrapped like any other name. Gold needs a numeric end strictly later than now:
    // 1700000000000 equals the clock and stays white, 1700000000001 is gold. A clock of 0 means
    // unknown, so even an end of 1800000000000 stays white.
    const Case cases[] = {
        {"guest in Persian", "مهمان", "Persian", "{}", kNow, "مهمان", false},
        {"guest in English", "مهمان", "English", "{}", kNow, "guest", false},
        {"longer than the guest name", "مهمان2", "English", "{}", kNow, "<noparse>مهمان2</noparse>",
         false},
        {"gold name ends now", "Sara", "English", R"({"goldName": 1700000000000})", kNow,
         "<noparse>Sara</noparse>", false},
        {"gold name one ms ahead", "Sara", "English", R"({"goldName": 1700000000001})", kNow,
         "<noparse>Sara</noparse>", true},
        {"no gold name", "Sara", "English", R"({"level": 3})", kNow, "<noparse>Sara</noparse>",
         false},
        {"gold name as text", "Sara", "English", R"({"goldName": "1800000000000"})", kNow,
         "<noparse>Sara</noparse>", false},
        {"metadata not JSON", "Sara", "English", "{", kNow, "<noparse>Sara</noparse>", false},
        {"server time unknown", "Sara", "English", R"({"goldName": 1800000000000})", 0,
         "<noparse>Sara</noparse>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowWorld w;
        engine::Localization::SetLanguage(c.language);
        w.session->nowTime = c.nowTime;
        backend::User user;
        user.id = "u1";
        user.displayName = c.displayName;
        user.metadata = c.metadata;
        // Gives the green status checked below; the next test leaves this field at its default and
        // expects red.
        user.online = true;
        w.Fill(user);
        EXPECT_EQ(w.row->userId, "u1");
        EXPECT_EQ(w.row->playerName->text(), c.shown);
        EXPECT_TRUE(Same(w.row->playerName->color(), c.gold ? kGold : engine::Color::White()));
        EXPECT_TRUE(Same(w.row->status->color(), engine::Color::Green()));
    }
}

TEST(FriendsObj, OtherPlayersNamesShowAsTypedCleanedAndCut) {
    struct Case {
        const char* name;
        std::string displayName;
        std::string cleaned;
        int visible;  // code points on screen
    };
    const Case cases[] = {
        {"markup shows as typed", "<color=red>A</color><sprite=2>",
         "<color=red>A</color><sprite=2>", 30},
        {"malformed UTF-8", "A\xC3(B", "A\uFFFD(B", 4},
        {"right-to-left override dropped", "A\u202EB", "AB", 2},
        {"cut at 32 code points", std::string(200, 'n'), std::string(32, 'n'), 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RowWorld w;
        engine::Localization::SetLanguage("English");
        backend::User user;
        user.displayName = c.displayName;
        w.Fill(user);
        EXPECT_EQ(w.row->playerName->text(), "<noparse>" + c.cleaned + "</noparse>");
        // Drawn as text: no sprite, no colour change, the tag's letters on screen.
        EXPECT_TRUE(w.row->playerName->sprites().empty());
        EXPECT_TRUE(Same(w.row->playerName->color(), engine::Color::White()));
        EXPECT_EQ(w.row->playerName->characterCount(), c.visible);
        EXPECT_TRUE(Same(w.row->status->color(), engine::Color::Red()));
    }
}

// Records whom StartParty was asked to invite; the other overrides do nothing, and the chat join
// completes at once with a null channel.
class PartyRecord final : public SocialLinks {
  public:
    std::vector<std::string> invited;
    void StartParty(const std::string& userId) override { invited.push_back(userId); }
    void JoinTheGlobalChat(const std::string&) override {}
    engine::Task<std::shared_ptr<SocialChatChannel>> JoinChatWithUserAsync(
        const std::string&) override {
        co_return nullptr;
    }
    void SetChatChannel(std::shared_ptr<SocialChatChannel>) override {}
};

TEST(FriendsObj, InviteHidesTheControlForTenSecondsOrUntilDisabled) {
    RowWorld w;
    PartyRecord party;
    // The slot's function refers to the local recorder, so it has to be cleared before this test
    // returns. The checks in between are EXPECTs, which do not leave the test early.
    SocialLinks::Slot() = [&party]() -> SocialLinks* { return &party; };
    w.row->userId = "friend-1";
    w.row->InviteFriendsToParty();
    EXPECT_EQ(party.invited, std::vector<std::string>{"friend-1"});
    EXPECT_FALSE(w.row->button->activeSelf());
    // 9.9 and then 10.1 seconds in total bracket the pause, with a tenth on either side for frame
    // steps.
    w.h.RunFor(9.9);
    EXPECT_FALSE(w.row->button->activeSelf());
    w.h.RunFor(0.2);
    EXPECT_TRUE(w.row->button->activeSelf());

    w.row->InviteFriendsToParty();
    EXPECT_EQ(party.invited.size(), 2u);
    w.h.RunFor(1);
    // One second into the second pause, disabling the row brings the button back at once instead
    // of nine seconds later.
    w.row->gameObject()->SetActive(false);
    EXPECT_TRUE(w.row->button->activeSelf());
    w.row->gameObject()->SetActive(true);
    // Runs past the moment the interrupted pause would have ended, so a leftover timer that
    // touched the button would show here.
    w.h.RunFor(10);
    EXPECT_TRUE(w.row->button->activeSelf());
    SocialLinks::Slot() = nullptr;
}

}  // namespace
}  // namespace forest::social
