/*
 * Turns command-line input into plot settings by replaying what the window would do. A
 * TWindowState holds the raw settings and the panel rows. Each --set NAME=VALUE is matched in any
 * letter case against a static table of fields, whose Apply functions parse the value and write
 * one control. Read derives the subgroup styles from the panel and repairs a copy of the record.
 * BuildRenderSettings fixes the order: defaults, font assignments, the data paste, the preset
 * button, then every other assignment.
 */
#include "cli_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <iterator>

#include "axis.h"
#include "strings.h"

namespace pellmark {

namespace {

constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t White = 0xFFFFFFFF;

// ASCII letters compare without case; any other byte, including the UTF-8 bytes of ± or ○, must
// match exactly.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string Quoted(std::string_view s) {
  // Appending in place: "literal" + string trips a false -Wrestrict in GCC 12 at -O3.
  std::string out;
  out.reserve(s.size() + 2);
  out += '"';
  out += s;
  out += '"';
  return out;
}

[[noreturn]] void BadValue(std::string_view name, std::string_view value,
                           std::string_view expected) {
  throw TCliError("invalid value " + Quoted(value) + " for " + std::string(name) +
                  ": expected " + std::string(expected));
}

// Accepts only a complete, finite number. "1.5" passes; "1,5" stops at the comma; "inf" and
// "1e999" are refused; an empty value fails before anything else is checked.
double ParseReal(std::string_view name, std::string_view value) {
  double v = 0;
  auto res = std::from_chars(value.data(), value.data() + value.size(), v,
                             std::chars_format::general);
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size() ||
      !std::isfinite(v))
    BadValue(name, value, "a number with a full stop as decimal separator");
  return v;
}

// The decimal text of a bound as --help and messages show it.
std::string BoundText(double v) { return FormatG(v); }

double ParseRealInRange(std::string_view name, std::string_view value, double lo, double hi) {
  const double v = ParseReal(name, value);
  // Both bounds are inclusive, so SymbolGap=0.25 and SymbolGap=3 both pass.
  if (v < lo || v > hi)
    throw TCliError(std::string(name) + "=" + std::string(value) + " is out of range " +
                    BoundText(lo) + " to " + BoundText(hi));
  return v;
}

int32_t ParsePositiveInt(std::string_view name, std::string_view value) {
  long long v = 0;
  auto res = std::from_chars(value.data(), value.data() + value.size(), v);
  // A leading plus sign or a trailing unit fails the full-length check, and a number too large for
  // long long fails through ec.
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size())
    BadValue(name, value, "a whole number");
  if (v <= 0) BadValue(name, value, "a number above 0");
  // Values above INT32_MAX are capped before the cast; ClampWidth and ClampHeight then bring them
  // into range.
  return static_cast<int32_t>(std::min<long long>(v, INT32_MAX));
}

