#pragma once
// One row of the direct-message inbox: a user talked with, marked while it has unread messages.
// Opening it opens the conversation and, for an unread row, lowers both unread counts once,
// deletes all of that sender's notifications and remembers the user in "historyDM"; deleting it
// forgets the user and the sender's pending notifications. Name and picture come from the user
// record looked up by username. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"

namespace forest::Chat {

// The inbox list's count (a floor beside chat), wired by the scenes.
struct InboxLink {
    std::function<void(const std::string& username)> decDM;
    static InboxLink& Current();
};

class NewChatObj : public engine::Behaviour {
  public:
    static constexpr const char* kHistoryKey = "historyDM";
    static constexpr const char* kGuest = "مهمان";

    std::string username;
    std::string userId;
    // The sender's unread notification ids; empty when the row has none.
    std::vector<std::string> notId;
    engine::Ref<engine::GameObject> newMessage;
    engine::Ref<engine::GameObject> deleteButton;  // `delete`
    engine::Ref<engine::RtlText> textName;
    engine::Ref<engine::Image> avatar;
    engine::Color goldColor{1, 0.84f, 0, 1};

    engine::Task<void> SetName(std::string name, std::vector<std::string> ids);
    engine::Task<void> ShowMessage();
    void DeleteMessageHistory();

    // The avatar rule, limited to catalogue pictures.
    static std::string ChacraterString(const std::string& avatarUrl);

  protected:
    virtual engine::Task<std::optional<backend::User>> LookUp(std::string name);
    virtual engine::Task<void> DeleteNotifications(std::vector<std::string> ids);
    virtual double NowTime() const;
    // Opens the conversation window with the user.
    virtual void Open(const std::string& id);

  private:
    // Takes the sender and its ids out of the notification router's pending lists.
    void Settle();
    bool opening_ = false;
};

}  // namespace forest::Chat
