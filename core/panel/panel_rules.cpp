/*
 * Carries out each handler of the settings panel on a TPanelModel. A rule edits the controls in
 * m.Panel, calls ReadOut to bring m.Settings up to date, and returns a TRuleResult whose Redraw is
 * usually the read-out's answer. Rules chain into each other: BarChanged and ScaleChanged go
 * through FontChanged, which moves Width with the label allowance; ToggleSubgroup goes through
 * SubgroupMarkChanged; Press sends both presets through SettingsToControls. Log-limit notices are
 * read from the panel before the read-out, because the read-out may rewrite the limit texts.
 */
#include "core/panel/panel_rules.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/chart/axis.h"
#include "core/chart/log_axis.h"
#include "core/data/text_util.h"

namespace pellmark {

namespace {

// Redraws exactly when the read-out found a differing field; the empty message keeps the status
// label's text.
TRuleResult ReadAndRedraw(TPanelModel& m, const TPanelEnv& env) {
  TRuleResult r;
  r.Redraw = ReadOut(m.Panel, m.Settings, env.Data.SlotCount, env.Context.Format);
  return r;
}

// The line-width order after the user moved one of the three bars: the comparisons read the
// bars as they are at each test.
void KeepLineWidthOrder(TPanel& p, TBar moved) {
  // These are references into the panel, so each test sees the writes of the one before it. With
  // axis 3, tick 2 and grid 1, moving the grid to 4 makes the axis 4 and then the tick 4.
  float& axis = p.Bar(TBar::AxisLine);
  float& tick = p.Bar(TBar::TickLine);
  float& grid = p.Bar(TBar::GridLine);
  switch (moved) {
    case TBar::AxisLine:
      if (axis < tick) tick = axis;
      if (axis < grid) grid = axis;
      break;
    case TBar::TickLine:
      if (axis < tick) axis = tick;
      if (tick < grid) grid = tick;
      break;
    case TBar::GridLine:
      if (axis < grid) axis = grid;
      if (tick < grid) tick = grid;
      break;
    default:
      break;
  }
}

void SetRowSizes(TPanel& p, float size, int firstRow) {
  for (int i = firstRow; i < StyleCount; ++i) p.RowSize(i) = size;
}

void StyleToRow(TPanel& p, int row, const TSubgroupDataSetsStyle& style) {
  TPanelRow& r = p.Rows[static_cast<size_t>(row)];
  r.Hidden = style.Hidden;
  // The item is 2 × shape, plus 1 when the style has any fill colour: a filled shape 2 gives item
  // 5.
  r.SymbolItem = 2 * static_cast<int>(style.Symbol) + (style.FillColor != 0 ? 1 : 0);
  p.RowSize(row) = SnapToBar(SubgroupBar(row), style.Size);
  r.Color = style.Color;
}

// Writes a settings record into the controls that a preset carries: not the edits, the font,
// the font size and the three check boxes beside the rows.
void SettingsToControls(TPanel& p, const TPlotSettings& s) {
  auto bar = [&](TBar b, double v) { p.Bar(b) = SnapToBar(b, v); };
  bar(TBar::GroupGaps, s.GroupGap);
  bar(TBar::SubgroupGaps, s.SubgroupGap);
  bar(TBar::AxisLine, s.AxisLineWidth);
  bar(TBar::SymbolLine, s.SymbolLineWidth);
  bar(TBar::SymbolMinGap, s.SymbolGap);
  bar(TBar::ErrorBarLine, s.ErrorBarLineWidth);
  p.AxisColor = s.AxisColor;
  p.ErrorBarItem = static_cast<int>(s.ErrorBarType);
  bar(TBar::TickLine, s.TickLineWidth);
  p.TickColor = s.TickColor;
  bar(TBar::GridLine, s.GridLineWidth);
  p.GridColor = s.GridColor;
  bar(TBar::ColumnLine, s.ColumnLineWidth);
  p.ShowColumn = s.ShowColumn;
  p.ShowAllPoints = s.ShowAllPoints;
  p.DrawGrid = s.DrawGrid;
  p.ShowMidlines = s.ShowMidlines;
  // Any non-zero background turns the check on. The read-out writes only white or 0 back, so no
  // other colour survives a preset.
  p.FillBackground = s.BackgroundColor != 0;
  p.ColumnFill = s.UseColumnFill;
  p.ColumnFillColor = s.ColumnFillColor;
  const size_t rows = std::min(s.SubgroupStyles.size(), static_cast<size_t>(StyleCount));
  for (size_t i = 0; i < rows; ++i) StyleToRow(p, static_cast<int>(i), s.SubgroupStyles[i]);
}

std::string DefaultWidthText(TPanelModel& m, const TPanelEnv& env) {
  return FormatInt(DefaultWidth(m.Settings, env.Data, env.Context, m.Panel.LabelAllowance));
}

TRuleResult PressPreset(TPanelModel& m, TButton preset, const TPanelEnv& env) {
  // The presets' ranges are linear; on a log scale they take the automatic range in decades.
  if (PanelYScale(m.Panel) == TAxisScale::Linear ||
      !SetAutoRange(m.Panel, env.Data, env.Context.Format)) {
    // Also reached on a log scale when the data hold no value that scale can show; the read-out
    // then repairs these linear limits.
    const TRangeTexts range = PresetRangeTexts(preset, env.Data.MaxValue());
    m.Panel.LowY = range.Low;
    m.Panel.HighY = range.High;
    m.Panel.YStep = range.Step;
  }
  const bool ziru = preset == TButton::Ziru;
  const TPlotSettings record = ziru ? ZiruPresetSettings() : WembrelPresetSettings();
  const std::vector<uint32_t> colors(std::begin(DefaultSubgroupColors),
                                     std::end(DefaultSubgroupColors));
  // The preset is applied to a copy of the settings last read. Its styles are circles in the
  // default colours, size 13 for ZIRU and 9 otherwise.
  TPlotSettings target = m.Settings;
  ApplyPreset(record, MakeSubgroupStyles(colors, TSymbolShape::ssCircle, ziru, ziru ? 13 : 9),
              PanelDefaultSettings(), target);
  SettingsToControls(m.Panel, target);
  return ReadAndRedraw(m, env);
}

// Indexed by TButton value, so the order must follow the enum; FindButton casts the index back.
constexpr const char* ButtonNames[ButtonCount] = {
    "wembrel", "ziru", "autosize", "autorange", "width-", "width+", "step-", "step+",
};

}  // namespace

TRuleResult ControlChanged(TPanelModel& m, const TPanelEnv& env) {
  // Taken before the read-out, which may rewrite the limits it reports on. It replaces the status
  // only when there is something to say.
  std::string notice = LogLimitNotice(m.Panel, env.Context.Format);
  TRuleResult r = ReadAndRedraw(m, env);
  if (!notice.empty()) r.Message = std::move(notice);
  return r;
}

bool SetAutoRange(TPanel& panel, const TGroupDataSets& data, TFormatSettings fs) {
  double low = 0, high = 0, step = 0;
  const TAxisScale scale = PanelYScale(panel);
  if (scale == TAxisScale::Linear ? !AutoRange(data, low, high, step)
                                  : !LogAutoRange(PositiveExtent(data), scale, low, high, step))
    return false;
  panel.LowY = FormatGeneral15(low, fs);
  panel.HighY = FormatGeneral15(high, fs);
  panel.YStep = FormatGeneral15(step, fs);
  return true;
}

TRuleResult ScaleChanged(TPanelModel& m, const TPanelEnv& env) {
  // The result is ignored: without a value the new scale can show, the edits keep their texts and
  // the notice tells whether they get repaired. FontChanged follows because a new scale can change
  // the tick labels' width.
  SetAutoRange(m.Panel, env.Data, env.Context.Format);
  std::string notice = LogLimitNotice(m.Panel, env.Context.Format);
  TRuleResult r = FontChanged(m, env);
  if (!notice.empty()) r.Message = std::move(notice);
  return r;
}

std::string BarMessage(const TPanel& p, TBar bar, TFormatSettings fs) {
  const TTrackBarInfo& info = BarInfo(bar);
  const int row = SubgroupRowOfBar(bar);
  if (row >= 0 && !p.SameSize) return {};
  // The bar holds a single; its position times the step is the value the user chose, so
  // that 0.35 reads 35 and not 34.9999994.
  double value = BarPosition(info, p.Bar(bar)) * info.Step;
  // Clamped because the position of a range end that is no multiple of the step can give a product
  // beyond that end.
  value = std::clamp(value, info.Min, info.Max);
  if (info.Percent) value *= 100;
  std::string out;
  const std::string& f = info.Message;
  // A '%' at the very end is copied as it is. "%g" takes the value, "%s" the row counted from 1,
  // and any other character after '%' is copied alone. With "Size %s: %g", row 2 and value 8, this
  // gives "Size 3: 8".
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%' || i + 1 >= f.size()) {
      out += f[i];
      continue;
    }
    const char c = f[++i];
    if (c == 'g')
      out += FormatGeneral15(value, fs);
    else if (c == 's')
      out += std::to_string(row + 1);
    else
      out += c;  // "%%"
  }
  return out;
}

