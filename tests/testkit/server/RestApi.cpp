// The REST side of the stand-in server: routes, checks and replies as the backend sends them.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "testkit/server/StandInServerImpl.h"

namespace testkit {

using namespace standin;

namespace {

using Impl = StandInServer::Impl;

HttpResponse JsonReply(const json& body, int status = 200) {
    return HttpResponse{status, "application/json", Dump(body)};
}

// The HTTP status and the gRPC code travel separately: the status goes on the reply, the code into
// the body beside the message.
HttpResponse Error(int status, int code, const std::string& message) {
    return JsonReply(json{{"code", code}, {"message", message}}, status);
}

// RPC failures have a body of their own, with the text under "error" as well as "message", so they
// must not go through Error.
HttpResponse RpcError(int status, int code, const std::string& message) {
    return JsonReply(json{{"error", message}, {"message", message}, {"code", code}}, status);
}

HttpResponse Empty() {
    return JsonReply(json::object());
}
HttpResponse NotFound() {
    return Error(404, 5, "Not Found");
}
// A file of a served folder: plain names only, so a request never leaves the folder.
HttpResponse ServedFile(const std::string& folder, const std::string& name) {
    // Dots are allowed inside a name but not at its start, which rules out "." and ".."; a slash
    // is not in the accepted set. "map.v2.png" passes, "../map.png" and "a/b.png" do not.
    const bool plain = !name.empty() && name[0] != '.' &&
                       std::all_of(name.begin(), name.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '.' || c == '-' || c == '_';
                       });
    if (!plain) return NotFound();
    std::ifstream in(folder + "/" + name, std::ios::binary);
    if (!in) return NotFound();
    HttpResponse res;
    res.contentType = "application/octet-stream";
    res.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return res;
}

HttpResponse BadRequest(const std::string& message) {
    return Error(400, 3, message);
}

// Translates the gRPC code of an RPC reply; the other handlers pass both numbers themselves.
// Several codes share a status (3, 9 and 11 give 400, 6 and 10 give 409), so the body's "code" is
// what tells them apart. Unlisted codes, such as 13 for a handler that threw, become 500.
int HttpStatusOf(int grpcCode) {
    switch (grpcCode) {
        case 0:
            return 200;
        case 1:
            return 499;
        case 3:
            return 400;
        case 4:
            return 504;
        case 5:
            return 404;
        case 6:
            return 409;
        case 7:
            return 403;
        case 8:
            return 429;
        case 9:
            return 400;
        case 10:
            return 409;
        case 11:
            return 400;
        case 12:
            return 501;
        case 14:
            return 503;
        case 16:
            return 401;
        default:
            return 500;
    }
}

// Accepts snake_case and lowerCamelCase member names.
const json* Member(const json& obj, const char* snake) {
    if (!obj.is_object()) return nullptr;
    // A null member counts as absent, and the snake_case spelling wins when both are present.
    if (auto it = obj.find(snake); it != obj.end() && !it->is_null()) return &*it;
    std::string camel;
    for (const char* p = snake; *p; ++p) {
        // An underscore followed by another character is dropped and that character raised:
        // "permission_read" becomes "permissionRead". A trailing underscore is kept, since there
        // is nothing after it to raise.
        if (*p == '_' && p[1]) {
            camel += char(std::toupper(static_cast<unsigned char>(*++p)));
        } else {
            camel += *p;
        }
    }
    if (auto it = obj.find(camel); it != obj.end() && !it->is_null()) return &*it;
    return nullptr;
}

std::optional<std::string> StringMember(const json& obj, const char* key) {
    const json* v = Member(obj, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

std::optional<std::int64_t> IntMember(const json& obj, const char* key) {
    const json* v = Member(obj, key);
    if (!v) return std::nullopt;
    // Protobuf's JSON form writes 64-bit integers as strings, so both 12 and "12" are accepted. A
    // fraction such as 1.5 counts as absent, not as an error.
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_string()) return ParseInt64(v->get<std::string>());
    return std::nullopt;
}

std::optional<bool> BoolQuery(const Query& q, const std::string& key) {
    const auto v = QueryValue(q, key);
    // Absent and unrecognised values look the same to the caller, whose value_or then decides:
    // "create=yes" acts like no "create" at all.
    if (!v) return std::nullopt;
    if (*v == "true" || *v == "1") return true;
    if (*v == "false" || *v == "0") return false;
    return std::nullopt;
}

// Reads an optional numeric query value; "bad" is set when it is not a number.
std::optional<std::int64_t> IntQuery(const Query& q, const std::string& key, bool& bad) {
    const auto v = QueryValue(q, key);
    // An empty value is treated as absent and does not set "bad", so "limit=" falls back to the
    // default.
    if (!v || v->empty()) return std::nullopt;
    auto n = ParseInt64(*v);
    if (!n) bad = true;
    return n;
}

// Cursors: friend and channel cursors use the standard alphabet (so they carry + / =, as the
// real ones do); the others are URL-safe.
constexpr std::string_view kStdCursorPrefix = "\xfb\xff\xbf";

// The body is readable text such as "storage:20" before encoding. ReadCursor has to be given the
// same alphabet flag, because the standard form also carries the prefix.
std::string MakeCursor(const std::string& body, bool standardAlphabet) {
    return standardAlphabet ? Base64Encode(std::string(kStdCursorPrefix) + body)
                            : Base64Encode(body, true, false);
}

std::optional<std::string> ReadCursor(const std::string& cursor, bool standardAlphabet) {
    auto raw = Base64Decode(cursor, !standardAlphabet);
    if (!raw) return std::nullopt;
    if (standardAlphabet) {
        // A standard-alphabet cursor has to start with the prefix, which is then cut off so that
        // callers see just the body.
        if (raw->rfind(kStdCursorPrefix, 0) != 0) return std::nullopt;
        raw->erase(0, kStdCursorPrefix.size());
    }
    return raw;
}

std::optional<std::size_t> OffsetCursor(const std::string& cursor, const std::string& kind,
                                        bool standardAlphabet) {
    const auto raw = ReadCursor(cursor, standardAlphabet);
    // The kind ties a cursor to the list that issued it: "friend:5" is refused by the group member
    // list, while kind "friend" reads 5 from it.
    if (!raw || raw->rfind(kind + ":", 0) != 0) return std::nullopt;
    const auto n = ParseInt64(std::string_view(*raw).substr(kind.size() + 1));
    // Negative numbers are refused before the cast, which would otherwise turn -1 into a huge
    // offset.
    if (!n || *n < 0) return std::nullopt;
    return static_cast<std::size_t>(*n);
}

// Case-insensitive SQL LIKE with % and _. Greedy with one resume point (the last %), so a
// pattern with many % costs at most text x pattern steps instead of trying every split.
bool Like(std::string_view text, std::string_view pattern) {
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    // Example with text "abcbd" and pattern "%bd": 'a' does not match 'b', so the % takes it; the
    // "b" at index 1 matches, but 'c' is not 'd', so matching resumes at index 2, then 3, where
    // "bd" fits to the end. Without any % the whole text has to match.
    std::size_t t = 0, p = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '%') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == '_' || same(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '%') ++p;
    // Once the text is used up, only % may be left over in the pattern, as % also matches nothing.
    return p == pattern.size();
}

struct ParsedChannelId {
    int mode = 0;
    std::string subject, subcontext, label;
};

// An id is mode, subject, subcontext and label, split at the first three dots. The label takes the
// rest, so "2...a.b" is the room "a.b". Mode 2 needs a label alone, mode 3 one UUID (a group),
// mode 4 two UUIDs (the users of a direct chat); any other mix is refused.
std::optional<ParsedChannelId> ParseChannelId(const std::string& id) {
    ParsedChannelId p;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const auto dot = id.find('.', start);
        if (dot == std::string::npos) return std::nullopt;
        parts.push_back(id.substr(start, dot - start));
        start = dot + 1;
    }
    p.label = id.substr(start);
    if (parts[0] == "2" && parts[1].empty() && parts[2].empty() && !p.label.empty()) {
        p.mode = 2;
    } else if (parts[0] == "3" && IsUuid(parts[1]) && parts[2].empty() && p.label.empty()) {
        p.mode = 3;
    } else if (parts[0] == "4" && IsUuid(parts[1]) && IsUuid(parts[2]) && p.label.empty()) {
        p.mode = 4;
    } else {
        return std::nullopt;
    }
    p.subject = parts[1];
    p.subcontext = parts[2];
    return p;
}

