// Social features, relayed traffic and fault injection of the stand-in server, on the wire.
#include <gtest/gtest.h>

#include "server/RawClient.h"
#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using testkit::RefuseMode;
using testkit::StandInServer;

// The name is kept as well because replies often identify users by it.
struct User {
    std::string token, id, name;
};

// Every test starts its own server, so accounts, groups and the request counters begin empty.
class SocialTest : public ::testing::Test {
  protected:
    // The device id is derived from the name, which the identity test relies on when it links and
    // unlinks "device-li_a".
    User Make(const std::string& name) {
        const auto res =
            Http(server.Port(), http::verb::post,
                 "/v2/account/authenticate/device?create=true&username=" + name,
                 {{"Authorization", Basic("defaultkey")}}, json{{"id", "device-" + name}}.dump());
        EXPECT_EQ(res.status, 200) << res.body;
        const std::string token = res.Json().at("token");
        return User{token, server.UserIdByUsername(name), name};
    }

    HttpResult Call(http::verb verb, const std::string& target, const User& u,
                    const std::string& body = "") {
        return Http(server.Port(), verb, target, {{"Authorization", Bearer(u.token)}}, body);
    }

    // Returns once the server itself counts the new socket, so a push sent right afterwards has
    // somewhere to go. The count is taken beforehand, so nothing else may connect or leave
    // meanwhile. The pointer lets a test end a connection with reset().
    std::unique_ptr<RawSocket> Connect(const User& u) {
        const std::size_t before = server.ConnectionCount();
        auto s = std::make_unique<RawSocket>(server.Port(), "/ws?status=false&token=" + u.token);
        EXPECT_TRUE(s->Open());
        EXPECT_TRUE(server.WaitForConnections(before + 1, 3s));
        return s;
    }

    StandInServer server;
};

