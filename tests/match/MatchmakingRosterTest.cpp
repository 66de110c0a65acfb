// The waiting room: the join of a found match seats the players already in it, presence events
// and bot seats fill and free the room view's slots, the own name and avatar are shown, and the
// match start hands over to the board.
#include "match/NakamaManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/AnimationClip.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "match/MatchHubFixture.h"

namespace forest::matchtest {
namespace {

// Keeps each avatar string in call order, so a test can tell one draw from two as well as check
// the value.
class RecordingAvatar : public SeatAvatar {
  public:
    std::vector<std::string> shown;
    void SetString(const std::string& avatar) override { shown.push_back(avatar); }
};

// Joins answer with the scripted presences; presence events are raised by the test.
class RosterSocket : public ScriptedSocket {
  public:
    // The players the next join reports as already in the match; the test's Join helper replaces
    // the list before each join.
    std::vector<backend::UserPresence> present;
    engine::Event<const backend::MatchPresenceEvent&> presences;

    // The call is noted before the failure check, so a refused join still appears in the log. This
    // is a plain function and not a coroutine, so a scripted failure is thrown out of the call
    // itself and not delivered through the returned task.
    engine::Task<backend::Match> JoinMatchAsync(std::string matchId) override {
        Note("join(" + matchId + ")");
        if (!joinFailures.empty()) {
            // Copied before pop_front, which destroys the string that front() refers to.
            const std::string why = joinFailures.front();
            joinFailures.pop_front();
            throw std::runtime_error(why);
        }
        backend::Match m;
        m.matchId = matchId;
        m.presences = present;
        return engine::FromResult(std::move(m));
    }
    // Keeps the body beside the base class's own handling, because the log line "send(0)" that a
    // test counts does not show what was sent.
    engine::Task<void> SendMatchStateAsync(std::string matchId, std::int64_t opCode,
                                           std::string body) override {
        // The copy has to be taken first; the next statement moves the body away.
        bodies.push_back(body);
        return ScriptedSocket::SendMatchStateAsync(std::move(matchId), opCode, std::move(body));
    }
    std::vector<std::string> bodies;
    std::deque<std::string> joinFailures;  // non-empty front: the join fails with it
    // The event stays a member of this socket, so the pointer is good only as long as the socket
    // lives; the fixture holds it through roster.
    engine::Event<const backend::MatchPresenceEvent&>* ReceivedMatchPresence() override {
        return &presences;
    }
};

// The dispatcher's bot seats reach the hub's roster, as the scene wires them.
class ForwardingPorts : public RecordingPorts {
  public:
    // Not owned, and used without a null check by the three overrides below, so it must be set
    // before the hub can call a port.
    NakamaManager* hub = nullptr;
    // Records the call first, then starts the hub's seat fill without waiting for it. A test has
    // to run frames before it reads the slots.
    void AddPlayerPlayer(const std::string& name) override {
        RecordingPorts::AddPlayerPlayer(name);
        engine::Forget(hub->AddPlayerPlayer(name));
    }
    void DeActiveBack() override {
        RecordingPorts::DeActiveBack();
        hub->DeActiveBack();
    }
    void SetStartGame() override {
        RecordingPorts::SetStartGame();
        hub->SetStartGame();
    }
};

// Derives the ids from the name: Presence("a", "t") gives user id "id.a" and session "t.a". Two
// calls with the same user and different sessions therefore stand for one player on two
// connections, and Presence("me") matches the own user id "id.me" set in the fixture.
backend::UserPresence Presence(const std::string& user, const std::string& session = "s") {
    return {.userId = "id." + user, .sessionId = session + "." + user, .username = user};
}

// Gives the hub a four-player room view with three opponent slots, a scripted socket and scripted
// account and user replies. Tests drive it through Join, Raise and Dispatch and read the result
// from the view and from the hub's opponent list.
class MatchmakingRosterTest : public MatchHubTest {
  protected:
    void SetUp() override {
        MatchHubTest::SetUp();
        forwarding = std::make_shared<ForwardingPorts>();
        // Set before SetPorts, so that the ports cannot be reached with a null hub.
        forwarding->hub = hub;
        hub->SetPorts(forwarding);
        roster = std::make_shared<RosterSocket>();
        hub->SetSocket(roster);
        hub->match.reset();
        // Drops every server hook at once; just the ones assigned below are set for these tests,
        // and a test that needs another one, such as connectSocket, assigns it itself.
        hub->server = {};
        hub->server.isConnectedSocket = [] { return true; };
        hub->server.ownUserId = [] { return std::string("id.me"); };
        // The hooks capture the fixture and read its fields on each call, so a test may change now
        // or account after set-up and the hub sees the new value.
        hub->server.nowTime = [this] { return now; };
        hub->server.account = [this] { return account; };
        // Answers at once from Reply, or with holdReplies set parks the request in held. The test
        // then completes the parked requests in whatever order it wants, which is how late and
        // swapped replies are produced.
        hub->server.users = [this](std::string name) {
            Note("users(" + name + ")");
            if (holdReplies) {
                held.emplace_back(name,
                                  engine::TaskCompletionSource<std::optional<backend::Users>>());
                return held.back().second.GetTask();
            }
            return engine::FromResult(Reply(name));
        };
        account = backend::Account{};
        account->user.displayName = "Me";
        account->user.avatarUrl = "GirlRed";

        auto* object = engine::GameObject::Create("room4");
        view = object->AddComponent<MatchMakerHandler>();
        // The slot vectors are parallel: index i of the name, user name, avatar and animation
        // belongs to one slot, so each pass must add one entry to each of them.
        for (int i = 0; i < 3; ++i) {
            const std::string k = std::to_string(i);
            view->playerRomeName.push_back(
                engine::GameObject::Create("name" + k)->AddComponent<engine::RtlText>());
            // An empty user name marks a free slot.
            view->UserName.emplace_back();
            view->playerRomeImage.push_back(
                engine::GameObject::Create("avatar" + k)->AddComponent<RecordingAvatar>());
            auto* anim = engine::GameObject::Create("anim" + k)->AddComponent<engine::Animation>();
            // The clips have no content; they exist so that the view can play them by name and
            // IsPlaying can tell a seated slot from a searching one.
            for (const char* clip :
                 {MatchMakerHandler::kFindOpponent, MatchMakerHandler::kSearching}) {
                auto c = std::make_shared<engine::AnimationClip>();
                c->name = clip;
                anim->AddClip(c);
            }
            view->playerRomeAnimation.push_back(anim);
        }
        view->myRomeName =
            engine::GameObject::Create("myRomeName")->AddComponent<engine::RtlText>();
        view->myRomeImage =
            engine::GameObject::Create("myRomeImage")->AddComponent<RecordingAvatar>();
        hub->room = {nullptr, nullptr, view};  // the friends join shows view 2
        hub->currentRoom = view;
        view->Show();
        hub->myName = engine::GameObject::Create("myName")->AddComponent<engine::RtlText>();
        hub->myAvatarSet =
            engine::GameObject::Create("myAvatarSet")->AddComponent<RecordingAvatar>();
        engine::Localization::SetLanguage("English");
        // Lets work posted during set-up run before the log is cleared, so the counts in a test
        // cover just what that test did.
        harness.RunFrames(1);
        Log().clear();
    }
    // The language is shared by the whole process, so it is set back to Persian for the tests that
    // run afterwards.
    void TearDown() override {
        engine::Localization::SetLanguage("Persian");
        MatchHubTest::TearDown();
    }

