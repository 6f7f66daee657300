#pragma once
// The main window: command bar, data grid and summary, settings panel, chart and status line.
// The controls are the user's copy of the settings. The panel's values and rules are the core
// panel model (core/panel/panel.h, core/panel/panel_rules.h): a handler captures the controls into
// the model, calls a rule, shows what the rule changed and redraws when the rule asks.
#include <QComboBox>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/pack_cache.h"
#include "core/chart/settings.h"
#include "core/data/csv.h"
#include "core/data/datasets.h"
#include "core/data/format.h"
#include "core/files/save_names.h"
#include "core/files/session.h"
#include "core/panel/panel_rules.h"
#include "ui/controls.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;

namespace pellmark {

class QtTextMeasurer;
class TGridModel;

// Every widget of the window, named as the window's controls are named everywhere. The form
// owns them; the binding and the tests read them through TForm1::Controls().
struct TFormControls {
  QWidget* loMenu;
  QPushButton *btnPaste, *btnWembrel, *btnZIRU, *btnClose, *btnSavePNG, *btnSaveSVG, *btnCopyImage,
      *btnSaveSession;
  QWidget* loTop;
  QTableView* Grid1;
  TSplitter* spMemo;
  QPlainTextEdit* memoSummary;
  TSplitter* spTop;
  TStackPanel* loLeft;
  QScrollArea* loLeftScroll;
  QFrame* Panel1;
  QWidget* loPlot;
  TChartImage* imPlot;
  TInputHolder* memoInput;  // the input text, never shown
  TStatusLabel* lbMessage;
  TSharedColorList* ccbShared;

  QWidget *loSize, *loYRange, *loFont, *loGroupGaps, *loSubgroupGaps, *loAxis, *loTick, *loGrid,
      *loErrorBar, *loOptions, *loColumnFill, *loSymbolLine, *loColumnLine, *loWideSwarms,
      *loPacking, *loMarksOverPoints, *loSymbolMinGap, *loNames, *loGroupCaptions, *loYTitle,
      *loXTitle, *loRepeats, *loScales;
  QLabel *lbSize, *lbSizeX, *lbYRange, *lbYRangeTo, *lbFont, *lbGroupGaps, *lbSubgroupGaps, *lbAxis,
      *lbTick, *lbErrorBar, *lbSymbolLine, *lbColumnLine, *lbWideSwarms, *lbPacking,
      *lbSymbolMinGap, *lbLegend, *lbGroupCaptions, *lbYTitle, *lbXTitle, *lbColorBy, *lbYScale,
      *lbTickLabels, *lbXScale;
  TEditBox *edWidth, *edHeight, *edLowY, *edHighY, *edYSteps;
  TEditBox *edGroupCaptions, *edYTitle, *edXTitle;
  QPushButton *btnAutoSize, *btnDecreaseWidth, *btnIncreaseWidth, *btnAuoRange, *btnDecreaseSteps,
      *btnIncreaseSteps;
  QComboBox *cbFont, *cbErrorBar, *cbWideSwarms, *cbPacking, *cbLegend, *cbColorBy, *cbPValueLabel,
      *cbYScale, *cbTickLabels, *cbXScale;
  TTrackBar *tbFontSize, *tbGroupGaps, *tbSubgroupGaps, *tbAxisLine, *tbTickLine, *tbGridLine,
      *tbErrorBarLine, *tbSymbolLine, *tbColumnLine, *tbSymbolMinGap;
  TColorBox *ccbAxis, *ccbTick, *ccbGrid, *ccbColumnFill;
  QCheckBox *cbXAxis, *cbDrawGrid, *cbShowColumn, *cbShowAllPoints, *cbShowMidlines, *cbSameSize,
      *cbBlackColumnLine, *cbBlackErrorBars, *cbFillBackground, *cbColumnFill, *cbMarksOverPoints,
      *cbShowNames, *cbShowRepeatMeans, *cbRepeatTests, *cbPairedRepeats, *cbShowPValues;
  std::array<QWidget*, StyleCount> loSubgroup{};
  std::array<TClickLabel*, StyleCount> lbSubgroup{};
  std::array<QComboBox*, StyleCount> cbSubgroup{};
  std::array<TColorBox*, StyleCount> ccbSubgroup{};
  std::array<TTrackBar*, StyleCount> tbSubgroup{};
  // Every track bar by its entry in the panel's table.
  std::array<TTrackBar*, BarCount> Bars{};