TEST_F(SocialTest, FriendInvitesAcceptsBlocksAndPages) {
    const User a = Make("fr_a"), b = Make("fr_b"), c = Make("fr_c");
    // Only B is online, so the invitation can be checked live, while A's notification is read from
    // the list at the end.
    auto bSocket = Connect(b);

    EXPECT_EQ(Call(http::verb::post, "/v2/friend?ids=" + b.id, a).status, 200);
    const auto live = bSocket->NextWith("notifications");  // pushed live to the invitee
    ASSERT_TRUE(live);
    const json& n = live->at("notifications").at("notifications")[0];
    EXPECT_EQ(n.at("code"), -2);
    EXPECT_EQ(n.at("sender_id"), a.id);
    // The content is a string that itself holds JSON, so it is parsed a second time.
    EXPECT_EQ(json::parse(n.at("content").get<std::string>()).at("username"), "fr_a");

    // Gives the relation as `who` sees it, or -1 when the list has no such user. An empty list
    // leaves the field out, hence the default.
    const auto stateOf = [&](const User& who, const User& other) {
        const json list = Call(http::verb::get, "/v2/friend?limit=100", who).Json();
        for (const auto& f : list.value("friends", json::array())) {
            if (f.at("user").at("id") == other.id) return f.at("state").get<int>();
        }
        return -1;
    };
    // The two sides differ while an invitation is open: 1 for the one who sent it, 2 for the one
    // who received it. Both become 0 on acceptance.
    EXPECT_EQ(stateOf(a, b), 1);
    EXPECT_EQ(stateOf(b, a), 2);
    // Accepting is the same call as inviting, made in the other direction, here by user name to
    // cover that form too.
    EXPECT_EQ(Call(http::verb::post, "/v2/friend?usernames=fr_a", b).status, 200);  // accept
    EXPECT_EQ(stateOf(a, b), 0);
    EXPECT_EQ(stateOf(b, a), 0);
    // C had no relation to A before, so a block also creates the entry.
    EXPECT_EQ(Call(http::verb::post, "/v2/friend/block?ids=" + c.id, a).status, 200);
    EXPECT_EQ(stateOf(a, c), 3);

    struct Case {
        std::string target;
        int status;
        std::string message;
    };
    // Naming oneself or an unknown user is an error, but naming nobody at all succeeds and changes
    // nothing.
    for (const Case& k : std::vector<Case>{
             {"/v2/friend?ids=" + a.id, 400, "Cannot add self as friend."},
             {"/v2/friend?usernames=nobody_here", 400, "No valid ID or username was provided."},
             {"/v2/friend", 200, ""},
         }) {
        SCOPED_TRACE(k.target);
        const auto res = Call(http::verb::post, k.target, a);
        EXPECT_EQ(res.status, k.status);
        if (!k.message.empty()) {
            EXPECT_EQ(res.Json().at("message"), k.message);
        }
    }
    // The states seen here run from 0 to 3; 4 is refused and not taken as an empty filter.
    EXPECT_EQ(Call(http::verb::get, "/v2/friend?state=4", a).status, 400);

    // Paging one by one; the cursor uses the standard alphabet and must be percent-encoded.
    std::vector<int> states;
    std::string cursor;
    bool sawReservedChar = false;
    do {
        std::string target = "/v2/friend?limit=1";
        // A bare '+' in a query can be read as a space, which would spoil the cursor.
        if (!cursor.empty()) target += "&cursor=" + PercentEncode(cursor);
        const json page = Call(http::verb::get, target, a).Json();
        for (const auto& f : page.at("friends")) states.push_back(f.at("state"));
        cursor = page.value("cursor", "");
        // Remembers whether a cursor really held such a character; otherwise the escaping would
        // pass without having been tried.
        sawReservedChar |= cursor.find_first_of("+/=") != std::string::npos;
    } while (!cursor.empty() && states.size() < 5);
    // B, the friend, comes before C, the blocked user. The limit of five above ends the loop if
    // the cursor stops advancing.
    EXPECT_EQ(states, (std::vector<int>{0, 3}));
    EXPECT_TRUE(sawReservedChar);

    // The invite and the acceptance are also listed, oldest first, with a cursor for "newer".
    const json listed = Call(http::verb::get, "/v2/notification?limit=10", a).Json();
    // The invitation went to B, so A's own list holds just the acceptance.
    ASSERT_EQ(listed.at("notifications").size(), 1u);
    EXPECT_EQ(listed.at("notifications")[0].at("code"), -3);
    const std::string seen = listed.at("cacheable_cursor");
    // With nothing newer the list is left out and the same cursor comes back, so a client can keep
    // asking with it.
    EXPECT_EQ(Call(http::verb::get, "/v2/notification?cacheable_cursor=" + seen, a).Json(),
              (json{{"cacheable_cursor", seen}}));
}

// Follows one user from join request to member in a closed group, with the refusals that fit each
// stage.
TEST_F(SocialTest, GroupMembershipStates) {
    const User a = Make("gr_a"), b = Make("gr_b");
    const auto created =
        Call(http::verb::post, "/v2/group", a, R"({"name":"Clan Pine","open":false})");
    ASSERT_EQ(created.status, 200);
    const json g = created.Json();
    EXPECT_EQ(g.at("open"), false);  // wrapper field: written even when false
    // The creator is counted as the first member.
    EXPECT_EQ(g.at("edge_count"), 1);
    const std::string id = g.at("id");
    // Names are compared without regard to case, so "clan pine" collides with "Clan Pine".
    EXPECT_EQ(Call(http::verb::post, "/v2/group", b, R"({"name":"clan pine"})").status, 409);

    // The group is not open, so joining succeeds but leaves B as a request and not yet a member.
    EXPECT_EQ(Call(http::verb::post, "/v2/group/" + id + "/join", b).status, 200);
    // Lists the names in one state as A sees them; an empty group_users field is left out of the
    // reply, hence the default.
    const auto usersIn = [&](int state) {
        const json j =
            Call(http::verb::get, "/v2/group/" + id + "/user?state=" + std::to_string(state), a)
                .Json();
        std::vector<std::string> names;
        for (const auto& u : j.value("group_users", json::array())) {
            names.push_back(u.at("user").at("username"));
        }
        return names;
    };
    EXPECT_EQ(usersIn(3), (std::vector<std::string>{"gr_b"}));  // a join request
    // B has merely asked to join and gets 404, not a refusal that would confirm a role.
    EXPECT_EQ(Call(http::verb::post, "/v2/group/" + id + "/kick?user_ids=" + a.id, b).status, 404);
    // Promoting a request is what admits it: B moves from state 3 to state 2, an ordinary member.
    EXPECT_EQ(Call(http::verb::post, "/v2/group/" + id + "/promote?user_ids=" + b.id, a).status,
              200);
    EXPECT_EQ(usersIn(2), (std::vector<std::string>{"gr_b"}));
    // A is still the one superadmin, because B's promotion went up a single step.
    EXPECT_EQ(Call(http::verb::post, "/v2/group/" + id + "/leave", a).Json().at("message"),
              "Cannot leave group when you are the last superadmin.");
    EXPECT_EQ(Call(http::verb::delete_, "/v2/group/" + id, b).status, 400);
    const json mine = Call(http::verb::get, "/v2/user/" + b.id + "/group", b).Json();
    EXPECT_EQ(mine.at("user_groups")[0].at("state"), 2);
    // "%25" is an escaped "%", so the filter is "Clan%" and matches names that begin with Clan.
    // Without the sign the name must match as a whole, so "Pine" finds nothing and the reply is an
    // empty object.
    EXPECT_EQ(
        Call(http::verb::get, "/v2/group?name=Clan%25&limit=10", b).Json().at("groups").size(), 1u);
    EXPECT_EQ(Call(http::verb::get, "/v2/group?name=Pine&limit=10", b).body, "{}");
}

