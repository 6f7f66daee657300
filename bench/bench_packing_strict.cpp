// Strict packing speed for one subgroup, beside the cluster packing and the place-by-place
// reference. Same chart as bench_packing: range -80..80 on a plot 760 high below a margin of
// 20, so ValueToY(v) = (80 - v) * 4.75 + 20; default symbol (size 9, line width 3, gap 0.8),
// so D = 8.4 and D^2 = 70.56.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "core/chart/packing.h"
#include "tests/support/place_by_place_strict_packing.h"

namespace {

using pellmark::TPackMode;
using pellmark::TPointFs;

const double kD2 = std::pow((3.0 / 2 + 9) * 0.8, 2);

double ValueToY(double v) { return (80 - v) * 4.75 + 20; }

// Box-Muller on mt19937 words, so the data are the same with every standard library.
std::vector<double> NormalValues(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<double> values;
  values.reserve(n);
  while (values.size() < n) {
    const double u1 = (static_cast<double>(rng()) + 0.5) / 4294967296.0;
    const double u2 = static_cast<double>(rng()) / 4294967296.0;
    values.push_back(20 * std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2));
  }
  std::sort(values.begin(), values.end());
  return values;
}

// Random values with three decimals in 0..1 on a plot 760 high: a thousand long runs of
// equal values, each run 0.76 units above the last.
std::vector<double> ThreeDecimals(size_t n) {
  std::mt19937 rng(777);
  std::vector<double> values(n);
  for (double& v : values) v = static_cast<double>(rng() % 1000) / 1000.0;
  std::sort(values.begin(), values.end());
  return values;
}
double UnitToY(double v) { return (1 - v) * 760 + 20; }

void Run(benchmark::State& state, const std::vector<double>& values,
         const std::function<double(double)>& toY, TPackMode mode) {
  for (auto _ : state) {
    TPointFs points = pellmark::PackSymbols(values, kD2, toY, mode);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_StrictEqual(benchmark::State& state) {
  Run(state, std::vector<double>(static_cast<size_t>(state.range(0)), 1.5), ValueToY,
      TPackMode::Strict);
}
void BM_StrictThreeDecimals(benchmark::State& state) {
  Run(state, ThreeDecimals(static_cast<size_t>(state.range(0))), UnitToY, TPackMode::Strict);
}
void BM_ClustersThreeDecimals(benchmark::State& state) {
  Run(state, ThreeDecimals(static_cast<size_t>(state.range(0))), UnitToY, TPackMode::Clusters);
}
void BM_StrictNormal(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345), ValueToY, TPackMode::Strict);
}
void BM_ClustersNormal(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345), ValueToY,
      TPackMode::Clusters);
}
void BM_StrictPlaceByPlaceNormal(benchmark::State& state) {
  const std::vector<double> values = NormalValues(static_cast<size_t>(state.range(0)), 12345);
  const std::function<double(double)> toY = ValueToY;
  for (auto _ : state) {
    TPointFs points = pellmark::test::PackPlaceByPlaceStrict(values, kD2, toY);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The targets: a million equal values under 1.5 s, three million three-decimal values under 5 s.
BENCHMARK(BM_StrictEqual)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrictThreeDecimals)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClustersThreeDecimals)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrictNormal)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClustersNormal)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrictPlaceByPlaceNormal)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
