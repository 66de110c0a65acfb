#pragma once
// The friends screen's inbox of direct-message conversations: a row for each user talked with
// before (stored "historyDM", made once) and for each sender of unread messages, with a badge
// counting the unread senders that got a row of their own. Rows are the conversation code's,
// reached through a port this floor owns. Each row gets its own sender's notification ids.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Transform.h"

namespace forest {

// One inbox row as the inbox uses it.
class FriendsChatRow {
  public:
    virtual ~FriendsChatRow() = default;
    virtual std::string username() const = 0;
    // No ids: the row has no unread message.
    virtual void SetName(const std::string& username, const std::vector<std::string>& notIds) = 0;
    virtual void SetNotIds(const std::vector<std::string>& notIds) = 0;
    // Shows the new-message mark and hides the delete control.
    virtual void MarkNewMessage() = 0;
    virtual engine::GameObject* object() const = 0;  // null once the row is gone
};

class FriendsChatRows {
  public:
    // A new row under `parent`.
    virtual std::shared_ptr<FriendsChatRow> Create(engine::Transform* parent) = 0;

    static std::function<FriendsChatRows*()>& Slot();
    static FriendsChatRows* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~FriendsChatRows() = default;
};

class FriendsChatList : public engine::Singleton<FriendsChatList> {
  public:
    static constexpr const char* kHistoryKey = "historyDM";

    engine::Ref<engine::GameObject> chatPanel;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::Transform> parentPanel;
    std::vector<std::shared_ptr<FriendsChatRow>> objectRequestList;
    bool localCheck = false;
    engine::Ref<engine::GameObject> alarmDM;
    engine::Ref<engine::RtlText> alarmDMText;
    std::int32_t alarmDMSum = 0;

    void ShowChatPanel();
    // A row of `username` was opened: the count falls once for a sender the inbox counted.
    void DecDM(const std::string& username);

  private:
    std::shared_ptr<FriendsChatRow> NewRow();

    std::set<std::string> counted_;  // senders counted in alarmDMSum, until their DecDM
};

}  // namespace forest
