/*
 * Steps the four kinds of component in a fixed order with one shared frame time. Animators run
 * after plain animations, so where both write the same property the animator's value stands.
 */
#include "engine/AnimationSystem.h"

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

namespace {
template <class T>
void TickAll(float dt) {
    ComponentRegistry<T>::ForEach([dt](T* c) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) return;
        // Caught per component, so one that throws is logged and the others still advance this
        // frame.
        try {
            c->Tick(dt);
        } catch (const std::exception& e) {
            log().error("{} on {} failed: {}", typeid(T).name(), c->name(), e.what());
        } catch (...) {
            log().error("{} on {} failed", typeid(T).name(), c->name());
        }
    });
}
}  // namespace

void AnimationSystem::Update() {
    const auto dt = static_cast<float>(Time::deltaTime());
    TickAll<Animation>(dt);
    TickAll<Animator>(dt);
    TickAll<ParticleSystem>(dt);
    TickAll<AudioSource>(dt);
}

}  // namespace engine
