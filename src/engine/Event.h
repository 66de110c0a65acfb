#pragma once
// Event<Args...>: a multicast event. Subscribers may be added twice (and then run twice),
// removed by token, by (object, member) or all of an owner at once, and raised from any thread;
// a raise runs over a snapshot of the subscribers, and a subscriber that throws is logged
// without stopping the others.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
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
// One address per member function: what tells two members of one object apart.
template <auto Member>
inline constexpr char kMemberKey = 0;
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
        return AddEntry(owner, nullptr, std::move(handler));
    }
    // Subscribes a member function of `object`: `Add<&T::OnChanged>(this)`.
    template <auto Member, class T>
    EventToken Add(T* object) {
        return AddEntry(object, &detail::kMemberKey<Member>,
                        [object](Args... args) { std::invoke(Member, object, args...); });
    }
    EventToken operator+=(Handler handler) { return Add(std::move(handler)); }

    void Remove(EventToken token) {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.id == token.id; });
        if (it != entries_.end()) entries_.erase(it);
    }
    // Removes one subscription of that member of `object`, the last added, as an unsubscribe
    // of a delegate does; a member added twice stays subscribed once.
    template <auto Member, class T>
    void Remove(T* object) {
        const Object* owner = object;
        std::lock_guard lock(mutex_);
        auto it = std::find_if(entries_.rbegin(), entries_.rend(), [&](const Entry& e) {
            return e.owner == owner && e.member == &detail::kMemberKey<Member>;
        });
        if (it != entries_.rend()) entries_.erase(std::next(it).base());
    }
    // Every subscription of `owner`, whatever its member: for an object going away.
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
        const void* member;  // set for subscriptions by (object, member)
        std::shared_ptr<Handler> handler;
    };
    EventToken AddEntry(const Object* owner, const void* member, Handler handler) {
        EventToken token{detail::NextEventToken()};
        std::lock_guard lock(mutex_);
        entries_.push_back(
            Entry{token.id, owner, member, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace engine
