#pragma once
// Scenes registered by build index and name, each made by a builder function.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load or unload; done at the end of the frame that performs it.
class SceneOperation {
  public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    Scene* scene() const { return scene_; }
    bool failed() const { return failed_; }

  private:
    friend class Runtime;
    bool done_ = false;
    bool failed_ = false;
    Scene* scene_ = nullptr;
};
using SceneOperationHandle = std::shared_ptr<const SceneOperation>;

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);
    static void ClearRegistry();

    // Loads at the end of the current frame. Single replaces every loaded scene (their objects
    // are destroyed); Additive adds one. Unknown scenes are logged and ignored.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static SceneOperationHandle LoadSceneAsync(int buildIndex,
                                               LoadSceneMode mode = LoadSceneMode::Single);
    static SceneOperationHandle LoadSceneAsync(std::string_view name,
                                               LoadSceneMode mode = LoadSceneMode::Single);
    static SceneOperationHandle UnloadSceneAsync(std::string_view name);

    // Makes an empty scene now and makes it active (tests and tools).
    static Scene* CreateScene(std::string name);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Raised after a scene has been built and its objects awoken.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<std::string>& sceneUnloaded();
};

}  // namespace engine
