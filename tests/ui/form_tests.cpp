// The main window on the offscreen platform: start-up, reading the panel, the update lock,
// pasting data and a decimal-comma locale.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QToolTip>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <sstream>

#include "core/chart/axis.h"
#include "core/chart/labels.h"
#include "core/chart/layout.h"
#include "core/files/svg.h"
#include "core/panel/panel_rules.h"
#include "core/panel/settings_by_name.h"
#include "ui/form_main.h"

using namespace pellmark;

namespace {

// Columns of values: cols columns, rows rows; value = row + column / 10. With a header of
// names (repeated over the columns), columns of the same name form groups.
QString Columns(int cols, int rows, const QStringList& names = {}) {
  QString text;
  for (int c = 0; c < cols && !names.isEmpty(); ++c)
    text += (c ? "\t" : "") + names[c % names.size()] + (c == cols - 1 ? "\n" : "");
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c) text += '\t';
      text += QString::number(r + c / 10.0);
    }
    text += '\n';
  }
  return text;
}

void Paste(TForm1& form, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  form.Controls().btnPaste->click();
}

// Types into an edit as a user does, without confirming.
void Type(TEditBox* edit, const QString& text) { edit->setText(text); }

QString HeaderText(const TForm1& form, int column) {
  return form.Controls()
      .Grid1->model()
      ->headerData(column, Qt::Horizontal, Qt::DisplayRole)
      .toString();
}

QString Cell(const TForm1& form, int row, int column) {
  return form.Controls().Grid1->model()->index(row, column).data().toString();
}

// The settings panel's last row ends exactly where the status label begins.
void CheckRowsMeetStatusLabel(TForm1& form) {
  QApplication::processEvents();
  const QWidget* last = form.Controls().loRepeats;
  QCOMPARE(last->mapTo(&form, QPoint(0, last->height())).y(),
           form.Controls().lbMessage->mapTo(&form, QPoint(0, 0)).y());
}

}  // namespace

// A fresh window, shown and exposed, for every test function of the classes below.
class WindowFixture : public QObject {
  Q_OBJECT

 protected:
  std::unique_ptr<TForm1> form;

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }
};

class FormTests : public WindowFixture {
  Q_OBJECT

