#pragma once
// Engine-internal: the state behind the frame loop (scenes, behaviours, routines, timers,
// destruction). Not for game code.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Application.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Timer.h"
#include "engine/Transform.h"

namespace engine {

namespace detail {
struct TimerState {
    double due = 0;
    double rate = 0;
    Timer::Clock clock = Timer::Clock::Game;
    std::function<void()> fn;
    bool hasOwner = false;
    std::shared_ptr<ObjectHandle> owner;
    const Behaviour* invoker = nullptr;
    std::string name;
    bool pending = false;
    bool listed = false;
    std::uint64_t order = 0;
};
}  // namespace detail

class Runtime {
  public:
    static Runtime& Get();

    // Runs fn, logging (and swallowing) what it throws.
    template <class F>
    static void Guard(const char* what, const Object* object, F&& fn) {
        try {
            fn();
        } catch (...) {
            LogFailure(what, object, std::current_exception());
        }
    }
    static void LogFailure(const char* what, const Object* object, std::exception_ptr error);
    // Throws std::logic_error off the main thread: the scene is not thread-safe.
    static void RequireMainThread(const char* what);

    std::uint64_t NextId() { return nextId_++; }

    // Counts changes of what a draw walk visits: objects made, destroyed, activated or moved in
    // the hierarchy, components attached, enabled or disabled. Cached walks compare it.
    static inline std::uint64_t structureVersion = 0;
    static void StructureChanged() { ++structureVersion; }
    static std::vector<Transform*>& SceneRoots(Scene& scene) { return scene.roots_; }

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent, bool building);
    void Attach(GameObject* go, std::unique_ptr<Component> component);
    void Refresh(GameObject* root);
    void RefreshComponent(Component* c);
    bool ObjectLive(const GameObject* go) const;
    bool LiveActive(const Component* c) const;
    bool Suppressed(const GameObject* go) const;
    void Destroy(Object* object, double delay);
    void Reparent(Transform* child, Transform* parent, bool worldPositionStays);
    GameObject* Instantiate(const Object::Builder& builder, Transform* parent, int siblingIndex,
                            std::string name);

    // Templates.
    std::unordered_map<std::string, Object::Builder> templates;

    // Scenes.
    struct SceneEntry {
        int index;
        std::string name;
        SceneManager::Builder builder;
    };
    struct SceneRequest {
        enum class Kind { Load, Unload } kind;
        SceneEntry entry;
        std::string unloadName;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<SceneOperation> op;
    };
    std::vector<SceneEntry> sceneRegistry;
    std::vector<SceneRequest> sceneRequests;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* buildingScene = nullptr;
    Scene* TargetScene();
    const SceneEntry* FindScene(int index) const;
    const SceneEntry* FindScene(std::string_view name) const;
    SceneOperationHandle RequestLoad(const SceneEntry* entry, LoadSceneMode mode, std::string what);
    void ProcessSceneRequests();
    Scene* BuildScene(const SceneEntry& entry, LoadSceneMode mode);
    void UnloadScene(Scene* scene);
    Scene* CreateEmptyScene(std::string name, int index);

    // Frame.
    void Step(double unscaledDelta);
    void RunStage(FrameStage stage);
    void RunStarts();
    void RunFixedSteps();
    void RunUpdate();
    void RunTimers();
    void RunRoutines();
    void ResumeFixedWaiters();
    void ProcessDestruction();
    void Reset(bool runHooks);

    // Routines.
    std::shared_ptr<detail::RoutineState> StartRoutine(
        Behaviour* host, Routine routine, const std::shared_ptr<detail::RoutineState>& parent);
    void Resume(const std::shared_ptr<detail::RoutineState>& state);
    bool Ready(detail::RoutineState& state);
    void StopRoutinesOf(const Behaviour* host);
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
    long long fixedStepCount = 0;

    // Timers.
    std::vector<std::shared_ptr<detail::TimerState>> timers;
    std::uint64_t timerOrder = 0;
    void Schedule(const std::shared_ptr<detail::TimerState>& timer, double delay);
    double Now(Timer::Clock clock) const;
    void CancelTimersOf(const Behaviour* invoker);

    // Behaviours in creation order; pointers stay valid until the late destruction stage.
    std::vector<Behaviour*> behaviours;
    // The same in the same order, less those whose Update (FixedUpdate) turned out to be the
    // empty default; pruned before a walk, never during one.
    std::vector<Behaviour*> updaters, fixedUpdaters;
    bool updatersStale = false;
    void PruneUpdaters();
    std::vector<Behaviour*> startQueue;
    std::vector<std::shared_ptr<detail::ObjectHandle>> pendingDestroy;

    // Application.
    struct StageEntry {
        std::uint64_t id;
        std::function<void()> fn;
    };
    std::array<std::vector<StageEntry>, 4> stages;
    // What RunStage walks: a copy of each list, made again after the list changes.
    std::array<std::shared_ptr<const std::vector<StageEntry>>, 4> stageSnapshots;
    void StagesChanged(FrameStage stage);
    bool paused = false;
    bool quitRequested = false;
    bool quitRaised = false;
    int exitCode = 0;
    int targetFrameRate = 60;
    int vSyncCount = 0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string dataPath = ".";
    bool headless = true;
    bool inFrame = false;

  private:
    std::uint64_t nextId_ = 1;
    bool silent_ = false;
    void FinalizeComponent(Component* c);
};

}  // namespace engine
