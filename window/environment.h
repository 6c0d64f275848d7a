#pragma once
// What the window reads from the world, passed in when it is built: the
// clock, the random source and the screen's size. Tests pass fakes.
#include <cstdint>
#include <ctime>
#include <functional>

// The pseudo-random sequence of the drill: a linear congruential generator on
// 24 bits, x' = (1140671485 x + 12820163) mod 2^24, starting from x = 327680,
// each value x' / 2^24. Every value is exact in single precision and lies in
// [0, 1); the sequence is the same on every platform and in every run.
class UnitSequence {
public:
    float next();

private:
    std::uint32_t state_ = 327680;
};

struct Environment {
    std::function<std::tm()> now;           // local time of day and date
    std::function<float()> random;          // next value in [0, 1)
    int screenWidth = 0, screenHeight = 0;  // in twips

    // The system clock, the drill's sequence and no screen.
    static Environment standard();
};