    // Builds the user record for a name. For "a" it gives display name "D-a" and avatar "Boya"; an
    // entry in displayNames replaces the display name, and goldName["p"] = "2000" gives the
    // metadata {"goldName":2000}. Without a goldName entry the metadata is left untouched.
    std::optional<backend::Users> Reply(const std::string& name) {
        backend::Users users;
        backend::User user;
        user.username = name;
        user.displayName = displayNames.contains(name) ? displayNames[name] : "D-" + name;
        user.avatarUrl = "Boy" + name;
        if (goldName.contains(name)) user.metadata = R"({"goldName":)" + goldName[name] + "}";
        users.users.push_back(user);
        return users;
    }

    // Runs a complete join of match "m.7" with the given players present. It can be called again
    // within one test, and each call replaces the scripted presences.
    void Join(std::vector<backend::UserPresence> present) {
        roster->present = std::move(present);
        // A set ticket means a match is already held and makes the hub refuse the join, so a
        // second Join in the same test needs it cleared.
        hub->matchMakerTicket = false;
        engine::Forget(JoinFound());
        harness.RunFrames(2);
    }
    engine::Task<void> JoinFound() {
        // The join is private; a member's friends join runs it with the given id.
        co_await hub->JoinToFriendsMatch("m.7");
    }

