#pragma once
// The developer scenes of the peer-hosted match (reached by a command-line option only): a base
// scene that keeps the session and its socket, "_MainMenu" with the search screen (sign in,
// search, cancel, the two names) and "_GamePlay" with the match manager and a placeholder view
// (match id, host, players, the leave countdown, rejoin and leave buttons).
namespace forest {

class MatchmakingMenu;

inline constexpr int kPeerBaseSceneIndex = 60;
inline constexpr int kPeerMainMenuSceneIndex = 61;
inline constexpr int kPeerGamePlaySceneIndex = 62;
inline constexpr const char* kPeerBaseSceneName = "_PeerBase";

// Registers the three scenes; loading the base scene loads "_MainMenu" beside it.
void RegisterPeerMatchScenes();

}  // namespace forest