TRuleResult FontChanged(TPanelModel& m, const TPanelEnv& env) {
  TRuleResult r = ReadAndRedraw(m, env);
  if (!r.Redraw) return r;
  const TPlotSettings& s = m.Settings;
  const int32_t labels = LabelsEnabled(s) ? LabelWidth(s, LabelDecimals(s), env.Context) : 0;
  // The label width rounded to a multiple of 5: 37 gives 35, 38 gives 40, and no labels give 0.
  const auto allowance = static_cast<int32_t>(5 * std::nearbyint(labels / 5.0));
  if (allowance != m.Panel.LabelAllowance) {
    // The width moves by the change of allowance, so the plot area keeps its width. At 960, an
    // allowance going from 35 to 40 gives 965; the second read-out takes it.
    m.Panel.Width = FormatInt(static_cast<int64_t>(s.Width) + allowance - m.Panel.LabelAllowance);
    m.Panel.LabelAllowance = allowance;
    ReadOut(m.Panel, m.Settings, env.Data.SlotCount, env.Context.Format);
  }
  return r;
}

TRuleResult BarChanged(TPanelModel& m, TBar bar, const TPanelEnv& env) {
  // Taken first, from the moved bar's own value, which the rules below leave as it is.
  const std::string message = BarMessage(m.Panel, bar, env.Context.Format);
  KeepLineWidthOrder(m.Panel, bar);
  const int row = SubgroupRowOfBar(bar);
  // With SameSize on, every row takes the moved bar's size, the moved row included.
  if (row >= 0 && m.Panel.SameSize) SetRowSizes(m.Panel, m.Panel.RowSize(row), 0);
  TRuleResult r = bar == TBar::FontSize ? FontChanged(m, env) : ReadAndRedraw(m, env);
  r.Message = message;
  return r;
}

