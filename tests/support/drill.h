#pragma once
// A loaded, shown window with a fixed clock and a random source that tests can
// steer, plus short ways to act on it as a user does.
#include "languages/texts.h"
#include "window/helpers.h"
#include "window/sottrazione.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

struct World {
    std::tm now{};                 // what the clock reads
    std::deque<float> forced;      // draws to hand out before the real sequence
    UnitSequence sequence;

    World()
    {
        now.tm_year = 2026 - 1900;
        now.tm_mon = 11;
        now.tm_mday = 13;
        now.tm_hour = 14;
        now.tm_min = 5;
        now.tm_sec = 9;
    }
};

class Drill {
public:
    explicit Drill(bool load = true) : world_(std::make_shared<World>())
    {
        Environment env;
        auto world = world_;
        env.now = [world] { return world->now; };
        env.random = [world] {
            if (!world->forced.empty()) {
                const float u = world->forced.front();
                world->forced.pop_front();
                return u;
            }
            return world->sequence.next();
        };
        env.screenWidth = 1024 * 15;
        env.screenHeight = 768 * 15;
        w = std::make_unique<sottrazione>(env);
        w->handlerRan = [this](const char* h) { handlers.emplace_back(h); };
        if (load) {
            w->load();
            w->show();
        }
    }

    sottrazione& operator*() { return *w; }
    sottrazione* operator->() { return w.get(); }
    World& world() { return *world_; }

    // The next computer-set exercise draws these two numbers within `limit`.
    void forceDraws(int limit, int a, int b)
    {
        world_->forced.push_back(unitFor(limit, a));
        world_->forced.push_back(unitFor(limit, b));
    }
    static float unitFor(int limit, int n) { return (static_cast<float>(n) - 0.5f) / static_cast<float>(limit); }

    // Types each character of an ASCII text into the focused control.
    void type(const std::string& keys)
    {
        for (unsigned char c : keys)
            w->type(c);
    }
    void click(forms::Control& c) { w->click(c); }

    // English chosen on the panel, then "The pc chooses", then a range with
    // the two numbers given.
    void computerExercise(forms::OptionButton& range, int limit, int a, int b)
    {
        if (w->Frame3.Visible())
            click(w->CmdEnglish);
        click(w->computer);
        forceDraws(limit, a, b);
        click(range);
    }

    std::unique_ptr<sottrazione> w;
    std::vector<std::string> handlers;

private:
    std::shared_ptr<World> world_;
};

} // namespace testing_support
