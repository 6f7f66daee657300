// The main window: its shell (command bar, data area, chart, status line), the update lock,
// the read-out and drawing, and the handlers of the panel and the data. The settings panel is
// built in form_panel.cpp, the ways in and out in form_open.cpp, form_export.cpp and
// form_session.cpp.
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
#include <QStringList>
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
#include "ui/grid_model.h"
#include "ui/panel_binding.h"

namespace pellmark {

namespace {

TFormatSettings LocaleFormat() {
  // The default locale is the user's one unless a caller (a test) pinned another.
  return {QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName("Form1");
  setWindowTitle(QString::fromUtf8(WindowTitle));
  FMeasurer = std::make_unique<QtTextMeasurer>();
  FContext = TLayoutContext{FMeasurer.get(), ScreenScale(), LocaleFormat()};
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
  for (QComboBox* box : {cbFont, cbErrorBar, cbLegend, cbYScale, cbTickLabels, cbXScale})
    ShowWholeItems(box);
  // On a short screen the panel scrolls instead of being cut off below the window.
  loLeftScroll = new QScrollArea(bottom);
  loLeftScroll->setObjectName("loLeftScroll");
  loLeftScroll->setAccessibleName(QStringLiteral("Settings panel"));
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
  memoInput = new TInputHolder(this);
  memoInput->setObjectName("memoInput");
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
    auto* b = new QPushButton(QString::fromUtf8(caption), loMenu);
    b->setObjectName(name);
    // 80 wide as designed, wider where a caption needs it in the desktop's font.
    b->setFixedHeight(24);
    b->setMinimumWidth(80);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (tooltip) b->setToolTip(QString::fromUtf8(tooltip));
    bar->addWidget(b, 0, Qt::AlignTop);
    return b;
  };
  // The tooltips name the keyboard shortcuts (BuildShortcuts).
  btnPaste = button("btnPaste", "Paste data", "Paste data (Ctrl+V)");
  btnPaste->setStatusTip(QStringLiteral("If you want grouping, including one row of group name"));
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
  QFont mono(QStringLiteral("Courier New"));
  mono.setStyleHint(QFont::TypeWriter);
  memoSummary->setFont(mono);
  memoSummary->setFixedWidth(239);

  spMemo = new TSplitter(Qt::Horizontal, memoSummary, 200, false, loTop);
  spMemo->setObjectName("spMemo");
  spMemo->setFixedWidth(8);
  area->addWidget(spMemo);
  area->addWidget(memoSummary);
}

void TForm1::FormCreate() {
  ReadPreferences();
  DataChanged();
  memoInputChangeTracking();
}

void TForm1::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    lbMessage->setText(QStringLiteral("Not enough memory for this data"));
  } catch (const std::exception& e) {
    lbMessage->setText(QString::fromUtf8(e.what()));
  } catch (...) {
    lbMessage->setText(QStringLiteral("Unexpected error"));
  }
}

void TForm1::SetHiddenMark(int row, bool hidden) {
  if (row >= 0 && row < StyleCount) FModel.Panel.Rows[static_cast<size_t>(row)].Hidden = hidden;
}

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
  const bool changed = ReadOut(FModel.Panel, s, FData.SlotCount, FContext.Format);
  ShowPanel(*this, FModel.Panel);
  ApplyEnabling(*this, PanelEnabling(s, FData.IsXMode()));
  return changed;
}

void TForm1::RunRule(const std::function<TRuleResult(TPanelModel&, const TPanelEnv&)>& rule) {
  TRuleResult result;
  {
    TUpdateLockGuard lock(*this);
    CapturePanel(*this, FModel.Panel);
    result = rule(FModel, TPanelEnv{FData, FContext});
    ShowPanel(*this, FModel.Panel);
    ApplyEnabling(*this, PanelEnabling(FModel.Settings, FData.IsXMode()));
  }
  if (!result.Message.empty()) lbMessage->setText(Q(result.Message));
  // The step's own message answers what the user just did; the drawing's notice waits in the
  // status line's tooltip until a step has nothing to say.
  if (!result.Message.empty() && result.Redraw) FStepMessage = true;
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
  // The tests of the summary follow their controls.
  if (SummaryTests() != FSummaryTests) ShowSummary();
  QStringList texts;
  {
    TDrawElements elements;
    DataToDrawElements(FData, FModel.Settings, elements, FContext);
    DrawElementsToBitmap(elements, FModel.Settings, FBitmap, FModel.Settings.BackgroundColor,
                         FContext.ScreenScale, LabelFontFactor);
    // Where the plot area stands, for reading values off the chart.
    FPlotTop = elements.PlotTop;
    FPlotBottom = elements.PlotBottom;
    FPictureHeight = ImageHeight(elements, FModel.Settings);
    for (const std::string& text : elements.Notices.Texts()) texts << Q(text);
  }
  // What the chart leaves out or cannot draw as set says so, the most important first; the
  // note goes once the chart draws everything as set.
  const QString notice = texts.isEmpty() ? QString() : texts.front();
  const bool stepMessage = FStepMessage;
  FStepMessage = false;
  if (!notice.isEmpty() && stepMessage)
    lbMessage->SetMessage(lbMessage->text(),
                          lbMessage->text() + QLatin1Char('\n') + texts.join(QLatin1Char('\n')));
  else if (!notice.isEmpty())
    lbMessage->SetMessage(notice, texts.join(QLatin1Char('\n')));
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

void TForm1::settingChange(const char* name) {
  if (FUpdateLock > 0) return;
  RunRule(FindSetting(name)->Changed);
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
  const double py = (position.y() - picture.top()) / picture.height() * FPictureHeight;
  lbMessage->setText(Q(ValueMessage(ValueAtPictureRow(FModel.Settings, py, FPlotTop, FPlotBottom),
                                    FContext.Format)));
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
  if (memoInput->Revision() == FParsedRevision &&
      FContext.Format.DecimalSeparator == FParsedSeparator)
    return;
  FData.ParseText(memoInput->Text().toStdString(), FContext.Format);
  if (!FInputLines.Lines.Shifts.empty() && memoInput->Text() == FInputLines.Text)
    ToFileLines(FData.Report, FInputLines.Lines);
  FParsedRevision = memoInput->Revision();
  FParsedSeparator = FContext.Format.DecimalSeparator;
}

void TForm1::DataChanged() {
  const TBusyCursor busy(memoInput->Text().size() >= BusyText);
  ShowDataViews();
  RunRule(NewData);
}

void TForm1::ShowDataViews() {
  ParseInput();
  // Rows the parser set aside are named, so that no measurement disappears unnoticed.
  if (const std::string notice = ParseReportMessage(FData.Report); !notice.empty()) {
    lbMessage->setText(Q(notice));
    FStepMessage = true;  // before what the drawing leaves out
  }

  ShowSummary();

  for (int i = 1; i < StyleCount; ++i)
    loSubgroup[static_cast<size_t>(i)]->setVisible(FData.SlotCount > i);
  FitWindowHeight();
}

std::pair<bool, bool> TForm1::SummaryTests() const {
  return {FModel.Settings.RepeatTests, FModel.Settings.PairedRepeats};
}

void TForm1::ShowSummary() {
  FSummaryTests = SummaryTests();
  QString summary;
  for (const std::string& line :
       WriteSummary(FData, FContext.Format, FSummaryTests.first, FSummaryTests.second)) {
    if (!summary.isEmpty()) summary += QLatin1Char('\n');
    summary += Q(line);
  }
  memoSummary->setPlainText(summary);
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
  FContext.Format = LocaleFormat();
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
  const QString progress = QStringLiteral("Reading the data…");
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
