/*
 * Checks the subscription rules of Event: handlers run in the order they were added, duplicates
 * count separately, and removal works by token, by owner or by owner and member. Handlers append
 * to a journal, so each comparison covers order as well as number. The later tests change the
 * subscriber list while it is in use, from inside a handler and from several threads.
 */
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "testkit/Harness.h"

using namespace engine;
using enginetest::Journal;
using enginetest::LogCapture;

namespace {

TEST(Events, DuplicatesAndRemoval) {
    testkit::Harness h;
    Event<int> changed;
    Journal j;
    // Builds a new handler that writes its label and the raised value, such as "a1". Two handlers
    // with the same label differ only by their tokens.
    auto note = [&](const char* who) {
        return [&j, who](int v) { j.push_back(who + std::to_string(v)); };
    };
    // Only this token is kept; it identifies one of the two equal subscriptions.
    EventToken first = changed.Add(note("a"));
    changed.Add(note("a"));  // the same handler twice runs twice
    GameObject* owner = GameObject::Create("owner");
    changed.Add(owner, note("o"));
    changed.Add(owner, note("o"));
    EXPECT_EQ(changed.Count(), 4u);

    changed.Raise(1);
    EXPECT_EQ(j, (Journal{"a1", "a1", "o1", "o1"}));

    j.clear();
    changed.Remove(first);
    changed.Remove(first);  // already gone: no effect on the duplicate
    changed.Raise(2);
    EXPECT_EQ(j, (Journal{"a2", "o2", "o2"}));

    j.clear();
    // Takes both handlers of the owner at once; the remaining "a" was added without an owner and
    // stays.
    changed.RemoveAll(owner);
    changed.Raise(3);
    EXPECT_EQ(j, (Journal{"a3"}));

    changed.Clear();
    EXPECT_EQ(changed.Count(), 0u);
}

// A subscriber with two members on one event, to tell removal by (object, member) apart.
class Listener : public Behaviour {
  public:
    Journal* journal = nullptr;
    void Moved(int v) { journal->push_back("moved" + std::to_string(v)); }
    void Stopped(int v) { journal->push_back("stopped" + std::to_string(v)); }
};

// Removal by object and member matches on both: the other member, the other object and the lambda
// stay, even though the lambda shares the owner.
TEST(Events, RemovingByObjectAndMemberRemovesTheLastAddedMatchOnly) {
    testkit::Harness h;
    Event<int> changed;
    Journal j;
    auto* listener = GameObject::Create("listener")->AddComponent<Listener>();
    auto* other = GameObject::Create("other")->AddComponent<Listener>();
    listener->journal = other->journal = &j;

    changed.Add<&Listener::Moved>(listener);
    changed.Add<&Listener::Stopped>(listener);
    changed.Add<&Listener::Moved>(listener);
    changed.Add<&Listener::Moved>(other);
    changed.Add(listener, [&j](int v) { j.push_back("lambda" + std::to_string(v)); });

    // One removal takes the later "moved" of listener: the earlier one still runs first.
    changed.Remove<&Listener::Moved>(listener);
    // The later "moved" sat behind "stopped", so the surviving order shows which of the two was
    // taken.
    changed.Raise(1);
    EXPECT_EQ(j, (Journal{"moved1", "stopped1", "moved1", "lambda1"}));

    j.clear();
    changed.Remove<&Listener::Moved>(listener);
    changed.Remove<&Listener::Moved>(listener);  // none left: no effect on the others
    changed.Raise(2);
    EXPECT_EQ(j, (Journal{"stopped2", "moved2", "lambda2"}));

    // Removing every subscription of an object leaves the other object's.
    j.clear();
    // Owner removal covers member handlers and lambdas alike, here "stopped" and the lambda.
    changed.RemoveAll(listener);
    changed.Raise(3);
    EXPECT_EQ(j, (Journal{"moved3"}));
}

TEST(Events, RaiseRunsOverASnapshot) {
    Event<> fired;
    Journal j;
    // Declared ahead of the first handler, which captures it by reference, and filled in before
    // the event is raised.
    EventToken second;
    fired.Add([&] {
        j.push_back("first");
        fired.Remove(second);                            // still runs in this raise
        fired.Add([&] { j.push_back("added later"); });  // runs from the next raise
    });
    second = fired.Add([&] { j.push_back("second"); });
    fired.Raise();
    EXPECT_EQ(j, (Journal{"first", "second"}));
    j.clear();
    fired.Raise();
    EXPECT_EQ(j, (Journal{"first", "added later"}));
}

// An exception from one subscriber must neither reach the caller of Raise nor keep later
// subscribers from running; its text ends up in the log.
TEST(Events, ThrowingSubscriberIsLoggedAndOthersRun) {
    LogCapture logs;
    Event<std::string> said;
    int heard = 0;
    said.Add([](const std::string&) { throw std::runtime_error("listener broke"); });
    said.Add([&](const std::string&) { ++heard; });
    said.Raise("hi");
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(logs.Contains("event listener failed: listener broke"));
}

// 4 threads raise 200 times each, so the counting handler must run exactly 800 times. The handlers
// added in between do nothing, so it does not matter which raises see them.
TEST(Events, RaiseAndSubscribeFromManyThreads) {
    Event<int> ticks;
    // Atomic because the handler can run on several threads at once.
    std::atomic<int> total{0};
    ticks.Add([&](int v) { total += v; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                ticks.Raise(1);
                EventToken token = ticks.Add([](int) {});
                ticks.Remove(token);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(total.load(), 800);
    // Each thread removed what it added, which leaves the counting handler.
    EXPECT_EQ(ticks.Count(), 1u);
}

}  // namespace