TEST_F(SocialTest, ChannelMessagesReachMembersAndPageBackwards) {
    const User a = Make("ch_a"), b = Make("ch_b");
    auto sa = Connect(a);
    auto sb = Connect(b);
    // Both users send the same join, which is what puts them in one channel.
    const json join = {{"cid", "1"}, {"channel_join", {{"target", "forest-lobby"}, {"type", 1}}}};
    sa->Send(join);
    ASSERT_TRUE(sa->NextWith("channel"));
    sb->Send(join);
    const auto reply = sb->NextWith("channel");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->at("channel").at("id"), "2...forest-lobby");
    // The reply names who is there, so B learns of A without waiting for an event.
    EXPECT_EQ(reply->at("channel").at("presences")[0].at("user_id"), a.id);

    for (int i = 0; i < 3; ++i) {
        sa->Send({{"cid", "m" + std::to_string(i)},
                  {"channel_message_send",
                   {{"channel_id", "2...forest-lobby"}, {"content", json{{"n", i}}.dump()}}}});
        // NextWith matches the exact key, so the sender's acknowledgement is not confused with the
        // message itself.
        const auto ack = sa->NextWith("channel_message_ack");
        ASSERT_TRUE(ack);
        // The acknowledgement confirms the message but does not repeat its content.
        EXPECT_FALSE(ack->at("channel_message_ack").contains("content"));
        const auto got = sb->NextWith("channel_message");
        ASSERT_TRUE(got);
        EXPECT_EQ(got->at("channel_message").at("sender_id"), a.id);
    }
    sa->Send(
        {{"cid", "x"},
         {"channel_message_send", {{"channel_id", "2...forest-lobby"}, {"content", "salam"}}}});
    // The content has to be a JSON object in a string, so the plain word is refused. It must not
    // be stored either, as the history below has three messages.
    EXPECT_EQ(sa->NextWith("error").value().at("error").at("message"),
              "Message content must be a valid JSON object");

    // Backwards in pages of two gives 2 and 1, then 0 on the second page. The bound of six ends
    // the loop if the cursor does not move on.
    std::vector<int> seen;
    std::string cursor;
    do {
        std::string target = "/v2/channel/2...forest-lobby?limit=2&forward=false";
        if (!cursor.empty()) target += "&cursor=" + PercentEncode(cursor);
        const json page = Call(http::verb::get, target, b).Json();
        for (const auto& m : page.at("messages")) {
            seen.push_back(json::parse(m.at("content").get<std::string>()).at("n"));
        }
        cursor = page.value("next_cursor", "");
    } while (!cursor.empty() && seen.size() < 6);
    EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(Call(http::verb::get, "/v2/channel/2...forest-lobby", b).Json().at("messages").size(),
              1u);  // default limit is one
    // The bare room name is not an id; the prefix from the join reply is needed.
    EXPECT_EQ(Call(http::verb::get, "/v2/channel/forest-lobby", b).status, 400);

    sb.reset();  // B's socket goes away: A sees it leave
    const auto leave = sa->NextWith("channel_presence_event");
    ASSERT_TRUE(leave);
    EXPECT_EQ(leave->at("channel_presence_event").at("leaves")[0].at("user_id"), b.id);
}

