#pragma once

// The random decisions of the genetic planner. Every draw is one of
// 0, 0.001, ..., 0.999, so the thresholds (u > 0.5, 0.1 > u) and positions
// int(n * u) behave alike whatever the source; tests script the draws.

#include <cstdint>
#include <random>

namespace ordavan {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // One of k / 1000 for k = 0 ... 999.
    virtual float RandomUniform() = 0;
};

// The integer part of u * (hi - lo) + lo, computed in float: lo ... hi - 1 for
// hi > lo. With u's step of 0.001, a range wider than 1000 is reached only at
// 1000 of its values.
int RandomInt(RandomSource& random, int lo, int hi);

// One generator per planner, seeded once (never reseeded per draw).
class SeededRandom final : public RandomSource {
public:
    // Seeded from the low 32 bits of the steady clock.
    SeededRandom();
    explicit SeededRandom(std::uint32_t seed);

    void seed(std::uint32_t seed);
    float RandomUniform() override;

private:
    std::mt19937 engine_;
};

} // namespace ordavan
