/*
 * Wraps the backend's friend calls and fills the friends, request, blocked and search lists from
 * them. The static calls renew a lapsed session through Ready and turn an exception into false or
 * nullopt with a warning, so callers test a result instead of catching. The friends, blocked and
 * search lists are emptied first and filled after the reply, with a run counter that drops
 * overtaken replies. The request list is merged instead, and its badge count is lowered through
 * DecRequest.
 */
#include "social/FriendsManager.h"

#include <exception>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/NakamaSessionManager.h"
#include "core/NotificationManager.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "social/FriendsRows.h"

namespace forest {

namespace {

// Before a call: a lapsed session logs in again first; the call goes out whatever that yields,
// with the session held then.
engine::Task<backend::Session> Ready(backend::Session session) {
    auto* manager = NakamaSessionManager::Instance();
    if (!manager || manager->IsConnected()) co_return session;
    co_await manager->AuthenticateAsyncAgain();
    // Looked up again after the login, because the manager may be gone by then; the caller's own
    // session is the fallback.
    manager = NakamaSessionManager::Instance();
    if (manager && manager->Session) co_return *manager->Session;
    co_return session;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

template <class Row>
void DestroyRows(std::vector<engine::Ref<Row>>& rows) {
    for (auto& row : rows) {
        if (auto* r = row.TryGet()) {
            // A row held as a component is destroyed through its game object, so the whole row
            // goes. Refs that are already empty are skipped.
            if constexpr (std::is_same_v<Row, engine::GameObject>) {
                engine::Object::Destroy(r);
            } else {
                engine::Object::Destroy(r->gameObject());
            }
        }
    }
    rows.clear();
}

// A row from a registered template as the last child of `parent`, at unit scale.
engine::GameObject* NewRow(const std::string& rowTemplate,
                           const engine::Ref<engine::Transform>& parent) {
    auto* go = engine::Object::Instantiate(rowTemplate, parent.TryGet());
    go->transform()->SetLocalScale(engine::Vector3::one());
    go->transform()->SetAsLastSibling();
    return go;
}

// A missing key or a value of another type gives an empty string instead of throwing, so one odd
// record does not end the search.
std::string Str(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<std::string> Ids(const std::string& userId) {
    return {userId};
}

}  // namespace

// --- static calls -------------------------------------------------------------------------

engine::Task<std::optional<backend::FriendList>> FriendsManager::LoadFriendsAsync(
    std::optional<int> state, backend::Client& client, backend::Session session) {
    // The login and the listing both sit inside the try, so a failure of either ends as nullopt.
    // The client is a reference and has to outlive the call, while the session is this coroutine's
    // own copy.
    try {
        session = co_await Ready(std::move(session));
        co_return co_await client.ListFriendsAsync(session, state, kListLimit);
    } catch (const std::exception& e) {
        engine::log().warn("Loading friends failed ({})", e.what());
    }
    co_return std::nullopt;
}

// Also accepts an invitation: adding a user who has already sent one confirms the friendship.
engine::Task<bool> FriendsManager::AddFriendAsync(backend::Friend record, backend::Client& client,
                                                  backend::Session session) {
    co_return co_await AddFriendByIDAsync(record.user.id, client, std::move(session));
}

engine::Task<bool> FriendsManager::AddFriendByIDAsync(std::string userId, backend::Client& client,
                                                      backend::Session session) {
    try {
        session = co_await Ready(std::move(session));
        co_await client.AddFriendsAsync(session, Ids(userId));
        co_return true;
    } catch (const std::exception& e) {
        engine::log().warn("Adding friend failed ({})", e.what());
    }
    co_return false;
}

engine::Task<bool> FriendsManager::AddFriendByUsernameAsync(std::string username,
                                                            backend::Client& client,
                                                            backend::Session session) {
    try {
        session = co_await Ready(std::move(session));
        const std::vector<std::string> usernames{username};
        // The empty vector is the id list; this request names the user by username alone.
        co_await client.AddFriendsAsync(session, std::vector<std::string>(), usernames);
        co_return true;
    } catch (const std::exception& e) {
        engine::log().warn("Adding friend failed ({})", e.what());
    }
    co_return false;
}

engine::Task<bool> FriendsManager::RemoveFriendAsync(backend::Friend record,
                                                     backend::Client& client,
                                                     backend::Session session) {
    try {
        session = co_await Ready(std::move(session));
        // One call serves three actions of the friend row: removing a friend, rejecting an
        // invitation and lifting a block.
        co_await client.DeleteFriendsAsync(session, Ids(record.user.id));
        co_return true;
    } catch (const std::exception& e) {
        engine::log().warn("Removing friend failed ({})", e.what());
    }
    co_return false;
}

engine::Task<bool> FriendsManager::BlockFriendAsync(backend::Friend record, backend::Client& client,
                                                    backend::Session session) {
    try {
        session = co_await Ready(std::move(session));
        co_await client.BlockFriendsAsync(session, Ids(record.user.id));
        co_return true;
    } catch (const std::exception& e) {
        engine::log().warn("Blocking friend failed ({})", e.what());
    }
    co_return false;
}

// Asks for a single state, where the tabbed screen passes nullopt to get them together.
engine::Task<std::optional<backend::FriendList>> FriendsManager::Load(int state) {
    auto* manager = NakamaSessionManager::Instance();
    if (!manager || !manager->Session) {
        engine::log().warn("Loading friends failed (no session)");
        co_return std::nullopt;
    }
    co_return co_await LoadFriendsAsync(state, manager->Client(), *manager->Session);
}

// --- lists ----------------------------------------------------------------------------------

void FriendsManager::FriendsGet() {
    // The three loads are started without waiting, so their order of arrival is open; each keeps
    // its rows in lists of its own.
    engine::Forget(GetFriends());
    engine::Forget(GetUserRequest());
    engine::Forget(GetUserBlocked());
}

engine::Task<void> FriendsManager::GetFriends() {
    DestroyRows(objectFriendList);
    DestroyRows(objectFriendList2);
    // Counted before the wait: with reloads 1 and 2 under way, reply 1 finds friendsLoad_ at 2 and
    // adds nothing, so friends do not appear twice.
    const auto run = ++friendsLoad_;
    const auto list = co_await Load(static_cast<int>(FriendState::Friend));
    // A later reload emptied the lists after this one did: only the latest fills them.
    if (!list || run != friendsLoad_) co_return;
    for (const auto& record : list->friends) {
        auto* first = NewRow(friendObj, parentFriendList)->GetComponent<FriendsObj>();
        objectFriendList.push_back(first);
        // The fills are not awaited, so a slow one does not hold up the next friend's rows.
        if (first) engine::Forget(first->SetFriendsList(record.user));
        auto* second = NewRow(friendObj2, parentFriendList2)->GetComponent<FriendsObj>();
        objectFriendList2.push_back(second);
        if (second) engine::Forget(second->SetFriendsList2(record.user));
    }
}

// Merged, not rebuilt: rows on screen stay and only users without one get a row, so overlapping
// loads need no run counter.
engine::Task<void> FriendsManager::GetUserRequest() {
    const auto list = co_await Load(static_cast<int>(FriendState::InviteReceived));
    if (!list) co_return;
    for (const auto& record : list->friends) {
        // An answered row is gone: a later request from that user gets a row again.
        std::erase_if(objectRequestList, [](const auto& row) { return !row; });
        bool shown = false;
        // Reads through the ref, so empty ones have to be erased first. If A has a row and the
        // reply holds A and B, only B is added and a badge at 1 goes to 2.
        for (const auto& row : objectRequestList) shown = shown || row->userId == record.user.id;
        if (shown) continue;
        auto* go = NewRow(requestObj, parentRequest);
        SetActive(alarmRequest, true);
        ++alarmRequestSum;
        if (auto* text = alarmRequestText.TryGet()) text->SetText(std::to_string(alarmRequestSum));
        auto* row = go->GetComponent<FriendsRequestObj>();
        if (row) {
            objectRequestList.push_back(row);
            row->SetFriendsList(record.user.displayName, record.user.id);
        } else {
            engine::log().error("friend request row template has no request row");
            engine::Object::Destroy(go);
        }
        // Reached for a newly added request, not for one already shown, so a reload does not
        // announce it again.
        if (auto* router = NotificationManager::Instance()) router->FriendsRequest();
    }
}

engine::Task<void> FriendsManager::GetUserBlocked() {
    DestroyRows(objectBlockedlist);
    const auto run = ++blockedLoad_;
    const auto list = co_await Load(static_cast<int>(FriendState::Blocked));
    if (!list || run != blockedLoad_) co_return;
    for (const auto& record : list->friends) {
        auto* go = NewRow(blockObj, parentBlockedList);
        // Keeps the game object, not the component, so the next reload can destroy the row even if
        // it carries no FriendsBlockedObj.
        objectBlockedlist.push_back(go);
        if (auto* row = go->GetComponent<FriendsBlockedObj>())
            row->SetFriendsList(record.user.displayName, record.user.id);
    }
}

// Counterpart of the increment in GetUserRequest: a badge at 2 then reads 1, and one at 1
// disappears.
void FriendsManager::DecRequest() {
    --alarmRequestSum;
    if (auto* text = alarmRequestText.TryGet()) text->SetText(std::to_string(alarmRequestSum));
    if (alarmRequestSum <= 0) SetActive(alarmRequest, false);
}

engine::Task<void> FriendsManager::SearchPlayer() {
    // The previous result goes before the reply is known. A failed search therefore leaves the
    // page empty without the not-found notice.
    SetActive(userNotFound, false);
    DestroyRows(objectSearchPlayer);
    const auto run = ++searchRun_;
    const std::string text = input ? input->text() : std::string();
    nlohmann::json reply;
    try {
        auto* manager = NakamaSessionManager::Instance();
        // Thrown to end in the same catch as a failed call or malformed JSON.
        if (!manager || !manager->Session) throw std::runtime_error("no session");
        auto session = co_await Ready(*manager->Session);
        nlohmann::json payload = nlohmann::json::object();
        payload["Name"] = text;
        // Typed text may hold broken UTF-8: the replace handler substitutes a replacement
        // character, where dump would throw by default.
        const std::string body =
            payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        const auto rpc = co_await manager->Client().RpcAsync(session, kSearchRpc, body);
        reply = nlohmann::json::parse(rpc.payload);
        // Malformed text already throws in parse; this catches valid JSON of another shape, such
        // as a single object.
        if (!reply.is_array()) throw std::runtime_error("the reply is not an array");
    } catch (const std::exception& e) {
        engine::log().warn("Player search failed ({})", e.what());
        co_return;
    }
    // Two searches in flight: the later one's rows replace the earlier one's.
    if (run != searchRun_) co_return;
    for (const auto& element : reply) {
        if (!element.is_object()) continue;
        const auto name = Str(element, "display_name");
        const auto id = Str(element, "id");
        auto* go = NewRow(searchObj, parentSearch);
        objectSearchPlayer.push_back(go);
        if (auto* row = go->GetComponent<SearchPlayerObj>()) row->SetFriendsList(name, id);
    }
    // Tests the rows made, not the reply's length: [1, 2] holds no objects and brings up the
    // notice just as [] does.
    if (objectSearchPlayer.empty()) SetActive(userNotFound, true);
}

// Turns the panel on and starts no load; FriendsGet has to be called for fresh rows.
void FriendsManager::ShowFriendList() {
    SetActive(friendList, true);
}
void FriendsManager::ShowFriendList2() {
    SetActive(friendList2, true);
}
void FriendsManager::ShowSearchPage() {
    SetActive(searchPage, true);
}

}  // namespace forest