 private slots:
  void startShowsSample() {
    TForm1& f = *form;
    QCOMPARE(f.windowTitle(), QString("Pellmark, 0.1 beta"));
    QCOMPARE(f.Controls().edLowY->text(), QString("-80"));
    QCOMPARE(f.Controls().edHighY->text(), QString("80"));
    QCOMPARE(f.Controls().edYSteps->text(), QString("40"));
    QCOMPARE(f.Controls().edHeight->text(), QString("800"));
    int32_t allowance = 0;
    QCOMPARE(f.Controls().edWidth->text(),
             QString::number(DefaultWidth(f.Settings(), f.Data(), f.LayoutContext(), allowance)));
    QCOMPARE(f.Settings().Width, f.Controls().edWidth->text().toInt());
    QCOMPARE(f.Data().SlotCount, 2);

    QVERIFY(f.Controls().loSubgroup[0]->isVisible());
    QVERIFY(f.Controls().loSubgroup[1]->isVisible());
    for (size_t i = 2; i < 6; ++i) QVERIFY(!f.Controls().loSubgroup[i]->isVisible());
    QVERIFY(f.Controls().cbShowAllPoints->isVisible());
    QVERIFY(!f.Controls().cbShowColumn->isVisible());
    // The input holder is no widget: nothing of it can be shown.
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("memoInput")));
    CheckRowsMeetStatusLabel(f);

    // The chart of the sample is drawn at the chart's size.
    QVERIFY(!f.Bitmap().isNull());
    QCOMPARE(f.Bitmap().width(),
             static_cast<int>(std::nearbyint(f.Settings().Width * f.LayoutContext().ScreenScale)));
    QCOMPARE(f.Bitmap().pixel(0, 0), 0u);  // transparent where nothing is drawn
    QCOMPARE(f.Controls().Grid1->model()->columnCount(), 6);
    QCOMPARE(HeaderText(f, 1), QString("Centrosome"));
    QVERIFY(f.Controls().memoSummary->toPlainText().startsWith("Groups: 6\n"));
  }

  // Typed text is taken on Enter, never keystroke by keystroke.
  // `pellmark render` builds its settings without a window; both must draw the same chart.
  void sameSettingsAsCommandLine() {
    QCOMPARE(form->Settings(), BuildRenderSettings(form->Data(), {}, form->LayoutContext()));
    Paste(*form, Columns(7, 12, {"A", "B", "C"}));
    QCOMPARE(form->Settings(), BuildRenderSettings(form->Data(), {}, form->LayoutContext()));
  }

  void editConfirmsOnEnter() {
    TForm1& f = *form;
    f.Controls().edWidth->setFocus();
    f.Controls().edWidth->selectAll();
    QTest::keyClicks(f.Controls().edWidth, "5");
    QCOMPARE(f.Controls().edWidth->text(), QString("5"));  // not yet clamped to 120
    QTest::keyClicks(f.Controls().edWidth, "00");
    QTest::keyClick(f.Controls().edWidth, Qt::Key_Return);
    QCOMPARE(f.Settings().Width, 500);
    QCOMPARE(f.Controls().edWidth->text(), QString("500"));
  }

  void readSettingsEdits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lowY");
    QTest::addColumn<QString>("highY");
    QTest::addColumn<QString>("shown");  // the edit's text afterwards
    QTest::addColumn<double>("value");   // the field afterwards
    QTest::addColumn<bool>("changed");

    // Start: width 760 (sample default), height 800, range -80..80 step 40.
    QTest::newRow("width below limit") << "edWidth"
                                       << "50"
                                       << "-80"
                                       << "80"
                                       << "120" << 120.0 << true;
    QTest::newRow("width above limit") << "edWidth"
                                       << "5000"
                                       << "-80"
                                       << "80"
                                       << "3000" << 3000.0 << true;
    QTest::newRow("width in range, blanks") << "edWidth"
                                            << " 500 "
                                            << "-80"
                                            << "80"
                                            << " 500 " << 500.0 << true;
    QTest::newRow("width text") << "edWidth"
                                << "abc"
                                << "-80"
                                << "80"
                                << "760" << 760.0 << false;
    QTest::newRow("width zero") << "edWidth"
                                << "0"
                                << "-80"
                                << "80"
                                << "760" << 760.0 << false;
    QTest::newRow("width negative") << "edWidth"
                                    << "-5"
                                    << "-80"
                                    << "80"
                                    << "760" << 760.0 << false;
    QTest::newRow("height above limit") << "edHeight"
                                        << "2500"
                                        << "-80"
                                        << "80"
                                        << "2000" << 2000.0 << true;
    QTest::newRow("height at lower limit") << "edHeight"
                                           << "120"
                                           << "-80"
                                           << "80"
                                           << "120" << 120.0 << true;
    QTest::newRow("low text") << "edLowY"
                              << "x1"
                              << "-80"
                              << "80"
                              << "-80" << -80.0 << false;
    QTest::newRow("low beyond double") << "edLowY"
                                       << "1e400"
                                       << "-80"
                                       << "80"
                                       << "-80" << -80.0 << false;
    QTest::newRow("low percent") << "edLowY"
                                 << "5%"
                                 << "-80"
                                 << "80"
                                 << "-80" << -80.0 << false;
    QTest::newRow("low decimal") << "edLowY"
                                 << "-12.5"
                                 << "-80"
                                 << "80"
                                 << "-12.5" << -12.5 << true;
    QTest::newRow("same step") << "edYSteps"
                               << "40"
                               << "-80"
                               << "80"
                               << "40" << 40.0 << false;
    QTest::newRow("negative step") << "edYSteps"
                                   << "-40"
                                   << "-80"
                                   << "80"
                                   << "40" << 40.0 << true;
    QTest::newRow("zero step") << "edYSteps"
                               << "0"
                               << "-80"
                               << "80"
                               << "40" << 40.0 << true;
    QTest::newRow("zero step, reversed") << "edYSteps"
                                         << "0"
                                         << "80"
                                         << "-80"
                                         << "40" << 40.0 << true;
    QTest::newRow("zero step, equal limits") << "edYSteps"
                                             << "0"
                                             << "-10"
                                             << "-10"
                                             << "5" << 5.0 << true;
    QTest::newRow("zero step, both zero") << "edYSteps"
                                          << "0"
                                          << "0"
                                          << "0"
                                          << "1" << 1.0 << true;
    QTest::newRow("step text") << "edYSteps"
                               << "a"
                               << "-80"
                               << "80"
                               << "40" << 40.0 << false;
  }

  void readSettingsEdits() {
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, lowY);
    QFETCH(QString, highY);
    QFETCH(QString, shown);
    QFETCH(double, value);
    QFETCH(bool, changed);
    TForm1& f = *form;
    f.Controls().edWidth->SetText("760");
    Type(f.Controls().edLowY, lowY);
    Type(f.Controls().edHighY, highY);
    TPlotSettings s = f.Settings();
    f.ReadSettings(s);

    auto* ed = f.findChild<TEditBox*>(edit);
    QVERIFY(ed);
    Type(ed, typed);
    QCOMPARE(f.ReadSettings(s), changed);
    QCOMPARE(ed->text(), shown);
    const double field = edit == "edWidth"    ? s.Width
                         : edit == "edHeight" ? s.Height
                         : edit == "edLowY"   ? s.LowY
                                              : s.YStep;
    QCOMPARE(field, value);
    QCOMPARE(f.UpdateLock(), 0);
  }

  void readSettingsRowsAndNaN() {
    TForm1& f = *form;  // the sample uses two slots
    TPlotSettings s = f.Settings();

    // A row the data do not use changes its style but reports no change.
    f.Controls().ccbSubgroup[3]->SetColor(0xFF112233);
    QVERIFY(!f.ReadSettings(s));
    QCOMPARE(s.SubgroupStyles[3].Color, 0xFF112233u);

    // A used row: filled diamond, box fill at half alpha.
    f.Controls().cbSubgroup[1]->setCurrentIndex(5);  // "◆"
    QVERIFY(f.ReadSettings(s));
    QCOMPARE(s.SubgroupStyles[1].Symbol, TSymbolShape::ssDiamond);
    QCOMPARE(s.SubgroupStyles[1].FillColor, 0xFF2D4E9Au);
    QCOMPARE(s.SubgroupStyles[1].BoxFillColor, 0x7F2D4E9Au);
    f.Controls().cbSubgroup[1]->setCurrentIndex(4);  // "◇"
    QVERIFY(f.ReadSettings(s));
    QCOMPARE(s.SubgroupStyles[1].FillColor, 0u);

    // The hidden mark hides the style and disables the row's controls.
    f.SetHiddenMark(1, true);
    QVERIFY(f.ReadSettings(s));
    QVERIFY(s.SubgroupStyles[1].Hidden);
    QVERIFY(!f.Controls().cbSubgroup[1]->isEnabled() && !f.Controls().ccbSubgroup[1]->isEnabled() &&
            !f.Controls().tbSubgroup[1]->isEnabled());

    // NaN never equals the value read.
    s.LowY = std::numeric_limits<double>::quiet_NaN();
    QVERIFY(f.ReadSettings(s));
    QCOMPARE(s.LowY, -80.0);
    QVERIFY(!f.ReadSettings(s));
  }

  void panelRules() {
    TForm1& f = *form;
    f.Controls().cbErrorBar->setCurrentIndex(2);  // Mean ± SD: not a box plot
    QVERIFY(f.Controls().cbShowColumn->isVisible() && !f.Controls().cbShowAllPoints->isVisible());
    QVERIFY(f.Controls().loColumnFill->isVisible());
    f.Controls().cbShowColumn->setChecked(false);
    QVERIFY(!f.Controls().loColumnFill->isVisible());
    QVERIFY(!f.Controls().loColumnLine->isEnabled());
    f.Controls().cbErrorBar->setCurrentIndex(0);
    QVERIFY(!f.Controls().tbErrorBarLine->isEnabled() &&
            !f.Controls().cbBlackErrorBars->isEnabled());
    QVERIFY(!f.Controls().ccbGrid->isEnabled());
    f.Controls().cbShowMidlines->setChecked(true);
    QVERIFY(f.Controls().ccbGrid->isEnabled() && f.Controls().tbGridLine->isEnabled());
    f.Controls().cbFont->setCurrentIndex(0);  // "None"
    QVERIFY(!f.Controls().tbFontSize->isEnabled());
    f.Controls().cbColumnFill->setChecked(false);
    QVERIFY(!f.Controls().ccbColumnFill->isEnabled());
  }

  void trackBarValues() {
    TForm1& f = *form;
    TTrackBar* bar = f.Controls().tbGroupGaps;
    QSignalSpy tracking(bar, &TTrackBar::Tracking);
    QSignalSpy changed(bar, &TTrackBar::Changed);
    bar->SetValue(0.5);
    bar->SetValue(0.35);
    QCOMPARE(bar->Value(), 0.35f);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.Settings().GroupGap, 0.35f);
    bar->SetValue(0.353);  // snaps to the step
    QCOMPARE(bar->Value(), 0.35f);

    // Steps count from zero, the ends of the range included: 0.25..3 in steps of 0.1 holds
    // 0.8 (the default), 0.25 and 3.
    TTrackBar* gap = f.Controls().tbSymbolMinGap;
    QCOMPARE(gap->Value(), 0.8f);
    gap->SetValue(0.2);
    QCOMPARE(gap->Value(), 0.25f);
    gap->SetValue(0.3);
    QCOMPARE(gap->Value(), 0.3f);
    gap->SetValue(99);
    QCOMPARE(gap->Value(), 3.0f);

    // A drag raises tracking while it lasts and one change at the end.
    bar->setSliderDown(true);
    bar->setSliderPosition(bar->sliderPosition() + 3);
    bar->setSliderPosition(bar->sliderPosition() + 3);
    bar->setSliderDown(false);
    QCOMPARE(tracking.count(), 2);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(f.Settings().GroupGap, 0.41f);
  }

  // A drag reads every step at once but draws once, with the latest value, after the events
  // that queued up meanwhile; the release draws nothing more.
  void dragDrawsOnlyTheLatestValue() {
    TForm1& f = *form;
    TTrackBar* bar = f.Controls().tbGroupGaps;
    const int draws = f.DrawCount();
    const float before = bar->Value();
    bar->setSliderDown(true);
    for (int i = 0; i < 5; ++i) bar->setSliderPosition(bar->sliderPosition() + 1);
    QCOMPARE(f.DrawCount(), draws);
    QVERIFY(bar->Value() > before);
    QCOMPARE(f.Settings().GroupGap, bar->Value());
    QCoreApplication::processEvents();
    QCOMPARE(f.DrawCount(), draws + 1);
    bar->setSliderDown(false);
    QCoreApplication::processEvents();
    QCOMPARE(f.DrawCount(), draws + 1);
  }

  // The window keeps the packed symbols: a colour packs nothing, a symbol size packs again,
  // and a large paste gives the status line back when it has nothing to say.
  void restyleReusesPackedSymbols() {
    TForm1& f = *form;
    // Swarms this large spread far beyond their columns, which the status line would say.
    f.Controls().cbWideSwarms->setCurrentIndex(1);
    f.Controls().lbMessage->setText("before");
    Paste(f, Columns(3, 80000));  // large enough for the busy signs
    QCOMPARE(f.Controls().lbMessage->text(), QString("before"));
    QVERIFY(QApplication::overrideCursor() == nullptr);
    const int64_t packed = f.PackCache().PackCount();
    f.Controls().ccbSubgroup[1]->SetColor(0xFF102030);
    f.Controls().cbDrawGrid->setChecked(!f.Controls().cbDrawGrid->isChecked());
    QCOMPARE(f.PackCache().PackCount(), packed);
    f.Controls().tbSubgroup[0]->SetValue(f.Controls().tbSubgroup[0]->Value() + 1);
    QVERIFY(f.PackCache().PackCount() > packed);
  }

  void updateLock() {
    TForm1& f = *form;
    f.UnlockUpdates(true);  // unmatched: nothing
    QCOMPARE(f.UpdateLock(), 0);
    const qint64 before = f.Bitmap().cacheKey();
    f.LockUpdates();
    f.Controls().cbDrawGrid->setChecked(true);
    QVERIFY(!f.Settings().DrawGrid);
    QCOMPARE(f.Bitmap().cacheKey(), before);
    f.UnlockUpdates(true);
    QVERIFY(f.Settings().DrawGrid);
    QVERIFY(f.Bitmap().cacheKey() != before);
    {
      TUpdateLockGuard lock(f);
      QCOMPARE(f.UpdateLock(), 1);
    }
    QCOMPARE(f.UpdateLock(), 0);
  }

  void pasteFollowsSlots() {
    TForm1& f = *form;
    const int startHeight = f.height();  // two slots
    Paste(f, Columns(1, 5));
    QCOMPARE(f.Data().SlotCount, 1);
    QVERIFY(f.Controls().loSubgroup[0]->isVisible());
    for (size_t i = 1; i < 6; ++i) QVERIFY(!f.Controls().loSubgroup[i]->isVisible());
    QCOMPARE(f.height(), startHeight - 32);
    CheckRowsMeetStatusLabel(f);

    Paste(f, Columns(12, 5, {"A", "B", "C", "D", "E", "F"}));
    QCOMPARE(f.Data().SlotCount, 6);
    for (size_t i = 0; i < 6; ++i) QVERIFY(f.Controls().loSubgroup[i]->isVisible());
    QCOMPARE(f.height(), startHeight + 4 * 32);
    CheckRowsMeetStatusLabel(f);
    // The input holder is no widget: nothing of it can be shown.
    QVERIFY(!f.findChild<QWidget*>(QStringLiteral("memoInput")));
  }

  void pasteResetsRangeAndSize() {
    TForm1& f = *form;
    const std::pair<TEditBox*, const char*> typed[] = {{f.Controls().edWidth, "1500"},
                                                       {f.Controls().edHeight, "300"},
                                                       {f.Controls().edLowY, "-5"},
                                                       {f.Controls().edHighY, "5"},
                                                       {f.Controls().edYSteps, "1"}};
    for (auto [edit, text] : typed) edit->SetText(text);
    QCOMPARE(f.Settings().Height, 300);
    Paste(f, "A\tB\n1\t10\n2\t20\n3\t30\n");
    QCOMPARE(f.Controls().edHeight->text(), QString("800"));
    int32_t allowance = 0;
    const int32_t width = DefaultWidth(f.Settings(), f.Data(), f.LayoutContext(), allowance);
    QCOMPARE(f.Controls().edWidth->text(), QString::number(width));
    QCOMPARE(f.Settings().Width, width);
    QCOMPARE(f.Settings().Height, 800);
    double low = 0, high = 0, step = 0;
    QVERIFY(AutoRange(f.Data(), low, high, step));
    QCOMPARE(f.Controls().edLowY->text(), QString::fromStdString(FormatGeneral15(low)));
    QCOMPARE(f.Controls().edHighY->text(), QString::fromStdString(FormatGeneral15(high)));
    QCOMPARE(f.Controls().edYSteps->text(), QString::fromStdString(FormatGeneral15(step)));
    QCOMPARE(f.Settings().HighY, high);
    QCOMPARE(f.LabelAllowance(), allowance);
  }

  void pasteRebuildsGrid() {
    TForm1& f = *form;
    f.Controls().ccbSubgroup[1]->SetColor(0xFF00FF00);
    // B has two repeats and fewer values than A; two groups of A and B.
    Paste(f, "A\tB\tA\tB\n1\t10\t7\t8\n2\t\t\t\n3\n4\n\t\n5\t20\n6\t30\n");
    QAbstractItemModel* m = f.Controls().Grid1->model();
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->rowCount(), 6);
    QCOMPARE(HeaderText(f, 0), QString("A"));
    QCOMPARE(HeaderText(f, 1), QString("B"));
    QCOMPARE(m->headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
             QColor(0xA5, 0x3E, 0x34));
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
             QColor(0, 0xFF, 0));
    QVERIFY(m->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    QCOMPARE(m->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHCenter,
             int(Qt::AlignHCenter));
    QCOMPARE(Cell(f, 0, 0), QString("1.00"));
    QCOMPARE(Cell(f, 5, 0), QString("6.00"));
    QCOMPARE(Cell(f, 1, 1), QString("20.00"));  // the second repeat follows the first
    QCOMPARE(Cell(f, 2, 1), QString("30.00"));
    QCOMPARE(Cell(f, 3, 1), QString());  // below the last value
    QCOMPARE(Cell(f, 1, 2), QString());
    QCOMPARE(HeaderText(f, 3), QString("B"));
    QVERIFY(f.Controls().memoSummary->toPlainText().startsWith("Groups: 4\n"));

    // Without a header the headers are empty.
    Paste(f, Columns(3, 2));
    QCOMPARE(m->columnCount(), 3);
    QCOMPARE(HeaderText(f, 2), QString());
  }

  void pasteWithoutNumbers() {
    TForm1& f = *form;
    f.Controls().edLowY->SetText("-7");
    const qint64 before = f.Bitmap().cacheKey();
    Paste(f, "abc\tdef\nghi\tjkl\n");
    QCOMPARE(f.Controls().memoSummary->toPlainText(), QString("Groups: 0"));
    QCOMPARE(f.Controls().Grid1->model()->columnCount(), 0);
    QCOMPARE(f.Controls().Grid1->model()->rowCount(), 0);
    QCOMPARE(f.Controls().edLowY->text(), QString("-7"));
    QCOMPARE(f.Controls().edHighY->text(), QString("80"));
    QCOMPARE(f.Controls().edHeight->text(), QString("800"));
    QVERIFY(!f.Controls().loSubgroup[1]->isVisible());
    QVERIFY(f.Bitmap().cacheKey() != before);
    CheckRowsMeetStatusLabel(f);
  }

  // Rows with text among the numbers are named in the status line; the data stay as parsed.
  void pasteReportsDroppedRows() {
    TForm1& f = *form;
    // The sample's rows are all read (its swarms may be named: they touch their neighbours).
    QVERIFY2(!f.Controls().lbMessage->text().contains("left out"),
             qPrintable(f.Controls().lbMessage->text()));
    Paste(f, "A\tB\n1\t2\n3\t#N/A\n5\t6\n7\t8\n");
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("1 row with text among the numbers was left out (row 3, \"#N/A\")"));
    QCOMPARE(f.Data().Subgroups[0].PointCount, 3);
    QCOMPARE(f.Controls().Grid1->model()->rowCount(), 3);
    // The message stays until another one replaces it.
    Paste(f, "A\tB\n1\t2\n5\t6\n");
    QVERIFY(f.Controls().lbMessage->text().startsWith("1 row with text"));
    Paste(f, "Title\nA\tB\n1\t2\n");
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("Row 2 gave the column names in place of row 1"));
  }

  void pasteBeyondTheLimitKeepsTheData() {
    TForm1& f = *form;
    Paste(f, "A\tB\n1\t2\n3\t4\n");
    const QString summary = f.Controls().memoSummary->toPlainText();
    const QString low = f.Controls().edLowY->text();
    QStringList wide;
    for (int i = 0; i <= MaxDataColumns; ++i) wide << "1";
    Paste(f, wide.join('\t'));
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("the data has more than 65536 columns with numbers"));
    QCOMPARE(f.Controls().memoSummary->toPlainText(), summary);
    QCOMPARE(f.Controls().edLowY->text(), low);
    QCOMPARE(f.Controls().Grid1->model()->columnCount(), 2);
    QCOMPARE(static_cast<int>(f.Data().Subgroups.size()), 2);
  }

  void stepThatCannotBeDrawnIsNamed() {
    TForm1& f = *form;
    f.Controls().edYSteps->SetText("0.001");
    QCOMPARE(
        f.Controls().lbMessage->text(),
        QString("Tick step 0.001 not drawn: from -80 to 80 it would need more than 1000 ticks"));
    f.Controls().edYSteps->SetText("40");
    // The note goes; what else the sample's chart has to say may take its place.
    QVERIFY2(!f.Controls().lbMessage->text().startsWith("Tick step"),
             qPrintable(f.Controls().lbMessage->text()));
  }

  // What the chart leaves out takes the status line, the most important first; the tooltip
  // and the accessible description list all of it; the line clears once all is drawn.
  void leftOutIsNamedInTheStatusLine() {
    TForm1& f = *form;
    Paste(f, Columns(2, 600));  // 0..599 and 0.1..599.1, side by side
    f.Controls().edWidth->SetText("200");
    f.Controls().edLowY->SetText("0");
    f.Controls().edHighY->SetText("299.5");
    TStatusLabel* status = f.Controls().lbMessage;
    QCOMPARE(status->text(),
             QString("600 of 1200 points lie outside the Y range 0..299.5 and are not drawn"));
    QVERIFY2(status->Details().startsWith(status->text() + "\n"), qPrintable(status->Details()));
    QVERIFY2(status->Details().contains("times wider than its column"),
             qPrintable(status->Details()));
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(status);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Description), status->Details());
    QCOMPARE(a->text(QAccessible::Value), status->text());
    // Fitted to their columns the swarms keep apart; the cut points are still said.
    f.Controls().cbWideSwarms->setCurrentIndex(1);
    QCOMPARE(f.Settings().WideSwarms, TWideSwarms::Fit);
    QVERIFY2(!status->Details().contains("wider"), qPrintable(status->Details()));
    f.Controls().edHighY->SetText("600");
    QCOMPARE(status->text(), QString());
    // The other two choices reach the settings, and undo takes them back.
    f.Controls().cbPacking->setCurrentIndex(1);
    f.Controls().cbMarksOverPoints->setChecked(true);
    QCOMPARE(f.Settings().Packing, TPackMode::Strict);
    QVERIFY(f.Settings().MarksOverPoints);
    f.Undo();
    f.Undo();
    QVERIFY(!f.Settings().MarksOverPoints);
    QCOMPARE(f.Settings().Packing, TPackMode::Clusters);
    QVERIFY(!f.Controls().cbMarksOverPoints->isChecked());
    QCOMPARE(f.Controls().cbPacking->currentIndex(), 0);
  }

  void pasteSameTextTwice() {
    TForm1& f = *form;
    const QString text = "A\tB\r\n1\t2\r\n3\t4\r\n";
    Paste(f, text);
    f.SetHiddenMark(1, true);
    f.Controls().cbDrawGrid->setChecked(true);  // any change reads the mark
    QVERIFY(f.Settings().SubgroupStyles[1].Hidden);

    QSignalSpy tracking(f.Controls().memoInput, &TInputHolder::ChangeTracking);
    QSignalSpy change(f.Controls().memoInput, &TInputHolder::Change);
    f.Controls().edHeight->SetText("500");
    Paste(f, text);
    QCOMPARE(tracking.count(), 0);
    QCOMPARE(change.count(), 0);
    QCOMPARE(f.Controls().edHeight->text(), QString("500"));  // no data change ran
    QVERIFY(!f.Panel().Rows[1].Hidden);                       // the paste cleared the mark
    QVERIFY(f.Settings().SubgroupStyles[1].Hidden);           // until the next read
    f.Controls().cbDrawGrid->setChecked(false);
    QVERIFY(!f.Settings().SubgroupStyles[1].Hidden);
  }

  // The picture keeps its aspect ratio, shrinks to fit and stays centred; mouse positions map
  // through the rectangle it occupies.
  void chartImageFitsPicture() {
    TChartImage image;
    QImage picture(1520, 1600, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);  // 760 x 800 image units
    image.SetImage(picture);
    image.resize(400, 1000);  // width-bound
    const double h = 800 * 400 / 760.0;
    QCOMPARE(image.PictureRect(), QRectF(0, (1000 - h) / 2, 400, h));
    image.resize(1000, 400);  // height-bound
    QCOMPARE(image.PictureRect(), QRectF(310, 0, 380, 400));
    image.resize(1000, 1000);  // never scaled up
    QCOMPARE(image.PictureRect(), QRectF(120, 100, 760, 800));
  }

  void emptyClipboard() {
    TForm1& f = *form;
    QGuiApplication::clipboard()->clear();
    f.Controls().btnPaste->click();
    QCOMPARE(f.Controls().memoSummary->toPlainText(), QString("Groups: 0"));
  }
};

