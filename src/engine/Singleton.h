#pragma once
// Scene-singleton base of the game's managers: Instance() returns the first live object of type T
// in the loaded scene and never creates one.
// Thread-safety: Instance() may be called from any thread (it only reads the engine's table); the
// object it returns is touched on the main thread only.
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/SingletonRegistry.h"

namespace engine {

template <class T>
class Singleton : public Behaviour {
  public:
    // The engine records this object right before its first Awake, whether or not a derived class
    // replaces the creation step below. Recorded as the base: T is not constructed yet here.
    Singleton() { SingletonRegistry::RecordAtAwake<Singleton<T>>(this); }

    static T* Instance() { return static_cast<T*>(SingletonRegistry::Find<Singleton<T>>()); }

  protected:
    // Creation step: a second object of the same type removes its whole scene object.
    void Awake() override {
        if (Instance() != this) Object::Destroy(gameObject());
    }
    // Destruction step: the table forgets a destroyed object by itself, so there is nothing to
    // clear; derived classes that replace this keep the same behaviour.
    void OnDestroy() override {}
};

}  // namespace engine
