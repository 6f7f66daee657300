// Data reach the window by paste, by a file given on the command line, by a drop, or through
// the open dialog (Ctrl+O, the grid's context menu). All take the one reader of input files.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMimeData>
#include <QShortcut>
#include <QTableView>
#include <QUrl>

#include "core/data/input_reader.h"
#include "core/files/session.h"
#include "ui/form_main.h"

namespace pellmark {

void TForm1::BuildOpenActions() {
  setAcceptDrops(true);
  auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
  open->setContext(Qt::WindowShortcut);
  connect(open, &QShortcut::activated, this, [this] { Guarded([this] { OpenDataFileClick(); }); });

  // The grid shows the data, so it offers the ways to replace them.
  // The menu shows the window's shortcut; the action itself takes none, so Ctrl+O stays one.
  auto* openAction = new QAction(QStringLiteral("Open data file…\tCtrl+O"), Grid1);
  auto* pasteAction = new QAction(QStringLiteral("Paste data"), Grid1);
  connect(openAction, &QAction::triggered, this,
          [this] { Guarded([this] { OpenDataFileClick(); }); });
  connect(pasteAction, &QAction::triggered, this, [this] { Guarded([this] { btnPasteClick(); }); });
  Grid1->addAction(openAction);
  Grid1->addAction(pasteAction);
  Grid1->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TForm1::OpenDataFile(const QString& fileName) {
  const std::string name = QFile::encodeName(fileName).toStdString();
  // A file opened into a window with nothing unsaved leaves nothing unsaved.
  const bool wasSaved = !HasUnsavedWork();
  if (IsSessionFileName(name)) {
    // Read whole first: a broken or newer session changes nothing and says why.
    const TSession session = ReadSessionFile(name);
    RestoreSession(session);
    SetDocumentTitle(QFileInfo(fileName).fileName());
    FOpenFolder = QFileInfo(fileName).absolutePath();
    MarkSaved();
    return;
  }
  // Read first: a file that cannot be read changes nothing.
  const TDataInput in = ReadDataInput(name, FFormat);
  const QString text = QString::fromUtf8(in.Text.data(), static_cast<qsizetype>(in.Text.size()));
  // A CSV row may span lines of the file: the rows left out are named by the file's lines.
  FInputLines = {text, in.Lines};
  TakeInputText(text);
  FOpenFolder = QFileInfo(fileName).absolutePath();
  // How the file was read (not UTF-8, a quote never closed) goes before the parse's notice.
  if (const std::string notice = InputNotice(in, QFileInfo(fileName).fileName().toStdString());
      !notice.empty()) {
    const std::string report = ParseReportMessage(FData.Report);
    lbMessage->setText(QString::fromStdString(report.empty() ? notice : notice + ". " + report));
  }
  // After the notice: title and status line go with this state into undo.
  SetDocumentTitle(QFileInfo(fileName).fileName());
  if (wasSaved) MarkSaved();
}

QString TForm1::AskFileToOpen(const QString& caption, const QString& filter) {
  if (OpenDialogHook) return OpenDialogHook();
  return QFileDialog::getOpenFileName(this, caption,
                                      FOpenFolder.isEmpty() ? FSaveFolder : FOpenFolder, filter);
}

void TForm1::OpenDataFileClick() {
  const QString fileName = AskFileToOpen(
      QStringLiteral("Open data file"),
      QStringLiteral("Data files (*.tsv *.txt *.csv *.tab *.pellmark);;All files (*)"));
  if (!fileName.isEmpty()) OpenDataFile(fileName);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* mime = event->mimeData();
  if ((mime->hasUrls() && mime->urls().constFirst().isLocalFile()) || mime->hasText())
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  Guarded([this, mime] {
    if (mime->hasUrls() && mime->urls().constFirst().isLocalFile()) {
      OpenDataFile(mime->urls().constFirst().toLocalFile());
    } else if (mime->hasText()) {
      TakeInputText(mime->text());
      SetDocumentTitle(QString());
    }
  });
  event->acceptProposedAction();
}

}  // namespace pellmark
