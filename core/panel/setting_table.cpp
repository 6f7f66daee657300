/*
 * Builds, once, a table that ties each panel control to a name. Each TSettingRow holds the --set
 * and help names, the window's component and accessible names, a help text, a default, a Slot
 * giving a typed pointer into a TPanel, the rule run on a change and, where set, a ReadInto that
 * copies the control into TPlotSettings. MakeTable fills it through TTableBuilder, and
 * SettingTable keeps it in a static. The other functions work only through the slots: reading,
 * writing, parsing --set text, writing text back, checking a loaded panel and printing help. Bad
 * input throws a TSettingsError that names the setting and what it takes.
 */
#include "core/panel/setting_table.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <deque>
#include <iterator>

#include "core/chart/annotations.h"
#include "core/data/text_util.h"

namespace pellmark {

namespace {

// The read-out of a control whose setting is a plain copy of its value.
template <typename T>
std::function<void(const TPanel&, TPlotSettings&, bool&)> Into(
    const std::function<TPanelSlot(TPanel&)>& slot, T TPlotSettings::*field) {
  // The slot and the member pointer are captured by value, so the row works after the builder is
  // gone. T must be the type the slot points to (a bar's float, a check's bool, a colour's
  // uint32_t, a text's string), or std::get throws std::bad_variant_access when the read-out runs.
  return [slot, field](const TPanel& p, TPlotSettings& s, bool& changed) {
    // The slot only points into the panel; nothing is written through it here.
    Store(s.*field, *std::get<T*>(slot(const_cast<TPanel&>(p))), changed);
  };
}

// Copies the first count entries of items, so count must not exceed the array.
std::vector<std::string> Texts(const char* const* items, int count) {
  return std::vector<std::string>(items, items + count);
}

// Rows are made in a deque, whose references stay valid while rows are added.
class TTableBuilder {
 public:
  std::deque<TSettingRow> Rows;

  // Every row starts with one name for both --set and help, and with ControlChanged as its rule.
  // Callers replace Changed where a control needs more and set ReadInto where the control maps to
  // a setting; otherwise ReadInto stays empty.
  TSettingRow& Add(TControlKind kind, std::string name, std::string component,
                   std::string accessible, std::string help,
                   std::function<TPanelSlot(TPanel&)> slot) {
    TSettingRow r;
    r.Name = name;
    r.HelpName = std::move(name);
    r.Kind = kind;
    r.Component = std::move(component);
    r.AccessibleName = std::move(accessible);
    r.Help = std::move(help);
    r.Slot = std::move(slot);
    r.Changed = ControlChanged;
    Rows.push_back(std::move(r));
    return Rows.back();
  }

  // An edit: a size edit (whole numbers) or a number edit, its text kept as typed.
  void Edit(TControlKind kind, const char* name, std::string TPanel::*edit, const char* component,
            const char* accessible, const char* def, const char* help) {
    // Edits get no ReadInto here. The default is the text as given, such as "960" or "-80".
    Add(kind, name, component, accessible, help, [edit](TPanel& p) {
      return TPanelSlot(&(p.*edit));
    }).Default = def;
  }

  // A bar whose setting is its value.
  void Bar(const char* name, TBar bar, const char* accessible, float TPlotSettings::*field,
           const char* help) {
    // The float value goes into field unchanged; BarRow has already made BarChanged the rule.
    TSettingRow& r = BarRow(name, bar, accessible, help);
    r.ReadInto = Into(r.Slot, field);
  }

  // The component name and default come from the bar's TTrackBarInfo, the default written by
  // FormatGeneral15. Every bar runs BarChanged with its own bar captured. The row comes back
  // without ReadInto, which is how the subgroup size bars use it.
  TSettingRow& BarRow(std::string name, TBar bar, std::string accessible, std::string help) {
    TSettingRow& r =
        Add(TControlKind::Bar, std::move(name), BarInfo(bar).Name, std::move(accessible),
            std::move(help), [bar](TPanel& p) { return TPanelSlot(&p.Bar(bar)); });
    r.Bar = bar;
    r.Default = FormatGeneral15(BarInfo(bar).Default);
    r.Changed = [bar](TPanelModel& m, const TPanelEnv& env) { return BarChanged(m, bar, env); };
    return r;
  }

  // A free text edit whose setting is its text.
  void Text(const char* name, std::string TPanel::*edit, const char* component,
            const char* accessible, std::string TPlotSettings::*field, const char* help) {
    TSettingRow& r = Add(TControlKind::TextEdit, name, component, accessible, help,
                         [edit](TPanel& p) { return TPanelSlot(&(p.*edit)); });
    r.ReadInto = Into(r.Slot, field);
  }

  // The default is stored as "true" or "false", the words ParseBool takes. The row is returned so
  // the caller can add a ReadInto or a rule.
  TSettingRow& Check(const char* name, bool TPanel::*box, const char* component,
                     const char* caption, bool def, const char* help) {
    TSettingRow& r = Add(TControlKind::Check, name, component, caption, help,
                         [box](TPanel& p) { return TPanelSlot(&(p.*box)); });
    r.Default = def ? "true" : "false";
    return r;
  }