    // Raises one event holding both lists, since the hub's order of handling joins and leaves
    // within an event is part of what is tested. The frames afterwards let the user replies reach
    // the slots.
    void Raise(std::vector<backend::UserPresence> joins,
               std::vector<backend::UserPresence> leaves) {
        backend::MatchPresenceEvent event;
        event.matchId = "m.7";
        event.joins = std::move(joins);
        event.leaves = std::move(leaves);
        roster->presences(event);
        harness.RunFrames(2);
    }

    // Matches whole log lines, so "join(m.7)" does not count a join of another match.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(Log().begin(), Log().end(), line));
    }
    // Others' names are drawn with their tags shown as text.
    static std::string Drawn(const std::string& name) { return engine::RtlText::EscapeTags(name); }
    std::vector<std::string> Slots() const { return view->UserName; }
    std::string Label(int i) const {
        return view->playerRomeName[static_cast<std::size_t>(i)]->text();
    }
    engine::Color Colour(int i) const {
        return view->playerRomeName[static_cast<std::size_t>(i)]->color();
    }
    // A null entry in the hub's list stands for a bot seat; it is written as "(bot)" so that its
    // position can be compared too.
    std::vector<std::string> Opponents() const {
        std::vector<std::string> out;
        for (const auto& entry : hub->ConnectedOpponents)
            out.push_back(entry ? entry->username : "(bot)");
        return out;
    }

    std::shared_ptr<ForwardingPorts> forwarding;
    std::shared_ptr<RosterSocket> roster;
    MatchMakerHandler* view = nullptr;
    std::optional<backend::Account> account;
    // The server time that a user's goldName value is compared with.
    double now = 1000;
    bool holdReplies = false;
    // Parked user requests in the order the hub made them, each with the name it asked for.
    std::vector<std::pair<std::string, engine::TaskCompletionSource<std::optional<backend::Users>>>>
        held;
    // Overrides by user name, read by Reply when the answer is built, so they must be set before
    // the join or event that asks for the user.
    std::map<std::string, std::string> displayNames;
    std::map<std::string, std::string> goldName;
};

// Four presences give two opponents: the second "a" has another session but the same user id, and
// "me" is the own user. Slots are filled in the order of the list, so "b" lands in slot 1 and not
// in slot 3.
TEST_F(MatchmakingRosterTest, JoinSeatsThePresentPlayersOnceAndNeverTheOwnPresence) {
    Join({Presence("a"), Presence("a", "t"), Presence("me"), Presence("b")});
    EXPECT_EQ(Count("join(m.7)"), 1);
    EXPECT_TRUE(hub->matchMakerTicket);
    EXPECT_EQ(hub->matchmakerMatched, "m.7");
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Label(0), Drawn("D-a"));
    EXPECT_TRUE(view->playerRomeAnimation[0]->IsPlaying(MatchMakerHandler::kFindOpponent));
    // Slot 2 got nobody and must go on showing the search.
    EXPECT_TRUE(view->playerRomeAnimation[2]->IsPlaying(MatchMakerHandler::kSearching));
    EXPECT_TRUE(hub->opponentReady);
    EXPECT_TRUE(hub->IsSubscribedToMatchStates());
    EXPECT_EQ(view->myRomeName->text(), "Me");

    // A repeated join lists the own presence alone: nobody is seated, nobody is ready.
    hub->opponentReady = false;
    // Clears the view alone. The opponent list still holds "a" and "b" here, so finding it empty
    // below shows that the join starts a new list.
    view->ResetSlots();
    Join({Presence("me", "again")});
    EXPECT_TRUE(hub->ConnectedOpponents.empty());
    EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));
    EXPECT_FALSE(hub->opponentReady);
}

