// The settings by name: any NAME=VALUE text is either refused with TCliError or applied, and
// the settings read out afterwards are drawable (sizes within limits, a positive finite step).
#include <cmath>

#include "fuzz_input.h"

using namespace pellmark;
using pellmark::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const TGroupDataSets data = [] {
    TGroupDataSets d;
    d.ParseText("A\tB\tA\tB\n1\t2\t3\t4\n5\t6\t7\t8\n");
    return d;
  }();
  static const pellmark::fuzz::TFuzzMeasurer measurer;
  TLayoutContext ctx;
  ctx.Measurer = &measurer;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  TWindowState state = DefaultWindowState();
  ApplyNewData(state, data, ctx);
  for (std::string_view line : SplitLines(text)) {
    try {
      ApplyAssignment(state, ParseAssignment(line), data, ctx);
    } catch (const TCliError&) {
    }
  }
  const TPlotSettings s = state.Read();
  Check(s.Width >= MinWidth && s.Width <= MaxWidth, "width within limits");
  Check(s.Height >= MinHeight && s.Height <= MaxHeight, "height within limits");
  Check(std::isfinite(s.LowY) && std::isfinite(s.HighY), "range finite");
  Check(std::isfinite(s.YStep) && s.YStep > 0, "step positive and finite");
  return 0;
}