  TSettingRow& Colour(const char* name, uint32_t TPanel::*box, const char* component,
                      const char* accessible, uint32_t def, uint32_t TPlotSettings::*field,
                      const char* help) {
    // The default is kept as the colour's hex text, in the form ParseHexColor reads back.
    TSettingRow& r = Add(TControlKind::Colour, name, component, accessible, help,
                         [box](TPanel& p) { return TPanelSlot(&(p.*box)); });
    r.Default = HexColorText(def);
    r.ReadInto = Into(r.Slot, field);
    return r;
  }
};

// The alpha sits in the top byte, and 0xFF there means opaque: the same test that Opaque rows
// apply.
constexpr uint32_t Black = 0xFF000000;
constexpr uint32_t DarkGray = 0xFFA9A9A9;
constexpr const char* Thickness = "line width in points";

// The order of these calls is the order of the table, which FindSetting, PanelOfOlderFile and
// SettingsHelp all walk from the start.
std::vector<TSettingRow> MakeTable() {
  TTableBuilder t;
  t.Edit(TControlKind::SizeEdit, "Width", &TPanel::Width, "edWidth", "Width", "960",
         "picture width in pixels at scale 1, a whole number above 0; clamped to 120..3000 "
         "(after a paste: the default width for the data)");
  t.Edit(TControlKind::SizeEdit, "Height", &TPanel::Height, "edHeight", "Height", "800",
         "picture height, a whole number above 0; clamped to 120..2000");
  t.Edit(TControlKind::NumberEdit, "LowY", &TPanel::LowY, "edLowY", "Minimum of Y", "-80",
         "the bottom of the Y axis (after a paste: chosen from the data)");
  t.Edit(TControlKind::NumberEdit, "HighY", &TPanel::HighY, "edHighY", "Maximum of Y", "80",
         "the top of the Y axis");
  t.Edit(TControlKind::NumberEdit, "YStep", &TPanel::YStep, "edYSteps", "Tick step", "40",
         "the distance of the ticks; a negative step turns positive, a step of 0 becomes "
         "a quarter of the range");

  // The font list's slot holds text, not an index. A change runs FontChanged because the font
  // moves the label width.
  TSettingRow& font = t.Add(TControlKind::TextList, "FontName", "cbFont", "Label font",
                            "the font of the tick labels; None: no tick labels",
                            [](TPanel& p) { return TPanelSlot(&p.FontName); });
  font.Items = Texts(FontItems, FontItemCount);
  font.Default = "Helvetica";
  font.Changed = FontChanged;
  font.ReadInto = Into(font.Slot, &TPlotSettings::FontName);
  t.Bar("FontSize", TBar::FontSize, "Label font size", &TPlotSettings::FontSize,
        "tick label size in points; the width follows the labels' room");
  t.Bar("GroupGap", TBar::GroupGaps, "Group gap", &TPlotSettings::GroupGap,
        "gap between two groups, share of a group's slot");
  t.Bar("SubgroupGap", TBar::SubgroupGaps, "Subgroup gap", &TPlotSettings::SubgroupGap,
        "gap between two subgroups, share of a subgroup's width");
  t.Colour("AxisColor", &TPanel::AxisColor, "ccbAxis", "Axis line colour", Black,
           &TPlotSettings::AxisColor, "axis line colour");
  t.Bar("AxisLineWidth", TBar::AxisLine, "Axis line thickness", &TPlotSettings::AxisLineWidth,
        "axis line width in points; axis >= tick >= grid, the one set last winning");
  t.Colour("TickColor", &TPanel::TickColor, "ccbTick", "Tick line colour", Black,
           &TPlotSettings::TickColor, "tick mark and tick label colour");
  t.Bar("TickLineWidth", TBar::TickLine, "Tick line thickness", &TPlotSettings::TickLineWidth,
        Thickness);
  // Check returns the row so that this one can be given its ReadInto to DrawGrid.
  TSettingRow& grid = t.Check("DrawGrid", &TPanel::DrawGrid, "cbDrawGrid", "Show grid line:", false,
                              "a horizontal grid line at every tick");
  grid.ReadInto = Into(grid.Slot, &TPlotSettings::DrawGrid);
  t.Colour("GridColor", &TPanel::GridColor, "ccbGrid", "Grid line colour", DarkGray,
           &TPlotSettings::GridColor, "grid line and mid-line colour");
  t.Bar("GridLineWidth", TBar::GridLine, "Grid line thickness", &TPlotSettings::GridLineWidth,
        Thickness);

  TSettingRow& errorBar = t.Add(TControlKind::ItemList, "ErrorBarType", "cbErrorBar", "Error bar",
                                "what marks the centre and spread of each subgroup",
                                [](TPanel& p) { return TPanelSlot(&p.ErrorBarItem); });
  errorBar.Items = Texts(ErrorBarTypeTexts, ErrorBarTypeCount);
  // List defaults are the item index as text: "7" selects the eighth error-bar text.
  errorBar.Default = "7";
  errorBar.Expected = "0 to 8 or an item text such as \"Mean ± SD (N, repeats)\"";
  errorBar.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    // An index outside the list is clamped before the cast: with N items, anything above N - 1
    // reads as N - 1, and anything below 0 as 0.
    const int item = std::clamp(p.ErrorBarItem, 0, ErrorBarTypeCount - 1);
    Store(s.ErrorBarType, static_cast<TErrorBarType>(item), changed);
  };
  t.Bar("ErrorBarLineWidth", TBar::ErrorBarLine, "Error bar thickness",
        &TPlotSettings::ErrorBarLineWidth, "error bar, cap, median and whisker width in points");

