// Wire-level checks of the stand-in server against what the production server was seen to send.
#include <gtest/gtest.h>

#include "server/RawClient.h"
#include "testkit/server/StandInServer.h"

namespace servertest {
namespace {

using testkit::RpcReply;
using testkit::StandInServer;

// Turns the unpadded URL-safe form into standard base64 before decoding, because the decoder used
// here expects the '+' and '/' alphabet. The string is taken by value since it is rewritten in
// place: "-_8" becomes "+/8=".
std::string DecodeUrlBase64(std::string s) {
    for (char& c : s) {
        if (c == '-') c = '+';
        if (c == '_') c = '/';
    }
    while (s.size() % 4) s += '=';
    // decoded_size gives an upper bound, so the buffer is allocated first and then cut to the
    // count decode reports as written. For "aGk=" the bound is 3 bytes but 2 are written; without
    // the resize the result would end in a stray NUL and could break the JSON parse.
    std::string out(beast::detail::base64::decoded_size(s.size()), '\0');
    out.resize(beast::detail::base64::decode(out.data(), s.data(), s.size()).first);
    return out;
}

// Returns the claims held between the first and second dot of a token. For "h.p.s" the dots are at
// 1 and 3, so substr(2, 1) yields "p". The signature is not checked, and a middle part that is not
// JSON makes parse throw, which fails the calling test.
json Claims(const std::string& token) {
    const auto a = token.find('.');
    const auto b = token.find('.', a + 1);
    return json::parse(DecodeUrlBase64(token.substr(a + 1, b - a - 1)));
}

class StandInServerTest : public ::testing::Test {
  protected:
    // Shortens the keep-alive times so a silent client is dropped within a test's patience. The
    // pong wait must stay longer than two ping periods (300 ms against 400 ms), because the
    // keep-alive test expects at least two pings by the time of the drop.
    static StandInServer::Options Fast() {
        StandInServer::Options o;
        o.pingPeriod = 150ms;
        o.pongWait = 400ms;
        return o;
    }

    // The query is pasted into the target unescaped, so callers must pass text that is already
    // valid in a URL. The id travels in the JSON body instead, which is why a case can use an id
    // with spaces. The kind picks the endpoint, device or custom.
    HttpResult Auth(const std::string& id, const std::string& query = "create=true",
                    const std::string& key = "defaultkey", const std::string& kind = "device") {
        return Http(server.Port(), http::verb::post,
                    "/v2/account/authenticate/" + kind + "?" + query,
                    {{"Authorization", Basic(key)}, {"Content-Type", "application/json"}},
                    json{{"id", id}}.dump());
    }

    // Signs a user in and returns its session token.
    std::string Login(const std::string& deviceId, const std::string& username) {
        // A failed sign-in is recorded with EXPECT and does not stop the caller. If the reply has
        // no token the result is an empty string, so later requests in that test fail as well;
        // look at the first failure.
        const auto res = Auth(deviceId, "create=true&username=" + username);
        EXPECT_EQ(res.status, 200) << res.body;
        return res.Json().value("token", "");
    }

    HttpResult Get(const std::string& target, const std::string& token) {
        return Http(server.Port(), http::verb::get, target, {{"Authorization", Bearer(token)}});
    }

    // Opens a socket and waits until the server's connection count has reached the number opened
    // through this helper. That number does not go down when a socket closes and does not include
    // a RawSocket built directly, so a test must make its Connect calls before it does either of
    // those.
    std::unique_ptr<RawSocket> Connect(const std::string& token, bool status = false) {
        auto s = std::make_unique<RawSocket>(
            server.Port(), "/ws?lang=en&status=" + std::string(status ? "true" : "false") +
                               "&token=" + token + "&format=json");
        EXPECT_TRUE(s->Open());
        EXPECT_TRUE(server.WaitForConnections(connections_ + 1, 3s));
        ++connections_;
        return s;
    }

    // GoogleTest builds a new fixture for each test, so users, registered RPCs, storage and the
    // advanced clock do not carry over. Sockets are locals of the test body and are therefore gone
    // before this server is destroyed.
    StandInServer server{Fast()};

