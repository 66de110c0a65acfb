#pragma once
// Chat tests' shared pieces: a second player's chat layer on its own client and socket (the
// session manager serves the first), and a recorder of one channel's events.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/Client.h"
#include "backend/Session.h"
#include "backend/Socket.h"
#include "chat/ChatManager.h"
#include "core/Loopback.h"
#include "engine/GameObject.h"
#include "engine/MainThread.h"
#include "engine/Settings.h"
#include "testkit/Harness.h"

namespace forest::chattest {

// The second player's layer: its own link, never the scene's singleton.
class PeerChatManager : public ChatManager {
  public:
    Link link;
    std::string OwnUserId() override { return link.ownUserId; }

  protected:
    void Awake() override {}
    void Start() override {}
    Link CurrentLink() override { return link; }
    engine::Task<void> Relogin() override { co_return; }
};

// A second device account with its own client, session and open socket.
struct Peer {
    std::unique_ptr<backend::Client> client;
    std::shared_ptr<backend::Socket> socket;
    std::string userId;
    PeerChatManager* chat = nullptr;

    loopback::Loopback& w;

    Peer(loopback::Loopback& wire, const std::string& device) : w(wire) {
        userId = w.server.CreateDeviceAccount(device);
        client = std::make_unique<backend::Client>(
            backend::ClientOptions::FromSettings(engine::Settings::Current()));
        socket =
            client->NewSocket(backend::SocketOptions::FromSettings(engine::Settings::Current()));
        const auto session = backend::Session::Restore(w.server.IssueToken(userId));
        w.Await(socket->ConnectAsync(session, true, 5, "en"));
        chat = engine::GameObject::Create("peer chat")->AddComponent<PeerChatManager>();
        chat->link = {client.get(), session, socket, userId};
        chat->Init();
    }
    ~Peer() {
        if (socket) w.Await(socket->CloseAsync());
    }
};

// Frames until pred() holds, waiting (real time, up to 10 s) for work other threads post between
// them: for what the server pushes while no task of the test is pending.
inline bool Until(testkit::Harness& h, const std::function<bool()>& pred) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        h.RunFrame();
        if (pred()) return true;
        engine::MainThread::WaitForWork(std::chrono::milliseconds(5));
    }
    return false;
}

// Every event of a channel as one line of text, in order.
struct Recorder {
    std::vector<std::string> lines;
    std::vector<std::string> ids;
    ChatChannel& c;
    std::vector<engine::EventToken> tokens;

    explicit Recorder(ChatChannel& channel) : c(channel) {
        tokens.push_back(c.OnChatMessage.Add(
            [this](const std::string& id, const std::string&, const std::string& user,
                   const std::string& content, const std::string&, bool historical) {
                lines.push_back((historical ? "old " : "new ") + user + ": " + content);
                ids.push_back(id);
            }));
        tokens.push_back(c.OnChatUpdate.Add([this](const std::string&, const std::string& content) {
            lines.push_back("edit: " + content);
        }));
        tokens.push_back(
            c.OnChatRemove.Add([this](const std::string&) { lines.push_back("removed"); }));
        tokens.push_back(
            c.OnServerMessage.Add([this](const std::string&, const std::string& text, bool h) {
                lines.push_back((h ? "old system: " : "system: ") + text);
            }));
        tokens.push_back(c.OnJoinedChannel.Add(
            [this](const ChatUser& u) { lines.push_back("joined " + u.Username); }));
        tokens.push_back(c.OnLeftChannel.Add(
            [this](const ChatUser& u) { lines.push_back("left " + u.Username); }));
    }
    ~Recorder() {
        c.OnChatMessage.Remove(tokens[0]);
        c.OnChatUpdate.Remove(tokens[1]);
        c.OnChatRemove.Remove(tokens[2]);
        c.OnServerMessage.Remove(tokens[3]);
        c.OnJoinedChannel.Remove(tokens[4]);
        c.OnLeftChannel.Remove(tokens[5]);
    }
    // Everything but presence changes.
    std::vector<std::string> Changes() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind("joined ", 0) != 0 && l.rfind("left ", 0) != 0) out.push_back(l);
        return out;
    }
    // The message lines only.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.rfind("old ", 0) == 0 || l.rfind("new ", 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace forest::chattest