  TSettingRow& column = t.Check("ShowColumn", &TPanel::ShowColumn, "cbShowColumn", "Show column",
                                true, "a column from 0 to the mean (not with box plots)");
  column.ReadInto = Into(column.Slot, &TPlotSettings::ShowColumn);
  TSettingRow& all =
      t.Check("ShowAllPoints", &TPanel::ShowAllPoints, "cbShowAllPoints", "Show all data points",
              true, "with the 1.5 IQR box plot every point, otherwise only the outliers");
  all.ReadInto = Into(all.Slot, &TPlotSettings::ShowAllPoints);
  TSettingRow& mid = t.Check("ShowMidlines", &TPanel::ShowMidlines, "cbShowMidlines",
                             "Show mid-lines", false, "a vertical line through every subgroup");
  mid.ReadInto = Into(mid.Slot, &TPlotSettings::ShowMidlines);

  TSettingRow& colorBy = t.Add(TControlKind::ItemList, "ColorBy", "cbColorBy", "Colour points by",
                               "what gives the points their colour: the subgroup's row, or the "
                               "repeat (independent experiment) they come from, in colours that "
                               "stay distinct with colour-blindness; the shape stays the row's",
                               [](TPanel& p) { return TPanelSlot(&p.ColorByItem); });
  colorBy.Items = Texts(ColorByTexts, ColorByCount);
  colorBy.Default = "0";
  colorBy.Expected = "0, 1, subgroup or repeat";
  colorBy.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    Store(s.ColorBy, static_cast<TColorBy>(std::clamp(p.ColorByItem, 0, ColorByCount - 1)),
          changed);
  };
  TSettingRow& means = t.Check(
      "ShowRepeatMeans", &TPanel::ShowRepeatMeans, "cbShowRepeatMeans", "Show repeat means", false,
      "each repeat's mean over the points: twice the symbol size, in the repeat's "
      "colour with a thin dark outline");
  means.ReadInto = Into(means.Slot, &TPlotSettings::ShowRepeatMeans);
  TSettingRow& tests =
      t.Check("RepeatTests", &TPanel::RepeatTests, "cbRepeatTests", "Test over repeats", false,
              "the summary adds t-tests on the repeat means (N) of every pair of subgroups of "
              "one kind in different groups and of every pair within a group");
  tests.ReadInto = Into(tests.Slot, &TPlotSettings::RepeatTests);
  TSettingRow& paired = t.Check(
      "PairedRepeats", &TPanel::PairedRepeats, "cbPairedRepeats", "Repeats are paired", false,
      "repeat k of one subgroup belongs with repeat k of the other (one experiment "
      "measured both): the tests add a paired t-test");
  paired.ReadInto = Into(paired.Slot, &TPlotSettings::PairedRepeats);
  TSettingRow& pValues = t.Check(
      "ShowPValues", &TPanel::ShowPValues, "cbShowPValues", "Show p-values on the chart", false,
      "a bracket over each pair of subgroups of one kind with the p of its test over "
      "the repeat means (paired when PairedRepeats is true)");
  pValues.ReadInto = Into(pValues.Slot, &TPlotSettings::ShowPValues);
  TSettingRow& pLabel =
      t.Add(TControlKind::ItemList, "PValueLabel", "cbPValueLabel", "P-value label",
            "what a bracket says: p as journals print it (p = 0.0255, "
            "p < 0.001) or asterisks (* < 0.05, ** < 0.01, *** < 0.001, ns)",
            [](TPanel& p) { return TPanelSlot(&p.PValueLabelItem); });
  pLabel.Items = Texts(PValueLabelTexts, PValueLabelCount);
  pLabel.Default = "0";
  pLabel.Expected = "0, 1, p-values or asterisks";
  pLabel.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    Store(s.PValueLabel,
          static_cast<TPValueLabel>(std::clamp(p.PValueLabelItem, 0, PValueLabelCount - 1)),
          changed);
  };
  // These three checks share SameSizeChanged and get no ReadInto in this table. The rule moves
  // sizes only while SameSize is on; otherwise it is a plain read-out.
  t.Check("SameSize", &TPanel::SameSize, "cbSameSize", "Same size symboles", true,
          "one symbol size for all rows; turning it on gives all rows the size of row 1")
      .Changed = SameSizeChanged;
  t.Check("BlackColumnBorder", &TPanel::BlackColumnLine, "cbBlackColumnLine", "Black column border",
          true, "black column and box borders, or the row colour")
      .Changed = SameSizeChanged;
  t.Check("BlackErrorBars", &TPanel::BlackErrorBars, "cbBlackErrorBars", "Black error bars", true,
          "black error bars, or the row colour")
      .Changed = SameSizeChanged;
  t.Check("BackgroundColor", &TPanel::FillBackground, "cbFillBackground", "Fill background", false,
          "white background (the window's \"Fill background\") or none; it fills the SVG and "
          "PDF background only: PNG and TIFF stay transparent and JPEG white")
      .ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    // The check stands for a colour: on gives opaque white and off gives 0, the only two values
    // this read-out writes.
    Store(s.BackgroundColor, p.FillBackground ? 0xFFFFFFFFu : 0u, changed);
  };
  TSettingRow& fill =
      t.Check("UseColumnFill", &TPanel::ColumnFill, "cbColumnFill", "Set column fill:", true,
              "fill columns and boxes with ColumnFillColor, else with the row "
              "colour at half opacity");
  fill.ReadInto = Into(fill.Slot, &TPlotSettings::UseColumnFill);
  t.Colour("ColumnFillColor", &TPanel::ColumnFillColor, "ccbColumnFill", "Column fill colour",
           DarkGray, &TPlotSettings::ColumnFillColor, "the common fill of columns and boxes");

  // Each subgroup row adds four rows, named Subgroup<n>.Symbol, .Color, .Size and .Hidden, with n
  // counted from 1.
  for (int row = 0; row < StyleCount; ++row) {
    const std::string n = std::to_string(row + 1);
    const std::string name = "Subgroup" + n + ".";
    const std::string shown = "Subgroup " + n;
    const size_t k = static_cast<size_t>(row);
    TSettingRow& symbol =
        t.Add(TControlKind::ItemList, name + "Symbol", "cbSubgroup" + n, shown + " symbol",
              "the symbol of the N-th subgroup of every group (even: open, odd: filled; circle, "
              "square, diamond, triangle)",
              [k](TPanel& p) { return TPanelSlot(&p.Rows[k].SymbolItem); });
    symbol.Items = Texts(SymbolItemTexts, SymbolItemCount);
    symbol.Default = "0";
    symbol.Expected = "0 to 7 or one of ○ ● ◻ ◼ ◇ ◆ △ ▲";
    TSettingRow& colour =
        t.Add(TControlKind::Colour, name + "Color", "ccbSubgroup" + n, shown + " colour",
              "its colour (opaque), also of its column and error bars unless they are black",
              [k](TPanel& p) { return TPanelSlot(&p.Rows[k].Color); });
    // Row colours must be opaque: ParseSettingValue and CheckControl reject an alpha other than
    // 0xFF.
    colour.Opaque = true;
    colour.Default = HexColorText(DefaultSubgroupColors[row]);
    // The size bar's reference is not kept here; it is found again below from its place in the
    // deque.
    t.BarRow(name + "Size", SubgroupBar(row), shown + " size",
             "its symbol size; while SameSize is true it sets all six rows");
    TSettingRow& hidden =
        t.Add(TControlKind::Check, name + "Hidden", "lbSubgroup" + n, shown + ":",
              "like a double click on the row label: the width returns to its default and the "
              "group gap follows the number of visible subgroups (set Width or GroupGap after it)",
              [k](TPanel& p) { return TPanelSlot(&p.Rows[k].Hidden); });
    hidden.Default = "false";
    // The mark is already set when this runs, since PutValue wrote it. So the rule is
    // SubgroupMarkChanged, not ToggleSubgroup, which would flip the mark again.
    hidden.Changed = [row](TPanelModel& m, const TPanelEnv& env) {
      return SubgroupMarkChanged(m, row, env);
    };
    // The size bar is second to last because the hidden row was added after it.
    TSettingRow& size = t.Rows[t.Rows.size() - 2];
    for (TSettingRow* r : {&symbol, &colour, &size, &hidden}) {
      r->Row = row;
      // Row tells the help which rows repeat. HelpName puts N for the row number, so
      // Subgroup3.Size is listed as SubgroupN.Size.
      r->HelpName = "SubgroupN." + r->Name.substr(name.size());
    }
  }

  TSettingRow& yScale = t.Add(TControlKind::ItemList, "YScale", "cbYScale", "Y scale",
                              "the Y axis: linear, or logarithmic to base 10 or 2 (ticks at whole "
                              "powers, values of 0 or less left out); a change chooses the "
                              "automatic range for the new scale, so set LowY, HighY and YStep "
                              "(powers per tick on a log scale) after it",
                              [](TPanel& p) { return TPanelSlot(&p.YScaleItem); });
  yScale.Items = {"linear", "log10", "log2"};
  yScale.Default = "0";
  yScale.Expected = "linear, log10 or log2";
  // ScaleChanged writes the automatic range for the new scale, so a LowY, HighY or YStep set
  // before YScale is overwritten.
  yScale.Changed = ScaleChanged;
  yScale.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    Store(s.YScale, PanelYScale(p), changed);
  };
  TSettingRow& xScale = t.Add(TControlKind::ItemList, "XScale", "cbXScale", "X scale",
                              "with numeric X positions: a linear or a log10 X scale (positions "
                              "of 0 or less left out)",
                              [](TPanel& p) { return TPanelSlot(&p.XScaleItem); });
  xScale.Items = {"linear", "log10"};
  xScale.Default = "0";
  xScale.Expected = "linear or log10";
  xScale.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    // Any item other than 1 reads as a linear scale.
    Store(s.XScale, p.XScaleItem == 1 ? TAxisScale::Log10 : TAxisScale::Linear, changed);
  };
  TSettingRow& xAxis =
      t.Check("XAxis", &TPanel::XAxis, "cbXAxis", "Show X axis", true,
              "with numeric X positions: an X axis with ticks and labels under the plot, series "
              "at the same position side by side (false in session files from before it)");
  // Charts saved before the axis existed had none.
  xAxis.Absent = "false";
  xAxis.ReadInto = Into(xAxis.Slot, &TPlotSettings::XAxis);
  t.Bar("SymbolLineWidth", TBar::SymbolLine, "Symbol line thickness",
        &TPlotSettings::SymbolLineWidth, "symbol outline and connecting line width in points");
  t.Bar("ColumnLineWidth", TBar::ColumnLine, "Column line thickness",
        &TPlotSettings::ColumnLineWidth, "column and box border width in points");
  TSettingRow& wide =
      t.Add(TControlKind::ItemList, "WideSwarms", "cbWideSwarms", "Wide swarms",
            "a swarm wider than its column: spread keeps its packing and may cover the neighbours, "
            "fit narrows it so that every symbol centre stays inside its column",
            [](TPanel& p) { return TPanelSlot(&p.WideSwarmsItem); });
  wide.Items = {"spread", "fit to column"};
  // Keys are the short names that --set also takes and SettingValueText writes. ItemNamed tries
  // the item texts first, then these.
  wide.Keys = {"spread", "fit"};
  wide.Default = "0";
  wide.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    Store(s.WideSwarms, p.WideSwarmsItem == 1 ? TWideSwarms::Fit : TWideSwarms::Spread, changed);
  };
  TSettingRow& packing = t.Add(
      TControlKind::ItemList, "Packing", "cbPacking", "Packing",
      "clusters keeps the symbol gap within each cluster of close values, strict between every "
      "two symbols of a subgroup (no overlaps at a gap of 1 or more)",
      [](TPanel& p) { return TPanelSlot(&p.PackingItem); });
  packing.Items = {"clusters", "no overlaps"};
  packing.Keys = {"clusters", "strict"};
  packing.Default = "0";
  packing.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    Store(s.Packing, p.PackingItem == 1 ? TPackMode::Strict : TPackMode::Clusters, changed);
  };
  TSettingRow& over =
      t.Check("MarksOverPoints", &TPanel::MarksOverPoints, "cbMarksOverPoints", "Marks over points",
              false, "error bars, mean lines, medians, boxes and whiskers drawn over the symbols");
  over.ReadInto = Into(over.Slot, &TPlotSettings::MarksOverPoints);
  TSettingRow& tickLabels =
      t.Add(TControlKind::ItemList, "TickLabels", "cbTickLabels", "Tick labels",
            "plain: as typed; powers: long or tiny labels of a linear axis "
            "as a mantissa times 10 with a raised exponent (1.2×10⁹)",
            [](TPanel& p) { return TPanelSlot(&p.TickLabelItem); });
  tickLabels.Items = {"as typed", "powers of ten"};
  tickLabels.Keys = {"plain", "powers"};
  tickLabels.Default = "0";
  tickLabels.Expected = "plain or powers";
  // The tick label style changes the labels' width, so it runs FontChanged like the font does.
  tickLabels.Changed = FontChanged;
  tickLabels.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    Store(s.TickLabels, p.TickLabelItem == 1 ? TTickLabelStyle::Powers : TTickLabelStyle::Plain,
          changed);
  };
  t.Bar("SymbolGap", TBar::SymbolMinGap, "Symbol gap", &TPlotSettings::SymbolGap,
        "the least distance between symbol centres, share of the symbol size");

  // The texts that explain the figure. Their defaults draw the chart as it was before them;
  // a paste turns the names on when the data have a name row (NewData).
  TSettingRow& names =
      t.Check("ShowNames", &TPanel::ShowNames, "cbShowNames", "Show names", false,
              "each subgroup's name (from the name row) under its column; turned on by a "
              "paste of data with a name row");
  names.ReadInto = Into(names.Slot, &TPlotSettings::ShowNames);
  t.Text("GroupCaptions", &TPanel::GroupCaptions, "edGroupCaptions", "Group captions",
         &TPlotSettings::GroupCaptions,
         "one caption per group, separated by \"|\" (Vehicle|Drug), centred under the group's "
         "names over a line");
  TSettingRow& legend = t.Add(TControlKind::ItemList, "Legend", "cbLegend", "Legend",
                              "each named subgroup kind: its symbol, in its colour, and its name",
                              [](TPanel& p) { return TPanelSlot(&p.LegendItem); });
  legend.Items = Texts(LegendItemTexts, LegendItemCount);
  // With keys set, SettingValueText writes "none", "inside" or whichever key applies rather than
  // an index.
  legend.Keys = Texts(LegendKeys, LegendItemCount);
  legend.Default = "0";
  legend.Expected = "none, inside or right";
  legend.ReadInto = [](const TPanel& p, TPlotSettings& s, bool& changed) {
    const int item = std::clamp(p.LegendItem, 0, LegendItemCount - 1);
    Store(s.Legend, static_cast<TLegendPlace>(item), changed);
  };
  t.Text("YTitle", &TPanel::YTitle, "edYTitle", "Y axis title", &TPlotSettings::YTitle,
         "the Y axis title, turned, left of the tick labels (Length (µm))");
  t.Text("XTitle", &TPanel::XTitle, "edXTitle", "X axis title", &TPlotSettings::XTitle,
         "the X axis title under a numeric X axis (data with an \"X:\" row)");
  // The rows are moved from the deque into the vector that the table keeps.
  return {std::make_move_iterator(t.Rows.begin()), std::make_move_iterator(t.Rows.end())};
}

