// Log axes and tick labels: the automatic range of 4 x 10,000 lognormal values, the ticks and
// labels of ordinary and extreme ranges, and the powers-of-ten labels of a linear axis.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/chart/log_axis.h"
#include "core/chart/tick_labels.h"

namespace {

using pellmark::TAxisScale;

// Four subgroups of 10,000 values spread over eight decades, with a few zeros.
pellmark::TGroupDataSets Lognormal() {
  // A fixed seed makes every run parse the same text.
  std::mt19937 rng(2);
  std::string text = "A\tB\tC\tD\n";
  for (int row = 0; row < 10000; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Every thousandth row is zero in all four columns, so 40 zeros. The others are 10^(-3 +
      // 8u), with u = rng()/2^32 in [0, 1), so they run from 1e-3 to just under 1e5.
      const double v = row % 1000 == 0
                           ? 0
                           : std::pow(10.0, -3 + 8.0 * static_cast<double>(rng()) / 4294967296.0);
      // std::to_string writes six fixed decimals, so 0.001234567 becomes "0.001235", keeping about
      // four significant digits near the low end.
      text += std::to_string(v) + (col < 3 ? "\t" : "\n");
    }
  }
  pellmark::TGroupDataSets data;
  data.ParseText(text);
  return data;
}

void BM_LogAutoRange4x10000(benchmark::State& state) {
  const pellmark::TGroupDataSets data = Lognormal();
  for (auto _ : state) {
    double low = 0, high = 0, step = 0;
    // PositiveExtent sits inside the loop, so its pass over all 40,000 values is timed along with
    // the range.
    const pellmark::TPositiveExtent x = pellmark::PositiveExtent(data);
    benchmark::DoNotOptimize(pellmark::LogAutoRange(x, TAxisScale::Log10, low, high, step));
    benchmark::DoNotOptimize(low + high + step);
  }
}

void TicksAndLabels(benchmark::State& state, double lo, double hi, TAxisScale scale) {
  for (auto _ : state) {
    const pellmark::TLogTicks ticks = pellmark::LogTicks(lo, hi, 1, scale);
    // Minor ticks plus label characters form a result the optimizer cannot discard.
    size_t chars = ticks.Minor.size();
    for (double t : ticks.Major) chars += pellmark::LogTickLabel(t, scale).Text.size();
    benchmark::DoNotOptimize(chars);
  }
}
void BM_LogTicksEightDecades(benchmark::State& state) {
  TicksAndLabels(state, 1e-3, 1e5, TAxisScale::Log10);
}
void BM_LogTicks1e300(benchmark::State& state) {
  TicksAndLabels(state, 1e-300, 1e300, TAxisScale::Log10);
}
void BM_Log2TicksWholeDoubleRange(benchmark::State& state) {
  // 5e-324 is the smallest subnormal double and 1.7e308 is near the largest, so base 2 spans about
  // 2,098 powers.
  TicksAndLabels(state, 5e-324, 1.7e308, TAxisScale::Log2);
}

void BM_PowerLabels(benchmark::State& state) {
  std::vector<double> ticks;
  const auto n = static_cast<int>(state.range(0));
  // Ticks are 0, 2.5e8, 5e8 and so on, so Arg(6) ends at 1.25e9.
  for (int i = 0; i < n; ++i) ticks.push_back(i * 2.5e8);
  for (auto _ : state) {
    auto labels = pellmark::LinearTickLabels(ticks, 8, pellmark::TTickLabelStyle::Powers);
    benchmark::DoNotOptimize(labels.data());
  }
}

BENCHMARK(BM_LogAutoRange4x10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogTicksEightDecades)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogTicks1e300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Log2TicksWholeDoubleRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PowerLabels)->Arg(6)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
