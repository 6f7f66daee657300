// The settings by name: any line is refused with TSettingsError or set as a user would set
// the control (or presses the button), and the settings read out afterwards are drawable:
// sizes within limits, a finite range and a positive finite step.
#include <cmath>

#include "core/panel/panel.h"
#include "core/panel/panel_rules.h"
#include "fuzz/fuzz_input.h"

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
  const TPanelEnv env{data, ctx};
  TPanelModel m;
  NewData(m, env);
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  for (std::string_view line : SplitLines(text)) {
    try {
      const TPanelAction a = pellmark::fuzz::ParseAction(line);
      if (a.IsPress)
        Press(m, a.Button, env);
      else
        SetByName(m, a.Assignment, env);
    } catch (const TSettingsError&) {
    }
  }
  const TPlotSettings& s = m.Settings;
  Check(s.Width >= MinWidth && s.Width <= MaxWidth, "width within limits");
  Check(s.Height >= MinHeight && s.Height <= MaxHeight, "height within limits");
  Check(std::isfinite(s.LowY) && std::isfinite(s.HighY), "range finite");
  Check(std::isfinite(s.YStep) && s.YStep > 0, "step positive and finite");
  return 0;
}