// --- values as --set takes them ---

[[noreturn]] void BadValue(std::string_view name, std::string_view value,
                           std::string_view expected) {
  // Every parse error has the same form: "invalid value", the quoted text, "for", the setting's
  // name, "expected", then what it takes. An example is invalid value "abc" for Width: expected a
  // whole number.
  std::string message = "invalid value ";
  message += QuotedText(value);
  message += " for ";
  message += name;
  message += ": expected ";
  message += expected;
  throw TSettingsError(message);
}

// std::from_chars reads a full stop as the decimal point whatever the locale, accepts a leading
// minus but no plus or blanks, and must consume the whole text. So "1,5" stops at the comma and
// fails. Empty text and infinite or NaN results fail too.
double ParseReal(std::string_view name, std::string_view value) {
  double v = 0;
  auto res =
      std::from_chars(value.data(), value.data() + value.size(), v, std::chars_format::general);
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size() ||
      !std::isfinite(v))
    BadValue(name, value, "a number with a full stop as decimal separator");
  return v;
}

[[noreturn]] void OutOfRange(std::string_view name, std::string_view value, double lo, double hi) {
  // The message reads Name=value is out of range lo to hi, with the limits written by
  // FormatGeneral15.
  throw TSettingsError(std::string(name) + "=" + std::string(value) + " is out of range " +
                       FormatGeneral15(lo) + " to " + FormatGeneral15(hi));
}

