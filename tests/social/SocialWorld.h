/*
 * Sets up a complete friends manager against the loopback server for tests that need friends,
 * requests, blocked players or search rows. Row templates are registered by name first, and the
 * manager is then built with those names and with empty containers for its lists. A test creates
 * peers on the server, makes one of them the current user, calls the manager and settles before it
 * reads the rows. Rows can be read through the manager's reference lists or counted under a
 * container. The log capture works on its own and is used by other tests too.
 */
#pragma once
// The friends manager with its pages, containers and row templates, against the stand-in server
// on loopback, with the social RPCs; other players are accounts the test drives through the
// client directly. LogLines keeps what was logged.
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <spdlog/sinks/ostream_sink.h>

#include "core/Loopback.h"
#include "core/NotificationManager.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/RtlText.h"
#include "social/FriendsManager.h"
#include "social/FriendsRows.h"
#include "testkit/server/SocialHandlers.h"

namespace forest::social {

// Collects the engine's log from construction to destruction. Keep one alive at a time, since
// destroying either of two resets the sink.
class LogLines {
  public:
    LogLines() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(out_)) {
        engine::SetLogSink(sink_);
    }
    // The sink writes into out_, so the engine has to let go of it before the stream is destroyed.
    ~LogLines() { engine::SetLogSink(nullptr); }
    std::string Text() const {
        sink_->flush();
        return out_.str();
    }
    // Plain substring search over everything captured so far, not just the latest line.
    bool Has(const std::string& part) const { return Text().find(part) != std::string::npos; }

  private:
    // Declared before sink_, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    std::ostringstream out_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

inline engine::GameObject* Child(engine::GameObject& root, const char* name) {
    return engine::GameObject::Create(name, root.transform());
}

// The names must match the ones MakeManager assigns, since the manager refers to its rows by these
// strings.
inline void RegisterRowTemplates() {
    using engine::GameObject;
    engine::Object::RegisterTemplate("friendRow", [](GameObject& root) {
        auto* row = root.AddComponent<FriendsObj>();
        // Names() finds a row's label by type, so another RtlText placed ahead of this one would
        // change what it returns.
        row->playerName = Child(root, "Name")->AddComponent<engine::RtlText>();
        row->avatar = Child(root, "Avatar")->AddComponent<engine::Image>();
        row->status = Child(root, "Status")->AddComponent<engine::Image>();
        row->button = Child(root, "Invite");
    });
    engine::Object::RegisterTemplate("requestRow", [](GameObject& root) {
        root.AddComponent<FriendsRequestObj>()->playerName =
            Child(root, "Name")->AddComponent<engine::RtlText>();
    });
    engine::Object::RegisterTemplate("blockedRow", [](GameObject& root) {
        root.AddComponent<FriendsBlockedObj>()->playerName =
            Child(root, "Name")->AddComponent<engine::RtlText>();
    });
    engine::Object::RegisterTemplate("searchRow", [](GameObject& root) {
        auto* row = root.AddComponent<SearchPlayerObj>();
        row->playerName = Child(root, "Name")->AddComponent<engine::RtlText>();
        row->button = Child(root, "Send");
        row->requested = Child(root, "Requested");
        // A search row starts with the request not yet sent, so this marker is hidden.
        row->requested->SetActive(false);
    });
}

// Another player: an account with a display name and its own session.
struct Peer {
    std::string id;
    backend::Session session;
};

struct FriendsWorld : loopback::Loopback {
    // Takes the server from the base class, which is already built when members are initialised.
    testkit::SocialHandlers handlers{server};
    FriendsManager* friends = nullptr;
    NotificationManager* router = nullptr;

    FriendsWorld() {
        // Comes before the manager, so the template names it is given are already registered.
        RegisterRowTemplates();
        router = engine::GameObject::Create("router")->AddComponent<NotificationManager>();
        friends = MakeManager();
    }

    // Kept apart from the constructor so that a test can build a further manager on the same
    // server and session. The result is only returned; the friends field changes only where the
    // caller assigns it.
    FriendsManager* MakeManager() {
        auto* go = engine::GameObject::Create("friends");
        auto* m = go->AddComponent<FriendsManager>();
        auto container = [&](const char* name) {
            return engine::GameObject::Create(name, go->transform())->transform();
        };
        m->parentFriendList = container("List1");
        m->parentFriendList2 = container("List2");
        m->parentRequest = container("Requests");
        m->parentBlockedList = container("Blocked");
        m->parentSearch = container("Search");
        // Both friend lists use one template, so their rows look the same to Names().
        m->friendObj = m->friendObj2 = "friendRow";
        m->requestObj = "requestRow";
        m->blockObj = "blockedRow";
        m->searchObj = "searchRow";
        m->input = engine::GameObject::Create("Input", go->transform())
                       ->AddComponent<engine::InputField>();
        m->userNotFound = Panel("userNotFound");
        m->alarmRequest = Panel("alarmRequest");
        m->alarmRequestText = engine::GameObject::Create("alarmText", go->transform())
                                  ->AddComponent<engine::RtlText>();
        // One frame, run after all the fields are set, so first-frame work finds them filled.
        h.RunFrames(1);
        return m;
    }

    // Leaves the current user alone; a test switches to the peer with Become().
    Peer MakePeer(const std::string& device, const std::string& displayName) {
        Peer p;
        p.id = server.CreateDeviceAccount(device);
        server.SetDisplayName(p.id, displayName);
        p.session = backend::Session::Restore(server.IssueToken(p.id));
        return p;
    }
    // The user the session manager holds from now on.
    void Become(const Peer& p) { session->Session = p.session; }

    void Settle() {
        h.RunUntil([] { return engine::detail::PendingTaskCount().load() == 0; }, 10);
    }

    template <class Row>
    static std::vector<std::string> Names(const std::vector<engine::Ref<Row>>& rows) {
        std::vector<std::string> names;
        for (const auto& r : rows) {
            // A reference whose object is gone is skipped, so the result can be shorter than the
            // list.
            if (!r) continue;
            engine::GameObject* go = nullptr;
            // The lists hold either row objects or row components. The choice is made at compile
            // time because only a component is asked for its gameObject().
            if constexpr (std::is_same_v<Row, engine::GameObject>) {
                go = r.TryGet();
            } else {
                go = r->gameObject();
            }
            auto* label = go->template GetComponentInChildren<engine::RtlText>();
            // A row without a label still adds an empty string, so live rows and names stay equal
            // in number.
            names.push_back(label ? label->text() : "");
        }
        return names;
    }
    // A destroyed child can still hang under its parent, so childCount() alone may be too high:
    // three children with one destroyed give 2.
    static int Live(const engine::Transform* parent) {
        int n = 0;
        for (int i = 0; i < parent->childCount(); ++i)
            n += parent->GetChild(i)->gameObject()->IsDestroyed() ? 0 : 1;
        return n;
    }
};

}  // namespace forest::social
