#include "core/chart/log_axis.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace pellmark {
namespace {

constexpr int32_t kMinExp10 = -323, kMaxExp10 = 308;
constexpr int32_t kMinExp2 = -1074, kMaxExp2 = 1023;

bool IsLog(TAxisScale scale) { return scale != TAxisScale::Linear; }

// m × 10^e as its decimal text "<m>e<e>" reads: the double nearest to it, which m × 10^e
// computed in doubles need not be.
double ReadTimesPowerOfTen(int m, int32_t e) {
  char text[32];
  char* end = std::to_chars(text, text + 16, m).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, e).ptr;
  double v = 0;
  std::from_chars(text, end, v);
  return v;
}

// 10^e for every exponent with a finite positive power, read from its decimal text so that it is
// the double nearest to the power (std::pow need not be), as a typed "1e-5" is.
const std::array<double, kMaxExp10 - kMinExp10 + 1>& PowersOfTen() {
  static const auto table = [] {
    std::array<double, kMaxExp10 - kMinExp10 + 1> t{};
    for (int32_t e = kMinExp10; e <= kMaxExp10; ++e)
      t[static_cast<size_t>(e - kMinExp10)] = ReadTimesPowerOfTen(1, e);
    return t;
  }();
  return table;
}

// log of v in the scale's base; log10 and log2 are exact at whole powers.
double Log(TAxisScale scale, double v) {
  return scale == TAxisScale::Log2 ? std::log2(v) : std::log10(v);
}

// True when the logarithms of a range's ends are too close for their difference to carry
// more than a few digits.
bool NoLogSpan(double a, double b) {
  return !(std::fabs(b - a) > 1e-9 * std::fmax(1.0, std::fmax(std::fabs(a), std::fabs(b))));
}

// Powers per major tick: 1, 2, 3, 5, 10, 20, 30, 50, 100, ...
constexpr double kNiceMultipliers[] = {1, 2, 3, 5};
constexpr double kLargestStep = 1e6;  // beyond any span of powers (2097 for log2)

// The smallest step of the sequence at or above raw (1 for raw <= 1).
double NiceStepAtLeast(double raw) {
  for (double decade = 1; decade <= kLargestStep; decade *= 10)
    for (double m : kNiceMultipliers)
      if (m * decade >= raw) return m * decade;
  return kLargestStep;
}
double NiceStepAbove(double k) {
  for (double decade = 1; decade <= kLargestStep; decade *= 10)
    for (double m : kNiceMultipliers)
      if (m * decade > k) return m * decade;
  return kLargestStep;
}
double NiceStepBelow(double k) {
  double below = 1;
  for (double decade = 1; decade <= kLargestStep; decade *= 10)
    for (double m : kNiceMultipliers) {
      if (m * decade >= k) return below;
      below = m * decade;
    }
  return below;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The largest power strictly below v and the smallest strictly above (v > 0), clamped.
int32_t ExponentBelow(TAxisScale scale, double v) {
  const int32_t e = FloorPowerExponent(scale, v);
  return AxisPower(scale, e) < v ? e : std::max(e - 1, MinPowerExponent(scale));
}
int32_t ExponentAbove(TAxisScale scale, double v) {
  return std::min(FloorPowerExponent(scale, v) + 1, MaxPowerExponent(scale));
}

}  // namespace

int32_t MinPowerExponent(TAxisScale scale) {
  return scale == TAxisScale::Log2 ? kMinExp2 : kMinExp10;
}
int32_t MaxPowerExponent(TAxisScale scale) {
  return scale == TAxisScale::Log2 ? kMaxExp2 : kMaxExp10;
}

double AxisPower(TAxisScale scale, int32_t e) {
  e = std::clamp(e, MinPowerExponent(scale), MaxPowerExponent(scale));
  if (scale == TAxisScale::Log2) return std::ldexp(1.0, e);
  return PowersOfTen()[static_cast<size_t>(e - kMinExp10)];
}

