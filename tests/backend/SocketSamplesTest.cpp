// Plays the captured socket exchanges against a scripted loopback WebSocket server: each request
// the client can make is sent through its API and compared with the captured frame, the captured
// replies come back with the client's cid, and every frame the server pushed in the captures is
// delivered and must raise exactly one event of its kind with the fields that matter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "Loopback.h"
#include "backend/Client.h"
#include "backend/Encoding.h"
#include "backend/Socket.h"
#include "backend/SocketError.h"

namespace backendtest {
namespace {

using nlohmann::json;
using namespace backend;

const std::string kSampleDir = FOREST_TESTS_DIR "/fixtures/backend-samples";

json LoadSample(const std::string& name) {
    std::ifstream in(kSampleDir + "/" + name);
    return json::parse(in);
}

std::string MessageKey(const json& envelope) {
    for (auto it = envelope.begin(); it != envelope.end(); ++it) {
        if (it.key() != "cid") return it.key();
    }
    return "";
}

std::int64_t OpCode(const json& body) {
    if (!body.contains("op_code")) return 0;
    const auto& v = body["op_code"];
    return v.is_string() ? std::stoll(v.get<std::string>()) : v.get<std::int64_t>();
}

std::vector<UserPresence> Presences(const json& list) {
    std::vector<UserPresence> out;
    for (const auto& p : list) out.push_back(UserPresence::FromJson(p));
    return out;
}

std::map<std::string, std::string> Strings(const json& body, const char* key) {
    std::map<std::string, std::string> out;
    if (body.contains(key)) {
        for (auto it = body[key].begin(); it != body[key].end(); ++it) out[it.key()] = it.value();
    }
    return out;
}

// What the events delivered; filled on the IO thread.
struct Observed {
    std::mutex mutex;
    std::map<std::string, int> counts;
    std::vector<MatchState> states;
    void Count(const std::string& key) {
        std::lock_guard lock(mutex);
        ++counts[key];
    }
    std::map<std::string, int> Counts() {
        std::lock_guard lock(mutex);
        return counts;
    }
    void Reset() {
        std::lock_guard lock(mutex);
        counts.clear();
        states.clear();
    }
};

class SocketSamples : public ::testing::Test {
  protected:
    ScriptedWsServer server;
    std::unique_ptr<Client> client;
    std::shared_ptr<Socket> socket;
    Observed seen;

