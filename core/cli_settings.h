#pragma once
// The settings panel without a window: the controls that TPlotSettings does not hold one to
// one (the subgroup rows and three check boxes), the read-out rules that turn the panel into
// TPlotSettings, and the builder that gives `pellmark render` the settings a user of the
// window would get for the same data, preset and control changes.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "datasets.h"
#include "format.h"
#include "labels.h"
#include "settings.h"

namespace pellmark {

// One subgroup row: symbol list, colour box, size bar and the hidden mark.
struct TPanelRow {
  int SymbolItem = 0;  // 0..7: 2 * shape + 1 for a filled symbol
  uint32_t Color = 0;
  float Size = 9;
  bool Hidden = false;
  bool operator==(const TPanelRow&) const = default;
};

// The panel controls whose values reach TPlotSettings only through the subgroup styles.
struct TPanelState {
  std::array<TPanelRow, StyleCount> Rows{};
  bool SameSize = true;           // "Same size symboles"
  bool BlackColumnBorder = true;  // "Black column border"
  bool BlackErrorBars = true;     // "Black error bars"
};

// Six open circles of size 9 in the default colours, the three check boxes checked.
TPanelState DefaultPanelState();

// The style a row stands for: shape and fill from the symbol item, box and error-bar colours
// black or the row colour by the check boxes, box fill the row colour at alpha 0x7F.
TSubgroupDataSetsStyle DeriveRowStyle(const TPanelRow& row, bool blackColumnBorder,
                                      bool blackErrorBars);
// Replaces SubgroupStyles by the six styles of the panel rows.
void DeriveSubgroupStyles(const TPanelState& panel, TPlotSettings& settings);
// What a preset writes into a row: the item of its shape and fill, size, colour, hidden mark.
TPanelRow RowFromStyle(const TSubgroupDataSetsStyle& style);

// Limits of the size edits; a typed size outside them is moved to the nearer limit.
inline constexpr int32_t MinWidth = 120, MaxWidth = 3000;
inline constexpr int32_t MinHeight = 120, MaxHeight = 2000;
int32_t ClampWidth(int32_t width);
int32_t ClampHeight(int32_t height);

// A usable tick step: a negative step turns positive; 0 becomes a quarter of the range, or
// half of |high| for an empty range, or 1.
double RepairYStep(double step, double low, double high);

// What every read-out of the panel enforces: the fixed margins, the size limits and the
// tick step repair.
void RepairSettings(TPlotSettings& settings);

// The whole window-side state: the panel plus the settings fields read one to one.
// Read() gives the TPlotSettings the window would hold.
struct TWindowState {
  TPlotSettings Settings;  // SubgroupStyles is ignored here; the rows in Panel count
  TPanelState Panel;
  TPlotSettings Read() const;
};

// The window right after start, before any data.
TWindowState DefaultWindowState();

// Every bad option of the render command: the message names the problem.
class TCliError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TPreset { None, Wembrel, Ziru };
// "wembrel" or "ziru" (any letter case); throws TCliError otherwise.
TPreset ParsePreset(std::string_view name);

struct TSettingAssignment {
  std::string Name;
  std::string Value;
};
// Splits "NAME=VALUE" at the first "="; throws TCliError without one or without a name.
TSettingAssignment ParseAssignment(std::string_view text);

// The names that ParseAssignment's results may carry, in the order --help lists them.
std::vector<std::string> SettingNames();

// Sets one control as the user would. Names compare without regard to letter case. Values:
// numbers with a full stop, true/false, #RRGGBB or #AARRGGBB, an error-bar kind as 0..8 or its
// item text, a symbol as 0..7 or its item character, a font as one of FontItems. A value
// outside its control's range is refused (TCliError), except Width and Height, which are
// clamped as the size edits do. The couplings of the panel apply: with SameSize a row size sets
// all six; checking SameSize, BlackColumnBorder or BlackErrorBars evens the sizes out to row 1;
// showing or hiding a row in use resets the width to its default and sets the group gap for
// the visible rows. data and ctx serve that width. A font change does not move the width here
// (the window adds the change of the label allowance); BuildRenderSettings applies the font
// before the default width is computed instead.
void ApplyAssignment(TWindowState& state, const TSettingAssignment& assignment,
                     const TGroupDataSets& data, const TLayoutContext& ctx);

// What a new paste sets: the automatic Y range (through the "%g" texts of the range edits,
// only when the data hold a value), height 800 and the default width.
void ApplyNewData(TWindowState& state, const TGroupDataSets& data, const TLayoutContext& ctx);

// A preset button: its Y range texts for the data, its style, all rows shown; size, font and
// the three check boxes stay.
void ApplyPresetButton(TWindowState& state, TPreset preset, const TGroupDataSets& data,
                       TFormatSettings fs);

// The settings of the window after: start, the FontName/FontSize assignments, a paste of
// data, the preset, the remaining assignments in order, and a final read-out. Throws TCliError
// for the first bad assignment.
TPlotSettings BuildRenderSettings(const TGroupDataSets& data, TPreset preset,
                                  const std::vector<TSettingAssignment>& assignments,
                                  const TLayoutContext& ctx);

}  // namespace pellmark
