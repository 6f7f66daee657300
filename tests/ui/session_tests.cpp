// Sessions in the window: saved and opened again to the same controls and the same chart;
// broken files refused; undo and redo through a sequence of user actions.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <sstream>

#include "core/files/svg.h"
#include "core/panel/settings_by_name.h"
#include "ui/form_main.h"

using namespace pellmark;

namespace {

std::string Svg(const TForm1& f) {
  std::ostringstream out;
  WriteSvgDocument(f.Data(), f.Settings(), out, f.LayoutContext());
  return out.str();
}

void Paste(TForm1& f, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  f.Controls().btnPaste->click();
}

const QString Data4 =
    "Ctrl\tDrug\tCtrl\tDrug\n1.5\t3\t2\t4.25\n2\t3.5\t2.5\t5\n\t\t\t\n1\t4\t3\t4.5\n";

}  // namespace

class SessionTests : public QObject {
  Q_OBJECT

 private slots:
  // Every session file a version of Pellmark wrote opens in the window to the figure that
  // version drew, byte for byte.
  void everyVersionOpensToItsFigure() {
    const QDir dir(QStringLiteral(PELLMARK_TEST_DATA_DIR "/sessions"));
    const QStringList files = dir.entryList({QStringLiteral("v*_*.pellmark")}, QDir::Files);
    QVERIFY(files.size() >= 6);
    for (const QString& name : files) {
      TForm1 f;
      f.OpenDataFile(dir.filePath(name));
      QFile svg(dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".svg")));
      QVERIFY(svg.open(QIODevice::ReadOnly));
      QCOMPARE(QByteArray::fromStdString(Svg(f)), svg.readAll());
    }
  }

  void roundTrip_data() {
    QTest::addColumn<int>("state");
    const char* names[] = {"start", "paste", "preset", "hidden row", "controls"};
    for (int i = 0; i < 5; ++i) QTest::newRow(names[i]) << i;
  }

  // Saved through the save dialog and opened in a new window: every control, the data and the
  // chart are back.
  void roundTrip() {
    QFETCH(int, state);
    QTemporaryDir dir;
    TForm1 f;
    if (state >= 1) Paste(f, Data4);
    if (state >= 2) f.Controls().btnZIRU->click();
    if (state >= 3) emit f.Controls().lbSubgroup[1]->DoubleClicked();
    if (state >= 4) {
      f.Controls().cbDrawGrid->setChecked(true);
      f.Controls().tbAxisLine->SetValue(3);
      f.Controls().edLowY->SetText("-1");
      f.Controls().cbErrorBar->setCurrentIndex(2);
    }
    const QString file = dir.filePath("figure.pellmark");
    f.SaveDialogHook = [&](const TForm1::TSaveRequest&) { return file; };
    f.Controls().btnSaveSVG->click();
    QVERIFY(QFile::exists(file));
    QCOMPARE(f.SaveFileName(), QString("figure.pellmark"));

    TForm1 g;
    g.OpenDataFile(file);
    QCOMPARE(g.windowTitle(), QString("Pellmark, 0.1 beta - figure.pellmark"));
    QVERIFY(g.Panel() == f.Panel());
    QVERIFY(g.Settings() == f.Settings());
    QCOMPARE(Svg(g), Svg(f));
    QCOMPARE(g.Controls().memoSummary->toPlainText(), f.Controls().memoSummary->toPlainText());
    // `pellmark render FILE.pellmark` builds its settings the same way.
    const TSession session = g.CurrentSession();
    QVERIFY(BuildSessionModel(session.Panel, g.Data(), {}, g.LayoutContext()).Settings ==
            g.Settings());
  }

  // Data files in the encodings spreadsheets write keep their names; the status line says
  // which encoding was assumed, and names a left-out CSV row by its line in the file.
  void dataFilesInOtherEncodings() {
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
      QFile out(dir.filePath(name));
      out.open(QIODevice::WriteOnly);
      out.write(bytes);
      return dir.filePath(name);
    };
    const QString grosse = QString::fromUtf8(
        "Gr\xC3\xB6\xC3\x9F"
        "e \xC2\xB5m");
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : grosse + "\tB\r\n1\t2\r\n3\t4\r\n") {
      utf16.append(static_cast<char>(c.unicode() & 0xFF));
      utf16.append(static_cast<char>(c.unicode() >> 8));
    }
    const struct {
      QString file;
      QString notice;
    } cases[] = {
        {write("unicode.txt", utf16), "unicode.txt: read as UTF-16 LE text"},
        {write("latin.txt", QByteArray("Gr\xF6\xDF"
                                       "e \xB5m\tB\n1\t2\n")),
         "latin.txt: not UTF-8 text, read as Windows-1252 (Latin-1)"},
    };
    for (const auto& c : cases) {
      TForm1 f;
      f.OpenDataFile(c.file);
      QCOMPARE(f.Data().Subgroups.size(), size_t{2});
      QCOMPARE(QString::fromStdString(f.Data().Subgroups[0].Name), grosse);
      QCOMPARE(f.Controls().lbMessage->text(), c.notice);
    }
    TForm1 f;
    f.OpenDataFile(write("multi.csv", "A,B\n\"1\n\",2\nn.d.,3\n4,\"open\n"));
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("multi.csv: the quote opened in line 5 is never closed: its field ends with "
                     "that line. 2 rows with text among the numbers were left out (first: row 4, "
                     "\"n.d.\")"));
    QCOMPARE(f.Data().Subgroups[0].PointCount, 1);
  }

  // A broken or newer file changes nothing and says why.
  void brokenFilesAreRefused() {
    QTemporaryDir dir;
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    Paste(f, Data4);
    const TPlotSettings before = f.Settings();
    const std::pair<const char*, const char*> files[] = {
        {"{\"format\": \"pellmark-session\", \"version\": 7}", "newer Pellmark"},
        {"{\"format\": \"pellmark-session\", \"ver", "broken session"},
        {"Ctrl\tDrug\n1\t2\n", "broken session"},
    };
    for (const auto& [content, message] : files) {
      QFile out(dir.filePath("bad.pellmark"));
      QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
      out.write(content);
      out.close();
      f.OpenDialogHook = [&] { return dir.filePath("bad.pellmark"); };
      QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
      QVERIFY2(f.Controls().lbMessage->text().contains(message),
               qPrintable(f.Controls().lbMessage->text()));
      QVERIFY(f.Settings() == before);
    }
  }

  // Each user action is one step back; a paste in the middle is one too; a new action after
  // undoing ends the redo branch.
  void undoAndRedo() {
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QCOMPARE(f.UndoSteps(), 0);
    std::vector<TPanel> panels{f.Panel()};
    std::vector<std::string> inputs{f.Controls().memoInput->Text().toStdString()};
    auto step = [&] {
      panels.push_back(f.Panel());
      inputs.push_back(f.Controls().memoInput->Text().toStdString());
    };
    f.Controls().cbDrawGrid->setChecked(true);
    step();
    Paste(f, Data4);
    step();
    f.Controls().btnWembrel->click();
    step();
    f.Controls().tbAxisLine->SetValue(3);  // with the tick width following it: one step
    step();
    QCOMPARE(f.UndoSteps(), 4);
    for (int i = 3; i >= 0; --i) {
      QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
      QVERIFY2(f.Panel() == panels[static_cast<size_t>(i)], qPrintable(QString::number(i)));
      QCOMPARE(f.Controls().memoInput->Text().toStdString(), inputs[static_cast<size_t>(i)]);
    }
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);  // nothing before the start
    QVERIFY(f.Panel() == panels[0]);
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(f.Panel() == panels[2]);
    QCOMPARE(f.Data().Subgroups.size(), size_t{4});
    QCOMPARE(f.RedoSteps(), 2);
    f.Controls().cbShowMidlines->setChecked(true);  // a new action: no redo any more
    QCOMPARE(f.RedoSteps(), 0);
    QCOMPARE(f.UndoSteps(), 3);
  }

  // A bar dragged through several values is one step, recorded when it is let go.
  void dragIsOneStep() {
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const TPanel before = f.Panel();
    const int steps = f.UndoSteps();
    f.Controls().tbGroupGaps->setSliderDown(true);
    for (int v = f.Controls().tbGroupGaps->value() + 1, n = 0; n < 5; ++v, ++n)
      f.Controls().tbGroupGaps->setValue(v);
    QCOMPARE(f.UndoSteps(), steps);
    f.Controls().tbGroupGaps->setSliderDown(false);
    QTRY_COMPARE(f.UndoSteps(), steps + 1);
    QVERIFY(!(f.Panel() == before));
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(f.Panel() == before);
  }

  // The status line and the title go back and forth with the state they were shown with.
  void undoRestoresStatusAndTitle() {
    QTemporaryDir dir;
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QString title = f.windowTitle();
    const QString hidden = "Subgroup is hidden. Double click again to show it.";
    f.Controls().tbGroupGaps->SetValue(0.4);
    QCOMPARE(f.Controls().lbMessage->text(), QString("Gap between groups = 40%"));
    emit f.Controls().lbSubgroup[1]->DoubleClicked();
    QCOMPARE(f.Controls().lbMessage->text(), hidden);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.Panel().Rows[1].Hidden);
    QCOMPARE(f.Controls().lbMessage->text(), QString("Gap between groups = 40%"));
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.Controls().lbMessage->text(), hidden);

    // A session opened, then undone: the title no longer names it.
    const QString file = dir.filePath("figure.pellmark");
    f.SaveDialogHook = [&](const TForm1::TSaveRequest&) { return file; };
    f.Controls().cbDrawGrid->setChecked(true);
    f.Controls().btnSaveSession->click();
    QCOMPARE(f.Controls().lbMessage->text(), QString("Saved figure.pellmark"));
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.Controls().cbDrawGrid->isChecked());
    f.OpenDataFile(file);
    QCOMPARE(f.windowTitle(), title + " - figure.pellmark");
    QVERIFY(f.Controls().cbDrawGrid->isChecked());
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!f.Controls().cbDrawGrid->isChecked());
    QCOMPARE(f.windowTitle(), title);
    QTest::keyClick(&f, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(f.windowTitle(), title + " - figure.pellmark");
    // A paste names no file; undoing it names the session's again.
    Paste(f, Data4);
    QCOMPARE(f.windowTitle(), title);
    QTest::keyClick(&f, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.windowTitle(), title + " - figure.pellmark");
  }

  void undoKeepsAtMostAHundredSteps() {
    TForm1 f;
    for (int i = 0; i < 130; ++i)
      f.Controls().cbDrawGrid->setChecked(!f.Controls().cbDrawGrid->isChecked());
    QCOMPARE(f.UndoSteps(), 100);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TForm1::ScreenAreaHook = [] { return QRect(0, 0, 1920, 1400); };
  SessionTests t;
  return QTest::qExec(&t, argc, argv);
}

#include "session_tests.moc"
