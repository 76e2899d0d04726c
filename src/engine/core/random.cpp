/*
 * Draws uniform numbers from one shared generator, which starts from a fixed seed, so equal seeds
 * and calls repeat a sequence.
 */
#include "engine/core/random.h"

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator{0x5eed};
    return generator;
}

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without advancing the generator. Otherwise
    // Range(0, 3) draws from 0 to 2, as the distribution includes both ends.
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // uniform_real_distribution excludes its upper end; nextafter makes it inclusive.
    return std::uniform_real_distribution<float>(minInclusive, std::nextafter(maxInclusive, 1e30f))(Generator());
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace engine
