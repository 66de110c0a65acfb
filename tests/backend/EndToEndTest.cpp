// The client against the in-process stand-in server over loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Loopback.h"
#include "backend/ApiError.h"
#include "backend/Client.h"
#include "backend/Socket.h"
#include "backend/SocketError.h"
#include "backend/TransportError.h"
#include "engine/Log.h"
#include "testkit/server/StandInServer.h"

#include <spdlog/sinks/ostream_sink.h>

namespace backendtest {
namespace {

using namespace backend;
using nlohmann::json;
using std::chrono::milliseconds;

// Records what a socket's events delivered (they arrive on the IO thread).
struct Inbox {
    // Guards the lists, which the IO thread fills while the test thread reads them. The counter
    // `closed` is atomic and needs no lock.
    std::mutex mutex;
    std::vector<MatchState> states;
    std::vector<MatchPresenceEvent> matchPresences;
    std::vector<Notification> notifications;
    std::vector<ChannelMessage> messages;
    std::vector<PartyData> partyData;
    std::vector<PartyClose> partyCloses;
    std::vector<PartyPresenceEvent> partyPresences;
    std::atomic<int> closed{0};

    // The handlers capture this, so the Inbox has to stay at one address. Attach it before the
    // action under test, unless the test is about events that arrived earlier.
    explicit Inbox(Socket& s) {
        s.ReceivedMatchState.Add([this](const MatchState& m) { Keep(states, m); });
        s.ReceivedMatchPresence.Add(
            [this](const MatchPresenceEvent& e) { Keep(matchPresences, e); });
        s.ReceivedNotification.Add([this](const Notification& n) { Keep(notifications, n); });
        s.ReceivedChannelMessage.Add([this](const ChannelMessage& m) { Keep(messages, m); });
        s.ReceivedPartyData.Add([this](const PartyData& d) { Keep(partyData, d); });
        s.ReceivedPartyClose.Add([this](const PartyClose& c) { Keep(partyCloses, c); });
        s.ReceivedPartyPresence.Add(
            [this](const PartyPresenceEvent& e) { Keep(partyPresences, e); });
        s.Closed.Add([this] { ++closed; });
    }
    // Called from the handlers on the IO thread; it stores a copy, so nothing refers to the event
    // once the handler has returned.
    template <class T>
    void Keep(std::vector<T>& list, const T& item) {
        std::lock_guard lock(mutex);
        list.push_back(item);
    }
    // Meant for polling: tests wait until the count reaches the expected value before they look at
    // the entries.
    template <class T>
    std::size_t Count(const std::vector<T>& list) {
        std::lock_guard lock(mutex);
        return list.size();
    }
    // Returns a snapshot made under the lock. A reference would let the test read the list while
    // the IO thread appends to it.
    template <class T>
    std::vector<T> Copy(const std::vector<T>& list) {
        std::lock_guard lock(mutex);
        return list;
    }
};

// Each test gets a server and a client of its own, so accounts, matches and clock changes do not
// carry over. The server is declared first because the client needs its port, and it is destroyed
// last.
class EndToEnd : public ::testing::Test {
  protected:
    testkit::StandInServer server;
    Client client{ClientOptions{"http", "127.0.0.1", server.Port(), "defaultkey"}};