TEST_F(SocialTest, PartyRelaysDataAndCloses) {
    // Three users fill the party exactly, since max_size is 3.
    const User a = Make("pa_a"), b = Make("pa_b"), c = Make("pa_c");
    auto sa = Connect(a);
    auto sb = Connect(b);
    auto sc = Connect(c);
    // The creator becomes the leader, which the joiners' replies and the refused close below
    // depend on.
    sa->Send({{"cid", "1"}, {"party_create", {{"open", true}, {"max_size", 3}}}});
    const auto created = sa->NextWith("party");
    ASSERT_TRUE(created);
    const std::string partyId = created->at("party").at("party_id");
    EXPECT_EQ(partyId.substr(partyId.size() - 4), ".nk1");
    for (auto* s : {sb.get(), sc.get()}) {
        s->Send({{"cid", "2"}, {"party_join", {{"party_id", partyId}}}});
        const auto party = s->NextWith("party");
        ASSERT_TRUE(party);
        EXPECT_EQ(party->at("party").at("leader").at("user_id"), a.id);
    }
    // The code goes out as the number 7 and arrives as the string "7"; the data passes through
    // unchanged.
    sb->Send({{"cid", "3"},
              {"party_data_send", {{"party_id", partyId}, {"op_code", 7}, {"data", "eyJ9"}}}});
    // The sender's acknowledgement is its cid and nothing else. Comparing the whole object shows
    // that no data comes with it.
    EXPECT_EQ(sb->NextWith("cid"), (json{{"cid", "3"}}));
    for (auto* s : {sa.get(), sc.get()}) {
        const auto data = s->NextWith("party_data");
        ASSERT_TRUE(data);
        EXPECT_EQ(data->at("party_data").at("op_code"), "7");
        EXPECT_EQ(data->at("party_data").at("data"), "eyJ9");
        EXPECT_EQ(data->at("party_data").at("presence").at("user_id"), b.id);
    }
    // B is a member but not the leader, and the refused close must leave the party standing, so
    // that A's close still reaches the others.
    sb->Send({{"cid", "4"}, {"party_close", {{"party_id", partyId}}}});
    EXPECT_EQ(sb->NextWith("error").value().at("error").at("code"), 3);  // leader only
    sa->Send({{"cid", "5"}, {"party_close", {{"party_id", partyId}}}});
    for (auto* s : {sb.get(), sc.get()}) EXPECT_TRUE(s->NextWith("party_close"));
}

