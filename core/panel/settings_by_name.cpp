#include "core/panel/settings_by_name.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

namespace pellmark {

namespace {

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
  throw TSettingsError("invalid value " + Quoted(value) + " for " + std::string(name) +
                       ": expected " + std::string(expected));
}

double ParseReal(std::string_view name, std::string_view value) {
  double v = 0;
  auto res =
      std::from_chars(value.data(), value.data() + value.size(), v, std::chars_format::general);
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size() ||
      !std::isfinite(v))
    BadValue(name, value, "a number with a full stop as decimal separator");
  return v;
}

double ParseRealInRange(std::string_view name, std::string_view value, double lo, double hi) {
  const double v = ParseReal(name, value);
  if (v < lo || v > hi)
    throw TSettingsError(std::string(name) + "=" + std::string(value) + " is out of range " +
                         FormatG(lo) + " to " + FormatG(hi));
  return v;
}

int32_t ParsePositiveInt(std::string_view name, std::string_view value) {
  long long v = 0;
  auto res = std::from_chars(value.data(), value.data() + value.size(), v);
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size())
    BadValue(name, value, "a whole number");
  if (v <= 0) BadValue(name, value, "a number above 0");
  return static_cast<int32_t>(std::min<long long>(v, INT32_MAX));
}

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
  if ((value.size() == 7 || value.size() == 9) && value[0] == '#') {
    uint32_t c = 0;
    bool ok = true;
    for (char ch : value.substr(1)) {
      const int d = HexDigit(ch);
      if (d < 0) ok = false;
      c = (c << 4) | static_cast<uint32_t>(d < 0 ? 0 : d);
    }
    if (ok) return value.size() == 7 ? (c | 0xFF000000u) : c;
  }
  BadValue(name, value, "a colour #RRGGBB or #AARRGGBB");
}

// The font list's own text for a font name given in any letter case.
const char* FontItem(std::string_view name, std::string_view value) {
  for (const char* item : FontItems)
    if (SameText(value, item)) return item;
  BadValue(name, value, "None, Helvetica, Arial, Calibri, Cambria or Times New Roman");
}

std::string ColorText(uint32_t c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string s = "#";
  for (int shift = 28; shift >= 0; shift -= 4) s += hex[(c >> shift) & 15];
  return s;
}

// The row's colour box has no alpha channel.
void CheckRowColor(std::string_view name, uint32_t c, std::string_view shown) {
  if ((c >> 24) != 0xFF) BadValue(name, shown, "an opaque colour #RRGGBB");
}

// A list item chosen by its index or its text.
int ParseItem(std::string_view name, std::string_view value, int count,
              const std::function<bool(int)>& textMatches, std::string_view expected) {
  if (value.size() == 1 && value[0] >= '0' && value[0] < '0' + count) return value[0] - '0';
  for (int i = 0; i < count; ++i)
    if (textMatches(i)) return i;
  BadValue(name, value, expected);
}

// Symbol characters compare without the text-presentation selector, which is hard to type.
std::string WithoutSelector(std::string_view s) {
  static constexpr std::string_view selector = "\xEF\xB8\x8E";
  std::string out(s);
  for (size_t p; (p = out.find(selector)) != std::string::npos;) out.erase(p, selector.size());
  return out;
}

using TSetter = std::function<void(TPanelModel&, std::string_view name, std::string_view value,
                                   const TPanelEnv&)>;
struct TSettingField {
  std::string Name;
  TSetter Set;
};

// A control that keeps its value raises no change event, so no rule runs.
template <typename T>
void SetControl(TPanelModel& m, T& control, const T& value, const TPanelEnv& env,
                TRuleResult (*rule)(TPanelModel&, const TPanelEnv&) = ControlChanged) {
  if (control == value) return;
  control = value;
  rule(m, env);
}

TSettingField Bar(const char* name, TBar bar) {
  return {name,
          [bar](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
            const TTrackBarInfo& info = BarInfo(bar);
            const float value = SnapToBar(bar, ParseRealInRange(n, v, info.Min, info.Max));
            if (m.Panel.Bar(bar) == value) return;
            m.Panel.Bar(bar) = value;
            BarChanged(m, bar, env);
          }};
}

TSettingField IntEdit(const char* name, std::string TPanel::*edit) {
  return {name,
          [edit](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
            SetControl(m, m.Panel.*edit, FormatInt(ParsePositiveInt(n, v)), env);
          }};
}

TSettingField RealEdit(const char* name, std::string TPanel::*edit) {
  return {name,
          [edit](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
            // Typed as the number's "%g" text in the user's format.
            SetControl(m, m.Panel.*edit, FormatG(ParseReal(n, v), env.Context.Format), env);
          }};
}

TSettingField Flag(const char* name, bool TPanel::*box) {
  return {name, [box](TPanelModel& m, std::string_view n, std::string_view v,
                      const TPanelEnv& env) { SetControl(m, m.Panel.*box, ParseBool(n, v), env); }};
}

