#pragma once
// The lobby's own objects of the boot scene: the wallet, the notification router, push
// registration, the reminders and the owners of the replies the load after login hands over
// (stand-ins until those screens exist); and the lobby bar they show on: the coin and ticket
// balances, the three room counters, the message and friend-request badges and the not-enough
// popups.
namespace engine {
class GameObject;
class RtlText;
class Transform;
}  // namespace engine

namespace forest {

class NotificationPopup;

// Creates the managers in the current scene.
void BuildLobbyManagers();

struct LobbyBar {
    engine::RtlText* gold = nullptr;
    engine::RtlText* ticket = nullptr;
    engine::RtlText* rooms[3] = {};
    engine::GameObject* inbox = nullptr;
    engine::GameObject* friends = nullptr;
    engine::GameObject* noCurrency = nullptr;
    engine::GameObject* noTicket = nullptr;
};

// Builds the bar under `parent` (a canvas laid out at 800 x 600) and hands its labels, badges and
// popups to the wallet, the room counters and the notification router in the scene.
LobbyBar BuildLobbyBar(engine::Transform* parent);

// The reward popup, hidden, under `parent`; it listens to the scene's notification router.
NotificationPopup* BuildNotificationPopup(engine::Transform* parent);

}  // namespace forest