// Only true or false in any letter case; 1, 0, yes and no are refused.
bool ParseBool(std::string_view name, std::string_view value) {
  if (SameText(value, "true")) return true;
  if (SameText(value, "false")) return false;
  BadValue(name, value, "true or false");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint32_t ParseColor(std::string_view name, std::string_view value) {
  // Accepts only #RRGGBB or #AARRGGBB. A bad hex digit still shifts in a zero, and ok then refuses
  // the value.
  if ((value.size() == 7 || value.size() == 9) && value[0] == '#') {
    uint32_t c = 0;
    bool ok = true;
    for (char ch : value.substr(1)) {
      const int d = HexDigit(ch);
      if (d < 0) ok = false;
      c = (c << 4) | static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    // Seven characters carry no alpha, so the colour is made opaque: #2D4E9A gives 0xFF2D4E9A.
    if (ok) return value.size() == 7 ? (c | Black) : c;
  }
  BadValue(name, value, "a colour #RRGGBB or #AARRGGBB");
}

// A list item chosen by its index or its text.
int ParseItem(std::string_view name, std::string_view value, int count,
              const std::function<bool(int)>& textMatches, std::string_view expected) {
  // A single digit below count selects by index, as "3" for the fourth item; any other text goes
  // to textMatches in list order.
  if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + count) return value[0] - '0';
  for (int i = 0; i < count; ++i)
    if (textMatches(i)) return i;
  BadValue(name, value, expected);
}

// Symbol characters compare without the text-presentation selector, which is hard to type.
std::string WithoutSelector(std::string_view s) {
  // This is the same selector that SymbolItemTexts appends to the squares, written as UTF-8 bytes.
  static constexpr std::string_view selector = "\xEF\xB8\x8E";
  std::string out(s);
  for (size_t p; (p = out.find(selector)) != std::string::npos;) out.erase(p, selector.size());
  return out;
}

// Evens the six size bars out to the first row's size, as checking one of the three check
// boxes does while "Same size" is on.
void EvenSizes(TPanelState& panel) {
  // With Same size off the rows keep their own sizes; with it on, every row takes the size of row
  // 0.
  if (!panel.SameSize) return;
  for (TPanelRow& row : panel.Rows) row.Size = panel.Rows[0].Size;
}

int32_t DefaultWidthOf(const TWindowState& state, const TGroupDataSets& data,
                       const TLayoutContext& ctx) {
  int32_t allowance = 0;
  // The data decide the default width, which is then clamped like a typed width.
  return ClampWidth(DefaultWidth(state.Read(), data, ctx, allowance));
}

// One --set name, with the function that parses its value and writes the matching setting or panel
// control.
struct TSettingField {
  std::string Name;
  std::function<void(TWindowState&, std::string_view name, std::string_view value,
                     const TGroupDataSets&, const TLayoutContext&)>
      Apply;
};

using FloatField = float TPlotSettings::*;
using ColorField = uint32_t TPlotSettings::*;
using BoolField = bool TPlotSettings::*;
using DoubleField = double TPlotSettings::*;

// The lambdas capture the member pointer and the bounds by value, so each field keeps its own
// range.
TSettingField Slider(const char* name, FloatField field, double lo, double hi) {
  return {name, [=](TWindowState& st, std::string_view n, std::string_view v,
                    const TGroupDataSets&, const TLayoutContext&) {
            st.Settings.*field = static_cast<float>(ParseRealInRange(n, v, lo, hi));
          }};
}

TSettingField Real(const char* name, DoubleField field) {
  return {name, [=](TWindowState& st, std::string_view n, std::string_view v,
                    const TGroupDataSets&, const TLayoutContext&) {
            st.Settings.*field = ParseReal(n, v);
          }};
}

TSettingField Flag(const char* name, BoolField field) {
  return {name, [=](TWindowState& st, std::string_view n, std::string_view v,
                    const TGroupDataSets&, const TLayoutContext&) {
            st.Settings.*field = ParseBool(n, v);
          }};
}

TSettingField Colour(const char* name, ColorField field) {
  return {name, [=](TWindowState& st, std::string_view n, std::string_view v,
                    const TGroupDataSets&, const TLayoutContext&) {
            st.Settings.*field = ParseColor(n, v);
          }};
}

TSettingField CheckBox(const char* name, bool TPanelState::*field) {
  return {name, [=](TWindowState& st, std::string_view n, std::string_view v,
                    const TGroupDataSets&, const TLayoutContext&) {
            const bool b = ParseBool(n, v);
            // Setting a check box to the state it already has leaves the sizes alone; only a real
            // change evens them out.
            if (st.Panel.*field == b) return;  // an unchanged check box raises no event
            st.Panel.*field = b;
            EvenSizes(st.Panel);
          }};
}

void AddRowFields(std::vector<TSettingField>& fields, int row) {
  // Row 0 is named Subgroup1, so the names run from Subgroup1 to Subgroup6.
  const std::string prefix = "Subgroup" + std::to_string(row + 1) + ".";
  const size_t r = static_cast<size_t>(row);
  fields.push_back({prefix + "Symbol", [r](TWindowState& st, std::string_view n,
                                           std::string_view v, const TGroupDataSets&,
                                           const TLayoutContext&) {
                      const std::string bare = WithoutSelector(v);
                      // The selector is removed on both sides before matching, so "◻" with or
                      // without it picks item 2, and so does "2".
                      st.Panel.Rows[r].SymbolItem = ParseItem(
                          n, v, SymbolItemCount,
                          [&](int i) { return WithoutSelector(SymbolItemTexts[i]) == bare; },
                          "0 to 7 or one of ○ ● ◻ ◼ ◇ ◆ △ ▲");
                    }});
  fields.push_back({prefix + "Color", [r](TWindowState& st, std::string_view n,
                                          std::string_view v, const TGroupDataSets&,
                                          const TLayoutContext&) {
                      const uint32_t c = ParseColor(n, v);
                      // The row's colour box has no alpha channel.
                      if ((c >> 24) != 0xFF) BadValue(n, v, "an opaque colour #RRGGBB");
                      st.Panel.Rows[r].Color = c;
                    }});
  fields.push_back({prefix + "Size", [r](TWindowState& st, std::string_view n,
                                         std::string_view v, const TGroupDataSets&,
                                         const TLayoutContext&) {
                      // With Same size on, one row's size goes to all six rows, since the window's
                      // bars move together.
                      const float size = static_cast<float>(ParseRealInRange(n, v, 2, 20));
                      if (st.Panel.SameSize) {
                        for (TPanelRow& each : st.Panel.Rows) each.Size = size;
                      } else {
                        st.Panel.Rows[r].Size = size;
                      }
                    }});
  fields.push_back({prefix + "Hidden", [r](TWindowState& st, std::string_view n,
                                           std::string_view v, const TGroupDataSets& data,
                                           const TLayoutContext& ctx) {
                      const bool hidden = ParseBool(n, v);
                      if (st.Panel.Rows[r].Hidden == hidden) return;
                      st.Panel.Rows[r].Hidden = hidden;
                      // A row the data do not use changes nothing visible, so the window
                      // leaves size and gaps alone.
                      if (static_cast<int>(r) >= data.SlotCount) return;
                      // Width and group gap follow the visible count. With 3 visible rows the gap
                      // is min(1.05/4, 0.8) = 0.2625; with none it is 1.05 capped to 0.8.
                      st.Settings.Width = DefaultWidthOf(st, data, ctx);
                      const int visible = VisibleCount(st.Read(), data.SlotCount);
                      st.Settings.GroupGap =
                          static_cast<float>(std::min(1.05 / (visible + 1), 0.8));
                    }});
}

const std::vector<TSettingField>& Fields() {
  // The table is built once, on first use; its order is the order of the names in error messages
  // and in SettingNames.
  static const std::vector<TSettingField> fields = [] {
    std::vector<TSettingField> f;
    f.push_back({"Width", [](TWindowState& st, std::string_view n, std::string_view v,
                             const TGroupDataSets&, const TLayoutContext&) {
                   // A typed size is clamped rather than refused, once it is a whole number above
                   // 0.
                   st.Settings.Width = ClampWidth(ParsePositiveInt(n, v));
                 }});
    f.push_back({"Height", [](TWindowState& st, std::string_view n, std::string_view v,
                              const TGroupDataSets&, const TLayoutContext&) {
                   st.Settings.Height = ClampHeight(ParsePositiveInt(n, v));
                 }});
    f.push_back(Real("LowY", &TPlotSettings::LowY));
    f.push_back(Real("HighY", &TPlotSettings::HighY));
    f.push_back(Real("YStep", &TPlotSettings::YStep));
    f.push_back({"BackgroundColor",
                 [](TWindowState& st, std::string_view n, std::string_view v,
                    const TGroupDataSets&, const TLayoutContext&) {
                   // true/false are the window's "Fill background" check box.
                   if (SameText(v, "true") || SameText(v, "false"))
                     st.Settings.BackgroundColor = ParseBool(n, v) ? White : 0;
                   else
                     st.Settings.BackgroundColor = ParseColor(n, v);
                 }});
    f.push_back(Slider("GroupGap", &TPlotSettings::GroupGap, 0, 0.8));
    f.push_back(Slider("SubgroupGap", &TPlotSettings::SubgroupGap, 0, 1));
    f.push_back(Slider("SymbolGap", &TPlotSettings::SymbolGap, 0.25, 3));
    f.push_back(Flag("ShowColumn", &TPlotSettings::ShowColumn));
    f.push_back(Flag("UseColumnFill", &TPlotSettings::UseColumnFill));
    f.push_back(Flag("DrawGrid", &TPlotSettings::DrawGrid));
    f.push_back(Flag("ShowMidlines", &TPlotSettings::ShowMidlines));
    f.push_back(Flag("ShowAllPoints", &TPlotSettings::ShowAllPoints));
    f.push_back(Slider("AxisLineWidth", &TPlotSettings::AxisLineWidth, 0.25, 8));
    f.push_back(Colour("AxisColor", &TPlotSettings::AxisColor));
    f.push_back(Slider("TickLineWidth", &TPlotSettings::TickLineWidth, 0.25, 8));
    f.push_back(Colour("TickColor", &TPlotSettings::TickColor));
    f.push_back(Slider("GridLineWidth", &TPlotSettings::GridLineWidth, 0.25, 8));
    f.push_back(Colour("GridColor", &TPlotSettings::GridColor));
    f.push_back(Slider("SymbolLineWidth", &TPlotSettings::SymbolLineWidth, 0.25, 8));
    f.push_back(Slider("ColumnLineWidth", &TPlotSettings::ColumnLineWidth, 0.25, 8));
    f.push_back(Slider("ErrorBarLineWidth", &TPlotSettings::ErrorBarLineWidth, 0.25, 8));
    f.push_back(Colour("ColumnFillColor", &TPlotSettings::ColumnFillColor));
    // Takes 0 to 8 or an item text in any letter case. The index is the enum value, since the
    // texts follow the enum's order.
    f.push_back({"ErrorBarType", [](TWindowState& st, std::string_view n, std::string_view v,
                                    const TGroupDataSets&, const TLayoutContext&) {
                   st.Settings.ErrorBarType = static_cast<TErrorBarType>(ParseItem(
                       n, v, ErrorBarTypeCount,
                       [&](int i) { return SameText(v, ErrorBarTypeTexts[i]); },
                       "0 to 8 or an item text such as \"Mean ± SD (N, repeats)\""));
                 }});
    f.push_back({"FontName", [](TWindowState& st, std::string_view n, std::string_view v,
                                const TGroupDataSets&, const TLayoutContext&) {
                   // The stored name is the list's own spelling, so "arial" is kept as "Arial".
                   for (const char* item : FontItems) {
                     if (!SameText(v, item)) continue;
                     st.Settings.FontName = item;
                     return;
                   }
                   BadValue(n, v, "None, Helvetica, Arial, Calibri, Cambria or Times New Roman");
                 }});
    f.push_back(Slider("FontSize", &TPlotSettings::FontSize, 6, 25));
    // Four fields for each of the six rows come after the general settings and before the check
    // boxes.
    for (int row = 0; row < StyleCount; ++row) AddRowFields(f, row);
    f.push_back(CheckBox("BlackColumnBorder", &TPanelState::BlackColumnBorder));
    f.push_back(CheckBox("BlackErrorBars", &TPanelState::BlackErrorBars));
    f.push_back(CheckBox("SameSize", &TPanelState::SameSize));
    return f;
  }();
  return fields;
}

bool IsFontAssignment(const TSettingAssignment& a) {
  // Only these two are applied before the paste in BuildRenderSettings.
  return SameText(a.Name, "FontName") || SameText(a.Name, "FontSize");
}

}  // namespace