// One sequence of events on a single match; each step builds on the slots and the opponent list
// left by the step before it, so steps cannot be reordered.
TEST_F(MatchmakingRosterTest, PresenceEventsFillAndFreeSlots) {
    Join({Presence("a")});
    // A known user in a new session and the own presence seat nobody.
    Raise({Presence("a", "new"), Presence("me")}, {});
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "", ""}));

    // Four players into three slots: the fourth is listed and shown nowhere.
    Raise({Presence("b"), Presence("c"), Presence("d")}, {});
    // The opponent list has no limit of three, while the view has. "d" is therefore known to the
    // hub without a slot, and its leave must not disturb the three shown players.
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "c"}));
    Raise({}, {Presence("d")});
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"a", "b", "c"}));

    // A leave frees its slot; the next fill takes the lowest free one.
    Raise({}, {Presence("b"), Presence("me")});
    // The other slots do not move up: "c" stays at index 2 although it is now second in the
    // opponent list. Slot index and list index are not interchangeable.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "", "c"}));
    EXPECT_EQ(Label(1), "");
    EXPECT_TRUE(view->playerRomeAnimation[1]->IsPlaying(MatchMakerHandler::kSearching));
    Raise({Presence("e")}, {});
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "e", "c"}));

    // Joins first: a player who comes and goes in one event holds no slot.
    Raise({Presence("f")}, {Presence("c"), Presence("f")});
    // With "a", "e" and "c" seated, "f" finds no free slot, then both leaves are applied. Handled
    // the other way round, "c" would free slot 2, "f" would take it, and no leave would be left to
    // clear it.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "e", ""}));
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"a", "e"}));

    // After the start a leave changes nothing; the player's return is known.
    hub->imInGame = true;
    Raise({}, {Presence("a")});
    Raise({Presence("a", "back")}, {});
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "e", ""}));
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"a", "e"}));
}

// The message goes through the dispatcher to the ports and from there to the hub. Bots take slots
// 0 and 1 like players do but get null entries in the opponent list, so code walking that list has
// to expect null.
TEST_F(MatchmakingRosterTest, BotSeatsFillTheNextSlotsAndHumansStillSeat) {
    Join({});
    Dispatch(MatchOpCode::BotInfo, R"({"bot1":"bot_ali","bot2":"bot_sara"})");
    harness.RunFrames(2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"bot_ali", "bot_sara", ""}));
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"(bot)", "(bot)"}));
    Raise({Presence("h")}, {});
    EXPECT_EQ(Slots(), (std::vector<std::string>{"bot_ali", "bot_sara", "h"}));
    EXPECT_EQ(Opponents(), (std::vector<std::string>{"(bot)", "(bot)", "h"}));
}

// A slot is claimed when the event arrives and not when the user reply does. Here "b" is answered
// first, yet "a" keeps slot 0; claiming on the reply would swap them or put both into the same
// slot.
TEST_F(MatchmakingRosterTest, FillsWhoseRepliesComeBackwardsTakeDistinctSlots) {
    Join({});
    holdReplies = true;
    Raise({Presence("a"), Presence("b")}, {});
    // Asserted, because the next lines index into held.
    ASSERT_EQ(held.size(), 2u);
    held[1].second.SetResult(Reply("b"));
    held[0].second.SetResult(Reply("a"));
    harness.RunFrames(2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Label(0), Drawn("D-a"));
    EXPECT_EQ(Label(1), Drawn("D-b"));
}

// A reply for a player who left meanwhile does not dress the slot now held by another.
TEST_F(MatchmakingRosterTest, LateReplyForADepartedPlayerLeavesTheSlotAlone) {
    // Slot 0 is claimed by "a", freed, and claimed by "b" while both requests are open. The reply
    // for "a" comes last and would overwrite the label of "b" if the fill did not check who holds
    // the slot.
    Join({});
    holdReplies = true;
    Raise({Presence("a")}, {});
    Raise({}, {Presence("a")});
    Raise({Presence("b")}, {});
    ASSERT_EQ(held.size(), 2u);
    held[1].second.SetResult(Reply("b"));
    held[0].second.SetResult(Reply("a"));
    harness.RunFrames(2);
    EXPECT_EQ(Slots(), (std::vector<std::string>{"b", "", ""}));
    EXPECT_EQ(Label(0), Drawn("D-b"));
}