// The sender's and members' own presences are saved from the replies, then used both to choose
// receivers and to check who a message came from.
TEST_F(SocialTest, RelayedMatchDeliversToOthersOrChosenPresences) {
    const User a = Make("rm_a"), b = Make("rm_b"), c = Make("rm_c");
    auto sa = Connect(a);
    auto sb = Connect(b);
    auto sc = Connect(c);
    sa->Send({{"cid", "1"}, {"match_create", json::object()}});
    const auto created = sa->NextWith("match");
    ASSERT_TRUE(created);
    const std::string matchId = created->at("match").at("match_id");
    EXPECT_EQ(matchId.back(), '.');
    const json aSelf = created->at("match").at("self");
    json bSelf, cSelf;
    // Each socket is paired with the variable that receives its presence, so both join through the
    // same steps.
    for (auto [s, self] : {std::pair{sb.get(), &bSelf}, std::pair{sc.get(), &cSelf}}) {
        s->Send({{"cid", "2"}, {"match_join", {{"match_id", matchId}}}});
        const auto joined = s->NextWith("match");
        ASSERT_TRUE(joined);
        *self = joined->at("match").at("self");
    }
    // Here the code is sent as a string and below as a number; receivers get a string both times.
    sa->Send({{"cid", "9"},
              {"match_data_send",
               {{"match_id", matchId}, {"op_code", "101"}, {"data", "eyJ0aWxlIjoxMn0="}}}});
    for (auto* s : {sb.get(), sc.get()}) {
        const auto d = s->NextWith("match_data");
        ASSERT_TRUE(d);
        // The whole object is compared, so fields that were not sent, such as reliable, must be
        // absent and not written as defaults.
        EXPECT_EQ(d->at("match_data"), (json{{"match_id", matchId},
                                             {"presence", aSelf},
                                             {"op_code", "101"},
                                             {"data", "eyJ0aWxlIjoxMn0="}}));
        EXPECT_EQ(d->at("match_data").at("presence").at("user_id"), a.id);
        // The cid belongs to the sender's request and must not reach the receivers.
        EXPECT_FALSE(d->contains("cid"));
    }
    // Naming B's presence limits delivery to B, so C must hear nothing. No data is sent this time,
    // and the field is then missing for the receiver.
    sa->Send({{"match_data_send",
               {{"match_id", matchId},
                {"op_code", 102},
                {"presences", json::array({bSelf})},
                {"reliable", true}}}});
    const auto chosen = sb->NextWith("match_data");
    ASSERT_TRUE(chosen);
    EXPECT_EQ(
        chosen->at("match_data"),
        (json{{"match_id", matchId}, {"presence", aSelf}, {"op_code", "102"}, {"reliable", true}}));
    EXPECT_FALSE(sc->NextWith("match_data", 300ms));
    EXPECT_FALSE(sa->NextWith("match_data", 100ms));  // no echo to the sender

    // A member that left gets nothing more; the others still do.
    sb->Send({{"cid", "5"}, {"match_leave", {{"match_id", matchId}}}});
    // The acknowledgement shows that the server has handled the leave. Without this wait A's next
    // message, sent on another socket, could overtake it and still reach B.
    ASSERT_TRUE(sb->NextWith("cid"));
    sa->Send({{"match_data_send", {{"match_id", matchId}, {"op_code", 103}}}});
    // C's copy proves that the message was sent out, so the silence on B's side means something.
    EXPECT_EQ(sc->NextWith("match_data").value().at("match_data").at("op_code"), "103");
    EXPECT_FALSE(sb->NextWith("match_data", 300ms));

    sb->Send(
        {{"cid", "3"}, {"match_join", {{"match_id", "5b1f4bfb-5d6b-4bd4-9cc9-6b7f5c7b0e6a."}}}});
    // An id of the right form with no match behind it is "not found" with code 4, whereas text
    // that is no id at all is invalid with code 3.
    EXPECT_EQ(sb->NextWith("error").value().at("error"),
              (json{{"code", 4}, {"message", "Match not found"}}));
    sb->Send({{"cid", "4"}, {"match_join", {{"match_id", "not-a-match"}}}});
    EXPECT_EQ(sb->NextWith("error").value().at("error"),
              (json{{"code", 3}, {"message", "Invalid match ID"}}));
}

