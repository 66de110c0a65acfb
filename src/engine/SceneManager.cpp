/*
 * Static front to the Runtime singleton, which holds the scene registry, the request queue and the
 * loaded scenes. A load looks up its registered entry and passes it to RequestLoad, while an
 * unload goes straight into the queue; both return a handle to follow the work. CreateScene and
 * SetActiveScene change the runtime at once.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    auto& registry = Runtime::Get().sceneRegistry;
    // The warning comes first because name is moved into the new entry below. One call can replace
    // two entries: with (1, A) and (2, B) registered, registering (1, B) removes both.
    for (auto& e : registry) {
        if (e.index == buildIndex || e.name == name) {
            log().warn("scene {} ({}) registered again; the new builder replaces the old", name,
                       buildIndex);
        }
    }
    std::erase_if(registry, [&](auto& e) { return e.index == buildIndex || e.name == name; });
    registry.push_back(Runtime::SceneEntry{buildIndex, std::move(name), std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) {
    return Runtime::Get().FindScene(name) != nullptr;
}

void SceneManager::ClearRegistry() {
    Runtime::Get().sceneRegistry.clear();
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    LoadSceneAsync(buildIndex, mode);
}

void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    LoadSceneAsync(name, mode);
}

SceneOperationHandle SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto& rt = Runtime::Get();
    return rt.RequestLoad(rt.FindScene(buildIndex), mode, std::to_string(buildIndex));
}

SceneOperationHandle SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto& rt = Runtime::Get();
    return rt.RequestLoad(rt.FindScene(name), mode, std::string(name));
}

// The name is not checked against the loaded scenes here. The queue and the caller share op, so
// the caller may drop its handle early.
SceneOperationHandle SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneOperation>();
    Runtime::Get().sceneRequests.push_back(Runtime::SceneRequest{
        Runtime::SceneRequest::Kind::Unload, {}, std::string(name), LoadSceneMode::Single, op});
    return op;
}

Scene* SceneManager::CreateScene(std::string name) {
    auto& rt = Runtime::Get();
    Scene* scene = rt.CreateEmptyScene(std::move(name), -1);
    rt.activeScene = scene;
    return scene;
}

Scene* SceneManager::GetActiveScene() {
    return Runtime::Get().activeScene;
}

void SceneManager::SetActiveScene(Scene* scene) {
    auto& rt = Runtime::Get();
    // A pointer that is not in the loaded list leaves the active scene as it was.
    for (auto& s : rt.scenes) {
        if (s.get() == scene) rt.activeScene = scene;
    }
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& s : Runtime::Get().scenes) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

int SceneManager::sceneCount() {
    return static_cast<int>(Runtime::Get().scenes.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& scenes = Runtime::Get().scenes;
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)].get();
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    // Built on the first call and shared by later ones, so code running during static
    // initialisation can subscribe.
    static Event<Scene*, LoadSceneMode> event;
    return event;
}

Event<std::string>& SceneManager::sceneUnloaded() {
    static Event<std::string> event;
    return event;
}

}  // namespace engine
