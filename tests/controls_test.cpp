/*
 * Builds, loads and shows a window; the focus starts on Picture1_0.
 */
#include "window/sottrazione.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { sottrazione w; w.load(); w.show(); EXPECT_EQ(w.focus(), &w.Picture1_0); }
