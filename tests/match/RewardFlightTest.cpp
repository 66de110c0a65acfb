// The reward flight (to the coin, ticket and event bars) and the waiting room's fee flight, on
// the virtual clock.
#include "ui/MoveSample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/CurancyManager.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "testkit/Harness.h"
#include "ui/MoveSampleMatchMake.h"

namespace forest {
namespace {

// Step of the virtual clock in seconds; both fixtures hand it to their harness.
constexpr double kFrame = 0.01;
// State is sampled after whole frames, so an event can be noted slightly later than it was due.
// Two frames, 0.02 s, is the slack the schedule checks allow.
constexpr double kLag = 2 * kFrame;

using engine::GameObject;
using engine::Vector3;

// Per flyer: when it went on, when it was last seen invisible after being visible, and where
// it stood then.
struct Track {
    // Times count from the launch, so -1 can't be mistaken for a real stamp and stands for "not
    // yet".
    double on = -1;
    double hidden = -1;
    double stopped = -1;  // first frame at its final place
    bool seenVisible = false;
    Vector3 last{};
};

// Samples the flyers from outside after each frame, so the schedule is checked by what a player
// would see and not by the flight's own timers.
class FlightClock {
  public:
    explicit FlightClock(testkit::Harness& h) : h_(h) {}
    // Runs `seconds` of frames, noting each watched object's changes; t0 is the launch.
    void Run(double seconds, const std::vector<GameObject*>& objects, double t0,
             const std::function<void(double)>& perFrame = {}) {
        // tracks[i] belongs to objects[i], so the order of the list passed in is the order the
        // tests index by.
        tracks.resize(objects.size());
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end) {
            h_.RunFrame();
            const double t = engine::Time::time() - t0;
            for (std::size_t i = 0; i < objects.size(); ++i) {
                Track& k = tracks[i];
                GameObject* o = objects[i];
                // Stamped once: a flyer switched off and on again keeps its first time.
                if (k.on < 0 && o->activeSelf()) k.on = t;
                const float alpha = o->GetComponent<engine::Image>()->alpha();
                if (k.on >= 0 && alpha > 0.5f) k.seenVisible = true;
                // Needs an earlier visible frame, since a flyer that is still transparent when it
                // goes on would otherwise count as hidden at once.
                if (k.seenVisible && k.hidden < 0 && alpha <= 0) k.hidden = t;
                const Vector3 p = o->transform()->position();
                // Movement cancels an earlier stop, so a pause on the way leaves no trace and the
                // stamp that remains is the first still frame after the last movement.
                if (k.on >= 0 && (p - k.last).magnitude() > 1e-5f) k.stopped = -1;
                if (k.on >= 0 && k.stopped < 0 && (p - k.last).magnitude() <= 1e-5f &&
                    k.seenVisible)
                    k.stopped = t;
                // Updated for inactive flyers too, so the first frame after going on is compared
                // with the frame before it and not with the origin.
                k.last = p;
            }
            // Runs after all tracks are updated, with the same t, so what the callback notes can
            // be compared with the tracks directly.
            if (perFrame) perFrame(t);
        }
    }
    std::vector<Track> tracks;

  private:
    testkit::Harness& h_;
};

// Left inactive so that the switch to active, which Track::on records, is the burst's doing. The
// Image is needed because FlightClock reads its alpha without a null check.
GameObject* Flyer(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->AddComponent<engine::Image>();
    o->SetActive(false);
    return o;
}

// The tag doubles as the object's name; the kind test finds the bar again by that tag.
GameObject* Bar(const char* tag, Vector3 at) {
    GameObject* bar = GameObject::Create(tag);
    bar->SetTag(tag);
    bar->transform()->SetPosition(at);
    return bar;
}

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    return clip;
}