// The gold colour needs a goldName later than the server time: 2000 against 1000 is gold, 1000 and
// 999 are not. A server time of 0 counts as unknown, so 2000 against 0 is not gold either. The
// stored Persian guest name is shown as "guest" in English, and tags in a name are drawn as text.
TEST_F(MatchmakingRosterTest, NamesGuestsAndGoldColours) {
    struct Case {
        const char* name;
        const char* language;
        const char* displayName;
        const char* goldName;  // empty: absent
        double now;
        const char* label;
        bool gold;
    };
    const engine::Color gold = hub->matchmakingPorts().GoldColor();
    for (const Case c : {
             Case{"guestEnglish", "English", "مهمان", "", 1000, "guest", false},
             Case{"guestPersian", "Persian", "مهمان", "", 1000, "مهمان", false},
             Case{"goldAhead", "English", "Nika", "2000", 1000, "Nika", true},
             Case{"goldEqual", "English", "Nika", "1000", 1000, "Nika", false},
             Case{"goldPast", "English", "Nika", "999", 1000, "Nika", false},
             Case{"noServerTime", "English", "Nika", "2000", 0, "Nika", false},
             Case{"richText", "English", "<color=red>x</color>", "", 1000, "<color=red>x</color>",
                  false},
         }) {
        SCOPED_TRACE(c.name);
        engine::Localization::SetLanguage(c.language);
        now = c.now;
        displayNames["p"] = c.displayName;
        // The maps outlive a pass of the loop, and an absent value is a case of its own, so the
        // last pass's entry has to go.
        goldName.erase("p");
        if (*c.goldName) goldName["p"] = c.goldName;
        view->ResetSlots();
        // Black is not the white expected for ordinary names, so the check below passes only if
        // the fill really set the colour.
        view->playerRomeName[0]->SetColor(engine::Color::Black());
        Join({Presence("p")});
        EXPECT_EQ(Label(0), Drawn(c.label));
        const engine::Color shown = Colour(0);
        EXPECT_EQ(shown.r == gold.r && shown.g == gold.g && shown.b == gold.b, c.gold);
        EXPECT_EQ(shown.r == 1 && shown.g == 1 && shown.b == 1, !c.gold);

        // The own name follows the same rules, without "goldName" its colour stays.
        account->user.displayName = c.displayName;
        // "{}" is metadata without the field, which must leave the own name's colour alone rather
        // than turn it white.
        account->user.metadata =
            *c.goldName ? std::string(R"({"goldName":)") + c.goldName + "}" : "{}";
        hub->myName->SetColor(engine::Color::Black());
        hub->SetStatus();
        harness.RunFrames(1);
        if (std::string(c.displayName) == "مهمان") {
            EXPECT_EQ(hub->myName->text(), c.label);
            EXPECT_EQ(view->myRomeName->text(), c.label);
        }
        const engine::Color own = hub->myName->color();
        if (*c.goldName) {
            EXPECT_EQ(own.r == gold.r && own.g == gold.g && own.b == gold.b, c.gold);
        } else {
            EXPECT_EQ(own.r, 0);  // unchanged
        }
    }
}

// The call itself changes nothing visible; the work runs in the next frame. Both avatars must be
// drawn exactly once, from the account's avatar.
TEST_F(MatchmakingRosterTest, SetStatusIsPostedAndDrawsTheOwnAvatar) {
    hub->SetStatus();
    EXPECT_FALSE(hub->serverStatus);
    harness.RunFrames(1);
    EXPECT_TRUE(hub->serverStatus);
    EXPECT_EQ(hub->myName->text(), "Me");
    auto* menuAvatar = dynamic_cast<RecordingAvatar*>(hub->myAvatarSet.TryGet());
    auto* roomAvatar = dynamic_cast<RecordingAvatar*>(view->myRomeImage.TryGet());
    EXPECT_EQ(menuAvatar->shown, (std::vector<std::string>{"GirlRed"}));
    EXPECT_EQ(roomAvatar->shown, (std::vector<std::string>{"GirlRed"}));
}

TEST_F(MatchmakingRosterTest, RemoveAllHidesEveryOpponentPawnAndAvatar) {
    // Everything is switched on first, so that the check cannot pass on objects that were hidden
    // from the start.
    for (auto& s : seats) {
        s.pawn->SetActive(true);
        s.avatar->SetActive(true);
    }
    hub->removeAll();
    for (auto& s : seats) {
        EXPECT_FALSE(s.pawn->activeSelf());
        EXPECT_FALSE(s.avatar->activeSelf());
    }
}