// Each row gets its default colour by index; everything else stays as a new TPanelRow starts it.
TPanelState DefaultPanelState() {
  TPanelState panel;
  for (int i = 0; i < StyleCount; ++i) panel.Rows[static_cast<size_t>(i)].Color = DefaultSubgroupColors[i];
  return panel;
}

TSubgroupDataSetsStyle DeriveRowStyle(const TPanelRow& row, bool blackColumnBorder,
                                      bool blackErrorBars) {
  // Out-of-range items are clamped to 0 to 7. The shape is item / 2 and odd items are filled, so
  // item 5 is a filled diamond.
  const int item = std::clamp(row.SymbolItem, 0, SymbolItemCount - 1);
  TSubgroupDataSetsStyle style;
  style.Symbol = static_cast<TSymbolShape>(item / 2);
  style.Color = row.Color;
  style.FillColor = item % 2 == 1 ? row.Color : 0;
  style.Size = row.Size;
  style.Hidden = row.Hidden;
  style.BoxColor = blackColumnBorder ? Black : row.Color;
  style.ErrorBarColor = blackErrorBars ? Black : row.Color;
  // Wraps around: an opaque colour gets alpha 0x7F, a translucent one may come out opaque.
  style.BoxFillColor = row.Color - 0x80000000u;
  return style;
}

