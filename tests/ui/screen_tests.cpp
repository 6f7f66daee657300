// The window on screens of every height: never taller than the free area, and every row of the
// settings panel reachable by scrolling when it does not fit.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include "ui/form_main.h"

using namespace pellmark;

namespace {
int gAvailableHeight = 1400;

QString SixSlots() {
  QString text = "A\tB\tC\tD\tE\tF\tA\tB\tC\tD\tE\tF\n";
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 12; ++c) text += QString::number(r * 12 + c) + (c == 11 ? "\n" : "\t");
  }
  return text;
}
}  // namespace

class ScreenTests : public QObject {
  Q_OBJECT

 private slots:
  void fitsAndScrolls_data() {
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("sixRows");
    for (int h : {600, 728, 768, 900, 1400})
      for (bool six : {false, true})
        QTest::addRow("%d, %s", h, six ? "six rows" : "sample") << h << six;
  }

  void fitsAndScrolls() {
    QFETCH(int, available);
    QFETCH(bool, sixRows);
    gAvailableHeight = available;
    TForm1 f;
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    if (sixRows) {
      QGuiApplication::clipboard()->setText(SixSlots());
      f.Controls().btnPaste->click();
      QCOMPARE(f.Data().SlotCount, 6);
    }
    QApplication::processEvents();
    const int frame = std::max(0, f.frameGeometry().height() - f.geometry().height());
    QVERIFY2(f.height() + frame <= available,
             qPrintable(QString("%1 + %2 > %3").arg(f.height()).arg(frame).arg(available)));

    // The status line is in sight without scrolling: under the panel, not inside it.
    QScrollArea* scroll = f.Controls().loLeftScroll;
    QVERIFY(f.Controls().lbMessage->isVisible());
    QVERIFY(!scroll->isAncestorOf(f.Controls().lbMessage));
    const QRect status(f.Controls().lbMessage->mapTo(&f, QPoint(0, 0)),
                       f.Controls().lbMessage->size());
    QVERIFY2(
        f.rect().contains(status),
        qPrintable(QString("status at %1 in a window %2 high").arg(status.y()).arg(f.height())));
    QVERIFY(status.top() >= scroll->mapTo(&f, QPoint(0, scroll->height())).y());
    QVERIFY(status.width() >= f.width() - 16);
    // The last row can be brought into view.
    scroll->ensureWidgetVisible(f.Controls().loXTitle, 0, 0);
    QApplication::processEvents();
    const QRect inViewport(f.Controls().loXTitle->mapTo(scroll->viewport(), QPoint(0, 0)),
                           f.Controls().loXTitle->size());
    QVERIFY2(scroll->viewport()->rect().contains(inViewport), "the last row cannot be reached");
    // Where everything fits, nothing scrolls.
    if (available >= 1400) QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
  }

  void summaryDoesNotWrap() {
    TForm1 f;
    QCOMPARE(f.Controls().memoSummary->lineWrapMode(), QPlainTextEdit::NoWrap);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  TForm1::ScreenAreaHook = [] { return QRect(0, 0, 1366, gAvailableHeight); };
  ScreenTests t;
  return QTest::qExec(&t, argc, argv);
}

#include "screen_tests.moc"