  private:
    std::size_t connections_ = 0;
};

// --- session -------------------------------------------------------------------------------

TEST_F(StandInServerTest, AuthenticateAnswersLikeTheServer) {
    struct Case {
        const char* name;
        std::string id, query, key, kind;
        int status;
        int code;  // expected error code, 0 for success
        std::string message;
    };
    // The rows share one server and depend on their order. The first creates player_a, the second
    // signs the same device in again, and the last needs that name to be in use. The last also
    // needs a new device id: with the existing one it would be an ordinary sign-in that ignores
    // the username.
    const std::vector<Case> cases = {
        {"new device", "forest-device-a-1", "create=true&username=player_a", "defaultkey", "device",
         200, 0, ""},
        {"same device again", "forest-device-a-1", "create=true&username=other", "defaultkey",
         "device", 200, 0, ""},
        {"wrong server key", "forest-device-a-1", "create=true", "wrongkey", "device", 401, 16,
         "Server key invalid"},
        {"short device id", "short", "create=true", "defaultkey", "device", 400, 3,
         "Device ID invalid, must be 10-128 bytes."},
        {"short custom id", "abcde", "create=true", "defaultkey", "custom", 400, 3,
         "Custom ID invalid, must be 6-128 bytes."},
        {"space in id", "forest device a", "create=true", "defaultkey", "device", 400, 3,
         "Device ID invalid, no spaces or control characters allowed."},
        {"unknown with create=false", "forest-device-zz", "create=false", "defaultkey", "device",
         404, 5, "User account not found."},
        {"username taken", "forest-device-b-1", "create=true&username=player_a", "defaultkey",
         "device", 409, 6, "Username is already in use."},
    };
    // Empty until the first successful row, which makes it the switch between expecting a new
    // account and expecting the same one again.
    std::string firstUid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read from the server's clock, not the machine's, since the server stamps tokens with a
        // clock that tests can move.
        const std::int64_t before = server.NowUnix();
        const auto res = Auth(c.id, c.query, c.key, c.kind);
        const std::int64_t after = server.NowUnix();
        ASSERT_EQ(res.status, c.status) << res.body;
        const json body = res.Json();
        if (c.code != 0) {
            // Compares the whole body, so an additional field in an error reply fails the test
            // too.
            EXPECT_EQ(body, (json{{"code", c.code}, {"message", c.message}}));
            continue;
        }
        const json claims = Claims(body.at("token"));
        EXPECT_EQ(claims.at("usn"), "player_a");  // the username query counts only at creation
        if (firstUid.empty()) {
            EXPECT_EQ(body.value("created", false), true);
            firstUid = claims.at("uid");
        } else {
            // For an existing account the field is left out altogether; a "created": false would
            // fail here.
            EXPECT_FALSE(body.contains("created"));
            EXPECT_EQ(claims.at("uid"), firstUid);
        }
        // Issued in some second between the two readings: a second may turn during the call.
        EXPECT_GE(claims.at("exp").get<std::int64_t>(), before + 60);
        // Session tokens last 60 seconds. With readings of 100 and 101 the expiry may be 160 or
        // 161; a single reading would fail whenever the second turned during the call.
        EXPECT_LE(claims.at("exp").get<std::int64_t>(), after + 60);
        EXPECT_GT(Claims(body.at("refresh_token")).at("exp").get<std::int64_t>(),
                  claims.at("exp").get<std::int64_t>());
    }
    // Leaving the Authorization header out is a separate case from sending a wrong key: same
    // status, different message.
    const auto noKey = Http(server.Port(), http::verb::post, "/v2/account/authenticate/device", {},
                            R"({"id":"forest-device-a-1"})");
    EXPECT_EQ(noKey.status, 401);
    EXPECT_EQ(noKey.Json().at("message"), "Server key required");
    // Seven of the eight table rows go to the device endpoint, and the request without a key makes
    // eight. Refused requests count as well, and the query string is not part of the counted path.
    EXPECT_EQ(server.RequestCount("/v2/account/authenticate/device"), 8u);  // one is custom
}

TEST_F(StandInServerTest, ExpiredTokensAreRefusedButOpenSocketsLive) {
    const auto auth = Auth("forest-device-exp-1", "create=true&username=exp").Json();
    const std::string token = auth.at("token"), refresh = auth.at("refresh_token");
    // placeholder
    auto socket = Connect(token);

    // One second past the 60-second life of the session token. The refresh token outlives it, so
    // it can still be exchanged further down.
    server.AdvanceClock(61s);
    const auto account = Get("/v2/account", token);
    EXPECT_EQ(account.status, 401);
    EXPECT_EQ(account.Json(), (json{{"code", 16}, {"message", "Auth token invalid"}}));
    // The upgrade is sent as a plain HTTP request so that the status and body of the refusal can
    // be read. Unlike the API errors, this body is plain text ending in a newline, not JSON.
    const auto late = Http(server.Port(), http::verb::get, "/ws?token=" + token,
                           {{"Connection", "Upgrade"},
                            {"Upgrade", "websocket"},
                            {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                            {"Sec-WebSocket-Version", "13"}});
    EXPECT_EQ(late.status, 401);
    EXPECT_EQ(late.body, "Missing or invalid token\n");
    // The token is checked at the upgrade and not again for later messages, so a socket opened
    // before the expiry still gets its pong.
    socket->Send({{"cid", "1"}, {"ping", json::object()}});
    EXPECT_EQ(socket->Next(), (json{{"cid", "1"}, {"pong", json::object()}}));

    // The refresh call is authorised by the server key; the refresh token goes in the body, and
    // the expired session token is not needed.
    const auto renewed =
        Http(server.Port(), http::verb::post, "/v2/account/session/refresh",
             {{"Authorization", Basic("defaultkey")}}, json{{"token", refresh}}.dump());
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(renewed.Json().at("refresh_token"), refresh);  // not rotated
    EXPECT_EQ(Get("/v2/account", renewed.Json().at("token")).status, 200);

    // The clock does not move between the successful calls above and the refusals below, so expiry
    // cannot explain them: the restart itself ends both the renewed session token and the refresh
    // token.
    server.SimulateRestart();
    EXPECT_EQ(Get("/v2/account", renewed.Json().at("token")).status, 401);
    const auto again =
        Http(server.Port(), http::verb::post, "/v2/account/session/refresh",
             {{"Authorization", Basic("defaultkey")}}, json{{"token", refresh}}.dump());
    EXPECT_EQ(again.status, 401);
    EXPECT_EQ(again.Json().at("message"), "Refresh token invalid or expired.");
}

// --- account -------------------------------------------------------------------------------

TEST_F(StandInServerTest, AccountUpdateKeepsAbsentFieldsAndChecksUsernames) {
    const std::string token = Login("forest-device-acc-1", "acc_a");
    // This second account exists to occupy the name acc_b for the "already in use" case; its token
    // is not needed.
    Login("forest-device-acc-2", "acc_b");
    const auto put = [&](const std::string& body) {
        return Http(server.Port(), http::verb::put, "/v2/account",
                    {{"Authorization", Bearer(token)}, {"Content-Type", "application/json"}}, body);
    };
    // The wallet is sent along to show that it is ignored without failing the update: the status
    // is still 200, and the read below finds the wallet as "{}".
    EXPECT_EQ(put(R"({"display_name":"Ali","lang_tag":"fa","wallet":"{\"coins\":9}"})").status,
              200);
    // Names one field and nothing else. The later read shows that display_name and lang_tag from
    // the first update are still there.
    EXPECT_EQ(put(R"({"location":"Tehran"})").status, 200);

    struct Case {
        std::string body, message;
    };
    // A taken username is reported here as status 400 with code 3, whereas the same clash at
    // sign-in gives 409 with code 6. The two paths must not be made to share one error.
    for (const Case& c : std::vector<Case>{
             {"{}", "No fields to update."},
             {R"({"username":""})", "Username invalid, must be 1-128 bytes."},
             {R"({"username":"acc_b"})", "Username is already in use."},
         }) {
        SCOPED_TRACE(c.body);
        const auto res = put(c.body);
        EXPECT_EQ(res.status, 400);
        EXPECT_EQ(res.Json(), (json{{"code", 3}, {"message", c.message}}));
    }

    // Read after the refused updates, so it also proves that those changed nothing: the username
    // is still acc_a.
    const json account = Get("/v2/account", token).Json();
    const json& user = account.at("user");
    EXPECT_EQ(user.at("username"), "acc_a");
    EXPECT_EQ(user.at("display_name"), "Ali");
    EXPECT_EQ(user.at("lang_tag"), "fa");
    EXPECT_EQ(user.at("location"), "Tehran");
    EXPECT_EQ(user.at("metadata"), "{}");
    EXPECT_FALSE(user.contains("online"));
    EXPECT_EQ(account.at("wallet"), "{}");  // not writable by the client
    // The innermost braces are the key and value, the next pair makes the object and the outer
    // pair lists the array's elements. Dropping a level would build a different JSON value.
    EXPECT_EQ(account.at("devices"), (json::array({{{"id", "forest-device-acc-1"}}})));

    // An empty string clears the field, and a cleared field is then missing from the account
    // rather than present and empty. Leaving the field out of the update, by contrast, keeps its
    // value.
    EXPECT_EQ(put(R"({"display_name":""})").status, 200);
    EXPECT_FALSE(Get("/v2/account", token).Json().at("user").contains("display_name"));
}

// --- RPC -----------------------------------------------------------------------------------

TEST_F(StandInServerTest, RpcWithSessionAndHttpKey) {
    // Collects the user id given to the handler on each call, in call order, so the test can tell
    // a session caller from an HTTP key caller.
    std::vector<std::string> callers;
    server.RegisterRpc("echo", [&](const std::string& userId, const std::string& payload) {
        callers.push_back(userId);
        // The quotes belong to the payload. The error case posts a JSON string whose decoded
        // content is "fail" with its quotes, so this comparison sees the payload after one layer
        // of JSON has been removed.
        if (payload == "\"fail\"") return RpcReply::Error(9, "not now");
        return RpcReply::Ok(payload);
    });
    const std::string token = Login("forest-device-rpc-1", "rpc_a");
    const std::string uid = Claims(token).at("uid");
    const auto post = [&](const std::string& target, const std::string& body,
                          const std::string& auth) {
        std::map<std::string, std::string> h{{"Content-Type", "application/json"}};
        if (!auth.empty()) h["Authorization"] = auth;
        return Http(server.Port(), http::verb::post, target, h, body);
    };

    // The body is a JSON string that contains the payload text. The server strips that one layer,
    // and the handler gets {"gift": "daily"} with its spacing untouched, as the echoed reply
    // confirms.
    const auto ok = post("/v2/rpc/echo", json("{\"gift\": \"daily\"}").dump(), Bearer(token));
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.Json(), (json{{"payload", "{\"gift\": \"daily\"}"}}));
    // Covers three rules in one call: the function name matches regardless of case, the key in the
    // query replaces a session, and a GET without a body gives an empty payload. The empty result
    // is left out of the reply, hence the bare object.
    const auto byKey = Http(server.Port(), http::verb::get, "/v2/rpc/ECHO?http_key=defaulthttpkey");
    EXPECT_EQ(byKey.status, 200);
    EXPECT_EQ(byKey.Json(), json::object());
    // The call made with the HTTP key has no user behind it, so the handler gets an empty user id.
    // Both calls have been answered by now, so the order is settled.
    EXPECT_EQ(callers, (std::vector<std::string>{uid, ""}));

    struct Case {
        const char* name;
        http::verb verb;
        std::string target, body, auth;
        int status, code;
        std::string message;
    };
    // The handler's own code 9 arrives as HTTP 400 with its message unchanged. The "object body"
    // row sends valid JSON that is not a string, which is refused unless the call asks for unwrap.
    const std::vector<Case> cases = {
        {"no auth", http::verb::get, "/v2/rpc/echo", "", "", 401, 16,
         "Auth token or HTTP key required"},
        {"wrong key", http::verb::get, "/v2/rpc/echo?http_key=wrong", "", "", 401, 16,
         "HTTP key invalid"},
        {"unknown id", http::verb::post, "/v2/rpc/nope", "\"{}\"", Bearer(token), 404, 5,
         "RPC function not found"},
        {"object body", http::verb::post, "/v2/rpc/echo", R"({"gift":1})", Bearer(token), 400, 3,
         "json: cannot unmarshal object into Go value of type string"},
        {"handler error", http::verb::post, "/v2/rpc/echo", json("\"fail\"").dump(), Bearer(token),
         400, 9, "not now"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, std::string> h;
        if (!c.auth.empty()) h["Authorization"] = c.auth;
        const auto res = Http(server.Port(), c.verb, c.target, h, c.body);
        EXPECT_EQ(res.status, c.status);
        // RPC errors carry the text twice, under "error" and "message", while the account and
        // sign-in errors have just "message" and the code.
        EXPECT_EQ(res.Json(),
                  (json{{"error", c.message}, {"message", c.message}, {"code", c.code}}));
    }

    // With unwrap the request body is taken as the payload as it stands, though "plain text" is
    // not valid JSON, and the reply is the bare result without the "payload" wrapper.
    const auto raw = post("/v2/rpc/echo?unwrap", "plain text", Bearer(token));
    EXPECT_EQ(raw.body, "plain text");
}

// --- storage -------------------------------------------------------------------------------

TEST_F(StandInServerTest, StorageListsPageByPageAndHidesPrivateObjects) {
    const std::string token = Login("forest-device-sto-1", "sto_a");
    const std::string other = Login("forest-device-sto-2", "sto_b");
    const std::string uid = Claims(token).at("uid");
    // The first of the two trailing numbers is the read permission. It is 2 for dice and suits,
    // which others may read, and 1 for pets, which the owner alone gets to see.
    server.WriteStorageObject(uid, "inventory", "dice", R"({"skin":"gold"})", 2, 1);
    server.WriteStorageObject(uid, "inventory", "pets", R"({"owned":["fox"]})", 1, 1);
    server.WriteStorageObject(uid, "inventory", "suits", R"({"owned":[]})", 2, 1);

    std::vector<std::string> keys;
    std::string cursor;
    int pages = 0;
    // Three objects at two a page: the first page holds dice and pets with a cursor, the second
    // holds suits without one. The bound of five pages keeps a cursor that never ends from hanging
    // the test.
    do {
        std::string target = "/v2/storage/inventory?user_id=" + uid + "&limit=2";
        // The cursor is the server's own text and may contain characters with a meaning in a
        // query, so it is percent-encoded before it is sent back.
        if (!cursor.empty()) target += "&cursor=" + PercentEncode(cursor);
        const json page = Get(target, token).Json();
        for (const auto& o : page.at("objects")) {
            keys.push_back(o.at("key"));
            // The stored value comes back as a string of JSON text, not as a nested object.
            EXPECT_TRUE(o.at("value").is_string());
            EXPECT_EQ(o.at("user_id"), uid);
        }
        // A missing cursor marks the last page; the empty default then ends the loop.
        cursor = page.value("cursor", "");
        ++pages;
    } while (!cursor.empty() && pages < 5);
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(keys, (std::vector<std::string>{"dice", "pets", "suits"}));

    // More objects remain after the single one returned, so the reply must also offer a cursor.
    const json one = Get("/v2/storage/inventory?user_id=" + uid, token).Json();
    EXPECT_EQ(one.at("objects").size(), 1u);  // no limit means one
    EXPECT_TRUE(one.contains("cursor"));
    // This form has the owner's id in the path instead of the query. Asked by another user, it
    // leaves out pets and returns the two readable objects.
    const json publicOnly = Get("/v2/storage/inventory/" + uid + "?limit=10", other).Json();
    ASSERT_EQ(publicOnly.at("objects").size(), 2u);
    for (const auto& o : publicOnly.at("objects")) EXPECT_EQ(o.at("permission_read"), 2);
    // With nothing to list, the "objects" key is missing rather than an empty array, so readers of
    // this reply must not count on the key.
    EXPECT_EQ(Get("/v2/storage/nothing?user_id=" + uid + "&limit=10", token).body, "{}");
}

// --- socket envelope -----------------------------------------------------------------------

TEST_F(StandInServerTest, SocketEchoesCidAndAcceptsCamelCase) {
    const std::string token = Login("forest-device-ws-1", "ws_a");
    // Asking for status makes the server send the user's own presence first. That event has to be
    // read off before the exchanges below, which compare the very next message.
    auto s = Connect(token, true);
    const auto first = s->Next();  // own status presence at connect
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at("status_presence_event").at("joins")[0].at("status"), "");

    s->Send({{"cid", "7"}, {"ping", json::object()}});
    EXPECT_EQ(s->Next(), (json{{"cid", "7"}, {"pong", json::object()}}));
    // A request without a cid gets an answer without one, not one with an empty cid.
    s->Send({{"ping", json::object()}});
    EXPECT_EQ(s->Next(), (json{{"pong", json::object()}}));
    // A status update is acknowledged by the cid alone, and that acknowledgement comes before the
    // presence event it causes. The two reads below rely on this order.
    s->SendText(R"({"cid":"8","statusUpdate":{"status":"x"}})");
    EXPECT_EQ(s->Next(), (json{{"cid", "8"}}));
    const auto ev = s->Next();
    ASSERT_TRUE(ev);
    EXPECT_EQ(ev->at("status_presence_event").at("joins")[0].at("status"), "x");
    // On the socket an unknown function has code 6, while the HTTP call for an unknown function
    // answers with code 5.
    s->Send({{"cid", "9"}, {"rpc", {{"id", "missing"}}}});
    EXPECT_EQ(s->Next(), (json{{"cid", "9"},
                               {"error", {{"code", 6}, {"message", "RPC function not found"}}}}));
}

TEST_F(StandInServerTest, ASocketIsRegisteredBeforeItsUpgradeIsAnswered) {
    const std::string token = Login("device-register-01", "early");
    const std::string userId = server.UserIdByUsername("early");
    // Built directly instead of through Connect, because Connect waits for the connection count
    // and would hide a socket that is registered late.
    RawSocket s(server.Port(), "/ws?lang=en&status=false&token=" + token + "&format=json");
    ASSERT_TRUE(s.Open());
    // No waiting: once the client has read the 101, the socket is known and a push reaches it.
    EXPECT_EQ(server.ConnectionCount(userId), 1u);
    server.SendNotification(userId, 7, "right away", "{}", false);
    const auto pushed = s.NextWith("notifications");
    ASSERT_TRUE(pushed.has_value());
    EXPECT_EQ((*pushed)["notifications"]["notifications"][0]["subject"], "right away");
}

TEST_F(StandInServerTest, ProtocolFaultsCloseTheSocket) {
    const std::string token = Login("forest-device-ws-2", "ws_b");
    const std::string uid = Claims(token).at("uid");
    struct Case {
        const char* name;
        std::string text;
        bool binary;
        // The expected result of WaitClosed: 1009 for a message that is too big, and 0 for the
        // rows where the message itself is at fault.
        int closeCode;
    };
    // An unfinished message that the size cases fill up and close with three characters. The
    // prefix is 41 bytes, so 4097 - 41 - 3 = 4053 filler bytes give a message one byte over the
    // limit.
    const std::string big = R"({"cid":"1","rpc":{"id":"echo","payload":")";
    const std::vector<Case> cases = {
        {"unknown field", R"({"cid":"1","ping":{},"extra":1})", false, 0},
        {"numeric cid", R"({"cid":1,"ping":{}})", false, 0},
        {"no message", R"({"cid":"1"})", false, 0},
        {"server-only message", R"({"cid":"1","party_matchmaker_ticket":{"party_id":"x"}})", false,
         0},
        {"presence with node",
         R"({"match_data_send":{"match_id":"ceae5e24-f5ca-4075-9f7b-013704632987.","op_code":"1",)"
         R"("presences":[{"user_id":")" +
             uid + R"(","session_id":"s","username":"u","node":"n"}]}})",
         false, 0},
        {"binary frame", R"({"cid":"1","ping":{}})", true, 0},
        {"over 4096 bytes", big + std::string(4097 - big.size() - 3, 'x') + "\"}}", false, 1009},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case ends its socket, so the next needs a new one. Connect would not do here, since
        // its expected count keeps growing while these sockets close.
        RawSocket s(server.Port(), "/ws?token=" + token);
        ASSERT_TRUE(s.Open());
        if (c.binary) {
            // The same text would be answered with a pong in a text frame, so the frame type is
            // the one thing wrong in this case.
            s.SendBinary(c.text);
        } else {
            s.SendText(c.text);
        }
        const auto code = s.WaitClosed();
        ASSERT_TRUE(code.has_value());
        if (c.closeCode == 1009) {
            // The reset may beat the close frame to the client, as with the real server.
            EXPECT_TRUE(*code == 1009 || *code == -1) << *code;
        } else {
            EXPECT_EQ(*code, c.closeCode);
        }
    }

    server.RegisterRpc("echo",
                       [](const std::string&, const std::string& p) { return RpcReply::Ok(p); });
    // The other side of the size limit: with 4052 filler bytes the message is exactly 4096 bytes
    // long and must be answered, so the limit itself is still allowed.
    RawSocket exact(server.Port(), "/ws?token=" + token);
    const std::string text = big + std::string(4096 - big.size() - 3, 'x') + "\"}}";
    ASSERT_EQ(text.size(), 4096u);
    exact.SendText(text);
    const auto reply = exact.Next();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->at("cid"), "1");
}

