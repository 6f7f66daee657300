// The raster and PDF paths on a small picture: fuzzed settings and data painted with QPainter
// on the offscreen platform, and written as a PDF with its labels shaped by Qt. Only crashes
// and sanitizer findings count here.
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "render/pdf.h"
#include "render/qt_text_measurer.h"
#include "render/raster.h"

using namespace pellmark;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "fuzz_raster";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const pellmark::fuzz::TFuzzInput in = pellmark::fuzz::SplitFuzzInput(bytes, size);
  static const QtTextMeasurer measurer;
  TLayoutContext ctx;
  ctx.Measurer = &measurer;
  TGroupDataSets data;
  TPlotSettings settings;
  if (!pellmark::fuzz::BuildFuzzChart(in, ctx, data, settings)) return 0;
  // A small picture keeps every run fast; the layout is the same at any size.
  settings.Width = std::min(settings.Width, 240);
  settings.Height = std::min(settings.Height, 200);
  QImage image;
  DrawToBitmap(data, settings, image, 0xFFFFFFFF, 1.0, LabelFontFactor, ctx);
  if (settings.Width > 0 && settings.Height > 0) (void)PdfDocument(data, settings, ctx);
  return 0;
}
