#include "ui/form_main.h"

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
#include "render/qt_text_measurer.h"
#include "render/raster.h"
#include "ui/busy_cursor.h"
#include "ui/combo_items.h"
#include "ui/grid_model.h"
#include "ui/panel_binding.h"

namespace pellmark {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

TFormatSettings LocaleFormat() {
  // The default locale is the user's one unless a caller (a test) pinned another.
  return {QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'};
}

void Place(QWidget* w, int rowHeight, int x, int width, int height) {
  w->setGeometry(x, (rowHeight - height) / 2, width, height);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle("Pellmark, 0.1 beta");
  FFormat = LocaleFormat();
  FMeasurer = std::make_unique<QtTextMeasurer>();
  FContext = TLayoutContext{FMeasurer.get(), ScreenScale(), FFormat};
  FContext.Packs = &FPackCache;

  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);

  BuildCommandBar();
  root->addWidget(loMenu);
  BuildDataArea();
  root->addWidget(loTop);

  // The top splitter: 6 high with a margin of 1 above and below.
  spTop = new TSplitter(Qt::Vertical, loTop, 200 + 4, true, this);
  spTop->setObjectName("spTop");
  spTop->setFixedHeight(8);
  root->addWidget(spTop);

  auto* bottom = new QWidget(this);
  auto* row = new QHBoxLayout(bottom);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->addSpacing(8);
  BuildSettingsPanel();
  for (QComboBox* box : cbSubgroup) ShowSymbolsAsDrawn(box);
  for (QComboBox* box : {cbFont, cbErrorBar}) ShowWholeItems(box);
  // On a short screen the panel scrolls instead of being cut off below the window.
  loLeftScroll = new QScrollArea(bottom);
  loLeftScroll->setObjectName("loLeftScroll");
  loLeftScroll->setAccessibleName("Settings panel");
  loLeftScroll->setFrameShape(QFrame::NoFrame);
  loLeftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  loLeftScroll->setWidgetResizable(true);
  loLeftScroll->setWidget(loLeft);
  loLeftScroll->setFixedWidth(loLeft->width() +
                              loLeftScroll->verticalScrollBar()->sizeHint().width());
  row->addWidget(loLeftScroll);
  row->addSpacing(8);
  auto* divider = new QVBoxLayout;
  divider->setContentsMargins(0, 0, 0, 8);
  Panel1 = new QFrame(bottom);
  Panel1->setObjectName("Panel1");
  Panel1->setFixedWidth(1);
  Panel1->setAutoFillBackground(true);
  Panel1->setBackgroundRole(QPalette::Mid);
  divider->addWidget(Panel1);
  row->addLayout(divider);

  loPlot = new QWidget(bottom);
  loPlot->setObjectName("loPlot");
  auto* plotLayout = new QVBoxLayout(loPlot);
  plotLayout->setContentsMargins(0, 0, 0, 0);
  imPlot = new TChartImage(loPlot);
  imPlot->setObjectName("imPlot");
  plotLayout->addWidget(imPlot);
  memoInput = new TInputMemo(loPlot);
  memoInput->setObjectName("memoInput");
  memoInput->setFont(QFont("Courier New"));
  memoInput->setGeometry(7, 7, 200, 199);
  memoInput->InitText(
      QString::fromUtf8(SampleText().data(), static_cast<qsizetype>(SampleText().size())));
  row->addWidget(loPlot, 1);
  root->addWidget(bottom, 1);

  // The status line at the window's bottom, under panel and chart: outside the scrolling
  // panel, so that a message is in sight on every screen.
  lbMessage = new TStatusLabel(this);
  lbMessage->setObjectName("lbMessage");
  lbMessage->setFixedHeight(20);
  lbMessage->setContentsMargins(8, 0, 8, 0);
  lbMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  root->addWidget(lbMessage);

  resize(1024, 975);
  NameControls();
  WireEvents();
  Guarded([this] { FormCreate(); });
  MarkSaved();
}

TForm1::~TForm1() {
  // Controls going away raise change events (an edit losing the focus confirms its text);
  // they must find the form whole and locked, not half destroyed.
  ++FUpdateLock;
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

void TForm1::BuildCommandBar() {
  loMenu = new QWidget(this);
  loMenu->setObjectName("loMenu");
  loMenu->setFixedHeight(32);
  auto* bar = new QHBoxLayout(loMenu);
  // Padding 4 plus each button's margins of 4 left, 8 top and 4 right.
  bar->setContentsMargins(4 + 4, 8, 4 + 4, 0);
  bar->setSpacing(4 + 4);
  auto button = [&](const char* name, const char* caption, const char* tooltip) {
    auto* b = new QPushButton(caption, loMenu);
    b->setObjectName(name);
    // 80 wide as designed, wider where a caption needs it in the desktop's font.
    b->setFixedHeight(24);
    b->setMinimumWidth(80);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (tooltip) b->setToolTip(tooltip);
    bar->addWidget(b, 0, Qt::AlignTop);
    return b;
  };
  // The tooltips name the keyboard shortcuts (BuildShortcuts).
  btnPaste = button("btnPaste", "Paste data", "Paste data (Ctrl+V)");
  btnPaste->setStatusTip("If you want grouping, including one row of group name");
  btnWembrel = button("btnWembrel", "Wembrel preset", nullptr);
  btnZIRU = button("btnZIRU", "ZIRU preset", nullptr);
  bar->addStretch(1);
  btnCopyImage = button("btnCopyImage", "Copy image", "Copy image (Ctrl+C)");
  btnSaveSVG = button("btnSaveSVG", "Save SVG", "Save image to a SVG vector file (Ctrl+S)");
  btnSavePNG = button("btnSavePNG", "Save PNG",
                      "Save double-sized image to a PNG (pixel-based) image file (Ctrl+Shift+S)");
  btnSaveSession = button("btnSaveSession", "Save session…",
                          "Save the data and every setting to a session file (Ctrl+Alt+S)");
  btnClose = button("btnClose", "Close", "Quit (Ctrl+Q)");
}

void TForm1::BuildDataArea() {
  loTop = new QWidget(this);
  loTop->setObjectName("loTop");
  loTop->setFixedHeight(272 + 4);
  auto* area = new QHBoxLayout(loTop);
  area->setContentsMargins(8, 4, 8, 0);
  area->setSpacing(0);

  Grid1 = new QTableView(loTop);
  Grid1->setObjectName("Grid1");
  FGridModel = new TGridModel([this](int c, int r, QVariant& v) { Grid1GetValue(c, r, v); }, this);
  // The design-time column, replaced at the first rebuild.
  FGridModel->AddColumn(TGridColumn{});
  Grid1->setModel(FGridModel);
  Grid1->setAlternatingRowColors(true);
  Grid1->setShowGrid(true);
  Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid1->verticalHeader()->hide();
  // Rows and header at the font's natural height, with or without a name row.
  const int line = Grid1->fontMetrics().height();
  Grid1->verticalHeader()->setMinimumSectionSize(line + 4);
  Grid1->verticalHeader()->setDefaultSectionSize(line + 6);
  Grid1->horizontalHeader()->setMinimumHeight(line + 6);
  Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  Grid1->horizontalHeader()->setDefaultSectionSize(80);
  QPalette pal = Grid1->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight,
               pal.color(QPalette::Active, QPalette::Highlight));
  pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
               pal.color(QPalette::Active, QPalette::HighlightedText));
  Grid1->setPalette(pal);
  area->addWidget(Grid1, 1);

