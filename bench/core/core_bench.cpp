// The core, one event at a time, as the window meets them: a keystroke, a
// check, a tick, a language switch, and the window's own start.
#include "window/sottrazione.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<sottrazione> shownWindow()
{
    Environment env = Environment::standard();
    env.screenWidth = 1024 * 15;
    env.screenHeight = 768 * 15;
    auto w = std::make_unique<sottrazione>(env);
    w->load();
    w->show();
    return w;
}

// English, "The pc chooses", "Within 20": the answer box has the focus.
std::unique_ptr<sottrazione> exercise()
{
    auto w = shownWindow();
    w->click(w->CmdEnglish);
    w->click(w->computer);
    w->click(w->Option2);
    return w;
}

void perEvent(benchmark::State& state, double events)
{
    state.counters["per_event"] = benchmark::Counter(events, benchmark::Counter::kIsIterationInvariantRate
                                                                 | benchmark::Counter::kInvert);
}

// A digit typed into the answer box, then a letter, which the Change handler
// answers by emptying the box: two keystrokes through the key filter.
void BM_Keystroke(benchmark::State& state)
{
    auto w = exercise();
    for (auto _ : state) {
        w->type('5');
        w->type('x');
    }
    if (!w->Text3.Text().empty() || w->focus() != &w->Text3)
        state.SkipWithError("the answer box is not where the loop expects it");
    perEvent(state, 2);
}
BENCHMARK(BM_Keystroke);

// "Check" on a wrong answer, which leaves the board ready for the next check.
void BM_Check(benchmark::State& state)
{
    auto w = exercise();
    w->type('9');
    w->type('9'); // no difference within 20 is 99
    for (auto _ : state)
        w->click(w->controlla);
    if (!w->controlla.Enabled())
        state.SkipWithError("the check button went off");
}
BENCHMARK(BM_Check);

// One second of the clock: elapsed time and time of day, in English.
void BM_Tick(benchmark::State& state)
{
    auto w = shownWindow();
    w->click(w->CmdEnglish);
    for (auto _ : state)
        w->tick();
}
BENCHMARK(BM_Tick);

// A language chosen from the menu, Italian and English in turn.
void BM_LanguageSwitch(benchmark::State& state)
{
    auto w = shownWindow();
    bool english = false;
    for (auto _ : state) {
        english = !english;
        w->click(english ? static_cast<forms::Control&>(w->English) : w->italiano);
    }
}
BENCHMARK(BM_LanguageSwitch);

// The window built, loaded and shown, as at the program's start.
void BM_Start(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(shownWindow());
}
BENCHMARK(BM_Start);

} // namespace
