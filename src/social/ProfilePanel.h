#pragma once
// The profile views: one reusable view (username, and an edit button on the own profile only),
// shown by the profile menu (always the own profile), the profile popup (any player) and the
// main menu's profile page, which fills itself with the own profile in its first connected
// frame. Also the opponent lookup of the matchmaking screen. Main thread only.
#include <string>

#include "backend/ApiTypes.h"
#include "backend/Client.h"
#include "backend/Session.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RtlText.h"
#include "engine/Task.h"
#include "ui/Menu.h"

namespace forest {

// The matchmaking screen as the opponent lookup needs it.
class OpponentScreen {
  public:
    // Reads the stored "OpponentName" and "OpponentAvatar".
    virtual void SetOpponent() = 0;

  protected:
    ~OpponentScreen() = default;
};

class ProfilePanel : public engine::Behaviour {
  public:
    static constexpr const char* kOpponentName = "OpponentName";
    static constexpr const char* kOpponentAvatar = "OpponentAvatar";

    engine::Ref<engine::RtlText> _usernameText;
    engine::Ref<engine::GameObject> _profileUpdateButton;
    bool onePlay = false;
    OpponentScreen* matchMenu = nullptr;

    // Fills from the record; always true.
    engine::Task<bool> ShowAsync(backend::User user);
    // Looks the user up by id; false (view unchanged) when nobody is found or the lookup fails.
    engine::Task<bool> ShowAsync(backend::Client& client, backend::Session session,
                                 std::string userId);
    // The lookup fill with the session manager's client and session; returns at once.
    void Show(const std::string& userId);
    // Fills the view with the own profile.
    engine::Task<void> OnProfileClicked();
    engine::Task<void> GetOpponentProfile(std::string userId, std::string username);

    void Update() override;

  private:
    bool SetUIAccessAsync(const backend::User& user);
    // The latest fill asked for: a lookup overtaken by a newer fill leaves the view alone.
    int request_ = 0;
};

class ProfileMenu : public Menu {
  public:
    engine::Ref<ProfilePanel> _profilePanel;

    void Awake() override;
    void Show() override;
};

class ProfilePopup : public SingletonMenu<ProfilePopup> {
  public:
    engine::Ref<ProfilePanel> _profilePanel;

    // The own profile.
    void Show() override;
    void Show(const backend::User& user);
    // Opens once the user is found; a lookup that finds nobody leaves the popup closed.
    engine::Task<void> Show(std::string userId);

  protected:
    void Awake() override;
};

}  // namespace forest