void DeriveSubgroupStyles(const TPanelState& panel, TPlotSettings& settings) {
  // The styles are rebuilt in full from the rows each time, so any style set directly in settings
  // is replaced.
  settings.SubgroupStyles.clear();
  for (const TPanelRow& row : panel.Rows)
    settings.SubgroupStyles.push_back(
        DeriveRowStyle(row, panel.BlackColumnBorder, panel.BlackErrorBars));
}

TPanelRow RowFromStyle(const TSubgroupDataSetsStyle& style) {
  TPanelRow row;
  // Reverses DeriveRowStyle's split of the item: a filled square gives 2·1+1 = 3, and any nonzero
  // fill counts as filled.
  row.SymbolItem = 2 * static_cast<int>(style.Symbol) + (style.FillColor != 0 ? 1 : 0);
  row.Color = style.Color;
  row.Size = style.Size;
  row.Hidden = style.Hidden;
  return row;
}

int32_t ClampWidth(int32_t width) { return std::clamp(width, MinWidth, MaxWidth); }
int32_t ClampHeight(int32_t height) { return std::clamp(height, MinHeight, MaxHeight); }

// A negative step is flipped. A zero step becomes a quarter of the range, so 0 to 80 gives 20. If
// the range is empty it becomes half of |high|, and 1 when both are 0.
double RepairYStep(double step, double low, double high) {
  if (step < 0) return -step;
  if (step == 0) {
    double s = std::fabs(high - low) / 4;
    if (s == 0) s = std::fabs(high) / 2;
    if (s == 0) s = 1;
    return s;
  }
  return step;
}