  memoSummary = new QPlainTextEdit(loTop);
  memoSummary->setObjectName("memoSummary");
  memoSummary->setReadOnly(true);
  // Lines of the summary never break inside a number: scroll sideways instead.
  memoSummary->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono("Courier New");
  mono.setStyleHint(QFont::TypeWriter);
  memoSummary->setFont(mono);
  memoSummary->setFixedWidth(239);

  spMemo = new TSplitter(Qt::Horizontal, memoSummary, 200, false, loTop);
  spMemo->setObjectName("spMemo");
  spMemo->setFixedWidth(8);
  area->addWidget(spMemo);
  area->addWidget(memoSummary);
}

void TForm1::BuildSettingsPanel() {
  loLeft = new TStackPanel(this);
  loLeft->setObjectName("loLeft");
  loLeft->setFixedWidth(296);
  const TPanel& d = FModel.Panel;  // the defaults of every control

  QWidget* current = nullptr;
  int currentHeight = 0;
  auto row = [&](const char* name, int height) {
    auto* r = new QWidget;
    r->setObjectName(name);
    r->setFixedHeight(height);
    loLeft->AddRow(r);
    current = r;
    currentHeight = height;
    return r;
  };
  auto label = [&](const char* name, const QString& text, int x, int width,
                   Qt::Alignment align = Qt::AlignLeft) {
    auto* l = new QLabel(text, current);
    l->setObjectName(name);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setGeometry(x, 0, width, currentHeight);
    return l;
  };
  auto edit = [&](const char* name, const std::string& text, const char* prompt,
                  const char* tooltip, int x) {
    auto* e = new TEditBox(current);
    e->setObjectName(name);
    e->SetTypingLimit(8);
    e->SetText(Q(text));
    e->setPlaceholderText(prompt);
    e->setToolTip(tooltip);
    Place(e, currentHeight, x, 52, 22);
    return e;
  };
  auto small = [&](const char* name, const QString& text, const char* tooltip, int x) {
    auto* b = new QPushButton(text, current);
    b->setObjectName(name);
    b->setToolTip(tooltip);
    Place(b, currentHeight, x, 22, 22);
    return b;
  };
  // The bars come from the panel's table: name, range, step, default and tooltip.
  auto track = [&](TBar bar) {
    const TTrackBarInfo& info = BarInfo(bar);
    auto* t = new TTrackBar(info, current);
    if (!info.Tooltip.empty()) t->setToolTip(Q(info.Tooltip));
    Place(t, currentHeight, 200, 96, 19);
    Bars[static_cast<size_t>(bar)] = t;
    return t;
  };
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
  auto check = [&](const char* name, const char* text, bool checked, int x, int y, int width,
                   int height) {
    auto* c = new QCheckBox(text, current);
    c->setObjectName(name);
    c->setChecked(checked);
    c->setGeometry(x, y, width, height);
    return c;
  };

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
  for (const char* item : FontItems) cbFont->addItem(item);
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
                   "Axis line color, right click to choose from preset colors");
  tbAxisLine = track(TBar::AxisLine);

  loTick = row("loTick", 32);
  lbTick = label("lbTick", "Tick line:", 0, 128);
  ccbTick = colour("ccbTick", d.TickColor, true,
                   "Tick mark color, right click to choose from preset colors");
  tbTickLine = track(TBar::TickLine);
  // A hint, not a tooltip, for this bar.
  tbTickLine->setToolTip(QString());
  tbTickLine->setStatusTip(Q(BarInfo(TBar::TickLine).Tooltip));

  loGrid = row("loGrid", 32);
  cbDrawGrid = check("cbDrawGrid", "Show grid line:", d.DrawGrid, 0, 5, 112, 22);
  cbDrawGrid->setToolTip("Check to draw horizontal grid lines");
  ccbGrid = colour("ccbGrid", d.GridColor, true,
                   "Grid line color, right click to choose from preset colors");
  tbGridLine = track(TBar::GridLine);

  loErrorBar = row("loErrorBar", 28);
  lbErrorBar = label("lbErrorBar", "Error bar:", 0, 60);
  cbErrorBar = combo("cbErrorBar", 60, 136);
  for (const char* item : ErrorBarTypeTexts) cbErrorBar->addItem(item);
  cbErrorBar->setCurrentIndex(d.ErrorBarItem);
  cbErrorBar->setMaxVisibleItems(20);
  cbErrorBar->setToolTip("Type of error bars to show");
  tbErrorBarLine = track(TBar::ErrorBarLine);

  loOptions = row("loOptions", 76);
  cbShowColumn = check("cbShowColumn", "Show column", d.ShowColumn, 0, 4, 140, 20);
  cbShowColumn->setToolTip("Show a column from 0 to Mean");
  cbShowAllPoints =
      check("cbShowAllPoints", "Show all data points", d.ShowAllPoints, 0, 4, 140, 20);
  cbShowAllPoints->setToolTip(
      "Show all points in box plot, otherwise only the outliners are shown.");
  cbShowAllPoints->hide();
  cbShowMidlines = check("cbShowMidlines", "Show mid-lines", d.ShowMidlines, 0, 28, 140, 20);
  cbShowMidlines->setToolTip("Show mid-lines of each subgroup");
  cbSameSize = check("cbSameSize", "Same size symboles", d.SameSize, 0, 52, 140, 20);
  cbSameSize->setStatusTip(
      "All the symbols have the same size; uncheck to allow changing subgroup symbol size "
      "individually");
  cbBlackColumnLine =
      check("cbBlackColumnLine", "Black column border", d.BlackColumnLine, 148, 4, 140, 20);
  cbBlackColumnLine->setStatusTip("Use black color, instead of symbol color for column borders");
  cbBlackErrorBars =
      check("cbBlackErrorBars", "Black error bars", d.BlackErrorBars, 148, 28, 140, 20);
  cbBlackErrorBars->setStatusTip("Use black color, instead of symbol color for error bars");
  cbFillBackground =
      check("cbFillBackground", "Fill background", d.FillBackground, 148, 52, 140, 20);
  cbFillBackground->setToolTip("Fill the image background with white color or not.");

  loColumnFill = row("loColumnFill", 32);
  cbColumnFill = check("cbColumnFill", "Set column fill:", d.ColumnFill, 0, 5, 112, 22);
  ccbColumnFill = colour("ccbColumnFill", d.ColumnFillColor, true, QString());

  for (int i = 0; i < StyleCount; ++i) {
    const QString n = QString::number(i + 1);
    const size_t k = static_cast<size_t>(i);
    loSubgroup[k] = row(("loSubgroup" + n).toUtf8().constData(), 32);
    auto* l = new TClickLabel("Subgroup " + n + ":", current);
    l->setObjectName("lbSubgroup" + n);
    l->setToolTip("Double click to show/hide a subgroup");
    l->setGeometry(0, 0, 84, 32);
    lbSubgroup[k] = l;
    cbSubgroup[k] = combo(("cbSubgroup" + n).toUtf8().constData(), 84, 44);
    for (const char* item : SymbolItemTexts) cbSubgroup[k]->addItem(QString::fromUtf8(item));
    cbSubgroup[k]->setCurrentIndex(d.Rows[k].SymbolItem);
    cbSubgroup[k]->setToolTip("Symbol of subgroup " + n);
    SetTag(cbSubgroup[k], d.Rows[k].Hidden ? 1 : 0);
    ccbSubgroup[k] =
        colour(("ccbSubgroup" + n).toUtf8().constData(), d.Rows[k].Color, false,
               "Subgroup " + n + " symbol color, right click to choose from preset colors");
    tbSubgroup[k] = track(SubgroupBar(i));
  }

  loSymbolLine = row("loSymbolLine", 28);
  lbSymbolLine = label("lbSymbolLine", "Symbol line width:", 0, 196);
  tbSymbolLine = track(TBar::SymbolLine);

  loColumnLine = row("loColumnLine", 28);
  lbColumnLine = label("lbColumnLine", "Column line width:", 0, 196);
  tbColumnLine = track(TBar::ColumnLine);

  loSymbolMinGap = row("loSymbolMinGap", 28);
  lbSymbolMinGap = label("lbSymbolMinGap", "Symbol gap:", 0, 196);
  tbSymbolMinGap = track(TBar::SymbolMinGap);

  // The shared list of named colours, for the right-click presets of the colour boxes.
  ccbShared = new TSharedColorList(loLeft);
  ccbShared->setObjectName("ccbShared");
  for (const TNamedColor& c : ListedColors()) {
    QPixmap swatch(16, 16);
    swatch.fill(QColor::fromRgba(c.Color));
    ccbShared->addItem(QIcon(swatch), QString::fromLatin1(c.Name), c.Color);
  }
  ccbShared->setCurrentIndex(ccbShared->count() - 1);
  ccbShared->setMaxVisibleItems(20);
  // The open list is wide enough for every name; the closed box keeps its place.
  ccbShared->view()->setMinimumWidth(ccbShared->view()->sizeHintForColumn(0) +
                                     ccbShared->view()->verticalScrollBar()->sizeHint().width() +
                                     8);
  ccbShared->setGeometry(0, 0, 48, 22);
  ccbShared->hide();
}

