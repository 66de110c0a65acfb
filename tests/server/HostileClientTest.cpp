// The stand-in server against clients that misbehave: descriptors run out, connections stall
// half-sent, filters built to be slow, edited tokens, bytes that are not UTF-8, members that
// never read. Also the replies that must read as the real server's.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "server/RawClient.h"
#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using testkit::StandInServer;

struct User {
    std::string token, refresh, id, name;
};

// A plain TCP connection with a receive ceiling, for requests written by hand.
class RawTcp {
  public:
    explicit RawTcp(std::uint16_t port) : socket_(ioc_) {
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        timeval tv{10, 0};  // a ceiling for the wait, not the expected time
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    void Write(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }
    // Reads until the server ends the connection; false when it is still open at the ceiling.
    bool ReadUntilClosed(std::string* received = nullptr) {
        char buf[4096];
        for (;;) {
            const ssize_t n = ::recv(socket_.native_handle(), buf, sizeof buf, 0);
            if (n == 0) return true;
            if (n < 0) return errno == ECONNRESET;
            if (received) received->append(buf, std::size_t(n));
        }
    }
    void SetReceiveBuffer(int bytes) {
        ::setsockopt(socket_.native_handle(), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
    }
    tcp::socket& Socket() { return socket_; }

  private:
    asio::io_context ioc_;
    tcp::socket socket_;
};

class HostileClientTest : public ::testing::Test {
  protected:
    static StandInServer::Options Quick() {
        StandInServer::Options o;
        o.readTimeout = 300ms;
        o.idleTimeout = 300ms;
        return o;
    }

    User Make(const std::string& name) {
        const auto res =
            Http(server.Port(), http::verb::post,
                 "/v2/account/authenticate/device?create=true&username=" + name,
                 {{"Authorization", Basic("defaultkey")}}, json{{"id", "device-" + name}}.dump());
        EXPECT_EQ(res.status, 200) << res.body;
        const json j = res.Json();
        return User{j.value("token", ""), j.value("refresh_token", ""),
                    server.UserIdByUsername(name), name};
    }

    HttpResult Call(http::verb verb, const std::string& target, const std::string& token,
                    const std::string& body = "") {
        return Http(server.Port(), verb, target, {{"Authorization", Bearer(token)}}, body);
    }

    StandInServer server{Quick()};
};

// --- descriptors --------------------------------------------------------------------------

// In a forked child, with plain system calls only: one GET, true when it was answered 200.
bool ChildGetsHealthcheck(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
    static const char kRequest[] = "GET /healthcheck HTTP/1.1\r\nHost: x\r\n\r\n";
    if (::write(fd, kRequest, sizeof kRequest - 1) != ssize_t(sizeof kRequest - 1)) return false;
    char buf[12];
    std::size_t got = 0;
    while (got < sizeof buf) {
        const ssize_t n = ::read(fd, buf + got, sizeof buf - got);
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return std::string_view(buf, sizeof buf) == "HTTP/1.1 200";
}

TEST_F(HostileClientTest, AcceptKeepsGoingAfterDescriptorsRanOut) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer runtime opens a pipe for each new type check; with no descriptor left it
    // reports a false fault, so this runs in the plain build only.
    GTEST_SKIP() << "needs a build without sanitizers";
#endif
    // One request first, so that everything the accept path sets up once is in place.
    ASSERT_EQ(Http(server.Port(), http::verb::get, "/healthcheck").status, 200);
    // The client runs in a child process with its own descriptors; it connects when told.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        char c = 0;
        ::close(go[1]);
        const bool ok = ::read(go[0], &c, 1) == 1 && ChildGetsHealthcheck(server.Port());
        ::_exit(ok ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    ::close(go[0]);

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    const int probe = ::open("/dev/null", O_RDONLY);
    rlimit low = saved;
    low.rlim_cur = std::min<rlim_t>(saved.rlim_cur, rlim_t(std::max(probe, go[1])) + 64);
    ::setrlimit(RLIMIT_NOFILE, &low);
    // Every descriptor under the low limit taken: the server has none left to accept with.
    std::vector<int> filler;
    filler.reserve(128);
    for (int fd = ::dup(probe); fd >= 0; fd = ::dup(probe)) filler.push_back(fd);
    const bool told = ::write(go[1], "g", 1) == 1;
    const bool failed = told && server.WaitForAcceptErrors(1, 10s);
    for (int fd : filler) ::close(fd);
    ::close(probe);
    ::close(go[1]);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(failed) << "the server never tried to accept with no descriptor left";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the waiting connection is taken once descriptors are free again";
    EXPECT_EQ(Http(server.Port(), http::verb::get, "/healthcheck").status, 200);
}

// --- stalled connections ------------------------------------------------------------------

struct StallCase {
    const char* name;
    std::string sent;
    bool answeredFirst;  // a whole request goes first: its reply comes, then the idle close
};

class StalledConnections : public HostileClientTest,
                           public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledConnections, AreClosedByTheServer) {
    const auto& c = GetParam();
    RawTcp tcp(server.Port());
    if (!c.sent.empty()) tcp.Write(c.sent);
    std::string received;
    EXPECT_TRUE(tcp.ReadUntilClosed(&received));
    EXPECT_EQ(received.rfind("HTTP/1.1 200", 0) == 0, c.answeredFirst) << received;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StalledConnections,
    ::testing::Values(
        StallCase{"silent", "", false},
        StallCase{"half_sent_headers", "GET /healthcheck HTTP/1.1\r\nHost: x\r\n", false},
        StallCase{
            "half_sent_body",
            "POST /healthcheck HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"a\":", false},
        StallCase{"idle_after_a_kept_request", "GET /healthcheck HTTP/1.1\r\nHost: x\r\n\r\n",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileClientTest, ARequestTargetOver8KbIsAnswered431) {
    const auto res =
        Http(server.Port(), http::verb::get, "/healthcheck?q=" + std::string(9000, 'a'));
    EXPECT_EQ(res.status, 431);
    EXPECT_EQ(Http(server.Port(), http::verb::get, "/healthcheck?q=short").status, 200);
}

// --- group name filter --------------------------------------------------------------------

struct FilterCase {
    const char* name;
    std::string pattern;
    std::vector<std::string> found;
};

class GroupNameFilter : public HostileClientTest,
                        public ::testing::WithParamInterface<FilterCase> {};

TEST_P(GroupNameFilter, MatchesLikeSqlWithoutBacktrackingBlowUp) {
    const auto& c = GetParam();
    const User u = Make("filterer");
    for (const std::string& name :
         {std::string("Oak Clan"), std::string("oak"), std::string("Oaken Shield"),
          std::string("Pine"), std::string(60, 'a')}) {
        server.CreateGroup(u.id, name);
    }
    const auto res =
        Call(http::verb::get, "/v2/group?limit=100&name=" + PercentEncode(c.pattern), u.token);
    ASSERT_EQ(res.status, 200) << res.body;
    std::vector<std::string> names;
    for (const auto& g : res.Json().value("groups", json::array())) names.push_back(g.at("name"));
    EXPECT_EQ(names, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GroupNameFilter,
    ::testing::Values(FilterCase{"exact_any_case", "OAK", {"oak"}},
                      FilterCase{"prefix", "oak%", {"oak", "Oak Clan", "Oaken Shield"}},
                      FilterCase{"inner_wildcards", "o%n%", {"Oak Clan", "Oaken Shield"}},
                      FilterCase{"one_character", "pin_", {"Pine"}},
                      FilterCase{"no_match", "oak_", {}},
                      // Thousands of splits for a backtracking matcher; one pass for a linear one.
                      FilterCase{"many_wildcards_no_match", "a%a%a%a%a%a%a%a%b", {}},
                      FilterCase{
                          "many_wildcards_match", "a%a%a%a%a%a%a%a%a", {std::string(60, 'a')}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- tokens -------------------------------------------------------------------------------

// Flips a bit the last base64 character does not carry (a 32-byte signature is 43 characters,
// the last holding 2 bits of it).
std::string EditUnusedBits(const std::string& token) {
    static const std::string kUrl =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string t = token;
    t.back() = kUrl[kUrl.find(t.back()) ^ 1];
    return t;
}

std::string Padded(const std::string& token) {
    return token + "=";
}

std::string DoublePadded(const std::string& token) {
    return token + "==";
}

struct TokenCase {
    const char* name;
    std::string (*edit)(const std::string&);
};

class EditedTokens : public HostileClientTest, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(EditedTokens, AreRefusedBeforeAndAfterLogout) {
    const User u = Make("editor");
    const std::string edited = GetParam().edit(u.token);
    ASSERT_NE(edited, u.token);
    EXPECT_EQ(Call(http::verb::get, "/v2/account", edited).status, 401);
    ASSERT_EQ(Call(http::verb::post, "/v2/session/logout", u.token,
                   json{{"token", u.token}, {"refresh_token", u.refresh}}.dump())
                  .status,
              200);
    EXPECT_EQ(Call(http::verb::get, "/v2/account", u.token).status, 401);
    EXPECT_EQ(Call(http::verb::get, "/v2/account", edited).status, 401);
    EXPECT_FALSE(RawSocket(server.Port(), "/ws?token=" + edited).Open());
    const auto refreshed = Http(server.Port(), http::verb::post, "/v2/account/session/refresh",
                                {{"Authorization", Basic("defaultkey")}},
                                json{{"token", GetParam().edit(u.refresh)}}.dump());
    EXPECT_EQ(refreshed.status, 401);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditedTokens,
                         ::testing::Values(TokenCase{"unused_bits", &EditUnusedBits},
                                           TokenCase{"padding", &Padded},
                                           TokenCase{"double_padding", &DoublePadded}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- text that is not UTF-8 ---------------------------------------------------------------

TEST_F(HostileClientTest, InvalidUtf8IsAnswered400AndNeverStored) {
    struct Case {
        const char* name;
        std::string target, body;
    };
    const std::string auth = "/v2/account/authenticate/device?create=true";
    const Case cases[] = {
        {"username_in_query", auth + "&username=bad%FF%FEname",
         json{{"id", "device-utf8-1"}}.dump()},
        {"body_string", auth, "{\"id\":\"device-\xff\xfe-1\"}"},
        {"query_key", auth + "&%C0%AF=1", json{{"id", "device-utf8-2"}}.dump()},
        {"path", "/v2/account/authenticate/dev%FFice", json{{"id", "device-utf8-3"}}.dump()},
    };
    const std::size_t accounts = server.AccountCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto res = Http(server.Port(), http::verb::post, c.target,
                              {{"Authorization", Basic("defaultkey")}}, c.body);
        EXPECT_EQ(res.status, 400) << res.body;
        EXPECT_EQ(res.Json().value("code", 0), 3);
    }
    EXPECT_EQ(server.AccountCount(), accounts);
    // The device that sent a bad name can still sign in.
    const auto ok =
        Http(server.Port(), http::verb::post, auth + "&username=good",
             {{"Authorization", Basic("defaultkey")}}, json{{"id", "device-utf8-1"}}.dump());
    EXPECT_EQ(ok.status, 200) << ok.body;
}

// --- sockets ------------------------------------------------------------------------------

TEST_F(HostileClientTest, AMemberThatNeverReadsIsDroppedPastTheQueueLimit) {
    const User u = Make("sleeper");
    RawTcp raw(server.Port());
    raw.SetReceiveBuffer(4096);
    websocket::stream<tcp::socket&> ws(raw.Socket());
    ws.handshake("127.0.0.1", "/ws?token=" + u.token);
    ASSERT_EQ(server.ConnectionCount(u.id), 1u);
    // Nothing is read from here on: the kernel buffers fill, then the server's queue.
    const std::string text = json{{"notifications", {{"x", std::string(8192, 'z')}}}}.dump();
    for (int i = 0; i < 20000 && server.ConnectionCount(u.id) > 0; ++i) {
        server.SendRawText(u.id, text);
    }
    EXPECT_TRUE(server.WaitForConnections(0, 10s));
}

TEST_F(HostileClientTest, ARelayedMatchGoesWithItsLastMember) {
    const User a = Make("relay_a"), b = Make("relay_b");
    auto sa = std::make_unique<RawSocket>(server.Port(), "/ws?token=" + a.token);
    RawSocket sb(server.Port(), "/ws?token=" + b.token);
    sa->Send({{"cid", "1"}, {"match_create", json::object()}});
    const std::string matchId = sa->NextWith("match").value()["match"]["match_id"];
    sb.Send({{"cid", "2"}, {"match_join", {{"match_id", matchId}}}});
    ASSERT_TRUE(sb.NextWith("match").has_value());
    EXPECT_EQ(server.MatchCount(), 1u);
    sb.Send({{"cid", "3"}, {"match_leave", {{"match_id", matchId}}}});
    ASSERT_TRUE(sb.NextWith("cid").has_value());
    EXPECT_EQ(server.MatchCount(), 1u);
    sa.reset();  // the last member's socket closes
    ASSERT_TRUE(server.WaitForConnections(1, 3s));
    EXPECT_EQ(server.MatchCount(), 0u);
    sb.Send({{"cid", "4"}, {"match_join", {{"match_id", matchId}}}});
    EXPECT_EQ(sb.NextWith("error").value()["error"]["code"], 4);
}

// --- replies as the real server gives them ------------------------------------------------

TEST_F(HostileClientTest, RepliesReadAsTheRealServers) {
    const User a = Make("real_a"), b = Make("real_b");
    const auto health = Http(server.Port(), http::verb::get, "/healthcheck");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "{}");

    const auto big = Http(server.Port(), http::verb::post, "/v2/account/authenticate/device",
                          {{"Authorization", Basic("defaultkey")}},
                          "{\"id\":\"" + std::string(262145, 'd') + "\"}");
    EXPECT_EQ(big.status, 400);
    EXPECT_EQ(big.Json(), (json{{"code", 3}, {"message", "http: request body too large"}}));

    for (const auto& [verb, target] : {std::pair{http::verb::post, "/v2/group/not-an-id/join"},
                                       std::pair{http::verb::get, "/v2/group/not-an-id/user"}}) {
        const auto res = Call(verb, target, a.token);
        EXPECT_EQ(res.status, 400) << target;
        EXPECT_EQ(res.Json(), (json{{"code", 3}, {"message", "Group ID must be a valid ID."}}));
    }

    ASSERT_EQ(Call(http::verb::post, "/v2/friend?ids=" + b.id, a.token).status, 200);
    const json friends = Call(http::verb::get, "/v2/friend", a.token).Json();
    ASSERT_EQ(friends.at("friends").size(), 1u);
    EXPECT_FALSE(friends["friends"][0]["user"].contains("edge_count"));
    EXPECT_TRUE(Call(http::verb::get, "/v2/account", a.token).Json()["user"].contains("edge_count"))
        << "the account's own user keeps it";

    const std::string written = R"({"zz":1.50,"a":[1e2,-0,2E-3],"bb":"\u0041\/","a":true})";
    const json write = {{"objects", {{{"collection", "c"}, {"key", "k"}, {"value", written}}}}};
    ASSERT_EQ(Call(http::verb::put, "/v2/storage", a.token, write.dump()).status, 200);
    const json ids = {{"object_ids", {{{"collection", "c"}, {"key", "k"}, {"user_id", a.id}}}}};
    const json read = Call(http::verb::post, "/v2/storage", a.token, ids.dump()).Json();
    EXPECT_EQ(read["objects"][0]["value"], R"({"a": true, "bb": "A/", "zz": 1.50})");

    server.SendNotification(a.id, 1, "s", R"({"b":[ 1 ,2e1,-0.0],"a":{}})");
    const json listed = Call(http::verb::get, "/v2/notification?limit=10", a.token).Json();
    EXPECT_EQ(listed["notifications"].back()["content"], R"({"a": {}, "b": [1, 20, 0.0]})");
}

}  // namespace
}  // namespace servertest
