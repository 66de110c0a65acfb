#include "app/scenes/Scenes.h"

#include "app/scenes/GamePorts.h"
#include "app/scenes/LoginScene.h"

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

namespace forest {

namespace {

// Marks the boot in the log so a headless run shows it reached the first scene and its frames.
class BootMarker : public engine::Behaviour {
  public:
    void Start() override { engine::log().info("boot scene started"); }
    void OnApplicationQuit() override {
        engine::log().info("leaving after {} frames", engine::Time::frameCount());
    }
};

void BuildBare(engine::Scene&) {
    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<BootMarker>();
}

void BuildLogin(engine::Scene& scene) {
    BuildBare(scene);
    BuildLoginSceneFor(scene);
}

}  // namespace

void RegisterScenes(bool bootScreen) {
    WireGamePorts();
    engine::SceneManager::Register(kLoginSceneIndex, kLoginSceneName,
                                   bootScreen ? BuildLogin : BuildBare);
}

}  // namespace forest
