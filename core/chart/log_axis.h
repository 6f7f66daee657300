#pragma once
// Logarithmic value axes. The range runs between whole powers of the base (10 or 2), major
// ticks sit at whole powers, every Step-th of them (Step: powers per major tick, a whole number
// >= 1), and log10 axes get minor ticks at 2..9 times each power. Only values above 0 have a
// place on such an axis.
#include <cstdint>
#include <span>
#include <vector>

#include "core/chart/axis.h"
#include "core/data/datasets.h"

namespace pellmark {

// The exponents whose powers are finite positive doubles: 10^-323 .. 10^308, 2^-1074 .. 2^1023.
int32_t MinPowerExponent(TAxisScale scale);
int32_t MaxPowerExponent(TAxisScale scale);
// The base raised to e (clamped to the limits above): 10^e as the text "1e<e>" reads, so that
// typed limits and ticks are the same doubles. Linear counts as base 10.
double AxisPower(TAxisScale scale, int32_t e);
// The largest e with AxisPower(e) <= v, for v > 0 (clamped to the limits).
int32_t FloorPowerExponent(TAxisScale scale, double v);

// The positive values of a data set and how many lie at or below 0 (values that are not a
// number count as neither).
struct TPositiveExtent {
  double Min = MaxDouble;  // smallest positive value; MaxDouble without one
  double Max = 0;          // largest value; 0 without a positive one
  int64_t Positive = 0;
  int64_t NonPositive = 0;  // 0 or below: no place on a log scale
};
TPositiveExtent PositiveExtent(std::span<const double> values);
TPositiveExtent PositiveExtent(const TGroupDataSets& data);

// The automatic range of a log axis: from the largest power strictly below the smallest
// positive value to the smallest power strictly above the largest (so every value lies inside,
// a single value one power from either end), with a step of 1, 2, 3 or 5 times a power of ten
// powers that leaves at most 10 steps, both ends moved out to multiples of the step. False
// (outputs untouched) without a positive value. Values beyond 10^-323..10^308 (2^-1074..2^1023)
// lie outside the range, which stops at those powers.
bool LogAutoRange(const TPositiveExtent& extent, TAxisScale scale, double& low, double& high,
                  double& step);

// The range a log axis draws from typed limits and step: limits reordered; a limit of 0 or
// below (or not finite) replaced from the other (the largest power strictly below a valid high,
// 1..10 when neither is valid); equal limits widened to the powers strictly around them; Step
// rounded to a whole number of powers, at least 1 (1 when it is not a number).
TEffectiveRange EffectiveLogRange(double low, double high, double step, TAxisScale scale);

// The powers between lo and hi, a real number (0 when the range is not valid).
double PowerSpan(double lo, double hi, TAxisScale scale);

// The tick step after "-" or "+" on a log axis, in powers per major tick, from the sequence
// 1, 2, 3, 5, 10, 20, 30, 50, 100...: false when nothing happens ("-" at a step of 1 or when the
// range already spans 40 steps or more, "+" when it spans 2 steps or fewer), as on a linear axis.
bool SteppedLogStep(double low, double high, double step, TAxisScale scale, bool up,
                    double& result);

struct TLogTicks {
  std::vector<double> Major;  // labelled, ascending
  std::vector<double> Minor;  // unlabelled, ascending
};
// The ticks within lo..hi (both ends included) of EffectiveLogRange(lo, hi, step): majors at
// every step-th power (exponents that are multiples of the step); minors at 2..9 times each
// power for log10 with step 1, at the powers skipped by a larger step otherwise. When fewer
// than two majors fall inside (a typed range within one decade), the log10 minors become
// majors. Never more than MaxTickCount majors (the step is raised) nor minors (none then).
TLogTicks LogTicks(double lo, double hi, double step, TAxisScale scale);

// Where v lies between lo (0) and hi (1), lo < hi (both above 0 on a log scale): linear, or by
// logarithms (equal steps for equal ratios; linear again for a range too narrow for its
// logarithms to differ). On a log scale NaN for v <= 0, which has no place. Values beyond
// lo..hi give fractions beyond 0..1.
double AxisFraction(double v, double lo, double hi, TAxisScale scale);
// The inverse: the value at a fraction of the way from lo to hi.
double AxisValue(double fraction, double lo, double hi, TAxisScale scale);

}  // namespace pellmark
