#pragma once
// The rows of the friends lists: a friend, a received request, a blocked user and a search
// result. Each shows one other user and acts on that user's friend edge through the session
// manager's client; a row that succeeds in removing its edge destroys itself. A row ignores taps
// while its own call is in flight. Main thread only.
#include <string>

#include "backend/ApiTypes.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"

namespace forest {

// How another player's display name is shown: "مهمان" is "guest" outside Persian; any other
// name is cleaned of controls and shown as text, never markup.
std::string ShownPlayerName(const std::string& displayName);
// Whether the user's metadata member "goldName" (epoch ms) lies ahead of `nowTime`; never while
// the server time is unknown (0).
bool GoldNameRunning(const std::string& metadata, double nowTime);

class FriendsObj : public engine::Behaviour {
  public:
    static constexpr const char* kDefaultAvatar = "BoyJean";
    static constexpr double kInviteAgainSeconds = 10;

    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Image> status;
    std::string userId;
    engine::Ref<engine::GameObject> button;
    engine::Color gold{1.0f, 0.84f, 0.0f, 1.0f};  // the statistics panel's, set by the scene

    engine::Task<void> SetFriendsList(backend::User user);
    engine::Task<void> SetFriendsList2(backend::User user);
    void InviteFriendsToParty();
    void ShowChatPlayer();
    engine::Task<void> RemoveFriend();
    engine::Task<void> BlockFriend();
    engine::Task<void> GetStatus();

    static std::string ChacraterString(const std::string& avatarUrl);
    static engine::Task<void> Load(engine::Ref<engine::Image> image, std::string address);

  protected:
    void OnDisable() override;

  private:
    engine::Task<void> Fill(backend::User user);
    engine::Task<void> Change(bool block);
    void ShowLate();

    bool busy_ = false;
};

class FriendsRequestObj : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> playerName;
    std::string userId;

    void SetFriendsList(const std::string& displayName, const std::string& id);
    engine::Task<void> AcceptFriendsRequest();
    engine::Task<void> DeleteFriendsRequest();
    engine::Task<void> BlockFriendsRequest();

  private:
    enum class Answer { Accept, Delete, Block };
    engine::Task<void> Respond(Answer answer);

    bool busy_ = false;
};

class FriendsBlockedObj : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> playerName;
    std::string userId;

    void SetFriendsList(const std::string& displayName, const std::string& id);
    engine::Task<void> RemoveFriend();

  private:
    bool busy_ = false;
};

class SearchPlayerObj : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> playerName;
    engine::Ref<engine::GameObject> button;
    engine::Ref<engine::GameObject> requested;
    std::string userId;

    void SetFriendsList(const std::string& displayName, const std::string& id);
    engine::Task<void> SendFriendsRequest();

  private:
    bool busy_ = false;
};

}  // namespace forest
