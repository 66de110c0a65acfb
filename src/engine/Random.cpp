#include "engine/Random.h"

#include <mutex>
#include <random>

namespace engine {

namespace {

class MersenneSource : public RandomSource {
  public:
    explicit MersenneSource(std::uint32_t seed) : engine_(seed) {}
    int NextInt(int min, int maxExclusive) override {
        return std::uniform_int_distribution<int>(min, maxExclusive - 1)(engine_);
    }
    float NextFloat(float min, float max) override {
        // Draw on a closed grid so that both ends are reachable.
        constexpr std::uint32_t kSteps = 1u << 24;
        const auto step = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(engine_);
        const float t = static_cast<float>(step) / static_cast<float>(kSteps);
        return min + (max - min) * t;
    }

  private:
    std::mt19937 engine_;
};

struct State {
    std::mutex mutex;
    std::shared_ptr<RandomSource> builtIn =
        std::make_shared<MersenneSource>(std::random_device{}());
    std::shared_ptr<RandomSource> injected;

    RandomSource& Source() { return injected ? *injected : *builtIn; }
};

State& S() {
    static State state;
    return state;
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.Source().NextInt(min, maxExclusive);
}

float Random::Range(float min, float maxInclusive) {
    if (maxInclusive < min) std::swap(min, maxInclusive);
    if (!(min < maxInclusive)) return min;  // equal bounds, or NaN
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.Source().NextFloat(min, maxInclusive);
}

float Random::value() {
    return Range(0.0f, 1.0f);
}

Vector3 Random::insideUnitSphere() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    RandomSource& source = s.Source();
    // Rejection keeps the points uniform over the volume. A source that only gives points
    // outside (a scripted test source) ends with the last draw scaled onto the surface.
    Vector3 p;
    for (int i = 0; i < 64; ++i) {
        // Separate statements: argument evaluation order would make the axes compiler-defined.
        p.x = source.NextFloat(-1, 1);
        p.y = source.NextFloat(-1, 1);
        p.z = source.NextFloat(-1, 1);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
    return p / p.magnitude();
}

void Random::Seed(std::uint32_t seed) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.builtIn = std::make_shared<MersenneSource>(seed);
    s.injected.reset();
}

void Random::SetSource(std::shared_ptr<RandomSource> source) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.injected = std::move(source);
}

}  // namespace engine
