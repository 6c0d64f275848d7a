// Thousands of random sessions, each a seeded stream of user actions, with the
// window's rules checked after every step. SOTTRAZIONE_SESSIONS sets how many
// (a long run: SOTTRAZIONE_SESSIONS=100000), SOTTRAZIONE_SEED the first seed;
// a failing session is replayed with its steps written out.
#include "tests/robustness/session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <set>

namespace {

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

std::vector<std::uint8_t> sessionBytes(std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::vector<std::uint8_t> bytes(300 + random() % 900);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(random());
    return bytes;
}

} // namespace

TEST(RandomSessions, KeepEveryRuleAfterEveryStep)
{
    const std::uint64_t sessions = fromEnvironment("SOTTRAZIONE_SESSIONS", 2000);
    const std::uint64_t firstSeed = fromEnvironment("SOTTRAZIONE_SEED", 1);
    std::set<std::string> seen;
    std::size_t steps = 0, rightAnswers = 0;

    const auto start = std::chrono::steady_clock::now();
    for (std::uint64_t seed = firstSeed; seed < firstSeed + sessions; ++seed) {
        const auto bytes = sessionBytes(seed);
        robustness::Session session;
        const std::string broken = session.play(bytes.data(), bytes.size());
        if (!broken.empty()) {
            std::fprintf(stderr, "Session %llu, replayed:\n", static_cast<unsigned long long>(seed));
            robustness::Session(true).play(bytes.data(), bytes.size());
            ADD_FAILURE() << "seed " << seed << ", " << broken << "\n(again alone: SOTTRAZIONE_SEED=" << seed
                          << " SOTTRAZIONE_SESSIONS=1)";
            return;
        }
        steps += session.steps();
        rightAnswers += session.rightAnswerSeen();
        seen.insert(session.handlersSeen().begin(), session.handlersSeen().end());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu sessions, %zu steps in %.2f s: %.0f sessions/s, %.0f steps/s\n",
                static_cast<unsigned long long>(sessions), steps, seconds, static_cast<double>(sessions) / seconds,
                static_cast<double>(steps) / seconds);

    if (sessions < 1000)
        return; // a replay of a few sessions need not reach everything
    // The sessions went everywhere: every handler ran, some answers were right.
    for (const char* h :
         {"esci_Click",     "cmdItaliano_Click", "CmdFrançais_Click", "CmdEnglish_Click", "CmdEspañol_Click",
          "italiano_Click", "francais_Click",    "English_Click",     "Spagnolo_Click",   "computer_Click",
          "Option1_Click",  "Option2_Click",     "Option3_Click",     "Text3_Change",     "Text3_Click",
          "controlla_Click", "esegui_Click",     "pulisci_Click",     "Azzera_Click",     "sceltamia_Click",
          "Text1_Change",   "Text2_Change",      "Text2_Click",       "Timer1_Timer"})
        EXPECT_TRUE(seen.count(h)) << h << " never ran";
    EXPECT_GT(rightAnswers, 0u);
}