  // The widget of each row of the settings vocabulary (SettingTable()), in its order; the
  // row label for a row's hidden mark, which the panel model alone keeps.
  std::vector<QWidget*> SettingWidgets;
};

class TForm1 : public QWidget, private TFormControls {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // ---- update lock ----
  void LockUpdates();
  void UnlockUpdates(bool redraw);
  int UpdateLock() const { return FUpdateLock; }

  // ---- settings and drawing ----
  bool ReadSettings(TPlotSettings& settings);
  void DrawPlot();
  void FitWindowHeight();
  // The free area of the window's screen; tests give one for every window through the hook.
  QRect ScreenArea() const;
  static std::function<QRect()> ScreenAreaHook;

  // ---- data ----
  void DataChanged();
  void memoInputChange();
  void memoInputChangeTracking();
  void btnPasteClick();
  QString GetClipboardText() const;
  void Grid1GetValue(int column, int row, QVariant& value) const;

  // ---- handlers of the settings panel ----
  void drawSettingsChange();
  // A control whose vocabulary row names the rule its change runs.
  void settingChange(const char* name);
  void edSettingsChange();
  void tbSettingsChange(TTrackBar* sender);
  // A bar being dragged reads its value at once but draws only once the events that queued
  // up meanwhile are handled, so the chart follows the latest value, never a backlog.
  void tbSettingsTracking();
  void cbFontChange();
  void tbFontSizeChange();
  void cbSameSizeChange();
  void btnCloseClick();
  // The buttons of the command bar and the settings panel that set several controls.
  void ButtonClick(TButton button);
  // A double click on a subgroup row's label (row 0..5).
  void ToggleSubgroup(int row);
  // A mouse press on a colour box: the right button opens the shared list of named colours.
  void ccbMouseDown(TColorBox* box, Qt::MouseButton button);
  // An item of the shared list was picked / the list closed without a pick.
  void ccbSharedChange();
  void ccbSharedExit();
  // A right press on the open list, at a point of the screen.
  void ccbSharedRightPressed(QPoint globalPosition);
  TColorBox* SharedColorTarget() const { return FSharedTarget; }
  // A click on the panel's background.
  void loLeftClick();
  // A click on the chart at a point of imPlot: the Y value there goes to the status label.
  void imPlotClick(QPoint position);
  void spTopMouseUp();

  // ---- getting the chart out (ui/form_export.cpp) ----
  // The save flow: propose a name for the button's type, ask the dialog, write the format the
  // confirmed name's extension asks for, then remember its folder and name for the next save.
  // The session filter index asks in a dialog of its own title ("Save session"), and a name of
  // no known type is written as a session there.
  void SaveImage(int filterIndex);
  void btnSaveSVGClick();
  void btnSavePNGClick();
  void btnSaveSessionClick();
  // The chart on the clipboard as PNG (as shown), SVG and a double-size bitmap on white.
  void btnCopyImageClick();
  // What the save dialog is asked; it answers the confirmed file name, or nothing.
  struct TSaveRequest {
    QString Folder;
    QString FileName;
    int FilterIndex = 1;
    QString Title;
  };
  // Tests answer the dialog here; without it the desktop's save dialog is shown.
  std::function<QString(const TSaveRequest&)> SaveDialogHook;
  // A question with its buttons; the answer is the button's text, or the last button's when
  // the box is closed. Tests answer here; otherwise a message box.
  QString Ask(const QString& question, const QStringList& buttons, int defaultButton = 0);
  std::function<QString(const QString&, const QStringList&)> AskHook;
  // Whether data or controls differ from what was last saved or opened (or shown at start).
  bool HasUnsavedWork();
  QString SaveFolder() const { return FSaveFolder; }
  QString SaveFileName() const { return FSaveFileName; }
  // The resolution of PNG, TIFF and JPEG files, chosen in the save dialog and kept for the
  // rest of the run like its folder and name; a test answering the dialog sets it here.
  int SaveDpi() const { return FSaveDpi; }
  void SetSaveDpi(int dpi) { FSaveDpi = dpi; }

