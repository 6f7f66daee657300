#pragma once
// The value axis: nice steps, the automatic range from the data, the effective range and ticks.
#include <functional>
#include <vector>

#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

// The largest axis limit whose "%g" text reads back as a number (MaxDouble rounds up to 15
// digits beyond the double range); AutoRange keeps its limits within +-AxisLimit.
inline constexpr double AxisLimit = 1.7976931348623e308;

double NiceStep(double rawStep, double factor);
double FloorToStep(double step, double v);
double CeilToStep(double step, double v);
// False (outputs untouched) when the data hold no value.
bool AutoRange(const TGroupDataSets& data, double& low, double& high, double& step);

struct TEffectiveRange {
  double Lo = 0, Hi = 0, Step = 0;
};
TEffectiveRange EffectiveRange(const TPlotSettings& s);
double FirstTick(double lo, double step);

// A drawing never walks more ticks than this; a step that would need more draws no ticks.
inline constexpr int MaxTickCount = 1000;

// The tick values FirstTick(lo, step), then each the previous plus step, for as long as
// inRange(t) holds. Empty when step is not a positive finite number, when reaching hi would
// take more than MaxTickCount ticks, or when step is too small to move a tick.
std::vector<double> TickValues(double lo, double hi, double step,
                               const std::function<bool(double)>& inRange);

}  // namespace pellmark
