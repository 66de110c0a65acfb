/*
 * Gives each party test a fresh picture catalogue, a server and fully wired players, then drives
 * them from one test body. MakePlayer creates the account, connects the socket and hands a link
 * and slots to the party core; calls the core makes through that link land in a list the test can
 * query. Server pushes reach a player's note list through the socket handler, and Accept reads
 * invitations from there in order of arrival. Until waits for a visible result of a push, while
 * Settle only drains work already counted as pending, so tests usually need Until first.
 */
#pragma once
// Friends parties over loopback: the stand-in server with its party RPCs and any number of
// players, each with its own account, session, socket, party core, five member slots and a
// link that records what the party asked of the lobby, the wallet and the voice login. The
// asset catalogue knows a few characters, pets and accessories as labelled shapes.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/IoService.h"
#include "backend/Socket.h"
#include "core/Loopback.h"
#include "engine/AssetCatalogue.h"
#include "engine/CanvasGroup.h"
#include "engine/Image.h"
#include "engine/MainThread.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "social/AvatarParty.h"
#include "social/PartyLink.h"
#include "social/PartyManager.h"
#include "social/RosterManager.h"
#include "social/SocialWorld.h"
#include "social/VivoxManager.h"
#include "testkit/server/PartyHandlers.h"

namespace forest::social {

// One player's party core beside the others': the scene keeps every copy.
class PeerParty : public PartyManager {
  protected:
    // With the base Awake skipped, a core made here gets its link and its slot list from
    // MakePlayer.
    void Awake() override {}
};

class PeerLink : public PartyLink {
  public:
    // Identity, session and socket are filled in by MakePlayer; coins, fee, stored and look keep
    // their defaults unless a test changes them before the party asks.
    std::string userId, username;
    backend::Session session;
    std::shared_ptr<backend::Socket> socket;
    backend::Client* client = nullptr;
    double coins = 1000;
    int fee = 100;
    std::string stored;
    PartyLoadout look;
    // Entries are kept in call order, either a bare name such as "hidePlay" or a name with its
    // argument such as "voiceLogin:arash".
    std::vector<std::string> calls;
    // Matches the whole entry, so a call with an argument must be asked for with it: "voiceLogin"
    // alone does not find "voiceLogin:arash".
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::shared_ptr<backend::Socket> Socket() override { return socket; }
    backend::Client* Client() override { return client; }
    std::optional<backend::Session> Session() override { return session; }
    engine::Task<void> EnsureSession() override { return engine::CompletedTask(); }
    std::string OwnUserId() override { return userId; }
    std::string OwnUsername() override { return username; }
    double Coins() override { return coins; }
    int FriendsFee() override { return fee; }
    void ShowNoCurrency() override { calls.push_back("noCurrency"); }
    void ChangeToFriendsMode() override { calls.push_back("friendsMode"); }
    void HidePlayGame() override { calls.push_back("hidePlay"); }
    void ShowPlayGame() override { calls.push_back("showPlay"); }
    void HideLoading() override { calls.push_back("hideLoading"); }
    // Joining always succeeds at once and enters no match; the recorded id is the only trace.
    engine::Task<bool> JoinToFriendsMatch(std::string matchId) override {
        calls.push_back("joinMatch:" + matchId);
        return engine::FromResult(true);
    }
    std::string StoredLastParty() override { return stored; }
    void StoreLastParty(const std::string& partyId) override { stored = partyId; }
    // The player's own voice manager, when the test gives one.
    VivoxManager* voice = nullptr;
    // The call is recorded before it is forwarded and also when no voice manager is set, so tests
    // without voice can still check it.
    void VoiceLogin(const std::string& name) override {
        calls.push_back("voiceLogin:" + name);
        if (voice) voice->Login(name);
    }
    void VoiceLogout() override {
        calls.push_back("voiceLogout");
        if (voice) voice->Logout();
    }
    void SpeakToVivox() override {
        calls.push_back("microphone");
        if (voice) voice->SpeakToVivox();
    }
    RosterManager* roster = nullptr;
    // Forwarded to the roster only and not recorded, so Called and Count cannot see it.
    void VoiceSlotFilled(AvatarParty& slot) override {
        if (roster) roster->AttachSlot(slot);
    }
    PartyLoadout Loadout() override { return look; }
    // The addresses returned must also be listed in LoadPartyPictures. Any other name, such as
    // "Yak" or an empty one, gives no texture.
    std::optional<std::string> PetTexture(const std::string& pet) override {
        if (pet == "Cat" || pet == "Owl") return "pets/" + pet;
        return std::nullopt;
    }
    // The number selects the accessory layer: 0 glasses, 1 mask, 2 hat, 3 mustache. "Odd" carries
    // 7 on purpose, to exercise a category that has no layer; unknown items give no entry.
    std::optional<PartySkinEntry> SkinEntry(const std::string& item) override {
        static const std::map<std::string, PartySkinEntry> entries{{"Shades", {"skins/Shades", 0}},
                                                                   {"Fox", {"skins/Fox", 1}},
                                                                   {"Crown", {"skins/Crown", 2}},
                                                                   {"Curl", {"skins/Curl", 3}},
                                                                   {"Odd", {"skins/Odd", 7}}};
        const auto it = entries.find(item);
        if (it == entries.end()) return std::nullopt;
        return it->second;
    }
};

// Copies share the link, slots, mutex and notes through pointers, but each copy has its own
// accepted counter. Pass the same object to Accept each time, or an old invitation is taken again.
struct Player {
    std::string id, username;
    std::shared_ptr<PeerLink> link;
    PartyManager* party = nullptr;
    std::vector<AvatarParty*> slots;
    std::size_t accepted = 0;  // invitations taken by Accept
    std::shared_ptr<std::mutex> mu = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<backend::Notification>> notes =
        std::make_shared<std::vector<backend::Notification>>();

