// The realtime side of the stand-in server: strict envelope decoding and every socket message.
#include <algorithm>

#include "engine/Log.h"
#include "testkit/server/StandInServerImpl.h"

namespace testkit {

using namespace standin;

namespace {

using Impl = StandInServer::Impl;

// --- envelope schema -------------------------------------------------------------------------
// The real server decodes envelopes strictly: an unknown field or a wrong type makes the whole
// envelope undecodable and the socket is closed.

enum class T { Str, Bool, Int, Int64, StrMap, NumMap, Presence, Presences, StrList, Bytes };
using Schema = std::map<std::string, T>;

// Maps each accepted message name to its allowed fields, in the snake_case form that Decode looks
// up. A new message needs a row here and a branch in SocketCall::Run: without the row Decode
// refuses it, and without the branch it goes unanswered.
const std::map<std::string, Schema>& Messages() {
    static const Schema kMatchmaker = {{"min_count", T::Int},
                                       {"max_count", T::Int},
                                       {"query", T::Str},
                                       {"string_properties", T::StrMap},
                                       {"numeric_properties", T::NumMap},
                                       {"count_multiple", T::Int}};
    // Built once, on first use. Initialising a function-local static is thread-safe and the map is
    // const, so Decode can read it without holding the server lock.
    static const std::map<std::string, Schema> kAll = [] {
        std::map<std::string, Schema> m = {
            {"channel_join",
             {{"target", T::Str}, {"type", T::Int}, {"persistence", T::Bool}, {"hidden", T::Bool}}},
            {"channel_leave", {{"channel_id", T::Str}}},
            {"channel_message_send", {{"channel_id", T::Str}, {"content", T::Str}}},
            {"channel_message_update",
             {{"channel_id", T::Str}, {"message_id", T::Str}, {"content", T::Str}}},
            {"channel_message_remove", {{"channel_id", T::Str}, {"message_id", T::Str}}},
            {"match_create", {{"name", T::Str}}},
            {"match_data_send",
             {{"match_id", T::Str},
              {"op_code", T::Int64},
              {"data", T::Bytes},
              {"presences", T::Presences},
              {"reliable", T::Bool}}},
            {"match_join", {{"match_id", T::Str}, {"token", T::Str}, {"metadata", T::StrMap}}},
            {"match_leave", {{"match_id", T::Str}}},
            {"matchmaker_add", kMatchmaker},
            {"matchmaker_remove", {{"ticket", T::Str}}},
            {"party_create", {{"open", T::Bool}, {"max_size", T::Int}}},
            {"party_join", {{"party_id", T::Str}}},
            {"party_leave", {{"party_id", T::Str}}},
            {"party_promote", {{"party_id", T::Str}, {"presence", T::Presence}}},
            {"party_accept", {{"party_id", T::Str}, {"presence", T::Presence}}},
            {"party_remove", {{"party_id", T::Str}, {"presence", T::Presence}}},
            {"party_close", {{"party_id", T::Str}}},
            {"party_join_request_list", {{"party_id", T::Str}}},
            {"party_matchmaker_remove", {{"party_id", T::Str}, {"ticket", T::Str}}},
            {"party_data_send", {{"party_id", T::Str}, {"op_code", T::Int64}, {"data", T::Bytes}}},
            {"ping", {}},
            {"pong", {}},
            {"rpc", {{"id", T::Str}, {"payload", T::Str}, {"http_key", T::Str}}},
            {"status_follow", {{"user_ids", T::StrList}, {"usernames", T::StrList}}},
            {"status_unfollow", {{"user_ids", T::StrList}}},
            {"status_update", {{"status", T::Str}}},
        };
        // The party form is a copy of the matchmaker_add schema plus the party id, so a field
        // added to kMatchmaker is accepted in both.
        Schema partyMm = kMatchmaker;
        partyMm["party_id"] = T::Str;
        m["party_matchmaker_add"] = partyMm;
        return m;
    }();
    return kAll;
}

// Accepts an object whose keys are all known and writes it to `out` under snake_case names. On
// false `out` may be partly filled, so callers must drop it, as CheckField and Decode do.
bool CheckPresence(const json& v, json& out) {
    if (!v.is_object()) return false;
    static const Schema kPresence = {{"user_id", T::Str},
                                     {"session_id", T::Str},
                                     {"username", T::Str},
                                     {"persistence", T::Bool},
                                     {"status", T::Str}};
    out = json::object();
    for (const auto& [rawKey, val] : v.items()) {
        const std::string key = CamelToSnake(rawKey);
        const auto it = kPresence.find(key);
        if (it == kPresence.end()) return false;
        // The name is checked before the null: null under a known name counts as absent, while an
        // unknown name refuses the presence even when its value is null.
        if (val.is_null()) continue;
        // The schema above holds just Str and Bool, which is why a two-way test is enough. A field
        // of another type would need its own case here.
        if (it->second == T::Bool ? !val.is_boolean() : !val.is_string()) return false;
        out[key] = val;
    }
    return true;
}

// Checks one field and writes its normalised value (int64 as a number, bytes decoded).
bool CheckField(T type, const json& v, json& out) {
    switch (type) {
        case T::Str:
            if (!v.is_string()) return false;
            out = v;
            return true;
        case T::Bool:
            if (!v.is_boolean()) return false;
            out = v;
            return true;
        case T::Int:
        case T::Int64: {
            // Integers may come as JSON numbers or as decimal strings, so 5 and "5" both become
            // the number 5. A value written 5.0 parses as a floating-point number and is refused.
            std::optional<std::int64_t> n;
            if (v.is_number_integer()) {
                n = v.get<std::int64_t>();
            } else if (v.is_string()) {
                n = ParseInt64(v.get<std::string>());
            }
            if (!n) return false;
            // Int fields are held to 32 bits here, which is what lets the handlers narrow them
            // with int() later. 2147483648 is refused as a max_count but accepted as an op_code.
            if (type == T::Int && (*n < INT32_MIN || *n > INT32_MAX)) return false;
            out = *n;
            return true;
        }
        case T::StrMap:
            if (!v.is_object()) return false;
            for (const auto& [k, x] : v.items()) {
                if (!x.is_string()) return false;
            }
            out = v;
            return true;
        case T::NumMap:
            if (!v.is_object()) return false;
            for (const auto& [k, x] : v.items()) {
                if (!x.is_number()) return false;
            }
            out = v;
            return true;
        case T::Presence:
            return CheckPresence(v, out);
        case T::Presences:
            if (!v.is_array()) return false;
            out = json::array();
            // One bad entry refuses the whole list, and with it the envelope; no entry is skipped.
            for (const auto& p : v) {
                json one;
                if (!CheckPresence(p, one)) return false;
                out.push_back(one);
            }
            return true;
        case T::StrList:
            if (!v.is_array()) return false;
            for (const auto& x : v) {
                if (!x.is_string()) return false;
            }
            out = v;
            return true;
        case T::Bytes: {
            if (!v.is_string()) return false;
            const std::string text = v.get<std::string>();
            auto bytes = Base64Decode(text, false);
            if (!bytes) bytes = Base64Decode(text, true);
            if (!bytes) return false;
            // The decoded bytes need not be UTF-8, and a plain json dump() throws on such a
            // string. The value is meant to be read back with Str and encoded as base64 again
            // before it goes into a message.
            out = *bytes;
            return true;
        }
    }
    return false;
}

// One decoded client message. `name` is a key of Messages(), and `cid` is set when the client sent
// one, so that the answer can carry it back.
struct Envelope {
    std::optional<std::string> cid;
    std::string name;
    json body;  // normalised: snake_case keys, ints as numbers, bytes decoded
};

// Turns message text into an Envelope holding exactly one known message beside an optional cid, in
// either order. For example {"cid":"7","match_create":{"name":"a"}} gives cid "7", name
// "match_create" and body {"name":"a"}. It touches no server state, so OnSocketText calls it
// before taking the lock.
std::optional<Envelope> Decode(const std::string& text) {
    const auto doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    Envelope env;
    for (const auto& [rawKey, val] : doc.items()) {
        const std::string key = CamelToSnake(rawKey);
        if (key == "cid") {
            if (val.is_null()) continue;
            if (!val.is_string()) return std::nullopt;
            env.cid = val.get<std::string>();
            continue;
        }
        const auto it = Messages().find(key);
        // A name that is already set means a second message in the same envelope, refused just
        // like an unknown one. Null is no way out here: a message's value must be an object, even
        // an empty one as for ping.
        if (it == Messages().end() || !env.name.empty() || !val.is_object()) return std::nullopt;
        env.name = key;
        env.body = json::object();
        for (const auto& [rawField, fv] : val.items()) {
            const std::string field = CamelToSnake(rawField);
            const auto f = it->second.find(field);
            if (f == it->second.end()) return std::nullopt;
            // A null field is dropped once its name has passed, so handlers see it as not sent. A
            // status_update with "status": null therefore acts like one with no status at all.
            if (fv.is_null()) continue;
            json norm;
            if (!CheckField(f->second, fv, norm)) return std::nullopt;
            env.body[field] = norm;
        }
    }
    // An envelope with nothing but a cid, or an empty object, carries no message and is
    // undecodable.
    if (env.name.empty()) return std::nullopt;
    return env;
}

// Gives an empty string for an absent field, so absent and empty look alike to the caller. Where
// the difference matters, as in StatusUpdate, Has is asked first.
std::string Str(const json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

bool Has(const json& body, const char* key) {
    return body.contains(key);
}

// Fills the three fields that SamePresence compares. One that the client left out becomes empty
// and then fails to match a member who has a value there.
StandInPresence PresenceFrom(const json& p) {
    return StandInPresence{Str(p, "user_id"), Str(p, "session_id"), Str(p, "username")};
}

// All three fields must agree, so a party leader has to send a presence back as it was received;
// the session id alone does not pick out a member.
bool SamePresence(const StandInPresence& a, const StandInPresence& b) {
    return a.userId == b.userId && a.sessionId == b.sessionId && a.username == b.username;
}

// Splits "<uuid>.<node>"; nullopt when malformed.
std::optional<std::pair<std::string, std::string>> SplitMatchId(const std::string& id) {
    // The split is at the first dot, and nothing after it is checked. A relayed match's id ends in
    // the dot, so "<uuid>." gives the uuid and an empty node.
    const auto dot = id.find('.');
    if (dot == std::string::npos || !IsUuid(std::string_view(id).substr(0, dot))) {
        return std::nullopt;
    }
    return std::make_pair(id.substr(0, dot), id.substr(dot + 1));
}

// match_data_send in the shape clients write it, read without building a JSON tree: snake_case
// names, each once, strings of printable ASCII with no escapes, op_code as a plain integer.
// Anything else (escapes, other text, nulls, presences, camelCase) gives nullopt and goes to
// Decode, so both read every message alike.
class DataSendScan {
  public:
    // Keeps a view, so the text must outlive the scan. The position is not set back, so one object
    // serves one Read.
    explicit DataSendScan(std::string_view text) : t_(text) {}

    std::optional<DataSend> Read() {
        DataSend d;
        bool sawCid = false, sawBody = false;
        if (!Eat('{')) return std::nullopt;
        do {
            const auto key = Plain();
            if (!key || !Eat(':')) return std::nullopt;
            if (*key == "cid" && !sawCid) {
                sawCid = true;
                // The cid is checked for form and then dropped, since relayed match data gets no
                // reply that could carry it.
                if (!Plain()) return std::nullopt;
            } else if (*key == "match_data_send" && !sawBody) {
                sawBody = true;
                if (!Body(d)) return std::nullopt;
            } else {
                return std::nullopt;
            }
        } while (Eat(','));
        if (!Eat('}') || !sawBody) return std::nullopt;
        Space();
        // Text after the closing brace makes Decode refuse an envelope, so it must not slip
        // through on this route either.
        if (i_ != t_.size()) return std::nullopt;
        return d;
    }

  private:
    bool Body(DataSend& d) {
        if (!Eat('{')) return false;
        // One flag per field. A name seen a second time falls through to the last else, and the
        // message is left to Decode.
        bool id = false, op = false, data = false, reliable = false;
        if (Eat('}')) return false;  // no match id: the locked path answers
        do {
            const auto key = Plain();
            if (!key || !Eat(':')) return false;
            if (*key == "match_id" && !id) {
                id = true;
                const auto v = Plain();
                if (!v) return false;
                d.matchId = std::string(*v);
            } else if (*key == "op_code" && !op) {
                op = true;
                if (!OpCode(d.opCode)) return false;
            } else if (*key == "data" && !data) {
                data = true;
                const auto v = Plain();
                if (!v) return false;
                // The standard alphabet is tried before the URL-safe one, in the same order as in
                // CheckField, so both routes decode a payload to the same bytes. Text that mixes
                // characters special to both alphabets fails both tries.
                auto bytes = Base64Decode(*v, false);
                if (!bytes) bytes = Base64Decode(*v, true);
                if (!bytes) return false;
                d.data = std::move(*bytes);
            } else if (*key == "reliable" && !reliable) {
                reliable = true;
                if (Word("true")) {
                    d.reliable = true;
                } else if (!Word("false")) {
                    return false;
                }
            } else {
                return false;
            }
        } while (Eat(','));
        return id && Eat('}');
    }

    // A quoted or bare integer of at most 18 digits (bare ones as JSON writes them).
    bool OpCode(std::int64_t& out) {
        Space();
        const bool quoted = i_ < t_.size() && t_[i_] == '"';
        if (quoted) ++i_;
        const std::size_t start = i_;
        if (i_ < t_.size() && t_[i_] == '-') ++i_;
        const std::size_t digits = i_;
        while (i_ < t_.size() && t_[i_] >= '0' && t_[i_] <= '9') ++i_;
        const std::size_t n = i_ - digits;
        // Eighteen digits fit an int64 whatever they are, since its largest value has nineteen.
        // Longer numbers are not wrong as such; they go to Decode, which checks the exact range.
        if (n == 0 || n > 18) return false;
        // Bare numbers follow JSON's rule on leading zeros: 07 (n is 2) and -0 (`digits` is past
        // `start`) leave this route, while 0 alone passes. Quoted numbers skip this test and go on
        // to ParseInt64.
        if (!quoted && t_[digits] == '0' && (n > 1 || digits > start)) return false;
        const auto value = ParseInt64(t_.substr(start, i_ - start));
        if (!value) return false;
        if (quoted) {
            if (i_ >= t_.size() || t_[i_] != '"') return false;
            ++i_;
        } else if (i_ < t_.size() && (t_[i_] == '.' || t_[i_] == 'e' || t_[i_] == 'E')) {
            // A bare number that goes on with a fraction or an exponent, such as 1.5 or 1e3, is no
            // plain integer and is left to Decode.
            return false;
        }
        out = *value;
        return true;
    }

    void Space() {
        while (i_ < t_.size() &&
               (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) {
            ++i_;
        }
    }
    // Skips white space before the character, so spaces between tokens are accepted. A mismatch
    // consumes nothing but that white space, which lets the caller go on to try another character.
    bool Eat(char c) {
        Space();
        if (i_ >= t_.size() || t_[i_] != c) return false;
        ++i_;
        return true;
    }
    // Does not look at what follows the word. The loop in Body then needs a comma or closing
    // brace, so "truex" still fails. A mismatch moves past white space only, so "false" can be
    // tried after "true".
    bool Word(std::string_view w) {
        Space();
        if (t_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    // Returns the text between the quotes as a view into the message, without copying. On the
    // closing quote i_ still marks the end of the text for the length, and the increment then
    // steps past the quote. A backslash, a byte outside printable ASCII or a missing closing quote
    // gives nullopt.
    std::optional<std::string_view> Plain() {
        if (!Eat('"')) return std::nullopt;
        const std::size_t start = i_;
        for (; i_ < t_.size(); ++i_) {
            const auto c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') return t_.substr(start, i_++ - start);
            if (c < 0x20 || c > 0x7e || c == '\\') return std::nullopt;
        }
        return std::nullopt;
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

// Builds from a decoded body the same DataSend that DataSendScan reads from text, with absent
// fields as 0, false or empty. The direct reads by type rely on CheckField having normalised the
// values.
DataSend DataSendFrom(const json& body) {
    DataSend d{Str(body, "match_id"),
               body.value("op_code", std::int64_t{0}),
               Str(body, "data"),
               body.value("reliable", false),
               {}};
    if (const auto p = body.find("presences"); p != body.end()) {
        // An entry without a session id still adds an empty string. The list then stays non-empty
        // and is not mistaken by RelayMatchData for "no targets", which means everybody else.
        for (const auto& x : *p) d.targets.push_back(Str(x, "session_id"));
    }
    return d;
}

// JSON text of a string; printable ASCII without quotes or backslashes is written as it stands.
void AppendJsonString(std::string& out, const std::string& s) {
    // Bytes above 0x7e fail the test whether char is signed or unsigned, so all non-ASCII text
    // goes through Dump and its escaping.
    const bool plain = std::all_of(
        s.begin(), s.end(), [](char c) { return c >= 0x20 && c <= 0x7e && c != '"' && c != '\\'; });
    if (!plain) {
        out += Dump(json(s));
        return;
    }
    out += '"';
    out += s;
    out += '"';
}

// --- one envelope ----------------------------------------------------------------------------

class SocketCall {
  public:
    // Serves one envelope for one session, with the server lock already held through `lock`.
    // Members are initialised in the order they are declared: body_ refers into env_, so env_ has
    // to stay declared before it.
    SocketCall(Impl& s, const WsSessionPtr& session, Envelope env,
               std::unique_lock<std::recursive_mutex>& lock)
        : s_(s),
          session_(session),
          env_(std::move(env)),
          body_(env_.body),
          lock_(lock),
          me_(session->presence) {}

    void Run();

  private:
    // A null key sends an envelope with nothing but the cid, which is how Ack works; when the
    // client sent no cid, that is an empty object.
    void Reply(const char* key, json body) {
        json out = json::object();
        if (env_.cid) out["cid"] = *env_.cid;
        if (key) out[key] = std::move(body);
        s_.Push(session_, out);
    }
    void Ack() { Reply(nullptr, {}); }
    // With `withCid` false the error goes out without the cid even if the client sent one.
    // MatchDataSend asks for this.
    void Fail(int code, const std::string& message, bool withCid = true) {
        json out = json::object();
        if (env_.cid && withCid) out["cid"] = *env_.cid;
        out["error"] = {{"code", code}, {"message", message}};
        s_.Push(session_, out);
    }
    json Me() const { return s_.PresenceJson(me_); }

    void MatchCreate();
    void MatchJoin();
    void MatchLeave();
    void MatchDataSend();
    void ChannelJoin();
    void ChannelLeave();
    void ChannelMessage(int code);
    void StatusUpdate();
    void StatusFollow(bool follow);
    void PartyCreate();
    void PartyJoin();
    void PartyLeader(const std::string& action);
    void PartyLeave();
    void PartyDataSend();
    void MatchmakerAdd(bool party);
    void MatchmakerRemove(bool party);
    void Rpc();

    void JoinMatch(Match& m, bool authoritative);
    Party* FindParty(const std::string& id);
    void PushPartyToMember(const Party& p, const StandInPresence& member);

    Impl& s_;
    WsSessionPtr session_;
    Envelope env_;
    const json& body_;
    // The caller's lock, held by reference so that a handler can release it around a hook and take
    // it back. The mutex is recursive: unlock() frees it for other threads only while this is the
    // thread's single hold on it.
    std::unique_lock<std::recursive_mutex>& lock_;
    StandInPresence me_;
};

// Picks the handler by name, with the lock held. match_data_send gets here only after
// RelayMatchData found no route for it in OnSocketText.
void SocketCall::Run() {
    const std::string& n = env_.name;
    if (n == "ping") return Reply("pong", json::object());
    if (n == "pong") return;
    if (n == "rpc") return Rpc();
    if (n == "match_create") return MatchCreate();
    if (n == "match_join") return MatchJoin();
    if (n == "match_leave") return MatchLeave();
    if (n == "match_data_send") return MatchDataSend();
    if (n == "channel_join") return ChannelJoin();
    if (n == "channel_leave") return ChannelLeave();
    if (n == "channel_message_send") return ChannelMessage(0);
    if (n == "channel_message_update") return ChannelMessage(1);
    if (n == "channel_message_remove") return ChannelMessage(2);
    if (n == "status_update") return StatusUpdate();
    if (n == "status_follow") return StatusFollow(true);
    if (n == "status_unfollow") return StatusFollow(false);
    if (n == "party_create") return PartyCreate();
    if (n == "party_join") return PartyJoin();
    if (n == "party_leave") return PartyLeave();
    if (n == "party_data_send") return PartyDataSend();
    if (n == "party_promote" || n == "party_accept" || n == "party_remove" || n == "party_close" ||
        n == "party_join_request_list") {
        return PartyLeader(n);
    }
    if (n == "matchmaker_add") return MatchmakerAdd(false);
    if (n == "party_matchmaker_add") return MatchmakerAdd(true);
    if (n == "matchmaker_remove") return MatchmakerRemove(false);
    if (n == "party_matchmaker_remove") return MatchmakerRemove(true);
}

// --- matches ---------------------------------------------------------------------------------

void SocketCall::MatchCreate() {
    const std::string name = Str(body_, "name");
    // A name gives a fixed id, so a second match_create with the same name finds the existing
    // match and joins it, while a nameless one gets a new id. The closing dot is needed for
    // SplitMatchId to accept the id later.
    const std::string id = (name.empty() ? NewUuid() : UuidFromName("match:" + name)) + ".";
    Match& m = s_.matches[id];
    m.id = id;
    const bool member = std::any_of(m.members.begin(), m.members.end(),
                                    [&](const auto& p) { return p.sessionId == me_.sessionId; });
    if (!member) {
        m.members.push_back(me_);
        // The relay shard works from its own copy of the member list. Without this call the new
        // member would be missing there, and its data would not be relayed.
        s_.SyncRelay(id);
    }
    json reply = {{"match_id", id}, {"size", int(m.members.size())}};
    json others = json::array();
    for (const auto& p : m.members) {
        if (p.sessionId != me_.sessionId) others.push_back(s_.PresenceJson(p));
    }
    if (!others.empty()) reply["presences"] = others;
    reply["self"] = Me();
    Reply("match", reply);
    // A member who repeats the create gets the reply above and nothing more. For a new member the
    // join event follows the reply and goes to everyone in the match, the creator included.
    if (!member) {
        const json ev = {
            {"match_presence_event", {{"match_id", id}, {"joins", json::array({Me()})}}}};
        for (const auto& p : m.members) s_.Push(s_.SessionById(p.sessionId), ev);
    }
    s_.changed.notify_all();
}

void SocketCall::MatchJoin() {
    std::string id = Str(body_, "match_id");
    if (Has(body_, "token")) {
        const auto claims = VerifyToken(Str(body_, "token"), s_.tokenKey);
        // A token counts as expired in the very second of its "exp". MatchmakerAdd sets that to
        // the current time plus 30, so a token made at second 1000 is accepted through second
        // 1029.
        if (!claims || !(*claims)["mid"].is_string() || !(*claims)["exp"].is_number_integer() ||
            (*claims)["exp"].get<std::int64_t>() <= s_.Now()) {
            return Fail(3, "Invalid matchmaker token");
        }
        id = (*claims)["mid"].get<std::string>();
        // MatchmakerAdd puts the id into the token without creating a match. The entry comes into
        // being here with the first player who joins, and the others then find it. A match_id sent
        // next to a token is ignored.
        Match& m = s_.matches[id];
        m.id = id;
    }
    const auto parts = SplitMatchId(id);
    if (!parts) return Fail(3, "Invalid match ID");
    const auto it = s_.matches.find(id);
    if (it == s_.matches.end() || it->second.ended) return Fail(4, "Match not found");
    // An authoritative match answers only under this server's node name; any other node part is
    // reported as if the match did not exist.
    if (it->second.authoritative && parts->second != s_.opts.nodeName) {
        return Fail(4, "Match not found");
    }
    JoinMatch(it->second, it->second.authoritative);
}

void SocketCall::JoinMatch(Match& m, bool authoritative) {
    // Copied because the lock may be released further down, after which `m` must not be used. The
    // id is then the way back to the match.
    const std::string id = m.id;
    // The size is the number of presences listed, not of members. On a first join the list is made
    // without the joiner, so entering a match of two reports size 2, and entering an empty one
    // reports no size at all.
    const auto replyFor = [&](const Match& match, bool includeSelf) {
        json reply = {{"match_id", match.id}};
        if (authoritative) {
            reply["authoritative"] = true;
            reply["label"] = match.label;
        }
        json presences = json::array();
        for (const auto& p : match.members) {
            if (includeSelf || p.sessionId != me_.sessionId) {
                presences.push_back(s_.PresenceJson(p));
            }
        }
        if (!presences.empty()) {
            reply["size"] = int(presences.size());
            reply["presences"] = presences;
        }
        reply["self"] = Me();
        return reply;
    };
    const bool already = std::any_of(m.members.begin(), m.members.end(),
                                     [&](const auto& p) { return p.sessionId == me_.sessionId; });
    // Joining again from the same session changes nothing and skips the join handler. The reply
    // lists all members, the caller included.
    if (already) return Reply("match", replyFor(m, true));

    if (authoritative && m.joinHandler) {
        // The handler and its arguments are copied while the lock is held, because the match can
        // change or disappear once it is released.
        MatchJoinHandler handler = m.joinHandler;
        std::map<std::string, std::string> metadata;
        if (const auto md = body_.find("metadata"); md != body_.end()) {
            for (const auto& [k, v] : md->items()) metadata[k] = v.get<std::string>();
        }
        const StandInPresence who = me_;
        // The handler runs without the server lock, so it can take as long as it needs without
        // holding up other sockets. hookMu, which Rpc takes as well, keeps join handlers and RPC
        // handlers from running at the same time.
        lock_.unlock();
        std::optional<std::string> refusal;
        try {
            std::lock_guard hooks(s_.hookMu);
            refusal = handler(who, metadata);
        } catch (const std::exception& e) {
            // An exception turns into a refusal with its text, so the lock is taken back and the
            // client gets an answer.
            refusal = std::string(e.what());
        }
        lock_.lock();
        // No value means admitted. An empty string is still a refusal, sent with the fixed text.
        if (refusal) return Fail(5, refusal->empty() ? "Match join rejected" : *refusal);
    }
    // Looked up afresh, since the match may have ended or been erased while the lock was off.
    const auto it = s_.matches.find(id);
    if (it == s_.matches.end() || it->second.ended) return Fail(4, "Match not found");
    Match& match = it->second;
    // Built before the joiner is added, so that it describes the match as the joiner found it.
    const json reply = replyFor(match, false);
    match.members.push_back(me_);
    s_.SyncRelay(id);
    s_.changed.notify_all();
    const json ev = {{"match_presence_event", {{"match_id", id}, {"joins", json::array({Me()})}}}};
    if (!authoritative) {
        Reply("match", reply);
        for (const auto& p : match.members) s_.Push(s_.SessionById(p.sessionId), ev);
        return;
    }
    // The handler hears of the join before the joiner gets its reply, so whatever it sends
    // from its join hook reaches the joiner first, as with the real server.
    for (const auto& p : match.members) s_.Push(s_.SessionById(p.sessionId), ev);
    // Released so that whoever is notified does not run under the server lock. `reply` is complete
    // by now and `match` is not touched again, so changes made in the meantime do no harm here.
    lock_.unlock();
    s_.NotifyMatchPresence(MatchPresenceChange{id, me_, true});
    lock_.lock();
    Reply("match", reply);
}

void SocketCall::MatchLeave() {
    const auto it = s_.matches.find(Str(body_, "match_id"));
    if (it != s_.matches.end() && !it->second.ended) {
        s_.LeaveMatch(it->second, me_, true);
        // Erases the match if the leave emptied a relayed one, so `it` may be dead after this
        // call. The client gets its ack in any case, also for a match that is unknown or over.
        s_.ForgetEmptyRelayedMatches();
    }
    Ack();
}

void SocketCall::MatchDataSend() {
    const std::string id = Str(body_, "match_id");
    // A malformed id is the one case here that gets an error. Data for an unknown or ended match,
    // or from a session that is not a member, is dropped without a word.
    if (!SplitMatchId(id)) return Fail(3, "Invalid match ID", false);
    const auto it = s_.matches.find(id);
    if (it == s_.matches.end() || it->second.ended) return;
    Match& m = it->second;
    if (std::none_of(m.members.begin(), m.members.end(),
                     [&](const auto& p) { return p.sessionId == me_.sessionId; })) {
        return;
    }
    // The match can have gained its route between the try in OnSocketText and the taking of the
    // lock, for instance by a join in that gap. The message is then relayed now.
    if (!m.authoritative) {
        s_.RelayMatchData(session_, DataSendFrom(body_));
        return;
    }
    const std::int64_t op = body_.value("op_code", std::int64_t{0});
    const std::string data = Str(body_, "data");
    const bool reliable = body_.value("reliable", false);
    MatchStateIn state{id, me_, op, data, reliable};
    // The message is recorded and waiting threads are woken under the lock; the notification then
    // gets its own copy with the lock released, so `m` must not be used after the unlock.
    m.states.push_back(state);
    s_.changed.notify_all();
    lock_.unlock();
    s_.NotifyMatchState(state);
    lock_.lock();
}

// --- channels --------------------------------------------------------------------------------

void AddChannelTarget(json& j, const Channel& ch) {
    // The fields that name a channel's target depend on its type: 1 is a room, 2 a pair of users,
    // 3 a group. The join reply, presence events, messages and acks all take them from here.
    if (ch.type == 1) j["room_name"] = ch.roomName;
    if (ch.type == 3) j["group_id"] = ch.groupId;
    if (ch.type == 2) {
        j["user_id_one"] = ch.userIdOne;
        j["user_id_two"] = ch.userIdTwo;
    }
}

json ChannelPresenceJson(const Impl& s, const ChannelMember& m) {
    json j = s.PresenceJson(m.presence);
    if (m.persistence) j["persistence"] = true;
    return j;
}

void SocketCall::ChannelJoin() {
    const std::string target = Str(body_, "target");
    // An absent type reads as 0, and 0 is taken as a room. The cast loses nothing, since
    // CheckField has held the value to 32 bits.
    int type = int(body_.value("type", std::int64_t{0}));
    if (type == 0) type = 1;
    Channel ch;
    ch.type = type;
    if (type == 1) {
        if (target.empty() || target.size() > 64) return Fail(3, "Invalid room name");
        // The id is built from the kind of channel and its target alone, so everyone who names the
        // same target meets in the same channel; room "lobby" is "2...lobby". The leading digit is
        // not the request's type: types 1, 2 and 3 give 2, 4 and 3.
        ch.id = "2..." + target;
        ch.roomName = target;
    } else if (type == 2) {
        if (!IsUuid(target) || !s_.FindAccount(target) || target == me_.userId) {
            return Fail(3, "Invalid channel target");
        }
        // Ordering the two user ids gives the same channel id whichever of the two joins first.
        // Without it each side would sit in a channel of its own.
        ch.userIdOne = std::min(target, me_.userId);
        ch.userIdTwo = std::max(target, me_.userId);
        ch.id = "4." + ch.userIdOne + "." + ch.userIdTwo + ".";
    } else if (type == 3) {
        const auto g = s_.groups.find(target);
        bool member = false;
        if (g != s_.groups.end()) {
            // Being listed in the group is not enough: entries with a state above 2 do not count
            // as members here.
            for (const auto& m : g->second.members)
                member |= m.userId == me_.userId && m.state <= 2;
        }
        if (!member) return Fail(3, "Group not found: Invalid channel target");
        ch.id = "3." + target + "..";
        ch.groupId = target;
    } else {
        return Fail(3, "Invalid channel type");
    }
    // Leaves an existing channel alone, with its members and history; `ch` is stored only when the
    // channel is new.
    auto [it, inserted] = s_.channels.try_emplace(ch.id, ch);
    Channel& channel = it->second;
    ChannelMember self{me_, body_.value("persistence", true), body_.value("hidden", false)};
    const auto existing =
        std::find_if(channel.members.begin(), channel.members.end(),
                     [&](const auto& m) { return m.presence.sessionId == me_.sessionId; });
    // A repeated join from the same session replaces its persistence and hidden flags and gets a
    // full reply, but causes no join event and no notification.
    const bool fresh = existing == channel.members.end();
    if (fresh) {
        channel.members.push_back(self);
    } else {
        *existing = self;
    }
    json reply = {{"id", channel.id}};
    json others = json::array();
    for (const auto& m : channel.members) {
        // Hidden members are kept out of the list that others see. A hidden joiner still finds
        // itself under "self" in its own reply.
        if (m.presence.sessionId != me_.sessionId && !m.hidden) {
            others.push_back(ChannelPresenceJson(s_, m));
        }
    }
    if (!others.empty()) reply["presences"] = others;
    reply["self"] = ChannelPresenceJson(s_, self);
    AddChannelTarget(reply, channel);
    Reply("channel", reply);
    if (fresh && !self.hidden) {
        json ev = {{"channel_id", channel.id},
                   {"joins", json::array({ChannelPresenceJson(s_, self)})}};
        AddChannelTarget(ev, channel);
        const json push = {{"channel_presence_event", ev}};
        for (const auto& m : channel.members) s_.Push(s_.SessionById(m.presence.sessionId), push);
    }
    if (fresh && type == 2) {
        const std::string other = target;
        // Compared by user id, not session id: one session of the other user in the channel, from
        // whatever device, is enough to make the notification needless.
        const bool otherIn = std::any_of(channel.members.begin(), channel.members.end(),
                                         [&](const auto& m) { return m.presence.userId == other; });
        if (!otherIn) {  // persistent: an offline user finds it at the next login
            s_.AddNotification(other, -1, me_.username + " wants to chat",
                               json{{"username", me_.username}}.dump(), true, me_.userId);
        }
    }
}

void SocketCall::ChannelLeave() {
    const auto it = s_.channels.find(Str(body_, "channel_id"));
    if (it != s_.channels.end()) {
        Channel& ch = it->second;
        const auto m = std::find_if(ch.members.begin(), ch.members.end(), [&](const auto& x) {
            return x.presence.sessionId == me_.sessionId;
        });
        if (m != ch.members.end()) {
            // Copied before the erase, which invalidates `m`, because the event still needs the
            // presence and the hidden flag. The channel itself stays in place after its last
            // member has left, and so does its history.
            const ChannelMember gone = *m;
            ch.members.erase(m);
            if (!gone.hidden) {
                json ev = {{"channel_id", ch.id},
                           {"leaves", json::array({ChannelPresenceJson(s_, gone)})}};
                AddChannelTarget(ev, ch);
                const json push = {{"channel_presence_event", ev}};
                for (const auto& x : ch.members)
                    s_.Push(s_.SessionById(x.presence.sessionId), push);
            }
        }
    }
    Ack();
}

// Sends (code 0), updates (1) or removes (2) a channel message. The same number goes out as "code"
// in both the pushed message and the ack. All three need the calling session to be in the channel.
void SocketCall::ChannelMessage(int code) {
    const std::string channelId = Str(body_, "channel_id");
    const auto it = s_.channels.find(channelId);
    const ChannelMember* self = nullptr;
    if (it != s_.channels.end()) {
        for (const auto& m : it->second.members) {
            if (m.presence.sessionId == me_.sessionId) self = &m;
        }
    }
    if (!self) {
        return Fail(3, code == 0   ? "Must join channel before sending messages"
                       : code == 1 ? "Must join channel before updating messages"
                                   : "Must join channel before removing messages");
    }
    Channel& ch = it->second;
    const auto now = s_.Now();
    // The namespace is spelled out because inside this class the bare name means the method.
    standin::ChannelMessage msg;
    if (code != 2) {
        // The content is parsed just to check that it is a JSON object. What is stored and sent on
        // is the client's own text, spacing and key order included.
        const std::string content = Str(body_, "content");
        const auto parsed = json::parse(content, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            return Fail(3, "Message content must be a valid JSON object");
        }
        msg.content = content;
    } else {
        msg.content = "{}";
    }
    if (code == 0) {
        msg.messageId = NewUuid();
        msg.createTime = msg.updateTime = now;
        msg.persistent = self->persistence;
        msg.senderId = me_.userId;
        msg.username = me_.username;
        // The sender's join decides: with persistence off, the message reaches the current members
        // but is not stored. It can then not be updated or removed either, since both look in the
        // history.
        if (msg.persistent) ch.history.push_back(msg);
    } else {
        const std::string messageId = Str(body_, "message_id");
        // Another user's message is reported as not found. The test is on the user id, so a user
        // may change from one session what was sent from another.
        const auto h = std::find_if(ch.history.begin(), ch.history.end(), [&](const auto& x) {
            return x.messageId == messageId && x.senderId == me_.userId;
        });
        if (h == ch.history.end()) {
            return Fail(3, code == 1 ? "Could not find message to update in channel history"
                                     : "Could not find message to remove in channel history");
        }
        // Starts from the stored message so that id, sender, creation time and persistence
        // survive. This overwrites the content set earlier, which is why the update sets it again
        // below.
        msg = *h;
        msg.updateTime = now;
        if (code == 1) {
            msg.content = Str(body_, "content");
            *h = msg;
        } else {
            msg.content = "{}";
            ch.history.erase(h);
        }
    }
    json push = {{"channel_id", ch.id},
                 {"message_id", msg.messageId},
                 {"code", code},
                 {"sender_id", msg.senderId},
                 {"username", msg.username},
                 {"content", msg.content},
                 {"create_time", Rfc3339(msg.createTime)},
                 {"update_time", Rfc3339(msg.updateTime)},
                 {"persistent", msg.persistent}};
    AddChannelTarget(push, ch);
    const json pushMsg = {{"channel_message", push}};
    // Everyone in the channel gets the message, the sender included, before the sender gets its
    // ack.
    for (const auto& m : ch.members) s_.Push(s_.SessionById(m.presence.sessionId), pushMsg);
    // In the ack of an update or removal both times are the current one, whereas the pushed
    // message above carries the stored creation time.
    json ack = {{"channel_id", ch.id},
                {"message_id", msg.messageId},
                {"code", code},
                {"username", msg.username},
                {"create_time", Rfc3339(code == 0 ? msg.createTime : now)},
                {"update_time", Rfc3339(now)},
                {"persistent", msg.persistent}};
    AddChannelTarget(ack, ch);
    Reply("channel_message_ack", ack);
}

// --- status ----------------------------------------------------------------------------------

json StatusPresence(const Impl& s, const StandInPresence& p, const std::string& status) {
    json j = s.PresenceJson(p);
    j["status"] = status;
    return j;
}

void PushStatusEvent(Impl& s, const StandInPresence& p, const json& ev) {
    const json push = {{"status_presence_event", ev}};
    // A set, so that a session gets the event once even if it also follows its own user. Starting
    // with the session itself means it hears of the change when nobody follows it.
    std::set<std::string> to{p.sessionId};
    for (const auto& [sessionId, followed] : s.follows) {
        if (followed.count(p.userId)) to.insert(sessionId);
    }
    for (const auto& id : to) s.Push(s.SessionById(id), push);
}

void SocketCall::StatusUpdate() {
    const auto old = s_.statuses.find(me_.sessionId);
    json ev = json::object();
    // Having a status and having an empty one are different things here: "" sets the user online
    // with an empty text, while an absent or null status takes the session offline.
    if (Has(body_, "status")) {
        const std::string status = Str(body_, "status");
        if (status.size() > 2048) return Fail(3, "Status must be 2048 characters or less");
        ev["joins"] = json::array({StatusPresence(s_, me_, status)});
        if (old != s_.statuses.end()) {
            // Has to be read before the assignment below, since `old` points at the very entry
            // that gets the new text.
            ev["leaves"] = json::array({StatusPresence(s_, me_, old->second)});
        }
        s_.statuses[me_.sessionId] = status;
        session_->appearOnline = true;
    } else {
        if (old != s_.statuses.end()) {
            ev["leaves"] = json::array({StatusPresence(s_, me_, old->second)});
            s_.statuses.erase(old);
        }
        session_->appearOnline = false;
    }
    Ack();
    // The event is empty when a session without a status goes offline again; there is then nothing
    // to announce after the ack.
    if (!ev.empty()) PushStatusEvent(s_, me_, ev);
}

void SocketCall::StatusFollow(bool follow) {
    // Users are gathered before anything is changed, so one malformed id refuses the whole request
    // with the follow list untouched. The set also merges a user named both by id and by username.
    std::set<std::string> users;
    if (const auto ids = body_.find("user_ids"); ids != body_.end()) {
        for (const auto& id : *ids) {
            if (!IsUuid(id.get<std::string>())) return Fail(3, "Invalid user identifier");
            users.insert(id.get<std::string>());
        }
    }
    // Unfollowing goes by user id alone, and an id that was not followed is passed over without an
    // error.
    if (!follow) {
        for (const auto& u : users) s_.follows[me_.sessionId].erase(u);
        return Ack();
    }
    if (const auto names = body_.find("usernames"); names != body_.end()) {
        for (const auto& n : *names) {
            if (const Account* a = s_.FindAccountByUsername(n.get<std::string>())) {
                users.insert(a->id);
            }
        }
    }
    json presences = json::array();
    for (const auto& u : users) {
        // Unknown users are skipped without an error, so the client is not told which ids did not
        // exist.
        if (!s_.FindAccount(u)) continue;
        s_.follows[me_.sessionId].insert(u);
        for (const auto& other : s_.SessionsOf(u)) {
            const auto st = s_.statuses.find(other->presence.sessionId);
            // A followed user can have several sessions, and those with a status are listed one by
            // one. A user who is offline is still followed, just not listed.
            if (st != s_.statuses.end()) {
                presences.push_back(StatusPresence(s_, other->presence, st->second));
            }
        }
    }
    json reply = json::object();
    if (!presences.empty()) reply["presences"] = presences;
    Reply("status", reply);
}

// --- parties ---------------------------------------------------------------------------------

Party* SocketCall::FindParty(const std::string& id) {
    // The caller gets a pointer to the stored party, so changes made through it take effect at
    // once. It is dead as soon as the party is erased from the map.
    const auto it = s_.parties.find(id);
    return it == s_.parties.end() ? nullptr : &it->second;
}

json PartyJson(const Impl& s, const Party& p, const StandInPresence& self) {
    json j = {{"party_id", p.id}};
    if (p.open) j["open"] = true;
    j["max_size"] = p.maxSize;
    // "self" differs from receiver to receiver, so this text cannot be built once and sent to the
    // whole party.
    j["self"] = s.PresenceJson(self);
    j["leader"] = s.PresenceJson(p.leader);
    json members = json::array();
    for (const auto& m : p.members) members.push_back(s.PresenceJson(m));
    j["presences"] = members;
    return j;
}

// The empty default leaves nobody out. PartyDataSend passes the sender's session, so that it does
// not get its own data back.
void PushToParty(Impl& s, const Party& p, const json& msg, const std::string& exceptSession = "") {
    for (const auto& m : p.members) {
        if (m.sessionId != exceptSession) s.Push(s.SessionById(m.sessionId), msg);
    }
}

void SocketCall::PushPartyToMember(const Party& p, const StandInPresence& member) {
    s_.Push(s_.SessionById(member.sessionId), json{{"party", PartyJson(s_, p, member)}});
}

void SocketCall::PartyCreate() {
    const auto maxSize = body_.value("max_size", std::int64_t{0});
    // An absent max_size reads as 0 and is refused here too, so the client has to state a size.
    if (maxSize < 1 || maxSize > 256) return Fail(3, "Invalid party max size, must be 1-256");
    Party p;
    p.id = NewUuid() + "." + s_.opts.nodeName;
    p.open = body_.value("open", false);
    p.maxSize = int(maxSize);
    p.leader = me_;
    p.members.push_back(me_);
    const std::string id = p.id;
    // The map holds a copy, so from here on a change to the local `p` would not reach the stored
    // party; the local one just serves the reply below.
    s_.parties[id] = p;
    Reply("party", PartyJson(s_, p, me_));
    s_.Push(session_,
            json{{"party_presence_event", {{"party_id", id}, {"joins", json::array({Me()})}}}});
}

void SocketCall::PartyJoin() {
    Party* p = FindParty(Str(body_, "party_id"));
    if (!p) return Fail(3, "Error joining party: party not found");
    const auto inList = [&](const std::vector<StandInPresence>& list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const auto& x) { return x.sessionId == me_.sessionId; });
    };
    // Repeating a join, or a request that still waits for an answer, is acknowledged and adds no
    // second entry.
    if (inList(p->members) || inList(p->requests)) return Ack();
    // Tested before the open flag, so a full closed party refuses at once instead of queueing a
    // request.
    if (int(p->members.size()) >= p->maxSize) return Fail(3, "Error joining party: party full");
    if (!p->open) {
        // In a closed party the joiner waits in `requests` until the leader sends party_accept or
        // party_remove; the ack says no more than that the request was taken.
        p->requests.push_back(me_);
        Ack();
        s_.Push(s_.SessionById(p->leader.sessionId),
                json{{"party_join_request",
                      {{"party_id", p->id}, {"presences", json::array({Me()})}}}});
        return;
    }
    // Added before the pushes, so the party state sent to the joiner already lists it and the
    // presence event reaches it along with the others.
    p->members.push_back(me_);
    Ack();
    PushPartyToMember(*p, me_);
    PushToParty(
        s_, *p,
        json{{"party_presence_event", {{"party_id", p->id}, {"joins", json::array({Me()})}}}});
}

void SocketCall::PartyLeader(const std::string& action) {
    Party* p = FindParty(Str(body_, "party_id"));
    const std::string what = action == "party_promote"  ? "promoting new party leader"
                             : action == "party_accept" ? "accepting party join request"
                             : action == "party_remove" ? "removing party member"
                             : action == "party_close"  ? "closing party"
                                                        : "listing party join requests";
    if (!p) return Fail(3, "Error " + what + ": party not found");
    // Leadership belongs to a session, not a user: the same user on a second connection is
    // refused.
    if (p->leader.sessionId != me_.sessionId)
        return Fail(3, "Error " + what + ": party leader only");
    // Used to erase the party when it closes, so that the key does not live inside the entry being
    // destroyed.
    const std::string partyId = p->id;
    if (action == "party_join_request_list") {
        json presences = json::array();
        for (const auto& r : p->requests) presences.push_back(s_.PresenceJson(r));
        json reply = {{"party_id", partyId}};
        if (!presences.empty()) reply["presences"] = presences;
        return Reply("party_join_request", reply);
    }
    if (action == "party_close") {
        // Sent before the erase, because the party's member list says who must hear of the
        // closing.
        PushToParty(s_, *p, json{{"party_close", {{"party_id", partyId}}}});
        s_.parties.erase(partyId);
        return Ack();
    }
    // An absent presence becomes one with three empty strings and is then looked up like any
    // other.
    const StandInPresence target = PresenceFrom(body_.value("presence", json::object()));
    const auto find = [&](std::vector<StandInPresence>& list) {
        return std::find_if(list.begin(), list.end(),
                            [&](const auto& x) { return SamePresence(x, target); });
    };
    if (action == "party_promote") {
        if (find(p->members) == p->members.end())
            return Fail(3, "Error " + what + ": not a member");
        p->leader = target;
        PushToParty(
            s_, *p,
            json{{"party_leader", {{"party_id", partyId}, {"presence", s_.PresenceJson(target)}}}});
        return Ack();
    }
    if (action == "party_accept") {
        const auto r = find(p->requests);
        if (r == p->requests.end()) return Fail(3, "Error " + what + ": not found");
        // The party may have filled up since the request was made. The request stays in the list
        // when this refuses it, so the leader can accept it once there is room.
        if (int(p->members.size()) >= p->maxSize) return Fail(3, "Error " + what + ": party full");
        p->requests.erase(r);
        p->members.push_back(target);
        Ack();
        PushPartyToMember(*p, target);
        PushToParty(
            s_, *p,
            json{{"party_presence_event",
                  {{"party_id", partyId}, {"joins", json::array({s_.PresenceJson(target)})}}}});
        return;
    }
    // party_remove: a member is kicked, or a join request turned down.
    if (const auto r = find(p->requests); r != p->requests.end()) {
        // Requests are searched before members. Turning one down answers the leader alone; neither
        // the requester nor the party is told.
        p->requests.erase(r);
        return Ack();
    }
    const auto m = find(p->members);
    if (m == p->members.end()) return Fail(3, "Error " + what + ": not a member");
    // Taken out before the pushes, so the removed session gets party_close while the remaining
    // members get the "leaves" event.
    p->members.erase(m);
    s_.Push(s_.SessionById(target.sessionId), json{{"party_close", {{"party_id", partyId}}}});
    Ack();
    PushToParty(
        s_, *p,
        json{{"party_presence_event",
              {{"party_id", partyId}, {"leaves", json::array({s_.PresenceJson(target)})}}}});
}

// Takes a session out of a party, for PartyLeave and for a closed socket. A waiting join request
// is dropped as well, even when the session is no member. Neither caller may use `p` afterwards,
// because the party can be gone.
void LeaveParty(Impl& s, Party& p, const StandInPresence& who) {
    const auto m = std::find_if(p.members.begin(), p.members.end(),
                                [&](const auto& x) { return x.sessionId == who.sessionId; });
    p.requests.erase(std::remove_if(p.requests.begin(), p.requests.end(),
                                    [&](const auto& x) { return x.sessionId == who.sessionId; }),
                     p.requests.end());
    if (m == p.members.end()) return;
    p.members.erase(m);
    if (p.members.empty()) {
        // The last member has left and the party ends with it. `p` refers to the erased entry,
        // hence the immediate return.
        s.parties.erase(p.id);
        return;
    }
    PushToParty(s, p,
                json{{"party_presence_event",
                      {{"party_id", p.id}, {"leaves", json::array({s.PresenceJson(who)})}}}});
    if (p.leader.sessionId == who.sessionId) {
        // Joins append to the list, so its front is the member who has been in the party longest.
        // The leaver was erased above and cannot be picked.
        p.leader = p.members.front();
        PushToParty(
            s, p,
            json{{"party_leader", {{"party_id", p.id}, {"presence", s.PresenceJson(p.leader)}}}});
    }
}

void SocketCall::PartyLeave() {
    if (Party* p = FindParty(Str(body_, "party_id"))) {
        // Acknowledged before the leave, so the client's answer goes out ahead of the events for
        // the others. Leaving an unknown party, or one the session is not in, is acknowledged too.
        Ack();
        LeaveParty(s_, *p, me_);
        return;
    }
    Ack();
}

void SocketCall::PartyDataSend() {
    Party* p = FindParty(Str(body_, "party_id"));
    if (!p) return Fail(3, "Error sending party data: party not found");
    if (std::none_of(p->members.begin(), p->members.end(),
                     [&](const auto& x) { return x.sessionId == me_.sessionId; })) {
        return Fail(3, "Error sending party data: not a member");
    }
    json pd = {{"party_id", p->id}, {"presence", Me()}};
    const std::int64_t op = body_.value("op_code", std::int64_t{0});
    // The code goes out as a decimal string and is left out when 0, just as RelayMatchData does
    // for match data. The payload was decoded on the way in and is encoded afresh below, in the
    // standard alphabet.
    if (op != 0) pd["op_code"] = std::to_string(op);
    if (const std::string data = Str(body_, "data"); !data.empty()) pd["data"] = Base64Encode(data);
    Ack();
    PushToParty(s_, *p, json{{"party_data", pd}}, me_.sessionId);
}

// --- matchmaker ------------------------------------------------------------------------------

void SocketCall::MatchmakerAdd(bool party) {
    const auto minCount = body_.value("min_count", std::int64_t{0});
    const auto maxCount = body_.value("max_count", std::int64_t{0});
    if (minCount < 2) return Fail(3, "Invalid minimum count, must be >= 2");
    if (maxCount < minCount) return Fail(3, "Invalid maximum count, must be >= minimum count");
    std::string partyId;
    if (party) {
        Party* p = FindParty(Str(body_, "party_id"));
        if (!p || p->leader.sessionId != me_.sessionId) {
            return Fail(3, "Error adding party to matchmaker: party leader only");
        }
        partyId = p->id;
    }
    int mine = 0;
    // Tickets are counted per session, party tickets of this leader among them. Three may wait at
    // a time and the fourth is refused.
    for (const auto& [id, t] : s_.tickets) mine += t.sessionId == me_.sessionId ? 1 : 0;
    if (mine >= 3) return Fail(3, "Too many matchmaker tickets");
    Ticket t;
    t.ticket = NewUuid();
    t.sessionId = me_.sessionId;
    t.minCount = int(minCount);
    t.maxCount = int(maxCount);
    t.stringProperties = body_.value("string_properties", json::object());
    t.numericProperties = body_.value("numeric_properties", json::object());
    s_.tickets[t.ticket] = t;
    // The ticket goes out before any matching, so the client knows it by the time a
    // matchmaker_matched naming it arrives, which may be at once.
    if (party) {
        Reply("party_matchmaker_ticket", json{{"party_id", partyId}, {"ticket", t.ticket}});
    } else {
        Reply("matchmaker_ticket", json{{"ticket", t.ticket}});
    }
    // Match at once: every waiting ticket whose count range admits the group.
    std::vector<const Ticket*> pool;
    // A session counts once however many tickets it has waiting. Otherwise its two tickets could
    // fill a match of two with the same player.
    for (const auto& [id, x] : s_.tickets) {
        if (std::none_of(pool.begin(), pool.end(),
                         [&](const Ticket* p) { return p->sessionId == x.sessionId; })) {
            pool.push_back(&x);
        }
    }
    // `lo` ends as the largest minimum and `hi` as the smallest maximum. Tickets for 2-4 and 3-8
    // give 3 and 4: two sessions are fewer than 3 and go on waiting, and a third one asking for
    // 2-4 completes the group.
    int lo = 0, hi = INT32_MAX;
    for (const Ticket* x : pool) {
        lo = std::max(lo, x->minCount);
        hi = std::min(hi, x->maxCount);
    }
    // All waiting tickets are weighed together. Ranges that do not overlap, such as 2-2 and 3-4,
    // give lo 3 and hi 2, and then nobody is matched.
    if (int(pool.size()) < lo || lo > hi) return;
    // Cuts the group to the tightest maximum: with five in the pool and hi 4, the first four go
    // and the fifth ticket stays for a later round.
    pool.resize(std::min<std::size_t>(pool.size(), std::size_t(hi)));
    const std::string matchId = NewUuid() + ".";
    const std::string token =
        SignToken(json{{"mid", matchId}, {"exp", s_.Now() + 30}}, s_.tokenKey);
    json users = json::array();
    std::vector<std::pair<std::string, json>> entries;
    for (const Ticket* x : pool) {
        const auto sess = s_.SessionById(x->sessionId);
        if (!sess) continue;
        json u = {{"presence", s_.PresenceJson(sess->presence)}};
        if (!x->stringProperties.empty()) u["string_properties"] = x->stringProperties;
        if (!x->numericProperties.empty()) u["numeric_properties"] = x->numericProperties;
        users.push_back(u);
        entries.emplace_back(x->ticket, u);
    }
    // A second loop, because every player gets the complete `users` list, and because erasing
    // tickets leaves the pointers in `pool` dangling. Working from copied ticket ids avoids both
    // troubles.
    for (const auto& [ticketId, self] : entries) {
        const std::string sessionId = s_.tickets[ticketId].sessionId;
        s_.Push(s_.SessionById(sessionId),
                json{{"matchmaker_matched",
                      {{"ticket", ticketId}, {"token", token}, {"users", users}, {"self", self}}}});
        s_.tickets.erase(ticketId);
    }
}

// Serves both messages, and the flag makes no difference: a party's ticket is stored under the
// leader's session like any other. A ticket of another session is reported as not found.
void SocketCall::MatchmakerRemove(bool) {
    const auto it = s_.tickets.find(Str(body_, "ticket"));
    if (it == s_.tickets.end() || it->second.sessionId != me_.sessionId) {
        return Fail(3, "Matchmaker ticket not found");
    }
    s_.tickets.erase(it);
    Ack();
}

// --- rpc -------------------------------------------------------------------------------------

void SocketCall::Rpc() {
    const std::string id = Str(body_, "id");
    // Looked up in lower case, so the client's spelling does not matter; the reply carries the id
    // as it was sent.
    const auto it = s_.rpcs.find(ToLower(id));
    if (id.empty() || it == s_.rpcs.end()) return Fail(6, "RPC function not found");
    // Copied, because the RPC can be unregistered while the lock is off, as the destructor of
    // SocialHandlers does.
    RpcHandler handler = it->second;
    const std::string payload = Str(body_, "payload");
    const std::string userId = me_.userId;
    lock_.unlock();
    RpcReply reply;
    try {
        std::lock_guard hooks(s_.hookMu);
        reply = handler(userId, payload);
    } catch (const std::exception& e) {
        // An exception becomes an error reply, so control comes back to take the lock again and
        // answer the client.
        reply = RpcReply::Error(13, e.what());
    }
    lock_.lock();
    // On the socket every handler error goes out as code 7 with the handler's message; the
    // handler's own code is not passed on.
    if (reply.code != 0) return Fail(7, reply.message);
    json out = {{"id", id}};
    if (!reply.payload.empty()) out["payload"] = reply.payload;
    Reply("rpc", out);
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void StandInServer::Impl::OnSocketOpen(const WsSessionPtr& s) {
    std::lock_guard lock(mu);
    // A session that finished before this point is not listed, which keeps a dead one out of
    // `sockets`.
    if (s->finished) return;
    sockets[s->presence.sessionId] = s;
    // Until this is set OnSocketText ignores what the session sends, so no message is handled for
    // a session that the server cannot find yet.
    s->listed = true;
    changed.notify_all();
    if (s->appearOnline) {
        // Appearing online means having an entry, here with an empty text. The event goes to the
        // session itself and to those who follow its user.
        statuses[s->presence.sessionId] = "";
        PushStatusEvent(*this, s->presence,
                        json{{"joins", json::array({StatusPresence(*this, s->presence, "")})}});
    }
}

// Authoritative matches stay even with nobody in them. Erasing invalidates iterators and
// references into `matches`, so this must not be called from inside a loop over them.
void StandInServer::Impl::ForgetEmptyRelayedMatches() {
    for (auto it = matches.begin(); it != matches.end();) {
        const bool gone = !it->second.authoritative && it->second.members.empty();
        it = gone ? matches.erase(it) : std::next(it);
    }
}

// The same id gives the same shard, so SyncRelay and RelayMatchData meet at one mutex for a match,
// while matches in other shards do not have to wait.
standin::RelayShard& StandInServer::Impl::RelayShardOf(const std::string& matchId) {
    return relay[std::hash<std::string>{}(matchId) % relay.size()];
}

// Rebuilds a match's route from the current members. The caller must hold `mu`, since `matches` is
// read. The shard is locked after it, so code that holds a shard lock must not go on to take `mu`,
// or two threads could block each other.
void StandInServer::Impl::SyncRelay(const std::string& matchId) {
    std::vector<RelayMember> members;
    const auto it = matches.find(matchId);
    // For a match that is unknown, authoritative or over, the list stays empty and the route is
    // removed below.
    if (it != matches.end() && !it->second.authoritative && !it->second.ended) {
        for (const auto& p : it->second.members) {
            if (auto session = SessionById(p.sessionId)) members.push_back({p.sessionId, session});
        }
    }
    auto& shard = RelayShardOf(matchId);
    std::lock_guard lock(shard.mu);
    // A match with no members has no route; the locked path answers for it.
    if (members.empty()) {
        shard.routes.erase(matchId);
    } else {
        shard.routes[matchId] = std::move(members);
    }
}

// True means the message is dealt with, which includes dropping it when the sender is not a
// member. False means there is no route, and the caller has to go on to the locked path.
bool StandInServer::Impl::RelayMatchData(const WsSessionPtr& s, const standin::DataSend& d) {
    if (!SplitMatchId(d.matchId)) return false;
    // Built once, before the shard is locked: the frame depends only on the sender and the
    // message, and every receiver shares it.
    auto text = std::make_shared<std::string>();
    // Base64 grows the data by a third, so 300 bytes need 400. The sum is an estimate to spare
    // reallocations; if it is too low the string simply grows.
    text->reserve(96 + d.matchId.size() + d.data.size() * 4 / 3 + s->presenceJson.size());
    *text += R"({"match_data":{)";
    // The data comes first and brings its own comma behind it, while the optional parts further
    // down put theirs in front. Since match_id is written in any case, the commas come out right
    // with any of them left out.
    if (!d.data.empty()) *text += R"("data":")" + Base64Encode(d.data) + R"(",)";
    *text += R"("match_id":)";
    AppendJsonString(*text, d.matchId);
    if (d.opCode != 0) *text += R"(,"op_code":")" + std::to_string(d.opCode) + '"';
    *text += R"(,"presence":)" + s->presenceJson;
    if (d.reliable) *text += R"(,"reliable":true)";
    *text += "}}";
    const std::shared_ptr<const std::string> frame = std::move(text);
    const std::string& me = s->presence.sessionId;
    auto& shard = RelayShardOf(d.matchId);
    // Sent under the shard lock: a member that leaves gets nothing relayed after its leave.
    std::lock_guard lock(shard.mu);
    const auto it = shard.routes.find(d.matchId);
    if (it == shard.routes.end()) return false;
    const auto& members = it->second;
    if (std::none_of(members.begin(), members.end(),
                     [&](const RelayMember& m) { return m.sessionId == me; })) {
        return true;
    }
    for (const auto& m : members) {
        // Without targets everyone but the sender gets the frame. With targets the list alone
        // decides: a sender who names itself gets its own message, and names that are not in the
        // match are passed over.
        const bool wanted = d.targets.empty() ? m.sessionId != me
                                              : std::find(d.targets.begin(), d.targets.end(),
                                                          m.sessionId) != d.targets.end();
        if (wanted) m.session->Send(frame);
    }
    return true;
}

// Counts have a mutex of their own, so OnSocketText can count a message before it takes the server
// lock.
void StandInServer::Impl::CountSocketMessage(const std::string& name) {
    std::lock_guard lock(countsMu);
    ++socketCounts[name];
}

// Handles one text message and returns false just for an undecodable one. Match data tries the
// scan first, then Decode with the relay, and ends under the lock only if no route was found;
// other messages go from Decode to SocketCall. Each message is counted once whichever way it
// takes.
bool StandInServer::Impl::OnSocketText(const WsSessionPtr& s, const std::string& text) {
    // Relayed match data, the bulk of the traffic, passes the JSON tree and the server lock by.
    if (const auto fast = DataSendScan(text).Read();
        fast && !s->finished && s->listed && RelayMatchData(s, *fast)) {
        ++dataSendCount;
        return true;
    }
    // A scanned message that found no route is read again from the start here, so that the locked
    // path gets a full envelope to answer.
    auto env = Decode(text);
    if (!env) {
        CountSocketMessage("(undecodable)");
        return false;
    }
    if (env->name == "match_data_send") {
        ++dataSendCount;
    } else {
        CountSocketMessage(env->name);
    }
    if (s->finished || !s->listed) return true;
    if (env->name == "match_data_send" && RelayMatchData(s, DataSendFrom(env->body))) return true;
    std::unique_lock lock(mu);
    // Asked again because the socket may have closed while this thread waited for the lock.
    // Without it a session already cleaned up could join a match or party that nobody would take
    // it out of.
    if (s->finished || !s->listed) return true;
    SocketCall(*this, s, std::move(*env), lock).Run();
    return true;
}

void StandInServer::Impl::OnSocketClosed(const WsSessionPtr& s) {
    std::vector<MatchPresenceChange> leaves;
    {
        std::lock_guard lock(mu);
        const auto it = sockets.find(s->presence.sessionId);
        // A second close of the same session finds no entry, and an entry that belongs to a
        // different session object under the same id is left alone.
        if (it == sockets.end() || it->second != s) return;
        sockets.erase(it);
        // From here on messages still arriving from this session are ignored by OnSocketText.
        s->listed = false;
        const StandInPresence& me = s->presence;
        for (auto& [id, m] : matches) {
            if (!m.ended) LeaveMatch(m, me, true);
        }
        // Swept after the loop, because erasing matches inside it would break the iteration.
        ForgetEmptyRelayedMatches();
        for (auto& [id, ch] : channels) {
            const auto m = std::find_if(ch.members.begin(), ch.members.end(), [&](const auto& x) {
                return x.presence.sessionId == me.sessionId;
            });
            if (m == ch.members.end()) continue;
            const ChannelMember gone = *m;
            ch.members.erase(m);
            // A hidden member goes without an event, just as its join was not announced.
            if (gone.hidden) continue;
            json ev = {{"channel_id", ch.id},
                       {"leaves", json::array({ChannelPresenceJson(*this, gone)})}};
            AddChannelTarget(ev, ch);
            const json push = {{"channel_presence_event", ev}};
            for (const auto& x : ch.members) Push(SessionById(x.presence.sessionId), push);
        }
        std::vector<std::string> partyIds;
        // The ids are copied first, since LeaveParty erases a party when its last member goes and
        // would pull the entry from under a direct loop.
        for (const auto& [id, p] : parties) partyIds.push_back(id);
        for (const auto& id : partyIds) {
            if (const auto p = parties.find(id); p != parties.end())
                LeaveParty(*this, p->second, me);
        }
        if (const auto st = statuses.find(me.sessionId); st != statuses.end()) {
            // Built before the erase, because it needs the last status text. Followers alone are
            // told, as the session's own socket is closed.
            const json ev = {{"leaves", json::array({StatusPresence(*this, me, st->second)})}};
            statuses.erase(st);
            const json push = {{"status_presence_event", ev}};
            for (const auto& [sessionId, followed] : follows) {
                if (followed.count(me.userId)) Push(SessionById(sessionId), push);
            }
        }
        // Drops the list of users this session followed. Lists in which others follow its user
        // stay, so they hear of the user's next login.
        follows.erase(me.sessionId);
        for (auto t = tickets.begin(); t != tickets.end();) {
            // Erasing yields the next iterator, so the loop goes on safely. Tickets left behind
            // would count towards a group in MatchmakerAdd with no session to send the match to.
            t = t->second.sessionId == me.sessionId ? tickets.erase(t) : std::next(t);
        }
        changed.notify_all();
    }
}

}  // namespace testkit
