// The clan calls: every call's result and warning line for a success, the status the call names,
// another status and a failure without a reply; what each call sends.
#include "chat/ClanManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/CannedHttp.h"
#include "engine/EngineTestSupport.h"
#include "testkit/Harness.h"
#include "testkit/server/StandInServer.h"

namespace forest {
namespace {

using chattest::CannedHttp;

// A call on (client, session), its result written as text: "ok", "fail", or what it yielded.
using Call = std::function<engine::Task<std::string>(backend::Client&, backend::Session)>;

// Each call returns a new copy, so the join entry can change its own without touching the others.
// The id and name are the same as in kOak.
backend::Group Oak() {
    backend::Group g;
    g.id = "0aa4b4a7-8c4d-4bde-a1a2-2f2cf0d7c001";
    g.name = "Oak";
    return g;
}
backend::User Bita() {
    backend::User u;
    u.id = "57d87fa3-86d9-48b5-97fe-847e223b2050";
    u.username = "bita";
    return u;
}

// Turns a yes-or-no call into the text form of the table. The task is taken by value, so it lives
// in this coroutine for as long as it is awaited.
engine::Task<std::string> Flag(engine::Task<bool> t) {
    co_return (co_await t) ? "ok" : "fail";
}

// Built once, at first use, and shared by all cases. The keys are the names that the table and the
// last test look up with at(), which throws for a name that is not here.
const std::map<std::string, Call>& Calls() {
    static const std::map<std::string, Call> calls{
        {"Create",
         [](backend::Client& c, backend::Session s) -> engine::Task<std::string> {
             const auto g = co_await ClanManager::CreateClanAsync(c, s, "Oak", "avatar_1");
             co_return g ? "group " + g->name : "fail";
         }},
        {"Delete",
         [](backend::Client& c, backend::Session s) {
             return Flag(ClanManager::DeleteClanAsync(c, s, Oak()));
         }},
        {"Join",
         [](backend::Client& c, backend::Session s) -> engine::Task<std::string> {
             auto passed = Oak();
             passed.description = "local copy";  // the reply has no body: this very record
             const auto g = co_await ClanManager::JoinClanAsync(c, s, passed);
             co_return g ? "group " + g->description : "fail";
         }},
        {"Leave",
         [](backend::Client& c, backend::Session s) {
             return Flag(ClanManager::LeaveClanAsync(c, s, Oak()));
         }},
        {"Kick",
         [](backend::Client& c, backend::Session s) {
             return Flag(ClanManager::KickUserAsync(c, s, Bita(), Oak()));
         }},
        {"Promote",
         [](backend::Client& c, backend::Session s) {
             return Flag(ClanManager::PromoteUserAsync(c, s, Bita(), Oak()));
         }},
        {"Members",
         [](backend::Client& c, backend::Session s) -> engine::Task<std::string> {
             const auto m = co_await ClanManager::MembersAsync(c, s, Oak());
             if (!m) co_return "fail";
             // A list without members would give just "members", so it can be told from a failed
             // call. One member ava with state 0 gives "members ava:0".
             std::string out = "members";
             for (const auto& u : *m) out += " " + u.user.username + ":" + std::to_string(u.state);
             co_return out;
         }},
        {"OwnClan",
         [](backend::Client& c, backend::Session s) -> engine::Task<std::string> {
             const auto g = co_await ClanManager::OwnClanAsync(c, s);
             co_return g ? "clan " + g->group.name + ":" + std::to_string(g->state) : "fail";
         }},
        {"List",
         [](backend::Client& c, backend::Session s) -> engine::Task<std::string> {
             // The percent signs and the limit 5 come back in the last address that
             // WhatEachCallSends expects.
             const auto l = co_await ClanManager::ListClansAsync(c, s, "%Oa%", 5, "");
             co_return l ? "groups " + std::to_string(l->groups.size()) : "fail";
         }},
    };
    return calls;
}

// One row of the table: which call to make, how the server answers, and the warning and result
// that must follow.
struct ClanCase {
    const char* name;
    const char* call;
    int status;        // 0: nothing listens
    const char* body;  // the reply
    const char* line;  // the warning line, a prefix for failures without a reply; "" for none
    const char* result;
};

// The word "boom" shows which warnings pass on the server's message. Where a warning gives a code,
// it is the HTTP status, such as 409, and not the 3 in this body.
constexpr const char* kBoom = R"({"code":3,"message":"boom"})";
constexpr const char* kOak = R"({"id":"0aa4b4a7-8c4d-4bde-a1a2-2f2cf0d7c001","name":"Oak"})";

// The status with its own wording differs from call to call: 500 for Create, 400 for Delete and
// Promote, 404 for Kick. Kick and Promote are mirror images, so the codes must not be swapped.
// OwnClan passes over Pine with state 3 and takes Oak, the next one, though Elm follows; a state
// may come as a number or in quotes, and a missing one reads as 0. A reply without groups is
// "fail" with no warning, since having no clan is not an error.
const ClanCase kCases[] = {
    {"CreateOk", "Create", 200, kOak, "", "group Oak"},
    {"CreateNameInUse", "Create", 500, kBoom, "Clan name \"Oak\" already in use", "fail"},
    {"CreateOther", "Create", 409, kBoom,
     "An exception has occured when creating clan with code 409: boom", "fail"},
    {"CreateNoServer", "Create", 0, "",
     "An internal exception has occured when creating clan: ", "fail"},
    {"DeleteOk", "Delete", 200, "{}", "", "ok"},
    {"DeleteRefused", "Delete", 400, kBoom, "Unauthorized clan removal with code 400: boom",
     "fail"},
    {"DeleteOther", "Delete", 404, kBoom,
     "An exception has occured when deleting clan with code 404: boom", "fail"},
    {"DeleteNoServer", "Delete", 0, "",
     "An internal exception has occured when deleting clan: ", "fail"},
    {"JoinOk", "Join", 200, "{}", "", "group local copy"},
    {"JoinOther", "Join", 404, kBoom,
     "An exception has occured when joining clan with code 404: boom", "fail"},
    {"JoinNoServer", "Join", 0, "",
     "An internal exception has occured when joining clan with name \"Oak\": ", "fail"},
    {"LeaveOk", "Leave", 200, "{}", "", "ok"},
    {"LeaveOther", "Leave", 400, kBoom,
     "An exception has occured when leaving clan with code 400: boom", "fail"},
    {"LeaveNoServer", "Leave", 0, "",
     "An internal server exception has occured when leaving clan: ", "fail"},
    {"KickOk", "Kick", 200, "{}", "", "ok"},
    {"KickNotAllowed", "Kick", 404, kBoom,
     "Insufficient permissions to kick bita from clan Oak or clan not found: boom", "fail"},
    {"KickOther", "Kick", 400, kBoom,
     "An internal exception has occured when kicking user bita from clan Oak with code 400: "
     "boom",
     "fail"},
    {"KickNoServer", "Kick", 0, "",
     "An exception has occured when kicking user bita from clan Oak: ", "fail"},
    {"PromoteOk", "Promote", 200, "{}", "", "ok"},
    {"PromoteNotAllowed", "Promote", 400, kBoom,
     "Insufficient permissions to promote user or clan not found", "fail"},
    {"PromoteOther", "Promote", 404, kBoom,
     "An internal exception has occured when promoting user bita in clan Oak: boom", "fail"},
    {"PromoteNoServer", "Promote", 0, "",
     "An exception has occured when promoting user bita in clan Oak: ", "fail"},
    {"MembersOk", "Members", 200,
     R"({"group_users":[{"user":{"id":"a","username":"ava"},"state":0},)"
     R"({"user":{"id":"b","username":"bita"},"state":3},{"user":{"id":"c","username":"cyrus"}}]})",
     "", "members ava:0 bita:3 cyrus:0"},
    {"MembersOther", "Members", 404, kBoom,
     "An error has occured when getting clan user list: boom", "fail"},
    {"MembersNoServer", "Members", 0, "",
     "An error has occured when getting clan user list: ", "fail"},
    {"OwnClanNone", "OwnClan", 200, "{}", "", "fail"},
    {"OwnClanSkipsAJoinRequest", "OwnClan", 200,
     R"({"user_groups":[{"group":{"id":"g1","name":"Pine"},"state":"3"},)"
     R"({"group":{"id":"g2","name":"Oak"},"state":"1"},{"group":{"id":"g3","name":"Elm"}}]})",
     "", "clan Oak:1"},
    {"OwnClanFounder", "OwnClan", 200, R"({"user_groups":[{"group":{"id":"g3","name":"Elm"}}]})",
     "", "clan Elm:0"},
    {"OwnClanOther", "OwnClan", 500, kBoom,
     "An exception has occured when listing user clans: boom", "fail"},
    {"OwnClanNoServer", "OwnClan", 0, "",
     "An exception has occured when listing user clans: ", "fail"},
    {"ListOk", "List", 200, R"({"groups":[{"id":"g2","name":"Oak"}]})", "", "groups 1"},
    {"ListOther", "List", 400, kBoom, "An exception has occured when listing clans: boom", "fail"},
    {"ListNoServer", "List", 0, "", "An exception has occured when listing clans: ", "fail"},
};

class ClanCalls : public testing::TestWithParam<ClanCase> {};

TEST_P(ClanCalls, ResultAndWarning) {
    const auto& c = GetParam();
    // Serves only to issue a token for a real session; the clan calls themselves go to the canned
    // server or to the dead port.
    testkit::StandInServer tokens;
    CannedHttp http;
    // For status 0 the 200 is a filler that is never sent, because the client is then given port
    // 1.
    http.Answer(c.status ? c.status : 200, c.body);
    // Port 1: nothing listens, so the call fails without a reply.
    backend::Client client("http", "127.0.0.1", c.status ? http.Port() : 1, "defaultkey");
    const auto session = backend::Session::Restore(
        tokens.IssueToken(tokens.CreateDeviceAccount("clan-calls-device-01")));
    testkit::Harness h;
    enginetest::LogCapture log;
    // The task is declared after the client and the session it works with, so it is destroyed
    // before them.
    auto task = Calls().at(c.call)(client, session);
    ASSERT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, 15));
    EXPECT_EQ(task.Result(), c.result);
    std::vector<std::string> warnings;
    // The log may hold other lines, so the clan warnings are picked out by their wording.
    // "occured" is spelled as in the messages themselves: change one without the other and these
    // warnings are no longer found.
    for (const auto& line : log.sink().Lines())
        if (line.find("occured") != std::string::npos || line.find("Clan name") == 0 ||
            line.find("Insufficient") == 0 || line.find("Unauthorized") == 0)
            warnings.push_back(line);
    if (std::string(c.line).empty()) {
        // The front() after the check is evaluated only if the check fails, so it is not called on
        // an empty list.
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
        // Stops here unless there is exactly one warning, which also keeps the index below in
        // range.
        ASSERT_EQ(warnings.size(), 1u);
        // With a reply the whole line is known and must match. Without one it ends in an error
        // text that the table does not fix, so only its beginning is compared.
        if (c.status)
            EXPECT_EQ(warnings[0], c.line);
        else
            EXPECT_EQ(warnings[0].rfind(c.line, 0), 0u) << warnings[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ClanCalls, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClanManager, WhatEachCallSends) {
    testkit::StandInServer tokens;
    CannedHttp http;
    backend::Client client("http", "127.0.0.1", http.Port(), "defaultkey");
    const auto session = backend::Session::Restore(
        tokens.IssueToken(tokens.CreateDeviceAccount("clan-calls-device-02")));
    testkit::Harness h;
    // The same reply serves all the calls, even those that expect a list. Their results are not
    // looked at, only the requests they made.
    http.Answer(200, kOak);
    // Each call is finished before the next begins, so the requests are recorded in this order,
    // which is also that of the expected list.
    for (const char* name : {"Create", "Kick", "Promote", "Members", "OwnClan", "List"}) {
        auto task = Calls().at(name)(client, session);
        ASSERT_TRUE(h.RunUntil([&] { return task.IsCompleted(); }, 15));
    }
    const std::string g = Oak().id;
    const std::string u = Bita().id;
    // The user in the own-clan address comes from the session, not from the caller. In the search
    // each "%" is sent as "%25", so "%Oa%" arrives as "%25Oa%25"; unescaped, the percent signs
    // would be read as the start of an escape.
    EXPECT_EQ(http.Targets(), (std::vector<std::string>{
                                  "POST /v2/group",
                                  "POST /v2/group/" + g + "/kick?user_ids=" + u,
                                  "POST /v2/group/" + g + "/promote?user_ids=" + u,
                                  "GET /v2/group/" + g + "/user?limit=100",
                                  "GET /v2/user/" + session.UserId() + "/group?limit=100",
                                  "GET /v2/group?name=%25Oa%25&limit=5",
                              }));
}

}  // namespace
}  // namespace forest
