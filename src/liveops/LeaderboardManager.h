#pragma once
// The global board's three listings (everybody, a clan's members, the friends and the player),
// and the friends, clan and profile services the global views reach through a port this floor
// owns. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "engine/Task.h"

namespace forest {

// Friends, clans and the profile popup as the global views need them.
class LeaderboardSocial {
  public:
    // The player's friends of that state (0: friends); none after a failure.
    virtual engine::Task<std::optional<backend::FriendList>> LoadFriendsAsync(int state) = 0;
    // The player's clan by membership filter; none without one or after a failure.
    virtual engine::Task<std::optional<backend::UserGroup>> GetUserClanAsync(
        int state, int limit, std::string cursor) = 0;
    virtual void ShowProfile(const std::string& userId) = 0;

    // The wired service, or null.
    static std::function<LeaderboardSocial*()>& Slot();
    static LeaderboardSocial* Current() { return Slot() ? Slot()() : nullptr; }

  protected:
    ~LeaderboardSocial() = default;
};

class LeaderboardManager {
  public:
    static constexpr const char* kBoard = "global";
    static constexpr int kClanMembers = 100;

    using Reply = std::optional<backend::LeaderboardRecordList>;
    static engine::Task<Reply> GetGlobalLeaderboarsAsync(backend::Client& client,
                                                         backend::Session session, int limit,
                                                         std::string cursor);
    // The owner records of the clan's members (every role but join requests).
    static engine::Task<Reply> GetClanLeaderboarsAsync(backend::Client& client,
                                                       backend::Session session,
                                                       backend::Group clan, int limit,
                                                       std::string cursor);
    // The owner records of the friends and of the player.
    static engine::Task<Reply> GetFriendsLeaderboarsAsync(backend::Client& client,
                                                          backend::Session session,
                                                          std::vector<backend::Friend> friends,
                                                          int limit, std::string cursor);
};

}  // namespace forest
