// The data grid's model under Qt's own checker: every row, column, header and reset a view
// asks of it stays consistent through pastes that grow, shrink and empty the grid.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "ui/form_main.h"

using namespace pellmark;

class GridTests : public QObject {
  Q_OBJECT

 private slots:
  void modelPassesTheChecker() {
    TForm1 f;
    QAbstractItemModel* model = f.Controls().Grid1->model();
    QVERIFY(model);
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    const QString pastes[] = {
        QStringLiteral("A\tB\n1\t2\n3\t4\n"),
        // Wider, with repeats, text cells and X positions.
        QStringLiteral("A\tB\tA\tB\nX:1\tX:1\tX:2\tX:2\n1\t2\t3\t4\n\t\t\t\n5\tn.d.\t7\t8\n"),
        QStringLiteral("only words\nand more words\n"),  // no numbers: an empty grid
        QString(),
        QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n"),
    };
    for (const QString& text : pastes) {
      QGuiApplication::clipboard()->setText(text);
      f.Controls().btnPaste->click();
      // Every cell and header the view could ask for.
      for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
          model->data(model->index(r, c), Qt::DisplayRole);
      for (int c = 0; c < model->columnCount(); ++c)
        model->headerData(c, Qt::Horizontal, Qt::DisplayRole);
    }
    QCOMPARE(model->rowCount(), 10);
  }
};

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  GridTests t;
  return QTest::qExec(&t, argc, argv);
}

#include "grid_tests.moc"