int32_t FloorPowerExponent(TAxisScale scale, double v) {
  const int32_t lo = MinPowerExponent(scale), hi = MaxPowerExponent(scale);
  if (!(v > 0)) return lo;
  if (!(v < MaxDouble)) return hi;
  if (scale == TAxisScale::Log2) return std::clamp(static_cast<int32_t>(std::ilogb(v)), lo, hi);
  // The logarithm may be a hair off near a power; the table decides.
  int32_t e = std::clamp(static_cast<int32_t>(std::floor(std::log10(v))), lo, hi);
  while (e > lo && AxisPower(scale, e) > v) --e;
  while (e < hi && AxisPower(scale, e + 1) <= v) ++e;
  return e;
}

TPositiveExtent PositiveExtent(std::span<const double> values) {
  TPositiveExtent x;
  for (double v : values) {
    if (v > 0) {
      ++x.Positive;
      x.Min = std::min(x.Min, v);
      x.Max = std::max(x.Max, v);
    } else if (v <= 0) {
      ++x.NonPositive;
    }
  }
  return x;
}

TPositiveExtent PositiveExtent(const TGroupDataSets& data) {
  TPositiveExtent all;
  for (const TSubgroupDataSets& g : data.Subgroups) {
    const TPositiveExtent x = PositiveExtent(g.Values);
    all.Positive += x.Positive;
    all.NonPositive += x.NonPositive;
    all.Min = std::min(all.Min, x.Min);
    all.Max = std::max(all.Max, x.Max);
  }
  return all;
}

bool LogAutoRange(const TPositiveExtent& extent, TAxisScale scale, double& low, double& high,
                  double& step) {
  if (extent.Positive == 0 || !(extent.Min > 0) || !(extent.Max >= extent.Min)) return false;
  int64_t eLo = ExponentBelow(scale, extent.Min);
  int64_t eHi = ExponentAbove(scale, extent.Max);
  // Data at the last power of the double range: one power below it.
  if (eLo >= eHi) eLo = eHi - 1;
  const double k = NiceStepAtLeast(static_cast<double>(eHi - eLo) / 10);
  const auto ki = static_cast<int64_t>(k);
  const int64_t lo = std::max<int64_t>(FloorDiv(eLo, ki) * ki, MinPowerExponent(scale));
  const int64_t hi = std::min<int64_t>(CeilDiv(eHi, ki) * ki, MaxPowerExponent(scale));
  low = AxisPower(scale, static_cast<int32_t>(lo));
  high = AxisPower(scale, static_cast<int32_t>(hi));
  step = k;
  return true;
}

TEffectiveRange EffectiveLogRange(double low, double high, double step, TAxisScale scale) {
  auto valid = [](double v) { return v > 0 && v <= MaxDouble; };
  TEffectiveRange r;
  if (valid(low) && valid(high)) {
    r.Lo = std::min(low, high);
    r.Hi = std::max(low, high);
  } else if (valid(low) || valid(high)) {
    r.Hi = valid(low) ? low : high;
    r.Lo = AxisPower(scale, ExponentBelow(scale, r.Hi));
  } else {
    r.Lo = 1;
    r.Hi = scale == TAxisScale::Log2 ? 2 : 10;
  }
  if (!(r.Lo < r.Hi)) {
    const double v = r.Lo;
    r.Lo = AxisPower(scale, ExponentBelow(scale, v));
    r.Hi = AxisPower(scale, ExponentAbove(scale, v));
    // At the ends of the double range one side has no power left.
    if (!(r.Lo < r.Hi)) {
      r.Lo = AxisPower(scale, MaxPowerExponent(scale) - 1);
      r.Hi = AxisPower(scale, MaxPowerExponent(scale));
      if (v < 1) {
        r.Lo = AxisPower(scale, MinPowerExponent(scale));
        r.Hi = AxisPower(scale, MinPowerExponent(scale) + 1);
      }
    }
  }
  r.Step = std::round(step);
  if (!(r.Step >= 1)) r.Step = 1;
  r.Step = std::min(r.Step, kLargestStep);
  return r;
}

double PowerSpan(double lo, double hi, TAxisScale scale) {
  if (!IsLog(scale) || !(lo > 0) || !(hi > 0)) return 0;
  const double span = Log(scale, hi) - Log(scale, lo);
  return std::isfinite(span) ? span : 0;
}

