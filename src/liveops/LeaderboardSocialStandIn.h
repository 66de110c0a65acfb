#pragma once
// Until the friends and clan services exist: the friend list and the player's clan read straight
// from the backend, and the profile requests recorded (no popup yet). Main thread only.
#include <string>
#include <vector>

#include "liveops/LeaderboardManager.h"

namespace forest {

class LeaderboardSocialStandIn : public LeaderboardSocial {
  public:
    static constexpr int kFriendLimit = 999;

    engine::Task<std::optional<backend::FriendList>> LoadFriendsAsync(int state) override;
    // The first of the player's groups in that role, join requests never count as a clan.
    engine::Task<std::optional<backend::UserGroup>> GetUserClanAsync(int state, int limit,
                                                                     std::string cursor) override;
    void ShowProfile(const std::string& userId) override { profilesShown.push_back(userId); }

    std::vector<std::string> profilesShown;
};

}  // namespace forest