void RepairSettings(TPlotSettings& settings) {
  // Margin, tick length and label gap are fixed at these values, whatever the record held.
  settings.Margin = 20;
  settings.TickLength = 20;
  settings.LabelGap = 12;
  settings.Width = ClampWidth(settings.Width);
  settings.Height = ClampHeight(settings.Height);
  settings.YStep = RepairYStep(settings.YStep, settings.LowY, settings.HighY);
}

TPlotSettings TWindowState::Read() const {
  // Settings holds the raw controls; the styles and the repairs go into the copy only, so the
  // state itself is left untouched.
  TPlotSettings s = Settings;
  DeriveSubgroupStyles(Panel, s);
  RepairSettings(s);
  return s;
}

TWindowState DefaultWindowState() {
  TWindowState state;
  state.Settings = WindowDefaultSettings();
  state.Panel = DefaultPanelState();
  // The state is repaired once here, so a state built from the defaults already holds a usable
  // width, height and step.
  RepairSettings(state.Settings);
  return state;
}

TPreset ParsePreset(std::string_view name) {
  // Preset names match in any letter case.
  if (SameText(name, "wembrel")) return TPreset::Wembrel;
  if (SameText(name, "ziru")) return TPreset::Ziru;
  throw TCliError("unknown preset " + Quoted(name) + ": expected wembrel or ziru");
}

TSettingAssignment ParseAssignment(std::string_view text) {
  const size_t eq = text.find('=');
  // The name must not be empty. The value may be empty and may contain more = signs, since only
  // the first one splits.
  if (eq == std::string_view::npos || eq == 0)
    throw TCliError("--set needs NAME=VALUE, got " + Quoted(text));
  return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const TSettingField& f : Fields()) names.push_back(f.Name);
  return names;
}

void ApplyAssignment(TWindowState& state, const TSettingAssignment& assignment,
                     const TGroupDataSets& data, const TLayoutContext& ctx) {
  for (const TSettingField& f : Fields()) {
    if (!SameText(f.Name, assignment.Name)) continue;
    // f.Name, not the typed name, goes into messages, so errors show the table's spelling.
    f.Apply(state, f.Name, assignment.Value, data, ctx);
    // The window reads its controls after every change, which repairs the step at once.
    RepairSettings(state.Settings);
    return;
  }
  // When nothing matches, the message lists every valid name in table order.
  std::string message = "unknown setting " + Quoted(assignment.Name) + "; valid names:";
  for (const TSettingField& f : Fields()) message += " " + f.Name;
  throw TCliError(message);
}

void ApplyNewData(TWindowState& state, const TGroupDataSets& data, const TLayoutContext& ctx) {
  // A paste shows every subgroup again.
  for (TPanelRow& row : state.Panel.Rows) row.Hidden = false;
  double low = 0, high = 0, step = 0;
  // When AutoRange fails, the previous range stays.
  if (AutoRange(data, low, high, step)) {
    // The range goes through the edits' texts, so it is exactly what the window would read.
    auto viaText = [&](double v, double& field) {
      double parsed = 0;
      if (TryParseNumber(FormatG(v, ctx.Format), parsed, ctx.Format)) field = parsed;
    };
    viaText(low, state.Settings.LowY);
    viaText(high, state.Settings.HighY);
    viaText(step, state.Settings.YStep);
  }
  // The height of 800 is set and the record repaired before the default width is computed from the
  // state.
  state.Settings.Height = 800;
  RepairSettings(state.Settings);
  state.Settings.Width = DefaultWidthOf(state, data, ctx);
}

