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

#include "core/files/open_input.h"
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
  const QString shown = QFileInfo(fileName).fileName();
  // A file opened into a window with nothing unsaved leaves nothing unsaved.
  const bool wasSaved = !HasUnsavedWork();
  // Read whole first: a file that cannot be read, or a broken or newer session, changes
  // nothing and says why.
  TOpenedInput in = OpenInputFile(QFile::encodeName(fileName).toStdString(), FContext.Format,
                                  shown.toStdString());
  FOpenFolder = QFileInfo(fileName).absolutePath();
  if (in.Panel) {
    RestoreSession(TSession{std::move(in.Text), in.Format, std::move(*in.Panel)});
    SetDocumentTitle(shown);
    MarkSaved();
    return;
  }
  const QString text = QString::fromUtf8(in.Text.data(), static_cast<qsizetype>(in.Text.size()));
  // A CSV row may span lines of the file: the rows left out are named by the file's lines.
  FInputLines = {text, in.Lines};
  TakeInputText(text);
  // How the file was read (not UTF-8, a quote never closed) goes before the parse's notice.
  if (!in.Notice.empty()) {
    const std::string report = ParseReportMessage(FData.Report);
    lbMessage->setText(
        QString::fromStdString(report.empty() ? in.Notice : in.Notice + ". " + report));
  }
  // After the notice: title and status line go with this state into undo.
  SetDocumentTitle(shown);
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
