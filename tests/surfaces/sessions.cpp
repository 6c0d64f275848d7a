// The sessions that every view is given: for each seed, a stream of random
// bytes made into actions a person can make (real_actions.h), each played on
// the window built natively, with what the window shows after it:
//
//   surface_sessions FIRST_SEED SESSIONS ACTIONS
//
// writes, for each session,
//   session SEED
//   start            then the window's state (window/state_text.h) and "--"
//   action LINE      then the state after it and "--", for each action
// A session ends after ACTIONS actions, or when the window is unloaded (its
// last state is then "(unloaded)"). The drivers of the views (compare.py)
// play the same lines and compare what they read back.
#include "tests/surfaces/real_actions.h"
#include "window/environment.h"
#include "window/narration.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

namespace {

void session(std::uint64_t seed, unsigned actions)
{
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> bytes(64 * static_cast<std::size_t>(actions) + 256);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    robustness::Bytes in(bytes.data(), bytes.size());

    Environment env = Environment::standard();
    env.screenWidth = 1024 * forms::twipsPerPixel;
    env.screenHeight = 768 * forms::twipsPerPixel;
    sottrazione w(env);
    Narration narration(w);
    w.load();
    w.show();
    std::cout << "session " << seed << "\nstart\n" << stateText(w, narration, "") << "--\n";
    std::string clipboard;
    unsigned played = 0;
    while (played < actions && !in.done()) {
        for (const surfaces::RealAction& a : surfaces::nextRealActions(in, w)) {
            std::string spoken; // every line said after each input of the action
            surfaces::playOnWindow(w, a, clipboard, [&] {
                if (const std::string said = narration.said(); !said.empty())
                    spoken += (spoken.empty() ? "" : ". ") + said;
            });
            ++played;
            std::cout << "action " << surfaces::line(a) << '\n';
            if (w.unloaded()) {
                std::cout << "(unloaded)\n--\n";
                return;
            }
            std::cout << stateText(w, narration, spoken) << "--\n";
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: surface_sessions FIRST_SEED SESSIONS ACTIONS\n");
        return 2;
    }
    const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
    const auto actions = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    for (std::uint64_t seed = first; seed < first + count; ++seed)
        session(seed, actions);
    return 0;
}
