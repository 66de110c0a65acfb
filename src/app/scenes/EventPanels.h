#pragma once
// The two event screens of the lobby: the win-ladder page (state panels, loss marks, wins bar,
// six reward slots, retry offer) and the item-collection page (count, bar, five slots with
// badges, claim notice, item burst), each with its lobby entry button that the first event
// reply shows. The managers sit on an always-on lobby object, so their countdowns run while the
// pages are closed. Texts follow the current language; also the wiring of the screens' ports to
// the item shops, the wheels, the match hub and the post-login load (safe to wire again).
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace forest {

class EventManager;
class EventManagerVer2;
class MenuManager;
class MissionManager;

struct EventPanelObjects {
    engine::GameObject* ladderPage = nullptr;  // hidden; the menu hub opens it
    engine::GameObject* itemsPage = nullptr;
    EventManager* ladder = nullptr;
    EventManagerVer2* items = nullptr;
};

// Builds both pages under `parent`; `wheel` is the event wheel the spin slots open (may be null)
// and `menu` opens the pages from the entry buttons (may be null).
EventPanelObjects BuildEventPanels(engine::Transform* parent, engine::GameObject* wheel,
                                   MenuManager* menu);

// The daily mission's page under `parent` (title, bar, three rewards, countdown), its pop-up,
// and the countdown and badge on the lobby's `missionButton` (may be null); `wheel` is the
// mission wheel its spin reward opens (may be null). The page is hidden; the manager sits on an
// always-on lobby object.
struct MissionPanelObjects {
    engine::GameObject* page = nullptr;
    MissionManager* mission = nullptr;
};
MissionPanelObjects BuildMissionPanel(engine::Transform* parent, engine::GameObject* missionButton,
                                      engine::GameObject* wheel);

void WireEventPorts();

}  // namespace forest