void TForm1::NameControls() {
  // Buttons and check boxes speak their captions; the other controls the row's label and
  // what the control is. Small buttons share captions, so their tooltip tells them apart.
  auto name = [](QWidget* w, const QString& n) { w->setAccessibleName(n); };
  for (QPushButton* b : {btnAutoSize, btnDecreaseWidth, btnIncreaseWidth, btnAuoRange,
                         btnDecreaseSteps, btnIncreaseSteps}) {
    name(b, b->text());
    b->setAccessibleDescription(b->toolTip());
  }
  name(edWidth, "Width");
  name(edHeight, "Height");
  name(edLowY, "Minimum of Y");
  name(edHighY, "Maximum of Y");
  name(edYSteps, "Tick step");
  name(cbFont, "Label font");
  name(tbFontSize, "Label font size");
  name(tbGroupGaps, "Group gap");
  name(tbSubgroupGaps, "Subgroup gap");
  name(ccbAxis, "Axis line colour");
  name(tbAxisLine, "Axis line thickness");
  name(ccbTick, "Tick line colour");
  name(tbTickLine, "Tick line thickness");
  name(ccbGrid, "Grid line colour");
  name(tbGridLine, "Grid line thickness");
  name(cbErrorBar, "Error bar");
  name(tbErrorBarLine, "Error bar thickness");
  name(ccbColumnFill, "Column fill colour");
  for (int i = 0; i < StyleCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    const QString row = "Subgroup " + QString::number(i + 1);
    name(lbSubgroup[k], row + ":");
    lbSubgroup[k]->setAccessibleDescription(lbSubgroup[k]->toolTip());
    name(cbSubgroup[k], row + " symbol");
    name(ccbSubgroup[k], row + " colour");
    name(tbSubgroup[k], row + " size");
  }
  name(tbSymbolLine, "Symbol line thickness");
  name(tbColumnLine, "Column line thickness");
  name(tbSymbolMinGap, "Symbol gap");
  name(lbMessage, "Status");
  name(ccbShared, "Named colours");
  name(imPlot, "Chart");
  name(memoSummary, "Summary");
  name(Grid1, "Data");
}

