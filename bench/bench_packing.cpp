// Packing speed for one subgroup, against the straightforward place-by-place search.
//
// Chart as drawn by default: Height 800, Margin 20, so PlotHeight 760. The data are normal with
// mean 0 and SD 20; the automatic range for such data is -80..80 (step 40), hard-coded here so
// that the benchmark does not depend on the axis code: ValueToY(v) = (80 - v) * 4.75 + 20.
// Default symbol: Size 9, SymbolLineWidth 3, SymbolGap 0.8, so D = 8.4 and D^2 = 70.56.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "core/chart/packing.h"
#include "tests/support/place_by_place_packing.h"

namespace {

using pellmark::TPointFs;

constexpr double kLo = -80, kHi = 80, kMargin = 20, kPlotHeight = 760;
constexpr double kScale = kPlotHeight / (kHi - kLo);
const double kD2 = std::pow((3.0 / 2 + 9) * 0.8, 2);

double ValueToY(double v) { return (kHi - v) * kScale + kMargin; }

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

using pellmark::test::PackPlaceByPlace;

template <class Pack>
void Run(benchmark::State& state, const std::vector<double>& values, Pack pack) {
  const std::function<double(double)> toY = ValueToY;
  for (auto _ : state) {
    TPointFs points = pack(values, kD2, toY);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// PackSymbols with a given method (Auto picks by size).
auto Packer(pellmark::TPackMethod method) {
  return [method](const std::vector<double>& values, double d2,
                  const std::function<double(double)>& toY) {
    return pellmark::PackSymbols(values, d2, toY, method);
  };
}

void BM_PackNormal(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345),
      Packer(pellmark::TPackMethod::Auto));
}
void BM_PackNormalWalkRuns(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345),
      Packer(pellmark::TPackMethod::WalkRuns));
}
void BM_PackNormalColumns(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345),
      Packer(pellmark::TPackMethod::Columns));
}
void BM_PlaceByPlaceNormal(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345), PackPlaceByPlace);
}
void BM_PackEqual(benchmark::State& state) {
  Run(state, std::vector<double>(static_cast<size_t>(state.range(0)), 1.5),
      Packer(pellmark::TPackMethod::Auto));
}
void BM_PlaceByPlaceEqual(benchmark::State& state) {
  Run(state, std::vector<double>(static_cast<size_t>(state.range(0)), 1.5), PackPlaceByPlace);
}

// Inputs that once took the packing quadratic time: one value a million times (one cluster
// millions of columns wide), three-decimal values (a thousand long runs of equal values), and
// values on a grid coarser than the symbols.
void BM_PackEqualLarge(benchmark::State& state) {
  Run(state, std::vector<double>(static_cast<size_t>(state.range(0)), 1.5),
      Packer(pellmark::TPackMethod::Auto));
}
void BM_PackThreeDecimals(benchmark::State& state) {
  std::mt19937 rng(777);
  std::vector<double> values(static_cast<size_t>(state.range(0)));
  for (double& v : values) v = static_cast<double>(rng() % 1000) / 1000.0;
  std::sort(values.begin(), values.end());
  const std::function<double(double)> toY = [](double v) { return (1 - v) * 760 + 20; };
  for (auto _ : state) {
    TPointFs points = pellmark::PackSymbols(values, kD2, toY);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_PackCoarseGrid(benchmark::State& state) {
  std::vector<double> values = NormalValues(static_cast<size_t>(state.range(0)), 4242);
  for (double& v : values) v = std::round(v / 5) * 5;
  Run(state, values, Packer(pellmark::TPackMethod::Auto));
}
void BM_PackTwoValues(benchmark::State& state) {
  std::vector<double> values(static_cast<size_t>(state.range(0)));
  for (size_t i = 0; i < values.size(); ++i) values[i] = i < values.size() / 2 ? 1.0 : 1.5;
  Run(state, values, Packer(pellmark::TPackMethod::Auto));
}

BENCHMARK(BM_PackEqualLarge)->Arg(1000000)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackThreeDecimals)->Arg(3000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackCoarseGrid)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackTwoValues)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackNormal)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackNormalWalkRuns)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackNormalColumns)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceByPlaceNormal)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackEqual)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceByPlaceEqual)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
