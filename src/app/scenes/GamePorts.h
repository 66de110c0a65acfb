#pragma once
// Fills core's GamePorts with look-ups of the scene objects that implement them: the menu hub,
// the settings page, the match hub, the rewarded-video manager and the item managers, and gives
// each loaded scene's GameManager the match outbox. Safe to call again.
namespace forest {

void WireGamePorts();

}  // namespace forest
