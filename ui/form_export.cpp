// The window's ways out for a chart: the save dialog, the clipboard, the keyboard shortcuts,
// and the preferences read at start.
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>
#include <sstream>
#include <string>

#include "core/files/atomic_file.h"
#include "core/files/save_names.h"
#include "core/files/session.h"
#include "core/files/svg.h"
#include "render/raster.h"
#include "render/save_chart.h"
#include "ui/clipboard.h"
#include "ui/form_main.h"
#include "ui/preferences.h"

namespace pellmark {

namespace {

// The user's Downloads folder, or Documents, or home, whichever exists first.
QString InitialSaveFolder() {
  for (auto location : {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
    const QString folder = QStandardPaths::writableLocation(location);
    if (!folder.isEmpty() && QDir(folder).exists()) return folder;
  }
  return QDir::homePath();
}

// Qt reads the patterns of a filter separated by blanks; the shown text keeps its own form.
QString QtFilter(const std::pair<std::string, std::string>& filter) {
  QString description = QString::fromStdString(filter.first);
  const qsizetype open = description.lastIndexOf(QLatin1Char('('));
  if (open >= 0) description.truncate(open);
  QString patterns = QString::fromStdString(filter.second);
  patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
  return description.trimmed() + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

// The resolutions the save dialog offers for raster files: the screen's, double size (the
// default), and what journals ask for.
constexpr int OfferedDpis[] = {96, DefaultRasterDpi, 300, 600, 1200};

// A row below the file type in Qt's own file dialog: the resolution of PNG, TIFF and JPEG
// files, each with the pixels it gives for this chart; too many pixels cannot be chosen.
QComboBox* AddResolutionChoice(QFileDialog& dialog, const TGroupDataSets& data,
                               const TPlotSettings& settings, const TLayoutContext& ctx, int dpi) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  if (!grid) return nullptr;
  auto* label = new QLabel(QStringLiteral("Resolution of PNG, TIFF and JPEG files:"), &dialog);
  auto* combo = new QComboBox(&dialog);
  combo->setObjectName(QStringLiteral("cbResolution"));
  label->setBuddy(combo);
  std::vector<int> dpis(std::begin(OfferedDpis), std::end(OfferedDpis));
  if (std::find(dpis.begin(), dpis.end(), dpi) == dpis.end()) {
    dpis.push_back(dpi);
    std::sort(dpis.begin(), dpis.end());
  }
  auto* model = qobject_cast<QStandardItemModel*>(combo->model());
  for (int d : dpis) {
    const QSize size = RasterFileSize(data, settings, ctx, d);
    QString text = d == DefaultRasterDpi ? QStringLiteral("%1 dpi, double size").arg(d)
                                         : QStringLiteral("%1 dpi").arg(d);
    text += QStringLiteral(" (%1 × %2 pixels)").arg(size.width()).arg(size.height());
    combo->addItem(text, d);
    if (static_cast<long long>(size.width()) * size.height() > MaxRasterPixels && model)
      model->item(combo->count() - 1)->setEnabled(false);
  }
  combo->setCurrentIndex(combo->findData(dpi));
  const int row = grid->rowCount();
  grid->addWidget(label, row, 0);
  grid->addWidget(combo, row, 1);
  return combo;
}

}  // namespace

void TForm1::ReadPreferences() {
  {
    TPrefFile prefs(QStringLiteral("Velquor\\Pell Mark"));
    prefs.OpenSection(QStringLiteral("Settings"));
    QString first;
    prefs.ReadString(QStringLiteral("First"), first);  // read as always; nothing depends on it
  }
  FSaveFolder = InitialSaveFolder();
}

void TForm1::BuildShortcuts() {
  // Ctrl+C and Ctrl+V keep their text meaning while an edit has the focus.
  auto outsideEdits = [this](void (TForm1::*handler)()) {
    return [this, handler] {
      QWidget* focus = QApplication::focusWidget();
      if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus)) return;
      Guarded([this, handler] { (this->*handler)(); });
    };
  };
  auto always = [this](void (TForm1::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_V), outsideEdits(&TForm1::btnPasteClick)},
      {QKeySequence(Qt::CTRL | Qt::Key_C), outsideEdits(&TForm1::btnCopyImageClick)},
      {QKeySequence(Qt::CTRL | Qt::Key_S), always(&TForm1::btnSaveSVGClick)},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), always(&TForm1::btnSavePNGClick)},
      {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), always(&TForm1::btnSaveSessionClick)},
      {QKeySequence(Qt::CTRL | Qt::Key_W), always(&TForm1::btnCloseClick)},
      {QKeySequence(Qt::CTRL | Qt::Key_Q), always(&TForm1::btnCloseClick)},
  };
  for (const auto& [key, handler] : keys) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, handler);
  }
}

void TForm1::btnSaveSVGClick() { SaveImage(SvgFilterIndex); }
void TForm1::btnSavePNGClick() { SaveImage(PngFilterIndex); }
void TForm1::btnSaveSessionClick() { SaveImage(SessionFilterIndex); }

