// Session files in the window, and undo and redo of the user's actions: both come down to one
// restore of data and controls, drawn once.
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>

#include "core/data/input_reader.h"
#include "core/version.h"
#include "ui/form_main.h"
#include "ui/panel_binding.h"

namespace pellmark {

namespace {
constexpr size_t MaxUndoSteps = 100;
}

void TForm1::BuildSessionActions() {
  const std::pair<QKeySequence, void (TForm1::*)()> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &TForm1::OpenSessionClick},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm1::Undo},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &TForm1::Redo},
      {QKeySequence(Qt::CTRL | Qt::Key_Y), &TForm1::Redo},
  };
  for (const auto& [key, handler] : keys) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this,
            [this, h = handler] { Guarded([this, h] { (this->*h)(); }); });
  }
  // A drag of a bar is one step: it is recorded when the bar is let go, after its last change.
  for (TTrackBar* bar : Bars)
    connect(bar, &QSlider::sliderReleased, this,
            [this] { QTimer::singleShot(0, this, [this] { RecordUndoStep(); }); });
}

TSession TForm1::CurrentSession() {
  CapturePanel(*this, FModel.Panel);
  TSession s;
  s.Input = memoInput->Text().toStdString();
  s.Format = FContext.Format;
  s.Panel = FModel.Panel;
  return s;
}

void TForm1::RestoreSession(const TSession& session) {
  FContext.Format = session.Format;
  const QString text =
      QString::fromUtf8(session.Input.data(), static_cast<qsizetype>(session.Input.size()));
  // Without change events: the controls come from the session, not from the new-data steps.
  if (text != memoInput->Text()) memoInput->InitText(text);
  ShowDataViews();
  {
    TUpdateLockGuard lock(*this);
    FModel.Panel = session.Panel;
    ShowPanel(*this, FModel.Panel);
  }
  ReadSettings(FModel.Settings);
  RebuildGrid();
  DrawPlot();
}

void TForm1::OpenSessionClick() {
  const QString fileName =
      AskFileToOpen(QStringLiteral("Open session"),
                    QStringLiteral("Pellmark session (*.pellmark);;All files (*)"));
  if (!fileName.isEmpty()) OpenDataFile(fileName);
}

bool TForm1::TUndoStep::SameState(const TUndoStep& other) const {
  // Comparing the shared text first keeps a step cheap for large data.
  const bool sameInput = Input.isSharedWith(other.Input) || Input == other.Input;
  return sameInput && Panel == other.Panel &&
         Format.DecimalSeparator == other.Format.DecimalSeparator;
}

TForm1::TUndoStep TForm1::CurrentStep() {
  TUndoStep step;
  step.Input = memoInput->Text();
  step.Format = FContext.Format;
  step.Panel = FModel.Panel;
  step.Status = lbMessage->text();
  step.Title = windowTitle();
  return step;
}

void TForm1::RecordUndoStep() {
  if (FRestoring || FUpdateLock > 0) return;
  for (const TTrackBar* bar : Bars)
    if (bar && bar->isSliderDown()) return;
  TUndoStep step = CurrentStep();
  if (FUndoAt >= 0 && FUndo[static_cast<size_t>(FUndoAt)].SameState(step)) return;
  FUndo.resize(static_cast<size_t>(FUndoAt + 1));  // a new action ends the redo branch
  FUndo.push_back(std::move(step));
  if (FUndo.size() > MaxUndoSteps + 1) FUndo.erase(FUndo.begin());
  FUndoAt = static_cast<int>(FUndo.size()) - 1;
}

void TForm1::Undo() {
  if (FUndoAt <= 0) return;
  ShowUndoStep(FUndoAt - 1);
}

void TForm1::Redo() {
  if (FUndoAt + 1 >= static_cast<int>(FUndo.size())) return;
  ShowUndoStep(FUndoAt + 1);
}

void TForm1::ShowUndoStep(int at) {
  FUndoAt = at;
  const TUndoStep s = FUndo[static_cast<size_t>(at)];
  {
    FRestoring = true;
    struct TEnd {
      bool& Flag;
      ~TEnd() { Flag = false; }
    } end{FRestoring};
    RestoreSession(TSession{s.Input.toStdString(), s.Format, s.Panel});
  }
  // The texts as they were with this state: no "Subgroup is hidden" over a shown subgroup, no
  // session's name over data it did not hold.
  lbMessage->setText(s.Status);
  setWindowTitle(s.Title);
}

void TForm1::SetDocumentTitle(const QString& fileName) {
  const QString base = QString::fromUtf8(WindowTitle);
  setWindowTitle(fileName.isEmpty() ? base : base + QStringLiteral(" - ") + fileName);
  if (FUndoAt < 0) return;
  TUndoStep& step = FUndo[static_cast<size_t>(FUndoAt)];
  step.Status = lbMessage->text();
  step.Title = windowTitle();
}

void TForm1::MarkSaved() { FSaved = CurrentStep(); }

bool TForm1::HasUnsavedWork() {
  CapturePanel(*this, FModel.Panel);
  return !FSaved.SameState(CurrentStep());
}

}  // namespace pellmark
