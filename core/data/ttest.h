#pragma once
// Two-sided t-tests of a difference between two subgroups, on the means of their repeats: each
// independent experiment counts once, however many points it holds.
#include <span>
#include <string>

#include "core/data/format.h"

namespace pellmark {

enum class TTTestStatus {
  Ok,
  TooFewValues,   // fewer than 2 values on a side (paired: fewer than 2 pairs)
  UnequalCounts,  // paired test of two sides with different counts
  // The standard error is 0, or below 10 rounding steps of the larger mean (differences of
  // identical repeat means computed two ways): t is undefined.
  NoVariance,
  NotFinite,  // a value, or a sum of them, beyond the double range or not a number
};

// T, DF and P hold a result only when Status is Ok; otherwise T = DF = 0 and P = 1, so that a
// caller who forgets to look at the status never reports a difference.
struct TTTestResult {
  TTTestStatus Status = TTTestStatus::TooFewValues;
  double T = 0;   // the difference of the means over its standard error
  double DF = 0;  // degrees of freedom (Welch: Welch-Satterthwaite, not a whole number)
  double P = 1;   // two-sided: the probability of |t| at least this large without a difference
};

// Welch's test (unequal variances): t = (mean a - mean b) / sqrt(va/na + vb/nb), with the
// sample variances v (denominator n - 1); df = (va/na + vb/nb)^2 / ((va/na)^2/(na-1) +
// (vb/nb)^2/(nb-1)). R's t.test(a, b) gives the same t, df and p.
TTTestResult WelchTTest(std::span<const double> a, std::span<const double> b);

// The paired test on the differences d = a[i] - b[i]: t = mean d / (sd d / sqrt(n)),
// df = n - 1. R's t.test(a, b, paired = TRUE) gives the same t, df and p.
TTTestResult PairedTTest(std::span<const double> a, std::span<const double> b);

// p as journals print it: three significant digits ("p = 0.0255", "p = 0.500", "p = 1.00")
// down to 0.001, below that "p < 0.001"; the decimal separator from fs. Empty for a p that is
// not a number from 0 to 1.
std::string FormatPValue(double p, TFormatSettings fs = FullStop);

// The asterisk form: "***" for p < 0.001, "**" for p < 0.01, "*" for p < 0.05 and "ns" (not
// significant) from 0.05 on; judged on p itself, not on its rounded text. Empty for a p that
// is not a number from 0 to 1.
std::string PValueStars(double p);

}  // namespace pellmark