double ValueAtPictureRow(const TPlotSettings& s, double py) {
  return ValueAtPictureRow(s, py, s.Margin, static_cast<double>(s.Height) - s.Margin);
}

double ValueAtPictureRow(const TPlotSettings& s, double py, double plotTop, double plotBottom) {
  if (s.YScale != TAxisScale::Linear) {
    const TEffectiveRange r = EffectiveLogRange(s.LowY, s.HighY, s.YStep, s.YScale);
    return AxisValue((plotBottom - py) / (plotBottom - plotTop), r.Lo, r.Hi, s.YScale);
  }
  const TEffectiveRange range = EffectiveRange(s);
  // Pixels per unit. With the plot from 40 to 760 and a range of -80 to 80, this is 4.5, so row
  // 400 reads 80 - 360 / 4.5 = 0.
  const double scale = (plotBottom - plotTop) / (range.Hi - range.Lo);
  return range.Hi - (py - plotTop) / scale;
}

std::string ValueMessage(double value, TFormatSettings fs) {
  return "Value at this point = " + Format53(value, fs);
}

TRuleResult SameSizeChanged(TPanelModel& m, const TPanelEnv& env) {
  // Acts only on turning SameSize on. Turning it off, and the two black-colour checks that share
  // this rule, only read out.
  if (m.Panel.SameSize) SetRowSizes(m.Panel, m.Panel.RowSize(0), 1);
  return ReadAndRedraw(m, env);
}