void ApplyPresetButton(TWindowState& state, TPreset preset, const TGroupDataSets& data,
                       TFormatSettings fs) {
  if (preset == TPreset::None) return;
  const double maxValue = data.MaxValue();  // -MaxDouble without values
  const char* low = nullptr;
  const char* high = nullptr;
  const char* step = nullptr;
  TPlotSettings record;
  bool filled = false;
  float size = 0;
  if (preset == TPreset::Wembrel) {
    // Wembrel ranges are centred on 0 and chosen from 1.2 times the largest value: a maximum of 50
    // gives 60, so -80 to 80 with step 40.
    const double m = 1.2 * std::fabs(maxValue);
    if (m < 0.7) {
      low = "-0.8", high = ".8", step = "0.4";
    } else if (m < 1.5) {
      low = "-0.9", high = "0.9", step = "0.45";
    } else if (m < 70) {
      low = "-80", high = "80", step = "40";
    } else {
      low = "-90", high = "90", step = "45";
    }
    record = WembrelPresetSettings();
    size = 9;
  } else {
    low = "0";
    // Ziru ranges start at 0. A maximum of 0.8 gives 0 to 0.9 with step 0.2; a maximum of 5 gives
    // 0 to 80 with step 20.
    high = maxValue > 70 ? "90" : maxValue > 1 ? "80" : maxValue > 0.7 ? "0.9" : "0.8";
    step = maxValue > 1 ? "20" : "0.2";
    record = ZiruPresetSettings();
    filled = true;
    size = 13;
  }
  auto fromText = [&](const char* text, double& field) {
    double v = 0;
    // The texts go through the window's number parser with the given separator; a text that fails
    // to parse leaves its field unchanged.
    if (TryParseNumber(text, v, fs)) field = v;
  };
  TPlotSettings& s = state.Settings;
  fromText(low, s.LowY);
  fromText(high, s.HighY);
  fromText(step, s.YStep);

  // The preset is applied to a copy, and only the fields listed below are copied back, so
  // everything else in s keeps its value.
  TPlotSettings p = s;
  ApplyPreset(record,
              MakeSubgroupStyles({std::begin(DefaultSubgroupColors), std::end(DefaultSubgroupColors)},
                                 TSymbolShape::ssCircle, filled, size),
              p);
  // Only what the preset writes into controls: size, range, font and the three check boxes
  // are not among them.
  s.GroupGap = p.GroupGap;
  s.SubgroupGap = p.SubgroupGap;
  s.AxisLineWidth = p.AxisLineWidth;
  s.SymbolLineWidth = p.SymbolLineWidth;
  s.SymbolGap = p.SymbolGap;
  s.ErrorBarLineWidth = p.ErrorBarLineWidth;
  s.AxisColor = p.AxisColor;
  s.ErrorBarType = p.ErrorBarType;
  s.TickLineWidth = p.TickLineWidth;
  s.TickColor = p.TickColor;
  s.GridLineWidth = p.GridLineWidth;
  s.GridColor = p.GridColor;
  s.ColumnLineWidth = p.ColumnLineWidth;
  s.ShowColumn = p.ShowColumn;
  s.ShowAllPoints = p.ShowAllPoints;
  s.DrawGrid = p.DrawGrid;
  s.ShowMidlines = p.ShowMidlines;
  s.BackgroundColor = p.BackgroundColor != 0 ? White : 0;  // a check box in the window
  s.UseColumnFill = p.UseColumnFill;
  s.ColumnFillColor = p.ColumnFillColor;
  // The panel rows take the preset's styles, so Read later rebuilds those same styles from them.
  for (size_t i = 0; i < p.SubgroupStyles.size() && i < state.Panel.Rows.size(); ++i)
    state.Panel.Rows[i] = RowFromStyle(p.SubgroupStyles[i]);
  RepairSettings(s);
}

TPlotSettings BuildRenderSettings(const TGroupDataSets& data, TPreset preset,
                                  const std::vector<TSettingAssignment>& assignments,
                                  const TLayoutContext& ctx) {
  TWindowState state = DefaultWindowState();
  // The font comes first, as if chosen before the paste, so that the default width already
  // holds the right label allowance.
  for (const TSettingAssignment& a : assignments)
    if (IsFontAssignment(a)) ApplyAssignment(state, a, data, ctx);
  // The paste resets hidden rows, range, height and width, so assignments to these take effect
  // only after it.
  ApplyNewData(state, data, ctx);
  ApplyPresetButton(state, preset, data, ctx.Format);
  // Every other assignment comes after the preset, so a --set overrides what the preset wrote.
  for (const TSettingAssignment& a : assignments)
    if (!IsFontAssignment(a)) ApplyAssignment(state, a, data, ctx);
  return state.Read();
}

}  // namespace pellmark
