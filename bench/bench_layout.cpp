// One whole chart layout of the built-in sample, as the window draws it at start: the window's
// default settings with the automatic range and the default width applied. Target: 0.5 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "core/axis.h"
#include "core/datasets.h"
#include "core/labels.h"
#include "core/layout.h"
#include "core/sample.h"
#include "core/settings.h"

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

}  // namespace

BENCHMARK_MAIN();
