// Log axes and tick labels at any limits: the input's bytes are read as doubles (lo, hi, step,
// then data values) and its first byte picks the scale. Every range must come out drawable,
// every tick list bounded, ascending and inside its range, every label non-empty.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/chart/log_axis.h"
#include "core/chart/tick_labels.h"
#include "fuzz/fuzz_input.h"

using namespace pellmark;
using pellmark::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  const TAxisScale scale = bytes[0] % 2 ? TAxisScale::Log2 : TAxisScale::Log10;
  std::vector<double> d((size - 1) / sizeof(double));
  if (!d.empty()) std::memcpy(d.data(), bytes + 1, d.size() * sizeof(double));
  while (d.size() < 3) d.push_back(1);
  const double lo = d[0], hi = d[1], step = d[2];
  const std::vector<double> values(d.begin() + 3, d.end());

  const TEffectiveRange r = EffectiveLogRange(lo, hi, step, scale);
  Check(r.Lo > 0 && r.Lo < r.Hi && r.Hi <= MaxDouble, "log range drawable");
  Check(r.Step >= 1 && std::isfinite(r.Step), "log step whole and finite");
  const TLogTicks ticks = LogTicks(lo, hi, step, scale);
  for (const std::vector<double>* list : {&ticks.Major, &ticks.Minor}) {
    Check(list->size() <= static_cast<size_t>(MaxTickCount), "tick count bounded");
    Check(std::is_sorted(list->begin(), list->end()), "ticks ascending");
    for (double t : *list) Check(t >= r.Lo && t <= r.Hi, "ticks inside the range");
  }
  for (double t : ticks.Major) Check(!LogTickLabel(t, scale).Text.empty(), "log label");
  double stepped = 0;
  for (bool up : {false, true})
    if (SteppedLogStep(lo, hi, step, scale, up, stepped)) Check(stepped >= 1, "stepped step");

  double low = 0, high = 0, autoStep = 0;
  if (LogAutoRange(PositiveExtent(values), scale, low, high, autoStep)) {
    Check(low > 0 && low < high && high <= MaxDouble && autoStep >= 1, "automatic log range");
    for (double v : values)
      if (v >= AxisPower(scale, MinPowerExponent(scale)) &&
          v <= AxisPower(scale, MaxPowerExponent(scale)))
        Check(v >= low && v <= high, "values inside the automatic range");
  }
  for (double v : values) {
    const double f = AxisFraction(v, r.Lo, r.Hi, scale);
    Check(v > 0 ? !std::isnan(f) : std::isnan(f), "a place for positive values only");
  }

  // Powers-of-ten labels of a linear axis over the same limits.
  const std::vector<double> linear = TickValues(lo, hi, step, [hi](double t) { return t <= hi; });
  const std::vector<TTickLabel> labels =
      LinearTickLabels(linear, LowestDigitExponent(step), TTickLabelStyle::Powers);
  Check(labels.size() == linear.size(), "a label per tick");
  for (const TTickLabel& l : labels) Check(!l.Text.empty(), "linear label");
  return 0;
}
