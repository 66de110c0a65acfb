#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as false once the target has
// been destroyed (from the moment Destroy is called), and dereferencing it then throws
// MissingReference.
#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object;

class MissingReference : public std::runtime_error {
  public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

namespace detail {
// Shared by an object and every handle to it. `destroyed` turns true at Destroy; `object` is
// cleared when the memory is released at the end of the frame.
struct ObjectHandle {
    std::uint64_t id = 0;
    std::atomic<bool> destroyed{false};
    Object* object = nullptr;  // main thread only
};
std::shared_ptr<detail::ObjectHandle> HandleOf(const Object* object);
}  // namespace detail

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), handle_(target ? detail::HandleOf(target) : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : target_(other.TryGet()), handle_(other.Handle()) {}

    // True while the target exists and has not been destroyed.
    explicit operator bool() const {
        return handle_ && !handle_->destroyed.load(std::memory_order_acquire);
    }
    bool IsAlive() const { return static_cast<bool>(*this); }

    T* Get() const {
        if (!*this) {
            throw MissingReference(handle_ ? "the referenced object has been destroyed"
                                           : "the reference was never assigned");
        }
        return target_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    // The target, or nullptr when dead; never throws.
    T* TryGet() const { return *this ? target_ : nullptr; }

    void Reset() {
        target_ = nullptr;
        handle_.reset();
    }
    std::uint64_t Id() const { return handle_ ? handle_->id : 0; }
    const std::shared_ptr<detail::ObjectHandle>& Handle() const { return handle_; }

    // Same target (dead or alive); a dead Ref equals nullptr.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Id() == other.Id();
    }
    bool operator==(std::nullptr_t) const { return !*this; }

  private:
    T* target_ = nullptr;
    std::shared_ptr<detail::ObjectHandle> handle_;
};

}  // namespace engine