// A locale with a decimal comma: parsing, the edits and the displayed numbers follow it.
class CommaLocaleTests : public QObject {
  Q_OBJECT

 private slots:
  // Both the C library's locale (which QApplication takes from the environment) and Qt's.
  void initTestCase() {
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "de_DE.UTF-8 is not installed");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }
  void cleanupTestCase() {
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }

  void startAndPasteShowCommas() {
    TForm1 f;
    QCOMPARE(f.Controls().edLowY->text(), QString("-80"));
    QCOMPARE(f.Controls().edHighY->text(), QString("80"));
    QCOMPARE(f.Controls().edYSteps->text(), QString("40"));
    QCOMPARE(f.Settings().HighY, 80.0);
    QVERIFY(f.Controls().memoSummary->toPlainText().contains("  N = 3: -20,831 ± 1,635"));

    // Copied from a spreadsheet in the same locale: decimal commas, largest value 2.2.
    Paste(f, "A\tB\n0,4\t1,1\n2,2\t0,9\n");
    QCOMPARE(f.Controls().edLowY->text(), QString("0"));
    QCOMPARE(f.Controls().edHighY->text(), QString("3"));
    QCOMPARE(f.Controls().edYSteps->text(), QString("0,6"));
    QCOMPARE(f.Settings().LowY, 0.0);
    QCOMPARE(f.Settings().HighY, 3.0);
    QCOMPARE(f.Settings().YStep, 0.6);
    QCOMPARE(Cell(f, 1, 0), QString("2,20"));
    QVERIFY(f.Controls().memoSummary->toPlainText().contains("n = 2: 1,300 ± 0,900"));
  }

  void decimalComma() {
    TForm1 f;
    QCOMPARE(f.Format().DecimalSeparator, ',');
    Paste(f, "A\n0,25\n0,5\n1,25\n");
    QCOMPARE(f.Data().Subgroups.size(), size_t{1});
    QCOMPARE(Cell(f, 0, 0), QString("0,25"));
    QVERIFY(f.Controls().memoSummary->toPlainText().contains("0,667"));
    QVERIFY(f.Controls().edHighY->text().contains(','));
    QCOMPARE(f.Settings().HighY, f.Controls().edHighY->text().replace(',', '.').toDouble());

    f.Controls().edLowY->SetText("-0,75");
    QCOMPARE(f.Settings().LowY, -0.75);
    TPlotSettings s = f.Settings();
    Type(f.Controls().edLowY, "x");
    f.ReadSettings(s);
    QCOMPARE(f.Controls().edLowY->text(), QString("-0,75"));
  }
};