void TForm1::WireEvents() {
  auto guard = [this](void (TForm1::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  connect(memoInput, &TInputMemo::ChangeTracking, this, guard(&TForm1::memoInputChangeTracking));
  connect(memoInput, &TInputMemo::Change, this, guard(&TForm1::memoInputChange));

  for (TEditBox* e : {edWidth, edHeight, edLowY, edHighY, edYSteps})
    connect(e, &TEditBox::Changed, this, guard(&TForm1::edSettingsChange));

  connect(cbFont, &QComboBox::currentIndexChanged, this, guard(&TForm1::cbFontChange));
  connect(tbFontSize, &TTrackBar::Changed, this,
          [this] { Guarded([this] { tbSettingsChange(tbFontSize); }); });
  // While the font size thumb is dragged the width follows the labels (the bar's own rule),
  // drawn like every dragged bar: only its latest value.
  connect(tbFontSize, &TTrackBar::Tracking, this, [this] {
    Guarded([this] {
      if (FUpdateLock > 0) return;
      FDrawLater = true;
      struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
      } reset{FDrawLater};
      tbFontSizeChange();
    });
  });

  std::vector<TTrackBar*> bars = {tbGroupGaps, tbSubgroupGaps, tbAxisLine,   tbTickLine,
                                  tbGridLine,  tbErrorBarLine, tbSymbolLine, tbColumnLine};
  bars.insert(bars.end(), tbSubgroup.begin(), tbSubgroup.end());
  for (TTrackBar* t : bars) {
    connect(t, &TTrackBar::Changed, this,
            [this, t] { Guarded([this, t] { tbSettingsChange(t); }); });
    connect(t, &TTrackBar::Tracking, this, guard(&TForm1::tbSettingsTracking));
  }
  connect(tbSymbolMinGap, &TTrackBar::Changed, this,
          [this] { Guarded([this] { tbSettingsChange(tbSymbolMinGap); }); });

  std::vector<TColorBox*> colours = {ccbAxis, ccbTick, ccbGrid, ccbColumnFill};
  colours.insert(colours.end(), ccbSubgroup.begin(), ccbSubgroup.end());
  for (TColorBox* c : colours) {
    connect(c, &TColorBox::Changed, this, guard(&TForm1::drawSettingsChange));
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

  for (QCheckBox* c :
       {cbDrawGrid, cbShowColumn, cbShowAllPoints, cbShowMidlines, cbFillBackground, cbColumnFill})
    connect(c, &QCheckBox::toggled, this, guard(&TForm1::drawSettingsChange));
  connect(cbErrorBar, &QComboBox::currentIndexChanged, this, guard(&TForm1::drawSettingsChange));
  for (QComboBox* c : cbSubgroup)
    connect(c, &QComboBox::currentIndexChanged, this, guard(&TForm1::drawSettingsChange));
  for (QCheckBox* c : {cbSameSize, cbBlackColumnLine, cbBlackErrorBars})
    connect(c, &QCheckBox::toggled, this, guard(&TForm1::cbSameSizeChange));

  connect(btnPaste, &QPushButton::clicked, this, guard(&TForm1::btnPasteClick));
  connect(btnClose, &QPushButton::clicked, this, guard(&TForm1::btnCloseClick));
  connect(btnSaveSVG, &QPushButton::clicked, this, guard(&TForm1::btnSaveSVGClick));
  connect(btnSavePNG, &QPushButton::clicked, this, guard(&TForm1::btnSavePNGClick));
  connect(btnSaveSession, &QPushButton::clicked, this, guard(&TForm1::btnSaveSessionClick));
  connect(btnCopyImage, &QPushButton::clicked, this, guard(&TForm1::btnCopyImageClick));
  BuildShortcuts();
  BuildOpenActions();
  BuildSessionActions();
  const std::pair<QPushButton*, TButton> buttons[] = {
      {btnWembrel, TButton::Wembrel},         {btnZIRU, TButton::Ziru},
      {btnAutoSize, TButton::AutoSize},       {btnAuoRange, TButton::AutoRange},
      {btnDecreaseWidth, TButton::WidthDown}, {btnIncreaseWidth, TButton::WidthUp},
      {btnDecreaseSteps, TButton::StepDown},  {btnIncreaseSteps, TButton::StepUp}};
  for (auto [b, button] : buttons)
    connect(b, &QPushButton::clicked, this,
            [this, button] { Guarded([this, button] { ButtonClick(button); }); });
  for (int i = 0; i < StyleCount; ++i)
    connect(lbSubgroup[static_cast<size_t>(i)], &TClickLabel::DoubleClicked, this,
            [this, i] { Guarded([this, i] { ToggleSubgroup(i); }); });
}

void TForm1::FormCreate() {
  ReadPreferences();
  memoInput->hide();
  DataChanged();
  memoInputChangeTracking();
}

void TForm1::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    lbMessage->setText("Not enough memory for this data");
  } catch (const std::exception& e) {
    lbMessage->setText(QString::fromUtf8(e.what()));
  } catch (...) {
    lbMessage->setText("Unexpected error");
  }
}

