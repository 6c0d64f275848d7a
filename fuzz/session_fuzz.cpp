// libFuzzer's entry: one session on a fresh drill window, played from the
// fuzzer's bytes by the driver of the random-session tests. A broken rule
// aborts with its description; the sanitizers catch the rest. With
// SOTTRAZIONE_TRACE set, every step is written to stderr (to read a crash).
#include "tests/robustness/session.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool trace = std::getenv("SOTTRAZIONE_TRACE") != nullptr;
    robustness::Session session(trace);
    const std::string broken = session.play(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "broken rule at %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}

// Short allocation stacks: the driver allocates at every step, and full stacks
// for each allocation would take most of the run.
extern "C" const char* __asan_default_options() { return "malloc_context_size=8"; }