// A failed reconnect does not end the attempt: the join is still tried, and it is the join's own
// error text that reaches the log and the design event. Afterwards no match state may remain and
// the menu must be back.
TEST_F(MatchmakingRosterTest, JoinWithTheSocketDownAndRefusedReturnsToTheMenu) {
    LogCapture log;
    hub->server.isConnectedSocket = [] { return false; };
    hub->server.connectSocket = [] { return engine::FromResult(false); };
    roster->joinFailures.push_back("socket closed");
    hub->_table = "friends";
    Join({Presence("a")});
    EXPECT_TRUE(hub->error->activeSelf());
    EXPECT_NE(log.text().find("Couldn't join match: socket closed"), std::string::npos);
    EXPECT_EQ(Count("DesignEvent(MatchMaking:friends:error:socket closed)"), 1);
    EXPECT_FALSE(hub->IsSubscribedToMatchStates());
    EXPECT_FALSE(hub->matchMakerTicket);
    EXPECT_FALSE(hub->matchMaking);
    EXPECT_FALSE(hub->matchMakeMenu->activeSelf());
    EXPECT_TRUE(hub->menu->activeSelf());
    EXPECT_FALSE(hub->game->activeSelf());
}

// The own id is read after the socket has joined, so this failure comes when the server already
// counts the player in. The hub must send one leave and drop the ticket, the match id and the
// match.
TEST_F(MatchmakingRosterTest, JoinFailingAfterTheMatchWasJoinedLeavesIt) {
    hub->server.ownUserId = []() -> std::string { throw std::runtime_error("no session"); };
    Join({Presence("a")});
    EXPECT_EQ(Count("leave(m.7)"), 1);
    EXPECT_FALSE(hub->matchMakerTicket);
    EXPECT_TRUE(hub->matchmakerMatched.empty());
    EXPECT_FALSE(hub->match.has_value());
    EXPECT_FALSE(hub->IsSubscribedToMatchStates());
    EXPECT_TRUE(hub->menu->activeSelf());
    EXPECT_TRUE(hub->error->activeSelf());
}

TEST_F(MatchmakingRosterTest, MatchStartLocksBackThenLaysTheBoardTwoSecondsLater) {
    Join({Presence("a")});
    // Enabled first, so that the lock one frame later is a visible change.
    hub->backButton->SetInteractable(true);
    Log().clear();
    Dispatch(MatchOpCode::Start, R"({"Table":"city1","Coin":0,"Pos":["me","a"],"Turn":"me"})");
    EXPECT_TRUE(hub->backButton->interactable());  // posted, not at once
    harness.RunFrames(1);
    EXPECT_FALSE(hub->backButton->interactable());
    EXPECT_FALSE(hub->opponentReady);
    // Keeps just the three kinds of lines that lay the board, in their order; rfind(text, 0) == 0
    // tests for a prefix.
    const auto boardCalls = [] {
        std::vector<std::string> calls;
        for (const auto& line : Log()) {
            if (line.rfind("move(me).StartGame", 0) == 0 || line.rfind("Key(", 0) == 0 ||
                line.rfind("CardManager(", 0) == 0)
                calls.push_back(line);
        }
        return calls;
    };
    // Brackets the two seconds: nothing after 1.9 s, everything after 2.1 s. The order of pawn,
    // key and deck is checked as well.
    harness.RunFor(1.9);
    EXPECT_TRUE(boardCalls().empty());
    harness.RunFor(0.2);
    EXPECT_EQ(boardCalls(),
              (std::vector<std::string>{"move(me).StartGame(false)", "Key(key).StartGame()",
                                        "CardManager(deck).StartCardGenerate()"}));
}

// The match id is stored on each call, so "m.8" replaces "m.7", while the ready record goes out
// with the first call alone. The log is not cleared in between, so the count of one covers both
// calls.
TEST_F(MatchmakingRosterTest, SetJoinGameStoresEachTimeAndSendsTheReadyRecordOnce) {
    Join({});
    hub->SetJoinGame();
    harness.RunFrames(1);
    EXPECT_EQ(engine::Prefs::GetString(NakamaManager::kMatchmakerMatchedKey), "m.7");
    hub->matchmakerMatched = "m.8";
    hub->SetJoinGame();
    harness.RunFrames(1);
    EXPECT_EQ(engine::Prefs::GetString(NakamaManager::kMatchmakerMatchedKey), "m.8");
    EXPECT_EQ(Count("send(0)"), 1);
    ASSERT_EQ(roster->bodies.size(), 1u);
    EXPECT_EQ(roster->bodies[0], R"({"Ready":true,"OwnerId":"me","Host":false})");
    EXPECT_TRUE(hub->imReady);
}

}  // namespace
}  // namespace forest::matchtest