int TForm1::Tag(const QComboBox* box) { return box->property("Tag").toInt(); }
void TForm1::SetTag(QComboBox* box, int tag) { box->setProperty("Tag", tag); }

// ---------------------------------------------------------------------------------------------
// Update lock

void TForm1::LockUpdates() { ++FUpdateLock; }

void TForm1::UnlockUpdates(bool redraw) {
  if (FUpdateLock <= 0) return;
  --FUpdateLock;
  if (redraw && FUpdateLock == 0 && ReadSettings(FModel.Settings)) DrawPlot();
}

// ---------------------------------------------------------------------------------------------
// Settings

bool TForm1::ReadSettings(TPlotSettings& s) {
  // The lock absorbs the change events of the repaired texts written back.
  TUpdateLockGuard lock(*this);
  CapturePanel(*this, FModel.Panel);
  const bool changed = ReadOut(FModel.Panel, s, FData.SlotCount, FFormat);
  ShowPanel(*this, FModel.Panel);
  ApplyEnabling(*this, PanelEnabling(s));
  return changed;
}

void TForm1::RunRule(const std::function<TRuleResult(TPanelModel&, const TPanelEnv&)>& rule) {
  TRuleResult result;
  {
    TUpdateLockGuard lock(*this);
    CapturePanel(*this, FModel.Panel);
    result = rule(FModel, TPanelEnv{FData, FContext});
    ShowPanel(*this, FModel.Panel);
    ApplyEnabling(*this, PanelEnabling(FModel.Settings));
  }
  if (!result.Message.empty()) lbMessage->setText(Q(result.Message));
  if (result.Redraw) DrawPlot();
}