// Sets up a wallet with a shine animation and three bars at different places, so the place where a
// flyer ends tells which bar it chose.
class RewardFlightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed makes the random parts of a flight the same on each run.
        engine::Random::Seed(7);
        wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
        auto* shine = GameObject::Create("coinShine")->AddComponent<engine::Animation>();
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "shine";
        shine->AddClip(clip);
        shine->defaultClip = "shine";
        // Shines() counts the entries of this animation's play log, so a play at start-up would
        // spoil the count.
        shine->playAutomatically = false;
        wallet->animGold = shine;
        coinBar = Bar(Paths::kCoinBar, {4, 6, 0});
        ticketBar = Bar(Paths::kTicketBar, {-4, 6, 0});
        eventBar = Bar(Paths::kEventBar, {0, 7, 0});
        // Has no flyers under it; EmptyBurstOnlySounds launches this one, the other tests build
        // their own through Burst().
        spawner = GameObject::Create("burst")->AddComponent<MoveSample>();
        spawner->rate = 0.1f;
        h.RunFrame();
    }
    // Flyers made after the spawner came alive are not in its list: the burst is rebuilt.
    MoveSample* Burst(int flyers, bool gold, bool item) {
        GameObject* root = GameObject::Create("burst" + std::to_string(++bursts));
        // The root stays inactive until the flyers and the MoveSample are in place, so that the
        // component comes alive with its children already there. Activating earlier would leave
        // _obj without them.
        root->SetActive(false);
        for (int i = 0; i < flyers; ++i) {
            auto* f = Flyer(root, "flyer" + std::to_string(i))->AddComponent<Paths>();
            f->gold = gold;
            f->item = item;
            // Flyers pile up over several calls; a test that builds more than one burst clears the
            // list first so that objects[0] is the newest.
            objects.push_back(f->gameObject());
        }
        auto* burst = root->AddComponent<MoveSample>();
        burst->rate = 0.1f;
        root->SetActive(true);
        return burst;
    }
    // A running total for the fixture's life, so a test with several bursts must compare before
    // and after.
    int Shines() const { return static_cast<int>(wallet->animGold->playLog().size()); }

    testkit::Harness h{kFrame};
    CurancyManager* wallet = nullptr;
    GameObject* coinBar = nullptr;
    GameObject* ticketBar = nullptr;
    GameObject* eventBar = nullptr;
    MoveSample* spawner = nullptr;
    std::vector<GameObject*> objects;
    int bursts = 0;
};

// Flyer i goes on at 0.5 + 0.1 * i, stops a second later and is transparent 0.05 s after that. For
// i = 3 that is on at 0.8, stopped at 1.8 and hidden at 1.85.
TEST_F(RewardFlightTest, FiveFlyersOnTheirScheduleToTheCoinBar) {
    MoveSample* burst = Burst(5, true, false);
    ASSERT_EQ(burst->_obj.size(), 5u);
    // Read before the launch with no frame in between, so all times count from the call itself.
    const double t0 = engine::Time::time();
    burst->StartParticle({1, -2, 0});
    EXPECT_EQ(burst->transform()->position(), (Vector3{1, -2, 0}));
    FlightClock clock(h);
    std::vector<double> shines;
    // Turns the growing play count into times. The inner loop adds one stamp per new play, so two
    // plays in one frame give two entries.
    clock.Run(2.5, objects, t0, [&](double t) {
        while (static_cast<int>(shines.size()) < Shines()) shines.push_back(t);
    });
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const double on = 0.5 + 0.1 * static_cast<double>(i);
        EXPECT_NEAR(clock.tracks[i].on, on, kLag);
        EXPECT_NEAR(clock.tracks[i].hidden, on + 1.05, kLag);
        EXPECT_NEAR(clock.tracks[i].stopped, on + 1.0, kLag);
        const Vector3 end = objects[i]->transform()->position();
        EXPECT_NEAR((end - coinBar->transform()->position()).magnitude(), 0, 1e-3);
    }
    ASSERT_EQ(shines.size(), 5u);
    // The last flyer goes on at 0.9 and is hidden 1.05 s later, at 1.95; the last shine is due at
    // that same moment.
    EXPECT_NEAR(shines.back(), 1.95, kLag);
}

