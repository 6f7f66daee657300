#pragma once
// The vocabulary of the settings panel: one row per control. A row gives the control its one
// name (what `--set` takes, the key of a session file, the name `render --help` lists), the
// object name of its widget, its accessible name, its help text, its default, where the panel
// keeps its value, the rule the window runs when it changes and how the read-out copies it
// into TPlotSettings. The command line, the session files, the help and the window's binding
// all read this table, so that a control cannot have two names.
//
// Adding a control: a field in TPanel (the control's value) and in TPlotSettings (what the
// layout reads), one row in SettingTable() (setting_table.cpp) and its widget in the window.
// The row's default must draw what the chart drew before the control existed: session files
// written before it do not name it and take the default.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/chart/settings.h"
#include "core/data/format.h"
#include "core/panel/panel.h"
#include "core/panel/panel_rules.h"

namespace pellmark {

// A setting name or value that the panel does not take: the message says which and why.
class TSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a control holds its value, and so how a value is written, read and checked.
enum class TControlKind : uint8_t {
  SizeEdit,    // text: a whole number above 0 (Width, Height)
  NumberEdit,  // text: a number in the user's number format (LowY, HighY, YStep)
  Bar,         // a track bar: a number within its range, held snapped to its step
  Check,       // a check box: true or false
  Colour,      // a colour box: #RRGGBB or #AARRGGBB
  ItemList,    // a list that keeps the index of its item: an index or an item's text
  TextList,    // a list that keeps the text of its item: an item's text
  TextEdit,    // free text (a caption or title), kept as typed
};

// Where a control keeps its value in TPanel; the alternative follows the kind: text for the
// edits, TextEdit and TextList, float for bars, bool for checks, uint32_t for colours, int for
// ItemList.
using TPanelSlot = std::variant<std::string*, float*, bool*, uint32_t*, int*>;
// A value in the control's own form.
using TControlValue = std::variant<std::string, float, bool, uint32_t, int>;

struct TSettingRow {
  std::string Name;            // --set NAME, session key, --help
  std::string HelpName;        // the name --help shows ("SubgroupN.Size" for the six rows)
  int Row = -1;                // the subgroup row 0..5 of a row's control, else -1
  std::string Component;       // the widget's object name
  std::string AccessibleName;  // what a screen reader says for the widget
  std::string Help;            // --help: what the value means
  std::string Expected;        // what a refused value should have been
  std::string Default;         // the window's default, as --set takes it
  // What a session file that does not name the control holds, where that differs from Default:
  // a control whose default changes the figure takes the old figure's value in older files.
  std::string Absent;
  TControlKind Kind{};
  TBar Bar{};                      // Kind Bar: which bar (range, step, message in BarInfo)
  std::vector<std::string> Items;  // the lists' item texts
  // An ItemList's short names for --set and --help, by item (empty: the list has none).
  std::vector<std::string> Keys;
  bool Opaque = false;  // a colour box without alpha channel
  std::function<TPanelSlot(TPanel&)> Slot;
  // What the window runs after the control took a new value.
  std::function<TRuleResult(TPanelModel&, const TPanelEnv&)> Changed;
  // Copies the value into the settings through change detection; empty where the read-out
  // does more than a copy (the edits and the subgroup rows, see ReadOut).
  std::function<void(const TPanel&, TPlotSettings&, bool& changed)> ReadInto;
};

// Every control in the panel's order, the six subgroup rows expanded.
const std::vector<TSettingRow>& SettingTable();
// A row by name, without regard to letter case; nullptr for none.
const TSettingRow* FindSetting(std::string_view name);

// The control's value in its own form, and setting it; Put says whether it changed.
TControlValue GetValue(const TSettingRow& row, const TPanel& panel);
bool PutValue(const TSettingRow& row, TPanel& panel, const TControlValue& value);

// A value as --set takes it (numbers with a full stop), in the control's own form: an edit's
// text in the number format fs, a bar's value snapped to its step, a list's item. Throws
// TSettingsError naming the setting and what was expected.
TControlValue ParseSettingValue(const TSettingRow& row, std::string_view text, TFormatSettings fs);
// The value as --set takes it back (a number edit's text with a full stop).
std::string SettingValueText(const TSettingRow& row, const TPanel& panel, TFormatSettings fs);

// The checks of --set for a value that comes from a file: the edits hold what they take in
// the format fs, bars and list items are within their range (bars snapped), row colours
// opaque, a TextList's item becomes the list's own text. Throws TSettingsError.
void CheckControl(const TSettingRow& row, TPanel& panel, TFormatSettings fs);

// The panel of a session file before its names are read: the defaults, and the Absent value of
// the controls that have one.
TPanel PanelOfOlderFile();

// The settings part of `render --help`, generated from the table.
std::string SettingsHelp();

}  // namespace pellmark
