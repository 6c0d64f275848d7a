/*
 * Checks that a freshly built drill window gives the focus to Picture1_0.
 */
#include "support/drill.h"

#include <gtest/gtest.h>

TEST(Start, FocusGoesToTheFirstArrow)
{
    testing_support::Drill d;
    EXPECT_EQ(d->focus(), &d->Picture1_0);
}
