#pragma once
// Fills core's GamePorts with look-ups of the scene objects that implement them: the menu hub,
// the settings page, the match hub, the rewarded-video manager and the item managers, and gives
// each loaded scene's GameManager the match outbox. Safe to call again.
namespace forest {

void WireGamePorts();

class NakamaManager;
class ModeManager;
class GameManager;
// The match hub's and the picker's ports on the scene's objects: the waiting room's calls go back
// to the hub, the menu's overlay, picker and error panels to the menu hub, and the search
// screen closes through its popup animation; the board's sends go out through the match outbox.
void WireMatchHub(NakamaManager& hub, ModeManager& picker, GameManager& game);

}  // namespace forest
