#pragma once
// Game randomness: uniform ints, inclusive float ranges and points in the unit sphere.
// Seedable for repeatable runs; tests may inject a source that returns chosen values.
// Thread-safe.
#include <cstdint>
#include <memory>

#include "engine/Vector3.h"

namespace engine {

// Where random numbers come from. Implementations need not be thread-safe: Random serialises
// calls.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform in [min, maxExclusive); called only with min < maxExclusive.
    virtual int NextInt(int min, int maxExclusive) = 0;
    // Uniform in [min, max], both ends included; called only with min <= max.
    virtual float NextFloat(float min, float max) = 0;
};

class Random {
  public:
    // A uniform int in [min, maxExclusive); min when the range is empty (maxExclusive <= min).
    static int Range(int min, int maxExclusive);
    // A uniform float in [min, maxInclusive]; the bounds may come in either order.
    static float Range(float min, float maxInclusive);
    // A uniform float in [0, 1].
    static float value();
    // A uniform point inside (or on) the sphere of radius 1.
    static Vector3 insideUnitSphere();

    // Restarts the built-in generator from seed (and drops an injected source).
    static void Seed(std::uint32_t seed);
    // Uses source for every draw; nullptr restores the built-in generator.
    static void SetSource(std::shared_ptr<RandomSource> source);
};

}  // namespace engine
