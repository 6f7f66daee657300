// The settings panel: its rows of controls at their fixed places, the names a screen reader
// speaks for them, and the handlers their changes call. What the handlers do is in
// form_main.cpp and in the panel model (core/panel).
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "core/chart/layout.h"
#include "core/data/sample.h"
#include "core/data/summary.h"
#include "core/panel/named_colors.h"
#include "core/panel/setting_table.h"
#include "core/version.h"
#include "render/qt_text_measurer.h"
#include "render/raster.h"
#include "ui/busy_cursor.h"
#include "ui/combo_items.h"
#include "ui/form_main.h"
#include "ui/grid_model.h"
#include "ui/panel_binding.h"

namespace pellmark {

namespace {

// Sets a control's geometry in its row with the control centred vertically; only x, width and
// height are given. In a 28-high row a 22-high box gets y = (28 - 22) / 2 = 3, and in a 32-high
// row a 19-high bar gets y = 13 / 2 = 6 by integer division.
void Place(QWidget* w, int rowHeight, int x, int width, int height) {
  w->setGeometry(x, (rowHeight - height) / 2, width, height);
}

}  // namespace

// Builds the settings panel as a stack of fixed-height rows, each a plain widget whose children
// sit at absolute pixel places inside the 296-pixel width. Every control starts at the value the
// panel model holds when this runs. The helper lambdas share `current` and `currentHeight`, so
// each control goes into the row that the last row() call opened, and the order of row() calls is
// the order of rows on screen.
void TForm1::BuildSettingsPanel() {
  loLeft = new TStackPanel(this);
  loLeft->setObjectName("loLeft");
  loLeft->setFixedWidth(296);
  // A reference, not a copy: the controls show whatever FModel.Panel holds at this moment.
  const TPanel& d = FModel.Panel;  // the defaults of every control

  // The row being filled and its height, set only by row() and read by every helper below.
  QWidget* current = nullptr;
  int currentHeight = 0;
  // Appends the row to loLeft in call order and makes it the target of the helpers that follow.
  auto row = [&](const char* name, int height) {
    auto* r = new QWidget;
    r->setObjectName(name);
    r->setFixedHeight(height);
    loLeft->AddRow(r);
    current = r;
    currentHeight = height;
    return r;
  };
  // The label spans the row's full height so the vertical centring places its text; align picks
  // only the horizontal side.
  auto label = [&](const char* name, const char* text, int x, int width,
                   Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(QString::fromUtf8(text), current);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(x, 0, width, currentHeight);
    return l;
  };
  // A 52-by-22 edit box typed to at most 8 characters, starting from the model's text for this
  // setting.
  auto edit = [&](const char* name, const std::string& text, const char* prompt,
                  const char* tooltip, int x) {
    auto* e = new TEditBox(current);
    e->setObjectName(name);
    e->SetTypingLimit(8);
    e->SetText(Q(text));
    e->setPlaceholderText(QString::fromUtf8(prompt));
    e->setToolTip(QString::fromUtf8(tooltip));
    Place(e, currentHeight, x, 52, 22);
    return e;
  };
  // A 22-by-22 button with a one-character caption; several share the same caption, so
  // NameControls uses their tooltips to tell them apart.
  auto small = [&](const char* name, const char* text, const char* tooltip, int x) {
    auto* b = new QPushButton(QString::fromUtf8(text), current);
    b->setObjectName(name);
    b->setToolTip(QString::fromUtf8(tooltip));
    Place(b, currentHeight, x, 22, 22);
    return b;
  };
  // The bars come from the panel's table: name, range, step, default and tooltip.
  auto track = [&](TBar bar) {
    const TTrackBarInfo& info = BarInfo(bar);
    auto* t = new TTrackBar(info, current);
    if (!info.Tooltip.empty()) t->setToolTip(Q(info.Tooltip));
    Place(t, currentHeight, 200, 96, 19);
    // Bars is indexed by the TBar value, so each bar built here fills its own slot of the table.
    Bars[static_cast<size_t>(bar)] = t;
    return t;
  };
  // A 64-wide colour box at x 132, ending at 196 just before the bar at 200. The alpha flag is
  // passed on to TColorBox: the line and fill boxes pass true, the subgroup boxes pass false.
  auto colour = [&](const char* name, uint32_t color, bool alpha, const QString& tooltip) {
    auto* c = new TColorBox(color, alpha, current);
    c->setObjectName(name);
    c->setToolTip(tooltip);
    Place(c, currentHeight, 132, 64, 22);
    return c;
  };
  auto combo = [&](const char* name, int x, int width) {
    auto* c = new TComboBox(current);
    c->setObjectName(name);
    Place(c, currentHeight, x, width, 22);
    return c;
  };
  // Unlike the other helpers, this one takes an explicit y, because some rows stack check boxes
  // (loOptions puts them at y 4, 28 and 52).
  auto check = [&](const char* name, const char* text, bool checked, int x, int y, int width,
                   int height) {
    auto* c = new QCheckBox(QString::fromUtf8(text), current);
    c->setObjectName(name);
    c->setChecked(checked);
    c->setGeometry(x, y, width, height);
    return c;
  };

  // The two small buttons at 252 and 274 are 22 wide, so they end exactly at 296.
  loSize = row("loSize", 28);
  lbSize = label("lbSize", "Size:", 0, 60);
  edWidth = edit("edWidth", d.Width, "Picture width", "Picture width", 60);
  lbSizeX = label("lbSizeX", "×", 110, 14, Qt::AlignHCenter);
  edHeight = edit("edHeight", d.Height, "Picture height", "Picture height", 124);
  btnAutoSize = small("btnAutoSize", "✷", "Change image size to default", 176);
  btnDecreaseWidth = small("btnDecreaseWidth", "-", "Decrease width", 252);
  btnIncreaseWidth = small("btnIncreaseWidth", "+", "Increase width", 274);

  loYRange = row("loYRange", 28);
  lbYRange = label("lbYRange", "Y range:", 0, 60);
  edLowY = edit("edLowY", d.LowY, "Minimum of Y", "Minimum of Y", 60);
  lbYRangeTo = label("lbYRangeTo", "-", 110, 14, Qt::AlignHCenter);
  edHighY = edit("edHighY", d.HighY, "Maximum of Y", "Maximum of Y", 124);
  btnAuoRange = small("btnAuoRange", "✷", "Change Y range and step to default", 176);
  edYSteps = edit("edYSteps", d.YStep, "Tick mark", "Unit of tick marks", 200);
  btnDecreaseSteps = small("btnDecreaseSteps", "-", "Decrease Y step", 252);
  btnIncreaseSteps = small("btnIncreaseSteps", "+", "Increase Y step", 274);

  loFont = row("loFont", 28);
  lbFont = label("lbFont", "Labels:", 0, 60);
  cbFont = combo("cbFont", 60, 136);
  // The items come from FontItems, and the current entry is chosen by the model's font name rather
  // than by an index.
  for (const char* item : FontItems) cbFont->addItem(QString::fromUtf8(item));
  cbFont->setCurrentText(Q(d.FontName));
  cbFont->setMaxVisibleItems(20);
  tbFontSize = track(TBar::FontSize);

  loGroupGaps = row("loGroupGaps", 28);
  lbGroupGaps = label("lbGroupGaps", "Group gaps:", 0, 196);
  tbGroupGaps = track(TBar::GroupGaps);

  loSubgroupGaps = row("loSubgroupGaps", 28);
  lbSubgroupGaps = label("lbSubgroupGaps", "Subgroup gap:", 0, 196);
  tbSubgroupGaps = track(TBar::SubgroupGaps);

  loAxis = row("loAxis", 32);
  lbAxis = label("lbAxis", "Axis line:", 0, 128);
  ccbAxis = colour("ccbAxis", d.AxisColor, true,
                   QStringLiteral("Axis line color, right click to choose from preset colors"));
  tbAxisLine = track(TBar::AxisLine);

  loTick = row("loTick", 32);
  lbTick = label("lbTick", "Tick line:", 0, 128);
  ccbTick = colour("ccbTick", d.TickColor, true,
                   QStringLiteral("Tick mark color, right click to choose from preset colors"));
  tbTickLine = track(TBar::TickLine);
  // A hint, not a tooltip, for this bar.
  tbTickLine->setToolTip(QString());
  // The same tooltip text from the bar table, now shown as a status tip.
  tbTickLine->setStatusTip(Q(BarInfo(TBar::TickLine).Tooltip));

  loGrid = row("loGrid", 32);
  // This check box stands where the row's label would be; y 5 with height 22 centres it in the
  // 32-high row, as Place would.
  cbDrawGrid = check("cbDrawGrid", "Show grid line:", d.DrawGrid, 0, 5, 112, 22);
  cbDrawGrid->setToolTip(QStringLiteral("Check to draw horizontal grid lines"));
  ccbGrid = colour("ccbGrid", d.GridColor, true,
                   QStringLiteral("Grid line color, right click to choose from preset colors"));
  tbGridLine = track(TBar::GridLine);

  loErrorBar = row("loErrorBar", 28);
  lbErrorBar = label("lbErrorBar", "Error bar:", 0, 60);
  cbErrorBar = combo("cbErrorBar", 60, 136);
  for (const char* item : ErrorBarTypeTexts) cbErrorBar->addItem(QString::fromUtf8(item));
  cbErrorBar->setCurrentIndex(d.ErrorBarItem);
  cbErrorBar->setMaxVisibleItems(20);
  cbErrorBar->setToolTip(QStringLiteral("Type of error bars to show"));
  tbErrorBarLine = track(TBar::ErrorBarLine);

  // A 76-high row holding two columns of check boxes at x 0 and x 148, on three lines at y 4, 28
  // and 52.
  loOptions = row("loOptions", 76);
  cbShowColumn = check("cbShowColumn", "Show column", d.ShowColumn, 0, 4, 140, 20);
  cbShowColumn->setToolTip(QStringLiteral("Show a column from 0 to Mean"));
  cbShowAllPoints =
      check("cbShowAllPoints", "Show all data points", d.ShowAllPoints, 0, 4, 140, 20);
  cbShowAllPoints->setToolTip(
      QStringLiteral("Show all points in box plot, otherwise only the outliners are shown."));
  // cbShowAllPoints shares cbShowColumn's place and starts hidden, yet it gets its default and is
  // wired in WireEvents like the others.
  cbShowAllPoints->hide();
  cbShowMidlines = check("cbShowMidlines", "Show mid-lines", d.ShowMidlines, 0, 28, 140, 20);
  cbShowMidlines->setToolTip(QStringLiteral("Show mid-lines of each subgroup"));
  cbSameSize = check("cbSameSize", "Same size symboles", d.SameSize, 0, 52, 140, 20);
  cbSameSize->setStatusTip(QStringLiteral(
      "All the symbols have the same size; uncheck to allow changing subgroup symbol size "
      "individually"));
  cbBlackColumnLine =
      check("cbBlackColumnLine", "Black column border", d.BlackColumnLine, 148, 4, 140, 20);
  cbBlackColumnLine->setStatusTip(
      QStringLiteral("Use black color, instead of symbol color for column borders"));
  cbBlackErrorBars =
      check("cbBlackErrorBars", "Black error bars", d.BlackErrorBars, 148, 28, 140, 20);
  cbBlackErrorBars->setStatusTip(
      QStringLiteral("Use black color, instead of symbol color for error bars"));
  cbFillBackground =
      check("cbFillBackground", "Fill background", d.FillBackground, 148, 52, 140, 20);
  cbFillBackground->setToolTip(
      QStringLiteral("Fill the image background with white color or not."));

  loColumnFill = row("loColumnFill", 32);
  cbColumnFill = check("cbColumnFill", "Set column fill:", d.ColumnFill, 0, 5, 112, 22);
  // The fill colour box has an empty tooltip, unlike the line colour boxes.
  ccbColumnFill = colour("ccbColumnFill", d.ColumnFillColor, true, QString());

  // One row per subgroup style. Object names count from 1 (loSubgroup1, cbSubgroup1 …) while the
  // arrays count from 0. Each constData() pointer lives until the end of its statement, which is
  // as long as the helper needs it.
  for (int i = 0; i < StyleCount; ++i) {
    const QString n = QString::number(i + 1);
    const size_t k = static_cast<size_t>(i);
    loSubgroup[k] = row((QStringLiteral("loSubgroup") + n).toUtf8().constData(), 32);
    // Built directly rather than by label(), as the double-click target that WireEvents connects
    // to ToggleSubgroup(i).
    auto* l = new TClickLabel(QStringLiteral("Subgroup ") + n + QStringLiteral(":"), current);
    l->setObjectName(QStringLiteral("lbSubgroup") + n);
    l->setToolTip(QStringLiteral("Double click to show/hide a subgroup"));
    l->setGeometry(0, 0, 84, 32);
    lbSubgroup[k] = l;
    cbSubgroup[k] = combo((QStringLiteral("cbSubgroup") + n).toUtf8().constData(), 84, 44);
    for (const char* item : SymbolItemTexts) cbSubgroup[k]->addItem(QString::fromUtf8(item));
    // Symbol, colour and bar width all start from the model's row k.
    cbSubgroup[k]->setCurrentIndex(d.Rows[k].SymbolItem);
    cbSubgroup[k]->setToolTip(QStringLiteral("Symbol of subgroup ") + n);
    ccbSubgroup[k] =
        colour((QStringLiteral("ccbSubgroup") + n).toUtf8().constData(), d.Rows[k].Color, false,
               QStringLiteral("Subgroup ") + n +
                   QStringLiteral(" symbol color, right click to choose from preset colors"));
    // SubgroupBar(i) names row i's bar in the panel's table, so these bars also fill their slots
    // in Bars.
    tbSubgroup[k] = track(SubgroupBar(i));
  }

  // The scales: Y, and X with its axis for numeric X positions.
  loScales = row("loScales", 28);
  // The Y combo spans 52 to 112, the X caption 118 to 134, the X combo 134 to 194, and the check
  // box 200 to 296.
  lbYScale = label("lbYScale", "Y scale:", 0, 52);
  cbYScale = combo("cbYScale", 52, 60);
  // The item order is the index kept in YScaleItem, which setCurrentIndex uses: 0 linear, 1 log10,
  // 2 log2.
  for (const char* item : {"linear", "log10", "log2"}) cbYScale->addItem(QString::fromUtf8(item));
  cbYScale->setCurrentIndex(d.YScaleItem);
  cbYScale->setToolTip(QStringLiteral("Linear or logarithmic Y axis"));
  lbXScale = label("lbXScale", "X:", 118, 16);
  cbXScale = combo("cbXScale", 134, 60);
  for (const char* item : {"linear", "log10"}) cbXScale->addItem(QString::fromUtf8(item));
  cbXScale->setCurrentIndex(d.XScaleItem);
  cbXScale->setToolTip(QStringLiteral("Linear or logarithmic X axis of numeric X positions"));
  cbXAxis = check("cbXAxis", "Show X axis", d.XAxis, 200, 4, 96, 20);
  cbXAxis->setToolTip(QStringLiteral("With numeric X positions: an X axis under the plot"));

  loSymbolLine = row("loSymbolLine", 28);
  lbSymbolLine = label("lbSymbolLine", "Symbol line width:", 0, 196);
  tbSymbolLine = track(TBar::SymbolLine);

  loColumnLine = row("loColumnLine", 28);
  lbColumnLine = label("lbColumnLine", "Column line width:", 0, 196);
  tbColumnLine = track(TBar::ColumnLine);

  // What the chart does with swarms wider than their column and with marks over symbols.
  loWideSwarms = row("loWideSwarms", 28);
  lbWideSwarms = label("lbWideSwarms", "Wide swarms:", 0, 96);
  cbWideSwarms = combo("cbWideSwarms", 96, 136);
  // The items come from the vocabulary row "WideSwarms", so the combo's indexes are that row's
  // item numbers, as WideSwarmsItem expects.
  for (const std::string& item : FindSetting("WideSwarms")->Items) cbWideSwarms->addItem(Q(item));
  cbWideSwarms->setCurrentIndex(d.WideSwarmsItem);
  cbWideSwarms->setToolTip(QStringLiteral(
      "A swarm wider than its column: spread over the neighbours, or narrowed to fit its column"));

  loPacking = row("loPacking", 28);
  lbPacking = label("lbPacking", "Packing:", 0, 96);
  cbPacking = combo("cbPacking", 96, 136);
  // As with WideSwarms: the items and indexes of the "Packing" vocabulary row.
  for (const std::string& item : FindSetting("Packing")->Items) cbPacking->addItem(Q(item));
  cbPacking->setCurrentIndex(d.PackingItem);
  cbPacking->setToolTip(QStringLiteral(
      "Keep the symbol gap within clusters of close values, or between every two symbols"));

  loMarksOverPoints = row("loMarksOverPoints", 28);
  cbMarksOverPoints =
      check("cbMarksOverPoints", "Marks over points", d.MarksOverPoints, 0, 4, 136, 20);
  cbMarksOverPoints->setToolTip(
      QStringLiteral("Draw error bars, mean lines, medians and boxes over the symbols"));
  // The tick label format shares the row with the check box, from x 136 to 296.
  lbTickLabels = label("lbTickLabels", "Ticks:", 136, 40);
  cbTickLabels = combo("cbTickLabels", 176, 120);
  for (const char* item : {"as typed", "powers of ten"})
    cbTickLabels->addItem(QString::fromUtf8(item));
  cbTickLabels->setCurrentIndex(d.TickLabelItem);
  cbTickLabels->setToolTip(
      QStringLiteral("Write long or tiny tick labels as powers of ten, like 1.2×10⁹"));

  loSymbolMinGap = row("loSymbolMinGap", 28);
  lbSymbolMinGap = label("lbSymbolMinGap", "Symbol gap:", 0, 196);
  tbSymbolMinGap = track(TBar::SymbolMinGap);

  // The texts that explain the figure.
  loNames = row("loNames", 28);
  cbShowNames = check("cbShowNames", "Show names", d.ShowNames, 0, 4, 100, 20);
  cbShowNames->setToolTip(QStringLiteral("Show each subgroup's name under its column"));
  lbLegend = label("lbLegend", "Legend:", 104, 52);
  cbLegend = combo("cbLegend", 156, 140);
  for (const char* item : LegendItemTexts) cbLegend->addItem(QString::fromUtf8(item));
  cbLegend->setCurrentIndex(d.LegendItem);
  cbLegend->setToolTip(QStringLiteral("A legend of the named subgroups' symbols"));
  // Builds a whole row, a caption plus a 200-wide edit box at x 96. It returns the edit box and
  // hands the row and the caption back through the reference parameters. Unlike edit(), it sets no
  // typing limit and no placeholder.
  auto textRow = [&](const char* rowName, QWidget*& layout, const char* labelName,
                     const char* caption, QLabel*& lb, const char* editName,
                     const std::string& text, const char* tooltip) {
    layout = row(rowName, 28);
    lb = label(labelName, caption, 0, 96);
    auto* e = new TEditBox(current);
    e->setObjectName(editName);
    e->SetText(Q(text));
    e->setToolTip(QString::fromUtf8(tooltip));
    Place(e, currentHeight, 96, 200, 22);
    return e;
  };
  edGroupCaptions = textRow("loGroupCaptions", loGroupCaptions, "lbGroupCaptions",
                            "Group captions:", lbGroupCaptions, "edGroupCaptions", d.GroupCaptions,
                            "One caption per group, separated by |");
  // The placeholder shows the |-separated form that the tooltip describes.
  edGroupCaptions->setPlaceholderText(QStringLiteral("Vehicle|Drug"));
  edYTitle = textRow("loYTitle", loYTitle, "lbYTitle", "Y axis title:", lbYTitle, "edYTitle",
                     d.YTitle, "The title beside the Y axis");
  edXTitle = textRow("loXTitle", loXTitle, "lbXTitle", "X axis title:", lbXTitle, "edXTitle",
                     d.XTitle, "The title under a numeric X axis");

  // Last, so that the rows above keep their places: the repeats, how the points are coloured, their
  // means, the tests and their brackets.
  loRepeats = row("loRepeats", 100);
  // Made directly, because label() would stretch over the whole 100-high row; this one sits at y 4
  // and is 22 high.
  lbColorBy = new QLabel(QStringLiteral("Colour points by:"), current);
  lbColorBy->setObjectName("lbColorBy");
  lbColorBy->setGeometry(0, 4, 112, 22);
  cbColorBy = combo("cbColorBy", 112, 96);
  // Place would have centred the combo at y (100 - 22) / 2 = 39; move puts it on the first line,
  // beside its caption.
  cbColorBy->move(112, 4);
  for (const char* item : ColorByTexts) cbColorBy->addItem(QString::fromUtf8(item));
  cbColorBy->setCurrentIndex(d.ColorByItem);
  cbColorBy->setToolTip(QStringLiteral(
      "Colour the points by their subgroup, or by the repeat (independent experiment) they "
      "come from"));
  cbShowRepeatMeans =
      check("cbShowRepeatMeans", "Show repeat means", d.ShowRepeatMeans, 0, 28, 144, 20);
  cbShowRepeatMeans->setToolTip(
      QStringLiteral("Draw each repeat's mean over the points, large and in its colour"));
  cbPairedRepeats =
      check("cbPairedRepeats", "Repeats are paired", d.PairedRepeats, 148, 28, 144, 20);
  cbPairedRepeats->setToolTip(QStringLiteral(
      "Repeat 1 of one subgroup belongs with repeat 1 of another: add paired t-tests"));
  cbRepeatTests = check("cbRepeatTests", "Test over repeats", d.RepeatTests, 0, 52, 144, 20);
  cbRepeatTests->setToolTip(
      QStringLiteral("List t-tests on the repeat means of the subgroups in the summary"));
  cbShowPValues =
      check("cbShowPValues", "Show p-values on the chart", d.ShowPValues, 0, 76, 196, 20);
  cbShowPValues->setToolTip(QStringLiteral(
      "Brackets over the subgroups of one kind with the p of their test over repeats"));
  cbPValueLabel = combo("cbPValueLabel", 200, 92);
  // Moved to y 75, level with cbShowPValues at y 76, instead of the centred y 39.
  cbPValueLabel->move(200, 75);
  for (const char* item : PValueLabelTexts) cbPValueLabel->addItem(QString::fromUtf8(item));
  cbPValueLabel->setCurrentIndex(d.PValueLabelItem);
  cbPValueLabel->setToolTip(QStringLiteral("The brackets show p, or asterisks"));

  // The shared list of named colours, for the right-click presets of the colour boxes.
  ccbShared = new TSharedColorList(loLeft);
  ccbShared->setObjectName("ccbShared");
  for (const TNamedColor& c : ListedColors()) {
    QPixmap swatch(16, 16);
    // fromRgba keeps the colour's alpha in the swatch; the raw colour value is stored as the
    // item's data.
    swatch.fill(QColor::fromRgba(c.Color));
    ccbShared->addItem(QIcon(swatch), QString::fromLatin1(c.Name), c.Color);
  }
  // Starts on the last listed colour.
  ccbShared->setCurrentIndex(ccbShared->count() - 1);
  ccbShared->setMaxVisibleItems(20);
  // The open list is wide enough for every name; the closed box keeps its place.
  ccbShared->view()->setMinimumWidth(ccbShared->view()->sizeHintForColumn(0) +
                                     ccbShared->view()->verticalScrollBar()->sizeHint().width() +
                                     8);
  ccbShared->setGeometry(0, 0, 48, 22);
  ccbShared->hide();
}

// Gives accessible names to every control of the settings vocabulary and fills SettingWidgets in
// the table's order. The row's Component must equal an object name set in BuildSettingsPanel, so
// this must run after the panel, lbMessage, imPlot, memoSummary and Grid1 all exist. A table row
// with no matching control throws logic_error.
void TForm1::NameControls() {
  // Every control of the vocabulary speaks the name its row gives: check boxes their
  // captions, the others the row's label and what the control is.
  const std::vector<TSettingRow>& table = SettingTable();
  // Cleared first, so a second call rebuilds the list instead of appending duplicates.
  SettingWidgets.clear();
  for (const TSettingRow& row : table) {
    // findChild searches recursively by default, which is how it reaches controls nested inside
    // their row widgets.
    auto* w = findChild<QWidget*>(QString::fromStdString(row.Component));
    if (!w) throw std::logic_error("the panel has no control " + row.Component);
    w->setAccessibleName(QString::fromStdString(row.AccessibleName));
    SettingWidgets.push_back(w);
  }
  // The labels' description repeats their tooltip, which tells a screen reader user about the
  // double-click toggle.
  for (TClickLabel* label : lbSubgroup) label->setAccessibleDescription(label->toolTip());
  // Small buttons share captions, so their tooltip tells them apart.
  for (QPushButton* b : {btnAutoSize, btnDecreaseWidth, btnIncreaseWidth, btnAuoRange,
                         btnDecreaseSteps, btnIncreaseSteps}) {
    b->setAccessibleName(b->text());
    b->setAccessibleDescription(b->toolTip());
  }
  const std::pair<QWidget*, const char*> others[] = {
      {lbMessage, "Status"}, {ccbShared, "Named colours"},
      {imPlot, "Chart"},     {memoSummary, "Summary"},
      {Grid1, "Data"},
  };
  // Names for the window's other main parts, which the vocabulary does not cover.
  for (const auto& [w, n] : others) w->setAccessibleName(QString::fromUtf8(n));
}

// Connects each control's signal to its handler and then builds the shortcuts, the open actions
// and the session actions. Every slot runs through Guarded, so an exception from a handler becomes
// a status message instead of escaping into the event loop. Every widget named here must already
// be built.
void TForm1::WireEvents() {
  // Turns a no-argument member handler into a slot: guard(&TForm1::cbFontChange) gives a lambda
  // that runs cbFontChange() inside Guarded.
  auto guard = [this](void (TForm1::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  connect(memoInput, &TInputHolder::ChangeTracking, this, guard(&TForm1::memoInputChangeTracking));
  connect(memoInput, &TInputHolder::Change, this, guard(&TForm1::memoInputChange));

  for (TEditBox* e :
       {edWidth, edHeight, edLowY, edHighY, edYSteps, edGroupCaptions, edYTitle, edXTitle})
    connect(e, &TEditBox::Changed, this, guard(&TForm1::edSettingsChange));

  connect(cbFont, &QComboBox::currentIndexChanged, this, guard(&TForm1::cbFontChange));
  connect(tbFontSize, &TTrackBar::Changed, this,
          [this] { Guarded([this] { tbSettingsChange(tbFontSize); }); });
  // While the font size thumb is dragged the width follows the labels (the bar's own rule),
  // drawn like every dragged bar: only its latest value.
  connect(tbFontSize, &TTrackBar::Tracking, this, [this] {
    Guarded([this] {
      // While the update lock is held, the tracking signal comes from the window setting the bar
      // itself, so no rule runs.
      if (FUpdateLock > 0) return;
      FDrawLater = true;
      // Clears FDrawLater when this scope ends, even if tbFontSizeChange throws, before Guarded
      // catches the exception. Without it, a failed drag would leave later drawings deferred.
      struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
      } reset{FDrawLater};
      tbFontSizeChange();
    });
  });

  // The eight gap and line bars plus every subgroup bar: a final value runs tbSettingsChange(t),
  // and dragging runs tbSettingsTracking.
  std::vector<TTrackBar*> bars = {tbGroupGaps, tbSubgroupGaps, tbAxisLine,   tbTickLine,
                                  tbGridLine,  tbErrorBarLine, tbSymbolLine, tbColumnLine};
  bars.insert(bars.end(), tbSubgroup.begin(), tbSubgroup.end());
  for (TTrackBar* t : bars) {
    connect(t, &TTrackBar::Changed, this,
            [this, t] { Guarded([this, t] { tbSettingsChange(t); }); });
    connect(t, &TTrackBar::Tracking, this, guard(&TForm1::tbSettingsTracking));
  }
  // tbSymbolMinGap is connected only for its final value; no Tracking slot is set for it here.
  connect(tbSymbolMinGap, &TTrackBar::Changed, this,
          [this] { Guarded([this] { tbSettingsChange(tbSymbolMinGap); }); });

  std::vector<TColorBox*> colours = {ccbAxis, ccbTick, ccbGrid, ccbColumnFill};
  colours.insert(colours.end(), ccbSubgroup.begin(), ccbSubgroup.end());
  for (TColorBox* c : colours) {
    connect(c, &TColorBox::Changed, this, guard(&TForm1::drawSettingsChange));
    // The box and the mouse button are captured, so ccbMouseDown knows which box a right press
    // should open the shared list for.
    connect(c, &TColorBox::MouseDown, this, [this, c](Qt::MouseButton button) {
      Guarded([this, c, button] { ccbMouseDown(c, button); });
    });
  }
  connect(ccbShared, &TSharedColorList::Picked, this, guard(&TForm1::ccbSharedChange));
  connect(ccbShared, &TSharedColorList::Closed, this, guard(&TForm1::ccbSharedExit));
  connect(ccbShared, &TSharedColorList::RightPressed, this,
          [this](QPoint at) { Guarded([this, at] { ccbSharedRightPressed(at); }); });
  connect(loLeft, &TStackPanel::Clicked, this, guard(&TForm1::loLeftClick));
  connect(imPlot, &TChartImage::Clicked, this,
          [this](QPoint p) { Guarded([this, p] { imPlotClick(p); }); });
  connect(spTop, &TSplitter::MouseUp, this, guard(&TForm1::spTopMouseUp));

  // Check boxes whose change only redraws. cbSameSize and the two black-colour boxes go to
  // cbSameSizeChange further down instead.
  for (QCheckBox* c : {cbDrawGrid, cbShowColumn, cbShowAllPoints, cbShowMidlines, cbFillBackground,
                       cbColumnFill, cbMarksOverPoints, cbShowNames, cbShowRepeatMeans,
                       cbRepeatTests, cbPairedRepeats, cbShowPValues})
    connect(c, &QCheckBox::toggled, this, guard(&TForm1::drawSettingsChange));
  for (QComboBox* c : {cbErrorBar, cbWideSwarms, cbPacking, cbLegend, cbColorBy, cbPValueLabel})
    connect(c, &QComboBox::currentIndexChanged, this, guard(&TForm1::drawSettingsChange));
  for (QComboBox* c : cbSubgroup)
    connect(c, &QComboBox::currentIndexChanged, this, guard(&TForm1::drawSettingsChange));
  // These lists run the rule of the vocabulary row they name; the names are string literals, so
  // the captured pointers stay valid for as long as the connection lives.
  const std::pair<QComboBox*, const char*> axisLists[] = {
      {cbYScale, "YScale"}, {cbXScale, "XScale"}, {cbTickLabels, "TickLabels"}};
  for (const auto& [c, name] : axisLists)
    connect(c, &QComboBox::currentIndexChanged, this,
            [this, n = name] { Guarded([this, n] { settingChange(n); }); });
  connect(cbXAxis, &QCheckBox::toggled, this, guard(&TForm1::drawSettingsChange));
  for (QCheckBox* c : {cbSameSize, cbBlackColumnLine, cbBlackErrorBars})
    connect(c, &QCheckBox::toggled, this, guard(&TForm1::cbSameSizeChange));

  connect(btnPaste, &QPushButton::clicked, this, guard(&TForm1::btnPasteClick));
  connect(btnClose, &QPushButton::clicked, this, guard(&TForm1::btnCloseClick));
  connect(btnSaveSVG, &QPushButton::clicked, this, guard(&TForm1::btnSaveSVGClick));
  connect(btnSavePNG, &QPushButton::clicked, this, guard(&TForm1::btnSavePNGClick));
  connect(btnSaveSession, &QPushButton::clicked, this, guard(&TForm1::btnSaveSessionClick));
  connect(btnCopyImage, &QPushButton::clicked, this, guard(&TForm1::btnCopyImageClick));
  // Built after the signals. BuildOpenActions also makes Grid1 accept drops and adds its context
  // menu for opening and pasting.
  BuildShortcuts();
  BuildOpenActions();
  BuildSessionActions();
  // Command bar and panel buttons that set several controls at once; each one passes its TButton
  // value to ButtonClick.
  const std::pair<QPushButton*, TButton> buttons[] = {
      {btnWembrel, TButton::Wembrel},         {btnZIRU, TButton::Ziru},
      {btnAutoSize, TButton::AutoSize},       {btnAuoRange, TButton::AutoRange},
      {btnDecreaseWidth, TButton::WidthDown}, {btnIncreaseWidth, TButton::WidthUp},
      {btnDecreaseSteps, TButton::StepDown},  {btnIncreaseSteps, TButton::StepUp}};
  for (auto [b, button] : buttons)
    connect(b, &QPushButton::clicked, this,
            [this, button] { Guarded([this, button] { ButtonClick(button); }); });
  // Row i is captured by value, so each label toggles only its own subgroup.
  for (int i = 0; i < StyleCount; ++i)
    connect(lbSubgroup[static_cast<size_t>(i)], &TClickLabel::DoubleClicked, this,
            [this, i] { Guarded([this, i] { ToggleSubgroup(i); }); });
}

}  // namespace pellmark
