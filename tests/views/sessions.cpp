// The sessions that every view is given: for each seed, a stream of random
// bytes made into actions a person can make (real_actions.h), each played on
// the window built natively, with what the window shows after it:
//
//   views_sessions FIRST_SEED SESSIONS ACTIONS
//   views_sessions --replay < FILE     (one session a line: its actions joined by " | ";
//                                         a line starting with # is a comment)
//
// writes, for each session,
//   session SEED
//   start            then the window's state (window/state_text.h) and "--"
//   action LINE      then the state after it and "--", for each action
// A session ends after ACTIONS actions, or when the window is unloaded (its
// last state is then "(unloaded)"). The drivers of the views (compare.py)
// play the same lines and compare what they read back.
#include "tests/views/real_actions.h"
#include "window/environment.h"
#include "window/narration.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// A session: the window loaded and shown, then each action that next()
// gives, until it gives none or the window is unloaded.
template <typename Next>
void play(const std::string& title, Next&& next)
{
    Environment env = Environment::standard();
    env.screenWidth = 1024 * forms::twipsPerPixel;
    env.screenHeight = 768 * forms::twipsPerPixel;
    sottrazione w(env);
    Narration narration(w);
    w.load();
    w.show();
    std::cout << "session " << title << "\nstart\n" << stateText(w, narration, "") << "--\n";
    std::string clipboard;
    for (std::vector<views::RealAction> actions; next(w, actions);) {
        for (const views::RealAction& a : actions) {
            std::string spoken; // every line said after each input of the action
            views::playOnWindow(w, a, clipboard, [&] {
                if (const std::string said = narration.said(); !said.empty())
                    spoken += (spoken.empty() ? "" : ". ") + said;
            });
            std::cout << "action " << views::line(a) << '\n';
            if (w.unloaded()) {
                std::cout << "(unloaded)\n--\n";
                return;
            }
            std::cout << stateText(w, narration, spoken) << "--\n";
        }
    }
}

void session(std::uint64_t seed, unsigned actions)
{
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> bytes(64 * static_cast<std::size_t>(actions) + 256);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    robustness::Bytes in(bytes.data(), bytes.size());
    unsigned played = 0;
    play(std::to_string(seed), [&](sottrazione& w, std::vector<views::RealAction>& next) {
        if (played >= actions || in.done())
            return false;
        next = views::nextRealActions(in, w);
        played += static_cast<unsigned>(next.size());
        return true;
    });
}

// Sessions written out, one a line.
int replay()
{
    std::string text;
    for (int n = 1; std::getline(std::cin, text); ++n) {
        if (text.empty() || text[0] == '#')
            continue;
        std::vector<std::string> steps;
        for (std::size_t start = 0;;) {
            const std::size_t bar = text.find(" | ", start);
            steps.push_back(text.substr(start, bar - start));
            if (bar == std::string::npos)
                break;
            start = bar + 3;
        }
        std::size_t i = 0;
        bool bad = false;
        play("line" + std::to_string(n), [&](sottrazione& w, std::vector<views::RealAction>& next) {
            next.assign(1, {});
            if (i == steps.size())
                return false;
            if (!views::parse(w, steps[i], next[0])) {
                std::fprintf(stderr, "views_sessions: line %d: no action %s\n", n, steps[i].c_str());
                bad = true;
                return false;
            }
            ++i;
            return true;
        });
        if (bad)
            return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--replay")
        return replay();
    if (argc != 4) {
        std::fprintf(stderr, "usage: views_sessions FIRST_SEED SESSIONS ACTIONS\n");
        return 2;
    }
    const std::uint64_t first = std::strtoull(argv[1], nullptr, 10);
    const std::uint64_t count = std::strtoull(argv[2], nullptr, 10);
    const auto actions = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    for (std::uint64_t seed = first; seed < first + count; ++seed)
        session(seed, actions);
    return 0;
}
