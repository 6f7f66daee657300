// One whole chart layout of the built-in sample, as the window draws it at start: the window's
// default settings with the automatic range and the default width applied. Target: 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <sstream>
#include <string>

#include "core/chart/axis.h"
#include "core/chart/labels.h"
#include "core/chart/layout.h"
#include "core/chart/pack_cache.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/data/sample.h"
#include "core/files/svg.h"

namespace {

using namespace pellmark;

// Text widths without a font engine, so that only the layout is timed.
class THalfSizeMeasurer : public ITextMeasurer {
 public:
  double TextWidth(const std::string&, double pixelSize, const std::string& text) const override {
    return pixelSize * 0.5 * static_cast<double>(text.size());
  }
};

struct TChart {
  TGroupDataSets Data;
  TPlotSettings Settings;
  THalfSizeMeasurer Measurer;
  TLayoutContext Ctx;

  explicit TChart(const TPlotSettings& base) : Settings(base) {
    Ctx.Measurer = &Measurer;
    Data.ParseText(SampleText());
    AutoRange(Data, Settings.LowY, Settings.HighY, Settings.YStep);
    int32_t allowance = 0;
    Settings.Width = DefaultWidth(Settings, Data, Ctx, allowance);
    Settings.Height = 800;
  }
};

void Run(benchmark::State& state, const TChart& chart) {
  size_t items = 0;
  for (auto _ : state) {
    TDrawElements elements;
    DataToDrawElements(chart.Data, chart.Settings, elements, chart.Ctx);
    items = elements.Items.size();
    benchmark::DoNotOptimize(elements.Items.data());
  }
  state.counters["elements"] = static_cast<double>(items);
}

void BM_LayoutSampleWindowDefaults(benchmark::State& state) {
  const TChart chart(WindowDefaultSettings());
  Run(state, chart);
}
BENCHMARK(BM_LayoutSampleWindowDefaults)->Unit(benchmark::kMicrosecond);

// Columns and error bars instead of box plots, larger filled symbols.
void BM_LayoutSampleZiruStyle(benchmark::State& state) {
  TPlotSettings base = WindowDefaultSettings();
  ApplyPreset(ZiruPresetSettings(), ZiruPresetSettings().SubgroupStyles, base, base);
  base.FontName = "Helvetica";
  base.FontSize = 19;
  const TChart chart(base);
  Run(state, chart);
}
BENCHMARK(BM_LayoutSampleZiruStyle)->Unit(benchmark::kMicrosecond);

// The sample with every text that explains it: names, captions, a legend right of the plot
// and a Y title.
void BM_LayoutSampleTexts(benchmark::State& state) {
  TPlotSettings base = WindowDefaultSettings();
  base.ShowNames = true;
  base.GroupCaptions = "Vehicle|Drug|Both";
  base.Legend = TLegendPlace::Right;
  base.YTitle = "Length (\xC2\xB5m)";
  const TChart chart(base);
  Run(state, chart);
}
BENCHMARK(BM_LayoutSampleTexts)->Unit(benchmark::kMicrosecond);

// Ten columns of 100,000 normal values (four decimals), as pasted, window defaults.
struct TLargeChart {
  TGroupDataSets Data;
  TPlotSettings Settings = WindowDefaultSettings();
  THalfSizeMeasurer Measurer;
  TLayoutContext Ctx;