// Takes integer text only: "+5", " 5" and "5.0" fail, and 0 or a negative fails as not above 0. A
// number past INT32_MAX that fits a long long is cut to INT32_MAX, and the read-out then moves it
// to the size limit. A number past long long makes from_chars report out of range, so the text
// fails.
int32_t ParsePositiveInt(std::string_view name, std::string_view value) {
  long long v = 0;
  auto res = std::from_chars(value.data(), value.data() + value.size(), v);
  if (value.empty() || res.ec != std::errc() || res.ptr != value.data() + value.size())
    BadValue(name, value, "a whole number");
  if (v <= 0) BadValue(name, value, "a number above 0");
  return static_cast<int32_t>(std::min<long long>(v, INT32_MAX));
}

bool ParseBool(std::string_view name, std::string_view value) {
  // Either word is accepted in any letter case. BadValue never returns, so no value is missing
  // after it.
  if (EqualsNoCase(value, "true")) return true;
  if (EqualsNoCase(value, "false")) return false;
  BadValue(name, value, "true or false");
}

// Symbol characters compare without the text-presentation selector, which is hard to type.
std::string WithoutSelector(std::string_view s) {
  static constexpr std::string_view selector = "\xEF\xB8\x8E";
  std::string out(s);
  // Removes every occurrence, not only a trailing one; each search starts again from the
  // beginning.
  for (size_t p; (p = out.find(selector)) != std::string::npos;) out.erase(p, selector.size());
  return out;
}

