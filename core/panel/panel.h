#pragma once
// The settings panel as plain values: what every control holds, the table of its track bars,
// the defaults, the read-out that turns the panel into TPlotSettings, and which controls are
// enabled or shown. The window binds its widgets to this record; `pellmark render` sets it by
// name. Neither keeps a panel rule of its own.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/chart/settings.h"
#include "core/data/format.h"

namespace pellmark {

// The track bars of the panel, in the panel's order.
enum class TBar : uint8_t {
  FontSize,
  GroupGaps,
  SubgroupGaps,
  AxisLine,
  TickLine,
  GridLine,
  ErrorBarLine,
  Subgroup1,
  Subgroup2,
  Subgroup3,
  Subgroup4,
  Subgroup5,
  Subgroup6,
  SymbolLine,
  ColumnLine,
  SymbolMinGap,
};
inline constexpr int BarCount = 16;
inline constexpr TBar SubgroupBar(int row) {
  return static_cast<TBar>(static_cast<int>(TBar::Subgroup1) + row);
}
// The row of a subgroup size bar, or -1 for any other bar.
int SubgroupRowOfBar(TBar bar);

// One track bar: component name, range, step, default, tooltip and status message. The
// message is a format with "%g" for the value (times 100 where Percent is set); the subgroup
// size bars carry "%s" for the row number before it.
struct TTrackBarInfo {
  std::string Name;
  double Min = 0, Max = 0, Step = 0, Default = 0;
  std::string Tooltip;
  std::string Message;
  bool Percent = false;
};
const TTrackBarInfo& BarInfo(TBar bar);

// A bar's positions are the multiples of its step from zero, plus the ends of its range where
// they are no multiple; a bar holds its value as a single.
int BarFirstPosition(const TTrackBarInfo& bar);
int BarLastPosition(const TTrackBarInfo& bar);
int BarPosition(const TTrackBarInfo& bar, double value);  // nearest position, within range
float BarValue(const TTrackBarInfo& bar, int position);
// The value a bar holds after being set to value.
float SnapToBar(TBar bar, double value);

// One subgroup row besides its size bar: the symbol item (2 * shape + 1 when filled), the
// colour box and the hidden mark.
struct TPanelRow {
  int SymbolItem = 0;
  uint32_t Color = 0;
  bool Hidden = false;
  bool operator==(const TPanelRow&) const = default;
};

// Every control of the settings panel. Edits hold their text in the user's number format.
struct TPanel {
  std::string Width, Height, LowY, HighY, YStep;
  std::string FontName;    // the font list's text
  int ErrorBarItem = 0;    // the error-bar list's item index
  int WideSwarmsItem = 0;  // 0 spread, 1 fit to column
  int PackingItem = 0;     // 0 clusters, 1 no overlaps
  bool MarksOverPoints = false;
  std::array<float, BarCount> Bars{};
  uint32_t AxisColor = 0, TickColor = 0, GridColor = 0, ColumnFillColor = 0;
  bool DrawGrid = false, ShowColumn = false, ShowAllPoints = false, ShowMidlines = false,
       FillBackground = false, ColumnFill = false;
  bool SameSize = false, BlackColumnLine = false, BlackErrorBars = false;
  // The axes: the items of the Y scale (linear, log10, log2), the X scale (linear, log10) and
  // the tick label lists (plain, powers), and whether the numeric-X mode shows its X axis.
  int YScaleItem = 0, XScaleItem = 0, TickLabelItem = 0;
  bool XAxis = false;
  // The repeats: the colour list's item (TColorBy), the means, the tests and their brackets.
  int ColorByItem = 0;
  bool ShowRepeatMeans = false, RepeatTests = false, PairedRepeats = false, ShowPValues = false;
  int PValueLabelItem = 0;
  std::array<TPanelRow, StyleCount> Rows{};
  // The texts that explain the figure: names under the columns, one caption per group
  // ("|" between them), the legend's place (an index of LegendItems) and the axis titles.
  bool ShowNames = false;
  std::string GroupCaptions, YTitle, XTitle;
  int LegendItem = 0;
  // Pixels last added to the picture width for the tick labels, a multiple of 5.
  int32_t LabelAllowance = 0;

  float& Bar(TBar bar) { return Bars[static_cast<size_t>(bar)]; }
  float Bar(TBar bar) const { return Bars[static_cast<size_t>(bar)]; }
  float& RowSize(int row) { return Bar(SubgroupBar(row)); }
  float RowSize(int row) const { return Bar(SubgroupBar(row)); }
  bool operator==(const TPanel&) const = default;
};

// Change detection, as the read-out stores every field: assigns and flags only when the value
// differs. NaN never equals itself, so a NaN on either side counts as a change.
template <typename T>
void Store(T& field, const T& value, bool& changed) {
  if (!(field == value)) {
    field = value;
    changed = true;
  }
}

// The panel as the window creates it.
TPanel DefaultPanel();

// The size edits' limits: a smaller or larger number is moved to the limit.
inline constexpr int32_t MinWidth = 120, MaxWidth = 3000;
inline constexpr int32_t MinHeight = 120, MaxHeight = 2000;

// A usable tick step: a negative step turns positive; 0 becomes a quarter of the range, or
// half of |high| for an empty range, or 1.
double RepairYStep(double step, double low, double high);

// What the edits take as typed: a size edit a whole number above 0 (blanks and a plus sign
// allowed; beyond its limits it is moved to the limit), the Y edits a number in the user's
// format. Any other text is replaced by the field's value when read out.
bool EditHoldsSize(std::string_view text, int32_t& value);
bool EditHoldsNumber(std::string_view text, TFormatSettings fs, double& value);

// Reads every control into settings and tells whether a field differs from before. Edits
// that hold no usable number get the field's value back, sizes beyond their limits the limit,
// a step of 0 or below its repair: those texts are rewritten in panel. Style rows at or
// beyond slotCount change their style but never count as a change.
bool ReadOut(TPanel& panel, TPlotSettings& settings, int slotCount, TFormatSettings fs);

// The scale the Y scale list holds.
TAxisScale PanelYScale(const TPanel& panel);
// Why the read-out will repair the Y limits as typed: a limit of 0 or below under a log scale
// (the limits a log axis draws instead, as EffectiveLogRange gives them); empty otherwise.
std::string LogLimitNotice(const TPanel& panel, TFormatSettings fs);

// Which controls make sense for the settings just read.
struct TPanelEnabling {
  bool ErrorBarLine = false;       // tbErrorBarLine and cbBlackErrorBars
  bool GridLine = false;           // ccbGrid and tbGridLine
  bool ShowColumnVisible = false;  // otherwise cbShowAllPoints is visible in its place
  bool ColumnLine = false;         // loColumnLine and cbBlackColumnLine
  bool ColumnFillRowVisible = false;
  bool FontSize = false;
  bool ColumnFillColor = false;
  std::array<bool, StyleCount> Rows{};  // a row's symbol list, colour box and size bar
  bool XTitle = false;                  // edXTitle: only a numeric X axis has a title
  bool XAxis = false;                   // cbXAxis and cbXScale: only numeric X positions
  bool operator==(const TPanelEnabling&) const = default;
};
// xMode: the data on the chart have a numeric X axis (TGroupDataSets::IsXMode).
TPanelEnabling PanelEnabling(const TPlotSettings& settings, bool xMode = false);

// The settings of the default panel read once: what the presets fall back on.
const TPlotSettings& PanelDefaultSettings();

}  // namespace pellmark