// Gold wins over item when both flags are set, and neither flag means a ticket.
TEST_F(RewardFlightTest, KindPicksTheBarAndOnlyCoinsShine) {
    struct Case {
        const char* name;
        bool gold, item;
        const char* bar;
        bool shines;
    };
    const Case cases[] = {
        {.name = "coin", .gold = true, .item = false, .bar = Paths::kCoinBar, .shines = true},
        {.name = "both flags", .gold = true, .item = true, .bar = Paths::kCoinBar, .shines = true},
        {.name = "item", .gold = false, .item = true, .bar = Paths::kEventBar, .shines = false},
        {.name = "ticket", .gold = false, .item = false, .bar = Paths::kTicketBar, .shines = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objects.clear();
        MoveSample* burst = Burst(1, c.gold, c.item);
        const int before = Shines();
        burst->StartParticle({0, 0, 0});
        // One flyer is done at 0.5 + 1.05 = 1.55 s, so two seconds cover the whole flight and its
        // shine.
        h.RunFor(2);
        const Vector3 bar = GameObject::FindWithTag(c.bar)->transform()->position();
        EXPECT_NEAR((objects[0]->transform()->position() - bar).magnitude(), 0, 1e-3);
        EXPECT_EQ(Shines() - before, c.shines ? 1 : 0);
    }
}

// The middle point takes its x from the bar and its y from the start. With the bar at x = -4 and
// the start at y = -3, x lies in -4.5 to -3.5 and y in -2.5 to -1.5, while z stays the start's 1.
TEST_F(RewardFlightTest, MiddleWaypointsNearTheBarAndDiffering) {
    MoveSample* burst = Burst(5, false, false);
    burst->StartParticle({2, -3, 1});
    // The fifth flyer goes on at 0.9, so by now all five have been launched.
    h.RunFor(1.0);
    const Vector3 bar = ticketBar->transform()->position();
    std::vector<Vector3> middles;
    for (auto& ref : burst->_obj) {
        const Paths& f = *ref;
        ASSERT_EQ(f.waypoints.size(), 3u);
        EXPECT_EQ(f.waypoints[0], (Vector3{2, -3, 1}));
        EXPECT_EQ(f.waypoints[2], bar);
        const Vector3 m = f.waypoints[1];
        EXPECT_LE(std::abs(m.x - bar.x), 0.5f);
        EXPECT_LE(std::abs(m.y - (-3 + 1)), 0.5f);
        EXPECT_EQ(m.z, 1);
        // Compares with the middles gathered so far, which covers each pair once.
        for (const Vector3& other : middles) EXPECT_NE(m, other);
        middles.push_back(m);
    }
}

TEST_F(RewardFlightTest, EmptyBurstOnlySounds) {
    auto* sound = spawner->gameObject()->AddComponent<engine::AudioSource>();
    sound->clip = Clip("reward");
    spawner->audio = sound;
    // The log is shared by all audio sources, so older entries must go before the count of one
    // means anything.
    engine::AudioSource::ClearLog();
    spawner->StartParticle({0, 0, 0});
    h.RunFor(2);
    ASSERT_EQ(engine::AudioSource::playLog().size(), 1u);
    EXPECT_EQ(engine::AudioSource::playLog()[0].clip, "reward");
    EXPECT_EQ(Shines(), 0);
}

// Switching the burst off in flight must put the flyer back at its launch place, transparent, and
// cancel the landing and its shine.
TEST_F(RewardFlightTest, SwitchedOffFlyerStopsItsFlight) {
    MoveSample* burst = Burst(1, true, false);
    burst->StartParticle({0, 0, 0});
    h.RunFor(0.8);  // mid-flight
    GameObject* flyer = objects[0];
    ASSERT_TRUE(flyer->activeSelf());
    burst->gameObject()->SetActive(false);
    // activeSelf is the flyer's own flag, so this shows that the flyer itself was switched off and
    // not just hidden by its inactive parent.
    EXPECT_FALSE(flyer->activeSelf());
    EXPECT_EQ(flyer->GetComponent<engine::Image>()->alpha(), 0);
    const Vector3 home = flyer->transform()->position();
    EXPECT_EQ(home, burst->_obj[0]->waypoints[0]);
    // Takes the clock to 2.3 s, well past the 1.55 s at which the flight would have ended, so a
    // flight still running would show up as movement or a shine.
    h.RunFor(1.5);
    EXPECT_EQ(flyer->transform()->position(), home);
    EXPECT_EQ(Shines(), 0);
}

// Here each coin has its own start, passes the target as its middle point and ends at a preset
// last waypoint.
class FeeFlightTest : public ::testing::Test {
  protected:
    MoveSampleMatchMake* Burst(int coins) {
        GameObject* root = GameObject::Create("fee");
        root->SetActive(false);
        target = GameObject::Create("feeTarget");
        target->transform()->SetPosition({0, 3, 0});
        for (int i = 0; i < coins; ++i) {
            GameObject* o = Flyer(root, "coin" + std::to_string(i));
            // Different x values give each coin its own first place, which the tests check as
            // waypoints[0].
            o->transform()->SetPosition({static_cast<float>(i), -1, 0});
            auto* c = o->AddComponent<PathsMatchMake>();
            c->target = target->transform();
            // Set away from the target at {0, 3, 0}, so that passing the target and ending the
            // flight can be told apart.
            c->waypoints[2] = {5, 5, 0};
            objects.push_back(o);
        }
        auto* burst = root->AddComponent<MoveSampleMatchMake>();
        burst->rate = 0.2f;
        root->SetActive(true);
        return burst;
    }

    testkit::Harness h{kFrame};
    GameObject* target = nullptr;
    std::vector<GameObject*> objects;
};

// A coin turns transparent 1.3 s after going on but moves for another second. The last coin goes
// on at 1.6, is hidden at 2.9 and stops at 3.9, inside the 4.5 s run.
TEST_F(FeeFlightTest, FourCoinsOnHiddenAndLandedOnSchedule) {
    // A wallet with a shine exists just so the test can show that the fee flight leaves both
    // untouched.
    auto* wallet = GameObject::Create("wallet")->AddComponent<CurancyManager>();
    auto* shine = wallet->gameObject()->AddComponent<engine::Animation>();
    wallet->animGold = shine;
    MoveSampleMatchMake* burst = Burst(4);
    h.RunFrame();
    const double t0 = engine::Time::time();
    burst->StartParticle();
    FlightClock clock(h);
    clock.Run(4.5, objects, t0);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const double on = 1.0 + 0.2 * static_cast<double>(i);
        EXPECT_NEAR(clock.tracks[i].on, on, kLag);
        EXPECT_NEAR(clock.tracks[i].hidden, on + 1.3, kLag);
        EXPECT_NEAR(clock.tracks[i].stopped, on + 2.3, kLag);
        const PathsMatchMake& c = *burst->_obj[i];
        EXPECT_EQ(c.waypoints[0], (Vector3{static_cast<float>(i), -1, 0}));
        EXPECT_EQ(c.waypoints[1], (Vector3{0, 3, 0}));
        EXPECT_EQ(objects[i]->transform()->position(), (Vector3{5, 5, 0}));
    }
    EXPECT_TRUE(shine->playLog().empty());
    EXPECT_EQ(wallet->coin, 0);
}

// The first flight leaves the coin at {5, 5, 0}; the second must start from the place it had
// before any flight, not from there.
TEST_F(FeeFlightTest, EveryFlightStartsAtTheCoinsFirstPlace) {
    MoveSampleMatchMake* burst = Burst(1);
    burst->StartParticle();
    h.RunFor(4);
    ASSERT_EQ(objects[0]->transform()->position(), (Vector3{5, 5, 0}));
    burst->StartParticle();
    // No frame has run since the launch, so the call itself must move the coin back and make it
    // transparent.
    EXPECT_EQ(objects[0]->transform()->position(), (Vector3{0, -1, 0}));
    EXPECT_EQ(objects[0]->GetComponent<engine::Image>()->alpha(), 0);
    // Just past the 1.0 s delay: the coin is on but has not yet left its first place.
    h.RunFor(1.05);
    EXPECT_TRUE(objects[0]->activeSelf());
    EXPECT_EQ(objects[0]->transform()->position(), (Vector3{0, -1, 0}));
}

}  // namespace
}  // namespace forest
