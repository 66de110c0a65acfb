#pragma once
// The global board panel: everybody, the player's clan and the player's friends, paged by the
// reply's cursors; each row opens its user's profile. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "ui/Menu.h"

namespace forest {

class LeaderboardEntry : public engine::Behaviour {
  public:
    engine::Ref<engine::RtlText> _rank;
    engine::Ref<engine::RtlText> _username;
    engine::Ref<engine::RtlText> _score;
    engine::Ref<engine::Button> _profile;

    void SetPlayer(const std::string& username, int position, const std::string& score,
                   std::function<void()> action);
};

class LeaderboardPanel : public Menu {
  public:
    engine::Ref<engine::Transform> _userList;
    std::string rowTemplate;  // name of the registered row template (a LeaderboardEntry)
    int _recordsPerPage = 100;
    engine::Ref<engine::Button> _showGlobal, _showClan, _showFriends;
    engine::Ref<engine::Button> _nextPageButton, _prevPageButton;

    engine::Task<void> ShowGlobalLeaderboards(std::string cursor = {});
    engine::Task<void> ShowClanLeaderboards(std::string cursor = {});
    engine::Task<void> ShowFriendsLeaderboards(std::string cursor = {});
    void Show() override;
    engine::Task<void> ShowAsync();
    engine::Task<void> OnProfileClicked(std::string userId);

    void Init();
    using View = engine::Task<void> (LeaderboardPanel::*)(std::string);
    void SetLeaderboardsCursor(const backend::LeaderboardRecordList& reply, View view);
    void FillLeaderboard(const std::vector<backend::LeaderboardRecord>& records);

  protected:
    void Start() override;

  private:
    void SetTabs(engine::Button* current);
    std::optional<engine::EventToken> connected_;
};

}  // namespace forest