void TForm1::DrawPlot() {
  if (FDrawLater) {
    if (FDrawPending) return;
    FDrawPending = true;
    QTimer::singleShot(0, this, [this] {
      if (FDrawPending) Guarded([this] { DrawPlot(); });
    });
    return;
  }
  const TBusyCursor busy(PointCount(FData) >= BusyPoints);
  FDrawPending = false;
  ++FDrawCount;
  DrawToBitmap(FData, FModel.Settings, FBitmap, FModel.Settings.BackgroundColor,
               FContext.ScreenScale, LabelFontFactor, FContext);
  // A setting that cannot be drawn says so; the note goes once the chart draws as set.
  const QString notice = Q(DrawingNotice(FModel.Settings, FFormat));
  if (!notice.isEmpty())
    lbMessage->setText(notice);
  else if (!FDrawingNotice.isEmpty() && lbMessage->text() == FDrawingNotice)
    lbMessage->clear();
  FDrawingNotice = notice;
  FBitmap.setDevicePixelRatio(FContext.ScreenScale);
  imPlot->SetImage(FBitmap);
  RecordUndoStep();
}

void TForm1::FitWindowHeight() {
  // Rows stack from the panel's top; the status label lies under the panel. The panel fills
  // the window between the command bar, the data area and the top splitter above and the
  // status label below, all of fixed height, so the rule holds before the window is first
  // laid out too.
  const int panelHeight =
      height() - loMenu->height() - loTop->height() - spTop->height() - lbMessage->height();
  const int d = loLeft->RowsBottom() - panelHeight;
  // Never taller than the screen leaves room for: the panel scrolls for the rest.
  const int frame = frameGeometry().height() - geometry().height();
  const QRect area = ScreenArea();
  const int limit = area.isValid() ? area.height() - std::max(frame, 0) : height() + d;
  resize(width(), std::max(minimumHeight(), std::min(height() + d, limit)));
}

std::function<QRect()> TForm1::ScreenAreaHook;

