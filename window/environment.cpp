/*
 * Advances the drill's sequence and builds the standard environment from the local clock and one
 * sequence.
 */
#include "window/environment.h"

#include <memory>

float UnitSequence::next()
{
    state_ = static_cast<std::uint32_t>((1140671485ull * state_ + 12820163ull) & 0xFFFFFFull);
    return static_cast<float>(state_) / 16777216.0f;
}

Environment Environment::standard()
{
    Environment env;
    env.now = [] {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        return local;
    };
    // Copies of the environment share this one sequence, so draws continue rather than restart.
    auto seq = std::make_shared<UnitSequence>();
    env.random = [seq] { return seq->next(); };
    return env;
}
