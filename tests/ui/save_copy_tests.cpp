// The window's ways in and out, offscreen: opening and dropping data files, the save flow,
// clipboard copy, shortcuts and preferences. The dialogs are answered through the form's
// hooks; the home folder is a scratch folder.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <sstream>

#include "core/files/svg.h"
#include "render/pdf.h"
#include "render/raster.h"
#include "ui/form_main.h"

using namespace pellmark;

namespace {
QTemporaryDir* gHome = nullptr;

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class SaveCopyTests : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TForm1> form;
  QList<TForm1::TSaveRequest> asked;
  QString answer;

  void Answer(const QString& name) {
    answer = name;
    asked.clear();
  }

 private slots:
  void init() {
    form = std::make_unique<TForm1>();
    form->SaveDialogHook = [this](const TForm1::TSaveRequest& r) {
      asked << r;
      return answer;
    };
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  // The flow as a table: what the dialog is asked, what it answers, what is written.
  void saveFlow() {
    TForm1& f = *form;
    const QString downloads = gHome->filePath("Downloads");
    QCOMPARE(f.SaveFolder(), downloads);
    QDir().mkpath(gHome->filePath("charts"));
    const QString charts = gHome->filePath("charts") + "/";

    Answer({});  // cancelled: nothing written, the proposed name is kept
    f.btnSaveSVG->click();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].Folder, downloads);
    QCOMPARE(asked[0].FileName, QString("Untitled.svg"));
    QCOMPARE(asked[0].FilterIndex, 1);
    Answer({});
    f.btnSavePNG->click();
    QCOMPARE(asked[0].FileName, QString("Untitled.png"));
    QCOMPARE(asked[0].FilterIndex, 2);

    Answer(charts + "a.svg");
    f.btnSaveSVG->click();
    std::ostringstream svg;
    WriteSvgDocument(f.Data(), f.Settings(), svg, f.LayoutContext());
    QCOMPARE(Contents(charts + "a.svg"), QByteArray::fromStdString(svg.str()));
    Answer({});
    f.btnSavePNG->click();
    QCOMPARE(asked[0].Folder, charts);
    QCOMPARE(asked[0].FileName, QString("a.png"));

