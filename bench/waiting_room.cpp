// The waiting room's costs, each figure beside its target: a headless frame while a reward
// burst and a fee burst of 12 flyers each are in flight, and presence events (joins and leaves
// of a six-player room) through the hub's roster. Medians of several runs.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "backend/ApiTypes.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/MainThread.h"
#include "engine/RtlText.h"
#include "match/MatchMakerHandler.h"
#include "match/NakamaManager.h"
#include "testkit/Harness.h"
#include "ui/MoveSample.h"
#include "ui/MoveSampleMatchMake.h"

namespace {

using namespace forest;
using Clock = std::chrono::steady_clock;
using engine::GameObject;

// Flyers per burst; with a reward and a fee burst launched together, 24 are in flight.
constexpr int kFlyers = 12;
// An odd number, so the median is the true middle run.
constexpr int kRuns = 7;

// Works on its own copy and needs at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <class T>
T* Burst(const std::string& name, float rate) {
    // Builds one burst: an inactive root, its flyers as inactive children, and last the spawner of
    // type T. The root is switched on only when the flyers and the rate are in place, so the
    // spawner never becomes active half set up.
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    for (int i = 0; i < kFlyers; ++i) {
        GameObject* f = GameObject::Create(name + std::to_string(i), root->transform());
        // The flyers start in a row 0.2 apart, from x = 0 to x = 2.2.
        f->transform()->SetPosition({static_cast<float>(i) * 0.2f, -2, 0});
        f->AddComponent<engine::Image>();
        f->SetActive(false);
        // Chosen at compile time, as each spawner type goes with its own path component and the
        // fields set on one do not fit the other.
        if constexpr (std::is_same_v<T, MoveSample>) {
            f->AddComponent<Paths>()->gold = true;
        } else {
            auto* coin = f->AddComponent<PathsMatchMake>();
            coin->target = root->transform();
            coin->waypoints[2] = {0, 4, 0};
        }
    }
    auto* spawner = root->AddComponent<T>();
    spawner->rate = rate;
    root->SetActive(true);
    return spawner;
}

// Frames of 1/60 s from both launches until every flyer has landed (4 s), µs per frame.
void BurstFrame() {
    testkit::Harness harness(1.0 / 60.0);
    engine::Application::SetScreenSize(800, 600);
    GameObject::Create("coinBar")->SetTag(Paths::kCoinBar);
    auto* reward = Burst<MoveSample>("reward", 0.1f);
    auto* fee = Burst<MoveSampleMatchMake>("fee", 0.1f);
    // Two untimed frames let the new objects start before the first launch.
    harness.RunFrames(2);
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
        // Both bursts are launched again in each run, just before the clock starts, so the figure
        // covers the frames and not the launch calls.
        reward->StartParticle({0, -3, 0});
        fee->StartParticle();
        // At 1/60 s a frame, 240 frames are 4 s of game time, however fast they really run. That
        // is long enough for every flyer to land before the next run launches them again.
        constexpr int kFrames = 240;
        const auto t0 = Clock::now();
        harness.RunFrames(kFrames);
        runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
                       kFrames);
    }
    std::printf("frame with two bursts of %d flyers: %.1f us (target under 1000)\n", kFlyers,
                Median(runs));
}

// 1,000 presence events on a six-player room view: every join fills the lowest free slot and
// every third event a seated player leaves. µs per event, the main-thread work included.
void PresenceEvents() {
    testkit::Harness harness(1.0 / 60.0);
    auto* hub = GameObject::Create("hub")->AddComponent<NakamaManager>();
    // The hub's server calls are cleared and the two set below are answered from memory, so no
    // network time enters the figure.
    hub->server = {};
    hub->server.ownUserId = [] { return std::string("me"); };
    // Answers with one user whose names are the name asked for, already wrapped as a finished
    // result, so the caller has no reply to wait for.
    hub->server.users = [](std::string name) {
        backend::Users users;
        backend::User user;
        user.username = name;
        user.displayName = name;
        users.users.push_back(user);
        return engine::FromResult(std::optional<backend::Users>(users));
    };
    GameObject* object = GameObject::Create("room6");
    auto* view = object->AddComponent<MatchMakerHandler>();
    // The four lists are filled side by side, so entry i in each of them belongs to the same seat
    // and they must keep equal lengths.
    for (int i = 0; i < 5; ++i) {
        view->playerRomeName.emplace_back(
            GameObject::Create("name" + std::to_string(i), object->transform())
                ->AddComponent<engine::RtlText>());
        view->UserName.emplace_back();
        view->playerRomeImage.emplace_back();
        view->playerRomeAnimation.emplace_back();
    }
    hub->room = {nullptr, nullptr, view};
    hub->currentRoom = view;
    harness.RunFrames(2);

    constexpr int kEvents = 1000;
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
        std::vector<backend::MatchPresenceEvent> events;
        std::vector<backend::UserPresence> seated;
        // All events are built before the clock starts, so making their strings is not measured.
        for (int e = 0; e < kEvents; ++e) {
            backend::MatchPresenceEvent ev;
            ev.matchId = "m";
            // The pattern is two joins and then one leave: events 0 and 1 join, and event 2 takes
            // out the player from event 0, who has been seated longest. An event with nobody to
            // remove would be a join.
            if (e % 3 == 2 && !seated.empty()) {
                ev.leaves.push_back(seated.front());
                seated.erase(seated.begin());
            } else {
                // Run and event number make each name unique: event 15 of run 2 is `p2.15`, with
                // user id `id.p2.15`. No player is met twice, even across runs.
                const std::string n = "p" + std::to_string(r) + "." + std::to_string(e);
                backend::UserPresence p{.userId = "id." + n, .sessionId = "s." + n, .username = n};
                ev.joins.push_back(p);
                seated.push_back(p);
                if (seated.size() > 5) seated.erase(seated.begin());
            }
            events.push_back(std::move(ev));
        }
        const auto t0 = Clock::now();
        for (const auto& ev : events) hub->OnMatchPresence(ev);
        // One frame after all the events runs the work they left for the main thread. It is inside
        // the timed span, so each event carries a thousandth of it.
        harness.RunFrame();
        runs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() /
                       kEvents);
        // Empties the seats and the opponent list, so that each run starts from an empty room and
        // the runs can be compared.
        view->ResetSlots();
        hub->ConnectedOpponents.clear();
    }
    std::printf("presence event through the roster: %.2f us (target under 50)\n", Median(runs));
}

}  // namespace

int main() {
    BurstFrame();
    PresenceEvents();
    return 0;
}
