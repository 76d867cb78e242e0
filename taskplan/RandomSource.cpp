/*
 * Supplies random draws in steps of 0.001 and scales them to integer ranges.
 */
#include "taskplan/RandomSource.h"

#include <chrono>

namespace ordavan {

// Takes exactly one draw, even when lo equals hi. For lo = 0, hi = 5 and u = 0.999 the product
// 4.995 is cut to 4, so hi is not reached.
int RandomInt(RandomSource& random, int lo, int hi)
{
    const float u = random.RandomUniform();
    return static_cast<int>(u * static_cast<float>(hi - lo) + static_cast<float>(lo));
}

namespace {

std::uint32_t clockSeed()
{
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ticks) & 0xffffffffu);
}

} // namespace

SeededRandom::SeededRandom() : engine_(clockSeed()) { }

SeededRandom::SeededRandom(std::uint32_t seed) : engine_(seed) { }

void SeededRandom::seed(std::uint32_t seed)
{
    engine_.seed(seed);
}

float SeededRandom::RandomUniform()
{
    return static_cast<float>(engine_() % 1000u) / 1000.0f;
}

} // namespace ordavan
