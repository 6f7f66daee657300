// The whole render path to SVG text from fuzzed settings and data: no exception other than a
// refusal, no non-finite number and no negative size in the document.
#include <cmath>
#include <regex>
#include <sstream>

#include "core/chart/layout.h"
#include "core/files/svg.h"
#include "fuzz/fuzz_input.h"

using namespace pellmark;
using pellmark::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const pellmark::fuzz::TFuzzInput in = pellmark::fuzz::SplitFuzzInput(bytes, size);
  static const pellmark::fuzz::TFuzzMeasurer measurer;
  TLayoutContext ctx;
  ctx.Measurer = &measurer;
  TGroupDataSets data;
  TPlotSettings settings;
  if (!pellmark::fuzz::BuildFuzzChart(in, ctx, data, settings)) return 0;
  TDrawElements elements;
  DataToDrawElements(data, settings, elements, ctx);
  for (const TDrawElement& e : elements.Items)
    Check(!std::isnan(e.X1) && !std::isnan(e.Y1) && !std::isnan(e.X2) && !std::isnan(e.Y2),
          "no NaN coordinate in the drawing");
  std::ostringstream out;
  WriteSvgDocument(data, settings, out, ctx);
  const std::string svg = out.str();
  // In attribute values: texts such as a column named "inf" are drawn as they are.
  static const std::regex nonFinite(R"re(="[^"]*(nan|inf))re");
  Check(!std::regex_search(svg, nonFinite), "no non-finite number in the SVG");
  static const std::regex negativeSize(R"re(\s(width|height|r)="-)re");
  Check(!std::regex_search(svg, negativeSize), "no negative width, height or radius");
  (void)DrawingNotice(settings, FullStop);
  return 0;
}