// The usual spelling of match data takes a short path; every spelling must read as the full
// decoder reads it: the same relayed frame, the same refusal, the same error.
TEST_F(StandInServerTest, MatchDataReadsAlikeInEverySpelling) {
    const std::string tokenA = Login("forest-device-md-1", "md_a");
    auto a = Connect(tokenA);
    auto b = Connect(Login("forest-device-md-2", "md_b"));
    a->Send({{"cid", "1"}, {"match_create", json::object()}});
    const auto created = a->NextWith("match");
    ASSERT_TRUE(created);
    const std::string id = created->at("match").at("match_id");
    // The creator's own presence as the server reports it. Relayed frames must name the sender
    // with this same object.
    const json aSelf = created->at("match").at("self");
    b->Send({{"cid", "2"}, {"match_join", {{"match_id", id}}}});
    // Waits for the join reply before anything is sent, so that B is a member when the first frame
    // is relayed.
    ASSERT_TRUE(b->NextWith("match"));

    enum class Outcome { Relayed, Error, Closed };
    struct Case {
        const char* name;
        std::string text;  // "@" stands for the match id, "#" for it without its final dot
        Outcome outcome;
        json expected;  // relayed fields besides match_id and presence, or the error
    };
    // Builds the message as raw text, because a JSON object would merge repeated fields and
    // normalise the spellings under test.
    const auto send = [](const std::string& fields) {
        return R"({"match_data_send":{"match_id":"@",)" + fields + "}}";
    };
    using O = Outcome;
    // Relayed frames use one form whatever was sent: op codes become strings (12 gives "12"), data
    // becomes padded standard base64 ("-_8" gives "+/8="), and default values are dropped, so op
    // code 0 with empty data leaves just the match id and presence.
    const std::vector<Case> cases = {
        {"usual spelling",
         send(R"("op_code":"7","data":"aGk=")"),
         O::Relayed,
         {{"op_code", "7"}, {"data", "aGk="}}},
        {"bare op code, cid and white space",
         " {\n\"cid\" : \"3\" ,\t\"match_data_send\":{ \"op_code\" : 12 , \"match_id\" : \"@\" } "
         "} \r\n",
         O::Relayed,
         {{"op_code", "12"}}},
        {"negative op code", send(R"("op_code":"-5")"), O::Relayed, {{"op_code", "-5"}}},
        {"op code zero and empty data", send(R"("op_code":0,"data":"")"), O::Relayed,
         json::object()},
        {"widest op code",
         send(R"("op_code":"9223372036854775807")"),
         O::Relayed,
         {{"op_code", "9223372036854775807"}}},
        {"reliable",
         send(R"("op_code":"1","reliable":true)"),
         O::Relayed,
         {{"op_code", "1"}, {"reliable", true}}},
        {"not reliable", send(R"("op_code":"1","reliable":false)"), O::Relayed, {{"op_code", "1"}}},
        {"unpadded data", send(R"("data":"aGk")"), O::Relayed, {{"data", "aGk="}}},
        {"url-safe data", send(R"("data":"-_8")"), O::Relayed, {{"data", "+/8="}}},
        {"camelCase names",
         R"({"matchDataSend":{"matchId":"@","opCode":"7"}})",
         O::Relayed,
         {{"op_code", "7"}}},
        {"escaped id",
         R"({"match_data_send":{"match_id":"#\u002e","op_code":"2"}})",
         O::Relayed,
         {{"op_code", "2"}}},
        {"null fields",
         send(R"("op_code":"4","data":null,"reliable":null)"),
         O::Relayed,
         {{"op_code", "4"}}},
        {"repeated field keeps the last",
         send(R"("op_code":"1","op_code":"2")"),
         O::Relayed,
         {{"op_code", "2"}}},
        {"malformed id",
         R"({"cid":"5","match_data_send":{"match_id":"nope","op_code":"1"}})",
         O::Error,
         {{"code", 3}, {"message", "Invalid match ID"}}},
        {"bad base64", send(R"("data":"a*b")"), O::Closed, {}},
        {"fractional op code", send(R"("op_code":1.5)"), O::Closed, {}},
        {"op code not a number", send(R"("op_code":"1x")"), O::Closed, {}},
        {"op code past int64", send(R"("op_code":"9223372036854775808")"), O::Closed, {}},
        {"unknown field", send(R"("op_code":"1","extra":1)"), O::Closed, {}},
        {"id not text", R"({"match_data_send":{"match_id":5}})", O::Closed, {}},
        {"text after the message", send(R"("op_code":"1")") + "x", O::Closed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        for (std::size_t at; (at = text.find_first_of("@#")) != std::string::npos;) {
            text.replace(at, 1, text[at] == '@' ? id : id.substr(0, id.size() - 1));
        }
        if (c.outcome == O::Closed) {
            // These messages cost the sender its connection, so they go out on a spare socket of
            // the same user. A and B stay connected for the remaining cases.
            RawSocket other(server.Port(), "/ws?token=" + tokenA);
            ASSERT_TRUE(other.Open());
            other.SendText(text);
            EXPECT_EQ(other.WaitClosed(), 0);
            continue;
        }
        a->SendText(text);
        if (c.outcome == O::Error) {
            // The case sends cid "5", yet the expected error has no cid. That differs from a
            // failed RPC on the socket, which returns the cid next to the error.
            EXPECT_EQ(a->NextWith("error"), (json{{"error", c.expected}}));
            continue;
        }
        json expected = c.expected;
        expected["match_id"] = id;
        expected["presence"] = aSelf;
        const auto relayed = b->NextWith("match_data");
        ASSERT_TRUE(relayed);
        EXPECT_EQ(relayed->at("match_data"), expected);
    }
    // Nothing else was relayed in between.
    a->SendText(R"({"match_data_send":{"match_id":")" + id + R"(","op_code":"99"}})");
    // Op code 99 is used by no case above. A frame wrongly relayed for one of the refused messages
    // would be waiting ahead of it and be read here instead.
    const auto last = b->NextWith("match_data");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->at("match_data").at("op_code"), "99");
}