QRect TForm1::ScreenArea() const {
  if (ScreenAreaHook) return ScreenAreaHook();
  const QScreen* s = screen();
  return s ? s->availableGeometry() : QRect();
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FPlaced) return;
  FPlaced = true;
  // The first time: on the screen under the mouse, centred, within its free area.
  if (QScreen* s = QGuiApplication::screenAt(QCursor::pos())) setScreen(s);
  FitWindowHeight();
  const QRect area = ScreenArea();
  if (!area.isValid()) return;
  const QRect frame = frameGeometry();
  QPoint topLeft = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
  topLeft.setX(std::max(topLeft.x(), area.left()));
  topLeft.setY(std::max(topLeft.y(), area.top()));
  move(topLeft);
}

// ---------------------------------------------------------------------------------------------
// Handlers of the settings panel

void TForm1::drawSettingsChange() {
  if (FUpdateLock > 0) return;
  RunRule(ControlChanged);
}

void TForm1::edSettingsChange() { drawSettingsChange(); }

void TForm1::tbSettingsChange(TTrackBar* sender) {
  if (FUpdateLock > 0) return;
  const auto it = std::find(Bars.begin(), Bars.end(), sender);
  if (it == Bars.end()) return;
  const TBar bar = static_cast<TBar>(it - Bars.begin());
  RunRule([bar](TPanelModel& m, const TPanelEnv& env) { return BarChanged(m, bar, env); });
}

void TForm1::tbSettingsTracking() {
  if (FUpdateLock > 0) return;
  FDrawLater = true;
  try {
    drawSettingsChange();
  } catch (...) {
    FDrawLater = false;
    throw;
  }
  FDrawLater = false;
}

void TForm1::cbFontChange() {
  if (FUpdateLock > 0) return;
  RunRule(FontChanged);
}

// While the thumb is dragged: the width follows the labels and the size's message is written,
// as for any other change of the bar.
void TForm1::tbFontSizeChange() { tbSettingsChange(tbFontSize); }

void TForm1::cbSameSizeChange() {
  if (FUpdateLock > 0) return;
  RunRule(SameSizeChanged);
}

void TForm1::ButtonClick(TButton button) {
  if (FUpdateLock > 0) return;
  RunRule([button](TPanelModel& m, const TPanelEnv& env) { return Press(m, button, env); });
}

void TForm1::ToggleSubgroup(int row) {
  if (FUpdateLock > 0) return;
  RunRule([row](TPanelModel& m, const TPanelEnv& env) {
    return pellmark::ToggleSubgroup(m, row, env);
  });
}

void TForm1::ccbMouseDown(TColorBox* box, Qt::MouseButton button) {
  if (button != Qt::RightButton) return;
  // A pick must not recolour the box the list was open for before.
  if (ccbShared->isVisible()) FSharedTarget = nullptr;
  // Right edges aligned: 64 pixels further left and 64 wider than the box.
  const QPoint topLeft = loLeft->mapFromGlobal(box->mapToGlobal(QPoint(0, 0)));
  ccbShared->setGeometry(topLeft.x() - 64, topLeft.y(), box->width() + 64, box->height());
  {
    const QSignalBlocker quiet(ccbShared);
    ccbShared->setCurrentIndex(SelectNearestColor(ListedColors(), box->Color()));
  }
  FSharedTarget = box;
  ccbShared->show();
  ccbShared->raise();
  ccbShared->setFocus();
  ccbShared->showPopup();
}

void TForm1::ccbSharedChange() {
  if (!ccbShared->isVisible() || FSharedTarget == nullptr) return;
  TColorBox* target = FSharedTarget;
  FSharedTarget = nullptr;
  ccbShared->hide();
  // The box's own change event redraws.
  target->SetColor(ccbShared->currentData().toUInt());
}

void TForm1::ccbSharedExit() {
  ccbShared->hide();
  FSharedTarget = nullptr;
}

void TForm1::ccbSharedRightPressed(QPoint globalPosition) {
  // The press was meant for what the open list covered: a colour box there gets the list.
  for (QWidget* w = QApplication::widgetAt(globalPosition); w; w = w->parentWidget()) {
    if (auto* box = qobject_cast<TColorBox*>(w)) {
      // Where the platform hands the press on by itself, the list is open for the box already.
      const bool open = ccbShared->view()->isVisible() && FSharedTarget == box;
      if (box->isEnabled() && !open) ccbMouseDown(box, Qt::RightButton);
      return;
    }
  }
}

void TForm1::loLeftClick() { ccbSharedExit(); }

