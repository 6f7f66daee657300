// Painting whole charts with QPainter, layout included, as the window and the files do.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <random>
#include <string>

#include "core/chart/layout.h"
#include "core/data/sample.h"
#include "render/pdf.h"
#include "render/qt_text_measurer.h"
#include "render/raster.h"
#include "render/raster_style.h"

namespace {

using namespace pellmark;

void Draw(benchmark::State& state, const TGroupDataSets& data, double scale) {
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  const TPlotSettings settings = WindowDefaultSettings();
  QImage image;
  for (auto _ : state) {
    DrawToBitmap(data, settings, image, 0xFFFFFFFFu, scale, LabelFontFactor, ctx);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_Sample(benchmark::State& state) {
  TGroupDataSets data;
  data.ParseText(SampleText());
  Draw(state, data, static_cast<double>(state.range(0)));
}
BENCHMARK(BM_Sample)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Four columns of 10,000 normally distributed values each.
TGroupDataSets FourTimesTenThousandNormal() {
  std::mt19937 random(42);
  std::normal_distribution<double> normal(0.0, 15.0);
  std::string text = "A\tB\tC\tD\n";
  for (int row = 0; row < 10000; ++row)
    for (int c = 0; c < 4; ++c)
      text += std::to_string(normal(random) + 10 * (c - 1)) + (c == 3 ? "\n" : "\t");
  TGroupDataSets data;
  data.ParseText(text);
  return data;
}

void BM_FourTimesTenThousandNormal(benchmark::State& state) {
  Draw(state, FourTimesTenThousandNormal(), 1.0);
}
BENCHMARK(BM_FourTimesTenThousandNormal)->Unit(benchmark::kMillisecond);

// The PDF document of the same chart, in memory: vectors for every symbol, fonts embedded.
void BM_PdfFourTimesTenThousandNormal(benchmark::State& state) {
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  const TPlotSettings settings = WindowDefaultSettings();
  const TGroupDataSets data = FourTimesTenThousandNormal();
  qsizetype bytes = 0;
  for (auto _ : state) bytes = PdfDocument(data, settings, ctx).size();
  state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PdfFourTimesTenThousandNormal)->Unit(benchmark::kMillisecond);

// The painting alone, without the layout, on the same chart.
void BM_FourTimesTenThousandNormalPaintOnly(benchmark::State& state) {
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  const TPlotSettings settings = WindowDefaultSettings();
  TDrawElements elements;
  DataToDrawElements(FourTimesTenThousandNormal(), settings, elements, ctx);
  QImage image(settings.Width, settings.Height, QImage::Format_ARGB32_Premultiplied);
  SetPixelResolution(image);
  for (auto _ : state) {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintDrawElements(painter, elements, settings, LabelFontFactor);
  }
}
BENCHMARK(BM_FourTimesTenThousandNormalPaintOnly)->Unit(benchmark::kMillisecond);

}  // namespace

// Fonts need a QGuiApplication; the offscreen platform needs no display.
int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