// The item a text names, without regard to letter case and to the selector; -1 for none.
int ItemNamed(const TSettingRow& row, std::string_view text) {
  // Items are compared with selectors stripped on both sides, and keys only against the stripped
  // text. The first match wins, items before keys, so a key that equals another item's text names
  // that item.
  const std::string bare = WithoutSelector(text);
  for (size_t i = 0; i < row.Items.size(); ++i)
    if (EqualsNoCase(WithoutSelector(row.Items[i]), bare)) return static_cast<int>(i);
  for (size_t i = 0; i < row.Keys.size(); ++i)
    if (EqualsNoCase(row.Keys[i], bare)) return static_cast<int>(i);
  return -1;
}

// "a, b or c".
std::string OneOf(const std::vector<std::string>& items) {
  // Puts commas between items and "or" before the last: {a, b, c} gives "a, b or c". One item
  // gives itself, and none gives an empty text.
  std::string s;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) s += i + 1 == items.size() ? " or " : ", ";
    s += items[i];
  }
  return s;
}

std::string ListExpected(const TSettingRow& row) {
  // The row's own Expected text wins; otherwise the keys are used, or the item texts when there
  // are no keys.
  if (!row.Expected.empty()) return row.Expected;
  return OneOf(row.Keys.empty() ? row.Items : row.Keys);
}

std::string ColourExpected(const TSettingRow& row) {
  return row.Opaque ? "an opaque colour #RRGGBB" : "a colour #RRGGBB or #AARRGGBB";
}

float CheckedBar(const TSettingRow& row, double v, std::string_view shown) {
  const TTrackBarInfo& info = BarInfo(row.Bar);
  // The range test runs on the value as typed, before snapping, and is negated so that NaN fails
  // it as well. The value kept is the nearest bar position.
  if (!(v >= info.Min && v <= info.Max)) OutOfRange(row.Name, shown, info.Min, info.Max);
  return SnapToBar(row.Bar, v);
}

}  // namespace

const std::vector<TSettingRow>& SettingTable() {
  // Built on the first call; C++ runs the initialisation of a function-local static once, even
  // with several threads.
  static const std::vector<TSettingRow> table = MakeTable();
  return table;
}

const TSettingRow* FindSetting(std::string_view name) {
  // Matches Name, not HelpName, in any letter case, so "subgroup2.size" finds Subgroup2.Size.
  // Returns the first match, or nullptr when none matches.
  for (const TSettingRow& row : SettingTable())
    if (EqualsNoCase(row.Name, name)) return &row;
  return nullptr;
}

// The slot's pointer type picks the alternative returned: a bar gives a float, an item list an
// int, an edit a string.
TControlValue GetValue(const TSettingRow& row, const TPanel& panel) {
  // The slot only points into the panel; nothing is written through it here.
  return std::visit([](auto* p) { return TControlValue(*p); },
                    row.Slot(const_cast<TPanel&>(panel)));
}

// value must hold the slot's own type, or std::get throws std::bad_variant_access. Returns whether
// the control changed. No rule runs, so a caller that wants a read-out and redraw must call
// row.Changed.
bool PutValue(const TSettingRow& row, TPanel& panel, const TControlValue& value) {
  return std::visit(
      [&value](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        const T& v = std::get<T>(value);
        if (*p == v) return false;
        *p = v;
        return true;
      },
      row.Slot(panel));
}

