#pragma once
// The in-match profile card of a pawn's player: the account's statistics, add friend and report.
// Every opening starts from an empty card and only its own lookup fills it; add friend waits for
// that lookup. The users lookup, the friend request and the report panel are the scene's.
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Singleton.h"

namespace forest {

struct LookedUpUser {
    std::string id, displayName, avatarUrl, metadata;
};

class UserDirectory {
  public:
    virtual ~UserDirectory() = default;
    // Users by one user name; nullopt when the lookup failed.
    virtual void GetUsers(const std::string& username,
                          std::function<void(std::optional<std::vector<LookedUpUser>>)> done) = 0;
    virtual void AddFriend(const std::string& userId, std::function<void(bool added)> done) = 0;
    virtual void ShowReport(const std::string& username) = 0;
    virtual std::string OwnUserId() const = 0;
    virtual std::string OwnUserName() const = 0;
    virtual double NowTime() const = 0;  // server time, epoch ms
};

class PlayerProfileInGame : public engine::Singleton<PlayerProfileInGame> {
  public:
    engine::Ref<engine::GameObject> profilePanel, button;
    std::string profileImage;  // the character key shown
    std::string playerName, allGame, allMoney, win2, win4, win6, trueAnswer, falseAnswer,
        kickPlayer, doubleDice;
    engine::Color playerNameColor = engine::Color::White();
    engine::Color gold{1, 0.84f, 0, 1};
    std::string username;
    std::optional<LookedUpUser> user;
    std::string userId;

    void Bind(UserDirectory* users) { users_ = users; }
    void ShowProfilePlayer(const std::string& name);
    void SendFriendsRequest();
    void SendReport();

  private:
    void Fill(const LookedUpUser& u);
    UserDirectory* users_ = nullptr;
    std::uint64_t opening_ = 0;
    bool lookedUp_ = false;
};

}  // namespace forest
