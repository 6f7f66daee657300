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

#include "packing.h"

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

// Every place tried in turn against every symbol of the cluster.
TPointFs PackPlaceByPlace(const std::vector<double>& values, double d2,
                          const std::function<double(double)>& valueToY) {
  const size_t n = values.size();
  TPointFs p(n);
  size_t start = 0;
  auto centre = [&](size_t from, size_t to) {
    if (to <= from) return;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += p[i].X;
    const double mean = sum / static_cast<double>(to - from);
    for (size_t i = from; i < to; ++i) p[i].X = static_cast<float>(p[i].X - mean);
  };
  for (size_t j = 0; j < n; ++j) {
    const double y = valueToY(values[j]);
    p[j].Y = static_cast<float>(y);
    auto isFree = [&](double x) {
      for (size_t i = start; i < j; ++i) {
        const double dx = p[i].X - x, dy = p[i].Y - y;
        if (dx * dx + dy * dy < d2) return false;
      }
      return true;
    };
    for (int64_t k = 0;; ++k) {
      if (isFree(static_cast<double>(k))) {
        p[j].X = static_cast<float>(k);
        if (k == 0) {
          centre(start, j);
          start = j;
        }
        break;
      }
      if (k > 0 && isFree(-static_cast<double>(k))) {
        p[j].X = static_cast<float>(-k);
        break;
      }
    }
  }
  centre(start, n);
  return p;
}

template <class Pack>
void Run(benchmark::State& state, const std::vector<double>& values, Pack pack) {
  const std::function<double(double)> toY = ValueToY;
  for (auto _ : state) {
    TPointFs points = pack(values, kD2, toY);
    benchmark::DoNotOptimize(points.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_PackNormal(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345), pellmark::PackSymbols);
}
void BM_PlaceByPlaceNormal(benchmark::State& state) {
  Run(state, NormalValues(static_cast<size_t>(state.range(0)), 12345), PackPlaceByPlace);
}
void BM_PackEqual(benchmark::State& state) {
  Run(state, std::vector<double>(static_cast<size_t>(state.range(0)), 1.5), pellmark::PackSymbols);
}
void BM_PlaceByPlaceEqual(benchmark::State& state) {
  Run(state, std::vector<double>(static_cast<size_t>(state.range(0)), 1.5), PackPlaceByPlace);
}

BENCHMARK(BM_PackNormal)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceByPlaceNormal)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackEqual)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlaceByPlaceEqual)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
