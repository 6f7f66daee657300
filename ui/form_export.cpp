// The window's ways out for a chart: the save dialog, the clipboard, the keyboard shortcuts,
// and the preferences read at start.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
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
#include "render/pdf.h"
#include "render/raster.h"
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
  const qsizetype open = description.lastIndexOf('(');
  if (open >= 0) description.truncate(open);
  QString patterns = QString::fromStdString(filter.second);
  patterns.replace(';', ' ');
  return description.trimmed() + " (" + patterns + ")";
}

// The resolutions the save dialog offers for raster files: the screen's, double size (the
// default), and what journals ask for.
constexpr int OfferedDpis[] = {96, DefaultRasterDpi, 300, 600, 1200};

// A row below the file type in Qt's own file dialog: the resolution of PNG, TIFF and JPEG
// files, each with the pixels it gives for this chart; too many pixels cannot be chosen.
QComboBox* AddResolutionChoice(QFileDialog& dialog, const TPlotSettings& settings, int dpi) {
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
    const QSize size = RasterFileSize(settings, d);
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

QString TForm1::RunSaveDialog(const TSaveRequest& request) {
  if (SaveDialogHook) return SaveDialogHook(request);
  QFileDialog dialog(this, QStringLiteral("Save image"), request.Folder);
  // Qt's own dialog, which can hold the resolution choice.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("svg"));
  QStringList filters;
  for (const auto& f : SaveFilters()) filters << QtFilter(f);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.value(request.FilterIndex - 1));
  dialog.selectFile(request.FileName);
  QComboBox* resolution = AddResolutionChoice(dialog, FModel.Settings, FSaveDpi);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  if (resolution) FSaveDpi = resolution->currentData().toInt();
  return dialog.selectedFiles().constFirst();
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
  const QString confirmed = RunSaveDialog({FSaveFolder, FSaveFileName, filterIndex});
  if (confirmed.isEmpty()) return;
  std::string name = confirmed.toStdString();
  const TImageFormat format = FormatForFileName(name);
  try {
    switch (format) {
      case TImageFormat::Png:
      case TImageFormat::Tiff:
        SaveRasterFile(FData, FModel.Settings, QString::fromStdString(name), false, -1, FContext,
                       FSaveDpi);
        break;
      case TImageFormat::Jpeg:
        SaveRasterFile(FData, FModel.Settings, QString::fromStdString(name), true, 90, FContext,
                       FSaveDpi);
        break;
      case TImageFormat::Pdf: {
        QStringList notices;
        for (const std::string& notice : SavePdfFile(FData, FModel.Settings, name, FContext))
          notices << QString::fromStdString(notice);
        if (!notices.isEmpty()) lbMessage->setText(notices.join(' '));
        break;
      }
      case TImageFormat::Svg:
        SaveSvgFile(FData, FModel.Settings, name, FContext);
        break;
      case TImageFormat::Session:
        WriteFileAtomically(name, WriteSession(CurrentSession()));
        break;
    }
  } catch (const std::exception& e) {
    // The dialog's folder and name stay as they were.
    ReportSaveError(QString::fromUtf8(e.what()));
    return;
  }
  const QString folder = QString::fromStdString(FolderPartOf(name));
  if (!folder.isEmpty()) FSaveFolder = folder;
  FSaveFileName = QString::fromStdString(NamePartOf(name));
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
