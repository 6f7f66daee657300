/*
 * Connects the settings panel to plot settings. Track bars are described once, in a table whose
 * order is the TBar order, and helpers convert between bar positions and values. ReadOut is the
 * main path: it parses each edit and clamps or repairs what it reads. It puts normalised text back
 * into any edit whose input was invalid, clamped or repaired, stores the results in TPlotSettings
 * and reports whether anything changed. The default settings are the setting table's default texts
 * run through the same ReadOut.
 */
#include "core/panel/panel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/chart/log_axis.h"
#include "core/data/text_util.h"
#include "core/panel/setting_table.h"

namespace pellmark {

namespace {

constexpr uint32_t Black = 0xFF000000;

// BarInfo indexes this vector by TBar value, so entries must stay in TBar order. The StyleCount
// subgroup bars form one contiguous run, which SubgroupRowOfBar counts from TBar::Subgroup1.
std::vector<TTrackBarInfo> MakeBars() {
  std::vector<TTrackBarInfo> bars;
  auto add = [&](const char* name, double min, double max, double step, double def,
                 const char* tooltip, const char* message, bool percent) {
    bars.push_back({name, min, max, step, def, tooltip, message, percent});
  };
  add("tbFontSize", 6, 25, 1, 19, "", "Font size = %g pt", false);
  add("tbGroupGaps", 0, 0.8, 0.01, 0.35, "Distance between two groups, % of group width",
      "Gap between groups = %g%%", true);
  add("tbSubgroupGaps", 0, 1, 0.01, 0.2, "Distance between two subgroups, % of subgroup width",
      "Gap between subgroups = %g%%", true);
  add("tbAxisLine", 0.25, 8, 0.25, 2, "Thickness of axis lines", "Axis line thickness = %g pt",
      false);
  add("tbTickLine", 0.25, 8, 0.25, 2, "Thickness of tick marks", "Tick mark thickness = %g pt",
      false);
  add("tbGridLine", 0.25, 8, 0.25, 0.5, "Thickness of grid lines", "Grid line thickness = %g pt",
      false);
  add("tbErrorBarLine", 0.25, 8, 0.25, 3, "Thickness of error bars", "Error bar thickness = %g pt",
      false);
  // Names and texts number rows from 1, so the third row is tbSubgroup3.
  for (int row = 1; row <= StyleCount; ++row) {
    const std::string n = std::to_string(row);
    bars.push_back({"tbSubgroup" + n, 2, 20, 0.5, 9, "Thickness of subgroup " + n + " symbol lines",
                    "Symbols line thickness of subgroup %s = %g pt", false});
  }
  add("tbSymbolLine", 0.25, 8, 0.25, 3, "Thickness of symbol lines",
      "Symbol line thickness = %g pt", false);
  add("tbColumnLine", 0.25, 8, 0.25, 2, "Thickness of column border", "Box line thickness = %g pt",
      false);
  add("tbSymbolMinGap", 0.25, 3, 0.1, 0.8, "Minimal gaps between symbols, % of symbol size",
      "Distance between data points = %g%%", true);
  return bars;
}

// A whole number with an optional sign, as an integer edit takes it.
bool TryParseInt(std::string_view s, int32_t& value) {
  // At most one leading plus sign is taken, and the whole text must be consumed without overflow.
  // So +12 gives 12, -3 gives -3, and ++12, 12x or a value beyond int32 fail.
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (s.empty() || s[0] == '+') return false;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
  return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Text that is not a positive whole number is replaced by the stored value, and the field keeps
// that value. A number outside lo..hi is stored as the nearer limit, and the edit then shows that
// limit.
void ReadInt(std::string& text, int32_t& field, int32_t lo, int32_t hi, bool& changed) {
  int32_t typed = 0;
  if (!EditHoldsSize(text, typed)) {
    text = FormatInt(field);
    return;
  }
  const int32_t clamped = typed <= lo ? lo : typed > hi ? hi : typed;
  if (clamped != typed) text = FormatInt(clamped);
  Store(field, clamped, changed);
}

void ReadReal(std::string& text, double& field, TFormatSettings fs, bool& changed) {
  double v = 0;
  if (EditHoldsNumber(text, fs, v)) {
    Store(field, v, changed);
    // A full stop typed under a comma locale is taken, and shown back as the locale writes it.
    if (fs.DecimalSeparator != '.' && text.find('.') != std::string::npos)
      for (char& c : text)
        if (c == '.') c = fs.DecimalSeparator;
  } else {
    text = FormatGeneral15(field, fs);
  }
}

}  // namespace

bool EditHoldsSize(std::string_view text, int32_t& value) {
  return TryParseInt(Trim(text), value) && value > 0;
}

bool EditHoldsNumber(std::string_view text, TFormatSettings fs, double& value) {
  const std::string_view trimmed = Trim(text);
  // A percent sign is data-parser leniency; an edit takes plain numbers only.
  return !trimmed.empty() && trimmed.back() != '%' && TryParseNumber(trimmed, value, fs);
}

const TTrackBarInfo& BarInfo(TBar bar) {
  static const std::vector<TTrackBarInfo> bars = MakeBars();
  return bars[static_cast<size_t>(bar)];
}

// Gives a 0-based row: TBar::Subgroup1 yields 0, and any bar outside the subgroup run yields -1.
int SubgroupRowOfBar(TBar bar) {
  const int k = static_cast<int>(bar) - static_cast<int>(TBar::Subgroup1);
  return k >= 0 && k < StyleCount ? k : -1;
}

// Positions are whole multiples of Step, and the 1e-9 tolerance stops a quotient that rounding
// left near a whole number from shifting a position. A Min that is not a multiple rounds down:
// tbSymbolMinGap has 0.25 / 0.1 = 2.5, so its first position is 2, whose value BarValue clamps up
// to 0.25.
int BarFirstPosition(const TTrackBarInfo& bar) {
  return static_cast<int>(std::floor(bar.Min / bar.Step + 1e-9));
}

int BarLastPosition(const TTrackBarInfo& bar) {
  return static_cast<int>(std::ceil(bar.Max / bar.Step - 1e-9));
}

// Example: on tbFontSize, 19.4 gives position 19, and 30 is clamped to 25.
int BarPosition(const TTrackBarInfo& bar, double value) {
  const double k = std::nearbyint(value / bar.Step);
  return static_cast<int>(std::clamp(k, static_cast<double>(BarFirstPosition(bar)),
                                     static_cast<double>(BarLastPosition(bar))));
}

float BarValue(const TTrackBarInfo& bar, int position) {
  return static_cast<float>(std::clamp(position * bar.Step, bar.Min, bar.Max));
}

float SnapToBar(TBar bar, double value) {
  const TTrackBarInfo& info = BarInfo(bar);
  return BarValue(info, BarPosition(info, value));
}

// Default texts are parsed with a full stop, so they read the same under any locale.
TPanel DefaultPanel() {
  TPanel p;
  for (const TSettingRow& row : SettingTable())
    PutValue(row, p, ParseSettingValue(row, row.Default, FullStop));
  return p;
}

// A negative step flips sign. A zero step becomes a quarter of the span, so 0..100 gives 25; if
// the span overflows, quarters are subtracted instead, so -1e308..1e308 gives 5e307. An empty span
// falls back to half of |high| (8..8 gives 4), and 0..0 to 1. Any other step, NaN included, is
// returned unchanged.
double RepairYStep(double step, double low, double high) {
  if (step < 0) return -step;
  if (step == 0) {
    double s = std::fabs(high - low) / 4;
    if (!std::isfinite(s)) s = std::fabs(high / 4 - low / 4);  // a span beyond the double range
    if (s == 0) s = std::fabs(high) / 2;
    if (s == 0) s = 1;
    return s;
  }
  return step;
}

// Margin, tick length and label gap are fixed values reset on every call. YStep is repaired only
// after both limits are read, because the repair uses them.
bool ReadOut(TPanel& p, TPlotSettings& s, int slotCount, TFormatSettings fs) {
  bool changed = false;
  s.Margin = 20;
  s.TickLength = 20;
  s.LabelGap = 12;

  ReadInt(p.Width, s.Width, MinWidth, MaxWidth, changed);
  ReadInt(p.Height, s.Height, MinHeight, MaxHeight, changed);
  ReadReal(p.LowY, s.LowY, fs, changed);
  ReadReal(p.HighY, s.HighY, fs, changed);
  ReadReal(p.YStep, s.YStep, fs, changed);
  // Not counted as a change: the typed value already differed from the stored one.
  if (s.YStep < 0 || s.YStep == 0) {
    s.YStep = RepairYStep(s.YStep, s.LowY, s.HighY);
    p.YStep = FormatGeneral15(s.YStep, fs);
  }

  // The log check below uses s.YScale as these rows left it.
  for (const TSettingRow& row : SettingTable())
    if (row.ReadInto) row.ReadInto(p, s, changed);
  // A log axis has no place for a limit of 0 or below: the limit it draws replaces it.
  if (s.YScale != TAxisScale::Linear && (!(s.LowY > 0) || !(s.HighY > 0))) {
    const TEffectiveRange r = EffectiveLogRange(s.LowY, s.HighY, s.YStep, s.YScale);
    // Keeps the direction the user gave: when LowY is above HighY the axis is reversed, so the
    // range's upper end goes to LowY. A NaN limit makes the comparison false and counts as low
    // first.
    const bool lowFirst = !(s.LowY > s.HighY);
    s.LowY = lowFirst ? r.Lo : r.Hi;
    s.HighY = lowFirst ? r.Hi : r.Lo;
    p.LowY = FormatGeneral15(s.LowY, fs);
    p.HighY = FormatGeneral15(s.HighY, fs);
  }

  s.SubgroupStyles.resize(StyleCount);
  for (int i = 0; i < StyleCount; ++i) {
    const TPanelRow& row = p.Rows[static_cast<size_t>(i)];
    const bool changedBefore = changed;
    // Items come in pairs per shape: item / 2 is the shape and an odd item is the filled form. So
    // item 5 is shape 2 filled with the row colour, and item 4 is the same shape with fill 0.
    const int item = std::clamp(row.SymbolItem, 0, SymbolItemCount - 1);
    TSubgroupDataSetsStyle& st = s.SubgroupStyles[static_cast<size_t>(i)];
    Store(st.Symbol, static_cast<TSymbolShape>(item / 2), changed);
    Store(st.Hidden, row.Hidden, changed);
    Store(st.Size, p.RowSize(i), changed);
    Store(st.Color, row.Color, changed);
    Store(st.FillColor, item % 2 == 1 ? row.Color : 0u, changed);
    Store(st.BoxColor, p.BlackColumnLine ? Black : row.Color, changed);
    Store(st.ErrorBarColor, p.BlackErrorBars ? Black : row.Color, changed);
    // Wraps around: an opaque colour gets alpha 0x7F.
    Store(st.BoxFillColor, row.Color - 0x80000000u, changed);
    // Rows the data do not use never cause a redraw.
    if (i >= slotCount) changed = changedBefore;
  }
  return changed;
}

// Item 1 is Log10 and item 2 is Log2; any other value, negative included, means linear.
TAxisScale PanelYScale(const TPanel& panel) {
  switch (panel.YScaleItem) {
    case 1:
      return TAxisScale::Log10;
    case 2:
      return TAxisScale::Log2;
    default:
      return TAxisScale::Linear;
  }
}

// Returns text only on a log scale, and only when a limit the user typed is not above zero (NaN
// included). A limit edit that holds no number counts as 0 here, and the step starts at 1 before
// its edit is read.
std::string LogLimitNotice(const TPanel& p, TFormatSettings fs) {
  const TAxisScale scale = PanelYScale(p);
  if (scale == TAxisScale::Linear) return {};
  double low = 0, high = 0, step = 1;
  const bool lowTyped = EditHoldsNumber(p.LowY, fs, low);
  const bool highTyped = EditHoldsNumber(p.HighY, fs, high);
  if (!(lowTyped && !(low > 0)) && !(highTyped && !(high > 0))) return {};
  if (!lowTyped) low = 0;
  if (!highTyped) high = 0;
  EditHoldsNumber(p.YStep, fs, step);
  const TEffectiveRange r = EffectiveLogRange(low, high, step, scale);
  return "A log scale has no place for 0 or less: the Y axis runs from " +
         FormatGeneral15(r.Lo, fs) + " to " + FormatGeneral15(r.Hi, fs);
}

// Column line thickness stays enabled for box plots even without ShowColumn, while the show-column
// control is hidden for them. Rows beyond the stored styles count as enabled.
TPanelEnabling PanelEnabling(const TPlotSettings& s, bool xMode) {
  TPanelEnabling e;
  e.XTitle = xMode;
  e.XAxis = xMode;
  e.ErrorBarLine = s.ErrorBarType != TErrorBarType::ebNone;
  e.GridLine = s.DrawGrid || s.ShowMidlines;
  const bool box = IsBoxPlot(s.ErrorBarType);
  e.ShowColumnVisible = !box;
  e.ColumnLine = s.ShowColumn || box;
  e.ColumnFillRowVisible = s.ShowColumn;
  e.FontSize = LabelsEnabled(s);
  e.ColumnFillColor = s.UseColumnFill;
  for (size_t i = 0; i < e.Rows.size(); ++i)
    e.Rows[i] = i >= s.SubgroupStyles.size() || !s.SubgroupStyles[i].Hidden;
  return e;
}

const TPlotSettings& PanelDefaultSettings() {
  // Built once, from the default panel read with every style row counted and a full stop;
  // ReadOut's changed result is discarded. WindowDefaultSettings returns a copy of it.
  static const TPlotSettings defaults = [] {
    TPanel panel = DefaultPanel();
    TPlotSettings s;
    ReadOut(panel, s, StyleCount, FullStop);
    return s;
  }();
  return defaults;
}

TPlotSettings WindowDefaultSettings() { return PanelDefaultSettings(); }

}  // namespace pellmark
