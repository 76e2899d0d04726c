#pragma once
// The engine's seedable generator. Integer ranges are [min, max), float ranges [min, max].
//
// The draws are the engine's own arithmetic over the generator's 64-bit output, not the standard library's
// distributions, whose results differ between libraries: a seed plays the same game on every platform.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static std::mt19937_64& Generator();

    // Uniform draws from any 64-bit generator, the same on every standard library.
    // An integer in [minInclusive, maxInclusive]; minInclusive when the range is empty.
    static int64_t UniformInt(std::mt19937_64& generator, int64_t minInclusive, int64_t maxInclusive);
    // A double in [0, 1): the generator's top 53 bits.
    static double UniformUnit(std::mt19937_64& generator);
    // A float in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static float UniformFloat(std::mt19937_64& generator, float minInclusive, float maxExclusive);
};

}  // namespace engine