    struct Case {
      QString confirmed, written;
      QByteArray format;
      int filter;
    } cases[] = {
        {"b.JPG", "b.JPG", "jpeg", 1},   {"b.txt", "b.svg", "svg", 2},
        {"b.tiff", "b.tiff", "tiff", 1}, {"c.pdf", "c.pdf", "pdf", 1},
        {"d.png", "d.png", "png", 1},
    };
    for (const Case& c : cases) {
      Answer(charts + c.confirmed);
      (c.filter == 1 ? f.btnSaveSVG : f.btnSavePNG)->click();
      const QString path = charts + c.written;
      QVERIFY2(QFile::exists(path), qPrintable(path));
      if (c.format == "svg") {
        QVERIFY(Contents(path).startsWith("<svg"));
      } else if (c.format == "pdf") {
        // The same file as the engine writes for this chart: the document is reproducible.
        QCOMPARE(Contents(path), PdfDocument(f.Data(), f.Settings(), f.LayoutContext()));
      } else {
        QImageReader reader(path);
        QCOMPARE(reader.format(), c.format);
        const QImage image = reader.read();
        QCOMPARE(image.size(), QSize(2 * f.Settings().Width, 2 * f.Settings().Height));
        if (c.format == "jpeg") QCOMPARE(image.pixel(0, 0) | 0x0F0F0Fu, 0xFFFFFFFFu);  // white
        if (c.format == "png") QCOMPARE(qAlpha(image.pixel(0, 0)), 0);  // transparent
      }
      QCOMPARE(f.SaveFileName(), c.written);
    }
    // b.txt was written as b.svg: the next proposal is b with the button's extension.
    Answer(charts + "b.txt");
    f.btnSaveSVG->click();
    Answer({});
    f.btnSavePNG->click();
    QCOMPARE(asked[0].FileName, QString("b.png"));
    QVERIFY(!QFile::exists(charts + "b.txt"));
  }

  // A failed save names the file and the reason and leaves the dialog's folder and name.
  void saveFailureIsReported() {
    TForm1& f = *form;
    const QString folder = f.SaveFolder();
    Answer(gHome->filePath("missing/x.svg"));
    f.btnSaveSVG->click();
    auto* box = f.findChild<QMessageBox*>("SaveErrorBox");
    QVERIFY(box);
    QVERIFY(box->text().contains("missing/x.svg"));
    QVERIFY(box->text().contains("No such file or directory"));
    QCOMPARE(f.SaveFolder(), folder);
    QCOMPARE(f.SaveFileName(), QString("Untitled.svg"));
    box->close();
  }

  void copyPutsThreeFormats() {
    TForm1& f = *form;
    f.btnCopyImage->click();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data);
    QStringList formats = data->formats();
    formats.removeIf([](const QString& t) { return !t.startsWith("image/"); });
    QCOMPARE(formats, (QStringList{"image/png", "image/svg+xml", "image/bmp"}));
    // The PNG as the window shows it; the SVG as "Save SVG" writes it; the bitmap double, white.
    QImage png;
    QVERIFY(png.loadFromData(data->data("image/png"), "PNG"));
    QCOMPARE(png.size(), f.Bitmap().size());
    std::ostringstream svg;
    WriteSvgDocument(f.Data(), f.Settings(), svg, f.LayoutContext());
    QCOMPARE(data->data("image/svg+xml"), QByteArray::fromStdString(svg.str()));
    QVERIFY(data->data("image/svg+xml").endsWith("</svg>"));
    const QByteArray bmp = data->data("image/bmp");
    QImage large;
    DrawToBitmap(f.Data(), f.Settings(), large, 0xFFFFFFFFu, 2.0, LabelFontFactor,
                 f.LayoutContext());
    const int w = large.width(), h = large.height();
    QCOMPARE(w, 2 * f.Settings().Width);
    QCOMPARE(bmp.size(), 14 + 40 + w * h * 4);
    // The first stored row is the image's bottom row.
    QCOMPARE(QByteArray(bmp.constData() + 54, w * 4),
             QByteArray(reinterpret_cast<const char*>(large.constScanLine(h - 1)), w * 4));
  }

  void shortcutsOutsideEdits() {
    TForm1& f = *form;
    QGuiApplication::clipboard()->setText("untouched");
    f.edWidth->setFocus();
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("untouched"));  // the edit's copy
    f.Grid1->setFocus();
    QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat("image/svg+xml"));
    Answer({});
    QTest::keyClick(&f, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].FilterIndex, 2);
    QVERIFY(f.btnSaveSVG->toolTip().endsWith("(Ctrl+S)"));
    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!f.isVisible());
  }

  // A file by the open dialog, by a drop, or given as text: the same data as a paste.
  void openAndDropReachThePastedData() {
    TForm1& f = *form;
    const QString tab = "Dose\tResponse\n1.5\t2\n2.5\t4\n\t\n3\t5\n";
    QGuiApplication::clipboard()->setText(tab);
    f.btnPaste->click();
    const TPlotSettings pasted = f.Settings();
    const auto pastedSum = f.Data().Subgroups[1].Sum;

    QFile csv(gHome->filePath("data.csv"));
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("\xEF\xBB\xBF\"Dose\",\"Response\"\r\n1.5,2\r\n2.5,4\r\n,\r\n3,5\r\n");
    csv.close();
    QGuiApplication::clipboard()->setText("Other\n7\n9\n");
    f.btnPaste->click();
    f.edHeight->SetText("500");
    f.OpenDialogHook = [] { return gHome->filePath("data.csv"); };
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.windowTitle(), QString("Pellmark, 0.1 beta - data.csv"));
    QCOMPARE(f.Data().Subgroups.size(), size_t{2});
    QCOMPARE(f.Data().Subgroups[0].Name, std::string("Dose"));
    QCOMPARE(f.Data().Subgroups[1].Sum, pastedSum);
    QVERIFY(f.Settings() == pasted);  // the new-data steps ran: height back to 800

    // A file that cannot be read changes nothing and says why.
    f.OpenDialogHook = [] { return gHome->filePath("none.tsv"); };
    QTest::keyClick(&f, Qt::Key_O, Qt::ControlModifier);
    QVERIFY(f.lbMessage->text().contains("none.tsv"));
    QCOMPARE(f.windowTitle(), QString("Pellmark, 0.1 beta - data.csv"));
    QCOMPARE(f.Data().Subgroups[1].Sum, pastedSum);

    // Dropped text and a dropped file.
    // As a drag arrives: the window must accept the entering drag to receive the drop.
    auto drop = [&f](QMimeData* mime) {
      QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&f, &enter);
      QVERIFY(enter.isAccepted());
      QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(&f, &event);
    };
    QMimeData text;
    text.setText("A\n1\n2\n");
    drop(&text);
    QCOMPARE(f.Data().Subgroups.size(), size_t{1});
    QCOMPARE(f.windowTitle(), QString("Pellmark, 0.1 beta"));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(gHome->filePath("data.csv"))});
    drop(&file);
    QCOMPARE(f.Data().Subgroups[1].Sum, pastedSum);
    QCOMPARE(f.windowTitle(), QString("Pellmark, 0.1 beta - data.csv"));
  }

  // The save dialog offers the resolution of raster files, each with its pixels; the choice
  // reaches the file (pixels and metadata) and stays for the next save. PDF and SVG stay.
  void saveDialogChoosesTheResolution() {
    TForm1& f = *form;
    f.SaveDialogHook = nullptr;  // the real dialog, answered as a user does
    QDir().mkpath(gHome->filePath("journal"));
    struct TAnswer {
      QString offered;
      QStringList items;
      bool disabled1200 = true;
    } seen;
    auto respond = [&seen](const QString& path, int dpi) {
      auto* timer = new QTimer;
      QObject::connect(timer, &QTimer::timeout, [timer, &seen, path, dpi] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;  // not shown yet
        timer->stop();
        timer->deleteLater();
        auto* combo = dialog->findChild<QComboBox*>("cbResolution");
        if (!combo) return dialog->reject();
        seen.offered = combo->currentText();
        seen.items.clear();
        for (int i = 0; i < combo->count(); ++i) seen.items << combo->itemText(i);
        const auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        seen.disabled1200 = !model->item(combo->findData(1200))->isEnabled();
        combo->setCurrentIndex(combo->findData(dpi));
        // As a user does: the folder, then the name typed. (selectFile races the folder's
        // listing, which Qt loads in the background and which may put the old name back.)
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!edit) return dialog->reject();
        edit->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(dialog)->accept();  // as the Save button does
      });
      timer->start(10);
    };

    const QString tiff = gHome->filePath("journal/chart.tif");
    respond(tiff, 300);
    f.btnSavePNG->click();
    const QSize twice = RasterFileSize(f.Settings(), 192);
    QCOMPARE(
        seen.offered,
        QString("192 dpi, double size (%1 × %2 pixels)").arg(twice.width()).arg(twice.height()));
    QCOMPARE(seen.items.size(), 5);
    QVERIFY(seen.items[0].startsWith("96 dpi ("));
    QVERIFY(seen.items[2].startsWith("300 dpi ("));
    QVERIFY2(!seen.disabled1200, "the window's chart fits at 1200 dpi");
    QCOMPARE(f.SaveDpi(), 300);
    QImageReader reader(tiff);
    const QImage image = reader.read();
    QCOMPARE(image.size(), RasterFileSize(f.Settings(), 300));
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 300);
    QCOMPARE(qRound(image.dotsPerMeterY() * 0.0254), 300);

    // The next save offers the resolution chosen; a PDF is written as always.
    const QString pdf = gHome->filePath("journal/chart.pdf");
    respond(pdf, 600);
    f.btnSaveSVG->click();
    QVERIFY(seen.offered.startsWith("300 dpi ("));
    QCOMPARE(Contents(pdf), PdfDocument(f.Data(), f.Settings(), f.LayoutContext()));

    // A chart too large for 1200 dpi cannot be chosen at it.
    for (QLineEdit* edit : {f.edWidth, f.edHeight}) {
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, "3000");
      QTest::keyClick(edit, Qt::Key_Return);
    }
    QCOMPARE(f.Settings().Width, 3000);
    respond(gHome->filePath("journal/wide.png"), 96);
    f.btnSavePNG->click();
    QVERIFY(seen.disabled1200);
    QCOMPARE(f.SaveDpi(), 96);
    QCOMPARE(QImageReader(gHome->filePath("journal/wide.png")).size(),
             RasterFileSize(f.Settings(), 96));
  }

  // The preferences are read, never written: starting the window leaves no file behind.
  void startWritesNoPreferences() {
    QVERIFY(!QDir(gHome->filePath(".config/Velquor")).exists());
    QVERIFY(!QFile::exists(gHome->filePath(".config/Velquor/Pell Mark.conf")));
  }
};

int main(int argc, char** argv) {
  QTemporaryDir home;
  gHome = &home;
  qputenv("HOME", home.path().toUtf8());
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("XDG_DOWNLOAD_DIR");
  QDir().mkpath(home.filePath("Downloads"));
  QApplication app(argc, argv);
  TForm1::ScreenAreaHook = [] { return QRect(0, 0, 1920, 1400); };
  SaveCopyTests t;
  return QTest::qExec(&t, argc, argv);
}

#include "save_copy_tests.moc"
