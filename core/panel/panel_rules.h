#pragma once
// What the settings panel does when a control changes or a button is pressed, as functions on
// the panel model. Each one is the whole effect of one handler of the window: it changes the
// controls' values, reads them out and says what the front end must do afterwards. The window
// shows the changed controls, the message and the chart; `pellmark render` calls the same
// functions for its --set and --press options.
#include <string>
#include <string_view>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/panel/panel.h"

namespace pellmark {

// The panel's controls and the settings last read out of them.
struct TPanelModel {
  TPanel Panel = DefaultPanel();
  TPlotSettings Settings;
};

// What the rules read besides the model: the data on the chart and how labels are measured
// and numbers written (ctx.Format is the user's number format).
struct TPanelEnv {
  const TGroupDataSets& Data;
  const TLayoutContext& Context;
};

struct TRuleResult {
  bool Redraw = false;  // draw the chart again
  std::string Message;  // for the status label; empty: keep the current one
};

// Reads the panel; the chart is drawn again only when a setting changed. A Y limit of 0 or less
// under a log scale is repaired by the read-out, and the message says so.
TRuleResult ControlChanged(TPanelModel& m, const TPanelEnv& env);

// The status message of a bar at its current value: the bar's format with the value through
// "%g" (times 100 for the percentages) in the user's number format; the subgroup size bars
// speak only while their sizes move together, and say nothing otherwise.
std::string BarMessage(const TPanel& p, TBar bar, TFormatSettings fs);

// A track bar's value changed: its message. The axis, tick and grid widths keep the order
// axis >= tick >= grid (the moved bar wins); with same-size symbols a row's size bar moves
// all six; the font size moves the width with the labels (FontChanged). Then as
// ControlChanged.
TRuleResult BarChanged(TPanelModel& m, TBar bar, const TPanelEnv& env);

// The font or its size changed: the picture width follows the change of the label allowance
// (5 x round(label width / 5), 0 without labels), so that the plot area keeps its width.
TRuleResult FontChanged(TPanelModel& m, const TPanelEnv& env);

// The Y scale changed: the automatic range for the new scale (when the data hold a value it can
// show), then the width follows the labels as for the font (FontChanged).
TRuleResult ScaleChanged(TPanelModel& m, const TPanelEnv& env);

// The automatic Y range and step of the data for the panel's Y scale, written into the edits;
// false (edits untouched) when the data hold no value the scale can show.
bool SetAutoRange(TPanel& panel, const TGroupDataSets& data, TFormatSettings fs);

// "Same size symboles", "Black column border" or "Black error bars" toggled: with same size
// on, rows 2 to 6 take the size of row 1. Then as ControlChanged.
TRuleResult SameSizeChanged(TPanelModel& m, const TPanelEnv& env);

// "Paste data", before the new text is parsed: every subgroup is shown again.
void ClearHiddenMarks(TPanel& panel);

// The data changed: the automatic Y range (when there are values), height 800, the default
// width for the data, and names shown when the data have a name row. Always redraws.
TRuleResult NewData(TPanelModel& m, const TPanelEnv& env);

// A double click on the label of a subgroup row (0..5): hides or shows that subgroup of every
// group. When that changes the chart, the width returns to its default and the group gap
// follows the number of visible subgroups.
TRuleResult ToggleSubgroup(TPanelModel& m, int row, const TPanelEnv& env);
// The same after the row's hidden mark was set already (by name, as `--set` does).
TRuleResult SubgroupMarkChanged(TPanelModel& m, int row, const TPanelEnv& env);

// A click on the chart at row py of the picture (image units, 0 at its top): the value on the
// Y axis there, by the layout's own mapping (the effective range between the margins).
double ValueAtPictureRow(const TPlotSettings& s, double py);
// The same where the plot area spans plotTop..plotBottom (names or captions under the plot
// raise its bottom: the drawing's PlotTop and PlotBottom).
double ValueAtPictureRow(const TPlotSettings& s, double py, double plotTop, double plotBottom);
// "Value at this point = %5.3f" in the user's number format.
std::string ValueMessage(double value, TFormatSettings fs);

// The buttons of the window that set several controls at once.
enum class TButton {
  Wembrel,    // "Wembrel preset"
  Ziru,       // "ZIRU preset"
  AutoSize,   // "✷" beside the size: default picture size
  AutoRange,  // "✷" beside the Y range: automatic range and step
  WidthDown,  // "-" and "+" beside the size
  WidthUp,
  StepDown,  // "-" and "+" beside the tick step
  StepUp,
};
inline constexpr int ButtonCount = 8;
// The names of the buttons on the command line: wembrel ziru autosize autorange width- width+
// step- step+.
const char* ButtonName(TButton button);
// By name, without regard to letter case; false for an unknown name.
bool FindButton(std::string_view name, TButton& button);

TRuleResult Press(TPanelModel& m, TButton button, const TPanelEnv& env);

// The Y range texts a preset writes for the data's largest value (-MaxDouble without values).
struct TRangeTexts {
  const char* Low;
  const char* High;
  const char* Step;
};
TRangeTexts PresetRangeTexts(TButton preset, double maxValue);
// The picture width after "-" or "+" from width w (no upper limit here: the read-out clamps).
int32_t SteppedWidth(int32_t width, bool up);
// The tick step after "-" or "+"; false when the range already spans 40 steps or more ("-")
// or 2 steps or fewer ("+").
bool SteppedTickStep(double low, double high, double step, bool up, double& result);

}  // namespace pellmark
