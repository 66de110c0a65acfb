// Drives the REST client against a loopback listener that answers with the captured server
// replies, and checks that each request has the captured request's method, path, query,
// authorization and body, and that each reply parses into the fields that matter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "Loopback.h"
#include "backend/ApiError.h"
#include "backend/Client.h"
#include "backend/Encoding.h"
#include "backend/Socket.h"
#include "backend/TransportError.h"

namespace backendtest {
namespace {

using backend::ApiError;
using backend::Session;
using nlohmann::json;

// FOREST_TESTS_DIR must expand to a string literal, because it is joined to the suffix by literal
// concatenation.
const std::string kSampleDir = FOREST_TESTS_DIR "/fixtures/backend-samples";

// Throws when the file cannot be opened or is not valid JSON, so a table row whose sample is gone
// fails the test instead of passing quietly.
json LoadSample(const std::string& name) {
    std::ifstream in(kSampleDir + "/" + name);
    if (!in) throw std::runtime_error("missing sample " + name);
    return json::parse(in);
}

// Turns %XX escapes into bytes and copies the rest unchanged, including '+', which is not read as
// a space. "a%20b" becomes "a b". Two non-hex characters after a '%' make std::stoi throw.
std::string PercentDecode(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // An escape needs two characters after the '%', so a '%' nearer the end is copied as it
        // stands.
        if (s[i] == '%' && i + 2 < s.size()) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            // Skips the two hex digits; the loop's own increment steps past the '%'.
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

// Splits a query string into decoded pairs and sorts them, so two queries compare equal whatever
// their parameter order. Repeated keys are kept: "b=2&a=1&a" gives (a, ""), (a, "1"), (b, "2").
// The sort also hides the order of repeated values, so "ids=2&ids=1" equals "ids=1&ids=2".
std::vector<std::pair<std::string, std::string>> ParseQuery(const std::string& q) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t pos = 0;
    while (pos < q.size()) {
        auto end = q.find('&', pos);
        if (end == std::string::npos) end = q.size();
        auto part = q.substr(pos, end - pos);
        auto eq = part.find('=');
        // Decoding comes after the split, so an escaped '&' or '=' inside a value does not cut it.
        // Without a '=' the whole part is the key and the value is empty.
        out.emplace_back(PercentDecode(part.substr(0, eq)),
                         eq == std::string::npos ? "" : PercentDecode(part.substr(eq + 1)));
        pos = end + 1;
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Holds one captured exchange at a time, with the listener that replays its reply and the client
// under test. Use() must run first, since the accessors read the sample it loads. The runner
// functions below then rebuild the call's arguments from the captured request, and Result() or
// Done() checks the outcome.
class RestSamples : public ::testing::Test {
  public:
    json sample;
    std::unique_ptr<HttpRecorder> server;
    std::unique_ptr<backend::Client> client;
    // The recorder keeps requests from earlier samples too, so this is the count at the moment the
    // current sample was loaded. ExpectSameRequest() expects exactly one more.
    std::size_t requestsBefore = 0;

    // Loads a sample, points the listener at its reply and builds a fresh client. The order
    // matters: Header() reads the sample just loaded, and the client needs the port of a listener
    // that already exists.
    void Use(const std::string& name) {
        sample = LoadSample(name);
        json response = sample["response"];
        // The reply is captured by value because the handler runs on the listener's thread and
        // outlives this call, while the sample member is overwritten by the next Use().
        auto handler = [response](const CapturedRequest&) {
            CannedResponse r;
            r.status = response.value("status", 200);
            r.contentType = response.value("content_type", "application/json");
            r.body = response.value("body_text", "");
            return r;
        };
        // One listener serves all samples of a test. Later calls swap the handler and leave the
        // recorded requests in place.
        if (!server) server = std::make_unique<HttpRecorder>(handler);
        server->SetHandler(handler);
        requestsBefore = server->Requests().size();
        // The client has to send the same server key as the capture, so the key is taken from a
        // Basic header: the decoded text "defaultkey:" is cut at the colon to "defaultkey". With
        // no Basic header, or one that does not decode or decodes to nothing, the default stays.
        std::string key = "defaultkey";
        std::string auth = Header("Authorization");
        if (auth.rfind("Basic ", 0) == 0) {
            auto decoded = backend::Base64Decode(auth.substr(6));
            if (decoded && !decoded->empty()) key = decoded->substr(0, decoded->find(':'));
        }
        client = std::make_unique<backend::Client>(
            backend::ClientOptions{"http", "127.0.0.1", server->Port(), key});
    }

    // The sample must have a "request" member, and Res() likewise needs "response": operator[] on
    // a const json does not insert an absent key.
    const json& Req() const { return sample["request"]; }
    const json& Res() const { return sample["response"]; }
    // A reply without a body reads as an empty object, so callers can use value() with a default
    // on it.
    json ResBody() const { return Res().contains("body") ? Res()["body"] : json::object(); }
    // A reply with no recorded status counts as 200, the same default the listener's handler uses.
    bool Failed() const { return Res().value("status", 200) >= 400; }

    // Returns an empty string for an absent header. The lookup is case-sensitive, so the sample
    // has to spell the name exactly as the caller does.
    std::string Header(const std::string& name) const {
        // value() returns a temporary here; binding it to a const reference keeps it alive until
        // the function returns.
        const auto& headers = Req().value("headers", json::object());
        return headers.contains(name) ? headers[name].get<std::string>() : "";
    }
    // Rebuilds the session from the captured bearer token. Without a bearer header, or with a
    // token that Restore() rejects, the call is made with a default session.
    Session S() const {
        std::string auth = Header("Authorization");
        if (auth.rfind("Bearer ", 0) == 0) {
            try {
                return Session::Restore(auth.substr(7));
            } catch (const backend::SessionError&) {
                // A token the client itself cannot read; it could never have sent it.
            }
        }
        return Session();
    }
    // Collects the values of a repeated key in captured order: for "ids=a&ids=b", QAll("ids")
    // gives a, then b. Unlike ParseQuery() it does not sort, so the client gets its list arguments
    // in the order of the capture.
    std::vector<std::string> QAll(const std::string& key) const {
        std::vector<std::string> out;
        // The query may be recorded as null. Asking for a string directly would then throw, so the
        // type is tested first and anything but a string counts as an empty query.
        std::string q = Req().value("query", json("")).is_string() ? Req().value("query", "") : "";
        std::size_t pos = 0;
        while (pos < q.size()) {
            auto end = q.find('&', pos);
            if (end == std::string::npos) end = q.size();
            auto part = q.substr(pos, end - pos);
            auto eq = part.find('=');
            if (PercentDecode(part.substr(0, eq)) == key) {
                out.push_back(eq == std::string::npos ? "" : PercentDecode(part.substr(eq + 1)));
            }
            pos = end + 1;
        }
        return out;
    }
    // Returns the first value of the key. An absent key and an empty value both give "", so
    // callers cannot tell them apart.
    std::string Q(const std::string& key) const {
        auto all = QAll(key);
        return all.empty() ? "" : all.front();
    }
    // An absent parameter becomes 0. Where the request is compared, a capture without a limit
    // therefore matches only if the client leaves a limit of 0 out of the query.
    int QInt(const std::string& key) const { return Q(key).empty() ? 0 : std::stoi(Q(key)); }
    // Keeps absent apart from zero, which QInt() cannot do: "state=0" gives 0, and no state gives
    // nullopt.
    std::optional<int> QOpt(const std::string& key) const {
        if (Q(key).empty()) return std::nullopt;
        return std::stoi(Q(key));
    }
    // Returns one decoded path segment, counted from 0 after the leading slash: for "/a/b/c",
    // index 2 is "c". The split comes before the decoding, so an escaped slash stays inside its
    // segment. An index past the last segment makes at() throw.
    std::string PathPart(int index) const {
        std::string path = Req().value("path", "");
        std::vector<std::string> parts;
        std::size_t pos = 1;
        // The comparison includes the end of the string, so a path with a trailing slash yields an
        // empty last segment.
        while (pos <= path.size()) {
            auto end = path.find('/', pos);
            if (end == std::string::npos) end = path.size();
            parts.push_back(path.substr(pos, end - pos));
            pos = end + 1;
        }
        return PercentDecode(parts.at(static_cast<std::size_t>(index)));
    }
    // A null or absent body becomes an empty object, so runners can read fields with defaults. The
    // result can also be a JSON string, which the RPC runners use as the payload.
    json Body() const {
        return Req().contains("body") && !Req()["body"].is_null() ? Req()["body"] : json::object();
    }

    // Waits for the call; when the capture failed, checks the ApiError and returns nullopt.
    template <class T>
    std::optional<T> Result(const engine::Task<T>& task) {
        // An expected failure must arrive as an ApiError. FailureOf() throws if the task succeeded
        // or failed with another type, and that fails the test.
        if (Failed()) {
            auto error = FailureOf<ApiError>(task);
            EXPECT_EQ(error.StatusCode(), Res()["status"].get<int>());
            auto body = ResBody();
            // A refusal need not carry a JSON object with a message. In that case the status code
            // is the whole check.
            if (body.is_object() && body.contains("message")) {
                EXPECT_EQ(error.Message(), body["message"].get<std::string>());
                EXPECT_EQ(error.GrpcCode(), body.value("code", 0));
            }
            // Runners wrap the result in an if, so nullopt makes them skip the checks on a
            // successful reply.
            return std::nullopt;
        }
        return Await(task);
    }
    // The counterpart of Result() for calls that return no value. It is stricter about refusals:
    // where the captured body has no message, the error's message must be empty.
    bool Done(const engine::Task<void>& task) {
        if (Failed()) {
            auto error = FailureOf<ApiError>(task);
            EXPECT_EQ(error.StatusCode(), Res()["status"].get<int>());
            EXPECT_EQ(error.Message(), ResBody().value("message", ""));
            return false;
        }
        Await(task);
        return true;
    }

    // Compares the one request recorded since Use() with the captured one. It must run after the
    // call has finished, and before the next Use() moves the baseline.
    void ExpectSameRequest() {
        auto requests = server->Requests();
        // Exactly one new request is allowed, so a hidden retry or an extra call fails here.
        // ASSERT leaves only this function; the caller's loop goes on to its next sample.
        ASSERT_EQ(requests.size(), requestsBefore + 1);
        const auto& got = requests.back();
        EXPECT_EQ(got.method, Req()["method"].get<std::string>());
        // Both sides are decoded, so the client may escape different characters than the capture
        // did as long as the path means the same.
        EXPECT_EQ(PercentDecode(got.path), PercentDecode(Req()["path"].get<std::string>()));
        // Query and body text can be null or absent in a sample; both cases are treated as empty.
        json rawQuery = Req().value("query", json());
        std::string query = rawQuery.is_string() ? rawQuery.get<std::string>() : "";
        EXPECT_EQ(ParseQuery(got.query), ParseQuery(query));
        EXPECT_EQ(got.authorization, Header("Authorization"));
        std::string bodyText = Req().value("body_text", json()).is_string()
                                   ? Req()["body_text"].get<std::string>()
                                   : "";
        if (bodyText.empty()) {
            // A capture without body text demands a truly empty body, so sending "{}" instead
            // would fail.
            EXPECT_EQ(got.body, "");
        } else {
            // The client may also send a field at the server's default value.
            json sent = json::parse(got.body);
            // Comparing parsed values ignores key order and white space. A sent body that is not
            // JSON throws and fails the test.
            json want = json::parse(bodyText);
            // The default of true means an absent "open" does not match, so the field is dropped
            // only when it was sent as false and the capture lacks it. An extra "open": true still
            // fails the comparison.
            if (sent.is_object() && want.is_object() && sent.value("open", true) == false &&
                !want.contains("open")) {
                sent.erase("open");
            }
            EXPECT_EQ(sent, want);
            EXPECT_EQ(got.contentType, "application/json");
        }
    }
};

// Keeps an absent field apart from an empty one: a missing "username" stays nullopt, while
// "username": "" is passed on as an empty string. A field that is present must be a string, or
// get() throws.
backend::AccountUpdate UpdateFrom(const json& body) {
    backend::AccountUpdate u;
    auto get = [&](const char* key) -> std::optional<std::string> {
        if (!body.contains(key)) return std::nullopt;
        return body[key].get<std::string>();
    };
    u.username = get("username");
    u.displayName = get("display_name");
    u.avatarUrl = get("avatar_url");
    u.langTag = get("lang_tag");
    u.location = get("location");
    u.timezone = get("timezone");
    return u;
}

// Returns an empty map when the body has no vars. Values must be JSON strings, since the
// assignment converts them and throws on other types. Authenticate() uses the map both as the
// argument and as the expected result.
std::map<std::string, std::string> VarsFrom(const json& body) {
    std::map<std::string, std::string> vars;
    if (body.contains("vars")) {
        for (auto it = body["vars"].begin(); it != body["vars"].end(); ++it)
            vars[it.key()] = it.value();
    }
    return vars;
}

using Run = std::function<void(RestSamples&)>;

// Shows the pattern of the runners: make the call with arguments from the capture, let Result()
// deal with a captured failure, then compare fields. Fields read with [] and get() must be in the
// captured reply, while value() gives what the client must report for a field the server left out.
void Account(RestSamples& f) {
    if (auto a = f.Result(f.client->GetAccountAsync(f.S()))) {
        auto body = f.ResBody();
        EXPECT_EQ(a->user.id, body["user"]["id"].get<std::string>());
        EXPECT_EQ(a->user.username, body["user"]["username"].get<std::string>());
        EXPECT_EQ(a->user.displayName, body["user"].value("display_name", ""));
        // Metadata and wallet are JSON text, so when they are left out the client is expected to
        // hold "{}" and not an empty string.
        EXPECT_EQ(a->user.metadata, body["user"].value("metadata", "{}"));
        EXPECT_EQ(a->wallet, body.value("wallet", "{}"));
        EXPECT_EQ(a->devices.size(), body.value("devices", json::array()).size());
        EXPECT_EQ(a->customId, body.value("custom_id", ""));
    }
}

// Covers both sign-in calls. The captured path decides which: one ending in "/custom" uses the
// custom id call, any other the device call.
void Authenticate(RestSamples& f) {
    bool custom = f.Req()["path"].get<std::string>().ends_with("/custom");
    auto body = f.Body();
    // A captured body without an id still needs some argument, so a filler is sent.
    std::string id = body.value("id", "some-device-id");
    // An absent "create" parameter means true; only the literal text "false" turns it off.
    bool create = f.Q("create") != "false";
    auto task =
        custom ? f.client->AuthenticateCustomAsync(id, f.Q("username"), create, VarsFrom(body))
               : f.client->AuthenticateDeviceAsync(id, f.Q("username"), create, VarsFrom(body));
    if (auto s = f.Result(task)) {
        auto reply = f.ResBody();
        EXPECT_EQ(s->AuthToken(), reply["token"].get<std::string>());
        EXPECT_EQ(s->RefreshToken(), reply["refresh_token"].get<std::string>());
        EXPECT_EQ(s->Created(), reply.value("created", false));
        // The user id and expiry times have no captured reply field to compare with, so these
        // lines check only that an id is there and that the refresh token outlasts the auth token.
        EXPECT_FALSE(s->UserId().empty());
        EXPECT_GT(s->RefreshExpireTime(), s->ExpireTime());
        // Vars are compared only when the request set them, and must come back from the session
        // unchanged.
        if (body.contains("vars")) {
            EXPECT_EQ(s->Vars(), VarsFrom(body));
        }
    }
}

// There is no reply data to compare, so Done() and the later request comparison make up the whole
// check.
void Update(RestSamples& f) {
    f.Done(f.client->UpdateAccountAsync(f.S(), UpdateFrom(f.Body())));
}

// The payload is itself a JSON string in the request body. A body of any other type gives an empty
// payload, which is why a row with an object body is not compared with its capture.
void SessionRpc(RestSamples& f) {
    std::string payload = f.Body().is_string() ? f.Body().get<std::string>() : "";
    if (auto r = f.Result(f.client->RpcAsync(f.S(), f.PathPart(2), payload))) {
        EXPECT_EQ(r->payload, f.ResBody().value("payload", ""));
        // The function id comes from the path, and the reply must report the same id.
        EXPECT_EQ(r->id, f.PathPart(2));
    }
}

void KeyRpc(RestSamples& f) {
    std::string payload = f.Body().is_string() ? f.Body().get<std::string>() : "";
    // Passing a string instead of a Session as the first argument selects the overload that
    // authorizes by HTTP key. The key comes from the captured query.
    if (auto r = f.Result(f.client->RpcAsync(f.Q("http_key"), f.PathPart(2), payload))) {
        EXPECT_EQ(r->payload, f.ResBody().value("payload", ""));
    }
}

void Channel(RestSamples& f) {
    std::optional<bool> forward;
    // Three states are kept: no parameter leaves the direction unset, "true" gives true, and any
    // other text gives false.
    if (!f.Q("forward").empty()) forward = f.Q("forward") == "true";
    auto task = f.client->ListChannelMessagesAsync(f.S(), f.PathPart(2), f.QInt("limit"), forward,
                                                   f.Q("cursor"));
    if (auto list = f.Result(task)) {
        auto body = f.ResBody();
        auto messages = body.value("messages", json::array());
        // The sizes must match before the loop indexes both lists. ASSERT returns from this
        // function on a mismatch, which prevents reads past the end of the client's list.
        ASSERT_EQ(list->messages.size(), messages.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(list->messages[i].messageId, messages[i]["message_id"].get<std::string>());
            EXPECT_EQ(list->messages[i].content, messages[i]["content"].get<std::string>());
            EXPECT_EQ(list->messages[i].code, messages[i]["code"].get<int>());
            EXPECT_EQ(list->messages[i].persistent, messages[i].value("persistent", false));
        }
        EXPECT_EQ(list->nextCursor, body.value("next_cursor", ""));
        EXPECT_EQ(list->prevCursor, body.value("prev_cursor", ""));
        EXPECT_EQ(list->cacheableCursor, body.value("cacheable_cursor", ""));
    }
}

// Builds a runner for one of three calls that take the same arguments. The lambda stores the bare
// pointer, so the text must outlive the table; the string literals used there do.
Run Friends(const char* which) {
    return [which](RestSamples& f) {
        // Copying to a std::string makes the comparisons below compare text and not pointers. A
        // word other than "add" or "block" falls through to delete.
        std::string w = which;
        auto task = w == "add"
                        ? f.client->AddFriendsAsync(f.S(), f.QAll("ids"), f.QAll("usernames"))
                    : w == "block"
                        ? f.client->BlockFriendsAsync(f.S(), f.QAll("ids"), f.QAll("usernames"))
                        : f.client->DeleteFriendsAsync(f.S(), f.QAll("ids"), f.QAll("usernames"));
        f.Done(task);
    };
}

void FriendList(RestSamples& f) {
    // The state goes in as an optional because 0 is a real value to filter on and must differ from
    // no filter.
    auto task = f.client->ListFriendsAsync(f.S(), f.QOpt("state"), f.QInt("limit"), f.Q("cursor"));
    if (auto list = f.Result(task)) {
        auto friends = f.ResBody().value("friends", json::array());
        ASSERT_EQ(list->friends.size(), friends.size());
        for (std::size_t i = 0; i < friends.size(); ++i) {
            EXPECT_EQ(list->friends[i].state, friends[i]["state"].get<int>());
            EXPECT_EQ(list->friends[i].user.id, friends[i]["user"]["id"].get<std::string>());
            EXPECT_EQ(list->friends[i].user.online, friends[i]["user"].value("online", false));
        }
        EXPECT_EQ(list->cursor, f.ResBody().value("cursor", ""));
    }
}

// The function shares its name with the backend's argument type, so the type has to be written
// with its namespace.
void GroupCreate(RestSamples& f) {
    auto body = f.Body();
    backend::GroupCreate g;
    g.name = body.value("name", "");
    g.description = body.value("description", "");
    g.langTag = body.value("lang_tag", "");
    g.avatarUrl = body.value("avatar_url", "");
    // When the capture has no "open", false is passed. The client may then send "open": false,
    // which is the one extra field ExpectSameRequest() tolerates.
    g.open = body.value("open", false);
    // The count is set only when captured, so the client's own default applies otherwise.
    if (body.contains("max_count")) g.maxCount = body["max_count"].get<int>();
    if (auto group = f.Result(f.client->CreateGroupAsync(f.S(), g))) {
        auto reply = f.ResBody();
        EXPECT_EQ(group->id, reply["id"].get<std::string>());
        EXPECT_EQ(group->name, reply["name"].get<std::string>());
        EXPECT_EQ(group->open, reply["open"].get<bool>());
        EXPECT_EQ(group->maxCount, reply.value("max_count", 0));
        EXPECT_EQ(group->edgeCount, reply.value("edge_count", 0));
        EXPECT_EQ(group->creatorId, reply.value("creator_id", ""));
    }
}

// Builds runners for the calls that act on a single group, whose id is path segment 2. Kick and
// promote also take the repeated "user_ids" values. Any word not tested here means promote.
Run GroupAction(const char* which) {
    return [which](RestSamples& f) {
        std::string w = which;
        std::string id = f.PathPart(2);
        // The conditional evaluates just the chosen branch, so one request goes out per run, as
        // ExpectSameRequest() requires.
        auto task = w == "delete"  ? f.client->DeleteGroupAsync(f.S(), id)
                    : w == "join"  ? f.client->JoinGroupAsync(f.S(), id)
                    : w == "leave" ? f.client->LeaveGroupAsync(f.S(), id)
                    : w == "kick"  ? f.client->KickGroupUsersAsync(f.S(), id, f.QAll("user_ids"))
                                  : f.client->PromoteGroupUsersAsync(f.S(), id, f.QAll("user_ids"));
        f.Done(task);
    };
}

void GroupList(RestSamples& f) {
    // No "open" filter is passed on, so the row whose capture combines a name with that filter is
    // marked as not comparable.
    auto task = f.client->ListGroupsAsync(f.S(), f.Q("name"), f.QInt("limit"), f.Q("cursor"));
    if (auto list = f.Result(task)) {
        auto groups = f.ResBody().value("groups", json::array());
        ASSERT_EQ(list->groups.size(), groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(list->groups[i].name, groups[i]["name"].get<std::string>());
            EXPECT_EQ(list->groups[i].open, groups[i]["open"].get<bool>());
        }
        EXPECT_EQ(list->cursor, f.ResBody().value("cursor", ""));
    }
}

// Entries are compared by position, so the client must keep the server's order. Each pairs a
// membership state with a nested user, and both are checked.
void GroupUsers(RestSamples& f) {
    auto task = f.client->ListGroupUsersAsync(f.S(), f.PathPart(2), f.QOpt("state"),
                                              f.QInt("limit"), f.Q("cursor"));
    if (auto list = f.Result(task)) {
        auto users = f.ResBody().value("group_users", json::array());
        ASSERT_EQ(list->groupUsers.size(), users.size());
        for (std::size_t i = 0; i < users.size(); ++i) {
            EXPECT_EQ(list->groupUsers[i].state, users[i]["state"].get<int>());
            EXPECT_EQ(list->groupUsers[i].user.id, users[i]["user"]["id"].get<std::string>());
        }
    }
}

// The mirror of GroupUsers(): the entries pair the membership state with a group instead of a
// user.
void UserGroups(RestSamples& f) {
    auto task = f.client->ListUserGroupsAsync(f.S(), f.PathPart(2), f.QOpt("state"),
                                              f.QInt("limit"), f.Q("cursor"));
    if (auto list = f.Result(task)) {
        auto groups = f.ResBody().value("user_groups", json::array());
        ASSERT_EQ(list->userGroups.size(), groups.size());
        for (std::size_t i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(list->userGroups[i].state, groups[i]["state"].get<int>());
            EXPECT_EQ(list->userGroups[i].group.id, groups[i]["group"]["id"].get<std::string>());
        }
    }
}

void Leaderboard(RestSamples& f) {
    std::optional<std::int64_t> expiry;
    // The expiry is parsed as a 64-bit number and left unset when absent, so a missing expiry is
    // not mistaken for 0.
    if (!f.Q("expiry").empty()) expiry = std::stoll(f.Q("expiry"));
    auto task = f.client->ListLeaderboardRecordsAsync(f.S(), f.PathPart(2), f.QAll("owner_ids"),
                                                      expiry, f.QInt("limit"), f.Q("cursor"));
    // The returned records are not inspected. Result() still checks a captured refusal in full, or
    // waits for a successful reply to be parsed.
    f.Result(task);
}

// Two ids come from the path: in "/a/b/c/d/e", segment 2 is "c" and segment 4 is "e". The expiry
// is not taken from the capture and stays unset.
void AroundOwner(RestSamples& f) {
    auto task = f.client->ListLeaderboardRecordsAroundOwnerAsync(
        f.S(), f.PathPart(2), f.PathPart(4), std::nullopt, f.QInt("limit"));
    f.Result(task);
}

// The id to link or unlink travels in the body, not in the path. Any word but the three tested
// here means unlinking a custom id.
Run Link(const char* which) {
    return [which](RestSamples& f) {
        std::string w = which;
        std::string id = f.Body().value("id", "");
        auto task = w == "link/device"     ? f.client->LinkDeviceAsync(f.S(), id)
                    : w == "link/custom"   ? f.client->LinkCustomAsync(f.S(), id)
                    : w == "unlink/device" ? f.client->UnlinkDeviceAsync(f.S(), id)
                                           : f.client->UnlinkCustomAsync(f.S(), id);
        f.Done(task);
    };
}

void Notifications(RestSamples& f) {
    // The same name serves both ways: the query's "cacheable_cursor" is the position to resume
    // from, and the reply's is compared below as the next one.
    auto task = f.client->ListNotificationsAsync(f.S(), f.QInt("limit"), f.Q("cacheable_cursor"));
    if (auto list = f.Result(task)) {
        auto items = f.ResBody().value("notifications", json::array());
        ASSERT_EQ(list->notifications.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(list->notifications[i].id, items[i]["id"].get<std::string>());
            EXPECT_EQ(list->notifications[i].code, items[i]["code"].get<int>());
            EXPECT_EQ(list->notifications[i].content, items[i]["content"].get<std::string>());
            EXPECT_EQ(list->notifications[i].persistent, items[i].value("persistent", false));
        }
        EXPECT_EQ(list->cacheableCursor, f.ResBody().value("cacheable_cursor", ""));
    }
}

void DeleteNotifications(RestSamples& f) {
    f.Done(f.client->DeleteNotificationsAsync(f.S(), f.QAll("ids")));
}

// The captured request holds just the refresh token, under the name "token", so that text fills
// both token slots of the old session.
void Refresh(RestSamples& f) {
    std::string refresh = f.Body().value("token", "");
    Session old(refresh, refresh);
    if (auto s = f.Result(f.client->SessionRefreshAsync(old, VarsFrom(f.Body())))) {
        EXPECT_EQ(s->AuthToken(), f.ResBody()["token"].get<std::string>());
        // The reply replaces the auth token, while the session must keep the refresh token it was
        // given.
        EXPECT_EQ(s->RefreshToken(), refresh);
    }
}

void Storage(RestSamples& f) {
    // The owner is read from the "user_id" query parameter. A capture that puts it in the path has
    // another shape, so that row is not compared.
    auto task = f.client->ListStorageObjectsAsync(f.S(), f.PathPart(2), f.Q("user_id"),
                                                  f.QInt("limit"), f.Q("cursor"));
    if (auto list = f.Result(task)) {
        auto objects = f.ResBody().value("objects", json::array());
        ASSERT_EQ(list->objects.size(), objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            EXPECT_EQ(list->objects[i].key, objects[i]["key"].get<std::string>());
            EXPECT_EQ(list->objects[i].value, objects[i]["value"].get<std::string>());
            EXPECT_EQ(list->objects[i].version, objects[i]["version"].get<std::string>());
            EXPECT_EQ(list->objects[i].permissionRead, objects[i].value("permission_read", 0));
        }
        EXPECT_EQ(list->cursor, f.ResBody().value("cursor", ""));
    }
}

// The expected values are written out here and not read from the reply, so this runner fits only
// captures with an empty list. A sample that lists tournaments would need comparisons like those
// in GroupList().
void Tournaments(RestSamples& f) {
    if (auto list =
            f.Result(f.client->ListTournamentsAsync(f.S(), {}, {}, {}, {}, f.QInt("limit")))) {
        EXPECT_TRUE(list->tournaments.empty());
        EXPECT_EQ(list->cursor, "");
    }
}

void TournamentJoin(RestSamples& f) {
    f.Done(f.client->JoinTournamentAsync(f.S(), f.PathPart(2)));
}

void TournamentWrite(RestSamples& f) {
    auto body = f.Body();
    // Accepts a 64-bit value written either as a JSON string or as a number, so "1500" and 1500
    // both give 1500. An absent key gives 0.
    auto number = [&](const char* key) -> std::int64_t {
        if (!body.contains(key)) return 0;
        return body[key].is_string() ? std::stoll(body[key].get<std::string>())
                                     : body[key].get<std::int64_t>();
    };
    auto task = f.client->WriteTournamentRecordAsync(f.S(), f.PathPart(2), number("score"),
                                                     number("subscore"));
    f.Result(task);
}

void TournamentRecords(RestSamples& f) {
    f.Result(f.client->ListTournamentRecordsAsync(f.S(), f.PathPart(2), f.QAll("owner_ids"), {},
                                                  f.QInt("limit")));
}

// Users may be asked for by id, by name or both, and the lists are passed in captured order.
// Replies are matched by position.
void Users(RestSamples& f) {
    if (auto users = f.Result(f.client->GetUsersAsync(f.S(), f.QAll("ids"), f.QAll("usernames")))) {
        auto items = f.ResBody().value("users", json::array());
        ASSERT_EQ(users->users.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(users->users[i].id, items[i]["id"].get<std::string>());
            EXPECT_EQ(users->users[i].online, items[i].value("online", false));
            EXPECT_EQ(users->users[i].edgeCount, items[i].value("edge_count", 0));
            EXPECT_EQ(users->users[i].langTag, items[i].value("lang_tag", ""));
        }
    }
}

// Handles upgrade requests the server refused. FailureOf() throws if the connection succeeds, so a
// capture of an accepted upgrade cannot use this runner. The token is restored without a catch, so
// it must be one the client can read.
void SocketConnect(RestSamples& f) {
    auto token = f.Q("token");
    auto socket = f.client->NewSocket();
    auto task = socket->ConnectAsync(Session::Restore(token), f.Q("status") == "true", 5,
                                     f.Q("lang").empty() ? "en" : f.Q("lang"));
    auto error = FailureOf<ApiError>(task);
    EXPECT_EQ(error.StatusCode(), f.Res()["status"].get<int>());
    // The refusal is plain text, so the raw body text is compared. Trailing newlines are removed
    // first, which means the client must report the message without them.
    std::string text = f.Res()["body_text"];
    while (!text.empty() && text.back() == '\n') text.pop_back();
    EXPECT_EQ(error.Message(), text);
    // A refused upgrade must leave the socket closed, not half open.
    EXPECT_FALSE(socket->IsConnected());
}

// One row of the table. The file name is relative to kSampleDir. Turning sameRequest off skips
// only the request comparison; the runner still makes the call and checks the reply.
struct RestCase {
    const char* file;
    Run run;
    bool sameRequest = true;  // false: a request this client never sends in that form
};
// Entries without a run are exchanges the client has no call for (raw unwrap, logout, storage
// writes, malformed upgrade parameters); they are listed so that a new sample is not missed.

const std::vector<RestCase>& Cases() {
    // Built on the first call and shared by both tests that read it. The samples run in the order
    // of the rows, against the same listener.
    static const std::vector<RestCase> cases = {
        {"account-after-logout.json", Account},
        {"account-bad-token.json", Account, false},
        {"account-get-after-unknown-field.json", Account},
        {"account-get-after-update.json", Account},
        {"account-get-linked.json", Account},
        {"account-get.json", Account},
        {"account-no-token.json", Account, false},
        {"session-token-after-server-restart.json", Account},
        {"session-token-expired.json", Account},
        {"not-found-route.json", Account, false},
        {"account-update-empty-body.json", Update},
        {"account-update-empty-username.json", Update},
        {"account-update-partial.json", Update},
        {"account-update-unknown-field.json", Update, false},
        {"account-update-username-taken.json", Update},
        {"account-update.json", Update},
        {"auth-bad-json-body.json", Authenticate, false},
        {"auth-bearer-instead-of-basic.json", Authenticate, false},
        {"auth-create-false-unknown.json", Authenticate},
        {"auth-custom.json", Authenticate},
        {"auth-device-existing.json", Authenticate},
        {"auth-device-id-too-short.json", Authenticate},
        {"auth-device.json", Authenticate},
        {"auth-no-server-key.json", Authenticate, false},
        {"auth-username-taken.json", Authenticate},
        {"auth-wrong-server-key.json", Authenticate},
        {"auth-match-create-rpc.json", SessionRpc},
        {"auth-match-signal-broadcast.json", KeyRpc},
        {"rpc-bad-httpkey.json", KeyRpc},
        {"rpc-get-httpkey.json", KeyRpc},
        {"rpc-get-httpkey-unwrap.json", KeyRpc, false},
        {"rpc-get-session.json", SessionRpc, false},
        {"rpc-id-case.json", SessionRpc},
        {"rpc-no-auth.json", KeyRpc, false},
        {"rpc-not-found.json", SessionRpc},
        {"rpc-post-empty-body.json", SessionRpc, false},
        {"rpc-post-httpkey.json", KeyRpc},
        {"rpc-post-object-body.json", SessionRpc, false},
        {"rpc-post-session-status.json", SessionRpc},
        {"rpc-post-session.json", SessionRpc},
        {"rpc-post-unwrap-text.json", nullptr, false},
        {"rpc-post-unwrap.json", SessionRpc, false},
        {"channel-messages-list-backward.json", Channel},
        {"channel-messages-list-bad-id.json", Channel},
        {"channel-messages-list-default.json", Channel},
        {"channel-messages-list-dm.json", Channel},
        {"channel-messages-list-group.json", Channel},
        {"channel-messages-list-page2.json", Channel},
        {"channel-messages-list.json", Channel},
        {"friend-add-by-id.json", Friends("add")},
        {"friend-add-by-username.json", Friends("add")},
        {"friend-add-empty.json", Friends("add")},
        {"friend-add-self.json", Friends("add")},
        {"friend-add-unknown-username.json", Friends("add")},
        {"friend-block.json", Friends("block")},
        {"friend-delete-by-username.json", Friends("delete")},
        {"friend-delete.json", Friends("delete")},
        {"friend-list-all.json", FriendList},
        {"friend-list-bad-state.json", FriendList},
        {"friend-list-friends.json", FriendList},
        {"friend-list-invite-received.json", FriendList},
        {"friend-list-invite-sent.json", FriendList},
        {"friend-list-online.json", FriendList},
        {"friend-list-page2.json", FriendList},
        {"group-create-closed.json", GroupCreate},
        {"group-create-name-taken.json", GroupCreate},
        {"group-create-no-name.json", GroupCreate},
        {"group-create.json", GroupCreate},
        {"group-delete-not-allowed.json", GroupAction("delete")},
        {"group-delete.json", GroupAction("delete")},
        {"group-join-closed.json", GroupAction("join")},
        {"group-join-missing.json", GroupAction("join")},
        {"group-join-open.json", GroupAction("join")},
        {"group-kick-not-admin.json", GroupAction("kick")},
        {"group-kick.json", GroupAction("kick")},
        {"group-leave-last-superadmin.json", GroupAction("leave")},
        {"group-leave.json", GroupAction("leave")},
        {"group-promote.json", GroupAction("promote")},
        {"group-list-by-name-all.json", GroupList},
        {"group-list-by-name-page2.json", GroupList},
        {"group-list-by-name.json", GroupList},
        {"group-list-exact-name.json", GroupList},
        {"group-list-name-and-open.json", GroupList, false},
        {"group-list-substring.json", GroupList},
        {"group-users-after-promote.json", GroupUsers},
        {"group-users-list-state.json", GroupUsers},
        {"group-users-list.json", GroupUsers},
        {"user-groups-list-state.json", UserGroups},
        {"user-groups-list.json", UserGroups},
        {"leaderboard-around-owner-missing.json", AroundOwner},
        {"leaderboard-list-bad-limit.json", Leaderboard, false},
        {"leaderboard-list-missing.json", Leaderboard},
        {"leaderboard-write-missing.json", Leaderboard, false},
        {"link-custom.json", Link("link/custom")},
        {"link-device-in-use.json", Link("link/device")},
        {"link-device.json", Link("link/device")},
        {"unlink-custom.json", Link("unlink/custom")},
        {"unlink-device.json", Link("unlink/device")},
        {"unlink-last-identity.json", Link("unlink/custom")},
        {"notification-delete.json", DeleteNotifications},
        {"notification-list-a-after-groups.json", Notifications},
        {"notification-list-after-delete.json", Notifications},
        {"notification-list-cursor.json", Notifications},
        {"notification-list-default-limit.json", Notifications},
        {"notification-list-page2.json", Notifications},
        {"notification-list.json", Notifications},
        {"session-logout.json", nullptr, false},
        {"session-refresh-after-expiry.json", Refresh},
        {"session-refresh-after-server-restart.json", Refresh},
        {"session-refresh-bad-token.json", nullptr, false},
        {"session-refresh.json", Refresh},
        {"storage-list-empty.json", Storage},
        {"storage-list-no-limit.json", Storage},
        {"storage-list-other-user.json", Storage},
        {"storage-list-own-page2.json", Storage},
        {"storage-list-own.json", Storage},
        {"storage-list-path-form.json", Storage, false},
        {"storage-read.json", nullptr, false},
        {"storage-write.json", nullptr, false},
        {"tournament-join-missing.json", TournamentJoin},
        {"tournament-list.json", Tournaments},
        {"tournament-records-missing.json", TournamentRecords},
        {"tournament-write-missing.json", TournamentWrite},
        {"tournament-write-put-missing.json", TournamentWrite, false},
        {"users-get-bad-id.json", Users},
        {"users-get-comma-list.json", Users},
        {"users-get-offline.json", Users},
        {"users-get-online.json", Users},
        {"users-get.json", Users},
        {"ws-connect-after-logout.json", SocketConnect},
        {"ws-connect-after-server-restart.json", SocketConnect},
        {"ws-connect-expired-token.json", SocketConnect},
        {"ws-connect-bad-format.json", nullptr, false},
        {"ws-connect-bad-token.json", nullptr, false},
    };
    return cases;
}

// Runs the table in one test body. A failed ASSERT inside a runner ends just that runner and the
// loop goes on, but an exception ends the test and leaves the remaining rows unrun.
TEST_F(RestSamples, EveryCallHasTheCapturedShapeAndParsesTheCapturedReply) {
    for (const auto& c : Cases()) {
        // A row written with nullptr holds an empty std::function, and calling that would throw.
        if (!c.run) continue;
        // Adds the sample's file name to failure messages, which would otherwise point only at a
        // shared runner.
        SCOPED_TRACE(c.file);
        Use(c.file);
        c.run(*this);
        if (c.sameRequest) ExpectSameRequest();
        // Destroys the client before the next Use() swaps the handler and reads the request count,
        // so no client from an earlier row is still alive then.
        client.reset();
    }
}

// Checks from the directory to the table, so a sample added on disk without a row is reported.
// Rows without a runner count as listed.
TEST(RestSampleCoverage, EveryHttpSampleIsInTheTable) {
    std::set<std::string> listed;
    for (const auto& c : Cases()) listed.insert(c.file);
    for (const auto& entry : std::filesystem::directory_iterator(kSampleDir)) {
        auto name = entry.path().filename().string();
        auto s = LoadSample(name);
        // Samples whose request has no method are not HTTP exchanges for this table. A file with
        // no "request" at all is skipped too, since [] inserts a null, which contains nothing.
        if (!s["request"].contains("method")) continue;
        // EXPECT keeps the loop going, so one run names all unlisted samples.
        EXPECT_TRUE(listed.count(name)) << name << " is not exercised";
    }
}

// A transport failure is a different error type from a server refusal.
TEST(RestTransport, RefusedConnectIsATransportErrorNotAnApiError) {
    std::uint16_t port;
    {
        // The recorder lives just long enough to learn a port number. Its destruction at the end
        // of the block leaves nothing listening there, so the connect is refused.
        HttpRecorder closed([](const CapturedRequest&) { return CannedResponse{}; });
        port = closed.Port();
    }
    backend::Client client(backend::ClientOptions{"http", "127.0.0.1", port, "defaultkey"});
    auto error = FailureOf<backend::TransportError>(client.AuthenticateDeviceAsync("device-0001"));
    EXPECT_EQ(error.kind(), backend::TransportError::Kind::Connect);
}

TEST(RestTransport, SlowServerTimesOut) {
    HttpRecorder slow([](const CapturedRequest&) {
        // The delay must stay well above the client's timeout. At 600 ms against 150 ms the client
        // gives up long before the reply is ready, even on a slow machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return CannedResponse{};
    });
    backend::ClientOptions options{"http", "127.0.0.1", slow.Port(), "defaultkey"};
    options.timeout = std::chrono::milliseconds(150);
    backend::Client client(options);
    auto error = FailureOf<backend::TransportError>(client.AuthenticateDeviceAsync("device-0001"));
    EXPECT_EQ(error.kind(), backend::TransportError::Kind::Timeout);
}

TEST(RestTransport, MalformedReplyBodyIsReportedNotCrashed) {
    HttpRecorder broken([](const CapturedRequest&) {
        // The status is 200 and the JSON stops after the colon, so the failure can only come from
        // reading the body. It must surface as a Protocol transport error, not an ApiError.
        return CannedResponse{200, "application/json", "{\"token\": "};
    });
    backend::Client client(backend::ClientOptions{"http", "127.0.0.1", broken.Port(), "k"});
    auto error = FailureOf<backend::TransportError>(client.AuthenticateDeviceAsync("device-0001"));
    EXPECT_EQ(error.kind(), backend::TransportError::Kind::Protocol);
}

TEST(RestTransport, KeptConnectionIsReusedAcrossCalls) {
    HttpRecorder server([](const CapturedRequest&) {
        return CannedResponse{200, "application/json", "{\"payload\":\"ok\"}"};
    });
    backend::Client client(backend::ClientOptions{"http", "127.0.0.1", server.Port(), "k"});
    // Each call is awaited before the next starts, so the connection is idle again and can be
    // reused. Overlapping calls could need more than one.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Await(client.RpcAsync(std::string("key"), "echo")).payload, "ok");
    EXPECT_EQ(server.Requests().size(), 5u);
    // Five requests over one accepted connection prove the reuse; a client that reconnected per
    // call would show five.
    EXPECT_EQ(server.Connections(), 1u);
}

}  // namespace
}  // namespace backendtest