// An empty result means the name is acceptable. The limit counts bytes, so characters outside
// ASCII use up more than one.
std::string ValidateUsername(const std::string& name) {
    if (name.empty() || name.size() > 128) return "Username invalid, must be 1-128 bytes.";
    if (HasSpaceOrControl(name))
        return "Username invalid, no spaces or control characters allowed.";
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

namespace {

// All REST handlers run on the IO thread with the server lock held, except the RPC call itself.
class Rest {
  public:
    // Built for a single request and holds references only, so it must not outlive HandleHttp's
    // call. The lock comes along by reference because Rpc releases it and takes it back.
    Rest(Impl& s, const HttpRequest& r, std::unique_lock<std::recursive_mutex>& lock)
        : s_(s), r_(r), lock_(lock) {}

    HttpResponse Route();

  private:
    // Bearer check; on failure `res` holds the reply.
    bool Authorize(HttpResponse& res) {
        // Besides checking the token, this fills in token_ and me_. Handlers that use me_ do so
        // without a null test, so Route has to call this first and stop when it returns false.
        const std::string& h = r_.authorization;
        if (h.empty()) {
            res = Error(401, 16, "Auth token required");
            return false;
        }
        if (h.rfind("Bearer ", 0) != 0) {
            res = Error(401, 16, "Auth token invalid");
            return false;
        }
        const auto claims = s_.CheckSessionToken(h.substr(7));
        if (!claims) {
            res = Error(401, 16, "Auth token invalid");
            return false;
        }
        // Kept for Logout, which revokes this token when the body names none.
        token_ = h.substr(7);
        me_ = s_.FindAccount((*claims)["uid"].get<std::string>());
        return me_ != nullptr;
    }

    bool CheckServerKey(HttpResponse& res) {
        const std::string& h = r_.authorization;
        if (h.empty()) {
            res = Error(401, 16, "Server key required");
            return false;
        }
        if (h.rfind("Basic ", 0) != 0) {
            res = Error(401, 16, "Server key invalid");
            return false;
        }
        // Basic credentials decode to "key:password". The part before the first colon has to equal
        // the server key; what follows it is ignored.
        const auto decoded = Base64Decode(h.substr(6));
        const std::string user = decoded ? decoded->substr(0, decoded->find(':')) : "";
        if (!decoded || user != s_.opts.serverKey) {
            res = Error(401, 16, "Server key invalid");
            return false;
        }
        return true;
    }

    bool ParseBody(json& out, HttpResponse& res) {
        // No body counts as {}, so a request whose fields are all optional works without one, and
        // a required field is reported by its own check.
        if (r_.body.empty()) {
            out = json::object();
            return true;
        }
        try {
            out = json::parse(r_.body);
        } catch (const json::parse_error& e) {
            res = BadRequest(e.what());
            return false;
        }
        if (!out.is_object()) {
            res = BadRequest("Request body must be a JSON object.");
            return false;
        }
        return true;
    }

    // Limit in [lo, hi], default `def`; false with the reply on a bad value.
    bool Limit(int def, int lo, int hi, int& out, HttpResponse& res) {
        bool bad = false;
        const auto v = IntQuery(r_.query, "limit", bad);
        // The range is tested on the 64-bit value before it is narrowed, so 4294967297 is refused
        // instead of wrapping to 1.
        if (bad || (v && (*v < lo || *v > hi))) {
            res = BadRequest("Invalid limit - limit must be between " + std::to_string(lo) +
                             " and " + std::to_string(hi) + ".");
            return false;
        }
        out = v ? int(*v) : def;
        return true;
    }

    HttpResponse Authenticate(bool device);
    HttpResponse Refresh();
    HttpResponse Logout();
    HttpResponse GetAccount();
    HttpResponse UpdateAccount();
    HttpResponse Link(bool device, bool link);
    HttpResponse GetUsers();
    HttpResponse Rpc(const std::string& id);
    HttpResponse ListStorage(const std::string& collection, const std::string& pathUser);
    HttpResponse WriteStorage();
    HttpResponse ReadStorage();
    HttpResponse Friends();
    HttpResponse Groups();
    HttpResponse GroupAction(const std::string& groupId, const std::string& action);
    HttpResponse UserGroups(const std::string& userId);
    HttpResponse Leaderboard(const std::string& id, const std::string& owner, bool aroundOwner);
    HttpResponse Tournament();
    HttpResponse Notifications();
    HttpResponse ChannelHistory(const std::string& channelId);

    json GroupJson(const Group& g) const;
    json RecordJson(const Board& b, const Record& r, std::size_t rank) const;
    std::vector<const Record*> Ranked(const Board& b) const;
    std::vector<std::string> ResolveUsers(bool& badId, std::string& bad, const char* idsKey);
    void PostGroupEvent(const Group& g, int code, const std::string& senderId);

    Impl& s_;
    const HttpRequest& r_;
    std::unique_lock<std::recursive_mutex>& lock_;
    // Set by Authorize; it stays null on the routes that do without it: health check, files,
    // authenticate, refresh and RPC.
    Account* me_ = nullptr;
    std::string token_;
};

// Matches path segments and method. Health check and files need no credentials; authenticate,
// refresh and RPC check their own; account and logout call Authorize in their branches, and the
// rest pass one shared call further down. A known path with the wrong method answers 404, like an
// unknown path.
HttpResponse Rest::Route() {
    const auto& seg = r_.segments;
    const std::string& m = r_.method;
    if (seg.size() == 1 && seg[0] == "healthcheck" && m == "GET") return Empty();
    if (seg.size() == 2 && m == "GET" && s_.fileMounts.count(seg[0])) {
        HttpResponse file = ServedFile(s_.fileMounts.at(seg[0]), seg[1]);
        // Delays are keyed by file name alone, so a name served from two folders shares one. The
        // delay is just noted on the reply, so nothing sleeps here while the server lock is held.
        if (const auto d = s_.fileDelays.find(seg[1]); d != s_.fileDelays.end()) {
            file.delayMs = d->second;
        }
        return file;
    }
    if (seg.size() < 2 || seg[0] != "v2") return NotFound();
    HttpResponse res;
    const std::string& top = seg[1];

    if (top == "account") {
        if (seg.size() == 4 && seg[2] == "authenticate" && m == "POST") {
            if (seg[3] == "device") return Authenticate(true);
            if (seg[3] == "custom") return Authenticate(false);
            return NotFound();
        }
        if (seg.size() == 4 && seg[2] == "session" && seg[3] == "refresh" && m == "POST") {
            return Refresh();
        }
        if (seg.size() == 2) {
            if (!Authorize(res)) return res;
            if (m == "GET") return GetAccount();
            if (m == "PUT") return UpdateAccount();
            return NotFound();
        }
        if (seg.size() == 4 && (seg[2] == "link" || seg[2] == "unlink") && m == "POST" &&
            (seg[3] == "device" || seg[3] == "custom")) {
            if (!Authorize(res)) return res;
            return Link(seg[3] == "device", seg[2] == "link");
        }
        return NotFound();
    }
    if (top == "session" && seg.size() == 3 && seg[2] == "logout" && m == "POST") {
        if (!Authorize(res)) return res;
        return Logout();
    }
    // Not sent through Authorize, because an HTTP key can stand in for the session and the errors
    // have a different body.
    if (top == "rpc" && seg.size() == 3 && (m == "GET" || m == "POST")) return Rpc(seg[2]);

    static const std::set<std::string> kSessionRoutes = {
        "user",        "storage",    "friend",       "group",
        "leaderboard", "tournament", "notification", "channel"};
    // Unknown paths are sorted out before the token check, so they answer 404 and not 401, with or
    // without a token.
    if (!kSessionRoutes.count(top)) return NotFound();
    if (!Authorize(res)) return res;
    if (top == "user") {
        if (seg.size() == 2 && m == "GET") return GetUsers();
        if (seg.size() == 4 && seg[3] == "group" && m == "GET") return UserGroups(seg[2]);
        return NotFound();
    }
    if (top == "storage") {
        if (seg.size() == 2 && m == "PUT") return WriteStorage();
        if (seg.size() == 2 && m == "POST") return ReadStorage();
        if (seg.size() == 3 && m == "GET") return ListStorage(seg[2], "");
        if (seg.size() == 4 && m == "GET") return ListStorage(seg[2], seg[3]);
        return NotFound();
    }
    if (top == "friend") return Friends();
    if (top == "group") {
        if (seg.size() == 2) return Groups();
        if (seg.size() == 3 && m == "DELETE") return GroupAction(seg[2], "delete");
        if (seg.size() == 4) return GroupAction(seg[2], seg[3]);
        return NotFound();
    }
    if (top == "leaderboard") {
        // The method is not tested here: Leaderboard itself tells submitting (POST) from listing
        // (GET) and refuses the others.
        if (seg.size() == 3) return Leaderboard(seg[2], "", false);
        if (seg.size() == 5 && seg[3] == "owner" && m == "GET") {
            return Leaderboard(seg[2], seg[4], true);
        }
        return NotFound();
    }
    if (top == "tournament") return Tournament();
    if (top == "notification" && seg.size() == 2) return Notifications();
    if (top == "channel" && seg.size() == 3 && m == "GET") return ChannelHistory(seg[2]);
    return NotFound();
}

// --- session ---------------------------------------------------------------------------------

HttpResponse Rest::Authenticate(bool device) {
    HttpResponse res;
    if (!CheckServerKey(res)) return res;
    json body;
    if (!ParseBody(body, res)) return res;
    const std::string id = StringMember(body, "id").value_or("");
    const std::string kind = device ? "Device" : "Custom";
    // The two kinds of id have different minimums: a 9-byte id is refused for a device but
    // accepted as a custom id. Link applies the same limits and has to be changed along with this.
    const std::size_t minLen = device ? 10 : 6;
    if (id.empty()) return BadRequest(kind + " ID is required.");
    if (HasSpaceOrControl(id)) {
        return BadRequest(kind + " ID invalid, no spaces or control characters allowed.");
    }
    if (id.size() < minLen || id.size() > 128) {
        return BadRequest(kind + " ID invalid, must be " + std::to_string(minLen) + "-128 bytes.");
    }
    // A missing "create" means true, so a first login makes the account unless the client opts
    // out.
    const bool create = BoolQuery(r_.query, "create").value_or(true);
    const auto username = QueryValue(r_.query, "username");
    json vars = json::object();
    if (const json* v = Member(body, "vars"); v && v->is_object()) {
        for (const auto& [k, val] : v->items()) {
            // Session variables are strings; members of another type are dropped without an error.
            if (val.is_string()) vars[k] = val;
        }
    }
    auto& owners = device ? s_.deviceOwners : s_.customOwners;
    bool created = false;
    Account* a = nullptr;
    if (const auto it = owners.find(id); it != owners.end()) {
        // For a known id the "username" query value is not looked at; it matters only when an
        // account is created.
        a = s_.FindAccount(it->second);
    } else {
        if (!create) return Error(404, 5, "User account not found.");
        std::string name;
        if (username && !username->empty()) {
            if (auto err = ValidateUsername(*username); !err.empty()) return BadRequest(err);
            if (auto err = s_.UsernameRefusal(*username); !err.empty()) return BadRequest(err);
            if (s_.FindAccountByUsername(*username)) {
                return Error(409, 6, "Username is already in use.");
            }
            name = *username;
        } else {
            // Each random byte picks a letter (27 % 26 is 1, so 'b'). The loop runs again while
            // the name is taken or UsernameRefusal objects to it, the same two tests a chosen name
            // has to pass.
            do {
                name.clear();
                for (char c : RandomBytes(10)) name += char('a' + std::uint8_t(c) % 26);
            } while (s_.FindAccountByUsername(name) || !s_.UsernameRefusal(name).empty());
        }
        Account acc;
        acc.id = NewUuid();
        acc.username = name;
        if (device) {
            acc.devices.push_back(id);
        } else {
            acc.customId = id;
        }
        acc.createTime = acc.updateTime = s_.Now();
        // Both indexes are filled together with the account: later logins find it by the external
        // id, and name lookups by the lower-case username.
        owners[id] = acc.id;
        s_.usernameOwners[ToLower(name)] = acc.id;
        // The id is copied because acc is moved from below, and "a" is then looked up afresh so
        // that it points at the stored account, not at the local one.
        const std::string uid = acc.id;
        s_.SeedAccount(acc);
        s_.accounts[uid] = std::move(acc);
        a = s_.FindAccount(uid);
        created = true;
    }
    json out = json::object();
    if (created) out["created"] = true;
    // Both tokens get the same variables; Refresh reads them back from the refresh token's claims.
    out["token"] = s_.IssueSession(*a, vars, false);
    out["refresh_token"] = s_.IssueSession(*a, vars, true);
    return JsonReply(out);
}

HttpResponse Rest::Refresh() {
    HttpResponse res;
    if (!CheckServerKey(res)) return res;
    json body;
    if (!ParseBody(body, res)) return res;
    const std::string token = StringMember(body, "token").value_or("");
    const auto claims = VerifyToken(token, s_.refreshKey);
    const auto invalid = [] { return Error(401, 16, "Refresh token invalid or expired."); };
    // Logout puts signatures into "revoked", so a refresh token handed to it is refused here even
    // before it expires.
    if (!claims || s_.revoked.count(TokenSignature(token))) return invalid();
    const auto& exp = (*claims)["exp"];
    // A token is already expired in the second it names: "exp" 100 is refused at time 100 and
    // accepted at 99.
    if (!exp.is_number_integer() || exp.get<std::int64_t>() <= s_.Now()) return invalid();
    Account* a = s_.FindAccount((*claims).value("uid", ""));
    if (!a) return invalid();
    json vars = claims->value("vrs", json::object());
    // New variables replace the old set as a whole. With {"a"} in the token, sending {"b"} leaves
    // just "b", while an empty object or none keeps "a".
    if (const json* v = Member(body, "vars"); v && v->is_object() && !v->empty()) {
        vars = json::object();
        for (const auto& [k, val] : v->items()) {
            if (val.is_string()) vars[k] = val;
        }
    }
    // The refresh token goes back unchanged, so the client can go on using it until it expires or
    // is revoked.
    return JsonReply(json{{"token", s_.IssueSession(*a, vars, false)}, {"refresh_token", token}});
}

HttpResponse Rest::Logout() {
    json body;
    HttpResponse res;
    if (!ParseBody(body, res)) return res;
    // Revocations are kept by decoded signature, so no other spelling of a token outlives it.
    const auto revoke = [&](const std::string& token) {
        if (auto sig = TokenSignature(token); !sig.empty()) s_.revoked.insert(std::move(sig));
    };
    const auto token = StringMember(body, "token");
    // A token named in the body takes the place of the caller's own. The refresh token is revoked
    // only when the body includes it.
    revoke(token ? *token : token_);
    if (const auto refresh = StringMember(body, "refresh_token")) revoke(*refresh);
    return Empty();
}

// --- account ---------------------------------------------------------------------------------

HttpResponse Rest::GetAccount() {
    json out = {{"user", s_.UserJson(*me_)}, {"wallet", me_->wallet}};
    // Devices and custom id are left out when there are none, so clients must accept their
    // absence.
    if (!me_->devices.empty()) {
        json devices = json::array();
        for (const auto& d : me_->devices) devices.push_back(json{{"id", d}});
        out["devices"] = devices;
    }
    if (!me_->customId.empty()) out["custom_id"] = me_->customId;
    return JsonReply(out);
}

HttpResponse Rest::UpdateAccount() {
    json body;
    HttpResponse res;
    if (!ParseBody(body, res)) return res;
    static const char* kFields[] = {"username", "display_name", "avatar_url",
                                    "lang_tag", "location",     "timezone"};
    // Every field is read and type-checked before any is applied, so a wrong type in the last one
    // leaves the account as it was. Null counts as not sent, while an empty string clears a field
    // other than the username.
    std::map<std::string, std::string> updates;
    for (const char* f : kFields) {
        if (const json* v = Member(body, f)) {
            if (!v->is_string()) return BadRequest(std::string("Invalid value for ") + f + ".");
            updates[f] = v->get<std::string>();
        }
    }
    if (updates.empty()) return BadRequest("No fields to update.");
    if (const auto it = updates.find("username"); it != updates.end()) {
        if (auto err = ValidateUsername(it->second); !err.empty()) return BadRequest(err);
        if (auto err = s_.UsernameRefusal(it->second); !err.empty()) return BadRequest(err);
        const Account* other = s_.FindAccountByUsername(it->second);
        // A match on the caller's own account is allowed, so a player can change just the case of
        // the name.
        if (other && other->id != me_->id) return BadRequest("Username is already in use.");
        // The old name has to go first. Changing "Fox" to "FOX" gives the same lower-case key, and
        // erasing after the insert would remove the new entry.
        s_.usernameOwners.erase(ToLower(me_->username));
        s_.usernameOwners[ToLower(it->second)] = me_->id;
        me_->username = it->second;
    }
    for (const auto& [k, v] : updates) {
        if (k == "display_name") me_->displayName = v;
        if (k == "avatar_url") me_->avatarUrl = v;
        if (k == "lang_tag") me_->langTag = v;
        if (k == "location") me_->location = v;
        if (k == "timezone") me_->timezone = v;
    }
    me_->updateTime = s_.Now();
    return Empty();
}

HttpResponse Rest::Link(bool device, bool link) {
    json body;
    HttpResponse res;
    if (!ParseBody(body, res)) return res;
    const std::string id = StringMember(body, "id").value_or("");
    const std::string kind = device ? "Device" : "Custom";
    auto& owners = device ? s_.deviceOwners : s_.customOwners;
    if (link) {
        const std::size_t minLen = device ? 10 : 6;
        if (id.empty()) return BadRequest(kind + " ID is required.");
        if (HasSpaceOrControl(id) || id.size() < minLen || id.size() > 128) {
            return BadRequest(kind + " ID invalid, must be " + std::to_string(minLen) +
                              "-128 bytes.");
        }
        if (const auto it = owners.find(id); it != owners.end()) {
            // Linking an id the account already has succeeds without adding it to the list a
            // second time.
            if (it->second == me_->id) return Empty();
            return Error(409, 6, kind + " ID already in use.");
        }
        if (device) {
            me_->devices.push_back(id);
        } else {
            // An account has one custom id, so a new one replaces the old, whose entry is erased
            // to stop it from leading here. Devices pile up instead.
            if (!me_->customId.empty()) owners.erase(me_->customId);
            me_->customId = id;
        }
        owners[id] = me_->id;
        return Empty();
    }
    // One identity has to remain or nobody could sign in to the account again. Two devices and a
    // custom id make 3, so one may go; with a single device and no custom id the request is
    // refused.
    const std::size_t identities = me_->devices.size() + (me_->customId.empty() ? 0 : 1);
    // The emptiness test matters for accounts without a custom id: there an empty "id" would
    // otherwise compare equal.
    const bool mine = device ? std::count(me_->devices.begin(), me_->devices.end(), id) > 0
                             : me_->customId == id && !id.empty();
    if (!mine || identities <= 1) {
        return Error(403, 7,
                     "Cannot unlink last account identifier. Check profile exists and is not "
                     "last link.");
    }
    if (device) {
        me_->devices.erase(std::remove(me_->devices.begin(), me_->devices.end(), id),
                           me_->devices.end());
    } else {
        me_->customId.clear();
    }
    owners.erase(id);
    return Empty();
}

HttpResponse Rest::GetUsers() {
    const auto ids = QueryValues(r_.query, "ids");
    const auto names = QueryValues(r_.query, "usernames");
    for (const auto& id : ids) {
        if (!IsUuid(id)) return BadRequest("ID '" + id + "' is not a valid system ID.");
    }
    if (ids.empty() && names.empty()) return Empty();
    // The set merges an account asked for by both id and username into one entry, and the reply
    // comes in id order, not request order. Unknown users are left out without an error.
    std::set<std::string> found;
    for (const auto& id : ids) {
        if (s_.FindAccount(id)) found.insert(id);
    }
    for (const auto& n : names) {
        if (const Account* a = s_.FindAccountByUsername(n)) found.insert(a->id);
    }
    json users = json::array();
    for (const auto& id : found) users.push_back(s_.UserJson(*s_.FindAccount(id)));
    if (users.empty()) return Empty();
    return JsonReply(json{{"users", users}});
}

// --- RPC -------------------------------------------------------------------------------------

HttpResponse Rest::Rpc(const std::string& id) {
    std::string userId;
    // An HTTP key takes precedence over the Authorization header and leaves userId empty, which is
    // how a handler can tell such a call from a player's.
    if (const auto key = QueryValue(r_.query, "http_key")) {
        if (*key != s_.opts.httpKey) return RpcError(401, 16, "HTTP key invalid");
    } else {
        if (r_.authorization.empty()) return RpcError(401, 16, "Auth token or HTTP key required");
        const std::string& h = r_.authorization;
        const auto claims =
            h.rfind("Bearer ", 0) == 0 ? s_.CheckSessionToken(h.substr(7)) : std::nullopt;
        if (!claims) return RpcError(401, 16, "Auth token invalid");
        userId = (*claims)["uid"].get<std::string>();
    }
    const bool unwrap = r_.query.count("unwrap") > 0;
    std::string payload;
    if (r_.method == "POST") {
        // With "unwrap" the body is the payload as it stands. Otherwise it has to be a JSON string
        // that contains the payload, so the JSON text "{}" in quotes hands {} to the handler. A
        // GET passes an empty payload.
        if (unwrap) {
            payload = r_.body;
        } else {
            const auto body = json::parse(r_.body, nullptr, false);
            if (body.is_discarded() || !body.is_string()) {
                return RpcError(400, 3,
                                "json: cannot unmarshal object into Go value of type string");
            }
            payload = body.get<std::string>();
        }
    }
    const auto it = s_.rpcs.find(ToLower(id));
    if (it == s_.rpcs.end()) return RpcError(404, 5, "RPC function not found");
    // The handler is copied out of the map, since the entry may be replaced or removed once the
    // lock is released below.
    RpcHandler handler = it->second;
    std::int64_t delayMs = 0;
    // Each call uses up one queued delay: with 100 and 50 queued, the first call gets 100 ms, the
    // second 50 and the third none. The delay is handed on in the reply.
    if (auto d = s_.rpcDelays.find(ToLower(id)); d != s_.rpcDelays.end() && !d->second.empty()) {
        delayMs = d->second.front().count();
        d->second.pop_front();
    }
    std::string holdKey;
    // Holds are counted down per call, and the lower-case id goes along as the reply's key. An RPC
    // without holds left gets an empty key.
    if (auto h = s_.rpcHolds.find(ToLower(id)); h != s_.rpcHolds.end() && h->second > 0) {
        --h->second;
        holdKey = ToLower(id);
    }
    // The handler runs without the server lock, so other threads can use the server meanwhile;
    // hookMu still admits one handler at a time. Iterators into the server's maps must not be used
    // after this point.
    lock_.unlock();
    RpcReply reply;
    try {
        std::lock_guard hooks(s_.hookMu);
        reply = handler(userId, payload);
    } catch (const std::exception& e) {
        // A handler that throws a standard exception answers code 13, hence HTTP 500, and the lock
        // is taken again as after a normal return.
        reply = RpcReply::Error(13, e.what());
    }
    lock_.lock();
    HttpResponse res;
    if (reply.code != 0) {
        res = RpcError(HttpStatusOf(reply.code), reply.code, reply.message);
    } else if (unwrap) {
        // An unwrapped call gets the bare payload back, labelled with the request's own content
        // type or, when that is empty, as plain text.
        res = HttpResponse{200, r_.contentType.empty() ? "text/plain" : r_.contentType,
                           reply.payload};
    } else {
        json out = json::object();
        if (!reply.payload.empty()) out["payload"] = reply.payload;
        res = JsonReply(out);
    }
    res.delayMs = delayMs;
    res.holdKey = holdKey;
    return res;
}

// --- storage ---------------------------------------------------------------------------------

json StorageJson(const StorageObject& o) {
    json j = {{"collection", o.collection},
              {"key", o.key},
              {"user_id", o.userId},
              {"value", JsonbText(o.value)},
              {"version", o.version}};
    // A permission of 0 is left out of the JSON, so a missing member has to be read as 0, not as
    // the default of 1 that a write uses.
    if (o.permissionRead != 0) j["permission_read"] = o.permissionRead;
    if (o.permissionWrite != 0) j["permission_write"] = o.permissionWrite;
    j["create_time"] = Rfc3339(o.createTime);
    j["update_time"] = Rfc3339(o.updateTime);
    return j;
}

HttpResponse Rest::ListStorage(const std::string& collection, const std::string& pathUser) {
    std::string userId = pathUser.empty() ? QueryValue(r_.query, "user_id").value_or("") : pathUser;
    if (!userId.empty() && !IsUuid(userId)) return BadRequest("Invalid user ID.");
    int limit = 1;
    HttpResponse res;
    // Without a "limit" a page has one object, so a client that wants more has to ask for it.
    if (!Limit(1, 1, 100, limit, res)) return res;
    std::size_t offset = 0;
    if (const auto c = QueryValue(r_.query, "cursor"); c && !c->empty()) {
        const auto o = OffsetCursor(*c, "storage", false);
        if (!o) return BadRequest("Malformed cursor was used.");
        offset = *o;
    }
    std::vector<const StorageObject*> visible;
    for (const auto& [k, o] : s_.storage) {
        if (o.collection != collection) continue;
        if (!userId.empty() && o.userId != userId) continue;
        // Without a user, only public objects are listed, the caller's own included.
        const bool readable = userId == me_->id || o.permissionRead == 2;
        // The caller's private objects show up only when the request names the caller's own id;
        // for others, or for everyone, read permission 2 is needed.
        if (!readable) continue;
        visible.push_back(&o);
    }
    // The cursor is an offset into this order, so the sort has to stay the same from page to page.
    std::sort(visible.begin(), visible.end(), [](const auto* a, const auto* b) {
        return std::tie(a->userId, a->key) < std::tie(b->userId, b->key);
    });
    json objects = json::array();
    for (std::size_t i = offset; i < visible.size() && objects.size() < std::size_t(limit); ++i) {
        objects.push_back(StorageJson(*visible[i]));
    }
    json out = json::object();
    if (!objects.empty()) out["objects"] = objects;
    // With 5 visible objects and a limit of 2, the pages start at 0, 2 and 4; the first two carry
    // "storage:2" and "storage:4", and the last has no cursor.
    if (offset + objects.size() < visible.size()) {
        out["cursor"] = MakeCursor("storage:" + std::to_string(offset + objects.size()), false);
    }
    return JsonReply(out);
}

HttpResponse Rest::WriteStorage() {
    json body;
    HttpResponse res;
    if (!ParseBody(body, res)) return res;
    const json* objects = Member(body, "objects");
    if (!objects || !objects->is_array() || objects->empty()) {
        return BadRequest("No objects were submitted.");
    }
    json acks = json::array();
    for (const auto& o : *objects) {
        const std::string collection = StringMember(o, "collection").value_or("");
        const std::string key = StringMember(o, "key").value_or("");
        const std::string value = StringMember(o, "value").value_or("");
        if (collection.empty() || key.empty()) {
            return BadRequest("Invalid collection or key.");
        }
        const auto parsed = json::parse(value, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return BadRequest("Value must be a JSON object.");
        }
        // User, collection and key are joined by newlines. ReadStorage builds the same key, so the
        // two have to change together.
        const std::string storeKey = me_->id + "\n" + collection + "\n" + key;
        const auto existing = s_.storage.find(storeKey);
        // Version "*" means "create only" and fails on an existing object. Any other version has
        // to equal the stored one, so a missing object fails as well. Without a version, or with
        // an empty one, the write is unconditional.
        if (const auto version = StringMember(o, "version"); version && !version->empty()) {
            const bool exists = existing != s_.storage.end();
            if ((*version == "*" && exists) ||
                (*version != "*" && (!exists || existing->second.version != *version))) {
                return BadRequest("Storage write rejected - version check failed.");
            }
        }
        auto& obj = s_.storage[storeKey];
        const auto now = s_.Now();
        // A creation time of 0 marks an entry the map has just made; a rewrite keeps the time of
        // the first write.
        if (obj.createTime == 0) obj.createTime = now;
        obj.collection = collection;
        obj.key = key;
        obj.userId = me_->id;
        obj.value = value;
        // The version depends on the value alone, so writing the same text again yields the same
        // version, and a check against the earlier one still passes.
        obj.version = HexOf(HmacSha256("version", value)).substr(0, 32);
        // The default of 1 keeps an object to its owner; 2 is what the listing and reading code
        // treat as public.
        obj.permissionRead = int(IntMember(o, "permission_read").value_or(1));
        obj.permissionWrite = int(IntMember(o, "permission_write").value_or(1));
        obj.updateTime = now;
        acks.push_back(json{{"collection", collection},
                            {"key", key},
                            {"version", obj.version},
                            {"user_id", me_->id}});
    }
    return JsonReply(json{{"acks", acks}});
}

HttpResponse Rest::ReadStorage() {
    json body;
    HttpResponse res;
    if (!ParseBody(body, res)) return res;
    json objects = json::array();
    if (const json* ids = Member(body, "object_ids"); ids && ids->is_array()) {
        for (const auto& id : *ids) {
            const std::string user = StringMember(id, "user_id").value_or("");
            const auto it =
                s_.storage.find(user + "\n" + StringMember(id, "collection").value_or("") + "\n" +
                                StringMember(id, "key").value_or(""));
            if (it == s_.storage.end()) continue;
            // Objects the caller may not read are passed over just like missing ones, so the reply
            // can be shorter than the request and does not say which case applied.
            if (it->second.userId != me_->id && it->second.permissionRead != 2) continue;
            objects.push_back(StorageJson(it->second));
        }
    }
    json out = json::object();
    if (!objects.empty()) out["objects"] = objects;
    return JsonReply(out);
}

// --- friends ---------------------------------------------------------------------------------

std::vector<std::string> Rest::ResolveUsers(bool& badId, std::string& bad, const char* idsKey) {
    // Ids come first, then usernames, each account once. Unknown users are skipped, but one
    // malformed id fails the whole request, with the id returned through "bad".
    std::vector<std::string> out;
    for (const auto& id : QueryValues(r_.query, idsKey)) {
        if (!IsUuid(id)) {
            badId = true;
            bad = id;
            return {};
        }
        if (s_.FindAccount(id) && std::find(out.begin(), out.end(), id) == out.end()) {
            out.push_back(id);
        }
    }
    for (const auto& n : QueryValues(r_.query, "usernames")) {
        if (const Account* a = s_.FindAccountByUsername(n);
            a && std::find(out.begin(), out.end(), a->id) == out.end()) {
            out.push_back(a->id);
        }
    }
    return out;
}

// Each side of a relation has its own edge: 0 friends, 1 request sent, 2 request received, 3
// blocked. A request therefore writes 1 on the sender's side and 2 on the other, and most changes
// below have to touch both maps.
HttpResponse Rest::Friends() {
    const auto& seg = r_.segments;
    const std::string& m = r_.method;
    const auto now = s_.Now();
    auto& mine = s_.friends[me_->id];
    if (seg.size() == 2 && m == "GET") {
        int limit = 1000;
        HttpResponse res;
        if (!Limit(1000, 1, 1000, limit, res)) return res;
        bool bad = false;
        const auto state = IntQuery(r_.query, "state", bad);
        if (bad || (state && (*state < 0 || *state > 3))) {
            return BadRequest("Invalid state - state must be between 0 and 3.");
        }
        std::size_t offset = 0;
        if (const auto c = QueryValue(r_.query, "cursor"); c && !c->empty()) {
            const auto o = OffsetCursor(*c, "friend", true);
            if (!o) return BadRequest("Cursor is invalid.");
            offset = *o;
        }
        std::vector<std::pair<std::string, const FriendEdge*>> list;
        for (const auto& [other, e] : mine) {
            if (!state || e.state == *state) list.emplace_back(other, &e);
        }
        // Edges are listed in the order they were made, which the growing friendOrder counter
        // records. Accepting a request changes the state but not the place.
        std::sort(list.begin(), list.end(),
                  [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
        json friendsJson = json::array();
        for (std::size_t i = offset; i < list.size() && friendsJson.size() < std::size_t(limit);
             ++i) {
            const Account* a = s_.FindAccount(list[i].first);
            if (!a) continue;
            friendsJson.push_back(json{{"user", s_.UserJson(*a, false)},
                                       {"state", list[i].second->state},
                                       {"update_time", Rfc3339(list[i].second->updateTime)}});
        }
        json out = json::object();
        if (!friendsJson.empty()) out["friends"] = friendsJson;
        if (offset + friendsJson.size() < list.size()) {
            out["cursor"] =
                MakeCursor("friend:" + std::to_string(offset + friendsJson.size()), true);
        }
        return JsonReply(out);
    }
    const bool block = seg.size() == 3 && seg[2] == "block" && m == "POST";
    const bool add = seg.size() == 2 && m == "POST";
    const bool remove = seg.size() == 2 && m == "DELETE";
    if (!block && !add && !remove) return NotFound();
    // Naming nobody succeeds without effect, which differs from naming users who cannot be found;
    // that case is handled further down.
    if (QueryValues(r_.query, "ids").empty() && QueryValues(r_.query, "usernames").empty()) {
        return Empty();
    }
    bool badId = false;
    std::string bad;
    const auto targets = ResolveUsers(badId, bad, "ids");
    if (badId) return BadRequest("Invalid user ID '" + bad + "'.");
    // Checked before the loop, so a list that includes the caller changes nothing at all.
    if (std::find(targets.begin(), targets.end(), me_->id) != targets.end()) {
        return BadRequest(block ? "Cannot block self."
                          : add ? "Cannot add self as friend."
                                : "Cannot delete self.");
    }
    if (targets.empty()) {
        // Removing users who do not exist counts as done, while adding or blocking them is an
        // error.
        if (remove) return Empty();
        return BadRequest("No valid ID or username was provided.");
    }
    for (const auto& other : targets) {
        auto& theirs = s_.friends[other];
        if (remove) {
            // The caller's edge goes whatever its state, so this also withdraws a request or lifts
            // a block. The other side's edge goes too, unless it is their own block, which has to
            // outlast this.
            mine.erase(other);
            if (const auto it = theirs.find(me_->id); it != theirs.end() && it->second.state != 3) {
                theirs.erase(it);
            }
            continue;
        }
        if (block) {
            // A block overwrites any earlier edge, and the blocked user loses theirs, so a
            // friendship or request ends on both sides. Two users can still block each other.
            mine[other] = FriendEdge{3, now, ++s_.friendOrder};
            if (const auto it = theirs.find(me_->id); it != theirs.end() && it->second.state != 3) {
                theirs.erase(it);
            }
            continue;
        }
        if (const auto it = theirs.find(me_->id); it != theirs.end() && it->second.state == 3) {
            continue;  // blocked by them: nothing happens
        }
        const auto it = mine.find(other);
        // Already friends or already asked: skipping here avoids a second notification and keeps
        // the original time.
        if (it != mine.end() && (it->second.state == 0 || it->second.state == 1)) continue;
        // Accepting: after A adds B, A holds 1 and B holds 2. When B then adds A, this finds the
        // 2, sets both edges to 0 and notifies A.
        if (it != mine.end() && it->second.state == 2) {
            it->second.state = 0;
            it->second.updateTime = now;
            theirs[me_->id].state = 0;
            theirs[me_->id].updateTime = now;
            s_.AddNotification(other, -3, me_->username + " accepted your friend request",
                               json{{"username", me_->username}}.dump(), true, me_->id);
            continue;
        }
        // Reached with no edge, or with the caller's own block, which the new request replaces.
        mine[other] = FriendEdge{1, now, ++s_.friendOrder};
        theirs[me_->id] = FriendEdge{2, now, ++s_.friendOrder};
        s_.AddNotification(other, -2, me_->username + " wants to add you as a friend",
                           json{{"username", me_->username}}.dump(), true, me_->id);
    }
    return Empty();
}

// --- groups ----------------------------------------------------------------------------------

json Rest::GroupJson(const Group& g) const {
    json j = {{"id", g.id}, {"creator_id", g.creatorId}, {"name", g.name}};
    if (!g.description.empty()) j["description"] = g.description;
    if (!g.langTag.empty()) j["lang_tag"] = g.langTag;
    j["metadata"] = g.metadata;
    if (!g.avatarUrl.empty()) j["avatar_url"] = g.avatarUrl;
    j["open"] = g.open;
    // States 0 to 2 are real members (0 superadmin, 1 admin, 2 member), while 3 is an unanswered
    // join request and is not counted. The same split recurs in the group handlers below.
    int members = 0;
    for (const auto& m : g.members) {
        if (m.state <= 2) ++members;
    }
    if (members > 0) j["edge_count"] = members;
    j["max_count"] = g.maxCount;
    j["create_time"] = Rfc3339(g.createTime);
    j["update_time"] = Rfc3339(g.updateTime);
    return j;
}

// Records a membership change as a message with empty content in the group's channel; the code
// tells clients what happened. The message is added to the history first and then pushed to the
// sessions in the channel.
void Rest::PostGroupEvent(const Group& g, int code, const std::string& senderId) {
    // This has to match the mode 3 form that ParseChannelId accepts, because ChannelHistory looks
    // channels up by the same text.
    const std::string channelId = "3." + g.id + "..";
    auto& ch = s_.channels[channelId];
    // An empty id means the map has just created the entry, so a group's channel comes into being
    // with its first event.
    if (ch.id.empty()) {
        ch.id = channelId;
        ch.type = 3;
        ch.groupId = g.id;
    }
    ChannelMessage msg;
    msg.messageId = NewUuid();
    msg.code = code;
    msg.senderId = senderId;
    const Account* a = s_.FindAccount(senderId);
    msg.username = a ? a->username : "";
    msg.content = "{}";
    msg.createTime = msg.updateTime = s_.Now();
    ch.history.push_back(msg);
    const json push = {{"channel_message",
                        {{"channel_id", ch.id},
                         {"message_id", msg.messageId},
                         {"code", msg.code},
                         {"sender_id", msg.senderId},
                         {"username", msg.username},
                         {"content", msg.content},
                         {"create_time", Rfc3339(msg.createTime)},
                         {"update_time", Rfc3339(msg.updateTime)},
                         {"persistent", true},
                         {"group_id", g.id}}}};
    // The push reaches those who have the channel open; other members find the message in the
    // history.
    for (const auto& m : ch.members) s_.Push(s_.SessionById(m.presence.sessionId), push);
}

HttpResponse Rest::Groups() {
    HttpResponse res;
    if (r_.method == "POST") {
        json body;
        if (!ParseBody(body, res)) return res;
        const std::string name = StringMember(body, "name").value_or("");
        if (name.empty()) return BadRequest("Group name must be set.");
        // Names are unique regardless of case. The name cursor of the group list below depends on
        // it.
        for (const auto& [id, g] : s_.groups) {
            if (ToLower(g.name) == ToLower(name)) return Error(409, 6, "Group name is in use.");
        }
        const auto maxCount = IntMember(body, "max_count").value_or(100);
        if (maxCount < 1) return BadRequest("Group max count must be >= 1.");
        Group g;
        g.id = NewUuid();
        g.creatorId = me_->id;
        g.name = name;
        g.description = StringMember(body, "description").value_or("");
        g.langTag = StringMember(body, "lang_tag").value_or("en");
        if (g.langTag.empty()) g.langTag = "en";
        g.avatarUrl = StringMember(body, "avatar_url").value_or("");
        const json* open = Member(body, "open");
        g.open = open && open->is_boolean() && open->get<bool>();
        g.maxCount = int(maxCount);
        g.createTime = g.updateTime = s_.Now();
        // The creator starts as superadmin, so a new group already has one member and one user who
        // may delete it.
        g.members.push_back(GroupMember{me_->id, 0});
        // The id is copied because g is moved into the map on the next line, and the reply is
        // built from the stored group.
        const std::string id = g.id;
        s_.groups[id] = std::move(g);
        return JsonReply(GroupJson(s_.groups[id]));
    }
    if (r_.method != "GET") return NotFound();
    const auto name = QueryValue(r_.query, "name");
    if (name &&
        (r_.query.count("open") || r_.query.count("lang_tag") || r_.query.count("members"))) {
        return BadRequest("name filter cannot be combined with any other filter");
    }
    int limit = 1;
    if (!Limit(1, 1, 100, limit, res)) return res;
    std::string after;
    if (const auto c = QueryValue(r_.query, "cursor"); c && !c->empty()) {
        const auto raw = ReadCursor(*c, false);
        // This cursor holds the last name shown, not an offset, so groups created or deleted
        // between two pages do not shift the list. After "group:foxes" the next page begins at the
        // first lower-case name above "foxes".
        if (!raw || raw->rfind("group:", 0) != 0) return BadRequest("Malformed cursor was used.");
        after = raw->substr(6);
    }
    std::string pattern = name.value_or("%");
    // Leading wildcards and spaces are stripped, which turns "%fox%" into "fox%": it finds "Foxes"
    // but not "Red Fox". A trailing % is kept.
    while (!pattern.empty() && (pattern.front() == '%' || pattern.front() == ' ')) {
        pattern.erase(0, 1);
    }
    // A name of wildcards alone ("%%", the clan screen's empty search) lists every group.
    if (!name || pattern.empty()) pattern = "%";
    std::vector<const Group*> found;
    for (const auto& [id, g] : s_.groups) {
        // Compared in lower case, as the sort and the cursor are; another order in any of the
        // three would skip or repeat groups.
        if (Like(g.name, pattern) && (after.empty() || ToLower(g.name) > after)) {
            found.push_back(&g);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Group* a, const Group* b) { return ToLower(a->name) < ToLower(b->name); });
    json groups = json::array();
    for (std::size_t i = 0; i < found.size() && groups.size() < std::size_t(limit); ++i) {
        groups.push_back(GroupJson(*found[i]));
    }
    json out = json::object();
    if (!groups.empty()) out["groups"] = groups;
    // Groups up to the cursor are already filtered out, so comparing the two sizes tells whether
    // more follow. The limit is at least 1, hence the index is valid here.
    if (groups.size() < found.size()) {
        out["cursor"] = MakeCursor("group:" + ToLower(found[groups.size() - 1]->name), false);
    }
    return JsonReply(out);
}

HttpResponse Rest::GroupAction(const std::string& groupId, const std::string& action) {
    if (!IsUuid(groupId)) return BadRequest("Group ID must be a valid ID.");
    const auto git = s_.groups.find(groupId);
    // Handled before the check for a missing group, so an unknown group and a caller who is not a
    // superadmin get the same answer.
    if (action == "delete") {
        if (git != s_.groups.end()) {
            for (const auto& m : git->second.members) {
                if (m.userId == me_->id && m.state == 0) {
                    s_.groups.erase(git);
                    // Returning at once is required: the erase destroys the member list this loop
                    // is walking.
                    return Empty();
                }
            }
        }
        return BadRequest("Group not found or you're not allowed to delete.");
    }
    // For kick and promote a missing group gives the same text as a lack of rights.
    if (git == s_.groups.end()) {
        if (action == "kick" || action == "promote") {
            return Error(404, 5, "Group not found or permission denied.");
        }
        return Error(404, 5, "Group not found.");
    }
    Group& g = git->second;
    // The pointer leads into the member vector, so adding or erasing a member can leave it
    // dangling or on another member. The actions below copy what they still need before they
    // change the list.
    auto memberOf = [&](const std::string& uid) -> GroupMember* {
        for (auto& m : g.members) {
            if (m.userId == uid) return &m;
        }
        return nullptr;
    };
    GroupMember* self = memberOf(me_->id);
    const auto now = s_.Now();
    if (action == "user" && r_.method == "GET") {
        int limit = 100;
        HttpResponse res;
        if (!Limit(100, 1, 100, limit, res)) return res;
        bool bad = false;
        const auto state = IntQuery(r_.query, "state", bad);
        if (bad || (state && (*state < 0 || *state > 3))) {
            return BadRequest("Invalid state - state must be between 0 and 3.");
        }
        std::size_t offset = 0;
        if (const auto c = QueryValue(r_.query, "cursor"); c && !c->empty()) {
            const auto o = OffsetCursor(*c, "groupuser", false);
            if (!o) return BadRequest("Malformed cursor was used.");
            offset = *o;
        }
        std::vector<const GroupMember*> list;
        for (const auto& m : g.members) {
            if (!state || m.state == *state) list.push_back(&m);
        }
        json users = json::array();
        for (std::size_t i = offset; i < list.size() && users.size() < std::size_t(limit); ++i) {
            if (const Account* a = s_.FindAccount(list[i]->userId)) {
                users.push_back(json{{"user", s_.UserJson(*a)}, {"state", list[i]->state}});
            }
        }
        json out = json::object();
        if (!users.empty()) out["group_users"] = users;
        if (offset + users.size() < list.size()) {
            out["cursor"] = MakeCursor("groupuser:" + std::to_string(offset + users.size()), false);
        }
        return JsonReply(out);
    }
    if (r_.method != "POST") return NotFound();
    if (action == "join") {
        // A pending request is an entry as well, so asking again neither adds a second one nor
        // notifies the admins again.
        if (self) return Empty();
        int members = 0;
        // Pending requests do not take up places: with a maximum of 2, one member and five
        // requests still leave room.
        for (const auto& m : g.members) members += m.state <= 2 ? 1 : 0;
        if (members >= g.maxCount) return BadRequest("Group is full.");
        if (g.open) {
            g.members.push_back(GroupMember{me_->id, 2});
            PostGroupEvent(g, 3, me_->id);
        } else {
            // A closed group stores a request and tells each superadmin and admin; an open one
            // admits the player at once and posts an event instead.
            g.members.push_back(GroupMember{me_->id, 3});
            for (const auto& m : g.members) {
                if (m.state <= 1) {
                    s_.AddNotification(m.userId, -5,
                                       "User " + me_->username + " wants to join your group",
                                       json{{"group_id", g.id}, {"username", me_->username}}.dump(),
                                       true, me_->id);
                }
            }
        }
        g.updateTime = now;
        return Empty();
    }
    if (action == "leave") {
        if (!self) return Empty();
        // The last superadmin has to stay, even when nobody else is in the group; deleting the
        // group is the way out.
        if (self->state == 0) {
            int supers = 0;
            for (const auto& m : g.members) supers += m.state == 0 ? 1 : 0;
            if (supers <= 1)
                return BadRequest("Cannot leave group when you are the last superadmin.");
        }
        // Read before the erase, since self no longer points at the caller afterwards. Withdrawing
        // a request posts no event, as the user was never a member.
        const bool wasMember = self->state <= 2;
        g.members.erase(g.members.begin() + (self - g.members.data()));
        if (wasMember) PostGroupEvent(g, 5, me_->id);
        return Empty();
    }
    if (action == "kick" || action == "promote") {
        if (!self || self->state > 1) return Error(404, 5, "Group not found or permission denied.");
        // Copied because an erase in the loop moves members within the vector, after which self
        // may refer to somebody else.
        const int myState = self->state;
        const std::string myId = me_->id;
        for (const auto& uid : QueryValues(r_.query, "user_ids")) {
            GroupMember* target = memberOf(uid);
            // The target has to rank strictly below the caller, and a lower rank is a higher
            // number. An admin (1) can act on states 2 and 3 but not on another admin or on
            // themselves. Ids outside the group are skipped.
            if (!target || target->state <= myState) continue;
            if (action == "kick") {
                const bool wasMember = target->state <= 2;
                g.members.erase(g.members.begin() + (target - g.members.data()));
                if (wasMember) PostGroupEvent(g, 6, myId);
            } else {
                // One step up per call: 3 to 2 accepts a join request and posts code 4, while 2 to
                // 1 and 1 to 0 post code 7. The test above keeps the state from dropping below the
                // caller's own.
                target->state -= 1;
                PostGroupEvent(g, target->state == 2 ? 4 : 7, myId);
            }
        }
        g.updateTime = now;
        return Empty();
    }
    return NotFound();
}

HttpResponse Rest::UserGroups(const std::string& userId) {
    if (!IsUuid(userId)) return BadRequest("User ID must be a valid ID.");
    int limit = 100;
    HttpResponse res;
    if (!Limit(100, 1, 100, limit, res)) return res;
    bool bad = false;
    const auto state = IntQuery(r_.query, "state", bad);
    if (bad || (state && (*state < 0 || *state > 3))) {
        return BadRequest("Invalid state - state must be between 0 and 3.");
    }
    std::size_t offset = 0;
    if (const auto c = QueryValue(r_.query, "cursor"); c && !c->empty()) {
        const auto o = OffsetCursor(*c, "usergroup", false);
        if (!o) return BadRequest("Malformed cursor was used.");
        offset = *o;
    }
    // Join requests (state 3) are listed too unless the filter leaves them out, so a reader has to
    // look at "state" before treating a group as joined.
    std::vector<std::pair<const Group*, int>> list;
    for (const auto& [id, g] : s_.groups) {
        for (const auto& m : g.members) {
            if (m.userId == userId && (!state || m.state == *state)) list.emplace_back(&g, m.state);
        }
    }
    json groups = json::array();
    for (std::size_t i = offset; i < list.size() && groups.size() < std::size_t(limit); ++i) {
        groups.push_back(json{{"group", GroupJson(*list[i].first)}, {"state", list[i].second}});
    }
    json out = json::object();
    if (!groups.empty()) out["user_groups"] = groups;
    if (offset + groups.size() < list.size()) {
        out["cursor"] = MakeCursor("usergroup:" + std::to_string(offset + groups.size()), false);
    }
    return JsonReply(out);
}

// --- leaderboards and tournaments ------------------------------------------------------------

std::vector<const Record*> Rest::Ranked(const Board& b) const {
    // Holds pointers into the board's records, so the result is valid only until those records
    // change. Records that Live rejects stay stored but get no rank.
    std::vector<const Record*> list;
    const auto now = s_.Now();
    for (const auto& [owner, r] : b.records)
        if (Live(b, r, now)) list.push_back(&r);
    const bool asc = b.sortOrder == 0;
    // Score decides, then subscore, both in the board's direction; a full tie goes to the record
    // updated earlier. On a descending board 50 with subscore 2 comes before 50 with subscore 1.
    std::sort(list.begin(), list.end(), [asc](const Record* x, const Record* y) {
        if (x->score != y->score) return asc ? x->score < y->score : x->score > y->score;
        if (x->subscore != y->subscore) {
            return asc ? x->subscore < y->subscore : x->subscore > y->subscore;
        }
        return x->updateTime < y->updateTime;
    });
    return list;
}

json Rest::RecordJson(const Board& b, const Record& r, std::size_t rank) const {
    // Zero values are left out, and the scores and the rank go out as strings, the protobuf JSON
    // form of 64-bit integers.
    json j = {{"leaderboard_id", b.id}, {"owner_id", r.ownerId}};
    if (!r.username.empty()) j["username"] = r.username;
    if (r.score != 0) j["score"] = std::to_string(r.score);
    if (r.subscore != 0) j["subscore"] = std::to_string(r.subscore);
    if (r.numScore != 0) j["num_score"] = r.numScore;
    j["metadata"] = r.metadata;
    j["create_time"] = Rfc3339(r.createTime);
    j["update_time"] = Rfc3339(r.updateTime);
    // Ranks start at 1, so 0 is free to mean "no rank" and leaves the member out.
    if (rank != 0) j["rank"] = std::to_string(rank);
    if (const auto end = PeriodEnd(b, s_.Now()); end != 0) j["expiry_time"] = Rfc3339(end);
    if (b.tournament && b.setup.maxNumScore != 0) j["max_num_score"] = b.setup.maxNumScore;
    return j;
}

HttpResponse Rest::Leaderboard(const std::string& id, const std::string& owner, bool aroundOwner) {
    const auto bit = s_.boards.find(id);
    // Tournament forwards its record routes here, and the path tells the two apart. It affects the
    // error text, the default limit, whether PUT is accepted and whether a plain leaderboard is
    // refused.
    const bool tournamentRoute = r_.segments[1] == "tournament";
    const auto missing = [&] {
        return Error(404, 5, tournamentRoute ? "Tournament not found." : "Leaderboard not found.");
    };
    if (bit == s_.boards.end() || (tournamentRoute && !bit->second.tournament)) return missing();
    Board& b = bit->second;
    HttpResponse res;
    if (r_.method == "POST" || r_.method == "PUT") {
        if (r_.method == "PUT" && !tournamentRoute) return NotFound();
        json body;
        if (!ParseBody(body, res)) return res;
        if (b.tournament) {
            // Submitting a score also joins the tournament, so a full one refuses new players
            // while those already in can go on.
            if (b.setup.maxSize > 0 && !b.joined.count(me_->id) &&
                int(b.joined.size()) >= b.setup.maxSize) {
                return Error(400, 9, "Tournament has reached max size.");
            }
            b.joined.insert(me_->id);
        }
        const auto score = IntMember(body, "score").value_or(0);
        const auto subscore = IntMember(body, "subscore").value_or(0);
        int op = int(IntMember(body, "operator").value_or(0));
        // Operator 0, or none, means the board's own rule; any other value overrides it for this
        // submission.
        if (op == 0) op = b.op;
        auto& r = b.records[me_->id];
        const auto now = s_.Now();
        // A record from an ended period is replaced by an empty one, so its score, creation time
        // and attempts do not carry over.
        if (r.createTime != 0 && !Live(b, r, now)) r = Record{};
        const bool fresh = r.createTime == 0;
        if (fresh) r.createTime = now;
        // With a maximum of 3, the fourth submission in a period is refused before the score is
        // touched.
        if (b.tournament && b.setup.maxNumScore > 0 && r.numScore >= b.setup.maxNumScore) {
            return Error(400, 9, "Maximum number of score attempts reached");
        }
        r.ownerId = me_->id;
        r.username = me_->username;
        const bool asc = b.sortOrder == 0;
        switch (op) {
            case 2:
                r.score = score;
                r.subscore = subscore;
                break;
            case 3:
                r.score += score;
                r.subscore += subscore;
                break;
            case 4:
                r.score -= score;
                r.subscore -= subscore;
                break;
            default:
                // Keeps the better result, with subscore as the tie-break. On a descending board
                // that holds 100 with subscore 5, a 90 changes nothing, 100 with 7 replaces it,
                // and 120 with 0 replaces both numbers. Ascending boards favour the lower value.
                if (fresh || (asc ? score < r.score : score > r.score) ||
                    (score == r.score && (asc ? subscore < r.subscore : subscore > r.subscore))) {
                    r.score = score;
                    r.subscore = subscore;
                }
                break;
        }
        // A submission that did not improve the score still counts as an attempt and renews the
        // update time, which is the last tie-break in Ranked.
        r.numScore += 1;
        if (const auto md = StringMember(body, "metadata"); md && !md->empty()) r.metadata = *md;
        r.updateTime = now;
        // Ranked again after the change, so the reply shows the new place. The record is found by
        // address, which works because the list points into the same map.
        const auto ranked = Ranked(b);
        const std::size_t rank = std::find(ranked.begin(), ranked.end(), &r) - ranked.begin() + 1;
        return JsonReply(RecordJson(b, r, rank));
    }
    if (r_.method != "GET") return NotFound();
    const bool hasLimit = QueryValue(r_.query, "limit").has_value();
    int limit = 1;
    if (!Limit(tournamentRoute ? 10 : 1, 1, 100, limit, res)) return res;
    const auto ranked = Ranked(b);
    json out = json::object();
    std::size_t offset = 0;
    const auto cursor = QueryValue(r_.query, "cursor");
    if (cursor && !cursor->empty()) {
        const auto o = OffsetCursor(*cursor, "record", false);
        if (!o) return BadRequest("Invalid cursor.");
        offset = *o;
    }
    if (aroundOwner) {
        if (!IsUuid(owner)) return BadRequest("Invalid owner ID.");
        // An owner without a live record leaves this at 0, so the window then shows the top of the
        // board.
        std::size_t at = 0;
        for (std::size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i]->ownerId == owner) at = i;
        }
        // Centres the page on the owner and keeps it inside the board. With 20 records and a limit
        // of 5, index 7 starts at 5; index 18 would start at 16 and run past the end, so it starts
        // at 15; index 1 starts at 0. This replaces any offset from a cursor.
        offset = at >= std::size_t(limit / 2) ? at - limit / 2 : 0;
        if (offset + limit > ranked.size()) {
            offset = ranked.size() > std::size_t(limit) ? ranked.size() - limit : 0;
        }
    }
    // These records are picked from the whole ranking, so they carry their true rank even when
    // they lie outside the requested page.
    const auto owners = QueryValues(r_.query, "owner_ids");
    json ownerRecords = json::array();
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        if (std::find(owners.begin(), owners.end(), ranked[i]->ownerId) != owners.end()) {
            ownerRecords.push_back(RecordJson(b, *ranked[i], i + 1));
        }
    }
    if (!ownerRecords.empty()) out["owner_records"] = ownerRecords;
    // Owner ids without a limit or cursor are a plain lookup, answered without the page of
    // records.
    if (!aroundOwner && !owners.empty() && !hasLimit && (!cursor || cursor->empty())) {
        return JsonReply(out);
    }
    json records = json::array();
    for (std::size_t i = offset; i < ranked.size() && records.size() < std::size_t(limit); ++i) {
        records.push_back(RecordJson(b, *ranked[i], i + 1));
    }
    if (!records.empty()) out["records"] = records;
    if (offset + records.size() < ranked.size()) {
        out["next_cursor"] = MakeCursor("record:" + std::to_string(offset + records.size()), false);
    }
    // Steps back one page without going below 0: offset 10 with limit 4 gives 6, and offset 3 with
    // limit 5 gives 0. The first page has no previous cursor.
    if (offset > 0) {
        const std::size_t prev = offset > std::size_t(limit) ? offset - limit : 0;
        out["prev_cursor"] = MakeCursor("record:" + std::to_string(prev), false);
    }
    return JsonReply(out);
}

HttpResponse Rest::Tournament() {
    const auto& seg = r_.segments;
    if (seg.size() == 2 && r_.method == "GET") {
        int limit = 100;
        HttpResponse res;
        if (!Limit(100, 1, 100, limit, res)) return res;
        json list = json::array();
        for (const auto& [id, b] : s_.boards) {
            // Boards that are not tournaments do not use up the limit. The list has no cursor, so
            // it ends at the limit.
            if (!b.tournament || list.size() >= std::size_t(limit)) continue;
            const auto& t = b.setup;
            json j = {{"id", t.id}};
            if (!t.title.empty()) j["title"] = t.title;
            if (!t.description.empty()) j["description"] = t.description;
            if (t.category != 0) j["category"] = t.category;
            if (t.sortOrder != 0) j["sort_order"] = t.sortOrder;
            if (!b.joined.empty()) j["size"] = int(b.joined.size());
            if (t.maxSize != 0) j["max_size"] = t.maxSize;
            if (t.maxNumScore != 0) j["max_num_score"] = t.maxNumScore;
            // A maximum size of 0 means no limit.
            j["can_enter"] = t.maxSize == 0 || int(b.joined.size()) < t.maxSize;
            j["create_time"] = Rfc3339(b.createTime);
            j["start_time"] = Rfc3339(b.createTime);
            // A tournament starts when its board is created, and a duration of 0 means it has no
            // end, in which case the end members are left out.
            if (t.duration != 0) {
                j["end_time"] = Rfc3339(b.createTime + t.duration);
                j["duration"] = t.duration;
                j["end_active"] = b.createTime + t.duration;
            }
            j["start_active"] = b.createTime;
            j["metadata"] = t.metadata;
            list.push_back(j);
        }
        json out = json::object();
        if (!list.empty()) out["tournaments"] = list;
        return JsonReply(out);
    }
    if (seg.size() == 4 && seg[3] == "join" && r_.method == "POST") {
        const auto it = s_.boards.find(seg[2]);
        if (it == s_.boards.end() || !it->second.tournament) {
            return Error(404, 5, "Tournament not found.");
        }
        Board& b = it->second;
        // Joining again succeeds even when the tournament is full, as the player already has a
        // place.
        if (!b.joined.count(me_->id) && b.setup.maxSize > 0 &&
            int(b.joined.size()) >= b.setup.maxSize) {
            return Error(400, 9, "Tournament has reached max size.");
        }
        b.joined.insert(me_->id);
        return Empty();
    }
    // Submitting and listing share the leaderboard code, which recognises the tournament path by
    // its second segment.
    if (seg.size() == 3) return Leaderboard(seg[2], "", false);
    if (seg.size() == 5 && seg[3] == "owner" && r_.method == "GET") {
        return Leaderboard(seg[2], seg[4], true);
    }
    return NotFound();
}

// --- notifications ---------------------------------------------------------------------------

HttpResponse Rest::Notifications() {
    if (r_.method == "DELETE") {
        const auto ids = QueryValues(r_.query, "ids");
        auto& list = s_.notifications;
        // Both conditions have to hold, so ids that belong to another user are passed over, and
        // the reply is the same either way.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Notification& n) {
                                      return n.userId == me_->id &&
                                             std::find(ids.begin(), ids.end(), n.id) != ids.end();
                                  }),
                   list.end());
        return Empty();
    }
    if (r_.method != "GET") return NotFound();
    int limit = 1;
    HttpResponse res;
    if (!Limit(1, 1, 100, limit, res)) return res;
    // This cursor holds a sequence number rather than an offset, so deleting notifications does
    // not shift what counts as already seen.
    std::uint64_t after = 0;
    if (const auto c = QueryValue(r_.query, "cacheable_cursor"); c && !c->empty()) {
        const auto o = OffsetCursor(*c, "notification", false);
        if (!o) return BadRequest("Malformed cursor was used.");
        after = *o;
    }
    json list = json::array();
    std::uint64_t last = after;
    // Relies on the list being in ascending sequence: the loop stops at the limit, and the cursor
    // then marks everything up to "last" as read.
    for (const auto& n : s_.notifications) {
        if (n.userId != me_->id || n.seq <= after) continue;
        if (list.size() >= std::size_t(limit)) break;
        json j = {{"id", n.id},
                  {"subject", n.subject},
                  {"content", JsonbText(n.content)},
                  {"code", n.code}};
        if (!n.senderId.empty()) j["sender_id"] = n.senderId;
        j["create_time"] = Rfc3339(n.createTime);
        j["persistent"] = true;
        list.push_back(j);
        last = n.seq;
    }
    json out = json::object();
    if (!list.empty()) out["notifications"] = list;
    // Sent even when nothing is new, in which case it repeats the caller's position for the next
    // poll. After 4, entries 5 and 7 move it to 7.
    out["cacheable_cursor"] = MakeCursor("notification:" + std::to_string(last), false);
    return JsonReply(out);
}