bool SteppedLogStep(double low, double high, double step, TAxisScale scale, bool up,
                    double& result) {
  const TEffectiveRange r = EffectiveLogRange(low, high, step, scale);
  const double span = PowerSpan(r.Lo, r.Hi, scale);
  if (up) {
    if (span / r.Step <= 2) return false;
    result = NiceStepAbove(r.Step);
    return true;
  }
  if (r.Step <= 1 || span / r.Step >= 40) return false;
  result = NiceStepBelow(r.Step);
  return true;
}

TLogTicks LogTicks(double lo, double hi, double step, TAxisScale scale) {
  TLogTicks ticks;
  if (!IsLog(scale)) return ticks;
  const TEffectiveRange r = EffectiveLogRange(lo, hi, step, scale);
  // Every power within the range, then the step-th of them.
  int64_t first = FloorPowerExponent(scale, r.Lo);
  if (AxisPower(scale, static_cast<int32_t>(first)) < r.Lo) ++first;
  const int64_t last = FloorPowerExponent(scale, r.Hi);
  auto k = static_cast<int64_t>(r.Step);
  auto majorCount = [&] { return first > last ? 0 : FloorDiv(last, k) - CeilDiv(first, k) + 1; };
  while (majorCount() > MaxTickCount)
    k = static_cast<int64_t>(NiceStepAbove(static_cast<double>(k)));
  for (int64_t e = CeilDiv(first, k) * k; e <= last; e += k)
    ticks.Major.push_back(AxisPower(scale, static_cast<int32_t>(e)));

  auto inRange = [&](double v) { return v >= r.Lo && v <= r.Hi; };
  if (k == 1 && scale == TAxisScale::Log10) {
    // 2..9 times each power from the one below the range's first power on.
    const int64_t from = std::max<int64_t>(first - 1, MinPowerExponent(scale));
    if ((last - from + 1) * 8 <= MaxTickCount) {
      for (int64_t e = from; e <= last; ++e)
        for (int m = 2; m <= 9; ++m) {
          const double v = ReadTimesPowerOfTen(m, static_cast<int32_t>(e));
          if (inRange(v)) ticks.Minor.push_back(v);
        }
    }
  } else if (k > 1 && last - first + 1 - majorCount() <= MaxTickCount) {
    for (int64_t e = first; e <= last; ++e)
      if (e % k != 0) ticks.Minor.push_back(AxisPower(scale, static_cast<int32_t>(e)));
  }
  if (ticks.Major.size() < 2 && k == 1 && scale == TAxisScale::Log10) {
    ticks.Major.insert(ticks.Major.end(), ticks.Minor.begin(), ticks.Minor.end());
    std::sort(ticks.Major.begin(), ticks.Major.end());
    ticks.Minor.clear();
  }
  return ticks;
}

double AxisFraction(double v, double lo, double hi, TAxisScale scale) {
  if (!IsLog(scale)) {
    const double span = hi - lo;
    if (std::isfinite(span)) return (v - lo) / span;
    return (v / 2 - lo / 2) / (hi / 2 - lo / 2);
  }
  if (!(v > 0)) return std::numeric_limits<double>::quiet_NaN();
  const double a = Log(scale, lo), b = Log(scale, hi);
  // A range a few steps of rounding wide has no span of logarithms: there the scale is linear.
  if (NoLogSpan(a, b)) return (v - lo) / (hi - lo);
  return (Log(scale, v) - a) / (b - a);
}

double AxisValue(double fraction, double lo, double hi, TAxisScale scale) {
  if (!IsLog(scale)) {
    const double span = hi - lo;
    if (std::isfinite(span)) return lo + fraction * span;
    return (lo / 2 + fraction * (hi / 2 - lo / 2)) * 2;
  }
  const double a = Log(scale, lo), b = Log(scale, hi);
  if (NoLogSpan(a, b)) return lo + fraction * (hi - lo);
  const double x = a + fraction * (b - a);
  return scale == TAxisScale::Log2 ? std::exp2(x) : std::pow(10.0, x);
}

}  // namespace pellmark