// Turns --set text into what the control holds. A size edit becomes the integer's text, with the
// limits left to the read-out. A number edit is read with a full stop and written in the user's
// format, as that user would type it. A bar is range-checked and snapped, an item list takes an
// index or a name, a font name comes back in the list's own spelling, and free text goes through
// DisplayText.
TControlValue ParseSettingValue(const TSettingRow& row, std::string_view v, TFormatSettings fs) {
  const std::string_view n = row.Name;
  switch (row.Kind) {
    case TControlKind::SizeEdit:
      return FormatInt(ParsePositiveInt(n, v));
    case TControlKind::NumberEdit:
      // Typed as the number's text in the user's format.
      return FormatGeneral15(ParseReal(n, v), fs);
    case TControlKind::Bar:
      return CheckedBar(row, ParseReal(n, v), v);
    case TControlKind::Check:
      return ParseBool(n, v);
    case TControlKind::Colour: {
      uint32_t c = 0;
      if (!ParseHexColor(v, c)) BadValue(n, v, "a colour #RRGGBB or #AARRGGBB");
      if (row.Opaque && (c >> 24) != 0xFF) BadValue(n, v, ColourExpected(row));
      return c;
    }
    case TControlKind::ItemList: {
      const int count = static_cast<int>(row.Items.size());
      // A lone digit below the item count is an index. With three items, "0" to "2" are indices,
      // while "3" is looked up as a name and fails unless some item or key is called that.
      if (v.size() == 1 && v[0] >= '0' && v[0] < '0' + count) return v[0] - '0';
      const int item = ItemNamed(row, v);
      if (item < 0) BadValue(n, v, ListExpected(row));
      return item;
    }
    case TControlKind::TextList: {
      // The list's own text, whatever the letter case typed.
      const int item = ItemNamed(row, v);
      if (item < 0) BadValue(n, v, ListExpected(row));
      return row.Items[static_cast<size_t>(item)];
    }
    case TControlKind::TextEdit:
      // Stored and drawn as every output can take it: UTF-8 without control characters.
      return DisplayText(v);
  }
  // Reached only for a kind outside the enum.
  return {};
}

// The reverse of ParseSettingValue. A number edit holding a number in the user's format is
// rewritten by FormatGeneral15 without that format; other text comes back as it stands. An item
// list gives its key when it has keys and the index is in range; otherwise it gives the index.
std::string SettingValueText(const TSettingRow& row, const TPanel& panel, TFormatSettings fs) {
  const TControlValue value = GetValue(row, panel);
  switch (row.Kind) {
    case TControlKind::SizeEdit:
    case TControlKind::TextList:
    case TControlKind::TextEdit:
      return std::get<std::string>(value);
    case TControlKind::NumberEdit: {
      double v = 0;
      const std::string& text = std::get<std::string>(value);
      return EditHoldsNumber(text, fs, v) ? FormatGeneral15(v) : text;
    }
    case TControlKind::Bar: {
      // The step the bar stands at, so that 0.35 reads 0.35 and not 0.349999994.
      const TTrackBarInfo& info = BarInfo(row.Bar);
      const double v = BarPosition(info, std::get<float>(value)) * info.Step;
      // Clamped because the position of a range end that is no multiple of the step can give a
      // product beyond that end.
      return FormatGeneral15(std::clamp(v, info.Min, info.Max));
    }
    case TControlKind::Check:
      return std::get<bool>(value) ? "true" : "false";
    case TControlKind::Colour:
      return HexColorText(std::get<uint32_t>(value));
    case TControlKind::ItemList: {
      const int item = std::get<int>(value);
      if (!row.Keys.empty() && item >= 0 && item < static_cast<int>(row.Keys.size()))
        return row.Keys[static_cast<size_t>(item)];
      return FormatInt(item);
    }
  }
  return {};
}

// Checks a control's value that reached the panel some other way than ParseSettingValue, throwing
// the same kinds of errors. Three kinds are also tidied in place: bars are snapped, font names
// take the list's spelling, and free text goes through DisplayText. Checks always pass, and size
// and number edits are only tested.
void CheckControl(const TSettingRow& row, TPanel& panel, TFormatSettings fs) {
  const TControlValue value = GetValue(row, panel);
  switch (row.Kind) {
    case TControlKind::SizeEdit: {
      const std::string& text = std::get<std::string>(value);
      int32_t v = 0;
      if (!EditHoldsSize(text, v)) BadValue(row.Name, text, "a whole number above 0");
      break;
    }
    case TControlKind::NumberEdit: {
      const std::string& text = std::get<std::string>(value);
      double v = 0;
      if (!EditHoldsNumber(text, fs, v))
        BadValue(row.Name, text,
                 fs.DecimalSeparator == ',' ? "a number with a decimal comma" : "a number");
      break;
    }
    case TControlKind::Bar: {
      // The bar holds a single: its ends as singles are within the range.
      const TTrackBarInfo& info = BarInfo(row.Bar);
      const float v = std::get<float>(value);
      // Comparing as floats matters: a bar stored at float(Max) can lie just above the double Max
      // and must still pass.
      if (!(v >= static_cast<float>(info.Min) && v <= static_cast<float>(info.Max)))
        OutOfRange(row.Name, FormatGeneral15(v), info.Min, info.Max);
      PutValue(row, panel, SnapToBar(row.Bar, v));
      break;
    }
    case TControlKind::Check:
      break;
    case TControlKind::Colour: {
      const uint32_t c = std::get<uint32_t>(value);
      if (row.Opaque && (c >> 24) != 0xFF) BadValue(row.Name, HexColorText(c), ColourExpected(row));
      break;
    }
    case TControlKind::ItemList: {
      const int item = std::get<int>(value);
      const int count = static_cast<int>(row.Items.size());
      // With nine items, an index of 9 reads as ErrorBarType=9 is out of range 0 to 8.
      if (item < 0 || item >= count)
        throw TSettingsError(row.Name + "=" + std::to_string(item) + " is out of range 0 to " +
                             std::to_string(count - 1));
      break;
    }
    case TControlKind::TextList: {
      const std::string& text = std::get<std::string>(value);
      const int item = ItemNamed(row, text);
      if (item < 0) BadValue(row.Name, text, ListExpected(row));
      PutValue(row, panel, row.Items[static_cast<size_t>(item)]);
      break;
    }
    case TControlKind::TextEdit:
      PutValue(row, panel, DisplayText(std::get<std::string>(value)));
      break;
  }
}