  // ---- opening data (ui/form_open.cpp) ----
  // A data file (TAB-separated text, or CSV by its extension) taken as if pasted; the title
  // then names the file. A file that cannot be read leaves the data and says why.
  void OpenDataFile(const QString& fileName);
  // Ctrl+O and the grid's "Open data file…": the file dialog, then OpenDataFile.
  void OpenDataFileClick();
  // New input text, as "Paste data" takes it: hidden marks cleared, then the data pipeline.
  void TakeInputText(const QString& text);
  // Tests answer the open dialog here; without it the desktop's dialog is shown.
  std::function<QString()> OpenDialogHook;
  // The file the open dialog gives, in the last folder opened from (else the save folder);
  // empty when cancelled.
  QString AskFileToOpen(const QString& caption, const QString& filter);

  // ---- sessions and undo (ui/form_session.cpp) ----
  // The input text and every control, as a session file keeps them.
  TSession CurrentSession();
  // Data, grid, summary, every control and the chart as the session holds them; one redraw.
  void RestoreSession(const TSession& session);
  // Ctrl+Shift+O: a session file by the open dialog.
  void OpenSessionClick();
  // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: one user action back or forth.
  void Undo();
  void Redo();
  int UndoSteps() const { return FUndoAt; }
  int RedoSteps() const { return static_cast<int>(FUndo.size()) - 1 - FUndoAt; }

  const TPlotSettings& Settings() const { return FModel.Settings; }
  const TPanel& Panel() const { return FModel.Panel; }
  const TGroupDataSets& Data() const { return FData; }
  TFormatSettings Format() const { return FContext.Format; }
  const TLayoutContext& LayoutContext() const { return FContext; }
  int32_t LabelAllowance() const { return FModel.Panel.LabelAllowance; }
  const QImage& Bitmap() const { return FBitmap; }
  // How often the chart was drawn: one user action draws it at most once.
  int DrawCount() const { return FDrawCount; }
  const TPackCache& PackCache() const { return FPackCache; }

  // The hidden mark of a subgroup row (0..5), kept by the panel model alone; no rule runs.
  void SetHiddenMark(int row, bool hidden);

  const TFormControls& Controls() const { return *this; }

 private:
  void BuildCommandBar();
  void BuildDataArea();
  void BuildSettingsPanel();
  void WireEvents();
  void FormCreate();
  // Runs a handler so that no exception reaches Qt's event loop: the reason goes to lbMessage.
  void Guarded(const std::function<void()>& handler);
  // One rule of the panel model: capture the controls, call the rule, show what it changed
  // under the update lock, then its message and, when asked, one redraw.
  void RunRule(const std::function<TRuleResult(TPanelModel&, const TPanelEnv&)>& rule);
  void RebuildGrid();
  // Parses the input holder's text and shows what depends on the data alone: the status notice
  // of left-out rows, the summary, the subgroup rows and the window height.
  void ShowDataViews();
  // The summary of FData, with the tests over repeats when their controls ask for them.
  void ShowSummary();
  std::pair<bool, bool> SummaryTests() const;  // RepeatTests and PairedRepeats as last read
  // FData from the input text; a text already parsed with the current separator is not
  // parsed again (a new text raises two handlers that both need the data).
  void ParseInput();
  // Reads the preferences store (nothing depends on it) and sets the save dialog's folder.
  void ReadPreferences();
  void BuildShortcuts();
  void BuildOpenActions();
  void BuildSessionActions();
  // After a drawing caused by the user: a new undo step when data or controls differ from the
  // last step (a dragged bar counts once, when it is let go).
  void RecordUndoStep();
  void ShowUndoStep(int at);
  void showEvent(QShowEvent* event) override;
  // With unsaved work: "Save the session before closing?" (Save / Discard / Cancel).
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  QString RunSaveDialog(const TSaveRequest& request);
  // The window's title for the file the data came from (none: pasted or the sample). The
  // title and the status line belong to the undo step the action left.
  void SetDocumentTitle(const QString& fileName);
  // What was just saved or opened is the state that closing compares with.
  void MarkSaved();
  void ReportSaveError(const QString& message);
  // Accessible names and descriptions of every control of the panel.
  void NameControls();