TEST_F(StandInServerTest, KeepAlivePingsKeepAnsweringClientsAndDropSilentOnes) {
    const std::string token = Login("forest-device-ka-1", "ka_a");
    auto answering = Connect(token);

    // A client that completes the upgrade and then never reads, so it never answers a ping.
    asio::io_context ioc;
    // A plain TCP socket is used because a WebSocket client would answer pings by itself as it
    // reads. The calls on it are synchronous, so the io_context needs no run.
    tcp::socket silent(ioc);
    silent.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.Port()));
    const std::string upgrade =
        "GET /ws?token=" + token +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    asio::write(silent, asio::buffer(upgrade));
    // Both waits are needed. Without first seeing two connections, the wait for one could succeed
    // at once on the answering client alone, before the silent one had been registered.
    ASSERT_TRUE(server.WaitForConnections(2, 3s));
    ASSERT_TRUE(server.WaitForConnections(1, 5s));  // the silent one is dropped

    // Pings go out every 150 ms and the silent client is given 400 ms, so at least two have
    // reached the answering client by the time the other is dropped.
    EXPECT_GE(answering->PingCount(), 2u);
    EXPECT_EQ(server.ConnectionCount(), 1u);
    answering->Send({{"cid", "1"}, {"ping", json::object()}});
    EXPECT_TRUE(answering->Next().has_value());
}