void TForm1::imPlotClick(QPoint position) {
  ccbSharedExit();
  // The picture is scaled to fit with its aspect ratio kept; a click beside it reads nothing.
  const QRectF picture = imPlot->PictureRect();
  if (picture.isEmpty() || !picture.contains(QPointF(position))) return;
  const double py = (position.y() - picture.top()) / picture.height() * FModel.Settings.Height;
  lbMessage->setText(Q(ValueMessage(ValueAtPictureRow(FModel.Settings, py), FFormat)));
}

void TForm1::spTopMouseUp() { FitWindowHeight(); }

void TForm1::btnCloseClick() { close(); }

// ---------------------------------------------------------------------------------------------
// Data

void TForm1::memoInputChange() { DataChanged(); }

void TForm1::memoInputChangeTracking() {
  const TBusyCursor busy(memoInput->Text().size() >= BusyText);
  ParseInput();
  RebuildGrid();
}

void TForm1::ParseInput() {
  if (memoInput->Revision() == FParsedRevision && FFormat.DecimalSeparator == FParsedSeparator)
    return;
  FData.ParseText(memoInput->Text().toStdString(), FFormat);
  if (!FInputLines.Lines.Shifts.empty() && memoInput->Text() == FInputLines.Text)
    ToFileLines(FData.Report, FInputLines.Lines);
  FParsedRevision = memoInput->Revision();
  FParsedSeparator = FFormat.DecimalSeparator;
}

void TForm1::DataChanged() {
  const TBusyCursor busy(memoInput->Text().size() >= BusyText);
  ShowDataViews();
  RunRule(NewData);
}

void TForm1::ShowDataViews() {
  ParseInput();
  // Rows the parser set aside are named, so that no measurement disappears unnoticed.
  if (const std::string notice = ParseReportMessage(FData.Report); !notice.empty())
    lbMessage->setText(Q(notice));

  QString summary;
  for (const std::string& line : WriteSummary(FData, FFormat)) {
    if (!summary.isEmpty()) summary += '\n';
    summary += Q(line);
  }
  memoSummary->setPlainText(summary);

  for (int i = 1; i < StyleCount; ++i)
    loSubgroup[static_cast<size_t>(i)]->setVisible(FData.SlotCount > i);
  FitWindowHeight();
}

void TForm1::RebuildGrid() {
  // Ends the update on every way out, an exception included.
  struct TEndUpdate {
    TGridModel* Model;
    ~TEndUpdate() { Model->EndUpdate(); }
  };
  FGridModel->BeginUpdate();
  const TEndUpdate end{FGridModel};
  {
    FGridModel->ClearColumns();
    FGridModel->SetRowCount(FData.MaxPointCount());
    const auto& styles = FModel.Settings.SubgroupStyles;
    for (const TSubgroupDataSets& sub : FData.Subgroups) {
      TGridColumn column;
      column.Header = Q(sub.Name);
      const int style = StyleIndexOfSlot(sub.Slot);
      const uint32_t color = style >= 0 && static_cast<size_t>(style) < styles.size()
                                 ? styles[static_cast<size_t>(style)].Color
                                 : 0;
      column.HeaderColor = QColor::fromRgba(color);
      column.Bold = true;
      column.Centred = true;
      FGridModel->AddColumn(column);
    }
  }
}

void TForm1::Grid1GetValue(int column, int row, QVariant& value) const {
  if (column < 0 || row < 0 || static_cast<size_t>(column) >= FData.Subgroups.size()) return;
  const TSubgroupDataSets& sub = FData.Subgroups[static_cast<size_t>(column)];
  if (row < sub.PointCount) value = sub.GetValue(row);
}

void TForm1::btnPasteClick() {
  TakeInputText(GetClipboardText());
  SetDocumentTitle(QString());
}

void TForm1::TakeInputText(const QString& text) {
  // Data in the user's own number format again, after a session written in another one.
  FFormat = LocaleFormat();
  FContext.Format = FFormat;
  {
    TUpdateLockGuard lock(*this);
    CapturePanel(*this, FModel.Panel);
    ClearHiddenMarks(FModel.Panel);
    ShowPanel(*this, FModel.Panel);
  }
  const TBusyCursor busy(text.size() >= BusyText);
  // Large data keeps the window busy for a moment: say what it is doing meanwhile, and give
  // the status line back afterwards unless the new data has put a message of its own there.
  const QString before = lbMessage->text();
  const QString progress = "Reading the data…";
  if (text.size() >= BusyText) {
    lbMessage->setText(progress);
    lbMessage->repaint();
  }
  memoInput->SetText(text);
  if (lbMessage->text() == progress) lbMessage->setText(before);
}

QString TForm1::GetClipboardText() const {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text(QClipboard::Clipboard) : QString();
}

}  // namespace pellmark