    // Returns a copy made under the mutex the socket handler also takes, so callers can loop over
    // it while new notes arrive.
    std::vector<backend::Notification> Notes() const {
        std::lock_guard lock(*mu);
        return *notes;
    }
    // The party invitations (code 10) received so far.
    std::vector<backend::Notification> Invitations() const {
        std::vector<backend::Notification> out;
        for (const auto& n : Notes())
            if (n.code == 10) out.push_back(n);
        return out;
    }
    // Slots in use, by username, in slot order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (auto* s : slots)
            if (s->active && s->gameObject()->activeSelf()) names.push_back(s->username);
        return names;
    }
    // A slot that is no longer active may still hold an old user id, so the flag is checked too.
    // Unlike Shown, this ignores whether the game object is active. Null when nobody matches.
    AvatarParty* SlotOf(const std::string& userId) const {
        for (auto* s : slots)
            if (s->active && s->userId == userId) return s;
        return nullptr;
    }
};

// A function of its own because ASSERT_TRUE needs a void function and cannot stand in a
// constructor. A failure is recorded and returns from here only; the world is still built.
inline void LoadPartyPictures() {
    engine::AssetCatalogue::Reset();
    std::string sprites;
    for (const char* a : {"BoyJean", "GirlRed", "BoyBlue", "pets/Cat", "pets/Owl", "skins/Shades",
                          "skins/Fox", "skins/Crown", "skins/Curl"}) {
        // The comma goes before every entry but the first, which keeps the list valid JSON.
        if (!sprites.empty()) sprites += ",";
        sprites += std::string("\"") + a + R"(": {"shape": "rect", "label": "x", "size": [8, 8]})";
    }
    ASSERT_TRUE(
        engine::AssetCatalogue::LoadIndexFromString("{\"sprites\": {" + sprites + "}}", "."));
}

struct PartyWorld : loopback::Loopback {
    testkit::PartyHandlers parties{server};
    std::vector<std::shared_ptr<backend::Socket>> sockets;

    // Runs before the members of a derived world are initialised, so players declared there find
    // the pictures loaded.
    PartyWorld() { LoadPartyPictures(); }
    ~PartyWorld() {
        // Members of a derived world, players included, are already gone here; the shared pointers
        // in this list keep the sockets alive long enough to be closed. Each close gets a bounded
        // wait, while the server still exists.
        for (auto& s : sockets) {
            auto close = s->CloseAsync();
            h.RunUntil([&] { return close.IsCompleted(); }, 5);
        }
        engine::AssetCatalogue::Reset();
    }

