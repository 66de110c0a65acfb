#pragma once
// The in-match profile card of another seat's player: a panel with the player's name and
// statistics, add friend, report and close. Its lookups go through the match hub's server
// calls, add friend through the session's friend call, and report opens the social report panel.
// Main thread only.
#include <memory>

#include "engine/Transform.h"
#include "match/NakamaManager.h"

namespace forest {
class PlayerProfileInGame;
class UserDirectory;
}  // namespace forest

namespace forest::scenes {

// The card's directory on the live objects: the hub's users lookup, own ids and server time,
// the session's friend request and the scene's report panel.
std::unique_ptr<UserDirectory> MakeMatchUserDirectory(NakamaManager& hub);

// Builds the hidden card under `root`.
PlayerProfileInGame* BuildMatchProfileCard(NakamaManager& hub, engine::Transform* root);

}  // namespace forest::scenes
