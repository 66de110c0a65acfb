#pragma once
// The friends screens of the main menu: the friends pages (two friend lists, received requests
// with their badge, blocked users, player search), the tabbed friends screen with its add field
// and tips, the direct-message inbox, the profile menu and popup, and the in-match report panel.
// Texts follow the current language.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class FriendsChatList;
class FriendsListUI;
class FriendsManager;
class ProfileMenu;
class ProfilePanel;
class ProfilePopup;
class ReportManager;

struct FriendsScreenObjects {
    FriendsManager* friends = nullptr;
    engine::GameObject* friendsPage = nullptr;
    FriendsListUI* tabs = nullptr;
    engine::GameObject* tabsPage = nullptr;
    FriendsChatList* inbox = nullptr;
    ProfileMenu* profileMenu = nullptr;
    ProfilePopup* profilePopup = nullptr;
    ReportManager* report = nullptr;
};

// Registers the row templates and builds the screens under `root`, all hidden.
FriendsScreenObjects BuildFriendsScreens(engine::Transform* root);
// A profile view (username and edit button) under `parent`; it fills itself with the own profile
// in its first connected frame.
ProfilePanel* BuildProfileView(engine::Transform* parent);

}  // namespace forest
