#pragma once
// The engine's seedable generator. Integer ranges are [min, max), float ranges [min, max].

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
};

}  // namespace engine