// The rules of the panel as the window shows them: messages, coupled controls, the colour list,
// the readout and the accessibility tree.
class PanelBehaviourTests : public WindowFixture {
  Q_OBJECT

 private slots:
  void barMessagesAndCoupledBars() {
    TForm1& f = *form;
    int draws = f.DrawCount();
    f.Controls().tbGroupGaps->SetValue(0.36);
    QCOMPARE(f.Controls().lbMessage->text(), QString("Gap between groups = 36%"));
    f.Controls().tbErrorBarLine->SetValue(2.25);
    QCOMPARE(f.Controls().lbMessage->text(), QString("Error bar thickness = 2.25 pt"));
    QCOMPARE(f.DrawCount() - draws, 2);

    // The tick bar follows the axis bar down under the lock: one drawing, the axis message.
    draws = f.DrawCount();
    f.Controls().tbAxisLine->SetValue(1);
    QCOMPARE(f.DrawCount() - draws, 1);
    QCOMPARE(f.Controls().tbTickLine->Value(), 1.0f);
    QCOMPARE(f.Settings().TickLineWidth, 1.0f);
    QCOMPARE(f.Controls().lbMessage->text(), QString("Axis line thickness = 1 pt"));

    // Row bars speak only while the sizes move together.
    f.Controls().tbSubgroup[2]->SetValue(12);
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("Symbols line thickness of subgroup 3 = 12 pt"));
    QCOMPARE(f.Controls().tbSubgroup[0]->Value(), 12.0f);
    f.Controls().cbSameSize->setChecked(false);
    f.Controls().tbSubgroup[1]->SetValue(5);
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("Symbols line thickness of subgroup 3 = 12 pt"));
    QCOMPARE(f.Controls().tbSubgroup[0]->Value(), 12.0f);
  }

  void fontChangeMovesTheWidth() {
    TForm1& f = *form;
    const int width = f.Settings().Width;
    const int allowance = f.LabelAllowance();
    QVERIFY(allowance > 0);
    int draws = f.DrawCount();
    f.Controls().cbFont->setCurrentText("None");
    QCOMPARE(f.DrawCount() - draws, 1);
    QCOMPARE(f.Settings().Width, width - allowance);
    QCOMPARE(f.Controls().edWidth->text(), QString::number(width - allowance));
    QVERIFY(!f.Controls().tbFontSize->isEnabled());
    f.Controls().cbFont->setCurrentText("Arial");
    QCOMPARE(f.Settings().Width, width);
    draws = f.DrawCount();
    f.Controls().tbFontSize->SetValue(25);
    QCOMPARE(f.DrawCount() - draws, 1);
    QCOMPARE(f.Controls().lbMessage->text(), QString("Font size = 25 pt"));
    QCOMPARE(f.Settings().Width, width - allowance + f.LabelAllowance());
    QCOMPARE(f.LabelAllowance() % 5, 0);
  }

  // The Y scale list: the decades of the data, one drawing, and the status line names what the
  // log scale cannot show and why a typed limit was repaired.
  void logScaleNamesWhatItLeavesOut() {
    TForm1& f = *form;
    f.Controls().memoInput->SetText("A\tB\n0.002\t5\n30\t0\n4000\t-1\n");
    QCOMPARE(f.Controls().cbYScale->accessibleName(), QString("Y scale"));
    int draws = f.DrawCount();
    f.Controls().cbYScale->setCurrentIndex(1);
    QCOMPARE(f.DrawCount() - draws, 1);
    QCOMPARE(f.Settings().YScale, TAxisScale::Log10);
    QCOMPARE(f.Controls().edLowY->text(), QString("0.001"));
    QCOMPARE(f.Controls().edHighY->text(), QString("10000"));
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("2 values of 0 or less cannot be shown on a log scale"));
    f.Controls().edLowY->SetText("0");
    QCOMPARE(f.Controls().edLowY->text(), QString("1000"));
    // The repair answers the edit; what the scale leaves out waits in the tooltip.
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("A log scale has no place for 0 or less: the Y axis runs from 1000 to "
                     "10000"));
    QVERIFY(f.Controls().lbMessage->Details().contains(
        "2 values of 0 or less cannot be shown on a log scale"));
    // Undo returns to the linear scale in one step each.
    f.Undo();
    f.Undo();
    QCOMPARE(f.Settings().YScale, TAxisScale::Linear);
    QCOMPARE(f.Controls().cbYScale->currentIndex(), 0);
  }

  // The limit of 8 characters is for typing; what the program writes is shown whole.
  void longNumbersAreShownWhole() {
    TForm1& f = *form;
    Paste(f, "a\tb\n31000000\t110000000\n42000000\t99000000\n");
    QCOMPARE(f.Controls().edHighY->text(), QString("160000000"));
    QCOMPARE(f.Settings().HighY, 160000000.0);
    f.Controls().edLowY->setFocus();
    f.Controls().edLowY->selectAll();
    QTest::keyClicks(f.Controls().edLowY, "123456789");
    QCOMPARE(f.Controls().edLowY->text(), QString("12345678"));
    // A long text can be edited down, not lengthened.
    f.Controls().edHighY->setFocus();
    f.Controls().edHighY->end(false);
    QTest::keyClick(f.Controls().edHighY, Qt::Key_5);
    QCOMPARE(f.Controls().edHighY->text(), QString("160000000"));
    QTest::keyClick(f.Controls().edHighY, Qt::Key_Backspace);
    QTest::keyClick(f.Controls().edHighY, Qt::Key_Return);
    QCOMPARE(f.Settings().HighY, 16000000.0);
  }

  void rightClickOpensTheNamedColours() {
    TForm1& f = *form;
    QTest::mouseClick(f.Controls().ccbAxis, Qt::RightButton);
    QVERIFY(f.Controls().ccbShared->isVisible());
    QCOMPARE(f.Controls().ccbShared->currentText(), QString("black"));
    QCOMPARE(f.SharedColorTarget(), f.Controls().ccbAxis);
    const QRect box(
        f.Controls().loLeft->mapFromGlobal(f.Controls().ccbAxis->mapToGlobal(QPoint(0, 0))),
        f.Controls().ccbAxis->size());
    QCOMPARE(f.Controls().ccbShared->geometry().right(), box.right());
    QCOMPARE(f.Controls().ccbShared->geometry().top(), box.top());
    QCOMPARE(f.Controls().ccbShared->width(), box.width() + 64);

    // Picking red recolours the axis and draws once.
    const int draws = f.DrawCount();
    f.Controls().ccbShared->setCurrentIndex(f.Controls().ccbShared->findText("red"));
    emit f.Controls().ccbShared->activated(f.Controls().ccbShared->currentIndex());
    QVERIFY(!f.Controls().ccbShared->isVisible());
    QCOMPARE(f.Settings().AxisColor, 0xFFFF0000u);
    QCOMPARE(f.DrawCount() - draws, 1);

    // Opened for a row, then for another box: only the second one takes the pick.
    QTest::mouseClick(f.Controls().ccbSubgroup[0], Qt::RightButton);
    const uint32_t row = f.Settings().SubgroupStyles[0].Color;
    QTest::mouseClick(f.Controls().ccbTick, Qt::RightButton);
    f.Controls().ccbShared->setCurrentIndex(f.Controls().ccbShared->findText("blue"));
    emit f.Controls().ccbShared->activated(f.Controls().ccbShared->currentIndex());
    QCOMPARE(f.Settings().TickColor, 0xFF0000FFu);
    QCOMPARE(f.Settings().SubgroupStyles[0].Color, row);

    // A click on the panel's background or on the chart closes it without a change.
    const uint32_t tick = f.Settings().TickColor;
    for (QWidget* w :
         {static_cast<QWidget*>(f.Controls().loLeft), static_cast<QWidget*>(f.Controls().imPlot)}) {
      QTest::mouseClick(f.Controls().ccbTick, Qt::RightButton);
      QVERIFY(f.Controls().ccbShared->isVisible());
      f.Controls().ccbShared->hidePopup();
      QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(2, w->height() - 2));
      QVERIFY(!f.Controls().ccbShared->isVisible());
      QCOMPARE(f.SharedColorTarget(), nullptr);
    }
    QCOMPARE(f.Settings().TickColor, tick);
  }

  // A message longer than the status line is cut with "…", and whole in the tooltip and the
  // accessible text; it never makes the window wider.
  void longMessagesAreCutVisibly() {
    TForm1& f = *form;
    auto* status = qobject_cast<TStatusLabel*>(f.Controls().lbMessage);
    QVERIFY(status);
    const int width = f.width();
    QString message = "12 rows with text in a number column were left out (first: row 17";
    while (message.size() < 400) message += ", row " + QString::number(message.size());
    message += ")";
    Paste(f, "a\tb\n1\t2\n");
    f.Controls().lbMessage->setText(message);
    QApplication::processEvents();
    QCOMPARE(f.width(), width);
    QVERIFY(status->ShownText().endsWith(QChar(0x2026)));
    QVERIFY(status->ShownText().size() < message.size());
    QVERIFY(status->fontMetrics().horizontalAdvance(status->ShownText()) <=
            status->contentsRect().width());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(status, &help);
    QCOMPARE(QToolTip::text(), message);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), message);

    // A message that fits is shown whole, without a tooltip.
    QToolTip::hideText();
    f.Controls().lbMessage->setText("Gap between groups = 40%");
    QCOMPARE(status->ShownText(), QString("Gap between groups = 40%"));
    QApplication::sendEvent(status, &help);
    QTRY_VERIFY(!QToolTip::isVisible());
  }

  // With the list open, a right click elsewhere (beside the list or on it) picks nothing: the
  // list opens for the colour box under the pointer. The list shows about 20 rows and scrolls.
  void rightClickWhileTheListIsOpen() {
    TForm1& f = *form;
    QTest::mouseClick(f.Controls().ccbAxis, Qt::RightButton);
    QAbstractItemView* view = f.Controls().ccbShared->view();
    QWidget* popup = view->parentWidget();
    QTRY_VERIFY(view->isVisible());
    const int rows = view->viewport()->height() / view->sizeHintForRow(0);
    QVERIFY2(rows >= 18 && rows <= 21, qPrintable(QString::number(rows)));
    QVERIFY(view->verticalScrollBar()->isVisible());
    for (int i = 0; i < f.Controls().ccbShared->count(); ++i)
      QVERIFY(view->visualRect(f.Controls().ccbShared->model()->index(i, 0)).width() >=
              view->fontMetrics().horizontalAdvance(f.Controls().ccbShared->itemText(i)));
    QCOMPARE(f.Controls().ccbShared->findText("darkgrey"), -1);
    QVERIFY(f.Controls().ccbShared->findText("darkgray") >= 0);

    // Pressed and released beside the list, over the tick box: as Qt hands the list a click
    // outside it.
    const uint32_t axis = f.Controls().ccbAxis->Color(), tick = f.Controls().ccbTick->Color();
    const QPoint onTick = popup->mapFromGlobal(
        f.Controls().ccbTick->mapToGlobal(f.Controls().ccbTick->rect().center()));
    QVERIFY(!popup->rect().contains(onTick));
    QTest::mousePress(popup, Qt::RightButton, {}, onTick);
    QTest::mouseRelease(popup, Qt::RightButton, {}, onTick);
    QTRY_COMPARE(f.SharedColorTarget(), f.Controls().ccbTick);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(
        f.Controls().ccbShared->geometry().top(),
        f.Controls().loLeft->mapFromGlobal(f.Controls().ccbTick->mapToGlobal(QPoint(0, 0))).y());
    // Released on the list's items, the right button picks nothing either.
    view->scrollTo(
        f.Controls().ccbShared->model()->index(f.Controls().ccbShared->findText("red"), 0));
    const QPoint red = view->visualRect(f.Controls().ccbShared->model()->index(
                                            f.Controls().ccbShared->findText("red"), 0))
                           .center();
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, red);
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, red);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(f.Controls().ccbAxis->Color(), axis);
    QCOMPARE(f.Controls().ccbTick->Color(), tick);
    QCOMPARE(f.Settings().TickColor, tick);

    // The left button still picks.
    QTest::mouseClick(f.Controls().ccbTick, Qt::RightButton);
    QTRY_VERIFY(view->isVisible());
    view->scrollTo(
        f.Controls().ccbShared->model()->index(f.Controls().ccbShared->findText("red"), 0));
    const QPoint redAgain = view->visualRect(f.Controls().ccbShared->model()->index(
                                                 f.Controls().ccbShared->findText("red"), 0))
                                .center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, redAgain);
    QTRY_COMPARE(f.Settings().TickColor, 0xFFFF0000u);
    QCOMPARE(f.Controls().ccbAxis->Color(), axis);
  }

  void clickOnTheChartReadsTheValue() {
    TForm1& f = *form;
    f.Controls().cbShowNames->setChecked(false);  // the plot area between the margins
    const QRectF picture = f.Controls().imPlot->PictureRect();
    QVERIFY(!picture.isEmpty());
    const double h = f.Settings().Height;
    // The sample's range is -80 to 80 between margins of 20 on a picture 800 high.
    const QPoint middle(static_cast<int>(picture.center().x()),
                        static_cast<int>(picture.top() + picture.height() / 2));
    QTest::mouseClick(f.Controls().imPlot, Qt::LeftButton, {}, middle);
    const double py = (middle.y() - picture.top()) / picture.height() * h;
    QCOMPARE(f.Controls().lbMessage->text(),
             QString::fromStdString(ValueMessage(ValueAtPictureRow(f.Settings(), py), FullStop)));
    QVERIFY(std::fabs(ValueAtPictureRow(f.Settings(), py)) <
            160.0 / 760 * h / picture.height() + 1e-9);
    // Beside the picture nothing new is read.
    if (picture.left() >= 2) {
      f.Controls().lbMessage->setText("before");
      QTest::mouseClick(f.Controls().imPlot, Qt::LeftButton, {}, QPoint(0, middle.y()));
      QCOMPARE(f.Controls().lbMessage->text(), QString("before"));
    }
    // Names under the columns raise the plot's bottom: its bottom still reads the low end.
    f.Controls().cbShowNames->setChecked(true);
    TDrawElements drawn;
    DataToDrawElements(f.Data(), f.Settings(), drawn, f.LayoutContext());
    QVERIFY(drawn.PlotBottom < h - f.Settings().Margin - 10);
    const QRectF named = f.Controls().imPlot->PictureRect();
    const QPoint bottom(static_cast<int>(named.center().x()),
                        static_cast<int>(named.top() + drawn.PlotBottom / h * named.height()));
    QTest::mouseClick(f.Controls().imPlot, Qt::LeftButton, {}, bottom);
    const double value =
        ValueAtPictureRow(f.Settings(), (bottom.y() - named.top()) / named.height() * h,
                          drawn.PlotTop, drawn.PlotBottom);
    QCOMPARE(f.Controls().lbMessage->text(), QString::fromStdString(ValueMessage(value, FullStop)));
    QVERIFY(std::fabs(value - f.Settings().LowY) < 160.0 / 500 * h / named.height() + 1e-9);
  }

  // Names, captions, legend and titles: set in the panel, drawn, and undone like any control.
  void explainingTexts() {
    TForm1& f = *form;
    // The sample has a name row: names are on after the paste that starts the window.
    QVERIFY(f.Controls().cbShowNames->isChecked());
    QVERIFY(f.Settings().ShowNames);
    const int widthBefore = f.Bitmap().width();
    f.Controls().cbShowNames->setChecked(false);
    QVERIFY(!f.Settings().ShowNames);
    f.Undo();
    QVERIFY(f.Controls().cbShowNames->isChecked());
    QVERIFY(f.Settings().ShowNames);

    TEditBox* title = f.Controls().edYTitle;
    title->setFocus();
    QTest::keyClicks(title, QString::fromUtf8("Length (µm)"));
    QTest::keyClick(title, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(f.Settings().YTitle), QString::fromUtf8("Length (µm)"));
    f.Controls().edGroupCaptions->SetText(QStringLiteral("Vehicle|Drug|<&>"));
    QCOMPARE(f.Settings().GroupCaptions, std::string("Vehicle|Drug|<&>"));
    // The sample has no numeric X axis: its X title cannot be typed, only kept.
    QVERIFY(!f.Controls().edXTitle->isEnabled());
    QVERIFY(!f.Controls().cbXScale->isEnabled());
    QVERIFY(!f.Controls().cbXAxis->isEnabled());
    f.Controls().edXTitle->SetText(QStringLiteral("Dose"));
    QCOMPARE(f.Settings().XTitle, std::string("Dose"));

    // A legend right of the chart widens the picture; inside it does not.
    f.Controls().cbLegend->setCurrentIndex(1);
    QCOMPARE(f.Settings().Legend, TLegendPlace::Inside);
    QCOMPARE(f.Bitmap().width(), widthBefore);
    f.Controls().cbLegend->setCurrentIndex(2);
    QCOMPARE(f.Settings().Legend, TLegendPlace::Right);
    QVERIFY(f.Bitmap().width() > widthBefore);
    QCOMPARE(f.Settings().Width * f.LayoutContext().ScreenScale, static_cast<double>(widthBefore));
    f.Undo();
    QCOMPARE(f.Controls().cbLegend->currentIndex(), 1);
    QCOMPARE(f.Bitmap().width(), widthBefore);

    // Pasted data without a name row show no names; with one, names return.
    Paste(f, "1\t3\n2\t4\n");
    QVERIFY(!f.Controls().cbShowNames->isChecked());
    Paste(f, "Control\tTreated\n1\t3\n2\t4\n");
    QVERIFY(f.Controls().cbShowNames->isChecked());
    Paste(f, "Control\tTreated\nX:1\tX:2\n1\t3\n2\t4\n");
    QVERIFY(f.Controls().edXTitle->isEnabled());
    QVERIFY(f.Controls().cbXScale->isEnabled());
    QVERIFY(f.Controls().cbXAxis->isEnabled());
  }

  void hidingAndPresetsDrawOnce() {
    TForm1& f = *form;
    for (QPushButton* b :
         {f.Controls().btnWembrel, f.Controls().btnZIRU, f.Controls().btnAutoSize,
          f.Controls().btnAuoRange, f.Controls().btnDecreaseWidth, f.Controls().btnIncreaseWidth,
          f.Controls().btnDecreaseSteps, f.Controls().btnIncreaseSteps}) {
      const int draws = f.DrawCount();
      b->click();
      QVERIFY2(f.DrawCount() - draws <= 1, qPrintable(b->objectName()));
    }
    const int draws = f.DrawCount();
    QTest::mouseDClick(f.Controls().lbSubgroup[1], Qt::LeftButton);
    QCOMPARE(f.DrawCount() - draws, 1);
    QCOMPARE(f.Controls().lbMessage->text(),
             QString("Subgroup is hidden. Double click again to show it."));
    QCOMPARE(f.Settings().GroupGap, 0.52f);
    QVERIFY(!f.Controls().cbSubgroup[1]->isEnabled());
    QVERIFY(!f.Controls().ccbSubgroup[1]->isEnabled());
    QVERIFY(!f.Controls().tbSubgroup[1]->isEnabled());
    QTest::mouseDClick(f.Controls().lbSubgroup[1], Qt::LeftButton);
    QCOMPARE(f.Settings().GroupGap, 0.35f);
    // Shown again, the row has nothing to say: the drawing's notice takes the status line (the
    // presets pressed above leave swarms over their neighbours).
    QVERIFY2(f.Controls().lbMessage->text().startsWith("The swarm of "),
             qPrintable(f.Controls().lbMessage->text()));
  }

  // The repeat controls: one click each, the summary follows its two, presets keep them, the
  // value readout follows the brackets' band, and undo takes each back.
  void repeatControls() {
    TForm1& f = *form;
    const QString plain = f.Controls().memoSummary->toPlainText();
    f.Controls().cbColorBy->setCurrentIndex(1);
    QCOMPARE(f.Settings().ColorBy, TColorBy::Repeat);
    f.Controls().cbShowRepeatMeans->click();
    QVERIFY(f.Settings().ShowRepeatMeans);
    QCOMPARE(f.Controls().memoSummary->toPlainText(), plain);
    f.Controls().cbRepeatTests->click();
    const QString tests = f.Controls().memoSummary->toPlainText();
    QVERIFY(tests.startsWith(plain + "\nTests over repeat means (N), two-sided, Welch:\n"));
    QVERIFY(!tests.contains("paired"));
    f.Controls().cbPairedRepeats->click();
    QVERIFY(f.Controls().memoSummary->toPlainText().contains("  paired t = "));
    f.Controls().btnZIRU->click();
    QCOMPARE(f.Settings().ColorBy, TColorBy::Repeat);
    QVERIFY(f.Settings().RepeatTests && f.Settings().PairedRepeats);

    f.Controls().cbShowPValues->click();
    TDrawElements drawn;
    DataToDrawElements(f.Data(), f.Settings(), drawn, f.LayoutContext());
    const double band = drawn.PlotTop - f.Settings().Margin;
    QVERIFY(band > 0);
    const QRectF picture = f.Controls().imPlot->PictureRect();
    const double unitsPerPixel = f.Settings().Height / picture.height();
    const QPoint top(static_cast<int>(picture.center().x()),
                     static_cast<int>(picture.top() + drawn.PlotTop / unitsPerPixel));
    QTest::mouseClick(f.Controls().imPlot, Qt::LeftButton, {}, top);
    const double py = (top.y() - picture.top()) / picture.height() * f.Settings().Height;
    const double value = ValueAtPictureRow(f.Settings(), py, drawn.PlotTop, drawn.PlotBottom);
    QCOMPARE(f.Controls().lbMessage->text(), QString::fromStdString(ValueMessage(value, FullStop)));
    QVERIFY(std::fabs(value - f.Settings().HighY) <
            2 * unitsPerPixel * 160 / (drawn.PlotBottom - drawn.PlotTop));

    f.Undo();
    QVERIFY(!f.Settings().ShowPValues);
    f.Undo();  // the preset
    f.Undo();
    QVERIFY(!f.Settings().PairedRepeats);
    f.Undo();
    QCOMPARE(f.Controls().memoSummary->toPlainText(), plain);
    QVERIFY(!f.Controls().cbRepeatTests->isChecked());
  }

  // A subgroup row is hidden and shown without a mouse: its label is in the Tab order, Space
  // toggles it, and assistive tools find a "Toggle" action on it.
  void hidingWithoutAMouse() {
    TForm1& f = *form;
    const QString hidden = "Subgroup is hidden. Double click again to show it.";
    QWidget* label = f.Controls().lbSubgroup[1];
    QVERIFY(label->focusPolicy() & Qt::TabFocus);
    f.Controls().lbSubgroup[0]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label);  // symbol list, colour, size bar, next row
    QTest::keyClick(label, Qt::Key_Space);
    QVERIFY(f.Panel().Rows[1].Hidden);
    QCOMPARE(f.Controls().lbMessage->text(), hidden);
    QTest::keyClick(label, Qt::Key_Return);
    QVERIFY(!f.Panel().Rows[1].Hidden);

    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(a->text(QAccessible::Name), QString("Subgroup 2:"));
    QVERIFY(a->actionInterface());
    QVERIFY(
        a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_VERIFY(f.Panel().Rows[1].Hidden);
    QCOMPARE(f.Settings().SubgroupStyles[1].Hidden, true);
  }

  // The closed lists cut a long item with "…" rather than in mid-word; tooltip and accessible
  // value keep the whole item.
  void listsCutLongItemsVisibly() {
    TForm1& f = *form;
    for (QComboBox* box : {f.Controls().cbErrorBar, f.Controls().cbFont}) {
      auto* list = qobject_cast<TComboBox*>(box);
      QVERIFY(list);
      for (int i = 0; i < box->count(); ++i) {
        box->setCurrentIndex(i);
        const QString whole = box->itemText(i);
        const QString shown = list->ShownText();
        QVERIFY2(
            shown == whole || (shown.endsWith(QChar(0x2026)) && whole.startsWith(shown.chopped(1))),
            qPrintable(shown));
        QVERIFY(box->toolTip().endsWith(whole));
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Value), whole);
      }
    }
    f.Controls().cbErrorBar->setCurrentIndex(7);
    QVERIFY(qobject_cast<TComboBox*>(f.Controls().cbErrorBar)->ShownText().endsWith(QChar(0x2026)));
    f.Controls().cbFont->setCurrentText("Arial");
    QCOMPARE(qobject_cast<TComboBox*>(f.Controls().cbFont)->ShownText(), QString("Arial"));
  }

  // Screen readers hear a bar's value as the status line says it: 9 pt, 35 %, not the step.
  void barsSpeakTheirValues() {
    TForm1& f = *form;
    struct Case {
      TTrackBar* bar;
      double value, spoken;
      const char* text;
    } cases[] = {
        {f.Controls().tbSubgroup[0], 9, 9, "9 pt"},
        {f.Controls().tbSubgroup[1], 12.5, 12.5, "12.5 pt"},
        {f.Controls().tbGroupGaps, 0.35, 35, "35%"},
        {f.Controls().tbAxisLine, 0.25, 0.25, "0.25 pt"},
        {f.Controls().tbFontSize, 19, 19, "19 pt"},
    };
    const QString point = QLocale().decimalPoint();
    for (const Case& c : cases) {
      c.bar->SetValue(c.value);
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.bar);
      QCOMPARE(a->role(), QAccessible::Slider);
      QVERIFY(a->valueInterface());
      QCOMPARE(a->valueInterface()->currentValue().toDouble(), c.spoken);
      QCOMPARE(a->text(QAccessible::Value), QString(c.text).replace(".", point));
    }
    QAccessibleValueInterface* size =
        QAccessible::queryAccessibleInterface(f.Controls().tbSubgroup[2])->valueInterface();
    QCOMPARE(size->minimumValue().toDouble(), 2.0);
    QCOMPARE(size->maximumValue().toDouble(), 20.0);
    QCOMPARE(size->minimumStepSize().toDouble(), 0.5);
    size->setCurrentValue(14);
    QCOMPARE(f.Controls().tbSubgroup[2]->Value(), 14.0f);
    QCOMPARE(f.Settings().SubgroupStyles[2].Size, 14.0f);  // moved as a user moves it
    QAccessibleValueInterface* gap =
        QAccessible::queryAccessibleInterface(f.Controls().tbSubgroupGaps)->valueInterface();
    QCOMPARE(gap->maximumValue().toDouble(), 100.0);
    gap->setCurrentValue(30);
    QCOMPARE(f.Settings().SubgroupGap, 0.3f);
  }

  void topSplitterGrowsTheWindow() {
    TForm1& f = *form;
    QApplication::processEvents();
    const int before = f.height();
    const int data = f.Controls().loTop->height();
    const QPoint at(f.Controls().spTop->width() / 2, f.Controls().spTop->height() / 2);
    QTest::mousePress(f.Controls().spTop, Qt::LeftButton, {}, at);
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, 50)),
                     f.Controls().spTop->mapToGlobal(QPointF(at + QPoint(0, 50))), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.Controls().spTop, &move);
    QTest::mouseRelease(f.Controls().spTop, Qt::LeftButton, {}, at + QPoint(0, 50));
    QApplication::processEvents();
    QCOMPARE(f.Controls().loTop->height() - data, 50);
    QCOMPARE(f.height() - before, 50);
  }

  // Every control can be found by a name that a screen reader speaks.
  void everyControlHasAnAccessibleName() {
    TForm1& f = *form;
    QStringList seen;
    // Parts of a list, the scroll bars and the grid's and memos' insides are the platform's.
    auto part = [&f](const QWidget* w) {
      if (qobject_cast<const QScrollBar*>(w)) return true;
      for (const QObject* p = w->parent(); p; p = p->parent())
        if (qobject_cast<const QComboBox*>(p) || p == f.Controls().Grid1 ||
            p == f.Controls().memoSummary || p == f.Controls().memoInput)
          return true;
      return false;
    };
    for (QWidget* w : f.findChildren<QWidget*>()) {
      const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSlider*>(w);
      if (!control || part(w)) continue;
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
      QVERIFY(a);
      // Qt on Linux speaks a list box's current item as its name and the set name beside it.
      const QString name =
          w->accessibleName().isEmpty() ? a->text(QAccessible::Name) : w->accessibleName();
      QVERIFY2(!name.isEmpty(), qPrintable(w->objectName()));
      const QString key = name + "|" + a->text(QAccessible::Description);
      QVERIFY2(!seen.contains(key), qPrintable(key));
      seen << key;
    }
    for (const char* name :
         {"Width", "Height", "Minimum of Y", "Maximum of Y", "Tick step", "Axis line colour",
          "Axis line thickness", "Subgroup 2 symbol", "Subgroup 2 colour", "Subgroup 2 size",
          "Wembrel preset|", "Same size symboles|", "✷|Change image size to default"}) {
      const QString n = QString::fromUtf8(name);
      const auto found = std::any_of(seen.begin(), seen.end(), [&](const QString& k) {
        return n.contains('|') ? k.startsWith(n) : k.section('|', 0, 0) == n;
      });
      QVERIFY2(found, qPrintable(n));
    }
    // The status label: named "Status", its text is the message.
    f.Controls().tbGroupGaps->SetValue(0.4);
    QAccessibleInterface* status = QAccessible::queryAccessibleInterface(f.Controls().lbMessage);
    QCOMPARE(status->text(QAccessible::Name), QString("Status"));
    QVERIFY(status->textInterface());
    QCOMPARE(status->textInterface()->text(0, status->textInterface()->characterCount()),
             QString("Gap between groups = 40%"));
    QCOMPARE(
        QAccessible::queryAccessibleInterface(f.Controls().lbSubgroup[1])->text(QAccessible::Name),
        QString("Subgroup 2:"));
  }
};

