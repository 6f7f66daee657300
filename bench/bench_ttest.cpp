// Tests over repeats for a summary: Welch's and the paired test with their p texts, for 100
// pairs of subgroups of 3 to 6 repeat means each (the usual size), and for pairs of 1,000
// repeats. Target: 100 pairs under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/data/repeat_tests.h"
#include "core/data/ttest.h"

namespace {

struct TPair {
  std::vector<double> A, B;
};

std::vector<TPair> Pairs(size_t count, size_t minRepeats, size_t maxRepeats) {
  std::mt19937 rng(2024);
  std::vector<TPair> pairs(count);
  for (TPair& p : pairs) {
    const size_t n = minRepeats + rng() % (maxRepeats - minRepeats + 1);
    for (size_t i = 0; i < n; ++i) {
      p.A.push_back(50 + static_cast<double>(rng() % 2000) / 100);
      p.B.push_back(55 + static_cast<double>(rng() % 2000) / 100);
    }
  }
  return pairs;
}

void RunTests(benchmark::State& state, const std::vector<TPair>& pairs) {
  for (auto _ : state) {
    size_t chars = 0;
    for (const TPair& p : pairs) {
      const pellmark::TTTestResult welch = pellmark::WelchTTest(p.A, p.B);
      const pellmark::TTTestResult paired = pellmark::PairedTTest(p.A, p.B);
      chars += pellmark::FormatPValue(welch.P).size() + pellmark::FormatPValue(paired.P).size();
    }
    benchmark::DoNotOptimize(chars);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pairs.size()));
}

void BM_TestsOn100Pairs(benchmark::State& state) { RunTests(state, Pairs(100, 3, 6)); }
void BM_TestsOn100PairsOf1000Repeats(benchmark::State& state) {
  RunTests(state, Pairs(100, 1000, 1000));
}

// The summary's section for 10 groups of two kinds with 3 to 6 repeats each: 45 pairs of each
// kind across the groups and 10 within them, 100 pairs, Welch and paired with their texts.
void BM_SummaryTestsOn100Pairs(benchmark::State& state) {
  std::mt19937 rng(7);
  std::string text;
  for (int g = 0; g < 10; ++g) text += g ? "\tNucleus\tCentrosome" : "Nucleus\tCentrosome";
  text += "\n";
  for (int r = 0; r < 6; ++r) {
    if (r > 0) text += std::string(19, '\t') + "\n";
    for (int row = 0; row < 4; ++row)
      for (int c = 0; c < 20; ++c)
        text += std::to_string(static_cast<double>(rng() % 2000) / 100) + (c == 19 ? "\n" : "\t");
  }
  pellmark::TGroupDataSets data;
  data.ParseText(text);
  size_t lines = 0;
  for (auto _ : state) {
    lines = pellmark::WriteRepeatTests(data, true, pellmark::FullStop).size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SummaryTestsOn100Pairs)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_TestsOn100Pairs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TestsOn100PairsOf1000Repeats)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