TEST_F(SocialTest, LeaderboardRanksPagesAndCentresOnOwner) {
    const User a = Make("lb_a"), b = Make("lb_b"), c = Make("lb_c");
    server.CreateLeaderboard("weekly", 1, 1);  // descending, keep the best
    const auto write = [&](const User& u, const json& body) {
        return Call(http::verb::post, "/v2/leaderboard/weekly", u, body.dump());
    };
    // A's rank is the one at the time of writing: first while alone, then overtaken by B's 30.
    EXPECT_EQ(write(a, {{"score", "10"}}).Json().at("rank"), "1");
    EXPECT_EQ(write(b, {{"score", 30}}).Json().at("rank"), "1");  // a number is accepted too
    write(c, {{"score", "20"}, {"metadata", R"({"pet":"fox"})"}});
    // The 5 loses to the stored 10 but is still counted as a write, hence a num_score of 2.
    const json worse = write(a, {{"score", "5"}}).Json();
    EXPECT_EQ(worse.at("score"), "10");  // best of the two writes
    EXPECT_EQ(worse.at("num_score"), 2);
    // The operator in the request replaces the board's own for this write and adds: 10 + 1 = 11. A
    // stays last, behind 30 and 20, which the pages below rely on.
    EXPECT_EQ(write(a, {{"score", "1"}, {"operator", 3}}).Json().at("score"), "11");

    const json page1 = Call(http::verb::get, "/v2/leaderboard/weekly?limit=2", a).Json();
    ASSERT_EQ(page1.at("records").size(), 2u);
    EXPECT_EQ(page1.at("records")[0].at("owner_id"), b.id);
    EXPECT_EQ(page1.at("records")[1].at("rank"), "2");
    // Three records in pages of two leave A alone on the second page, and the missing cursor marks
    // the end.
    const json page2 =
        Call(http::verb::get,
             "/v2/leaderboard/weekly?limit=2&cursor=" + PercentEncode(page1.at("next_cursor")), a)
            .Json();
    ASSERT_EQ(page2.at("records").size(), 1u);
    EXPECT_EQ(page2.at("records")[0].at("owner_id"), a.id);
    EXPECT_FALSE(page2.contains("next_cursor"));

    // Asking for owners without a limit gives their records alone and no general page.
    const json owners = Call(http::verb::get, "/v2/leaderboard/weekly?owner_ids=" + c.id, a).Json();
    EXPECT_FALSE(owners.contains("records"));
    EXPECT_EQ(owners.at("owner_records")[0].at("metadata"), R"({"pet":"fox"})");
    // A is last, so a window of two cannot be centred; it slides up and holds C and then A.
    const json around =
        Call(http::verb::get, "/v2/leaderboard/weekly/owner/" + a.id + "?limit=2", b).Json();
    ASSERT_EQ(around.at("records").size(), 2u);
    EXPECT_EQ(around.at("records")[1].at("owner_id"), a.id);

    // A missing board is an error, while an empty list of tournaments below is a plain empty
    // object.
    EXPECT_EQ(Call(http::verb::get, "/v2/leaderboard/monthly?limit=10", a).Json(),
              (json{{"code", 5}, {"message", "Leaderboard not found."}}));
    // Zero is out of range and does not mean the default.
    EXPECT_EQ(Call(http::verb::get, "/v2/leaderboard/weekly?limit=0", a).status, 400);

    EXPECT_EQ(Call(http::verb::get, "/v2/tournament?limit=10", a).body, "{}");
    server.CreateTournament({"cup", "Cup"});
    EXPECT_EQ(Call(http::verb::post, "/v2/tournament/nope/join", a).status, 404);
    EXPECT_EQ(Call(http::verb::post, "/v2/tournament/cup/join", a).status, 200);
    // Tournament scores are written with PUT, leaderboard scores with POST. The number comes back
    // as a string here as well.
    EXPECT_EQ(Call(http::verb::put, "/v2/tournament/cup", a, R"({"score":7})").Json().at("score"),
              "7");
    const json listed = Call(http::verb::get, "/v2/tournament", a).Json();
    // A is the one user who joined, so the size is 1.
    EXPECT_EQ(listed.at("tournaments")[0].at("size"), 1);
    EXPECT_EQ(Call(http::verb::get, "/v2/tournament/cup", a).Json().at("records").size(), 1u);
}