void ClearHiddenMarks(TPanel& panel) {
  for (TPanelRow& row : panel.Rows) row.Hidden = false;
}

TRuleResult NewData(TPanelModel& m, const TPanelEnv& env) {
  const TFormatSettings fs = env.Context.Format;
  // A failed automatic range keeps the old edits. The first read-out brings the new range and
  // names into the settings that the default width is computed from; the second takes height and
  // width.
  SetAutoRange(m.Panel, env.Data, fs);
  // Names explain a figure whenever the data bring them.
  m.Panel.ShowNames = env.Data.HasNames();
  ReadOut(m.Panel, m.Settings, env.Data.SlotCount, fs);
  m.Panel.Height = "800";
  m.Panel.Width = DefaultWidthText(m, env);
  ReadOut(m.Panel, m.Settings, env.Data.SlotCount, fs);
  return {true, {}};
}

TRuleResult ToggleSubgroup(TPanelModel& m, int row, const TPanelEnv& env) {
  if (row < 0 || row >= StyleCount) return {};
  TPanelRow& mark = m.Panel.Rows[static_cast<size_t>(row)];
  mark.Hidden = !mark.Hidden;
  return SubgroupMarkChanged(m, row, env);
}

TRuleResult SubgroupMarkChanged(TPanelModel& m, int row, const TPanelEnv& env) {
  TRuleResult r;
  if (row < 0 || row >= StyleCount) return r;
  const TFormatSettings fs = env.Context.Format;
  // Acts only when the read-out sees a change. A row at or beyond the slot count never counts, so
  // marking it resizes nothing.
  if (ReadOut(m.Panel, m.Settings, env.Data.SlotCount, fs)) {
    m.Panel.Width = DefaultWidthText(m, env);
    const int visible = VisibleCount(m.Settings, env.Data.SlotCount);
    // The visible subgroups plus one share 1.05, capped at 0.8: two visible give 0.35, none gives
    // 0.8.
    const double gap = std::min(1.05 / (visible + 1), 0.8);
    m.Panel.Bar(TBar::GroupGaps) = SnapToBar(TBar::GroupGaps, gap);
    ReadOut(m.Panel, m.Settings, env.Data.SlotCount, fs);
    r.Redraw = true;
  }
  if (m.Panel.Rows[static_cast<size_t>(row)].Hidden)
    r.Message = "Subgroup is hidden. Double click again to show it.";
  return r;
}

const char* ButtonName(TButton button) { return ButtonNames[static_cast<int>(button)]; }

bool FindButton(std::string_view name, TButton& button) {
  for (int i = 0; i < ButtonCount; ++i) {
    if (!EqualsNoCase(ButtonNames[i], name)) continue;
    button = static_cast<TButton>(i);
    return true;
  }
  return false;
}