// The same user actions through the window and through the command line's model must give
// the same settings, field for field, and the same SVG text. Every rule of the panel that the
// command line reaches belongs in this table.
namespace {

// Fixtures pasted at the start of a sequence.
const std::map<QString, QString> Fixtures = {
    {"small", "Ctrl\tDrug\tCtrl\tDrug\n1.5\t3\t2\t4.25\n2\t3.5\t2.5\t5\n\t\t\t\n1\t4\t3\t4.5\n"},
    {"three", "A\tB\tC\tA\tB\tC\n1\t20\t3\t4\t5\t66\n2\t21\t4\t5\t6\t67\n"},
    {"wide", "X\n-250\n1200\n3\n"},
};

QStringList Differences(const TPlotSettings& a, const TPlotSettings& b) {
  QStringList d;
#define PELLMARK_FIELD(f) \
  if (!(a.f == b.f)) d << #f
  PELLMARK_FIELD(Width);
  PELLMARK_FIELD(Height);
  PELLMARK_FIELD(LowY);
  PELLMARK_FIELD(HighY);
  PELLMARK_FIELD(YStep);
  PELLMARK_FIELD(BackgroundColor);
  PELLMARK_FIELD(Margin);
  PELLMARK_FIELD(TickLength);
  PELLMARK_FIELD(LabelGap);
  PELLMARK_FIELD(GroupGap);
  PELLMARK_FIELD(SubgroupGap);
  PELLMARK_FIELD(SymbolGap);
  PELLMARK_FIELD(ShowColumn);
  PELLMARK_FIELD(UseColumnFill);
  PELLMARK_FIELD(DrawGrid);
  PELLMARK_FIELD(ShowMidlines);
  PELLMARK_FIELD(ShowAllPoints);
  PELLMARK_FIELD(AxisLineWidth);
  PELLMARK_FIELD(AxisColor);
  PELLMARK_FIELD(TickLineWidth);
  PELLMARK_FIELD(TickColor);
  PELLMARK_FIELD(GridLineWidth);
  PELLMARK_FIELD(GridColor);
  PELLMARK_FIELD(SymbolLineWidth);
  PELLMARK_FIELD(ColumnLineWidth);
  PELLMARK_FIELD(ErrorBarLineWidth);
  PELLMARK_FIELD(ColumnFillColor);
  PELLMARK_FIELD(ErrorBarType);
  PELLMARK_FIELD(FontName);
  PELLMARK_FIELD(FontSize);
#undef PELLMARK_FIELD
  if (a.SubgroupStyles.size() != b.SubgroupStyles.size()) d << "SubgroupStyles.size";
  for (size_t i = 0; i < std::min(a.SubgroupStyles.size(), b.SubgroupStyles.size()); ++i)
    if (!(a.SubgroupStyles[i] == b.SubgroupStyles[i])) d << QString("SubgroupStyles[%1]").arg(i);
  return d;
}

std::string SvgText(const TGroupDataSets& data, const TPlotSettings& s, const TLayoutContext& ctx) {
  std::ostringstream out;
  WriteSvgDocument(data, s, out, ctx);
  return out.str();
}

// A setting by its command-line name, changed in the window as a user changes the control.
void SetInWindow(TForm1& f, const QString& name, const QString& value) {
  const std::map<QString, TEditBox*> edits = {{"Width", f.Controls().edWidth},
                                              {"Height", f.Controls().edHeight},
                                              {"LowY", f.Controls().edLowY},
                                              {"HighY", f.Controls().edHighY},
                                              {"YStep", f.Controls().edYSteps}};
  const std::map<QString, TBar> bars = {{"GroupGap", TBar::GroupGaps},
                                        {"SubgroupGap", TBar::SubgroupGaps},
                                        {"SymbolGap", TBar::SymbolMinGap},
                                        {"AxisLineWidth", TBar::AxisLine},
                                        {"TickLineWidth", TBar::TickLine},
                                        {"GridLineWidth", TBar::GridLine},
                                        {"SymbolLineWidth", TBar::SymbolLine},
                                        {"ColumnLineWidth", TBar::ColumnLine},
                                        {"ErrorBarLineWidth", TBar::ErrorBarLine}};
  const std::map<QString, QCheckBox*> checks = {
      {"DrawGrid", f.Controls().cbDrawGrid},
      {"ShowColumn", f.Controls().cbShowColumn},
      {"ShowMidlines", f.Controls().cbShowMidlines},
      {"ShowAllPoints", f.Controls().cbShowAllPoints},
      {"UseColumnFill", f.Controls().cbColumnFill},
      {"BackgroundColor", f.Controls().cbFillBackground},
      {"SameSize", f.Controls().cbSameSize},
      {"BlackColumnBorder", f.Controls().cbBlackColumnLine},
      {"BlackErrorBars", f.Controls().cbBlackErrorBars}};
  const uint32_t colour = 0xFF000000u | value.mid(1).toUInt(nullptr, 16);
  if (edits.count(name)) {
    edits.at(name)->SetText(value);
  } else if (bars.count(name)) {
    f.Controls().Bars[static_cast<size_t>(bars.at(name))]->SetValue(value.toDouble());
  } else if (checks.count(name)) {
    checks.at(name)->setChecked(value == "true");
  } else if (name == "ErrorBarType") {
    f.Controls().cbErrorBar->setCurrentIndex(value.toInt());
  } else if (name == "AxisColor") {
    f.Controls().ccbAxis->SetColor(colour);
  } else if (name == "TickColor") {
    f.Controls().ccbTick->SetColor(colour);
  } else if (name == "FontName") {
    f.Controls().cbFont->setCurrentText(value);
  } else if (name == "FontSize") {
    f.Controls().tbFontSize->SetValue(value.toDouble());
  } else if (name.startsWith("Subgroup")) {
    const size_t row = static_cast<size_t>(name.mid(8, 1).toInt() - 1);
    const QString field = name.mid(10);
    if (field == "Size") f.Controls().tbSubgroup[row]->SetValue(value.toDouble());
    if (field == "Symbol") f.Controls().cbSubgroup[row]->setCurrentIndex(value.toInt());
    if (field == "Color") f.Controls().ccbSubgroup[row]->SetColor(colour);
    if (field == "Hidden") QTest::mouseDClick(f.Controls().lbSubgroup[row], Qt::LeftButton);
  } else {
    QFAIL(qPrintable("no window control for " + name));
  }
}

QPushButton* WindowButton(TForm1& f, const QString& name) {
  const std::map<QString, QPushButton*> buttons = {
      {"wembrel", f.Controls().btnWembrel},      {"ziru", f.Controls().btnZIRU},
      {"autosize", f.Controls().btnAutoSize},    {"autorange", f.Controls().btnAuoRange},
      {"width-", f.Controls().btnDecreaseWidth}, {"width+", f.Controls().btnIncreaseWidth},
      {"step-", f.Controls().btnDecreaseSteps},  {"step+", f.Controls().btnIncreaseSteps}};
  return buttons.at(name);
}

}  // namespace