    Player MakePlayer(const std::string& username, const std::string& displayName,
                      const std::string& avatar = "GirlRed", int slots = 5) {
        Player p;
        p.username = username;
        p.id = server.CreateDeviceAccount("device-" + username + "-0001", username);
        backend::AccountUpdate update;
        update.displayName = displayName;
        update.avatarUrl = avatar;
        // The profile is written under a token of its own before the player connects, so others
        // read the final name and avatar from the start.
        Await(session->Client().UpdateAccountAsync(
            backend::Session::Restore(server.IssueToken(p.id)), update));
        p.link = std::make_shared<PeerLink>();
        p.link->userId = p.id;
        p.link->username = username;
        p.link->session = backend::Session::Restore(server.IssueToken(p.id));
        p.link->client = &session->Client();
        p.link->socket = backend::Socket::Create(backend::detail::IoService::Shared(), "http",
                                                 server.Host(), server.Port());
        sockets.push_back(p.link->socket);
        // The handler captures the shared pointers by value, not the local Player, because it
        // outlives this function.
        auto notes = p.notes;
        auto mu = p.mu;
        // Registered before ConnectAsync, so no notification that arrives right after connecting
        // is missed.
        p.link->socket->ReceivedNotification.Add([notes, mu](const backend::Notification& n) {
            std::lock_guard lock(*mu);
            notes->push_back(n);
        });
        Await(p.link->socket->ConnectAsync(p.link->session));

        auto* root = engine::GameObject::Create(("party-" + username).c_str());
        p.party = root->AddComponent<PeerParty>();
        p.party->SetLink(p.link);
        for (int i = 0; i < slots; ++i) p.slots.push_back(MakeSlot(*root, i));
        for (auto* s : p.slots) p.party->avatarParty.push_back(s);
        // The first frame runs only once link and slots are in place.
        h.RunFrames(1);
        return p;
    }

    static AvatarParty* MakeSlot(engine::GameObject& parent, int index) {
        auto* go = engine::GameObject::Create(("slot" + std::to_string(index)).c_str(),
                                              parent.transform());
        auto* slot = go->AddComponent<AvatarParty>();
        slot->playerName = Child(*go, "Name")->AddComponent<engine::RtlText>();
        slot->rendererSuit = Child(*go, "Suit")->AddComponent<engine::Image>();
        // Picture and canvas group sit on the same object, so the group's alpha dims the pet.
        auto* pet = Child(*go, "Pet");
        slot->rendererPet = pet->AddComponent<engine::Image>();
        slot->canvasPet = pet->AddComponent<engine::CanvasGroup>();
        slot->hat = Child(*go, "Hat")->AddComponent<engine::SpriteRenderer>();
        slot->glasses = Child(*go, "Glasses")->AddComponent<engine::SpriteRenderer>();
        slot->mask = Child(*go, "Mask")->AddComponent<engine::SpriteRenderer>();
        slot->mustache = Child(*go, "Mustache")->AddComponent<engine::SpriteRenderer>();
        slot->kick = Child(*go, "Kick");
        // A new slot starts hidden, so Shown leaves it out until it is filled.
        go->SetActive(false);
        return slot;
    }

    void MakeFriends(const Player& a, const Player& b) {
        // Each side adds the other, one call after the other, so both requests are done on return.
        Await(session->Client().AddFriendsAsync(a.link->session, {b.id}));
        Await(session->Client().AddFriendsAsync(b.link->session, {a.id}));
    }

    // Waits for the condition over the sockets' pushes and the main-thread work they post. A
    // push in flight is no pending task, so the wait is for posted work, in real time.
    bool Until(const std::function<bool()>& pred, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // The condition is tested before the deadline, so one that already holds succeeds even
        // with zero seconds. A timeout returns false without failing the test; callers assert the
        // result.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Wakes for posted work or after 5 ms, so a condition that changes without posted work
            // is still polled.
            engine::MainThread::WaitForWork(std::chrono::milliseconds(5));
            h.RunFrames(1);
        }
        return true;
    }
    // Every task and every posted event handled.
    void Settle() {
        // The result of the wait is dropped, so running into the limit is not reported here.
        h.RunUntil(
            [] {
                return engine::detail::PendingTaskCount().load() == 0 &&
                       engine::MainThread::PendingCount() == 0;
            },
            10);
    }

    // The next invitation `to` gets, accepted.
    void Accept(Player& to) {
        // Waits for a count above those already taken: with accepted at 1, a second invitation
        // must arrive, and index 1 is then read. An invitation that came earlier is taken at once.
        ASSERT_TRUE(Until([&] { return to.Invitations().size() > to.accepted; }));
        // The counter moves on before the accept is awaited, so a failed accept still uses up its
        // invitation.
        const auto content = nlohmann::json::parse(to.Invitations()[to.accepted++].content);
        Await(to.party->AcceptInvitations(content["party"].get<std::string>()));
    }
};

}  // namespace forest::social