  TGroupDataSets FData;
  TPanelModel FModel;      // the panel's values and the settings last read from it
  QString FDrawingNotice;  // the last note about what the chart could not draw as set
  std::pair<bool, bool> FSummaryTests{false, false};  // what the summary shows, SummaryTests()
  int32_t FUpdateLock = 0;
  uint64_t FParsedRevision = UINT64_MAX;  // the input text FData was parsed from
  char FParsedSeparator = 0;              // and with which decimal separator
  std::unique_ptr<QtTextMeasurer> FMeasurer;
  TLayoutContext FContext;  // its Format is the user's number format, the window's only copy
  TPackCache FPackCache;    // packed symbols reused by redraws that cannot move them
  QImage FBitmap;
  // The plot area's top and bottom and the picture's height in the last drawing.
  double FPlotTop = 0, FPlotBottom = 0, FPictureHeight = 0;
  int FDrawCount = 0;
  bool FDrawLater = false;    // a bar is being dragged: draw once the queued events are handled
  bool FDrawPending = false;  // such a draw is on its way
  // The status line shows a message of the step that draws next, which the drawing's notice
  // must not replace.
  bool FStepMessage = false;
  TGridModel* FGridModel = nullptr;
  QString FSaveFolder;              // where the save dialog opens
  QString FSaveFileName;            // the name it holds, without folder
  int FSaveDpi = DefaultRasterDpi;  // the raster files' resolution it offers
  QString FOpenFolder;              // where the open dialog opens
  // The text read from the CSV file opened last and where its rows lie in the file.
  struct TInputLines {
    QString Text;
    TCsvLines Lines;
  } FInputLines;
  bool FPlaced = false;  // placed on its screen at the first show
  // Undo steps share their input texts (QString is shared on copy): a step costs the panel's
  // values, not the data.
  struct TUndoStep {
    QString Input;
    TFormatSettings Format{};
    TPanel Panel;
    QString Status, Title;  // shown again with the state
    bool SameState(const TUndoStep& other) const;
  };
  TUndoStep CurrentStep();
  TUndoStep FSaved;  // the state last saved or opened
  std::vector<TUndoStep> FUndo;
  int FUndoAt = -1;                    // the step the window shows
  bool FRestoring = false;             // drawings of a restore are no user action
  TColorBox* FSharedTarget = nullptr;  // the colour box the shared list was opened for
};

// Takes the update lock for a scope. Leaving the scope by an exception releases it without
// redraw; Release(true) releases with redraw on the normal path.
class TUpdateLockGuard {
 public:
  explicit TUpdateLockGuard(TForm1& form) : form_(form) { form_.LockUpdates(); }
  ~TUpdateLockGuard() {
    if (!released_) form_.UnlockUpdates(false);
  }
  TUpdateLockGuard(const TUpdateLockGuard&) = delete;
  TUpdateLockGuard& operator=(const TUpdateLockGuard&) = delete;
  void Release(bool redraw) {
    released_ = true;
    form_.UnlockUpdates(redraw);
  }

 private:
  TForm1& form_;
  bool released_ = false;
};

}  // namespace pellmark