class WindowAndCommandLineTests : public QObject {
  Q_OBJECT

 private slots:
  void sameState_data() {
    QTest::addColumn<QString>("fixture");
    // Steps: "set NAME=VALUE" (a control), "press NAME" (a button), "hide N" (a double click
    // on the label of row N).
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("paste") << "small" << QStringList{};
    QTest::newRow("wembrel") << "small" << QStringList{"press wembrel"};
    QTest::newRow("ziru, hide 2") << "small" << QStringList{"press ziru", "hide 2"};
    QTest::newRow("hide and show") << "three" << QStringList{"hide 2", "hide 3", "hide 2"};
    QTest::newRow("hide all") << "small" << QStringList{"hide 1", "hide 2"};
    QTest::newRow("hide unused row") << "small" << QStringList{"hide 5", "set Width=700"};
    QTest::newRow("hide, then preset") << "three" << QStringList{"hide 1", "press wembrel"};
    QTest::newRow("axis width") << "small" << QStringList{"set AxisLineWidth=1"};
    QTest::newRow("grid then tick width")
        << "small" << QStringList{"set GridLineWidth=5", "set TickLineWidth=0.25"};
    QTest::newRow("snapped bars") << "small"
                                  << QStringList{"set GroupGap=0.333", "set SymbolGap=1.04",
                                                 "set SubgroupGap=0.999"};
    QTest::newRow("same size") << "three"
                               << QStringList{"set SameSize=false", "set Subgroup2.Size=15",
                                              "set Subgroup1.Size=4.2", "set SameSize=true"};
    QTest::newRow("same size row bar") << "three" << QStringList{"set Subgroup3.Size=12"};
    QTest::newRow("black borders")
        << "three"
        << QStringList{"set SameSize=false", "set Subgroup1.Size=6", "set BlackColumnBorder=false",
                       "set BlackErrorBars=false"};
    QTest::newRow("width buttons")
        << "small" << QStringList{"press width+", "press width+", "press width-"};
    QTest::newRow("width floor and limit")
        << "small" << QStringList{"set Width=210",  "press width-", "press width-",
                                  "set Width=2990", "press width+", "press width+"};
    QTest::newRow("autosize") << "wide"
                              << QStringList{"set Width=1500", "set Height=300", "set HighY=200000",
                                             "press autosize"};
    QTest::newRow("steps") << "wide"
                           << QStringList{"press step-", "press step-",     "press step+",
                                          "set LowY=0",  "press autorange", "press step+"};
    QTest::newRow("edits and repairs")
        << "small" << QStringList{"set LowY=-10", "set HighY=10",    "set YStep=0",
                                  "press step+",  "set Height=2500", "set Width=50"};
    QTest::newRow("controls") << "three"
                              << QStringList{
                                     "set ErrorBarType=2",          "set ShowColumn=false",
                                     "set DrawGrid=true",           "set Subgroup1.Symbol=5",
                                     "set Subgroup2.Color=#336699", "set AxisColor=#FF0000",
                                     "set BackgroundColor=true",    "set ShowMidlines=true"};
    QTest::newRow("preset after controls")
        << "three"
        << QStringList{"set ErrorBarType=0", "set GroupGap=0.7", "press ziru", "press step-"};
    QTest::newRow("font none and back")
        << "small" << QStringList{"set FontName=None", "set FontName=Times New Roman"};
    QTest::newRow("width, then font size")
        << "wide" << QStringList{"set Width=900", "set FontSize=25", "set FontSize=6"};
    QTest::newRow("font, then autosize and hide")
        << "three"
        << QStringList{"set FontName=None", "press autosize", "set FontName=Arial", "hide 3",
                       "set FontSize=12",   "hide 3"};
    QTest::newRow("every button") << "wide" << QStringList{"press ziru",      "press autosize",
                                                           "press autorange", "press width-",
                                                           "press width+",    "press step-",
                                                           "press step+",     "press wembrel"};
    QTest::newRow("order after preset")
        << "three"
        << QStringList{"press wembrel",         "set TickLineWidth=6",   "set GridLineWidth=0.25",
                       "set AxisLineWidth=0.5", "set TickColor=#00FF00", "set Subgroup2.Size=20",
                       "set SameSize=false",    "set Subgroup2.Size=3",  "set SameSize=true"};
    QTest::newRow("hide, sizes and range")
        << "three" << QStringList{"hide 1", "set Subgroup1.Size=11", "set YStep=-5", "press step-",
                                  "hide 1", "press width+"};
  }