// --- authoritative matches -----------------------------------------------------------------

TEST_F(StandInServerTest, AuthoritativeMatchRelaysThroughTheTestHandler) {
    const std::string tokenA = Login("forest-device-am-1", "am_a");
    const std::string tokenB = Login("forest-device-am-2", "am_b");
    const std::string uidA = Claims(tokenA).at("uid");
    const std::string matchId = server.CreateAuthoritativeMatch(R"({"mode":"test"})");
    ASSERT_EQ(matchId.substr(matchId.size() - 4), ".nk1");
    // A value that does not fit in 32 bits, so a narrowing anywhere on the way out or back would
    // change it and fail the comparisons.
    constexpr std::int64_t kBigOp = 5'000'000'000;  // above 2^31

    // From its join hook the handler starts the game for everyone and greets the first player.
    server.OnMatchPresence([&](const testkit::MatchPresenceChange& change) {
        // True when the second player joins, not the first. The hook calls back into the server
        // for members and sends, so the server must run it in a state where such calls can
        // complete.
        if (change.joined && server.MatchMembers(matchId).size() == 2) {
            server.SendMatchState(matchId, 0, "start");
            // The last argument limits the recipients to A; the call above has no such list and
            // reaches both players.
            server.SendMatchState(matchId, kBigOp, "host", {uidA});
        }
    });
    // The handler admits a player by returning nothing and refuses by returning a text. That text
    // comes from the join's own metadata, so each join in this test chooses its outcome.
    server.SetMatchJoinHandler(
        matchId, [](const testkit::StandInPresence&, const std::map<std::string, std::string>& md) {
            const auto it = md.find("reject");
            // The explicit optional is required: nullopt and a plain string have no common type,
            // so the conditional would not compile, and the lambda's return type is deduced from
            // it.
            return it == md.end() ? std::nullopt : std::optional<std::string>(it->second);
        });

    auto a = Connect(tokenA);
    auto b = Connect(tokenB);
    a->Send({{"cid", "1"}, {"match_join", {{"match_id", matchId}}}});
    const auto joinA = a->NextWith("match");
    ASSERT_TRUE(joinA);
    EXPECT_EQ(joinA->at("match").at("authoritative"), true);
    EXPECT_EQ(joinA->at("match").at("label"), R"({"mode":"test"})");
    // A is alone in the match, and an empty list of other players is left out of the reply.
    EXPECT_FALSE(joinA->at("match").contains("presences"));

    b->Send({{"cid", "2"}, {"match_join", {{"match_id", matchId}, {"metadata", {{"seat", "2"}}}}}});
    // B's start state arrives before its join reply: op 0 has no op_code, no sender presence.
    std::vector<json> beforeReply;
    // Collects whatever precedes the join reply and stops at the reply. If the messages run out
    // first, the assertion ends the test.
    for (;;) {
        const auto m = b->Next();
        ASSERT_TRUE(m);
        if (m->contains("match")) {
            EXPECT_EQ(m->at("cid"), "2");
            // The hook has already seen two members by now, but the reply still says 1: the
            // joining player is not included.
            EXPECT_EQ(m->at("match").at("size"), 1);
            break;
        }
        beforeReply.push_back(*m);
    }
    const auto start = std::find_if(beforeReply.begin(), beforeReply.end(),
                                    [](const json& m) { return m.contains("match_data"); });
    ASSERT_NE(start, beforeReply.end());
    const json& sd = start->at("match_data");
    EXPECT_FALSE(sd.contains("presence"));
    EXPECT_FALSE(sd.contains("op_code"));
    EXPECT_EQ(sd.at("data"), Base64("start"));

    const auto hostA = a->NextWith("match_data");  // A gets op 0, then its own greeting
    ASSERT_TRUE(hostA);
    const auto greeting = a->NextWith("match_data");
    ASSERT_TRUE(greeting);
    // Op codes travel as decimal strings, which keeps 64-bit values exact for clients whose
    // numbers are doubles.
    EXPECT_EQ(greeting->at("match_data").at("op_code"), "5000000000");
    EXPECT_FALSE(greeting->at("match_data").contains("presence"));

    // Client states reach only the handler, with the sender and the 64-bit op code intact.
    b->Send({{"match_data_send",
              {{"match_id", matchId},
               {"op_code", std::to_string(kBigOp + 1)},
               {"data", Base64("move")}}}});
    // Messages from two sockets have no fixed order between them. Waiting for B's state before A
    // sends makes states[0] B's and states[1] A's.
    ASSERT_TRUE(server.WaitForMatchStates(matchId, 1, 3s));
    // Here the op code is a bare number and there is no data; B's message used a string. Both
    // forms must reach the handler as integers.
    a->Send({{"match_data_send", {{"match_id", matchId}, {"op_code", 7}}}});
    ASSERT_TRUE(server.WaitForMatchStates(matchId, 2, 3s));
    const auto states = server.MatchStates(matchId);
    EXPECT_EQ(states[0].sender.username, "am_b");
    EXPECT_EQ(states[0].opCode, kBigOp + 1);
    EXPECT_EQ(states[0].data, "move");
    EXPECT_EQ(states[1].opCode, 7);
    EXPECT_TRUE(a->Quiet());  // nothing is relayed between the players

    auto c = Connect(Login("forest-device-am-3", "am_c"));
    c->Send({{"cid", "3"},
             {"match_join", {{"match_id", matchId}, {"metadata", {{"reject", "table full"}}}}}});
    // A refusal by the handler has code 5 and carries the handler's text as its message.
    EXPECT_EQ(c->Next(), (json{{"cid", "3"}, {"error", {{"code", 5}, {"message", "table full"}}}}));

    server.EndMatch(matchId);
    // Uses the same socket, which shows that a refused join leaves it open. There is no reject
    // metadata this time, so the different code and message come from the match having ended.
    c->Send({{"cid", "4"}, {"match_join", {{"match_id", matchId}}}});
    EXPECT_EQ(c->Next(),
              (json{{"cid", "4"}, {"error", {{"code", 4}, {"message", "Match not found"}}}}));
    EXPECT_TRUE(b->Quiet());  // an ended match sends nothing
}

}  // namespace
}  // namespace servertest
