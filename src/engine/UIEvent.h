#pragma once
// UIEvent: the listener list of a widget (a button's click, a toggle's value). Listeners can be
// added and removed at run time, also from inside a listener (the raise runs over a snapshot).
#include <functional>

#include "engine/Event.h"

namespace engine {

template <class... Args>
class UIEvent {
  public:
    EventToken AddListener(std::function<void(Args...)> fn) { return event_.Add(std::move(fn)); }
    EventToken AddListener(const Object* owner, std::function<void(Args...)> fn) {
        return event_.Add(owner, std::move(fn));
    }
    void RemoveListener(EventToken token) { event_.Remove(token); }
    void RemoveListeners(const Object* owner) { event_.RemoveAll(owner); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Raise(args...); }
    std::size_t listenerCount() const { return event_.Count(); }

  private:
    Event<Args...> event_;
};

}  // namespace engine
