// The fuzz target's corpus, played by the session driver in every build, the
// ordinary one and the sanitized one: inputs that once broke a rule are kept
// there, so the fault stays fixed.
#include "tests/robustness/session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

TEST(FuzzCorpus, EveryInputKeepsEveryRule)
{
    namespace fs = std::filesystem;
    const fs::path corpus = fs::path(__FILE__).parent_path() / ".." / ".." / "fuzz" / "corpus";
    ASSERT_TRUE(fs::is_directory(corpus)) << corpus;
    int played = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        robustness::Session session;
        EXPECT_EQ(session.play(bytes.data(), bytes.size()), "");
        ++played;
    }
    EXPECT_GE(played, 5);
}