// --- channel history -------------------------------------------------------------------------

HttpResponse Rest::ChannelHistory(const std::string& channelId) {
    const auto parsed = ParseChannelId(channelId);
    if (!parsed) return BadRequest("Invalid channel ID.");
    // Group history is for states 0 to 2, so a user whose join request is pending gets the same
    // refusal as an outsider. An unknown group ends there too.
    if (parsed->mode == 3) {
        const auto git = s_.groups.find(parsed->subject);
        bool member = false;
        if (git != s_.groups.end()) {
            for (const auto& m : git->second.members) member |= m.userId == me_->id && m.state <= 2;
        }
        if (!member) return Error(403, 7, "Channel not found.");
    }
    // A direct chat is open to the two users named in its id. Rooms (mode 2) have no such test.
    if (parsed->mode == 4 && parsed->subject != me_->id && parsed->subcontext != me_->id) {
        return Error(403, 7, "Channel not found.");
    }
    int limit = 1;
    HttpResponse res;
    if (!Limit(1, 1, 100, limit, res)) return res;
    const bool forward = BoolQuery(r_.query, "forward").value_or(true);
    std::size_t offset = 0;
    if (const auto c = QueryValue(r_.query, "cursor"); c && !c->empty()) {
        // The direction is part of the cursor's kind, because the same offset means a different
        // message when the list is reversed. A forward cursor is therefore refused in a backward
        // read.
        const auto o = OffsetCursor(*c, forward ? "fwd" : "back", true);
        if (!o) return BadRequest("Cursor is invalid.");
        offset = *o;
    }
    json out = json::object();
    const auto cit = s_.channels.find(channelId);
    std::vector<const ChannelMessage*> view;
    // A channel nobody has written to is not an error; it gives a reply without messages.
    if (cit != s_.channels.end()) {
        for (const auto& m : cit->second.history) view.push_back(&m);
    }
    // Reversed before the offset is applied, so offsets count from the newest message: in a
    // backward read, offset 3 begins with the fourth newest.
    if (!forward) std::reverse(view.begin(), view.end());
    json messages = json::array();
    for (std::size_t i = offset; i < view.size() && messages.size() < std::size_t(limit); ++i) {
        const ChannelMessage& m = *view[i];
        json j = {{"channel_id", channelId},
                  {"message_id", m.messageId},
                  {"code", m.code},
                  {"sender_id", m.senderId},
                  {"username", m.username},
                  {"content", m.content},
                  {"create_time", Rfc3339(m.createTime)},
                  {"update_time", Rfc3339(m.updateTime)},
                  {"persistent", m.persistent}};
        // The id's parts are repeated under names that depend on the channel type, so a message
        // carries a room name, a group id or two user ids, not a mix.
        if (parsed->mode == 2) j["room_name"] = parsed->label;
        if (parsed->mode == 3) j["group_id"] = parsed->subject;
        if (parsed->mode == 4) {
            j["user_id_one"] = parsed->subject;
            j["user_id_two"] = parsed->subcontext;
        }
        messages.push_back(j);
    }
    if (!messages.empty()) out["messages"] = messages;
    const std::string kind = forward ? "fwd" : "back";
    if (offset + messages.size() < view.size()) {
        out["next_cursor"] =
            MakeCursor(kind + ":" + std::to_string(offset + messages.size()), true);
    }
    // The way back from the current page: offset 20 with limit 8 gives 12, and an offset no larger
    // than the limit gives 0.
    if (offset > 0) {
        const std::size_t prev = offset > std::size_t(limit) ? offset - limit : 0;
        out["prev_cursor"] = MakeCursor(kind + ":" + std::to_string(prev), true);
    }
    return JsonReply(out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

HttpResponse StandInServer::Impl::HandleHttp(const HttpRequest& req) {
    // Taken here for the whole request and passed on by reference, so that Rpc can let go of it
    // during a handler's call. It is held again by the time the result is logged.
    std::unique_lock lock(mu);
    ++totalRequests;
    ++requestCounts[req.path];
    HttpResponse res = Rest(*this, req, lock).Route();
    if (opts.logRequests) {
        engine::log().info("stand-in server: {} {} -> {}", req.method, req.path, res.status);
    }
    return res;
}

HttpResponse StandInServer::Impl::CheckUpgrade(const HttpRequest& req, std::string& userId,
                                               bool& appearOnline, std::string& lang) {
    // Decides whether a WebSocket handshake may go ahead, testing path, refusal mode, token and
    // format in that order. The three output arguments are filled in only on success, so the
    // caller must not use them unless the status is 101.
    std::lock_guard lock(mu);
    ++totalRequests;
    ++requestCounts[req.path];
    // Every exit passes through here, so refused upgrades are logged as well. The path is logged
    // without its query, which is where the session token may be.
    const auto finish = [&](HttpResponse r) {
        if (opts.logRequests) {
            engine::log().info("stand-in server: {} {} -> {}", req.method, req.path, r.status);
        }
        return r;
    };
    if (req.path != "/ws") return finish(NotFound());
    // Tested before the token, so a client with a valid session sees the 503 too.
    if (refuse == RefuseMode::RejectUpgrade) {
        return finish(HttpResponse{503, "text/plain; charset=utf-8", "Service Unavailable\n"});
    }
    // A token in the query wins over the Authorization header, which is read only when the query
    // has none.
    std::string token = QueryValue(req.query, "token").value_or("");
    if (token.empty() && req.authorization.rfind("Bearer ", 0) == 0) {
        token = req.authorization.substr(7);
    }
    const auto claims = CheckSessionToken(token);
    if (!claims) {
        return finish(HttpResponse{401, "text/plain; charset=utf-8", "Missing or invalid token\n"});
    }
    const auto format = QueryValue(req.query, "format").value_or("json");
    if (format != "json") {
        return finish(HttpResponse{400, "text/plain; charset=utf-8", "Invalid format parameter\n"});
    }
    userId = (*claims)["uid"].get<std::string>();
    appearOnline = BoolQuery(req.query, "status").value_or(false);
    lang = QueryValue(req.query, "lang").value_or("en");
    // Status 101 stands for "accepted" and has no body; errors above come back as plain text, not
    // JSON.
    return finish(HttpResponse{101, "", ""});
}

}  // namespace testkit
