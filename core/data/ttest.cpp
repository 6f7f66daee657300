#include "core/data/ttest.h"

#include <boost/math/distributions/students_t.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

namespace pellmark {
namespace {

// Errors of the distribution come back as values (checked below), never as exceptions.
using TQuietPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>>;

using TLong = long double;

struct TMoments {
  TLong Mean = 0;
  TLong Variance = 0;  // sample variance, denominator n - 1
};

// Two passes, as R's mean() and var() do: the mean, refined by the mean of the residuals, then
// the squared deviations from it. Everything that follows stays in long double: its range keeps
// the squares of values up to the double limit finite, and its precision keeps the difference
// of two close means (large values, small differences) exact to double precision.
TMoments Moments(std::span<const double> v) {
  const auto n = static_cast<TLong>(v.size());
  TLong sum = 0;
  for (double x : v) sum += x;
  TLong mean = sum / n;
  TLong residual = 0;
  for (double x : v) residual += x - mean;
  mean += residual / n;
  TLong squares = 0;
  for (double x : v) {
    const TLong d = x - mean;
    squares += d * d;
  }
  return {mean, squares / (n - 1)};
}

TTTestResult Fail(TTTestStatus status) {
  TTTestResult r;
  r.Status = status;
  return r;
}

// t and p from the difference of the means, its standard error and df. A standard error within
// 10 rounding steps of the larger mean (as R's "data are essentially constant") is no spread.
TTTestResult Finish(TLong difference, TLong stdErr, TLong largestMean, TLong df) {
  if (!std::isfinite(difference) || !std::isfinite(stdErr) || !std::isfinite(largestMean))
    return Fail(TTTestStatus::NotFinite);
  if (stdErr <= 10 * std::numeric_limits<double>::epsilon() * largestMean)
    return Fail(TTTestStatus::NoVariance);
  TTTestResult r;
  r.T = static_cast<double>(difference / stdErr);
  r.DF = static_cast<double>(df);
  const boost::math::students_t_distribution<double, TQuietPolicy> dist(r.DF);
  r.P = 2 * boost::math::cdf(dist, -std::fabs(r.T));
  if (!std::isfinite(r.T) || !(r.DF > 0) || !std::isfinite(r.DF) || !std::isfinite(r.P))
    return Fail(TTTestStatus::NotFinite);
  r.P = std::fmin(r.P, 1.0);
  r.Status = TTTestStatus::Ok;
  return r;
}

}  // namespace

TTTestResult WelchTTest(std::span<const double> a, std::span<const double> b) {
  if (a.size() < 2 || b.size() < 2) return Fail(TTTestStatus::TooFewValues);
  const TMoments ma = Moments(a), mb = Moments(b);
  const auto na = static_cast<TLong>(a.size()), nb = static_cast<TLong>(b.size());
  const TLong sa = ma.Variance / na, sb = mb.Variance / nb;  // squared standard errors
  // Welch-Satterthwaite, with both terms divided by the larger so that the squares neither
  // underflow nor overflow.
  TLong df = 0;
  const TLong larger = std::fmax(sa, sb);
  if (larger > 0) {
    const TLong ra = sa / larger, rb = sb / larger;
    df = (ra + rb) * (ra + rb) / (ra * ra / (na - 1) + rb * rb / (nb - 1));
  }
  return Finish(ma.Mean - mb.Mean, std::sqrt(sa + sb),
                std::fmax(std::fabs(ma.Mean), std::fabs(mb.Mean)), df);
}

TTTestResult PairedTTest(std::span<const double> a, std::span<const double> b) {
  if (a.size() != b.size()) return Fail(TTTestStatus::UnequalCounts);
  if (a.size() < 2) return Fail(TTTestStatus::TooFewValues);
  std::vector<double> d(a.size());
  for (size_t i = 0; i < a.size(); ++i) d[i] = a[i] - b[i];
  const TMoments m = Moments(d);
  const auto n = static_cast<TLong>(d.size());
  // Rounding noise in the differences scales with the values, not with their difference (R
  // compares with the mean difference and so takes noise around a zero difference for data).
  const TLong largest = std::fmax(std::fabs(Moments(a).Mean), std::fabs(Moments(b).Mean));
  return Finish(m.Mean, std::sqrt(m.Variance / n), largest, n - 1);
}

std::string FormatPValue(double p, TFormatSettings fs) {
  if (!(p >= 0 && p <= 1)) return {};
  if (p < 0.001) return "p < " + FormatFixed(0.001, 3, 0, fs);
  // Three significant digits: the exponent after rounding to them decides the decimals, so
  // that 0.09996 gives 0.100, not 0.1000.
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, p, std::chars_format::scientific, 2);
  const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  int exponent = 0;
  const size_t e = s.find('e');
  const char* from = s.data() + e + 1;
  if (*from == '+') ++from;
  std::from_chars(from, s.data() + s.size(), exponent);
  return "p = " + FormatFixed(p, 2 - exponent, 0, fs);
}

std::string PValueStars(double p) {
  if (!(p >= 0 && p <= 1)) return {};
  if (p < 0.001) return "***";
  if (p < 0.01) return "**";
  if (p < 0.05) return "*";
  return "ns";
}

}  // namespace pellmark
