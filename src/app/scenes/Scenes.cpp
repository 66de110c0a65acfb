#include "app/scenes/Scenes.h"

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

void BuildLogin(engine::Scene&) {
    engine::GameObject* boot = engine::GameObject::Create("Boot");
    boot->AddComponent<BootMarker>();
}

}  // namespace

void RegisterScenes() {
    engine::SceneManager::Register(kLoginSceneIndex, kLoginSceneName, BuildLogin);
}

}  // namespace forest
