/*
 * Owns scenes and drives their objects, components, coroutines and timers through one frame after
 * another. Step is the heartbeat: it runs starts, fixed steps, updates, timers, routines and
 * animation stages, then frees what was destroyed, then serves scene requests, and renders last.
 * Lifecycle hooks come from RefreshComponent, which compares a component's stored flags with its
 * present state and calls the hooks for the difference. Destroy only marks and queues;
 * ProcessDestruction later runs the final hooks and releases the memory. Hooks may create, destroy
 * or reparent while a loop runs, so loops here work on snapshots, moved-out queues or a count
 * fixed at the start.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/ContentSizeFitter.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RectTransform.h"
#include "engine/SingletonRegistry.h"
#include "engine/Time.h"

namespace engine {

namespace detail {
void SetInFixedStep(bool inFixed);
}

Runtime& Runtime::Get() {
    // Never freed: what is still loaded at exit is not torn down during static destruction,
    // where component destructors could reach statics that are already gone.
    static auto* runtime = new Runtime;
    return *runtime;
}

// Rethrows the stored exception because that is the way to get at its type and message. The
// object's name is left out when it is null or already destroyed. A std::exception with text "bad"
// thrown in Awake of an object called Door reads "Awake of Door failed: bad".
void Runtime::LogFailure(const char* what, const Object* object, std::exception_ptr error) {
    std::string name = object && !object->IsDestroyed() ? object->name() : std::string();
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        log().error("{}{}{} failed: {}", what, name.empty() ? "" : " of ", name, e.what());
    } catch (...) {
        log().error("{}{}{} failed with a non-standard exception", what, name.empty() ? "" : " of ",
                    name);
    }
}

// ---- objects ---------------------------------------------------------------------------------

namespace {
// Attach counts layoutDrivers_ up with this test and ProcessDestruction counts it down, so the
// answer for a given component must be the same at both moments or the count drifts.
bool DrivesLayout(Component* c) {
    return detail::ComponentCast<LayoutGroup>(c) != nullptr ||
           detail::ComponentCast<ContentSizeFitter>(c) != nullptr;
}
}  // namespace

// A scene under construction takes precedence over the active one, so parentless objects made by a
// scene builder land in the scene being built. With neither, an "Untitled" scene with index -1 is
// made on demand, so the result is not null.
Scene* Runtime::TargetScene() {
    if (buildingScene) return buildingScene;
    if (!activeScene) activeScene = CreateEmptyScene("Untitled", -1);
    return activeScene;
}

void Runtime::RequireMainThread(const char* what) {
    if (!MainThread::IsMainThread()) {
        throw std::logic_error(std::string(what) + " is only allowed on the main thread");
    }
}

// Makes the object with its Transform and links it under the parent, or into the scene's roots
// when parent is null. A child takes its parent's scene, whatever scene is active. With building
// set, no hook runs here; the caller must clear building_ and call Refresh, as Instantiate does.
GameObject* Runtime::CreateObject(std::string name, Transform* parent, bool building) {
    RequireMainThread("creating an object");
    Scene* scene = parent ? parent->gameObject()->scene() : TargetScene();
    auto owned = std::make_unique<GameObject>(GameObject::Key{}, std::move(name));
    GameObject* go = owned.get();
    go->scene_ = scene;
    go->building_ = building;
    // Most objects carry a few components: one allocation for the first four.
    go->components_.reserve(4);
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = go;
    go->transform_ = transform.get();
    go->components_.push_back(std::move(transform));
    // The scene's list is the owner; go, roots_ and children_ hold raw pointers that
    // ProcessDestruction must clear before the object is freed.
    scene->objects_.push_back(std::move(owned));
    StructureChanged();
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        go->transform_->MarkLayoutDirty();
        // A child of a destroyed parent is born destroyed, so LiveActive is false for its
        // components and Awake does not run.
        if (parent->gameObject()->IsDestroyed()) {
            go->MarkDestroyed();
            go->transform_->MarkDestroyed();
        }
    } else {
        scene->roots_.push_back(go->transform_);
    }
    // A new object has no children and no component but its transform: what Refresh would
    // walk is that one component.
    if (!building) RefreshComponent(go->transform_);
    return go;
}

// Hands the component to the object and brings it up to date at once: on a live object, Awake and
// OnEnable run before this returns. While the object is still being built they wait for the
// Refresh that follows the building.
void Runtime::Attach(GameObject* go, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = go;
    go->components_.push_back(std::move(component));
    StructureChanged();
    if (DrivesLayout(c)) ++go->transform_->layoutDrivers_;
    // Only the rectangles below can read this one as their parent's: a childless object leaves
    // every cached size as it was.
    if (!go->transform_->children_.empty() && detail::ComponentCast<RectTransform>(c) != nullptr) {
        RectTransform::InvalidateSizes();
    }
    // Behaviours join the update lists before they have started; the update loops skip them until
    // Start has run. Appending during a loop is allowed, because those loops stop at the count
    // they began with.
    if (auto* b = c->behaviour_) {
        behaviours.push_back(b);
        updaters.push_back(b);
        fixedUpdaters.push_back(b);
    }
    go->transform_->MarkLayoutDirty();
    if (go->IsDestroyed()) {
        c->MarkDestroyed();
        return;
    }
    RefreshComponent(c);
}

// True while the object, one of its ancestors or its whole scene is still being built. ObjectLive
// folds the same test into its walk for active flags, so a change to one belongs in the other.
bool Runtime::Suppressed(const GameObject* go) const {
    for (const GameObject* g = go; g; g = g->Parent()) {
        if (g->building_) return true;
    }
    return go->scene_ && go->scene_ == buildingScene;
}

bool Runtime::ObjectLive(const GameObject* go) const {
    // Active in the hierarchy and not suppressed, in one walk to the root.
    for (const Transform* t = go->transform_; t != nullptr; t = t->parent_) {
        const GameObject* g = t->gameObject_;
        if (!g->activeSelf_ || g->building_) return false;
    }
    return !(go->scene_ && go->scene_ == buildingScene);
}

// Says whether the object side allows the component to run. The component's own enabled flag is
// not part of it; RefreshComponent tests that separately.
bool Runtime::LiveActive(const Component* c) const {
    const GameObject* go = c->gameObject_;
    return go && !c->IsDestroyed() && ObjectLive(go);
}

// Brings a whole subtree in line after a change of activity, parent or building state. Call it
// after the change is in place, since it reads the new state.
void Runtime::Refresh(GameObject* root) {
    StructureChanged();
    root->transform_->MarkLayoutDirty();
    // Under a dead root every component reads as not live, and one that never saw itself live
    // has nothing to do; once any hook has run, each component is refreshed in full.
    bool dead = !ObjectLive(root);
    std::vector<Component*> snapshot;
    for (GameObject* go : root->Hierarchy(true)) {
        snapshot.clear();
        // Components are copied out first because a hook may attach another one, which can
        // reallocate components_ under the loop. The newcomer is not missed: Attach refreshes it
        // itself.
        for (auto& c : go->components_) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            if (dead && !c->enabledState_ && !c->lastHierarchyActive_) continue;
            dead = false;
            RefreshComponent(c);
        }
    }
}

// Moves one component from its recorded state to its present one, in the order Awake, OnDisable,
// OnHierarchyActiveChanged, OnEnable. Each flag is set before its hook, so a nested refresh from
// inside the hook does not call it again. Deactivating an object gives OnDisable and then the
// hierarchy hook; switching off just the component gives OnDisable alone.
void Runtime::RefreshComponent(Component* c) {
    // Liveness walks to the root; it is read again only after a hook, which may change it.
    bool live = LiveActive(c);
    if (!c->awoken_ && live) {
        c->awoken_ = true;
        // The records go in before Awake, so that they are already in place while Awake and
        // whatever it calls are running.
        for (const auto& [type, instance] : c->registryRecords_) {
            SingletonRegistry::RegisterRaw(type, instance, c->Handle());
        }
        Guard("Awake", c, [&] { c->Awake(); });
        live = LiveActive(c);
    }
    if (c->enabledState_ && !(live && c->IsEnabledFlag())) {
        c->enabledState_ = false;
        StructureChanged();
        Guard("OnDisable", c, [&] { c->OnDisable(); });
        live = LiveActive(c);
    }
    // Keeps the value that is recorded and passed to the hook, as live is read again afterwards
    // and may differ.
    const bool active = live;
    if (active != c->lastHierarchyActive_ && (!active || c->awoken_)) {
        c->lastHierarchyActive_ = active;
        // Routines end when the object goes inactive. Disabling the component alone leaves live
        // true, does not come here, and lets its routines go on.
        if (!active) {
            if (auto* b = c->behaviour_) StopRoutinesOf(b);
        }
        Guard("OnHierarchyActiveChanged", c, [&] { c->OnHierarchyActiveChanged(active); });
        live = LiveActive(c);
    }
    if (!c->enabledState_ && c->awoken_ && live && c->IsEnabledFlag()) {
        c->enabledState_ = true;
        StructureChanged();
        // Start happens once in a lifetime. startQueued_ stops a second entry when the behaviour
        // is disabled and enabled again before RunStarts gets to it.
        if (auto* b = c->behaviour_; b && !b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue.push_back(b);
        }
        Guard("OnEnable", c, [&] { c->OnEnable(); });
    }
}

// Marks the object at once, so IsDestroyed is true on return, but leaves hooks and freeing to
// ProcessDestruction; pointers held by the current caller stay readable until then. Null or an
// already destroyed object is ignored. A positive delay goes through a timer instead, and nothing
// is marked until it fires.
void Runtime::Destroy(Object* object, double delay) {
    if (!object || object->IsDestroyed()) return;
    RequireMainThread("Destroy");
    if (delay > 0) {
        auto timer = std::make_shared<detail::TimerState>();
        // A weak handle, so a pending delayed destroy neither keeps the handle alive nor touches
        // an object that went away earlier.
        std::weak_ptr<detail::ObjectHandle> target = object->Handle();
        timer->fn = [target] {
            if (auto h = target.lock(); h && h->object) Runtime::Get().Destroy(h->object, 0);
        };
        Schedule(timer, delay);
        return;
    }
    StructureChanged();
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        go->transform_->MarkLayoutDirty();
        // The whole subtree is marked now, not just the root, so that descendants also read as
        // destroyed for the rest of the frame. Only the root is queued; the others are reached
        // through it.
        for (GameObject* g : go->Hierarchy(true)) {
            g->MarkDestroyed();
            for (auto& c : g->components_) c->MarkDestroyed();
        }
    } else if (dynamic_cast<Transform*>(object)) {
        log().error("a Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    } else {
        if (auto* c = dynamic_cast<Component*>(object); c && c->gameObject_) {
            c->gameObject_->transform_->MarkLayoutDirty();
        }
        object->MarkDestroyed();
    }
    pendingDestroy.push_back(object->Handle());
}

// Runs the closing hooks in the same order as a deactivation, then OnDestroy. Each depends on its
// flag: a component that never woke gets no OnDestroy, and one already disabled gets no second
// OnDisable.
void Runtime::FinalizeComponent(Component* c) {
    // A component can be reached twice: on its own and through a destroyed parent.
    if (c->finalized_) return;
    c->finalized_ = true;
    if (c->enabledState_) {
        c->enabledState_ = false;
        StructureChanged();
        Guard("OnDisable", c, [&] { c->OnDisable(); });
    }
    if (c->lastHierarchyActive_) {
        c->lastHierarchyActive_ = false;
        Guard("OnHierarchyActiveChanged", c, [&] { c->OnHierarchyActiveChanged(false); });
    }
    if (auto* b = c->behaviour_) {
        StopRoutinesOf(b);
        CancelTimersOf(b);
    }
    if (c->awoken_) Guard("OnDestroy", c, [&] { c->OnDestroy(); });
}

// Works in three phases: closing hooks for everything queued, removal of raw pointers from the
// shared lists, then detaching and freeing. The phases must not be mixed, because hooks may still
// read other doomed objects, and the list sweeps read IsDestroyed through pointers that freeing
// would leave dangling.
void Runtime::ProcessDestruction() {
    if (pendingDestroy.empty()) return;
    std::vector<Object*> doomed;
    std::unordered_set<Object*> seen;
    seen.reserve(pendingDestroy.size());
    // Hooks first; they may destroy more.
    while (!pendingDestroy.empty()) {
        // The queue is moved out before hooks run, so a Destroy from OnDestroy fills a fresh queue
        // and the outer loop takes it up in the same call.
        auto batch = std::move(pendingDestroy);
        pendingDestroy.clear();
        for (auto& handle : batch) {
            Object* object = handle->object;
            if (!object) continue;
            // An object is taken up once even if its handle was queued twice; a second entry in
            // doomed would be read after the first had freed a component.
            if (!seen.insert(object).second) continue;
            doomed.push_back(object);
            if (auto* go = dynamic_cast<GameObject*>(object)) {
                for (GameObject* g : go->Hierarchy(true)) {
                    std::vector<Component*> snapshot;
                    for (auto& c : g->components_) snapshot.push_back(c.get());
                    for (Component* c : snapshot) FinalizeComponent(c);
                }
            } else if (auto* c = dynamic_cast<Component*>(object)) {
                FinalizeComponent(c);
            }
        }
    }
    // Drop every reference to what is about to be freed, while it is still readable.
    std::erase_if(behaviours, [](Behaviour* b) { return b->IsDestroyed(); });
    std::erase_if(updaters, [](Behaviour* b) { return b->IsDestroyed(); });
    std::erase_if(fixedUpdaters, [](Behaviour* b) { return b->IsDestroyed(); });
    std::erase_if(startQueue, [](Behaviour* b) { return b->IsDestroyed(); });
    // Stopping destroys a suspended coroutine's frame while its host can still be read. The entry
    // itself stays in the list until RunRoutines sweeps it.
    for (auto& r : routines) {
        if (r->host && r->host->IsDestroyed()) {
            r->Stop();
            r->host = nullptr;
        }
    }
    // Detach the destroyed subtrees and components, then free them.
    StructureChanged();
    // Sibling lists lose their doomed members in one sweep each, not one erase per object.
    std::unordered_set<Scene*> touched;
    std::unordered_set<Transform*> parents;
    std::unordered_set<Scene*> rootLists;
    for (Object* object : doomed) {
        if (auto* go = dynamic_cast<GameObject*>(object)) {
            Transform* t = go->transform_;
            if (t->parent_) {
                // A destroyed parent is freed too, so its child list needs no repair.
                if (!t->parent_->IsDestroyed()) parents.insert(t->parent_);
            } else if (go->scene_) {
                rootLists.insert(go->scene_);
            }
            touched.insert(go->scene_);
        } else if (auto* c = dynamic_cast<Component*>(object)) {
            GameObject* go = c->gameObject_;
            if (go && !go->IsDestroyed()) {
                // The count is adjusted before the erase, because erasing the owning pointer frees
                // the component and c can no longer be inspected.
                if (DrivesLayout(c)) --go->transform_->layoutDrivers_;
                std::erase_if(go->components_, [c](auto& p) { return p.get() == c; });
                go->transform_->MarkLayoutDirty();
            }
        }
    }
    auto isDoomed = [&seen](Transform* t) { return seen.contains(t->gameObject()); };
    for (Transform* p : parents) {
        std::erase_if(p->children_, isDoomed);
        p->MarkLayoutDirty();
    }
    for (Scene* scene : rootLists) std::erase_if(scene->roots_, isDoomed);
    for (Scene* scene : touched) {
        // Move out first so destructors never see a half-erased vector.
        std::vector<std::unique_ptr<GameObject>> freed;
        auto& objs = scene->objects_;
        // Picks up every destroyed object in the scene, so descendants that were marked but not
        // queued are freed with their root. The stable partition keeps the survivors in their
        // order.
        auto keep = std::stable_partition(objs.begin(), objs.end(),
                                          [](auto& p) { return !p->IsDestroyed(); });
        std::move(keep, objs.end(), std::back_inserter(freed));
        objs.erase(keep, objs.end());
        freed.clear();
    }
    // Lookups cached by structure version must not keep what a destructor read meanwhile.
    StructureChanged();
}

// Moves a transform, with its subtree, under a new parent or to the roots when parent is null. The
// same parent again is a no-op that keeps the sibling order and calls no hooks; a new parent
// places the child last.
void Runtime::Reparent(Transform* child, Transform* parent, bool worldPositionStays) {
    if (parent == child->parent_) return;
    // Walks up from the new parent: meeting the child on the way means the move would close a
    // loop, and the walks to the root elsewhere would not end.
    for (Transform* p = parent; p; p = p->parent_) {
        if (p == child) {
            log().error("cannot parent {} under itself or its own child", child->name());
            return;
        }
    }
    GameObject* go = child->gameObject_;
    // The world pose has to be read before the parent changes, since afterwards the same calls
    // would answer for the new place.
    Vector3 worldPos = child->position();
    Quaternion worldRot = child->rotation();
    Vector3 worldScale = child->lossyScale();

    Scene* oldScene = go->scene_;
    StructureChanged();
    if (child->parent_) {
        std::erase(child->parent_->children_, child);
    } else if (oldScene) {
        std::erase(oldScene->roots_, child);
    }
    Scene* newScene = parent ? parent->gameObject()->scene_ : oldScene;
    if (child->parent_) child->parent_->MarkLayoutDirty();
    child->parent_ = parent;
    child->InvalidateWorld();
    child->MarkLayoutDirty();
    RectTransform::InvalidateSizes();
    if (parent) {
        parent->children_.push_back(child);
    } else {
        newScene->roots_.push_back(child);
    }
    // Objects are owned by their scene, so crossing scenes hands over the ownership of each object
    // in the subtree, not just of the moved root.
    if (newScene != oldScene) {
        for (GameObject* g : go->Hierarchy(true)) {
            auto& from = oldScene->objects_;
            auto it = std::find_if(from.begin(), from.end(), [g](auto& p) { return p.get() == g; });
            if (it != from.end()) {
                newScene->objects_.push_back(std::move(*it));
                from.erase(it);
            }
            g->scene_ = newScene;
        }
    }
    if (worldPositionStays) {
        child->SetPosition(worldPos);
        child->SetRotation(worldRot);
        Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent scaled 2 becomes local scale 3. On an axis where the
        // parent's scale is 0 the division has no answer and the world value is kept as the local
        // one.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        child->SetLocalScale(
            {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    for (GameObject* g : go->Hierarchy(true)) {
        std::vector<Component*> snapshot;
        for (auto& c : g->components_) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            Guard("OnTransformParentChanged", c, [&] { c->OnTransformParentChanged(); });
        }
    }
    // Joining a destroyed parent destroys the child as well, since the parent's memory is about to
    // go and would leave parent_ dangling.
    if (parent && parent->gameObject()->IsDestroyed() && !go->IsDestroyed()) {
        Destroy(go, 0);
    }
    Refresh(go);
}

// Builds an object with its hooks held back, so Awake and OnEnable run only after the builder has
// added and configured everything. A negative siblingIndex leaves the object last among its
// siblings.
GameObject* Runtime::Instantiate(const Object::Builder& builder, Transform* parent,
                                 int siblingIndex, std::string name) {
    GameObject* go = CreateObject(std::move(name), parent, true);
    if (siblingIndex >= 0) go->transform_->SetSiblingIndex(siblingIndex);
    try {
        if (builder) builder(*go);
    } catch (...) {
        // A throwing builder leaves a half-built object, which is queued for destruction before
        // the exception goes on to the caller. Its components have not woken, so they get no
        // OnDestroy.
        go->building_ = false;
        Destroy(go, 0);
        throw;
    }
    go->building_ = false;
    Refresh(go);
    return go;
}

// ---- scenes ----------------------------------------------------------------------------------

const Runtime::SceneEntry* Runtime::FindScene(int index) const {
    for (const auto& e : sceneRegistry) {
        if (e.index == index) return &e;
    }
    return nullptr;
}

const Runtime::SceneEntry* Runtime::FindScene(std::string_view name) const {
    for (const auto& e : sceneRegistry) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

// The scene is appended and owned by scenes, but not made active; the callers decide that.
Scene* Runtime::CreateEmptyScene(std::string name, int index) {
    scenes.push_back(std::make_unique<Scene>(std::move(name), index));
    return scenes.back().get();
}

SceneOperationHandle Runtime::RequestLoad(const SceneEntry* entry, LoadSceneMode mode,
                                          std::string what) {
    auto op = std::make_shared<SceneOperation>();
    // An unknown scene gives an operation that is both done and failed, not null, so code waiting
    // for done_ does not hang.
    if (!entry) {
        log().error("no scene {} is registered", what);
        op->done_ = true;
        op->failed_ = true;
        return op;
    }
    // The entry is copied into the request, because the load runs later and the registry may have
    // changed by then.
    sceneRequests.push_back(SceneRequest{SceneRequest::Kind::Load, *entry, {}, mode, op});
    return op;
}

Scene* Runtime::BuildScene(const SceneEntry& entry, LoadSceneMode mode) {
    Scene* scene = CreateEmptyScene(entry.name, entry.index);
    // An additive scene becomes active only when there is no active scene yet.
    if (mode == LoadSceneMode::Single || !activeScene) activeScene = scene;
    // The previous value is put back after the builder, so a scene built from inside another
    // builder does not end the outer one's building state.
    Scene* outer = buildingScene;
    buildingScene = scene;
    Guard("building scene", nullptr, [&] { entry.builder(*scene); });
    buildingScene = outer;
    // Hooks can now run for the first time and may add, remove or move roots, so the loop uses a
    // copy and skips roots that have left this scene meanwhile.
    auto roots = scene->roots_;
    for (Transform* root : roots) {
        if (root->gameObject()->scene_ == scene) Refresh(root->gameObject());
    }
    return scene;
}

// Destroys the roots and processes them while the scene still exists, since the hooks and the
// sweep in ProcessDestruction use it. Only then is the scene dropped. If it was the active one,
// the oldest remaining scene takes over.
void Runtime::UnloadScene(Scene* scene) {
    for (Transform* root : std::vector<Transform*>(scene->roots_)) Destroy(root->gameObject(), 0);
    ProcessDestruction();
    scene->loaded_ = false;
    // Copied out because the event is raised after the scene has been freed.
    std::string name = scene->name_;
    if (activeScene == scene) activeScene = nullptr;
    std::erase_if(scenes, [scene](auto& s) { return s.get() == scene; });
    if (!activeScene && !scenes.empty()) activeScene = scenes.front().get();
    if (!silent_) SceneManager::sceneUnloaded().Raise(name);
}

void Runtime::ProcessSceneRequests() {
    while (!sceneRequests.empty()) {
        // Requests made by hooks or event handlers during a batch land in the emptied list and are
        // served by the next round of the loop, still in this call.
        auto requests = std::move(sceneRequests);
        sceneRequests.clear();
        for (auto& request : requests) {
            if (request.kind == SceneRequest::Kind::Unload) {
                Scene* target = nullptr;
                for (auto& s : scenes) {
                    // There is no break, so among loaded scenes of the same name the one loaded
                    // last is unloaded.
                    if (s->name_ == request.unloadName) target = s.get();
                }
                if (target) {
                    UnloadScene(target);
                } else {
                    log().error("cannot unload scene {}: it is not loaded", request.unloadName);
                    request.op->failed_ = true;
                }
                request.op->done_ = true;
                continue;
            }
            if (request.mode == LoadSceneMode::Single) {
                while (!scenes.empty()) UnloadScene(scenes.back().get());
            }
            Scene* scene = BuildScene(request.entry, request.mode);
            request.op->scene_ = scene;
            request.op->done_ = true;
            SceneManager::sceneLoaded().Raise(scene, request.mode);
        }
        // Objects destroyed by the new scene's first hooks are freed here, before Step reaches the
        // render stage.
        ProcessDestruction();
    }
}

// ---- frame -----------------------------------------------------------------------------------

void Runtime::RunStage(FrameStage stage) {
    // Every entry registered when the stage begins runs, even one removed meanwhile; entries
    // added meanwhile wait for the next time. The copy is kept until the list changes.
    auto& snapshot = stageSnapshots[static_cast<int>(stage)];
    if (!snapshot) {
        snapshot = std::make_shared<const std::vector<StageEntry>>(stages[static_cast<int>(stage)]);
    }
    // A second reference keeps this list alive when an entry changes the stage and StagesChanged
    // drops the cached one in the middle of the loop.
    const std::shared_ptr<const std::vector<StageEntry>> running = snapshot;
    for (const auto& entry : *running) Guard("frame stage", nullptr, entry.fn);
}

// Must follow each edit of a stage's entries; otherwise RunStage goes on using its old copy.
void Runtime::StagesChanged(FrameStage stage) {
    stageSnapshots[static_cast<int>(stage)].reset();
}

void Runtime::RunStarts() {
    // Repeats until the queue stays empty, so a behaviour enabled from within another's Start is
    // started in the same pass.
    while (!startQueue.empty()) {
        auto queue = std::move(startQueue);
        startQueue.clear();
        for (Behaviour* b : queue) {
            b->startQueued_ = false;
            if (b->started_ || b->IsDestroyed()) continue;
            if (!b->enabledState_) continue;  // queued again when next enabled
            b->started_ = true;
            Guard("Start", b, [&] { b->Start(); });
        }
    }
}

// Runs as many fixed steps as Time says are due, perhaps none. Starts are run before each step, so
// a behaviour enabled during one step can take part in the next.
void Runtime::RunFixedSteps() {
    int steps = Time::FixedStepsDue();
    for (int i = 0; i < steps; ++i) {
        RunStarts();
        Time::FixedStep();
        detail::SetInFixedStep(true);
        PruneUpdaters();
        // The count is fixed so that behaviours attached during the step wait for the next one,
        // and indexing is used because attaching may reallocate the list.
        std::size_t n = fixedUpdaters.size();
        for (std::size_t k = 0; k < n; ++k) {
            Behaviour* b = fixedUpdaters[k];
            if (b->enabledState_ && b->started_ && !b->IsDestroyed()) {
                Guard("FixedUpdate", b, [&] { b->FixedUpdate(); });
            }
        }
        ++fixedStepCount;
        ResumeFixedWaiters();
        detail::SetInFixedStep(false);
    }
}

// Drops behaviours flagged as having nothing to do in an update. It is called just before the
// loops and not within them, since removing entries while they walk by index would skip some.
void Runtime::PruneUpdaters() {
    if (!updatersStale) return;
    updatersStale = false;
    std::erase_if(updaters, [](Behaviour* b) { return b->noUpdate_; });
    std::erase_if(fixedUpdaters, [](Behaviour* b) { return b->noFixedUpdate_; });
}

void Runtime::RunUpdate() {
    PruneUpdaters();
    std::size_t n = updaters.size();
    for (std::size_t k = 0; k < n; ++k) {
        Behaviour* b = updaters[k];
        if (b->enabledState_ && b->started_ && !b->IsDestroyed()) {
            Guard("Update", b, [&] { b->Update(); });
        }
    }
}

void Runtime::Step(double unscaledDelta) {
    // A nested frame would re-enter the queues and loops that are still in progress.
    if (inFrame) {
        log().error("a frame was started from inside a frame; ignored");
        return;
    }
    inFrame = true;
    Time::BeginFrame(unscaledDelta);
    RunStage(FrameStage::Input);
    MainThread::Drain();
    RunStarts();
    RunFixedSteps();
    // Behaviours enabled during the last fixed step get their Start here and so receive an Update
    // this frame. Those enabled during RunUpdate wait for the next frame's starts.
    RunStarts();
    RunUpdate();
    RunTimers();
    RunRoutines();
    RunStage(FrameStage::Tweens);
    RunStage(FrameStage::Animations);
    ProcessDestruction();
    ProcessSceneRequests();
    RunStage(FrameStage::Render);
    inFrame = false;
}

// Returns the runtime to its initial state. With runHooks false, clearing the three flags first
// makes FinalizeComponent find nothing to close, so components go without hooks, and silent_ holds
// back the unload event. The lists are cleared after the scenes, because teardown still uses them
// and may add to them.
void Runtime::Reset(bool runHooks) {
    StructureChanged();
    if (!runHooks) {
        for (auto& scene : scenes) {
            for (auto& go : scene->objects_) {
                for (auto& c : go->components_) {
                    c->awoken_ = false;
                    c->enabledState_ = false;
                    c->lastHierarchyActive_ = false;
                }
            }
        }
    }
    silent_ = !runHooks;
    while (!scenes.empty()) UnloadScene(scenes.back().get());
    silent_ = false;
    ProcessDestruction();
    // Stopping comes before clearing because a state may still be referenced elsewhere, which
    // would keep its coroutine frame alive.
    for (auto& r : routines) r->Stop();
    routines.clear();
    timers.clear();
    behaviours.clear();
    updaters.clear();
    fixedUpdaters.clear();
    updatersStale = false;
    startQueue.clear();
    pendingDestroy.clear();
    sceneRequests.clear();
    sceneRegistry.clear();
    templates.clear();
    for (auto& s : stages) s.clear();
    for (auto& s : stageSnapshots) s.reset();
    activeScene = nullptr;
    buildingScene = nullptr;
    paused = false;
    quitRequested = false;
    quitRaised = false;
    exitCode = 0;
    targetFrameRate = 60;
    vSyncCount = 0;
    fixedStepCount = 0;
    MainThread::Clear();
    SingletonRegistry::Clear();
    Time::ResetFrameClocks();
}

// ---- routines --------------------------------------------------------------------------------

std::shared_ptr<detail::RoutineState> Runtime::StartRoutine(
    Behaviour* host, Routine routine, const std::shared_ptr<detail::RoutineState>& parent) {
    // Starts a coroutine and runs it at once up to its first wait, so it may already be done on
    // return. Null comes back for an empty routine or a host that is missing, destroyed or
    // inactive.
    if (!routine) return nullptr;
    if (!host || host->IsDestroyed() || !host->gameObject() ||
        !host->gameObject()->activeInHierarchy()) {
        return nullptr;
    }
    auto state = std::make_shared<detail::RoutineState>();
    auto frame = routine.Release();
    // From here the state owns the frame, while the promise points back to the state without
    // owning it.
    frame.promise().state = state.get();
    state->frame = frame;
    state->host = host;
    state->hostHandle = host->Handle();
    state->parent = parent;
    routines.push_back(state);
    Resume(state);
    return state;
}

// Runs the coroutine until its next wait or its end. The old wait is cleared first, because the
// body sets the new one while it runs.
void Runtime::Resume(const std::shared_ptr<detail::RoutineState>& state) {
    if (state->stopped || state->done || !state->frame) return;
    state->wait = detail::RoutineState::Wait::None;
    state->predicate = nullptr;
    state->running = true;
    state->frame.resume();
    state->running = false;
    if (state->frame.done()) {
        state->done = true;
        state->DestroyFrame();
        auto parent = state->parent.lock();
        // With a parent waiting, the error is left in the child's state and not logged here.
        if (state->error && !parent) LogFailure("routine", state->host, state->error);
        // The awaiting routine goes on in the same frame, as if the child's steps were its own.
        if (parent && parent->child == state && parent->wait == detail::RoutineState::Wait::Child &&
            !parent->running) {
            // Skipped when the child ends during its very first run: the parent is then still
            // running inside await_suspend and simply carries on.
            Resume(parent);
        }
    } else if (state->stopped) {
        // The routine was stopped from within its own body. Stop could not destroy a running
        // frame, so it is done now that the frame is suspended.
        state->DestroyFrame();
    }
}

bool Runtime::Ready(detail::RoutineState& s) {
    using W = detail::RoutineState::Wait;
    // Holds back waits armed this frame: one armed in frame 10 carries 11, so it cannot resume
    // twice in frame 10.
    if (Time::frameCount() < s.notBeforeFrame) return false;
    switch (s.wait) {
        case W::None:
        case W::Frame:
            return true;
        case W::GameTime:
            return Time::time() >= s.until;
        case W::Realtime:
            return Time::realtimeSinceStartup() >= s.until;
        case W::Fixed:
            // Fixed waits are resumed by ResumeFixedWaiters and not by the per-frame pass.
            return false;
        case W::Task:
            return s.predicate && s.predicate();
        case W::Until:
        case W::While: {
            bool value = false;
            bool failed = false;
            try {
                value = s.predicate && s.predicate();
            } catch (...) {
                LogFailure("routine wait condition", s.host, std::current_exception());
                failed = true;
            }
            // A condition that threw ends the routine; otherwise it would be asked, and logged,
            // again each frame.
            if (failed) {
                s.Stop();
                return false;
            }
            // A missing predicate counts as false: Until then keeps waiting and While goes on at
            // once.
            return s.wait == W::Until ? value : !value;
        }
        case W::Child:
            // Mostly a finished child resumes its parent directly in Resume. A stopped child does
            // not, so the parent is released here.
            return !s.child || s.child->done || s.child->stopped;
    }
    return false;
}

void Runtime::RunRoutines() {
    // Routines started during the pass have already had their first run, so they are left for the
    // next frame.
    std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto state = routines[i];
        if (state->done || state->stopped) continue;
        Behaviour* host = state->host;
        // An inactive host ends its routines for good; activating it again does not bring them
        // back.
        if (!host || host->IsDestroyed() || !host->gameObject()->activeInHierarchy()) {
            state->Stop();
            continue;
        }
        if (Ready(*state)) Resume(state);
    }
    std::erase_if(routines, [](auto& r) { return r->done || r->stopped; });
}

void Runtime::ResumeFixedWaiters() {
    std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto state = routines[i];
        if (state->done || state->stopped) continue;
        // The strict comparison gives one resume per step. Armed at count 7, a routine resumes
        // once the count is 8; if it waits again it stores 8, and 8 > 8 holds it until the next
        // step.
        if (state->wait == detail::RoutineState::Wait::Fixed &&
            static_cast<double>(fixedStepCount) > state->until) {
            Resume(state);
        }
    }
}

// Stops entries but does not remove them, so it can be called from a routine while RunRoutines is
// walking the list.
void Runtime::StopRoutinesOf(const Behaviour* host) {
    for (auto& r : routines) {
        if (r->host == host && !r->done) r->Stop();
    }
}

// ---- timers ----------------------------------------------------------------------------------

double Runtime::Now(Timer::Clock clock) const {
    return clock == Timer::Clock::Game ? Time::time() : Time::unscaledTime();
}

// Arms a timer, or moves one that is already armed: listed keeps it from entering the list twice.
// A negative delay counts as 0. The rising order number decides between timers due at the same
// moment.
void Runtime::Schedule(const std::shared_ptr<detail::TimerState>& timer, double delay) {
    timer->due = Now(timer->clock) + std::max(0.0, delay);
    timer->pending = true;
    timer->order = ++timerOrder;
    if (!timer->listed) {
        timer->listed = true;
        timers.push_back(timer);
    }
}

void Runtime::RunTimers() {
    std::vector<std::shared_ptr<detail::TimerState>> due;
    for (auto& t : timers) {
        // Due timers are gathered first, since callbacks may schedule others and grow the list. A
        // newly scheduled timer waits for the next call, even with no delay.
        if (t->pending && Now(t->clock) >= t->due) due.push_back(t);
    }
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    for (auto& t : due) {
        if (!t->pending) continue;  // cancelled by an earlier one
        // A timer whose owner has been destroyed is dropped without being called.
        if (t->hasOwner && (!t->owner || t->owner->destroyed.load())) {
            t->pending = false;
            continue;
        }
        // The next due time is set before the callback, so the callback can cancel or reschedule
        // its own timer. With rate 0.5 and due 1.0, a call at 1.1 gives 1.5. A late call at 2.2
        // finds 1.5 already past and sets 2.7, so missed repeats are dropped, not caught up.
        if (t->rate > 0) {
            t->due += t->rate;
            if (t->due <= Now(t->clock)) t->due = Now(t->clock) + t->rate;
        } else {
            t->pending = false;
        }
        // Called through a copy, so the function stays intact if the callback changes the timer's
        // own fn.
        auto fn = t->fn;
        const Object* who = t->owner ? t->owner->object : nullptr;
        Guard(t->invoker ? "Invoke" : "timer", who, [&] { fn(); });
    }
    std::erase_if(timers, [](auto& t) {
        if (t->pending) return false;
        // Cleared as the entry leaves, so that Schedule can list the same timer again.
        t->listed = false;
        return true;
    });
}

// Cancelling just clears pending: RunTimers skips the timer even if it was already gathered as
// due, and sweeps it out at the end.
void Runtime::CancelTimersOf(const Behaviour* invoker) {
    for (auto& t : timers) {
        if (t->invoker == invoker) t->pending = false;
    }
}

// ---- detail entry points ---------------------------------------------------------------------

namespace detail {

RoutineState::~RoutineState() {
    DestroyFrame();
}

// Stops the awaited child too, and so on down the chain. A frame that is running cannot be
// destroyed under its own feet; Resume does it once the body suspends.
void RoutineState::Stop() {
    if (stopped || done) return;
    stopped = true;
    if (child) child->Stop();
    if (!running) DestroyFrame();
}

void RoutineState::DestroyFrame() {
    if (frame) {
        // The handle is emptied before the destroy, so destructors of the coroutine's locals that
        // lead back here find no frame and cannot destroy it twice.
        auto f = std::exchange(frame, {});
        f.destroy();
    }
}

std::shared_ptr<RoutineState> StartRoutine(Behaviour* host, Routine routine,
                                           const std::shared_ptr<RoutineState>& parent) {
    return Runtime::Get().StartRoutine(host, std::move(routine), parent);
}

// Records what the routine waits for and, by default, that it may not go on before the next frame.
void ArmFrameWait(RoutineState& state, RoutineState::Wait wait, double seconds) {
    state.wait = wait;
    state.notBeforeFrame = Time::frameCount() + 1;
    switch (wait) {
        case RoutineState::Wait::GameTime:
            state.until = Time::time() + seconds;
            break;
        case RoutineState::Wait::Realtime:
            state.until = Time::realtimeSinceStartup() + seconds;
            break;
        case RoutineState::Wait::Fixed:
            // Here until holds a step count, not a time. The frame limit is lifted because several
            // fixed steps can fall in one frame.
            state.until = static_cast<double>(Runtime::Get().fixedStepCount);
            state.notBeforeFrame = 0;
            break;
        default:
            break;
    }
}

int CurrentFrame() {
    return Time::frameCount();
}

std::shared_ptr<ObjectHandle> HandleOf(const Object* object) {
    return object->Handle();
}

}  // namespace detail

// Starts the awaited routine on the same host. Returning false lets the awaiting coroutine go on
// without suspending, which happens when the child could not start or has already ended in its
// first run.
bool Routine::promise_type::RoutineAwaiter::await_suspend(std::coroutine_handle<>) {
    auto& rt = Runtime::Get();
    const std::shared_ptr<detail::RoutineState> self = state->weak_from_this().lock();
    started = rt.StartRoutine(state->host, std::move(child), self);
    if (!started || started->done || started->stopped) return false;
    state->child = started;
    detail::ArmFrameWait(*state, detail::RoutineState::Wait::Child, 0);
    // Undoes the one-frame delay just set by ArmFrameWait, so that the parent can go on in the
    // same frame in which its child ends.
    state->notBeforeFrame = 0;
    return true;
}

}  // namespace engine
