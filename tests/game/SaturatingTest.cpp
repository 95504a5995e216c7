/*
 * Runs pairs of ints through game::addSaturating: sums past either end of int stop there, while
 * INT_MAX + INT_MIN gives exactly -1.
 */
#include <climits>

#include <gtest/gtest.h>

#include "game/Saturating.h"

TEST(Saturating, AddsInRangeAndStopsAtTheEnds) {
    struct Case {
        int value, amount, sum;
    };
    const Case cases[] = {
        {0, 0, 0},
        {250, 2, 252},
        {-5, 5, 0},
        {INT_MAX - 2, 2, INT_MAX},
        {INT_MAX, 1, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 1, -1, INT_MIN},
        {INT_MIN, -1, INT_MIN},
        {INT_MIN, INT_MIN, INT_MIN},
        {INT_MAX, INT_MIN, -1},
    };
    // Every row shares this line, so the operands are printed to identify a failing one.
    for (const Case& c : cases) EXPECT_EQ(game::addSaturating(c.value, c.amount), c.sum) << c.value << " + " << c.amount;
}
