/*
 * Builds the in-match profile card and connects it to the hub through a user directory. The card
 * asks the directory, which starts a detached task and hands the result back through the `done`
 * callback; a view on the card's object then copies the card's fields to the labels on every
 * update. Hub, card and labels are held through `Ref` and checked at each use, because they can be
 * destroyed independently of whoever refers to them.
 */
#include "app/scenes/MatchProfileCard.h"

#include <memory>
#include <string>

#include "app/scenes/SceneKit.h"
#include "board/PlayerProfileInGame.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "social/FriendsManager.h"
#include "social/ReportManager.h"

namespace forest::scenes {
namespace {

using engine::GameObject;

using scenekit::Say;

// Answers the card's questions from the hub and the session singletons. With the hub gone or a
// hook unset, the queries fall back to nullopt, an empty string or 0.0, so callers must read those
// values as "not known".
class HubUserDirectory final : public UserDirectory {
  public:
    explicit HubUserDirectory(NakamaManager& hub) : hub_(&hub) {}

    void GetUsers(const std::string& username,
                  std::function<void(std::optional<std::vector<LookedUpUser>>)> done) override {
        NakamaManager* hub = hub_.TryGet();
        if (!hub || !hub->server.users) {
            // Here `done` runs before GetUsers returns, so the caller's state must be ready before
            // the call.
            done(std::nullopt);
            return;
        }
        engine::Forget(Lookup(hub->server.users, username, std::move(done)));
    }
    void AddFriend(const std::string& userId, std::function<void(bool)> done) override {
        auto* session = NakamaSessionManager::Instance();
        if (!session || !session->Session) {
            engine::log().warn("profile card: no session for the friend request");
            done(false);
            return;
        }
        // The session is copied into the task, so the request does not depend on the manager's
        // `Session` field once it has started.
        engine::Forget(Befriend(userId, *session->Session, std::move(done)));
    }
    void ShowReport(const std::string& username) override {
        if (auto* report = ReportManager::Instance()) {
            report->ShowReport(username);
        } else {
            engine::log().warn("profile card: the scene has no report panel");
        }
    }
    std::string OwnUserId() const override {
        NakamaManager* hub = hub_.TryGet();
        return hub && hub->server.ownUserId ? hub->server.ownUserId() : std::string();
    }
    std::string OwnUserName() const override {
        NakamaManager* hub = hub_.TryGet();
        return hub && hub->core.ownUserName ? hub->core.ownUserName() : std::string();
    }
    double NowTime() const override {
        NakamaManager* hub = hub_.TryGet();
        return hub && hub->server.nowTime ? hub->server.nowTime() : 0.0;
    }

  private:
    using Users = decltype(NakamaManager::MatchmakingServer::users);

    // Held by value: the card may go while the lookup runs; `done` checks its own card.
    static engine::Task<void> Lookup(
        Users users, std::string username,
        std::function<void(std::optional<std::vector<LookedUpUser>>)> done) {
        // Nullopt means the lookup failed or gave no reply; an engaged but empty vector means the
        // reply listed no users.
        std::optional<std::vector<LookedUpUser>> out;
        try {
            const auto reply = co_await users(username);
            if (reply) {
                out.emplace();
                for (const auto& u : reply->users)
                    out->push_back({u.id, u.displayName, u.avatarUrl, u.metadata});
            }
        } catch (const std::exception& e) {
            engine::log().warn("profile card: users lookup of {} failed: {}", username, e.what());
        }
        // Outside the try block, so a reply and a caught failure both reach `done` once, and an
        // exception thrown by `done` is not logged as a failed lookup.
        done(std::move(out));
    }

    static engine::Task<void> Befriend(std::string userId, backend::Session session,
                                       std::function<void(bool)> done) {
        bool added = false;
        try {
            // Without a manager nothing is sent, `added` stays false and `done` still runs.
            auto* manager = NakamaSessionManager::Instance();
            if (manager)
                added = co_await FriendsManager::AddFriendByIDAsync(userId, manager->Client(),
                                                                    std::move(session));
        } catch (const std::exception& e) {
            engine::log().warn("profile card: friend request failed: {}", e.what());
        }
        done(added);
    }

    engine::Ref<NakamaManager> hub_;
};

// Shows the card's fields on its labels and owns its directory.
class CardView : public engine::Behaviour {
  public:
    // Owned here because the card is bound to a raw pointer; view and card share one object, which
    // ties their lifetimes together.
    std::unique_ptr<UserDirectory> directory;
    engine::Ref<PlayerProfileInGame> card;
    engine::Ref<engine::RtlText> name, stats;

    void Update() override {
        PlayerProfileInGame* c = card.TryGet();
        if (!c) return;
        if (auto* n = name.TryGet()) {
            // With an empty `playerName` and username "player7", the label shows "player7".
            n->SetText(c->playerName.empty() ? c->username : c->playerName);
            n->SetColor(c->playerNameColor);
        }
        // For 12 games and wins of 3, 1 and 0 the English text reads "Games: 12   Wins: 3 / 1 /
        // 0".
        if (auto* s = stats.TryGet())
            s->SetText(std::string(Say("بازی‌ها: ", "Games: ")) + c->allGame + "   " +
                       Say("بردها: ", "Wins: ") + c->win2 + " / " + c->win4 + " / " + c->win6);
    }
};

}  // namespace

std::unique_ptr<UserDirectory> MakeMatchUserDirectory(NakamaManager& hub) {
    return std::make_unique<HubUserDirectory>(hub);
}

PlayerProfileInGame* BuildMatchProfileCard(NakamaManager& hub, engine::Transform* root) {
    GameObject* panel =
        scenekit::Panel(root, "profileCard", Say("پروفایل", "Profile"), {0, 0}, {520, 340});
    engine::Transform* t = panel->transform();
    // The card gets its own object under `root`, beside the panel, so hiding the panel does not
    // deactivate the card or its view.
    auto* card =
        GameObject::Create("PlayerProfileInGame", root)->AddComponent<PlayerProfileInGame>();
    auto* view = card->gameObject()->AddComponent<CardView>();
    view->directory = MakeMatchUserDirectory(hub);
    view->card = card;
    view->name = scenekit::Label(t, "Name", "", {0, 80}, {440, 40}, 26);
    view->stats = scenekit::Label(t, "Stats", "", {0, 30}, {460, 40}, 20);
    // Must follow the `directory` assignment above, since `get()` would otherwise pass null.
    card->Bind(view->directory.get());
    card->profilePanel = panel;
    // The buttons belong to the panel, not to the card's object, so a press can come after the
    // card is gone; the `Ref` turns that into a no-op.
    engine::Ref<PlayerProfileInGame> ref(card);
    card->button = scenekit::ButtonObject(t, "AddFriend", Say("درخواست دوستی", "Add friend"),
                                          {-120, -60}, [ref] {
                                              if (auto* c = ref.TryGet()) c->SendFriendsRequest();
                                          });
    scenekit::ButtonObject(t, "Report", Say("گزارش", "Report"), {120, -60}, [ref] {
        if (auto* c = ref.TryGet()) c->SendReport();
    });
    scenekit::HideButton(panel, t, "Close", Say("بستن", "Close"), {0, -125});
    return card;
}

}  // namespace forest::scenes