TRangeTexts PresetRangeTexts(TButton preset, double maxValue) {
  if (preset == TButton::Ziru) {
    // ZIRU starts at 0. A largest value of 50 gives 0 to 80 by 20; 0.5 gives 0 to 0.8 by 0.2, as
    // do data without values.
    const char* high = maxValue > 70 ? "90" : maxValue > 1 ? "80" : maxValue > 0.7 ? "0.9" : "0.8";
    return {"0", high, maxValue > 1 ? "20" : "0.2"};
  }
  // Wembrel is symmetric from 1.2 × |max|. A max of 0.5 gives 0.6, so -0.8 to .8; a max of 1 gives
  // 1.2, so -0.9 to 0.9; no values give infinity, so -90 to 90.
  const double m = 1.2 * std::fabs(maxValue);  // infinite without values
  if (m < 0.7) return {"-0.8", ".8", "0.4"};
  if (m < 1.5) return {"-0.9", "0.9", "0.45"};
  if (m < 70) return {"-80", "80", "40"};
  return {"-90", "90", "45"};
}

int32_t SteppedWidth(int32_t w, bool up) {
  // A width at a boundary steps down in the finer and up in the coarser steps.
  static constexpr int32_t bounds[] = {360, 800, 1200, 1600, 2000};
  static constexpr int32_t steps[] = {20, 40, 50, 80, 100, 200};
  size_t k = 0;
  // k counts the bounds below w, plus, for "+", one equal to it. "+" from 800 counts 360 and 800,
  // so the step is 50 and the width becomes 850. "-" from 800 counts only 360, so the step is 40
  // and the width becomes 760.
  for (int32_t b : bounds)
    if (up ? w >= b : w > b) ++k;
  const int32_t d = steps[k];
  if (up) return d * ((w + d) / d);
  // The largest multiple of d below w, but not under 200: "-" from 210 gives 200, and 200 stays
  // 200.
  return std::max(200, d * ((w - 1) / d));
}

bool SteppedTickStep(double low, double high, double step, bool up, double& result) {
  const double range = high - low;
  double s = std::fabs(step);
  if (s == 0) s = std::fabs(range);
  if (s == 0) s = 1;
  if (up) {
    if (range / s <= 2) return false;
    result = NiceStep(1.01 * s, 1.3);
    return true;
  }
  if (range / s >= 40) return false;
  // Factors are tried in turn; the first NiceStep result below the current step wins, and none
  // gives false.
  for (double factor : {0.92, 0.85, 0.7, 0.45}) {
    const double f = NiceStep(factor * s, 1);
    if (f < s) {
      result = f;
      return true;
    }
  }
  return false;
}

// Every button except the presets ends in the plain read-out, so it redraws only when a setting
// changed. A range or step that cannot be found returns an empty result and leaves the edits
// untouched.
TRuleResult Press(TPanelModel& m, TButton button, const TPanelEnv& env) {
  const TFormatSettings fs = env.Context.Format;
  switch (button) {
    case TButton::Wembrel:
    case TButton::Ziru:
      return PressPreset(m, button, env);
    case TButton::AutoSize:
      m.Panel.Height = "800";
      m.Panel.Width = DefaultWidthText(m, env);
      break;
    case TButton::AutoRange:
      if (!SetAutoRange(m.Panel, env.Data, fs)) return {};
      break;
    case TButton::WidthDown:
    case TButton::WidthUp:
      // Steps from the width last read out, which is already clamped, not from the edit's text.
      m.Panel.Width = FormatInt(SteppedWidth(m.Settings.Width, button == TButton::WidthUp));
      break;
    case TButton::StepDown:
    case TButton::StepUp: {
      double step = 0;
      const bool up = button == TButton::StepUp;
      const TPlotSettings& s = m.Settings;
      // On a log scale the step counts powers per tick.
      if (s.YScale == TAxisScale::Linear
              ? !SteppedTickStep(s.LowY, s.HighY, s.YStep, up, step)
              : !SteppedLogStep(s.LowY, s.HighY, s.YStep, s.YScale, up, step))
        return {};
      m.Panel.YStep = FormatGeneral15(step, fs);
      break;
    }
  }
  return ReadAndRedraw(m, env);
}

}  // namespace pellmark
