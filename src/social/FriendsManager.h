#pragma once
// The friends screen of the main menu: the two friend lists, the received requests with their
// badge, the blocked users and the player search by display name, each a list of rows made from
// a scene template. Beside it, the static calls on friend edges other screens use; they log one
// line per failure and return none or false, never throw. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "core/LoadServices.h"
#include "engine/GameObject.h"
#include "engine/InputField.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Singleton.h"
#include "engine/Task.h"
#include "engine/Transform.h"

namespace forest {

enum class FriendState : int { Friend = 0, InviteSent = 1, InviteReceived = 2, Blocked = 3 };

class FriendsObj;
class FriendsRequestObj;
class FriendsBlockedObj;
class SearchPlayerObj;

class FriendsManager : public engine::Singleton<FriendsManager>, public FriendsLoad {
  public:
    static constexpr int kListLimit = 999;
    static constexpr const char* kSearchRpc = "sql";

    engine::Ref<engine::InputField> input;
    engine::Ref<engine::GameObject> friendList, friendList2, searchPage;
    engine::Ref<engine::Transform> parentFriendList, parentFriendList2;
    std::string friendObj, friendObj2;  // registered row templates
    engine::Ref<engine::Transform> parentSearch;
    std::string searchObj;
    engine::Ref<engine::Transform> parentRequest;
    std::string requestObj;
    engine::Ref<engine::Transform> parentBlockedList;
    std::string blockObj;
    engine::Ref<engine::GameObject> userNotFound;
    engine::Ref<engine::GameObject> alarmRequest;
    engine::Ref<engine::RtlText> alarmRequestText;
    std::int32_t alarmRequestSum = 0;
    std::vector<engine::Ref<engine::GameObject>> objectSearchPlayer;
    std::vector<engine::Ref<FriendsObj>> objectFriendList;
    std::vector<engine::Ref<FriendsObj>> objectFriendList2;
    std::vector<engine::Ref<FriendsRequestObj>> objectRequestList;
    std::vector<engine::Ref<engine::GameObject>> objectBlockedlist;

    void FriendsGet() override;
    engine::Task<void> GetFriends();
    engine::Task<void> GetUserRequest() override;
    engine::Task<void> GetUserBlocked();
    void DecRequest();
    engine::Task<void> SearchPlayer();
    void ShowFriendList();
    void ShowFriendList2();
    void ShowSearchPage();

    // state: the edges of that state only; none: every edge.
    static engine::Task<std::optional<backend::FriendList>> LoadFriendsAsync(
        std::optional<int> state, backend::Client& client, backend::Session session);
    static engine::Task<bool> AddFriendAsync(backend::Friend record, backend::Client& client,
                                             backend::Session session);
    static engine::Task<bool> AddFriendByIDAsync(std::string userId, backend::Client& client,
                                                 backend::Session session);
    static engine::Task<bool> AddFriendByUsernameAsync(std::string username,
                                                       backend::Client& client,
                                                       backend::Session session);
    static engine::Task<bool> RemoveFriendAsync(backend::Friend record, backend::Client& client,
                                                backend::Session session);
    static engine::Task<bool> BlockFriendAsync(backend::Friend record, backend::Client& client,
                                               backend::Session session);

  private:
    // A listing of the session manager's, none without one.
    static engine::Task<std::optional<backend::FriendList>> Load(int state);

    // Each reload numbers its listing; a listing overtaken by a later one is dropped.
    std::uint64_t friendsLoad_ = 0, blockedLoad_ = 0, searchRun_ = 0;
};

}  // namespace forest