namespace {

// Builds the start of a row's help line, saying what the setting takes. Size edits add nothing,
// because their help texts say it. A bar gives its range and step, a keyed list its keys joined by
// " | ", and a font list its items, quoting those that contain a blank.
std::string ValuesText(const TSettingRow& row) {
  switch (row.Kind) {
    case TControlKind::SizeEdit:
    case TControlKind::NumberEdit:
      return row.Kind == TControlKind::SizeEdit ? "" : "a number: ";
    case TControlKind::Bar: {
      const TTrackBarInfo& info = BarInfo(row.Bar);
      return FormatGeneral15(info.Min) + ".." + FormatGeneral15(info.Max) + ", step " +
             FormatGeneral15(info.Step) + ": ";
    }
    case TControlKind::Check:
      return "true | false: ";
    case TControlKind::Colour:
      return row.Opaque ? "#RRGGBB: " : "#RRGGBB or #AARRGGBB: ";
    case TControlKind::ItemList: {
      if (row.Keys.empty())
        return "0.." + std::to_string(row.Items.size() - 1) + " or the item text: ";
      std::string s;
      for (const std::string& key : row.Keys) s += (s.empty() ? "" : " | ") + key;
      return s + ": ";
    }
    case TControlKind::TextEdit:
      return "text: ";
    case TControlKind::TextList: {
      std::string s;
      for (const std::string& item : row.Items) {
        if (!s.empty()) s += " | ";
        s += item.find(' ') == std::string::npos ? item : QuotedText(item);
      }
      return s + ": ";
    }
  }
  return {};
}

}  // namespace

// A default panel with each row's Absent text put into it, read with a full stop. In this table
// only XAxis has an Absent text, so such a panel differs by having the X axis off.
TPanel PanelOfOlderFile() {
  TPanel p = DefaultPanel();
  for (const TSettingRow& row : SettingTable())
    if (!row.Absent.empty()) PutValue(row, p, ParseSettingValue(row, row.Absent, FullStop));
  return p;
}

std::string SettingsHelp() {
  // Help text starts at column 24 and wraps at column 92.
  constexpr size_t indent = 24, width = 92;
  std::string out;
  for (const TSettingRow& row : SettingTable()) {
    if (row.Row > 0) continue;  // the six rows alike, shown once as SubgroupN
    std::string text = ValuesText(row) + row.Help;
    // Row colours differ by row, and the edits' defaults follow the data.
    const bool showDefault =
        row.Kind != TControlKind::SizeEdit && row.Kind != TControlKind::NumberEdit &&
        row.Kind != TControlKind::TextEdit && !(row.Row >= 0 && row.Kind == TControlKind::Colour);
    // Defaults are shown in the form --set takes: a keyed list shows its key, another list outside
    // the rows its quoted item text, a subgroup symbol list its index, and checks and bars their
    // stored text. Edits and row colours show none.
    if (showDefault) {
      std::string def = row.Default;
      if (row.Kind == TControlKind::ItemList && !row.Keys.empty())
        def = row.Keys[static_cast<size_t>(std::stoi(row.Default))];
      else if (row.Kind == TControlKind::ItemList && row.Row < 0)
        def = QuotedText(row.Items[static_cast<size_t>(std::stoi(row.Default))]);
      text += " (default " + def + ")";
    }
    out += "  ";
    out += row.HelpName;
    size_t column = 2 + row.HelpName.size();
    // A name that reaches column 23 sits alone on its line. At 2 + 21 = 23 the text starts on the
    // next line at column 24; at 2 + 20 = 22, two blanks pad it to 24.
    if (column + 1 >= indent) {
      out += '\n';
      column = 0;
    }
    out.append(indent - column, ' ');
    AppendWrapped(out, text, indent, indent, width);
    // Lists with Row below 0 and no keys get one numbered line per item, so an index can be
    // matched to its text.
    if (row.Kind == TControlKind::ItemList && row.Row < 0 && row.Keys.empty()) {
      for (size_t i = 0; i < row.Items.size(); ++i) {
        out.append(indent + 2, ' ');
        out += std::to_string(i) + " " + QuotedText(row.Items[i]) + "\n";
      }
    }
    // The row-0 symbol list shows its items once, numbered on a single line with the selectors
    // stripped; rows 1 and up were skipped above.
    if (row.Row == 0 && row.Kind == TControlKind::ItemList) {
      out.append(indent + 2, ' ');
      for (size_t i = 0; i < row.Items.size(); ++i)
        out += std::to_string(i) + " " + WithoutSelector(row.Items[i]) +
               (i + 1 < row.Items.size() ? "  " : "\n");
    }
  }
  return out;
}

}  // namespace pellmark
