#pragma once
// The lobby's own objects of the boot scene: the wallet, the notification router, push
// registration, the reminders and the owners of the replies the load after login hands over
// (stand-ins until those screens exist).
namespace forest {

// Creates them in the current scene.
void BuildLobbyManagers();

}  // namespace forest
