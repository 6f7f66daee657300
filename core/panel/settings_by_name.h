#pragma once
// The settings panel driven by name, as `pellmark render` does: NAME=VALUE sets one control
// the way a user would and then runs the rule that the control's change runs in the window;
// a button name presses that button. The result is the state the window would reach.
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/panel/panel_rules.h"
#include "core/panel/setting_table.h"

namespace pellmark {

struct TSettingAssignment {
  std::string Name;
  std::string Value;
};
// Splits "NAME=VALUE" at the first "="; throws TSettingsError without one or without a name.
TSettingAssignment ParseAssignment(std::string_view text);

// The names that assignments may carry, in the order --help lists them (SettingTable).
std::vector<std::string> SettingNames();

// Sets one control as the user would and runs its rule. Names compare without regard to
// letter case. Values: numbers with a full stop, true/false, #RRGGBB or #AARRGGBB, an
// error-bar kind as 0..8 or its item text, a symbol as 0..7 or its item character, a font as
// one of FontItems. A value outside a track bar's range is refused; one inside is snapped to
// the bar's step as the bar holds it. Width and Height are limited by the read-out as the
// edits are. A control set to the value it holds raises nothing, as in the window.
void SetByName(TPanelModel& m, const TSettingAssignment& assignment, const TPanelEnv& env);

// The checks of SetByName for a whole panel that comes from a file (a session), so that a
// file can hold nothing a user could not set: the size edits a whole number above 0 and the
// Y edits a number, as the edits take them in the number format fs; the font one of
// FontItems (in any letter case: the item's own text is kept); the error-bar and symbol items
// within their lists; every bar within its range (snapped to its step); opaque row colours.
// Throws TSettingsError naming the control and the value.
void CheckPanel(TPanel& panel, TFormatSettings fs);

// "wembrel" or "ziru" (any letter case); throws TSettingsError otherwise.
TButton ParsePreset(std::string_view name);
// Any button name of ButtonName; throws TSettingsError otherwise.
TButton ParseButton(std::string_view name);

// One step of a script: a control set by name, or a button pressed.
struct TPanelAction {
  bool IsPress = false;
  TSettingAssignment Assignment;
  TButton Button = TButton::AutoSize;
};

// The window after: start; the paste of data; every action in order (a font change moves the
// width by the change of the label allowance, as in the window). Throws TSettingsError for
// the first bad assignment.
TPanelModel BuildRenderModel(const TGroupDataSets& data, const std::vector<TPanelAction>& actions,
                             const TLayoutContext& ctx);
// A saved panel (a session's) read out as the window reads it when the session opens, then
// every action in order.
TPanelModel BuildSessionModel(const TPanel& panel, const TGroupDataSets& data,
                              const std::vector<TPanelAction>& actions, const TLayoutContext& ctx);
TPlotSettings BuildRenderSettings(const TGroupDataSets& data,
                                  const std::vector<TPanelAction>& actions,
                                  const TLayoutContext& ctx);

}  // namespace pellmark
