/*
 * Applies settings-panel changes by name or by button to a TPanelModel, replaying a script the way
 * the window's handlers would. ParseAssignment, ParseButton and ParsePreset turn text into
 * actions. SetByName finds the name in SettingTable, parses and puts the value, and runs the row's
 * Changed rule only when the control's value actually moved. BuildRenderModel reads out a fresh
 * panel, clears hidden marks and runs NewData before the actions, while BuildSessionModel starts
 * from a saved panel and skips NewData. A bad name or value throws TSettingsError, which stops the
 * whole build.
 */
#include "core/panel/settings_by_name.h"

#include "core/data/text_util.h"

namespace pellmark {

void CheckPanel(TPanel& p, TFormatSettings fs) {
  for (const TSettingRow& row : SettingTable()) CheckControl(row, p, fs);
}

TSettingAssignment ParseAssignment(std::string_view text) {
  const size_t eq = text.find('=');
  // An empty name such as "=5" is refused, but "a=" passes with an empty value for
  // ParseSettingValue to judge; "a=b=c" splits at the first "=" into name "a" and value "b=c".
  if (eq == std::string_view::npos || eq == 0)
    throw TSettingsError("--set needs NAME=VALUE, got " + QuotedText(text));
  return {std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

std::vector<std::string> SettingNames() {
  std::vector<std::string> names;
  for (const TSettingRow& row : SettingTable()) names.push_back(row.Name);
  return names;
}

void SetByName(TPanelModel& m, const TSettingAssignment& assignment, const TPanelEnv& env) {
  const TSettingRow* row = FindSetting(assignment.Name);
  if (!row) {
    std::string message = "unknown setting " + QuotedText(assignment.Name) + "; valid names:";
    // The message lists every valid name in table order, each after a space.
    for (const TSettingRow& r : SettingTable()) message += " " + r.Name;
    throw TSettingsError(message);
  }
  // A control that keeps its value raises no change event, so no rule runs.
  if (PutValue(*row, m.Panel, ParseSettingValue(*row, assignment.Value, env.Context.Format)))
    row->Changed(m, env);
}

TButton ParsePreset(std::string_view name) {
  TButton b{};
  // FindButton can succeed for any button name, so every button other than the two presets falls
  // through to the throw.
  if (FindButton(name, b) && (b == TButton::Wembrel || b == TButton::Ziru)) return b;
  throw TSettingsError("unknown preset " + QuotedText(name) + ": expected wembrel or ziru");
}

TButton ParseButton(std::string_view name) {
  TButton b{};
  if (FindButton(name, b)) return b;
  std::string message = "unknown button " + QuotedText(name) + ": expected";
  // The list covers each value 0..ButtonCount-1 as ButtonName spells it.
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
  // ReadOut fills Settings before the data arrives, and NewData must run before the actions so
  // that they act on the panel as the data left it.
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
  // No NewData here: the saved panel is kept as it is, and the actions start from it.
  ApplyActions(m, actions, env);
  return m;
}

TPlotSettings BuildRenderSettings(const TGroupDataSets& data,
                                  const std::vector<TPanelAction>& actions,
                                  const TLayoutContext& ctx) {
  return BuildRenderModel(data, actions, ctx).Settings;
}

}  // namespace pellmark
