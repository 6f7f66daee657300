/*
 * Tests the axis arithmetic with tables of cases, where each case lists its inputs beside the
 * expected outputs. NiceStep rounds a raw step up. FloorToStep and CeilToStep pad a value and snap
 * it outward. AutoRange picks a range and step from parsed data, and EffectiveRange repairs
 * settings. FirstTick and TickValues list tick positions under a count bound.
 */
#include "core/chart/axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pellmark {
namespace {

// The raw step is scaled by the factor and rounded up: 45 × 1.3 = 58.5 becomes 60, while 45 × 1
// becomes 50. Values already on the table, such as 2.5, 10 or 1000, stay as they are.
TEST(NiceStep, RoundsUpToTheTable) {
  const struct {
    double raw, factor, expected;
  } cases[] = {
      {45, 1.3, 60},    {45, 1, 50},   {9, 1.3, 20}, {0.07, 1, 0.08},   {1000, 1, 1000},
      {26.02, 1.3, 40}, {2.5, 1, 2.5}, {10, 1, 10},  {0.001, 1, 0.001}, {7.9, 1.3, 20},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(NiceStep(c.raw, c.factor), c.expected) << c.raw << " x " << c.factor;
}

// Each limit moves 0.6 of a step away from the value and snaps outward to a multiple of the step.
// For step 20 and value 55, 55 − 12 = 43 floors to 40 and 55 + 12 = 67 ceils to 80. For step 40
// and value −61.2, the limits are −120 and 0.
TEST(StepLimits, KeepSixTenthsOfAStepOfRoom) {
  const struct {
    double step, v, floor, ceil;
  } cases[] = {
      {20, 40, 20, 60},   {20, 55, 40, 80},    {20, -40, -60, -20},  {20, -50, -80, -20},
      {20, 50, 20, 80},   {20, -45, -60, -20}, {40, -61.2, -120, 0}, {40, 42.88, 0, 80},
      {2.5, 5, 2.5, 7.5}, {50, 0, -50, 50},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FloorToStep(c.step, c.v), c.floor) << c.step << ", " << c.v;
    EXPECT_DOUBLE_EQ(CeilToStep(c.step, c.v), c.ceil) << c.step << ", " << c.v;
  }
}

TEST(AutoRange, ChoosesRangeFromData) {
  const struct {
    const char* text;
    double low, high, step;
  } cases[] = {
      {"-61.2\n0\n42.88", -80, 80, 40},  // the span of the built-in sample, made symmetric
      {"5\n5\n5", 2.5, 7.5, 2.5},
      {"-5\n-5", -7.5, -2.5, 2.5},
      {"0\n0", -1, 1, 0.5},
      {"100\n150", 0, 200, 50},
      {"-150\n-100", -200, 0, 50},
      {"10\n150", 0, 200, 50},  // the lower limit -50 is raised to 0
      {"90\n190", 40, 240, 40},
      {"0\n7", 0, 10, 2.5},
      {"-7\n0", -10, 0, 2.5},
      {"-300\n-150", -350, -100, 50},
      {"-300\n-1", -400, 0, 100},  // the upper limit 100 is lowered to 0
      {"-10\n100", -40, 160, 40},  // too little room below for a symmetric axis
  };
  for (const auto& c : cases) {
    TGroupDataSets data;
    data.ParseText(c.text);
    // The outputs start at values no case expects, so an output left unwritten would be caught.
    double low = 1, high = 2, step = 3;
    ASSERT_TRUE(AutoRange(data, low, high, step)) << c.text;
    EXPECT_DOUBLE_EQ(low, c.low) << c.text;
    EXPECT_DOUBLE_EQ(high, c.high) << c.text;
    EXPECT_DOUBLE_EQ(step, c.step) << c.text;
  }
}

TEST(AutoRange, NoDataLeavesOutputsAlone) {
  for (const char* text : {"", "Name\ttext only"}) {
    TGroupDataSets data;
    data.ParseText(text);
    double low = 1, high = 2, step = 3;
    EXPECT_FALSE(AutoRange(data, low, high, step));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(step, 3);
  }
}

// Reversed bounds are swapped, and equal bounds are widened by two steps on each side: 10..10 with
// step 5 becomes 0..20. A zero step is replaced first, so 3..3 gets step 10 and then runs from −17
// to 23.
TEST(EffectiveRange, ReordersAndWidens) {
  const struct {
    double low, high, step;
    double lo, hi, st;
  } cases[] = {
      {-80, 80, 40, -80, 80, 40}, {80, -80, 40, -80, 80, 40}, {10, 10, 5, 0, 20, 5},
      {-80, 80, 0, -80, 80, 40},  {3, 3, 0, -17, 23, 10},
  };
  for (const auto& c : cases) {
    TPlotSettings s;
    s.LowY = c.low;
    s.HighY = c.high;
    s.YStep = c.step;
    const TEffectiveRange r = EffectiveRange(s);
    EXPECT_DOUBLE_EQ(r.Lo, c.lo) << c.low << ".." << c.high << " / " << c.step;
    EXPECT_DOUBLE_EQ(r.Hi, c.hi) << c.low << ".." << c.high << " / " << c.step;
    EXPECT_DOUBLE_EQ(r.Step, c.st) << c.low << ".." << c.high << " / " << c.step;
  }
}

// FirstTick gives the largest multiple of the step not above lo: −75 with step 40 gives −80, and
// 50 gives 40. TickValues walks upward from there while the predicate holds, so a predicate looser
// than hi yields 0 to 200.
TEST(Ticks, StartAtOrBelowLo) {
  EXPECT_EQ(FirstTick(-80, 40), -80);
  EXPECT_EQ(FirstTick(-75, 40), -80);
  EXPECT_EQ(FirstTick(10, 40), 0);
  EXPECT_EQ(FirstTick(50, 40), 40);

  const auto upTo = [](double hi) { return [hi](double t) { return t <= hi; }; };
  EXPECT_EQ(TickValues(-75, 80, 40, upTo(80)), (std::vector<double>{-80, -40, 0, 40, 80}));
  EXPECT_EQ(TickValues(10, 90, 40, upTo(90)), (std::vector<double>{0, 40, 80}));
  EXPECT_TRUE(TickValues(80, -80, 40, upTo(-80)).empty());
  // The predicate decides where the walk ends, within the bound.
  EXPECT_EQ(TickValues(0, 100, 40, upTo(200)).size(), 6u);
}

// A walk that would exceed MaxTickCount, cannot advance, or has a zero, negative or non-finite
// step or bound returns an empty list, not a partial one. The 0..999 walk of 1000 ticks is kept,
// while 0..1000 with 1001 ticks is refused.
TEST(Ticks, RunawayWalksAreRefused) {
  const auto upTo = [](double hi) { return [hi](double t) { return t <= hi; }; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double lo, hi, step;
  } cases[] = {
      {-80, 80, 1e-300},       // far more than the bound
      {1e17, 1e17 + 64, 1},    // adding the step no longer changes the tick
      {0, 1000, 1},            // 1001 ticks
      {-1e308, 1e308, 1e305},  // the span overflows and needs 2001 ticks
      {-80, 80, 0},           {-80, 80, -40}, {-80, 80, nan}, {-80, 80, inf}, {nan, 80, 40},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(TickValues(c.lo, c.hi, c.step, upTo(c.hi)).empty())
        << c.lo << ".." << c.hi << " / " << c.step;
  EXPECT_EQ(TickValues(0, 999, 1, upTo(999)).size(), static_cast<size_t>(MaxTickCount));
  // A span beyond the double range is walked when its ticks are few.
  EXPECT_EQ(TickValues(-1e308, 1e308, 1e307, upTo(1e308)).size(), 21u);
  // A walk that refuses no tick on its own still ends.
  EXPECT_TRUE(TickValues(0, 10, 1, [](double) { return true; }).empty());
}

}  // namespace
}  // namespace pellmark