QString TForm1::RunSaveDialog(const TSaveRequest& request) {
  if (SaveDialogHook) return SaveDialogHook(request);
  QFileDialog dialog(this, request.Title, request.Folder);
  // Qt's own dialog, which can hold the resolution choice.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // No default suffix and no question here: the extension comes from the selected file type
  // below, and the question is about the file then written (SaveImage).
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // The session dialog offers sessions and all files; the image dialog every type.
  QList<int> shown;
  for (int i = 1; i <= static_cast<int>(SaveFilters().size()); ++i)
    if (request.FilterIndex != SessionFilterIndex || i >= SessionFilterIndex) shown << i;
  QStringList filters;
  for (int i : shown) filters << QtFilter(SaveFilters()[static_cast<size_t>(i - 1)]);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(static_cast<int>(shown.indexOf(request.FilterIndex))));
  dialog.selectFile(request.FileName);
  // A session has no pixels: no resolution to choose.
  QComboBox* resolution =
      request.FilterIndex == SessionFilterIndex
          ? nullptr
          : AddResolutionChoice(dialog, FData, FModel.Settings, FContext, FSaveDpi);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (resolution) FSaveDpi = resolution->currentData().toInt();
  const int selected = shown.value(static_cast<int>(filters.indexOf(dialog.selectedNameFilter())),
                                   request.FilterIndex);
  return QString::fromStdString(WithTypeExtension(dialog.selectedFiles().constFirst().toStdString(),
                                                  selected, request.FilterIndex));
}

QString TForm1::Ask(const QString& question, const QStringList& buttons, int defaultButton) {
  if (AskHook) return AskHook(question, buttons);
  QMessageBox box(QMessageBox::Question, windowTitle(), question, QMessageBox::NoButton, this);
  box.setObjectName("QuestionBox");
  QList<QAbstractButton*> added;
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    const auto role = i == 0                    ? QMessageBox::AcceptRole
                      : i == buttons.size() - 1 ? QMessageBox::RejectRole
                                                : QMessageBox::DestructiveRole;
    added << box.addButton(buttons[i], role);
  }
  if (!added.isEmpty()) {
    box.setDefaultButton(qobject_cast<QPushButton*>(added.value(defaultButton)));
    box.setEscapeButton(added.constLast());
  }
  box.exec();
  const qsizetype clicked = added.indexOf(box.clickedButton());
  return clicked >= 0 ? buttons[clicked] : buttons.value(buttons.size() - 1);
}

void TForm1::closeEvent(QCloseEvent* event) {
  bool close = true;
  Guarded([this, &close] {
    if (!HasUnsavedWork()) return;
    const QString answer =
        Ask(QStringLiteral("Save the session before closing?"),
            {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")});
    if (answer == QStringLiteral("Save")) {
      SaveImage(SessionFilterIndex);
      close = !HasUnsavedWork();  // a cancelled or failed save keeps the window
    } else {
      close = answer == QStringLiteral("Discard");
    }
  });
  if (close)
    event->accept();
  else
    event->ignore();
}

void TForm1::ReportSaveError(const QString& message) {
  lbMessage->setText(message);
  // Not modal-blocking, so that the window (and a test) goes on; the box closes itself.
  auto* box = new QMessageBox(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
  box->setObjectName("SaveErrorBox");
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->open();
}

void TForm1::SaveImage(int filterIndex) {
  FSaveFileName =
      QString::fromStdString(ProposedFileName(FSaveFileName.toStdString(), filterIndex));
  const bool session = filterIndex == SessionFilterIndex;
  TSaveRequest request{FSaveFolder, FSaveFileName, filterIndex,
                       session ? QStringLiteral("Save session") : QStringLiteral("Save image")};
  std::string name;
  TImageFormat format = TImageFormat::Svg;
  for (;;) {
    const QString confirmed = RunSaveDialog(request);
    if (confirmed.isEmpty()) return;
    name = WithTypeExtension(confirmed.toStdString(), filterIndex, filterIndex);
    format = FormatForFileName(name, session ? TImageFormat::Session : TImageFormat::Svg);
    // The question names the file that is written, which may not be the name typed.
    const QFileInfo written(QString::fromStdString(name));
    if (!written.exists() || written.isDir() ||
        Ask(written.fileName() + QStringLiteral(" already exists.\nDo you want to replace it?"),
            {QStringLiteral("Replace"), QStringLiteral("Cancel")}, 1) == QStringLiteral("Replace"))
      break;
    // Not replaced: back to the dialog with the name as typed.
    request.Folder = QFileInfo(confirmed).absolutePath();
    request.FileName = QFileInfo(confirmed).fileName();
  }
  QStringList notices;  // of the PDF writer
  try {
    // The session is made only for a session file: it copies the input.
    const TSession state = format == TImageFormat::Session ? CurrentSession() : TSession{};
    TChartJob job{FData, FModel.Settings, FContext};
    job.Dpi = FSaveDpi;
    job.Session = &state;
    for (const std::string& notice : SaveChart(name, format, job))
      notices << QString::fromStdString(notice);
  } catch (const std::exception& e) {
    // The dialog's folder and name stay as they were.
    ReportSaveError(QString::fromUtf8(e.what()));
    return;
  }
  const QString folder = QString::fromStdString(FolderPrefixOf(name));
  if (!folder.isEmpty()) FSaveFolder = folder;
  FSaveFileName = QString::fromStdString(FileNameOf(name));
  // What was saved, and how the PDF had to draw its labels.
  notices.prepend(QStringLiteral("Saved ") + FSaveFileName);
  lbMessage->setText(notices.join(QStringLiteral(". ")));
  MarkSaved();
}

void TForm1::btnCopyImageClick() {
  if (FBitmap.isNull()) return;  // nothing drawn yet
  std::ostringstream svg;
  WriteSvgDocument(FData, FModel.Settings, svg, FContext);
  QImage large;
  DrawToBitmap(FData, FModel.Settings, large, 0xFFFFFFFFu, 2.0, LabelFontFactor, FContext);
  QImage shown = FBitmap;
  shown.setDevicePixelRatio(1);
  auto mime = ChartMimeData(shown, svg.str(), large);
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setMimeData(mime.release(), QClipboard::Clipboard);
}

}  // namespace pellmark
