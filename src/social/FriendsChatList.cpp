/*
 * Builds the inbox from two sources when the panel opens: the stored history, turned into rows
 * once, and the router's unread senders, merged in at each opening. A sender who has a row gets it
 * marked and moved up; another gets a new row and, unless counted already, a place in the badge.
 * DecDM takes that place back, so counted_ and alarmDMSum have to change together.
 */
#include "social/FriendsChatList.h"

#include "core/NotificationManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace forest {

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (auto* g = go.TryGet()) g->SetActive(active);
}

void ToTop(FriendsChatRow& row) {
    if (auto* go = row.object()) {
        go->transform()->SetAsFirstSibling();
        go->transform()->SetLocalScale(engine::Vector3::one());
    }
}

}  // namespace

// A function-local static is built on first use, so a provider can be installed during another
// file's static initialisation.
std::function<FriendsChatRows*()>& FriendsChatRows::Slot() {
    static std::function<FriendsChatRows*()> slot;
    return slot;
}

std::shared_ptr<FriendsChatRow> FriendsChatList::NewRow() {
    auto* rows = FriendsChatRows::Current();
    auto row = rows ? rows->Create(parentPanel.TryGet()) : nullptr;
    if (!row) {
        engine::log().error("inbox: no row to show a conversation in");
        return nullptr;
    }
    // New rows go to the top, so a history of a, b, c is shown as c, b, a.
    ToTop(*row);
    objectRequestList.push_back(row);
    return row;
}

void FriendsChatList::ShowChatPanel() {
    SetActive(chatPanel, true);
    SetActive(loading, true);
    // Rows the conversation window destroyed are gone from the list too.
    std::erase_if(objectRequestList, [](const auto& row) { return !row || !row->object(); });
    const auto history = engine::Prefs::GetStringArray(kHistoryKey);
    if (!localCheck) {
        for (const auto& username : history) {
            if (auto row = NewRow()) row->SetName(username, {});
        }
        localCheck = true;
    }
    auto* router = NotificationManager::Instance();
    if (router && !router->chatReceived.empty()) {
        SetActive(loading, true);
        SetActive(alarmDM, true);
        for (const auto& sender : router->chatReceived) {
            const auto it = router->senderIds.find(sender);
            const std::vector<std::string> ids =
                it != router->senderIds.end() ? it->second : std::vector<std::string>();
            std::shared_ptr<FriendsChatRow> found;
            for (const auto& row : objectRequestList) {
                if (row->username() == sender) {
                    found = row;
                    break;
                }
            }
            if (found) {
                found->SetNotIds(ids);
                found->MarkNewMessage();
                ToTop(*found);
                continue;
            }
            // A counted sender whose row the conversation window removed is not counted twice.
            if (counted_.insert(sender).second) {
                ++alarmDMSum;
                if (auto* text = alarmDMText.TryGet()) text->SetText(std::to_string(alarmDMSum));
            }
            if (auto row = NewRow()) row->SetName(sender, ids);
        }
    }
    SetActive(loading, false);
}

void FriendsChatList::DecDM(const std::string& username) {
    // A sender whose row came from the history was not counted, so erase returns 0 and the badge
    // stays. With history a and unread a and b, the badge reads 1 and falls to 0 on b alone.
    if (counted_.erase(username) == 0) return;
    --alarmDMSum;
    if (auto* text = alarmDMText.TryGet()) text->SetText(std::to_string(alarmDMSum));
    if (alarmDMSum <= 0) SetActive(alarmDM, false);
}

}  // namespace forest
