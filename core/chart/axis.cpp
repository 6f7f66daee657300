#include "core/chart/axis.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellmark {

double NiceStep(double rawStep, double factor) {
  static constexpr double multipliers[] = {1, 2, 2.5, 4, 5, 6, 8, 10};
  // Spans of subnormal data (or one that underflowed to 0) get the smallest normal step.
  if (!(rawStep >= std::numeric_limits<double>::min()))
    rawStep = std::numeric_limits<double>::min();
  const double c = std::pow(10.0, std::floor(std::log10(rawStep)));
  const double wanted = rawStep * factor;
  double largest = c;
  for (double t : multipliers) {
    const double candidate = c * t;
    if (!std::isfinite(candidate)) break;  // steps near the double limit
    largest = candidate;
    if (wanted <= candidate) return candidate;
  }
  const double last = c * 20;
  return std::isfinite(last) ? last : largest;
}

double FloorToStep(double step, double v) {
  double f = std::trunc(v / step) * step;
  if (v < 0) f -= step;
  if (v - f < 0.6 * step) f -= step;
  return f;
}

double CeilToStep(double step, double v) {
  double c = std::trunc(v / step) * step;
  if (v >= 0) c += step;
  if (c - v < 0.6 * step) c += step;
  return c;
}

namespace {

// A quarter of the span; data near both ends of the double range have a span beyond it.
double QuarterSpan(double mn, double mx) {
  const double span = mx - mn;
  return std::isfinite(span) ? span / 4 : mx / 4 - mn / 4;
}

double ClampToAxis(double v) { return std::clamp(v, -AxisLimit, AxisLimit); }

}  // namespace

bool AutoRange(const TGroupDataSets& data, double& low, double& high, double& step) {
  const double mn = data.MinValue();
  const double mx = data.MaxValue();
  if (mn == MaxDouble) return false;

  double lo = 0, hi = 0, st = 0;
  if (mn == mx) {
    if (mn == 0) {
      lo = -1;
      hi = 1;
      st = 0.5;
    } else {
      st = NiceStep(std::fabs(mn) / 2, 1);
      lo = FloorToStep(st, mn);
      hi = CeilToStep(st, mn);
    }
  } else if (mn >= 0) {
    if (mn == 0 || mx < 2 * mn) {
      // Far from zero compared with the spread, or touching it: four steps up from zero.
      st = NiceStep(mx / 4, 1.3);
      lo = 0;
      hi = 4 * st;
    } else {
      st = NiceStep(QuarterSpan(mn, mx), 1.3);
      lo = std::max(FloorToStep(st, mn), 0.0);
      hi = CeilToStep(st, mx);
    }
  } else if (mx == 0 || (mx < 0 && mn > 2 * mx)) {
    st = NiceStep(-mn / 4, 1.3);
    hi = 0;
    lo = -4 * st;
  } else if (mx < 0) {
    st = NiceStep(QuarterSpan(mn, mx), 1.3);
    lo = FloorToStep(st, mn);
    hi = std::min(CeilToStep(st, mx), 0.0);
  } else {
    st = NiceStep(QuarterSpan(mn, mx), 1.3);
    lo = FloorToStep(st, mn);
    hi = CeilToStep(st, mx);
    // Symmetric around zero where the smaller side still keeps some room for its data.
    const double room = st * 0.6 / 2;
    if (lo < -hi && mn + hi > room) lo = -hi;
    if (hi > -lo && -lo - mx > room) hi = -lo;
  }
  // Limits beyond the double range become the largest value that still reads back as a number.
  low = ClampToAxis(lo);
  high = ClampToAxis(hi);
  step = st;
  return true;
}

TEffectiveRange EffectiveRange(const TPlotSettings& s) {
  TEffectiveRange r;
  r.Lo = std::min(s.LowY, s.HighY);
  r.Hi = std::max(s.LowY, s.HighY);
  r.Step = s.YStep;
  if (r.Step == 0) r.Step = QuarterSpan(r.Lo, r.Hi);
  if (r.Step == 0) r.Step = 10;
  if (r.Hi == r.Lo) {
    r.Lo = std::max(r.Lo - 2 * r.Step, -MaxDouble);
    r.Hi = std::min(r.Hi + 2 * r.Step, MaxDouble);
  }
  return r;
}

double FirstTick(double lo, double step) {
  double t = std::trunc(lo / step) * step;
  // Below the lowest double there is no tick; the walk then starts at the first one inside.
  if (t > lo && std::isfinite(t - step)) t -= step;
  return t;
}

std::vector<double> TickValues(double lo, double hi, double step,
                               const std::function<bool(double)>& inRange) {
  std::vector<double> ticks;
  if (!(step > 0) || !std::isfinite(step)) return ticks;
  const double first = FirstTick(lo, step);
  // Written so that a NaN or an overflow to infinity also refuses the walk.
  double steps = (hi - first) / step;
  if (!std::isfinite(hi - first)) steps = (hi / 2 - first / 2) / step * 2;
  if (!std::isfinite(first) || !(steps + 1 <= MaxTickCount)) return ticks;
  for (double t = first; inRange(t);) {
    // inRange may admit one tick a hair above hi; anything beyond that is a runaway walk.
    if (ticks.size() > static_cast<size_t>(MaxTickCount)) return {};
    ticks.push_back(t);
    const double next = t + step;
    if (next == t) return {};
    t = next;
  }
  return ticks;
}

}  // namespace pellmark
