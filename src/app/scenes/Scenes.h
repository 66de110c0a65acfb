#pragma once
// The app's scenes, registered with the engine by build index and name.

namespace forest {

// The boot scene: index 0, "login".
inline constexpr int kLoginSceneIndex = 0;
inline constexpr const char* kLoginSceneName = "login";

// Without the boot screen, scene 0 is left bare for a screen of its own (a board, the test
// screen) to be built on it.
void RegisterScenes(bool bootScreen = true);

}  // namespace forest
