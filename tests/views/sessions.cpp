// The sessions that every view is given: for each seed, a stream of random
// bytes made into actions a person can make (real_actions.h), each played on
// the window built natively, with what the window shows after it:
//
//   views_sessions FIRST_SEED SESSIONS ACTIONS
//   views_sessions --replay < FILE     (one session a line: its actions joined by " | ";
//                                         a line starting with # is a comment)
//
// A session is written in one small language, the lines of real_actions.h
// (press, key, hold, type, commit, paste, choose, drag, drop, focus, tick),
// which every view's player reads: this program on the window, those of
// tests/kit/players on the Qt program and the page in each browser, the Qt
// program's test hook for what is not X input (tick, commit, focus). A session that a random run reports ("steps
// (to replay)") can be pasted as a line of replays.txt and is played on every
// view. The browser tests' sessions (web/tests) use a few short forms of it,
// written out here and by tests/kit/sessions.py (full_form) alike:
//   click NAME         press NAME at its middle, once, with the left button
//   ime TEXT           commit TEXT
//   tab                key Tab
//   key KEY [shift]    key [shift+]KEY (Backspace: BackSpace)
//   selectall | copy | cut    key ctrl+a | ctrl+c | ctrl+x
//   type TEXT          TEXT typed, character by character
//
// writes, for each session,
//   session SEED
//   start            then the window's state (window/state_text.h) and "--"
//   action LINE      then the state after it and "--", for each action
// A session ends after ACTIONS actions, or when the window is unloaded (its
// last state is then "(unloaded)"). The players of the views play the same
// lines, and compare.py compares what they read back.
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

// A step in the language's full form: the short forms written out.
std::string fullForm(const sottrazione& w, const std::string& step)
{
    const auto space = step.find(' ');
    const std::string verb = step.substr(0, space), arg = space == std::string::npos ? "" : step.substr(space + 1);
    if (verb == "click") {
        const forms::Control* c = w.find(arg);
        if (!c)
            return step;
        const views::Place p = views::placeOf(*c);
        return "press " + arg + " " + std::to_string(p.width / 2) + " " + std::to_string(p.height / 2) + " 1 left";
    }
    if (verb == "ime")
        return "commit " + arg;
    if (step == "tab")
        return "key Tab";
    if (step == "selectall" || step == "copy" || step == "cut")
        return std::string("key ctrl+") + (step == "selectall" ? "a" : step == "copy" ? "c" : "x");
    if (verb == "key") {
        const bool shift = arg.size() > 6 && arg.compare(arg.size() - 6, 6, " shift") == 0;
        std::string key = shift ? arg.substr(0, arg.size() - 6) : arg;
        if (key == "Backspace")
            key = "BackSpace";
        return "key " + std::string(shift ? "shift+" : "") + key;
    }
    return step;
}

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
            if (!views::parse(w, fullForm(w, steps[i]), next[0])) {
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
