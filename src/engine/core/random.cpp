/*
 * Draws uniform integers and floats from the 64-bit output of a Mersenne Twister. The Range
 * overloads and Value use one shared generator, which starts from a fixed seed until InitState
 * reseeds it, so results depend on the order of draws. The Uniform functions advance whichever
 * generator the caller passes. An empty integer range returns its lower bound without drawing.
 */
#include "engine/core/random.h"

#include <cmath>
#include <limits>

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator{0x5eed};
    return generator;
}

void Random::InitState(uint64_t seed) { Generator().seed(seed); }

int64_t Random::UniformInt(std::mt19937_64& generator, int64_t minInclusive, int64_t maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Unsigned subtraction cannot overflow, even from INT64_MIN to INT64_MAX. That full span is
    // 2^64 - 1, and adding one would wrap count to zero, so the raw draw is returned instead.
    const uint64_t span = static_cast<uint64_t>(maxInclusive) - static_cast<uint64_t>(minInclusive);
    if (span == std::numeric_limits<uint64_t>::max()) return static_cast<int64_t>(generator());
    // Draws past the last whole multiple of the range are drawn again, so every value is equally likely.
    const uint64_t count = span + 1;
    // With count 6 the remainder is 3, so limit is 2^64 - 4, a multiple of 6, and just the top
    // four draws are rejected.
    const uint64_t limit = std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % count;
    uint64_t draw = generator();
    while (draw >= limit) draw = generator();
    return static_cast<int64_t>(static_cast<uint64_t>(minInclusive) + draw % count);
}

double Random::UniformUnit(std::mt19937_64& generator) { return static_cast<double>(generator() >> 11) * 0x1.0p-53; }

float Random::UniformFloat(std::mt19937_64& generator, float minInclusive, float maxExclusive) {
    // The negated test also catches a NaN bound.
    if (!(maxExclusive > minInclusive)) return minInclusive;
    const double value = minInclusive + UniformUnit(generator) * (static_cast<double>(maxExclusive) - minInclusive);
    const auto result = static_cast<float>(value);
    // Rounding to float can reach the upper end; the range excludes it.
    return result < maxExclusive ? result : std::nextafter(maxExclusive, minInclusive);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return static_cast<int>(UniformInt(Generator(), minInclusive, static_cast<int64_t>(maxExclusive) - 1));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // The top 24 bits over 2^24 - 1 reach both ends.
    const double unit = static_cast<double>(Generator()() >> 40) / static_cast<double>((1u << 24) - 1);
    const auto value = static_cast<float>(minInclusive + unit * (static_cast<double>(maxInclusive) - minInclusive));
    return value > maxInclusive ? maxInclusive : value;
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace engine
