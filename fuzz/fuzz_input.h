#pragma once
// What the fuzz targets share: the split of one input into settings and data, and the checks
// that every drawing must pass.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/labels.h"
#include "core/data/datasets.h"
#include "core/data/text_util.h"
#include "core/panel/settings_by_name.h"

namespace pellmark::fuzz {

// One line of settings: "press BUTTON" presses a button, anything else is NAME=VALUE.
// Throws TSettingsError for a line that is neither.
inline TPanelAction ParseAction(std::string_view line) {
  TPanelAction a;
  if (line.rfind("press ", 0) == 0) {
    a.IsPress = true;
    a.Button = ParseButton(line.substr(6));
  } else {
    a.Assignment = ParseAssignment(line);
  }
  return a;
}

// Bytes before the first NUL are settings, one action per line; the rest is the data.
// Without a NUL everything is data.
struct TFuzzInput {
  std::vector<TPanelAction> Actions;
  std::string_view Data;
};

inline TFuzzInput SplitFuzzInput(const uint8_t* bytes, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(bytes), size);
  TFuzzInput in;
  const size_t nul = all.find('\0');
  if (nul == std::string_view::npos) {
    in.Data = all;
    return in;
  }
  in.Data = all.substr(nul + 1);
  for (std::string_view line : SplitLines(all.substr(0, nul))) {
    try {
      in.Actions.push_back(ParseAction(line));
    } catch (const TSettingsError&) {
    }
  }
  return in;
}

// The data and the settings panel after the input's actions, as `pellmark render` reaches
// them; false when an action is refused (the run then has nothing to draw).
inline bool BuildFuzzChart(const TFuzzInput& in, const TLayoutContext& ctx, TGroupDataSets& data,
                           TPlotSettings& settings) {
  data.ParseText(in.Data);
  try {
    settings = BuildRenderSettings(data, in.Actions, ctx);
  } catch (const TSettingsError&) {
    return false;
  }
  return true;
}

// Widths like a proportional font: enough for the layout to make real decisions.
class TFuzzMeasurer : public ITextMeasurer {
 public:
  double TextWidth(const std::string&, double pixelSize, const std::string& text) const override {
    return 0.55 * pixelSize * static_cast<double>(text.size());
  }
};

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

}  // namespace pellmark::fuzz
