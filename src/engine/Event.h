#pragma once
// Event<Args...>: a multicast event. Subscribers may be added twice (and then run twice),
// removed by token or by owner, and raised from any thread; a raise runs over a snapshot of the
// subscribers, and a subscriber that throws is logged without stopping the others.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class Object;

struct EventToken {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const EventToken&) const = default;
};

namespace detail {
std::uint64_t NextEventToken();
void LogListenerFailure(std::exception_ptr error);
}  // namespace detail

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) { return Add(nullptr, std::move(handler)); }
    EventToken Add(const Object* owner, Handler handler) {
        EventToken token{detail::NextEventToken()};
        std::lock_guard lock(mutex_);
        entries_.push_back(Entry{token.id, owner, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(EventToken token) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.id == token.id; });
        if (it != entries_.end()) entries_.erase(it);
    }
    void RemoveAll(const Object* owner) {
        if (!owner) return;
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        entries_.clear();
    }
    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot.reserve(entries_.size());
            for (const auto& e : entries_) snapshot.push_back(e.handler);
        }
        for (const auto& handler : snapshot) {
            try {
                (*handler)(args...);
            } catch (...) {
                detail::LogListenerFailure(std::current_exception());
            }
        }
    }
    void operator()(Args... args) const { Raise(args...); }

  private:
    struct Entry {
        std::uint64_t id;
        const Object* owner;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace engine