TEST_F(SocialTest, LinkAndUnlinkIdentities) {
    const User a = Make("li_a");
    Make("li_b");  // owns device-li_b
    struct Case {
        std::string route, id;
        int status;
        std::string message;
    };
    // The order matters, as each row changes the account for the next. The custom id is linked
    // first, so both device ids can go; it is then the last way in, and removing it is refused.
    const std::vector<Case> cases = {
        {"link/device", "device-li_b", 409, "Device ID already in use."},
        {"link/custom", "custom-li-a", 200, ""},
        {"link/device", "device-li_a-2", 200, ""},
        {"unlink/device", "device-li_a-2", 200, ""},
        {"unlink/device", "device-li_a", 200, ""},
        {"unlink/custom", "custom-li-a", 403,
         "Cannot unlink last account identifier. Check profile exists and is not last link."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route + " " + c.id);
        const auto res =
            Call(http::verb::post, "/v2/account/" + c.route, a, json{{"id", c.id}}.dump());
        EXPECT_EQ(res.status, c.status);
        if (!c.message.empty()) {
            EXPECT_EQ(res.Json().at("message"), c.message);
        }
    }
    const json account = Call(http::verb::get, "/v2/account", a).Json();
    // The refused unlink has left the custom id in place, while the list of devices, now empty, is
    // left out.
    EXPECT_EQ(account.at("custom_id"), "custom-li-a");
    EXPECT_FALSE(account.contains("devices"));
    // The linked custom id now signs in to the same account.
    const auto custom =
        Http(server.Port(), http::verb::post, "/v2/account/authenticate/custom?create=false",
             {{"Authorization", Basic("defaultkey")}}, json{{"id", "custom-li-a"}}.dump());
    // The sign-in used create=false, so a success means that the id was found. The two accounts
    // counted below are the ones made at the start.
    ASSERT_EQ(custom.status, 200);
    EXPECT_EQ(server.AccountCount(), 2u);
}

TEST_F(SocialTest, FaultInjection) {
    const User a = Make("fa_a"), b = Make("fa_b");
    auto sa = Connect(a);
    auto sb = Connect(b);

    // One broken frame goes to each user, and each must see just its own: B's is read first, then
    // A's.
    server.SendMalformedFrame(a.id);
    server.SendRawText(b.id, "hello");
    EXPECT_TRUE(sb->Next().value().is_discarded());  // raw text reaches only b, as sent
    sa->Send({{"cid", "1"}, {"ping", json::object()}});
    EXPECT_TRUE(sa->Next().value().is_discarded());  // the malformed frame came first
    // The pong directly after the broken frame shows that the connection has survived it.
    EXPECT_EQ(sa->Next(), (json{{"cid", "1"}, {"pong", json::object()}}));

    // Delayed replies still come, and in order.
    server.SetReplyDelay(50ms);
    // All three are sent before any reply is read, so replies delayed separately could overtake
    // one another if the server did not keep their order.
    for (const char* cid : {"d1", "d2", "d3"}) sb->Send({{"cid", cid}, {"ping", json::object()}});
    EXPECT_EQ(Call(http::verb::get, "/v2/account", b).status, 200);
    for (const char* cid : {"d1", "d2", "d3"})
        EXPECT_EQ(sb->NextWith("pong").value().at("cid"), cid);
    server.SetReplyDelay(0ms);

    server.DropConnections(a.id);
    EXPECT_EQ(sa->WaitClosed(), -1);  // TCP ends with no close frame
    // The server may notice the end later than the client does, so the count is waited for before
    // B's own connection is checked.
    ASSERT_TRUE(server.WaitForConnections(1, 3s));
    EXPECT_EQ(server.ConnectionCount(b.id), 1u);

    server.RefuseConnects(RefuseMode::RejectUpgrade);
    // The upgrade is refused during the handshake, so the constructor returns normally and Open()
    // tells the result.
    EXPECT_FALSE(RawSocket(server.Port(), "/ws?token=" + a.token).Open());
    EXPECT_EQ(Call(http::verb::get, "/v2/account", a).status, 200);  // HTTP still answers
    server.RefuseConnects(RefuseMode::CloseListener);
    // With no listener the connection itself fails, which Http passes on as an exception and not
    // as a status.
    EXPECT_THROW(Call(http::verb::get, "/v2/account", a), boost::system::system_error);
    server.RefuseConnects(RefuseMode::None);
    // The same port answers again, so clients can reconnect without a new address.
    EXPECT_EQ(Call(http::verb::get, "/v2/account", a).status, 200);
    sa = Connect(a);
    // A, B, the refused attempt and A's second connection make 4, so refused upgrades are counted
    // as well.
    EXPECT_EQ(server.RequestCount("/ws"), 4u);
    // One ping from A and the three delayed ones from B.
    EXPECT_EQ(server.SocketMessageCount("ping"), 4u);

    // Without a user id it ends every connection, here B's first one and A's second.
    server.DropConnections();
    EXPECT_TRUE(server.WaitForConnections(0, 3s));
}

}  // namespace
}  // namespace servertest