    // Passes true for creation: the first login with a device id makes the account, and later ones
    // with the same id find it again.
    Session Login(const std::string& device) {
        return Await(client.AuthenticateDeviceAsync(device, "", true));
    }
    // The reply timeout is set to 3 seconds whatever the caller passes in. A test that needs
    // another value has to create and connect its socket itself.
    std::shared_ptr<Socket> Connect(const Session& session, SocketOptions options = {}) {
        options.replyTimeout = milliseconds(3000);
        auto socket = client.NewSocket(options);
        Await(socket->ConnectAsync(session, true, 5));
        return socket;
    }
};

TEST_F(EndToEnd, AuthenticateCreatesOnceThenFindsTheSameAccount) {
    auto first = Login("device-alpha-0001");
    EXPECT_TRUE(first.Created());
    auto again = Login("device-alpha-0001");
    EXPECT_FALSE(again.Created());
    EXPECT_EQ(again.UserId(), first.UserId());
    auto custom = Await(client.AuthenticateCustomAsync("custom-alpha-01", "alpha_custom"));
    EXPECT_TRUE(custom.Created());
    EXPECT_EQ(custom.Username(), "alpha_custom");
    EXPECT_NE(custom.UserId(), first.UserId());

    // With creation switched off, an unknown device gives a 404 instead of a new account.
    auto missing =
        FailureOf<ApiError>(client.AuthenticateDeviceAsync("device-never-seen", "", false));
    EXPECT_EQ(missing.StatusCode(), 404);
    EXPECT_EQ(missing.Message(), "User account not found.");
}

TEST_F(EndToEnd, WrongServerKeyIsRefusedWith401) {
    Client wrong(ClientOptions{"http", "127.0.0.1", server.Port(), "notthekey"});
    auto error = FailureOf<ApiError>(wrong.AuthenticateDeviceAsync("device-alpha-0001"));
    EXPECT_EQ(error.StatusCode(), 401);
    // 16 is the gRPC status for an unauthenticated call, which goes with the HTTP 401.
    EXPECT_EQ(error.GrpcCode(), 16);
    EXPECT_EQ(error.Message(), "Server key invalid");
}

TEST_F(EndToEnd, StoredTokenRestoresWithoutACallAndExpiryIsDetected) {
    auto session = Login("device-alpha-0001");
    // The count taken before the restore shows that the session is rebuilt from the token alone,
    // without asking the server.
    auto requests = server.TotalRequestCount();
    auto restored = Session::Restore(session.AuthToken());
    EXPECT_EQ(server.TotalRequestCount(), requests);
    EXPECT_EQ(restored.UserId(), session.UserId());
    EXPECT_FALSE(restored.IsExpired(std::chrono::system_clock::now()));
    EXPECT_EQ(Await(client.GetAccountAsync(restored)).user.id, session.UserId());

    // The server's clock passes the token's expiry: the client sees it, the server refuses it.
    server.AdvanceClock(std::chrono::seconds(61));
    // AdvanceClock moves the server's clock and not the machine's, so the later time is taken from
    // the server and passed to IsExpired.
    auto later = std::chrono::system_clock::time_point(std::chrono::seconds(server.NowUnix()));
    EXPECT_TRUE(restored.IsExpired(later));
    auto error = FailureOf<ApiError>(client.GetAccountAsync(restored));
    EXPECT_EQ(error.StatusCode(), 401);
    EXPECT_EQ(error.Message(), "Auth token invalid");
    // Uses the original session, because the restored one was built from the auth token only. The
    // refresh token still works after the auth token has expired and comes back unchanged.
    auto refreshed = Await(client.SessionRefreshAsync(session));
    EXPECT_EQ(refreshed.RefreshToken(), session.RefreshToken());
    EXPECT_FALSE(refreshed.IsExpired(later));
    EXPECT_EQ(Await(client.GetAccountAsync(refreshed)).user.id, session.UserId());
}

TEST_F(EndToEnd, AccountUpdateAndUsers) {
    auto session = Login("device-alpha-0001");
    AccountUpdate update;
    update.displayName = "Ali";
    update.avatarUrl = "BoyJean";
    Await(client.UpdateAccountAsync(session, update));
    auto account = Await(client.GetAccountAsync(session));
    EXPECT_EQ(account.user.displayName, "Ali");
    EXPECT_EQ(account.user.avatarUrl, "BoyJean");
    EXPECT_EQ(account.wallet, "{}");
    // The list of ids is empty and the lookup goes by username alone.
    auto users = Await(client.GetUsersAsync(session, {}, {session.Username()}));
    ASSERT_EQ(users.users.size(), 1u);
    EXPECT_EQ(users.users[0].displayName, "Ali");
    // An update in which no field is set is refused, not accepted as a change of nothing.
    auto empty = FailureOf<ApiError>(client.UpdateAccountAsync(session, AccountUpdate{}));
    EXPECT_EQ(empty.StatusCode(), 400);
}

TEST_F(EndToEnd, RpcWithSessionWithHttpKeyAndOnTheSocket) {
    // Sends back both the caller's id and the payload, so one reply shows who the server took the
    // caller for and whether the text arrived unchanged.
    server.RegisterRpc("echo", [](const std::string& userId, const std::string& payload) {
        return testkit::RpcReply::Ok(json{{"user", userId}, {"got", payload}}.dump());
    });
    auto session = Login("device-alpha-0001");
    auto bySession = Await(client.RpcAsync(session, "echo", "{\"gift\": \"daily\"}"));
    auto reply = json::parse(bySession.payload);
    EXPECT_EQ(reply["user"], session.UserId());
    EXPECT_EQ(reply["got"], "{\"gift\": \"daily\"}");

    // The upper-case name still reaches "echo". A call with the key belongs to no user, so the id
    // is empty, and so is the payload that was left out.
    auto byKey = json::parse(Await(client.RpcAsync(server.options().httpKey, "ECHO")).payload);
    EXPECT_EQ(byKey["user"], "");
    EXPECT_EQ(byKey["got"], "");
    // The payload need not be JSON: a bare "x" arrives as it was sent.
    auto posted =
        json::parse(Await(client.RpcAsync(server.options().httpKey, "echo", "x")).payload);
    EXPECT_EQ(posted["got"], "x");

    auto badKey = FailureOf<ApiError>(client.RpcAsync(std::string("wrong"), "echo"));
    EXPECT_EQ(badKey.StatusCode(), 401);
    auto missing = FailureOf<ApiError>(client.RpcAsync(session, "no_such_rpc"));
    EXPECT_EQ(missing.StatusCode(), 404);
    EXPECT_EQ(missing.Message(), "RPC function not found");

    auto socket = Connect(session);
    auto overSocket = Await(socket->RpcAsync("echo", "{\"spin\": true}"));
    EXPECT_EQ(overSocket.id, "echo");
    EXPECT_EQ(json::parse(overSocket.payload)["got"], "{\"spin\": true}");
    // The socket reports the same mistake as a SocketError with numbers of its own: 6 here,
    // against 404 over HTTP.
    auto socketMissing = FailureOf<SocketError>(socket->RpcAsync("no_such_rpc"));
    EXPECT_EQ(socketMissing.Code(), 6);
}

TEST_F(EndToEnd, StorageListingPagesWithEncodedCursors) {
    auto session = Login("device-alpha-0001");
    std::set<std::string> written;
    for (int i = 0; i < 7; ++i) {
        // The characters +, / and = have a meaning in URLs, so a key or cursor holding them
        // survives a query only when it is encoded.
        std::string key = "item+/=" + std::to_string(i);
        server.WriteStorageObject(session.UserId(), "inventory", key,
                                  "{\"n\": " + std::to_string(i) + "}");
        written.insert(key);
    }
    std::set<std::string> seen;
    std::string cursor;
    int pages = 0;
    // Seven objects at three a page come as 3, 3 and 1. The empty cursor after the third page ends
    // the loop.
    do {
        auto page = Await(
            client.ListStorageObjectsAsync(session, "inventory", session.UserId(), 3, cursor));
        for (const auto& o : page.objects) {
            EXPECT_TRUE(seen.insert(o.key).second) << "listed twice: " << o.key;
            EXPECT_EQ(json::parse(o.value).contains("n"), true);
        }
        cursor = page.cursor;
        // Stops the test if the cursor never becomes empty, instead of looping for ever.
        ASSERT_LT(++pages, 10);
    } while (!cursor.empty());
    EXPECT_EQ(seen, written);
    EXPECT_EQ(pages, 3);
    // Without a limit a single object comes back, so a caller who wants more has to pass one.
    EXPECT_EQ(Await(client.ListStorageObjectsAsync(session, "inventory", session.UserId()))
                  .objects.size(),
              1u);
}

TEST_F(EndToEnd, FriendsInviteAcceptAndBlock) {
    auto a = Login("device-alpha-0001");
    auto b = Login("device-bravo-0001");
    Await(client.AddFriendsAsync(a, {b.UserId()}));
    auto aList = Await(client.ListFriendsAsync(a));
    ASSERT_EQ(aList.friends.size(), 1u);
    // The states seen in this test: 1 for an invitation sent, 2 for one received, 0 for mutual
    // friends and 3 for a blocked user.
    EXPECT_EQ(aList.friends[0].state, 1);
    auto bInvites = Await(client.ListFriendsAsync(b, 2));
    ASSERT_EQ(bInvites.friends.size(), 1u);
    EXPECT_EQ(bInvites.friends[0].user.id, a.UserId());
    // An invitation is accepted by adding the inviter in return, here by username with the list of
    // ids left empty.
    Await(client.AddFriendsAsync(b, {}, {a.Username()}));
    EXPECT_EQ(Await(client.ListFriendsAsync(a, 0)).friends.size(), 1u);
    EXPECT_EQ(Await(client.ListFriendsAsync(b, 0)).friends.at(0).state, 0);
    Await(client.BlockFriendsAsync(a, {b.UserId()}));
    EXPECT_EQ(Await(client.ListFriendsAsync(a)).friends.at(0).state, 3);
    // Deleting removes a blocked entry as well, leaving the list empty.
    Await(client.DeleteFriendsAsync(a, {b.UserId()}));
    EXPECT_TRUE(Await(client.ListFriendsAsync(a)).friends.empty());
    auto self = FailureOf<ApiError>(client.AddFriendsAsync(a, {a.UserId()}));
    EXPECT_EQ(self.Message(), "Cannot add self as friend.");
}

TEST_F(EndToEnd, GroupsCreateFindJoinPromoteKickLeave) {
    auto owner = Login("device-alpha-0001");
    auto member = Login("device-bravo-0001");
    GroupCreate setup;
    setup.name = "Clan Oak";
    setup.open = true;
    setup.maxCount = 30;
    auto group = Await(client.CreateGroupAsync(owner, setup));
    EXPECT_EQ(group.name, "Clan Oak");
    EXPECT_TRUE(group.open);
    EXPECT_EQ(group.maxCount, 30);
    // The same setup a second time meets a name already in use, which is a conflict (409).
    auto taken = FailureOf<ApiError>(client.CreateGroupAsync(owner, setup));
    EXPECT_EQ(taken.StatusCode(), 409);

    // The percent sign stands for any ending, so the prefix "Clan" finds "Clan Oak".
    auto found = Await(client.ListGroupsAsync(member, "Clan%", 100));
    ASSERT_EQ(found.groups.size(), 1u);
    EXPECT_EQ(found.groups[0].id, group.id);
    // The group was created open, so the join takes effect at once, without the owner's approval.
    Await(client.JoinGroupAsync(member, group.id));
    auto users = Await(client.ListGroupUsersAsync(owner, group.id));
    EXPECT_EQ(users.groupUsers.size(), 2u);
    auto mine = Await(client.ListUserGroupsAsync(member, member.UserId()));
    ASSERT_EQ(mine.userGroups.size(), 1u);
    EXPECT_EQ(mine.userGroups[0].state, 2);
    Await(client.PromoteGroupUsersAsync(owner, group.id, {member.UserId()}));
    // The member joined with state 2. Finding one user under state 1 shows that the promotion
    // moved them up a rank.
    EXPECT_EQ(Await(client.ListGroupUsersAsync(owner, group.id, 1)).groupUsers.size(), 1u);
    Await(client.KickGroupUsersAsync(owner, group.id, {member.UserId()}));
    EXPECT_EQ(Await(client.ListGroupUsersAsync(owner, group.id)).groupUsers.size(), 1u);
    // After the kick only the owner is left and may not leave, so the group can only be ended by
    // deleting it. A join after that gives 404.
    auto last = FailureOf<ApiError>(client.LeaveGroupAsync(owner, group.id));
    EXPECT_EQ(last.Message(), "Cannot leave group when you are the last superadmin.");
    Await(client.DeleteGroupAsync(owner, group.id));
    EXPECT_EQ(FailureOf<ApiError>(client.JoinGroupAsync(member, group.id)).StatusCode(), 404);
}

TEST_F(EndToEnd, NotificationsArriveLiveAndAreListed) {
    auto session = Login("device-alpha-0001");
    auto socket = Connect(session);
    Inbox inbox(*socket);
    auto id = server.SendNotification(session.UserId(), 101, "gift", "{\"coins\": 5}");
    ASSERT_TRUE(Eventually([&] { return inbox.Count(inbox.notifications) == 1; }));
    auto live = inbox.Copy(inbox.notifications).front();
    EXPECT_EQ(live.id, id);
    EXPECT_EQ(live.code, 101);
    EXPECT_EQ(json::parse(live.content)["coins"], 5);
    // A notification delivered live is also stored: it stays in the list under the same id until
    // it is deleted.
    auto listed = Await(client.ListNotificationsAsync(session, 10));
    ASSERT_EQ(listed.notifications.size(), 1u);
    EXPECT_EQ(listed.notifications[0].id, id);
    EXPECT_FALSE(listed.cacheableCursor.empty());
    Await(client.DeleteNotificationsAsync(session, {id}));
    EXPECT_TRUE(Await(client.ListNotificationsAsync(session, 10)).notifications.empty());
}

TEST_F(EndToEnd, RelayedMatchBetweenTwoSockets) {
    auto a = Login("device-alpha-0001");
    auto b = Login("device-bravo-0001");
    auto sa = Connect(a);
    auto sb = Connect(b);
    // Both inboxes are attached before the match exists, so no join or state can slip past them.
    Inbox ia(*sa), ib(*sb);
    auto created = Await(sa->CreateMatchAsync());
    // The id of a relayed match ends with the dot, while the one used for the unknown match
    // further down has a node name after it.
    EXPECT_TRUE(created.matchId.ends_with("."));
    auto joined = Await(sb->JoinMatchAsync(created.matchId));
    EXPECT_EQ(joined.presences.size(), 1u);
    ASSERT_TRUE(Eventually([&] { return ia.Count(ia.matchPresences) >= 1; }));
    Await(sa->SendMatchStateAsync(created.matchId, 101, "{\"tile\": 12}"));
    ASSERT_TRUE(Eventually([&] { return ib.Count(ib.states) == 1; }));
    auto state = ib.Copy(ib.states).front();
    EXPECT_EQ(state.opCode, 101);
    EXPECT_EQ(state.state, "{\"tile\": 12}");
    ASSERT_TRUE(state.userPresence.has_value());
    EXPECT_EQ(state.userPresence->userId, a.UserId());
    // Joins and leaves arrive through the same event, so the wait below looks for a last event
    // whose list of leaves is not empty.
    Await(sb->LeaveMatchAsync(created.matchId));
    ASSERT_TRUE(Eventually([&] {
        auto events = ia.Copy(ia.matchPresences);
        return !events.empty() && !events.back().leaves.empty();
    }));
    EXPECT_EQ(ia.Count(ia.states), 0u);  // no echo to the sender
}

TEST_F(EndToEnd, AuthoritativeMatchKeepsStatesSentBeforeTheJoinReply) {
    auto a = Login("device-alpha-0001");
    auto b = Login("device-bravo-0001");
    auto sa = Connect(a);
    auto sb = Connect(b);
    Inbox ia(*sa), ib(*sb);
    auto matchId = server.CreateAuthoritativeMatch("{\"mode\":\"forest\"}");
    // The handler starts the game from its join hook, before the second player's reply.
    std::atomic<int> joins{0};
    // Set before anyone joins. The counter goes up only on joins, since the test for `joined`
    // comes first, and the states go out exactly once, at the second join.
    server.OnMatchPresence([&](const testkit::MatchPresenceChange& change) {
        if (change.joined && ++joins == 2) {
            // This state goes to both players and the next one to the first player only, so the
            // expected counts are two for a and one for b.
            server.SendMatchState(change.matchId, 0, "{\"phase\":\"start\"}");
            server.SendMatchState(change.matchId, 3, "host", {a.UserId()});
        }
    });
    auto ja = Await(sa->JoinMatchAsync(matchId, {{"seat", "1"}}));
    EXPECT_TRUE(ja.authoritative);
    EXPECT_EQ(ja.label, "{\"mode\":\"forest\"}");
    auto jb = Await(sb->JoinMatchAsync(matchId));
    ASSERT_TRUE(Eventually([&] { return ib.Count(ib.states) == 1 && ia.Count(ia.states) == 2; }));
    auto start = ib.Copy(ib.states).front();
    EXPECT_EQ(start.opCode, 0);
    EXPECT_EQ(start.state, "{\"phase\":\"start\"}");
    // A state the server sends in its own name carries no sender.
    EXPECT_FALSE(start.userPresence.has_value());
    auto toA = ia.Copy(ia.states);
    EXPECT_EQ(toA[0].opCode, 0);
    EXPECT_EQ(toA[1].opCode, 3);

    // The handler sees what clients send, op codes beyond 32 bits included.
    const std::int64_t big = (std::int64_t{1} << 33) + 7;
    // The op code is 8589934599. Cut to 32 bits it would become 7, so the comparison below would
    // reveal a narrow integer anywhere on the way.
    Await(sb->SendMatchStateAsync(matchId, big, "move"));
    ASSERT_TRUE(server.WaitForMatchStates(matchId, 1, milliseconds(3000)));
    auto in = server.MatchStates(matchId).at(0);
    EXPECT_EQ(in.opCode, big);
    EXPECT_EQ(in.data, "move");
    EXPECT_EQ(in.sender.userId, b.UserId());
    // Sent in the name of b and to b alone, so this state does carry a sender, and the count for a
    // stays at two.
    server.SendMatchStateAs(matchId, b.UserId(), big + 1000, "echo", {b.UserId()});
    ASSERT_TRUE(Eventually([&] { return ib.Count(ib.states) == 2; }));
    auto echo = ib.Copy(ib.states).back();
    EXPECT_EQ(echo.opCode, big + 1000);
    ASSERT_TRUE(echo.userPresence.has_value());
    EXPECT_EQ(echo.userPresence->userId, b.UserId());
    EXPECT_EQ(ia.Count(ia.states), 2u);
}

// The match hub attaches its handlers only once the join has completed.
TEST_F(EndToEnd, StatesBeforeTheJoinReplyReachHandlersAttachedAfterTheJoin) {
    auto a = Login("device-alpha-0001");
    auto b = Login("device-bravo-0001");
    auto sa = Connect(a);
    auto sb = Connect(b);
    auto matchId = server.CreateAuthoritativeMatch();
    // Fires on the second player's join only, so the state is already sent while that player's
    // join is still waiting for its reply.
    server.OnMatchPresence([&](const testkit::MatchPresenceChange& change) {
        if (change.joined && change.presence.userId == b.UserId()) {
            server.SendMatchState(change.matchId, 0, "start");
        }
    });
    Await(sa->JoinMatchAsync(matchId));
    Await(sb->JoinMatchAsync(matchId));
    // Gives the state time to arrive while no handler is attached. Without the pause it might come
    // in after the Inbox is there, and the holding back would go untested.
    std::this_thread::sleep_for(milliseconds(50));
    Inbox late(*sb);
    ASSERT_TRUE(Eventually([&] { return late.Count(late.states) == 1; }));
    EXPECT_EQ(late.Copy(late.states).front().state, "start");
    // The presence event from the join is held back for the late handlers just as the state is.
    ASSERT_TRUE(Eventually([&] { return late.Count(late.matchPresences) == 1; }));
    server.SendMatchState(matchId, 5, "next");
    ASSERT_TRUE(Eventually([&] { return late.Count(late.states) == 2; }));
    EXPECT_EQ(late.Copy(late.states).back().opCode, 5);
}

TEST_F(EndToEnd, JoinOfAnUnknownMatchReportsTheServerMessage) {
    auto socket = Connect(Login("device-alpha-0001"));
    // The id has the right form but belongs to no match. The failure concerns this request only,
    // and the socket stays connected.
    auto error =
        FailureOf<SocketError>(socket->JoinMatchAsync("00000000-0000-0000-0000-000000000000.nk1"));
    EXPECT_EQ(error.Code(), 4);
    EXPECT_EQ(std::string(error.what()), "Match not found");
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(EndToEnd, ChannelMessagesBetweenTwoUsersWithHistoryPaging) {
    auto a = Login("device-alpha-0001");
    auto b = Login("device-bravo-0001");
    auto sa = Connect(a);
    auto sb = Connect(b);
    Inbox ib(*sb);
    auto ca = Await(sa->JoinChatAsync("forest-lobby", 1));
    auto cb = Await(sb->JoinChatAsync("forest-lobby", 1));
    EXPECT_EQ(ca.id, cb.id);
    // Waiting for the acknowledgement before the next write fixes the order that the history is
    // compared with.
    for (int i = 0; i < 5; ++i) {
        auto ack = Await(
            sa->WriteChatMessageAsync(ca.id, json{{"text", "salam " + std::to_string(i)}}.dump()));
        EXPECT_EQ(ack.channelId, ca.id);
    }
    ASSERT_TRUE(Eventually([&] { return ib.Count(ib.messages) == 5; }));
    EXPECT_EQ(json::parse(ib.Copy(ib.messages).back().content)["text"], "salam 4");
    // The content is valid JSON, but a bare string; the server demands an object and answers with
    // code 3.
    auto notObject = FailureOf<SocketError>(sa->WriteChatMessageAsync(ca.id, "\"salam\""));
    EXPECT_EQ(notObject.Code(), 3);

    std::vector<std::string> texts;
    std::string cursor;
    // Five messages at two a page take three rounds. The break matters: another request with the
    // empty cursor would start at the beginning and list messages twice. The bound of five keeps a
    // faulty cursor from looping for ever.
    for (int page = 0; page < 5; ++page) {
        auto list = Await(client.ListChannelMessagesAsync(b, cb.id, 2, true, cursor));
        for (const auto& m : list.messages) texts.push_back(json::parse(m.content)["text"]);
        cursor = list.nextCursor;
        if (cursor.empty()) break;
    }
    EXPECT_EQ(texts,
              (std::vector<std::string>{"salam 0", "salam 1", "salam 2", "salam 3", "salam 4"}));
}

TEST_F(EndToEnd, PartyBetweenThreeSockets) {
    auto a = Login("device-alpha-0001");
    auto b = Login("device-bravo-0001");
    auto c = Login("device-charlie-01");
    auto sa = Connect(a), sb = Connect(b), sc = Connect(c);
    Inbox ia(*sa), ib(*sb), ic(*sc);
    auto party = Await(sa->CreatePartyAsync(true, 3));
    EXPECT_EQ(party.leader.userId, a.UserId());
    Await(sb->JoinPartyAsync(party.partyId));
    Await(sc->JoinPartyAsync(party.partyId));
    // At least two events, one for each player who joined; further ones do no harm.
    ASSERT_TRUE(Eventually([&] { return ia.Count(ia.partyPresences) >= 2; }));
    Await(sb->SendPartyDataAsync(party.partyId, 7, "ready"));
    // Waiting for both receivers first gives the later check its meaning: by then the data has
    // been passed on, and the sender still has none.
    ASSERT_TRUE(
        Eventually([&] { return ia.Count(ia.partyData) == 1 && ic.Count(ic.partyData) == 1; }));
    auto data = ic.Copy(ic.partyData).front();
    EXPECT_EQ(data.opCode, 7);
    EXPECT_EQ(data.data, "ready");
    EXPECT_EQ(data.presence->userId, b.UserId());
    EXPECT_EQ(ib.Count(ib.partyData), 0u);
    Await(sa->ClosePartyAsync(party.partyId));
    ASSERT_TRUE(
        Eventually([&] { return ib.Count(ib.partyCloses) == 1 && ic.Count(ic.partyCloses) == 1; }));
}

TEST_F(EndToEnd, ServerDropRaisesClosedOnceAndAReconnectWorks) {
    auto session = Login("device-alpha-0001");
    auto socket = Connect(session);
    Inbox inbox(*socket);
    server.DropConnections(session.UserId());
    ASSERT_TRUE(Eventually([&] { return inbox.closed == 1; }));
    EXPECT_FALSE(socket->IsConnected());
    // A request on a dropped socket fails with a clear message instead of waiting for a reply.
    EXPECT_STREQ(FailureOf<SocketError>(socket->RpcAsync("echo")).what(),
                 "Socket is not connected");
    // The same socket object connects again, with the Inbox still attached to it.
    Await(socket->ConnectAsync(session, true, 5));
    EXPECT_TRUE(socket->IsConnected());
    // Leaves time for a second, unwanted Closed event to show up before the count is checked.
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(inbox.closed, 1);
}

TEST_F(EndToEnd, OwnCloseRaisesNoClosedEvent) {
    auto session = Login("device-alpha-0001");
    auto socket = Connect(session);
    Inbox inbox(*socket);
    Await(socket->CloseAsync());
    EXPECT_FALSE(socket->IsConnected());
    // Confirms that the close reached the server, not just the client's own state.
    ASSERT_TRUE(server.WaitForConnections(0, milliseconds(3000)));
    Await(socket->CloseAsync());  // closing a closed socket completes at once
    std::this_thread::sleep_for(milliseconds(100));
    EXPECT_EQ(inbox.closed, 0);
}

TEST_F(EndToEnd, MalformedFrameFromTheServerIsIgnored) {
    auto socket = Connect(Login("device-alpha-0001"));
    Inbox inbox(*socket);
    // Three kinds of bad input: a broken frame, valid JSON with an unknown message and an id no
    // request is waiting for, and match data whose payload is not base64.
    server.SendMalformedFrame();
    server.SendRawText("", "{\"cid\":\"zz\",\"no_such_message\":{}}");
    server.SendRawText("", "{\"match_data\":{\"match_id\":\"x.\",\"data\":\"@@@\"}}");
    server.RegisterRpc(
        "echo", [](const std::string&, const std::string& p) { return testkit::RpcReply::Ok(p); });
    // Frames on one connection keep their order, so once this reply is here the client has already
    // read the three before it. That is why the checks below need no waiting.
    EXPECT_EQ(Await(socket->RpcAsync("echo", "still here")).payload, "still here");
    EXPECT_TRUE(socket->IsConnected());
    EXPECT_EQ(inbox.closed, 0);
    EXPECT_EQ(inbox.Count(inbox.states), 0u);
}

TEST_F(EndToEnd, OversizeOutgoingFrameIsRefusedLocally) {
    auto socket = Connect(Login("device-alpha-0001"));
    auto matchId = Await(socket->CreateMatchAsync()).matchId;
    auto before = server.SocketMessageCount("match_data_send");
    // In base64 the 3100 bytes become 4136 characters and the 2900 below become 3868, so the limit
    // lies between the two frames.
    auto error =
        FailureOf<SocketError>(socket->SendMatchStateAsync(matchId, 1, std::string(3100, 'x')));
    EXPECT_TRUE(error.IsLocal());
    // Just under the limit goes through: 2900 raw bytes make about 3.9 KB on the wire.
    Await(socket->SendMatchStateAsync(matchId, 1, std::string(2900, 'x')));
    // One message more than before: the large frame never left the client, and only the smaller
    // one arrived.
    EXPECT_TRUE(
        Eventually([&] { return server.SocketMessageCount("match_data_send") == before + 1; }));
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(EndToEnd, SecondConnectIsRefusedWhileConnected) {
    auto session = Login("device-alpha-0001");
    auto socket = Connect(session);
    // The second attempt fails by itself and leaves the existing connection alone.
    auto error = FailureOf<SocketError>(socket->ConnectAsync(session));
    EXPECT_EQ(std::string(error.what()), "Socket is already connected");
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(EndToEnd, RefusedOrExpiredConnectsFailWithTellableErrors) {
    auto session = Login("device-alpha-0001");
    // With the listener closed there is no connection at all, so a TransportError comes back. The
    // expired token below reaches a listening server and gives an ApiError, so callers can tell
    // the two apart by type.
    server.RefuseConnects(testkit::RefuseMode::CloseListener);
    auto socket = client.NewSocket();
    auto refused = FailureOf<TransportError>(socket->ConnectAsync(session, true, 3));
    EXPECT_EQ(refused.kind(), TransportError::Kind::Connect);
    EXPECT_FALSE(socket->IsConnected());
    server.RefuseConnects(testkit::RefuseMode::None);

    // 120 seconds is past the token's lifetime, which 61 seconds already exceed in the test of the
    // stored token.
    server.AdvanceClock(std::chrono::seconds(120));
    auto expired = FailureOf<ApiError>(socket->ConnectAsync(session, true, 3));
    EXPECT_EQ(expired.StatusCode(), 401);
}

TEST_F(EndToEnd, ReplyTimeOutFailsTheRequestButKeepsTheSocket) {
    server.RegisterRpc(
        "echo", [](const std::string&, const std::string& p) { return testkit::RpcReply::Ok(p); });
    auto session = Login("device-alpha-0001");
    SocketOptions options;
    options.replyTimeout = milliseconds(100);
    // Created here and not through Connect, which would put the timeout back to 3 seconds. The
    // reply takes 400 ms against the 100 ms allowed.
    auto socket = client.NewSocket(options);
    Await(socket->ConnectAsync(session));
    server.SetReplyDelay(milliseconds(400));
    auto error = FailureOf<TransportError>(socket->RpcAsync("echo", "late"));
    EXPECT_EQ(error.kind(), TransportError::Kind::Timeout);
    server.SetReplyDelay(milliseconds(0));
    std::this_thread::sleep_for(milliseconds(400));  // the late reply arrives and is ignored
    // Shows that replies are matched to their requests: the late answer is not taken for the
    // answer to this call.
    EXPECT_EQ(Await(socket->RpcAsync("echo", "on time")).payload, "on time");
    EXPECT_TRUE(socket->IsConnected());
}

// The server drops a socket that leaves its WebSocket pings unanswered; the IO thread answers
// them even when the client sends nothing itself.
TEST(EndToEndKeepAlive, ServerPingsAreAnsweredWithoutAnyClientTraffic) {
    testkit::StandInServer::Options options;
    options.pingPeriod = milliseconds(100);
    options.pongWait = milliseconds(300);
    testkit::StandInServer server(options);
    Client client(ClientOptions{"http", "127.0.0.1", server.Port(), "defaultkey"});
    auto session = Await(client.AuthenticateDeviceAsync("device-alpha-0001"));
    SocketOptions quiet;
    // An interval of zero turns off the client's own pings, so answering the server's is all that
    // keeps the connection alive.
    quiet.keepAliveInterval = milliseconds(0);
    auto socket = client.NewSocket(quiet);
    // Attached before the connect, so a Closed event cannot come too early to be counted.
    Inbox inbox(*socket);
    Await(socket->ConnectAsync(session));
    // 1200 ms covers twelve pings and four times the wait for a pong, so an unanswered ping would
    // have ended the connection well before the checks.
    std::this_thread::sleep_for(milliseconds(1200));  // several ping periods of real time
    EXPECT_EQ(inbox.closed, 0);
    EXPECT_TRUE(socket->IsConnected());
    EXPECT_EQ(server.ConnectionCount(session.UserId()), 1u);
}

// The client pings every 150 ms while the server's answer takes a second. The client gives up
// without any close from the server and raises Closed once.
TEST(EndToEndKeepAlive, MissingPongOnTheClientPingIsALostConnection) {
    testkit::StandInServer server;
    Client client(ClientOptions{"http", "127.0.0.1", server.Port(), "defaultkey"});
    auto session = Await(client.AuthenticateDeviceAsync("device-alpha-0001"));
    SocketOptions options;
    options.keepAliveInterval = milliseconds(150);
    auto socket = client.NewSocket(options);
    Inbox inbox(*socket);
    Await(socket->ConnectAsync(session));
    server.SetReplyDelay(milliseconds(1000));  // the pong comes too late
    ASSERT_TRUE(Eventually([&] { return inbox.closed == 1; }, std::chrono::seconds(5)));
    EXPECT_FALSE(socket->IsConnected());
    server.SetReplyDelay(milliseconds(0));
    // Lets a delayed pong or a second Closed event show itself before the final count.
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_EQ(inbox.closed, 1);
}

TEST_F(EndToEnd, CredentialsNeverReachTheLog) {
    std::ostringstream logged;
    engine::SetLogSink(std::make_shared<spdlog::sinks::ostream_sink_mt>(logged));
    // The level belongs to the whole process, so it is saved here and put back before the checks.
    // Debug level brings out the detailed request lines, where a secret would be most likely to
    // appear.
    auto level = engine::log().level();
    engine::log().set_level(spdlog::level::debug);
    // The calls from here on use the secrets in turn: server key and device id for the login, the
    // HTTP key for the RPC, and the session token for the account and the socket.
    auto session = Await(client.AuthenticateDeviceAsync("device-secret-0042", "", true));
    (void)FailureOf<ApiError>(client.RpcAsync(server.options().httpKey, "no_such_rpc"));
    Await(client.GetAccountAsync(session));
    auto socket = client.NewSocket();
    Await(socket->ConnectAsync(session));
    Await(socket->CloseAsync());
    engine::log().set_level(level);
    // The sink refers to the local stream, so it has to be detached before that stream goes out of
    // scope.
    engine::SetLogSink(nullptr);
    std::string text = logged.str();
    // Guards against an empty success: if nothing had been logged, the searches below would find
    // no secret either.
    EXPECT_NE(text.find("token=<redacted>"), std::string::npos);
    for (const std::string& secret :
         {session.AuthToken(), session.RefreshToken(), std::string("device-secret-0042"),
          server.options().serverKey, server.options().httpKey}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << "logged: " << secret;
    }
}

// Many clients at once: every state reaches the handler, in order per sender.
TEST_F(EndToEnd, FiftyClientsSendingToOneAuthoritativeMatch) {
    constexpr int kClients = 50;
    constexpr int kStates = 100;
    auto matchId = server.CreateAuthoritativeMatch();
    std::vector<Session> sessions;
    std::vector<std::shared_ptr<Socket>> sockets;
    for (int i = 0; i < kClients; ++i) {
        sessions.push_back(Login("load-device-" + std::to_string(1000 + i)));
        sockets.push_back(Connect(sessions.back()));
        Await(sockets.back()->JoinMatchAsync(matchId));
    }
    std::vector<engine::Task<void>> sends;
    // The outer loop runs over the states, so the clients' messages are interleaved while each
    // client's own go out in rising order. No send is awaited until the last one has been started.
    for (int n = 0; n < kStates; ++n) {
        for (int i = 0; i < kClients; ++i) {
            // The number is sent twice, so mix-ups show: state 7 has op code 107 and the text "7".
            sends.push_back(sockets[i]->SendMatchStateAsync(matchId, 100 + n, std::to_string(n)));
        }
    }
    for (auto& t : sends) Await(t);
    // 50 clients times 100 states make 5000, with up to 20 seconds for them to arrive.
    ASSERT_TRUE(server.WaitForMatchStates(matchId, kClients * kStates, milliseconds(20000)));
    std::map<std::string, int> next;
    for (const auto& s : server.MatchStates(matchId)) {
        // A new sender starts at 0, so each one must count 0, 1, 2 and so on. How different
        // senders are mixed does not matter.
        int& expected = next[s.sender.userId];
        EXPECT_EQ(s.opCode, 100 + expected);
        EXPECT_EQ(s.data, std::to_string(expected));
        ++expected;
    }
    EXPECT_EQ(next.size(), static_cast<std::size_t>(kClients));
    // The order check alone would miss states lost at the end of a sender's row; the final count
    // of 100 per sender catches them.
    for (const auto& [user, count] : next) EXPECT_EQ(count, kStates) << user;
}

}  // namespace
}  // namespace backendtest