    void SetUp() override {
        client = std::make_unique<Client>(ClientOptions{"http", "127.0.0.1", server.Port(), "k"});
        SocketOptions options;
        options.keepAliveInterval = std::chrono::milliseconds(0);
        options.replyTimeout = std::chrono::milliseconds(3000);
        socket = client->NewSocket(options);
        auto& s = *socket;
        s.ReceivedMatchState.Add([this](const MatchState& m) {
            {
                std::lock_guard lock(seen.mutex);
                seen.states.push_back(m);
            }
            seen.Count("match_data");
        });
        s.ReceivedMatchPresence.Add(
            [this](const MatchPresenceEvent&) { seen.Count("match_presence_event"); });
        s.ReceivedNotification.Add([this](const Notification&) { seen.Count("notifications"); });
        s.ReceivedChannelMessage.Add(
            [this](const ChannelMessage&) { seen.Count("channel_message"); });
        s.ReceivedChannelPresence.Add(
            [this](const ChannelPresenceEvent&) { seen.Count("channel_presence_event"); });
        s.ReceivedParty.Add([this](const Party&) { seen.Count("party"); });
        s.ReceivedPartyPresence.Add(
            [this](const PartyPresenceEvent&) { seen.Count("party_presence_event"); });
        s.ReceivedPartyData.Add([this](const PartyData&) { seen.Count("party_data"); });
        s.ReceivedPartyClose.Add([this](const PartyClose&) { seen.Count("party_close"); });
        s.ReceivedPartyLeader.Add([this](const PartyLeader&) { seen.Count("party_leader"); });
        s.ReceivedPartyJoinRequest.Add(
            [this](const PartyJoinRequest&) { seen.Count("party_join_request"); });
        s.ReceivedMatchmakerMatched.Add(
            [this](const MatchmakerMatched&) { seen.Count("matchmaker_matched"); });
        s.ReceivedStatusPresence.Add(
            [this](const StatusPresenceEvent&) { seen.Count("status_presence_event"); });
        s.ReceivedStreamState.Add([this](const StreamData&) { seen.Count("stream_data"); });
        s.ReceivedStreamPresence.Add(
            [this](const StreamPresenceEvent&) { seen.Count("stream_presence_event"); });
        s.ReceivedError.Add([this](const SocketErrorMessage&) { seen.Count("error"); });
        auto sample = LoadSample("ws-connect.json");
        std::string url = sample["request"]["url"];
        std::string token = url.substr(url.find("token=") + 6);
        token = token.substr(0, token.find('&'));
        Await(socket->ConnectAsync(Session::Restore(token), true, 5, "en"));
        EXPECT_EQ(server.LastTarget(), url);
    }
};

// Expected pushes: frames without a cid, by message key (each notification counts once).
void AddPushes(const json& frames, std::map<std::string, int>& expected, std::vector<json>& out) {
    for (const auto& frame : frames) {
        json envelope = frame;
        if (frame.contains("t")) {  // frame-level capture: only text frames carry an envelope
            if (!frame.contains("json")) continue;
            envelope = frame["json"];
        }
        if (!envelope.is_object() || envelope.contains("cid")) continue;
        std::string key = MessageKey(envelope);
        // A capture too large to store names its data: "<base64 of 20000 's', 26668 chars>".
        if (key == "match_data" && envelope[key].value("data", "").rfind("<base64 of ", 0) == 0) {
            std::string note = envelope[key]["data"];
            std::size_t count = std::stoul(note.substr(11));
            char fill = note[note.find('\'') + 1];
            envelope[key]["data"] = Base64Encode(std::string(count, fill));
        }
        if (key.empty() || key == "pong") continue;
        if (key == "notifications") {
            expected[key] += static_cast<int>(envelope[key]["notifications"].size());
        } else {
            ++expected[key];
        }
        out.push_back(envelope);
    }
}

// Sends the captured request through the client API; returns a check to run on completion.
std::function<void()> Send(Socket& s, const std::string& key, const json& body, const json* reply) {
    auto checkMatch = [reply](const engine::Task<Match>& t) {
        return [t, reply] {
            auto m = Await(t);
            auto r = reply->value("match", json::object());
            EXPECT_EQ(m.matchId, r["match_id"].get<std::string>());
            EXPECT_EQ(m.size, r.value("size", 0));
            EXPECT_EQ(m.presences.size(), r.value("presences", json::array()).size());
            EXPECT_EQ(m.self.sessionId, r["self"]["session_id"].get<std::string>());
            EXPECT_EQ(m.authoritative, r.value("authoritative", false));
            EXPECT_EQ(m.label, r.value("label", ""));
        };
    };
    auto checkAck = [reply](const engine::Task<ChannelMessageAck>& t) {
        return [t, reply] {
            auto a = Await(t);
            auto r = reply->value("channel_message_ack", json::object());
            EXPECT_EQ(a.messageId, r["message_id"].get<std::string>());
            EXPECT_EQ(a.channelId, r["channel_id"].get<std::string>());
            EXPECT_EQ(a.code, r.value("code", 0));
            EXPECT_EQ(a.persistent, r.value("persistent", false));
        };
    };
    auto plain = [](const engine::Task<void>& t) { return [t] { Await(t); }; };
    auto str = [&](const char* k) { return body.value(k, std::string()); };
    auto presence = [&] { return UserPresence::FromJson(body["presence"]); };
    if (key == "match_create") return checkMatch(s.CreateMatchAsync(str("name")));
    if (key == "match_join") {
        return checkMatch(body.contains("token")
                              ? s.JoinMatchByTokenAsync(str("token"), Strings(body, "metadata"))
                              : s.JoinMatchAsync(str("match_id"), Strings(body, "metadata")));
    }
    if (key == "match_leave") return plain(s.LeaveMatchAsync(str("match_id")));
    if (key == "match_data_send") {
        auto data = Base64Decode(str("data")).value_or("");
        return plain(s.SendMatchStateAsync(str("match_id"), OpCode(body), data,
                                           Presences(body.value("presences", json::array())),
                                           body.value("reliable", true)));
    }
    if (key == "channel_join") {
        auto t = s.JoinChatAsync(str("target"), body.value("type", 0),
                                 body.value("persistence", true), body.value("hidden", false));
        return [t, reply] {
            auto c = Await(t);
            auto r = reply->value("channel", json::object());
            EXPECT_EQ(c.id, r["id"].get<std::string>());
            EXPECT_EQ(c.self.sessionId, r["self"]["session_id"].get<std::string>());
            EXPECT_EQ(c.presences.size(), r.value("presences", json::array()).size());
            EXPECT_EQ(c.roomName, r.value("room_name", ""));
            EXPECT_EQ(c.userIdOne, r.value("user_id_one", ""));
            EXPECT_EQ(c.groupId, r.value("group_id", ""));
        };
    }
    if (key == "channel_leave") return plain(s.LeaveChatAsync(str("channel_id")));
    if (key == "channel_message_send") {
        return checkAck(s.WriteChatMessageAsync(str("channel_id"), str("content")));
    }
    if (key == "channel_message_update") {
        return checkAck(
            s.UpdateChatMessageAsync(str("channel_id"), str("message_id"), str("content")));
    }
    if (key == "channel_message_remove") {
        return checkAck(s.RemoveChatMessageAsync(str("channel_id"), str("message_id")));
    }
    if (key == "rpc") {
        auto t = s.RpcAsync(str("id"), str("payload"));
        return [t, reply] {
            auto r = Await(t);
            EXPECT_EQ(r.id, reply->value("rpc", json::object()).value("id", ""));
            EXPECT_EQ(r.payload, reply->value("rpc", json::object()).value("payload", ""));
        };
    }
    if (key == "party_create") {
        auto t = s.CreatePartyAsync(body.value("open", false), body.value("max_size", 0));
        return [t, reply] {
            auto p = Await(t);
            auto r = reply->value("party", json::object());
            EXPECT_EQ(p.partyId, r["party_id"].get<std::string>());
            EXPECT_EQ(p.maxSize, r.value("max_size", 0));
            EXPECT_EQ(p.open, r.value("open", false));
            EXPECT_EQ(p.leader.sessionId, r["leader"]["session_id"].get<std::string>());
        };
    }
    if (key == "party_join") return plain(s.JoinPartyAsync(str("party_id")));
    if (key == "party_leave") return plain(s.LeavePartyAsync(str("party_id")));
    if (key == "party_close") return plain(s.ClosePartyAsync(str("party_id")));
    if (key == "party_promote")
        return plain(s.PromotePartyMemberAsync(str("party_id"), presence()));
    if (key == "party_accept") return plain(s.AcceptPartyMemberAsync(str("party_id"), presence()));
    if (key == "party_remove") return plain(s.RemovePartyMemberAsync(str("party_id"), presence()));
    if (key == "party_join_request_list") {
        auto t = s.ListPartyJoinRequestsAsync(str("party_id"));
        return [t, reply] {
            auto r = Await(t);
            EXPECT_EQ(r.presences.size(), reply->value("party_join_request", json::object())
                                              .value("presences", json::array())
                                              .size());
        };
    }
    if (key == "party_data_send") {
        return plain(s.SendPartyDataAsync(str("party_id"), OpCode(body),
                                          Base64Decode(str("data")).value_or("")));
    }
    if (key == "matchmaker_add") {
        std::map<std::string, double> numeric;
        if (body.contains("numeric_properties")) {
            for (auto it = body["numeric_properties"].begin();
                 it != body["numeric_properties"].end(); ++it) {
                numeric[it.key()] = it.value().get<double>();
            }
        }
        std::optional<int> multiple;
        if (body.contains("count_multiple")) multiple = body["count_multiple"].get<int>();
        auto t = s.AddMatchmakerAsync(str("query"), body.value("min_count", 0),
                                      body.value("max_count", 0),
                                      Strings(body, "string_properties"), numeric, multiple);
        return [t, reply] {
            EXPECT_EQ(Await(t).ticket,
                      reply->value("matchmaker_ticket", json::object()).value("ticket", ""));
        };
    }
    if (key == "matchmaker_remove") return plain(s.RemoveMatchmakerAsync(str("ticket")));
    if (key == "status_update") {
        std::optional<std::string> status;
        if (body.contains("status")) status = str("status");
        return plain(s.UpdateStatusAsync(status));
    }
    return nullptr;
}

// The captured request's fields must all be sent as captured; the client may add a field only
// with the server's default value.
void ExpectSameShape(const json& got, const json& want) {
    static const json kDefaults = {
        {"persistence", true}, {"hidden", false}, {"reliable", true}, {"query", "*"}};
    ASSERT_TRUE(got.is_object());
    for (auto it = want.begin(); it != want.end(); ++it) {
        if (!got.contains(it.key()) && it.value() == "") continue;  // "" is the server's default
        ASSERT_TRUE(got.contains(it.key())) << "missing " << it.key();
        json value = it.value();
        if (it.key() == "op_code" && value.is_number())
            value = std::to_string(value.get<std::int64_t>());
        EXPECT_EQ(got[it.key()], value) << it.key();
    }
    for (auto it = got.begin(); it != got.end(); ++it) {
        if (want.contains(it.key())) continue;
        EXPECT_TRUE(kDefaults.contains(it.key()) && kDefaults[it.key()] == it.value())
            << "unexpected " << it.key();
    }
}

// Frames a captured exchange delivered to sockets: the lists of a socket capture, or the
// `sockets` of an HTTP capture.
const json& Delivered(const json& sample) {
    static const json kNone = json::object();
    if (sample.contains("sockets")) return sample["sockets"];
    if (!sample["request"].contains("method")) return sample["response"];
    return kNone;
}

TEST_F(SocketSamples, EveryCapturedExchangeAndPushIsHandled) {
    std::set<std::string> refusedLocally;
    int requestsMade = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSampleDir)) {
        std::string name = entry.path().filename().string();
        json sample = LoadSample(name);
        const json& lists = Delivered(sample);
        if (lists.empty()) continue;
        SCOPED_TRACE(name);
        seen.Reset();
        const json& req = sample["request"];
        std::string sender = req.value("socket", std::string());
        std::string key = req.contains("send") ? MessageKey(req["send"]) : "";
        std::string sentCid = req.contains("send") ? req["send"].value("cid", std::string()) : "";
        bool tooLarge =
            req.value("send_text", std::string()).size() > socket->Options().maxMessageSize;
        static const json kNoReply = json::object();
        const json* reply = nullptr;
        const json& senderList = lists.contains("to_" + sender) ? lists["to_" + sender] : kNoReply;
        for (const auto& f : senderList) {
            if (!sentCid.empty() && f.value("cid", std::string()) == sentCid) reply = &f;
        }
        bool scripted = !key.empty() && !tooLarge && req.contains("send") && key != "ping" &&
                        key != "status_follow";

        // Expected events, in delivery order: the sender's frames come back in captured order
        // around the reply (pushes before a join's reply included), the rest are pushed after.
        std::map<std::string, int> expected;
        std::vector<json> scriptedPushes, laterPushes;
        for (auto it = lists.begin(); it != lists.end(); ++it) {
            if (!(it.key().rfind("to_", 0) == 0 || it.key().rfind("frames_", 0) == 0 ||
                  it.key() == "first_messages")) {
                continue;
            }
            bool own = scripted && it.key() == "to_" + sender;
            AddPushes(it.value(), expected, own ? scriptedPushes : laterPushes);
        }
        if (scripted) {
            std::vector<json> frames(senderList.begin(), senderList.end());
            server.SetScript([frames, sentCid](const std::string& frame) {
                auto got = json::parse(frame);
                std::vector<std::string> out;
                for (auto f : frames) {
                    if (f.contains("cid")) {
                        if (f["cid"] != sentCid || !got.contains("cid")) continue;
                        f["cid"] = got["cid"];
                    }
                    out.push_back(f.dump());
                }
                return out;
            });
        } else {
            server.SetScript(nullptr);
        }

        std::size_t framesBefore = server.Frames().size();
        if (tooLarge) {
            auto t = socket->RpcAsync(req["send"]["rpc"].value("id", ""),
                                      req["send"]["rpc"].value("payload", ""));
            EXPECT_TRUE(FailureOf<SocketError>(t).IsLocal());
            refusedLocally.insert(name);
        } else if (scripted) {
            auto check = Send(*socket, key, req["send"][key], reply ? reply : &kNoReply);
            ASSERT_TRUE(check) << key;
            ++requestsMade;
            if (reply && reply->contains("error")) {
                try {
                    check();
                    ADD_FAILURE() << "succeeded";
                } catch (const SocketError& e) {
                    EXPECT_EQ(e.Code(), reply->value("error", json::object()).value("code", 0));
                    EXPECT_EQ(std::string(e.what()),
                              reply->value("error", json::object()).value("message", ""));
                }
            } else {
                check();
            }
            ASSERT_TRUE(server.WaitForFrames(framesBefore + 1, std::chrono::seconds(5)));
            auto got = json::parse(server.Frames().at(framesBefore));
            ASSERT_EQ(MessageKey(got), key);
            EXPECT_EQ(got.contains("cid"), key != "match_data_send");
            // A presence with a node field closes the server's socket; the client sends none.
            if (name == "ws-error-presence-with-node.json") {
                EXPECT_FALSE(got[key]["presences"][0].contains("node"));
            } else {
                ExpectSameShape(got[key], req["send"][key]);
            }
        }
        if (tooLarge) {
            EXPECT_EQ(server.Frames().size(), framesBefore);
        }
        for (const auto& p : laterPushes) server.Push(p.dump());
        EXPECT_TRUE(Eventually([&] { return seen.Counts() == expected; }, std::chrono::seconds(3)));
        EXPECT_EQ(seen.Counts(), expected);

        // Match states: op code (absent is 0), data and sender presence as delivered.
        std::vector<json> states;
        for (const auto* list : {&scriptedPushes, &laterPushes}) {
            for (const auto& p : *list) {
                if (p.contains("match_data")) states.push_back(p["match_data"]);
            }
        }
        std::lock_guard lock(seen.mutex);
        ASSERT_EQ(seen.states.size(), states.size());
        for (std::size_t i = 0; i < states.size(); ++i) {
            const auto& want = states[i];
            EXPECT_EQ(seen.states[i].matchId, want["match_id"].get<std::string>());
            EXPECT_EQ(seen.states[i].opCode, OpCode(want));
            EXPECT_EQ(seen.states[i].state, Base64Decode(want.value("data", "")).value_or("?"));
            EXPECT_EQ(seen.states[i].userPresence.has_value(), want.contains("presence"));
        }
    }
    EXPECT_EQ(refusedLocally, (std::set<std::string>{"ws-error-too-large.json"}));
    EXPECT_GT(requestsMade, 50);
    EXPECT_TRUE(socket->IsConnected());
}

}  // namespace
}  // namespace backendtest
