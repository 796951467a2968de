// The game's arithmetic stops at the ends of the int range.
#include "core/Saturating.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace hg {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, StopsAtTheEndsOfTheIntRange) {
  struct Case {
    int a, b, sum, difference;
  };
  // Each row checks both operations. The last two mix signs: kMin + kMax is exactly -1, while 0 -
  // kMin is one more than kMax and stops there.
  const Case cases[] = {
      {2, 3, 5, -1},
      {kMax, 1, kMax, kMax - 1},
      {kMax, kMax, kMax, 0},
      {kMin, -1, kMin, kMin + 1},
      {kMin, kMax, -1, kMin},
      {0, kMin, kMin, kMax},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingSub(c.a, c.b), c.difference) << c.a << " - " << c.b;
  }
  // The range has one more negative value than positive, so kMin has no exact opposite but kMax
  // does.
  EXPECT_EQ(SaturatingNegate(kMin), kMax);
  EXPECT_EQ(SaturatingNegate(kMax), kMin + 1);
}

TEST(Saturating, FloatsTruncateTowardZeroWithinTheRange) {
  struct Case {
    double v;
    int expected;
  };
  // The limits and infinities need a check before the cast, since converting an out-of-range
  // double to int is undefined. NaN fails every ordered comparison and is expected as 0.
  const Case cases[] = {{2.9, 2},     {-2.9, -2},     {1e30, kMax},   {-1e30, kMin},
                        {2147483647.5, kMax}, {-2147483648.5, kMin}, {INFINITY, kMax}, {NAN, 0}};
  for (const Case& c : cases) EXPECT_EQ(SaturatingInt(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace hg