  void sameState() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, steps);
    TForm1 f;
    QGuiApplication::clipboard()->setText(Fixtures.at(fixture));
    f.Controls().btnPaste->click();
    const TPlotSettings pasted = f.Settings();

    std::vector<TPanelAction> actions;
    int draws = f.DrawCount();
    for (const QString& step : steps) {
      const QString kind = step.section(' ', 0, 0);
      const QString arg = step.section(' ', 1);
      TPanelAction a;
      if (kind == "press") {
        WindowButton(f, arg)->click();
        a.IsPress = true;
        a.Button = ParseButton(arg.toStdString());
      } else if (kind == "hide") {
        const size_t row = static_cast<size_t>(arg.toInt() - 1);
        const bool before = f.Panel().Rows[row].Hidden;
        SetInWindow(f, "Subgroup" + arg + ".Hidden", "");
        const bool hidden = f.Panel().Rows[row].Hidden;
        QCOMPARE(hidden, !before);  // the double click reached the label
        a.Assignment = {"Subgroup" + arg.toStdString() + ".Hidden", hidden ? "true" : "false"};
      } else {
        SetInWindow(f, arg.section('=', 0, 0), arg.section('=', 1));
        a.Assignment = ParseAssignment(arg.toStdString());
      }
      actions.push_back(a);
      QCOMPARE(f.UpdateLock(), 0);
      // One user action, at most one drawing.
      QVERIFY2(f.DrawCount() - draws <= 1, qPrintable(step));
      draws = f.DrawCount();
    }

    // Every sequence changes something, so that an action the window ignores cannot pass.
    if (!steps.isEmpty()) QVERIFY(!(f.Settings() == pasted));
    const TPlotSettings cli = BuildRenderSettings(f.Data(), actions, f.LayoutContext());
    const QStringList differences = Differences(f.Settings(), cli);
    QVERIFY2(differences.isEmpty(), qPrintable("differ: " + differences.join(", ")));
    QVERIFY(f.Settings() == cli);
    QCOMPARE(SvgText(f.Data(), f.Settings(), f.LayoutContext()),
             SvgText(f.Data(), cli, f.LayoutContext()));
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A screen taller than any window here, so that no height is cut to the offscreen screen's.
  TForm1::ScreenAreaHook = [] { return QRect(0, 0, 1920, 1400); };
  // Pinned, so that the expected texts do not depend on the machine's locale.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  int status = 0;
  {
    FormTests t;
    status |= QTest::qExec(&t, argc, argv);
  }
  {
    CommaLocaleTests t;
    status |= QTest::qExec(&t, argc, argv);
  }
  {
    PanelBehaviourTests t;
    status |= QTest::qExec(&t, argc, argv);
  }
  {
    WindowAndCommandLineTests t;
    status |= QTest::qExec(&t, argc, argv);
  }
  return status;
}

#include "form_tests.moc"
