/*
 * Checks the functions behind a logarithmic axis on base 10 and base 2. The tests go from
 * exponents and their powers, through the count and extent of positive values, to the automatic
 * choice of whole-power ranges and the repair of typed limits and steps. They then cover the major
 * and minor ticks for a repaired range, the mapping between values and fractions of the axis, and
 * the step buttons. Cases reach both ends of the double range, and a seeded random sweep checks
 * that the repaired range and its ticks stay ordered, finite and bounded. Expected values are
 * exact doubles unless a tolerance is given.
 */
#include "core/chart/log_axis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace pellmark {
namespace {

// Short names for the two log scales used throughout.
constexpr TAxisScale kLog10 = TAxisScale::Log10, kLog2 = TAxisScale::Log2;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The smallest positive subnormal double, 2^-1074, which lies below 1e-323.
const double kSmallest = std::numeric_limits<double>::denorm_min();

TEST(LogAxisTest, PowersAndTheirExponents) {
  // The doubles a typed limit reads as, also where 10^e is not exact (1e23).
  EXPECT_EQ(AxisPower(kLog10, -5), 1e-5);
  EXPECT_EQ(AxisPower(kLog10, 22), 1e22);
  EXPECT_EQ(AxisPower(kLog10, 23), 1e23);
  EXPECT_EQ(AxisPower(kLog10, -323), 1e-323);
  EXPECT_EQ(AxisPower(kLog10, 308), 1e308);
  EXPECT_EQ(AxisPower(kLog10, 400), 1e308);  // clamped
  // On base 2 the lowest exponent gives this smallest double exactly.
  EXPECT_EQ(AxisPower(kLog2, -1074), kSmallest);
  EXPECT_EQ(AxisPower(kLog2, 10), 1024);
  // Each power must be strictly larger than the one below it, even where 10^e is not exact, so no
  // two exponents share a double.
  for (int32_t e = MinPowerExponent(kLog10); e < MaxPowerExponent(kLog10); ++e)
    ASSERT_LT(AxisPower(kLog10, e), AxisPower(kLog10, e + 1)) << e;

  struct TCase {
    TAxisScale Scale;
    double V;
    int32_t E;
  };
  // The expected exponent is that of the largest power at or below the value. So 9.999999999999998
  // stays at 0 and 0.000999 drops to -4, while on base 2, 3 gives 1.
  const TCase cases[] = {
      {kLog10, 1, 0},
      {kLog10, 9.999999999999998, 0},
      {kLog10, 10, 1},
      {kLog10, 0.001, -3},
      {kLog10, 0.000999, -4},
      {kLog10, 1e23, 23},
      {kLog10, 1e-323, -323},
      {kLog10, kSmallest, -323},  // below the first power: clamped
      {kLog10, 1e308, 308},
      {kLog10, MaxDouble, 308},
      {kLog2, 1, 0},
      {kLog2, 3, 1},
      {kLog2, 0.5, -1},
      {kLog2, kSmallest, -1074},
      {kLog2, MaxDouble, 1023},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FloorPowerExponent(c.Scale, c.V), c.E) << c.V << (c.Scale == kLog2 ? " log2" : "");
}

TEST(LogAxisTest, PositiveExtentCountsWhatCannotBePlaced) {
  // Worked count: 0.5, 3 and 1e-5 are positive. The values -1, 0 and -0.0 are not. NaN is counted
  // in neither, so the counts are 3 and 3 out of 7.
  const std::vector<double> values = {-1, 0, 0.5, 3, kNaN, 1e-5, -0.0};
  const TPositiveExtent x = PositiveExtent(values);
  EXPECT_EQ(x.Positive, 3);
  EXPECT_EQ(x.NonPositive, 3);
  EXPECT_EQ(x.Min, 1e-5);
  EXPECT_EQ(x.Max, 3);

  TGroupDataSets data;
  // The values 1, 0, -2, 100, 0.5 and 7 give four positives and two others. The empty line between
  // rows adds no value.
  data.ParseText("A\tB\n1\t0\n-2\t100\n\n0.5\t7\n");
  const TPositiveExtent d = PositiveExtent(data);
  EXPECT_EQ(d.Positive, 4);
  EXPECT_EQ(d.NonPositive, 2);
  EXPECT_EQ(d.Min, 0.5);
  EXPECT_EQ(d.Max, 100);

  // The -7 sentinels show that a failed call leaves all three outputs untouched.
  double low = -7, high = -7, step = -7;
  EXPECT_FALSE(LogAutoRange(PositiveExtent(std::vector<double>{0, -3}), kLog10, low, high, step));
  EXPECT_FALSE(LogAutoRange(TPositiveExtent{}, kLog2, low, high, step));
  EXPECT_EQ(low, -7);
  EXPECT_EQ(high, -7);
  EXPECT_EQ(step, -7);
}

TEST(LogAxisTest, AutoRangeOnWholePowers) {
  struct TCase {
    const char* Name;
    TAxisScale Scale;
    double Min, Max;
    double Low, High, Step;
  };
  // "largest double" cannot round up past 1e308, so its low end drops a power to 1e307 instead. In
  // "log2 wide", 1 .. 1e6 spans exponents 0 to 19, and the ends move out to -3 and 21 to fit step
  // 3.
  const TCase cases[] = {
      {"one value", kLog10, 5, 5, 1, 10, 1},
      // Every value strictly inside: a value on a power gets one more power of room.
      {"one value on a power", kLog10, 10, 10, 1, 100, 1},
      {"two decades", kLog10, 1.2, 80, 1, 100, 1},
      {"ends on powers", kLog10, 1, 100, 0.1, 1000, 1},
      {"lognormal over eight decades", kLog10, 0.0010023, 98700, 1e-3, 1e5, 1},
      // 14 powers: step 2, ends moved out to even exponents.
      {"fourteen decades", kLog10, 0.003, 2e10, 1e-4, 1e12, 2},
      // 602 powers: step 100; the ends stop at the last powers of the double range.
      {"1e-300..1e300", kLog10, 1e-300, 1e300, 1e-323, 1e308, 100},
      {"largest double", kLog10, MaxDouble, MaxDouble, 1e307, 1e308, 1},
      {"smallest double", kLog10, kSmallest, kSmallest, 1e-323, 1e-322, 1},
      {"log2", kLog2, 3, 100, 2, 128, 1},
      // 21 powers of two: step 3, ends at exponents -3 and 21.
      {"log2 wide", kLog2, 1, 1e6, 0.125, 2097152, 3},
      {"log2 smallest double", kLog2, kSmallest, kSmallest, kSmallest, 2 * kSmallest, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case adds -1, which must not affect the chosen range.
    const std::vector<double> values = {c.Min, c.Max, -1};
    double low = 0, high = 0, step = 0;
    ASSERT_TRUE(LogAutoRange(PositiveExtent(values), c.Scale, low, high, step));
    EXPECT_EQ(low, c.Low);
    EXPECT_EQ(high, c.High);
    EXPECT_EQ(step, c.Step);
  }
}

TEST(LogAxisTest, EffectiveRangeRepairsWhatALogAxisCannotDraw) {
  struct TCase {
    const char* Name;
    TAxisScale Scale;
    double Low, High, Step;
    double Lo, Hi, EffectiveStep;
  };
  // An unusable end is replaced from the other: 0 .. 100 gives 10 .. 100 a power below, and an
  // infinite high leaves 100 as the top with 10 under it. With no usable end the range is 1 .. 10,
  // or 1 .. 2 on base 2. A step is truncated to a whole number, and zero, negative or NaN steps
  // become 1.
  const TCase cases[] = {
      {"as typed", kLog10, 1, 1000, 1, 1, 1000, 1},
      {"swapped", kLog10, 1000, 1, 2, 1, 1000, 2},
      {"zero low", kLog10, 0, 100, 1, 10, 100, 1},
      {"negative low", kLog10, -5, 50, 1, 10, 50, 1},
      {"NaN low", kLog10, kNaN, 100, 1, 10, 100, 1},
      {"NaN high", kLog10, 100, kNaN, 1, 10, 100, 1},
      {"infinite high", kLog10, 100, kInf, 1, 10, 100, 1},
      {"nothing usable", kLog10, 0, -3, 1, 1, 10, 1},
      {"equal", kLog10, 5, 5, 1, 1, 10, 1},
      {"equal at the top", kLog10, MaxDouble, MaxDouble, 1, 1e307, 1e308, 1},
      {"equal at the bottom", kLog10, kSmallest, kSmallest, 1, 1e-323, 1e-322, 1},
      {"step rounded", kLog10, 1, 1e6, 2.4, 1, 1e6, 2},
      {"step zero", kLog10, 1, 1e6, 0, 1, 1e6, 1},
      {"step negative", kLog10, 1, 1e6, -3, 1, 1e6, 1},
      {"step NaN", kLog10, 1, 1e6, kNaN, 1, 1e6, 1},
      {"log2 zero low", kLog2, 0, 8, 1, 4, 8, 1},
      {"log2 nothing usable", kLog2, 0, 0, 1, 1, 2, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TEffectiveRange r = EffectiveLogRange(c.Low, c.High, c.Step, c.Scale);
    EXPECT_EQ(r.Lo, c.Lo);
    EXPECT_EQ(r.Hi, c.Hi);
    EXPECT_EQ(r.Step, c.EffectiveStep);
  }
}

// Times scales a list of multipliers by a power, and Join concatenates lists. Together they build
// the expected minor ticks.
std::vector<double> Times(std::vector<double> multipliers, double power) {
  for (double& m : multipliers) m *= power;
  return multipliers;
}
std::vector<double> Join(std::vector<std::vector<double>> parts) {
  std::vector<double> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(LogAxisTest, TicksAtPowersWithMinorTicksBetween) {
  const std::vector<double> twoToNine = {2, 3, 4, 5, 6, 7, 8, 9};
  struct TCase {
    const char* Name;
    TAxisScale Scale;
    double Lo, Hi, Step;
    std::vector<double> Major, Minor;
  };
  // Major ticks sit on powers spaced by the step, and minor ticks at 2 .. 9 times each power in
  // range. With step 2, the skipped powers become the minor ticks instead, which on base 2 are the
  // only minors.
  const TCase cases[] = {
      {"three decades",
       kLog10,
       1,
       1000,
       1,
       {1, 10, 100, 1000},
       Join({Times(twoToNine, 1), Times(twoToNine, 10), Times(twoToNine, 100)})},
      // Minor ticks below the first power too, up to the top of the range.
      {"ends between powers",
       kLog10,
       3,
       700,
       1,
       {10, 100},
       Join({Times({3, 4, 5, 6, 7, 8, 9}, 1), Times(twoToNine, 10),
             Times({2, 3, 4, 5, 6, 7}, 100)})},
      // Within one decade the minor ticks carry the labels.
      {"within a decade", kLog10, 2, 8, 1, {2, 3, 4, 5, 6, 7, 8}, {}},
      // Minor ticks are the doubles their texts read as (2 * 1e-5 is not 2e-5).
      {"as typed",
       kLog10,
       1e-5,
       1e-4,
       1,
       {1e-5, 1e-4},
       {2e-5, 3e-5, 4e-5, 5e-5, 6e-5, 7e-5, 8e-5, 9e-5}},
      {"every second power", kLog10, 1, 1e6, 2, {1, 100, 1e4, 1e6}, {10, 1000, 1e5}},
      {"log2", kLog2, 1, 1024, 1, {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024}, {}},
      {"log2 every second power",
       kLog2,
       1,
       1024,
       2,
       {1, 4, 16, 64, 256, 1024},
       {2, 8, 32, 128, 512}},
      {"nothing usable", kLog10, 0, 0, 1, {1, 10}, twoToNine},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TLogTicks t = LogTicks(c.Lo, c.Hi, c.Step, c.Scale);
    EXPECT_EQ(t.Major, c.Major);
    EXPECT_EQ(t.Minor, c.Minor);
  }
}

// Ranges that span the whole double range: bounded tick counts, and quickly.
TEST(LogAxisTest, TickCountsStayBounded) {
  // Step 1 over 600 decades yields 601 powers, and the eight minors per decade are dropped whole.
  const TLogTicks wide = LogTicks(1e-300, 1e300, 1, kLog10);
  EXPECT_EQ(wide.Major.size(), 601u);
  EXPECT_EQ(wide.Major.front(), 1e-300);
  EXPECT_EQ(wide.Major.back(), 1e300);
  EXPECT_TRUE(wide.Minor.empty());  // 4,800 would be too many

  // Base 2 over the whole double range has over two thousand powers, so the counts must still stay
  // within MaxTickCount.
  const TLogTicks all2 = LogTicks(kSmallest, MaxDouble, 1, kLog2);
  EXPECT_LE(all2.Major.size(), static_cast<size_t>(MaxTickCount));
  EXPECT_GE(all2.Major.size(), 600u);
  EXPECT_LE(all2.Minor.size(), static_cast<size_t>(MaxTickCount));

  // Whatever the limits and step: ascending, finite, inside the effective range, bounded.
  std::mt19937 rng(5);
  const double specials[] = {0,    -1,    kNaN, kInf,   -kInf,   kSmallest, MaxDouble,
                             1e-5, 1e300, 3,    1e-310, 1.5e308, 7.5,       1e5};
  auto pick = [&] {
    if (rng() % 3 == 0) return specials[rng() % std::size(specials)];
    // Otherwise 10 to a half-integer exponent from -320 up to 279.5, spanning most of the double
    // range.
    return std::pow(10.0, static_cast<double>(rng() % 1200) / 2 - 320);
  };
  for (int i = 0; i < 3000; ++i) {
    const TAxisScale scale = rng() % 2 ? kLog10 : kLog2;
    const double lo = pick(), hi = pick();
    // A quarter of the steps come from the same picks, including NaN and infinities. The rest are
    // whole numbers 0 .. 7, so zero steps are covered.
    const double step = rng() % 4 == 0 ? pick() : static_cast<double>(rng() % 8);
    const TEffectiveRange r = EffectiveLogRange(lo, hi, step, scale);
    ASSERT_TRUE(r.Lo > 0 && r.Lo < r.Hi && r.Hi <= MaxDouble) << lo << " " << hi;
    const TLogTicks t = LogTicks(lo, hi, step, scale);
    ASSERT_LE(t.Major.size(), static_cast<size_t>(MaxTickCount));
    ASSERT_LE(t.Minor.size(), static_cast<size_t>(MaxTickCount));
    for (const auto* list : {&t.Major, &t.Minor}) {
      ASSERT_TRUE(std::is_sorted(list->begin(), list->end()));
      for (double v : *list) ASSERT_TRUE(v >= r.Lo && v <= r.Hi) << v;
    }
  }
}

TEST(LogAxisTest, ValueToFractionAndBack) {
  struct TCase {
    TAxisScale Scale;
    double Lo, Hi, V, Fraction;
  };
  // Over 1 .. 1000, 10 sits one decade of three up, at 1/3. The value 1e4 gives 4/3, since
  // fractions outside the range are not clamped.
  const TCase cases[] = {
      {kLog10, 1, 1000, 1, 0},
      {kLog10, 1, 1000, 10, 1.0 / 3},
      {kLog10, 1, 1000, 100, 2.0 / 3},
      {kLog10, 1, 1000, 1000, 1},
      {kLog10, 1, 1000, 1e4, 4.0 / 3},
      {kLog10, 1e-300, 1e300, 1, 0.5},
      {kLog10, 1e-323, 1e308, kSmallest, -0.001},  // below the range, still a number
      {kLog2, 1, 16, 4, 0.5},
      {TAxisScale::Linear, -80, 80, 0, 0.5},
      {TAxisScale::Linear, -80, 80, 80, 1},
      {TAxisScale::Linear, -MaxDouble, MaxDouble, 0, 0.5},
      {TAxisScale::Linear, -MaxDouble, MaxDouble, MaxDouble, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.V << " in " << c.Lo << ".." << c.Hi);
    const double f = AxisFraction(c.V, c.Lo, c.Hi, c.Scale);
    // The -0.001 entry only marks a case that must give a finite negative fraction, not an exact
    // one.
    if (c.Fraction == -0.001) {
      EXPECT_TRUE(std::isfinite(f) && f < 0);
      continue;
    }
    EXPECT_NEAR(f, c.Fraction, 1e-15);
    // The inverse must return the value to within 1e-14 of its size.
    EXPECT_NEAR(AxisValue(f, c.Lo, c.Hi, c.Scale), c.V, std::fabs(c.V) * 1e-14);
  }
  // A range a few rounding steps wide: its logarithms are equal, its places are not.
  const double narrowLo = 1.3075051467559233e-163, narrowHi = 1.3075051467559279e-163;
  const double middle = AxisFraction(1.3075051467559256e-163, narrowLo, narrowHi, kLog10);
  EXPECT_GT(middle, 0.4);
  EXPECT_LT(middle, 0.6);
  // The top fraction must map back to the exact high end, not a neighbour.
  EXPECT_EQ(AxisValue(1, narrowLo, narrowHi, kLog10), narrowHi);

  // Nothing at or below 0 has a place on a log scale.
  for (double v : {0.0, -0.0, -5.0, kNaN}) {
    // Zero, both signs of zero, negatives and NaN all map to NaN on either base.
    EXPECT_TRUE(std::isnan(AxisFraction(v, 1, 1000, kLog10))) << v;
    EXPECT_TRUE(std::isnan(AxisFraction(v, 1, 1024, kLog2))) << v;
  }
}

TEST(LogAxisTest, StepButtonsWorkOnPowers) {
  struct TCase {
    const char* Name;
    double Low, High, Step;
    bool Up;
    bool Acts;
    double Result;
  };
  // Coarser steps go 1, 2, 3 over six decades and then stop, and finer steps go 7 to 5 to 3. Over
  // 600 decades, 100 halves to 50 or doubles to 200, while 15 gives 40 steps and goes no finer. A
  // false result leaves the step unchanged, so its result is not checked.
  const TCase cases[] = {
      {"finer from 1", 1, 1e6, 1, false, false, 0},
      {"coarser from 1", 1, 1e6, 1, true, true, 2},
      {"coarser from 2", 1, 1e6, 2, true, true, 3},
      {"coarser at 2 steps", 1, 1e6, 3, true, false, 0},
      {"finer from 5", 1, 1e6, 5, false, true, 3},
      {"finer from a typed 7", 1, 1e6, 7, false, true, 5},
      {"finer over 600 decades", 1e-300, 1e300, 100, false, true, 50},
      {"finer at 40 steps", 1e-300, 1e300, 15, false, false, 0},
      {"coarser over 600 decades", 1e-300, 1e300, 100, true, true, 200},
      {"coarser over 2 decades", 1, 100, 1, true, false, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    double result = 0;
    EXPECT_EQ(SteppedLogStep(c.Low, c.High, c.Step, kLog10, c.Up, result), c.Acts);
    if (c.Acts) {
      EXPECT_EQ(result, c.Result);
    }
  }
}

}  // namespace
}  // namespace pellmark