// "Same size symboles", "Black column border" and "Black error bars" share one handler.
TSettingField SizeFlag(const char* name, bool TPanel::*box) {
  return {name,
          [box](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
            SetControl(m, m.Panel.*box, ParseBool(n, v), env, SameSizeChanged);
          }};
}

TSettingField Colour(const char* name, uint32_t TPanel::*box) {
  return {name,
          [box](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
            SetControl(m, m.Panel.*box, ParseColor(n, v), env);
          }};
}

void AddRowFields(std::vector<TSettingField>& fields, int row) {
  const std::string prefix = "Subgroup" + std::to_string(row + 1) + ".";
  const size_t r = static_cast<size_t>(row);
  fields.push_back({prefix + "Symbol", [r](TPanelModel& m, std::string_view n, std::string_view v,
                                           const TPanelEnv& env) {
                      const std::string bare = WithoutSelector(v);
                      const int item = ParseItem(
                          n, v, SymbolItemCount,
                          [&](int i) { return WithoutSelector(SymbolItemTexts[i]) == bare; },
                          "0 to 7 or one of ○ ● ◻ ◼ ◇ ◆ △ ▲");
                      SetControl(m, m.Panel.Rows[r].SymbolItem, item, env);
                    }});
  fields.push_back({prefix + "Color", [r](TPanelModel& m, std::string_view n, std::string_view v,
                                          const TPanelEnv& env) {
                      const uint32_t c = ParseColor(n, v);
                      CheckRowColor(n, c, v);
                      SetControl(m, m.Panel.Rows[r].Color, c, env);
                    }});
  const TSettingField size = Bar("", SubgroupBar(row));
  fields.push_back({prefix + "Size", size.Set});
  fields.push_back({prefix + "Hidden", [row](TPanelModel& m, std::string_view n, std::string_view v,
                                             const TPanelEnv& env) {
                      // Like a double click on the row's label, when it changes the mark.
                      if (m.Panel.Rows[static_cast<size_t>(row)].Hidden != ParseBool(n, v))
                        ToggleSubgroup(m, row, env);
                    }});
}

const std::vector<TSettingField>& Fields() {
  static const std::vector<TSettingField> fields = [] {
    std::vector<TSettingField> f;
    f.push_back(IntEdit("Width", &TPanel::Width));
    f.push_back(IntEdit("Height", &TPanel::Height));
    f.push_back(RealEdit("LowY", &TPanel::LowY));
    f.push_back(RealEdit("HighY", &TPanel::HighY));
    f.push_back(RealEdit("YStep", &TPanel::YStep));
    f.push_back(Flag("BackgroundColor", &TPanel::FillBackground));
    f.push_back(Bar("GroupGap", TBar::GroupGaps));
    f.push_back(Bar("SubgroupGap", TBar::SubgroupGaps));
    f.push_back(Bar("SymbolGap", TBar::SymbolMinGap));
    f.push_back(Flag("ShowColumn", &TPanel::ShowColumn));
    f.push_back(Flag("UseColumnFill", &TPanel::ColumnFill));
    f.push_back(Flag("DrawGrid", &TPanel::DrawGrid));
    f.push_back(Flag("ShowMidlines", &TPanel::ShowMidlines));
    f.push_back(Flag("ShowAllPoints", &TPanel::ShowAllPoints));
    f.push_back(Bar("AxisLineWidth", TBar::AxisLine));
    f.push_back(Colour("AxisColor", &TPanel::AxisColor));
    f.push_back(Bar("TickLineWidth", TBar::TickLine));
    f.push_back(Colour("TickColor", &TPanel::TickColor));
    f.push_back(Bar("GridLineWidth", TBar::GridLine));
    f.push_back(Colour("GridColor", &TPanel::GridColor));
    f.push_back(Bar("SymbolLineWidth", TBar::SymbolLine));
    f.push_back(Bar("ColumnLineWidth", TBar::ColumnLine));
    f.push_back(Bar("ErrorBarLineWidth", TBar::ErrorBarLine));
    f.push_back(Colour("ColumnFillColor", &TPanel::ColumnFillColor));
    f.push_back({"ErrorBarType",
                 [](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
                   const int item = ParseItem(
                       n, v, ErrorBarTypeCount,
                       [&](int i) { return SameText(v, ErrorBarTypeTexts[i]); },
                       "0 to 8 or an item text such as \"Mean ± SD (N, repeats)\"");
                   SetControl(m, m.Panel.ErrorBarItem, item, env);
                 }});
    f.push_back({"FontName",
                 [](TPanelModel& m, std::string_view n, std::string_view v, const TPanelEnv& env) {
                   SetControl(m, m.Panel.FontName, std::string(FontItem(n, v)), env, FontChanged);
                 }});
    f.push_back(Bar("FontSize", TBar::FontSize));
    for (int row = 0; row < StyleCount; ++row) AddRowFields(f, row);
    f.push_back(SizeFlag("BlackColumnBorder", &TPanel::BlackColumnLine));
    f.push_back(SizeFlag("BlackErrorBars", &TPanel::BlackErrorBars));
    f.push_back(SizeFlag("SameSize", &TPanel::SameSize));
    return f;
  }();
  return fields;
}

}  // namespace