  TLargeChart() {
    Ctx.Measurer = &Measurer;
    std::mt19937 rng(99);
    std::normal_distribution<double> normal(10, 2);
    std::string text;
    char cell[32];
    for (int r = 0; r < 100000; ++r) {
      for (int c = 0; c < 10; ++c) {
        std::snprintf(cell, sizeof cell, "%s%.4f", c ? "\t" : "", normal(rng) + c);
        text += cell;
      }
      text += '\n';
    }
    Data.ParseText(text);
    AutoRange(Data, Settings.LowY, Settings.HighY, Settings.YStep);
    int32_t allowance = 0;
    Settings.Width = DefaultWidth(Settings, Data, Ctx, allowance);
    Settings.Height = 800;
  }
};

TLargeChart& Large() {
  static TLargeChart chart;
  return chart;
}

// A drawing with nothing packed yet (a paste, or a new symbol size), on all cores.
void BM_Layout10x100000Fresh(benchmark::State& state) {
  const TLargeChart& chart = Large();
  for (auto _ : state) {
    TDrawElements elements;
    DataToDrawElements(chart.Data, chart.Settings, elements, chart.Ctx);
    benchmark::DoNotOptimize(elements.Items.data());
  }
}
BENCHMARK(BM_Layout10x100000Fresh)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same on one thread.
void BM_Layout10x100000FreshOneThread(benchmark::State& state) {
  const TLargeChart& chart = Large();
  TLayoutContext ctx = chart.Ctx;
  ctx.PackThreads = 1;
  for (auto _ : state) {
    TDrawElements elements;
    DataToDrawElements(chart.Data, chart.Settings, elements, ctx);
    benchmark::DoNotOptimize(elements.Items.data());
  }
}
BENCHMARK(BM_Layout10x100000FreshOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

// A restyle that moves no symbol: the colour of a row flips between two values.
void BM_Layout10x100000Restyle(benchmark::State& state) {
  TLargeChart& chart = Large();
  TPackCache packs;
  TLayoutContext ctx = chart.Ctx;
  ctx.Packs = &packs;
  TPlotSettings s = chart.Settings;
  {
    TDrawElements first;  // the paste's drawing packs everything
    DataToDrawElements(chart.Data, s, first, ctx);
  }
  int i = 0;
  for (auto _ : state) {
    s.SubgroupStyles[0].Color = ++i % 2 ? 0xFF102030 : 0xFF302010;
    TDrawElements elements;
    DataToDrawElements(chart.Data, s, elements, ctx);
    benchmark::DoNotOptimize(elements.Items.data());
  }
  state.counters["packed"] = static_cast<double>(packs.PackCount());
}
BENCHMARK(BM_Layout10x100000Restyle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Four columns of 10,000 normal values written as SVG (layout included), as `pellmark render`
// writes them. Arg 0: the default width, where the swarms spill over their columns and out of
// the picture (clipped, the invisible symbols left out); arg 1: symbols of size 1 that all fit,
// so that only the checks for spills and the notices are added. Target: within 5 % of the time
// before the clip and the notices (arg 1).
struct TSvgChart {
  TGroupDataSets Data;
  TPlotSettings Settings = WindowDefaultSettings();
  THalfSizeMeasurer Measurer;
  TLayoutContext Ctx;

  explicit TSvgChart(bool smallSymbols) {
    Ctx.Measurer = &Measurer;
    std::mt19937 rng(4);
    std::normal_distribution<double> normal(10, 2);
    std::string text = "A\tB\tA\tB\n";
    char cell[32];
    for (int r = 0; r < 10000; ++r) {
      for (int c = 0; c < 4; ++c) {
        std::snprintf(cell, sizeof cell, "%s%.2f", c ? "\t" : "", normal(rng) + c);
        text += cell;
      }
      text += '\n';
    }
    Data.ParseText(text);
    AutoRange(Data, Settings.LowY, Settings.HighY, Settings.YStep);
    int32_t allowance = 0;
    Settings.Width = DefaultWidth(Settings, Data, Ctx, allowance);
    Settings.Height = 800;
    if (smallSymbols) {
      for (TSubgroupDataSetsStyle& style : Settings.SubgroupStyles) style.Size = 1;
      Settings.SymbolLineWidth = 0.5f;
    }
  }
};

void BM_Svg4x10000(benchmark::State& state) {
  const TSvgChart chart(state.range(0) == 1);
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    WriteSvgDocument(chart.Data, chart.Settings, out, chart.Ctx);
    bytes = out.str().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Svg4x10000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
