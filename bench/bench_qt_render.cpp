// Painting whole charts with QPainter, layout included, as the window and the files do.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <random>
#include <string>

#include "core/chart/labels.h"
#include "core/chart/layout.h"
#include "core/chart/pack_cache.h"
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

// The same four columns in five repeats of 2,000 values. Argument 0: the default colours;
// 1: coloured by repeat with the repeat means on top. Target: 1 adds under 5 ms.
void BM_FourTimesTenThousandRepeats(benchmark::State& state) {
  std::mt19937 random(42);
  std::normal_distribution<double> normal(0.0, 15.0);
  std::string text = "A\tB\tC\tD\n";
  for (int row = 0; row < 10000; ++row) {
    if (row > 0 && row % 2000 == 0) text += "\t\t\t\n";
    for (int c = 0; c < 4; ++c)
      text += std::to_string(normal(random) + 10 * (c - 1) + row / 2000) + (c == 3 ? "\n" : "\t");
  }
  TGroupDataSets data;
  data.ParseText(text);
  QtTextMeasurer measurer;
  TPackCache packs;  // as the window keeps it: packing is not what is measured
  TLayoutContext ctx{&measurer, 1.0, FullStop};
  ctx.Packs = &packs;
  TPlotSettings settings = WindowDefaultSettings();
  if (state.range(0) == 1) {
    settings.ColorBy = TColorBy::Repeat;
    settings.ShowRepeatMeans = true;
  }
  QImage image;
  for (auto _ : state) {
    DrawToBitmap(data, settings, image, 0xFFFFFFFFu, 1.0, LabelFontFactor, ctx);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_FourTimesTenThousandRepeats)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same chart as two groups of two named kinds, its texts off (0) or on (1): names under
// the columns, group captions, a legend inside the plot (each corner checked against 40,000
// symbols) and a Y title. Target: the texts add under 3 ms.
void BM_FourTimesTenThousandTexts(benchmark::State& state) {
  QtTextMeasurer measurer;
  // Packed once and kept, as the window keeps them between redraws.
  TPackCache packs;
  TLayoutContext ctx{&measurer, 1.0, FullStop};
  ctx.Packs = &packs;
  TPlotSettings settings = WindowDefaultSettings();
  if (state.range(0) == 1) {
    settings.ShowNames = true;
    settings.GroupCaptions = "Vehicle|Drug";
    settings.Legend = TLegendPlace::Inside;
    settings.YTitle = "Length (\xC2\xB5m)";
  }
  std::mt19937 random(42);
  std::normal_distribution<double> normal(0.0, 15.0);
  std::string text = "Nucleus\tCentrosome\tNucleus\tCentrosome\n";
  for (int row = 0; row < 10000; ++row)
    for (int c = 0; c < 4; ++c)
      text += std::to_string(normal(random) + 10 * (c - 1)) + (c == 3 ? "\n" : "\t");
  TGroupDataSets data;
  data.ParseText(text);
  QImage image;
  for (auto _ : state) {
    DrawToBitmap(data, settings, image, 0xFFFFFFFFu, 1.0, LabelFontFactor, ctx);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_FourTimesTenThousandTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The PDF document of the same chart, in memory: vectors for every symbol, fonts subset and
// embedded. Argument 0: the default Helvetica (Nimbus Sans, CFF outlines on a desktop with
// fonts-urw-base35); 1: Arial (Liberation Sans, TrueType). Target for the whole process
// (scripts/bench_render_cli.sh): under 150 ms with Helvetica, and no more than 1.3 times the
// time before HarfBuzz for TrueType fonts.
void BM_PdfFourTimesTenThousandNormal(benchmark::State& state) {
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  TPlotSettings settings = WindowDefaultSettings();
  if (state.range(0) == 1) settings.FontName = "Arial";
  const TGroupDataSets data = FourTimesTenThousandNormal();
  qsizetype bytes = 0;
  for (auto _ : state) bytes = PdfDocument(data, settings, ctx).size();
  state.counters["pdf_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_PdfFourTimesTenThousandNormal)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The sample chart as a raster file, painted, encoded and written, at the default 192 dpi
// and at the 300 dpi journals ask for (target for the whole process: under 400 ms).
void BM_SamplePngFile(benchmark::State& state) {
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  TGroupDataSets data;
  data.ParseText(SampleText());
  TPlotSettings settings = WindowDefaultSettings();
  int32_t allowance = 0;
  settings.Width = DefaultWidth(settings, data, ctx, allowance);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("sample.png"));
  for (auto _ : state)
    SaveRasterFile(data, settings, file, false, -1, ctx, static_cast<int>(state.range(0)));
  state.counters["file_MB"] = static_cast<double>(QFileInfo(file).size()) / 1e6;
}
BENCHMARK(BM_SamplePngFile)->Arg(192)->Arg(300)->Unit(benchmark::kMillisecond);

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
