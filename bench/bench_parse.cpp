// Parsing a large paste: 100,000 rows x 10 columns of two-decimal numbers with a name row and
// an empty row every 1,000 rows (1,000,000 values), statistics sums included.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <random>
#include <string>

#include "core/data/datasets.h"

namespace {

std::string MakePaste(int rows, int cols) {
  std::mt19937 rng(12345);
  std::uniform_int_distribution<int> cents(-999999, 999999);
  std::string text;
  text.reserve(static_cast<size_t>(rows) * static_cast<size_t>(cols) * 9);
  for (int c = 0; c < cols; ++c) {
    text += c ? "\tColumn " : "Column ";
    text += std::to_string(c % 3);
  }
  text += "\r\n";
  char buf[32];
  for (int r = 0; r < rows; ++r) {
    if (r > 0 && r % 1000 == 0) {
      text.append(static_cast<size_t>(cols - 1), '\t');
      text += "\r\n";
    }
    for (int c = 0; c < cols; ++c) {
      const int v = cents(rng);
      std::snprintf(buf, sizeof buf, "%s%d.%02d", v < 0 ? "-" : "", std::abs(v) / 100,
                    std::abs(v) % 100);
      if (c) text += '\t';
      text += buf;
    }
    text += "\r\n";
  }
  return text;
}

// Parses text once per iteration; the counters give the process's peak memory and the input
// size.
void ParseEachIteration(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    pellmark::TGroupDataSets data;
    data.ParseText(text);
    benchmark::DoNotOptimize(data.Subgroups.data());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  state.counters["input_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_ParseMillionValues(benchmark::State& state) {
  const std::string text = MakePaste(100000, 10);
  ParseEachIteration(state, text);
}
BENCHMARK(BM_ParseMillionValues)->Unit(benchmark::kMillisecond);

// 50 MB of TABs, as one line and as lines of 100 cells: empty cells must cost neither
// memory nor much time.
void BM_ParseFiftyMegabytesOfTabs(benchmark::State& state) {
  std::string text(50u * 1000 * 1000, '\t');
  if (state.range(0) > 0)
    for (size_t i = 99; i < text.size(); i += 100) text[i] = '\n';
  ParseEachIteration(state, text);
}
BENCHMARK(BM_ParseFiftyMegabytesOfTabs)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A column whose every value is its own repeat ("1", empty row, "1", ...), 20 MB: the input
// with the most records per byte. peak_rss_MB is the process's, so run it alone
// (--benchmark_filter=OneValueRepeats) to read the memory.
void BM_ParseOneValueRepeats(benchmark::State& state) {
  std::string text = "A\n";
  std::mt19937 rng(7);
  while (text.size() < 20u * 1000 * 1000) {
    text += static_cast<char>('0' + rng() % 10);
    text += "\n\n";
  }
  ParseEachIteration(state, text);
}
BENCHMARK(BM_ParseOneValueRepeats)->Unit(benchmark::kMillisecond);

// 65,536 distinct column names of 100 characters and one row of numbers (6.6 MB): names are
// matched to groups through a hash, not against every earlier name.
void BM_ParseManyDistinctNames(benchmark::State& state) {
  std::string text;
  for (int c = 0; c < 65536; ++c) {
    // Appended: "literal" + string trips a false -Wrestrict in GCC 12 at -O3.
    std::string name = "N";
    name += std::to_string(c);
    name.resize(100, 'x');
    text += c ? "\t" : "";
    text += name;
  }
  text += '\n';
  for (int c = 0; c < 65536; ++c) text += c ? "\t1" : "1";
  text += '\n';
  ParseEachIteration(state, text);
}
BENCHMARK(BM_ParseManyDistinctNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