void CheckPanel(TPanel& p, TFormatSettings fs) {
  const std::pair<const char*, std::string*> sizes[] = {{"Width", &p.Width}, {"Height", &p.Height}};
  for (const auto& [name, text] : sizes) {
    int32_t v = 0;
    if (!EditHoldsSize(*text, v)) BadValue(name, *text, "a whole number above 0");
  }
  const std::pair<const char*, std::string*> numbers[] = {
      {"LowY", &p.LowY}, {"HighY", &p.HighY}, {"YStep", &p.YStep}};
  for (const auto& [name, text] : numbers) {
    double v = 0;
    if (!EditHoldsNumber(*text, fs, v))
      BadValue(name, *text,
               fs.DecimalSeparator == ',' ? "a number with a decimal comma" : "a number");
  }
  p.FontName = FontItem("FontName", p.FontName);
  auto itemInList = [](const std::string& name, int item, int count) {
    if (item < 0 || item >= count)
      throw TSettingsError(name + "=" + std::to_string(item) + " is out of range 0 to " +
                           std::to_string(count - 1));
  };
  itemInList("ErrorBarType", p.ErrorBarItem, ErrorBarTypeCount);
  for (int b = 0; b < BarCount; ++b) {
    const TBar bar = static_cast<TBar>(b);
    const TTrackBarInfo& info = BarInfo(bar);
    // The bar holds a single: its ends as singles are within the range.
    const float v = p.Bar(bar);
    if (!(v >= static_cast<float>(info.Min) && v <= static_cast<float>(info.Max)))
      throw TSettingsError(info.Name + "=" + FormatG(v) + " is out of range " + FormatG(info.Min) +
                           " to " + FormatG(info.Max));
    p.Bar(bar) = SnapToBar(bar, v);
  }
  for (size_t r = 0; r < p.Rows.size(); ++r) {
    const std::string prefix = "Subgroup" + std::to_string(r + 1) + ".";
    TPanelRow& row = p.Rows[r];
    itemInList(prefix + "Symbol", row.SymbolItem, SymbolItemCount);
    CheckRowColor(prefix + "Color", row.Color, ColorText(row.Color));
  }
}

TSettingAssignment ParseAssignment(std::string_view text) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0)
    throw TSettingsError("--set needs NAME=VALUE, got " + Quoted(text));
  return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const TSettingField& f : Fields()) names.push_back(f.Name);
  return names;
}

void SetByName(TPanelModel& m, const TSettingAssignment& assignment, const TPanelEnv& env) {
  for (const TSettingField& f : Fields()) {
    if (!SameText(f.Name, assignment.Name)) continue;
    f.Set(m, f.Name, assignment.Value, env);
    return;
  }
  std::string message = "unknown setting " + Quoted(assignment.Name) + "; valid names:";
  for (const TSettingField& f : Fields()) message += " " + f.Name;
  throw TSettingsError(message);
}

TButton ParsePreset(std::string_view name) {
  TButton b{};
  if (FindButton(name, b) && (b == TButton::Wembrel || b == TButton::Ziru)) return b;
  throw TSettingsError("unknown preset " + Quoted(name) + ": expected wembrel or ziru");
}

TButton ParseButton(std::string_view name) {
  TButton b{};
  if (FindButton(name, b)) return b;
  std::string message = "unknown button " + Quoted(name) + ": expected";
  for (int i = 0; i < ButtonCount; ++i) {
    message += ' ';
    message += ButtonName(static_cast<TButton>(i));
  }
  throw TSettingsError(message);
}

namespace {

// Every --set and --press of a script, in order, as the window's handlers run them.
void ApplyActions(TPanelModel& m, const std::vector<TPanelAction>& actions, const TPanelEnv& env) {
  for (const TPanelAction& a : actions) {
    if (a.IsPress)
      Press(m, a.Button, env);
    else
      SetByName(m, a.Assignment, env);
  }
}

}  // namespace

TPanelModel BuildRenderModel(const TGroupDataSets& data, const std::vector<TPanelAction>& actions,
                             const TLayoutContext& ctx) {
  const TPanelEnv env{data, ctx};
  TPanelModel m;
  ReadOut(m.Panel, m.Settings, data.SlotCount, ctx.Format);
  ClearHiddenMarks(m.Panel);
  NewData(m, env);
  ApplyActions(m, actions, env);
  return m;
}

TPanelModel BuildSessionModel(const TPanel& panel, const TGroupDataSets& data,
                              const std::vector<TPanelAction>& actions, const TLayoutContext& ctx) {
  const TPanelEnv env{data, ctx};
  TPanelModel m;
  m.Panel = panel;
  ReadOut(m.Panel, m.Settings, data.SlotCount, ctx.Format);
  ApplyActions(m, actions, env);
  return m;
}

TPlotSettings BuildRenderSettings(const TGroupDataSets& data,
                                  const std::vector<TPanelAction>& actions,
                                  const TLayoutContext& ctx) {
  return BuildRenderModel(data, actions, ctx).Settings;
}

}  // namespace pellmark
