#pragma once
// The app's scenes, registered with the engine by build index and name.

namespace forest {

// The boot scene: index 0, "login".
inline constexpr int kLoginSceneIndex = 0;
inline constexpr const char* kLoginSceneName = "login";

void RegisterScenes();

}  // namespace forest
