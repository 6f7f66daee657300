// The clipboard's three formats and the read-only preferences store, without a window.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "ui/clipboard.h"
#include "ui/preferences.h"

using namespace pellmark;

namespace {
QTemporaryDir* gHome = nullptr;

uint32_t LE(const QByteArray& b, int at, int size) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}
}  // namespace

class ExportTests : public QObject {
  Q_OBJECT

 private slots:
  void dibHeaderAndBottomUpRows() {
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    image.setPixel(0, 0, 0xFF102030u);  // top left
    image.setPixel(2, 1, 0x80402010u);  // bottom right, half transparent
    const QByteArray dib = DibBytes(image);
    QCOMPARE(dib.size(), 40 + 3 * 2 * 4);
    QCOMPARE(LE(dib, 0, 4), 40u);
    QCOMPARE(LE(dib, 4, 4), 3u);
    QCOMPARE(LE(dib, 8, 4), 2u);  // positive: bottom-up
    QCOMPARE(LE(dib, 12, 2), 1u);
    QCOMPARE(LE(dib, 14, 2), 32u);
    QCOMPARE(LE(dib, 16, 4), 0u);  // BI_RGB
    QCOMPARE(LE(dib, 20, 4), 24u);
    for (int at = 24; at < 40; ++at) QCOMPARE(dib[at], '\0');
    // The first stored row is the image's bottom row, pixels as blue, green, red, alpha.
    QCOMPARE(LE(dib, 40 + 2 * 4, 4), 0x80402010u);
    QCOMPARE(LE(dib, 40 + 12, 4), 0xFF102030u);
    // Nothing to copy still gives a valid 1 x 1 block.
    const QByteArray empty = DibBytes(QImage());
    QCOMPARE(empty.size(), 44);
    QCOMPARE(LE(empty, 4, 4), 1u);
  }

  void bmpFileDecodes() {
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    image.setPixel(1, 2, 0xFFFF0000u);
    const QByteArray bmp = BmpFileBytes(image);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(LE(bmp, 2, 4), static_cast<uint32_t>(bmp.size()));
    QImage back;
    QVERIFY(back.loadFromData(bmp, "BMP"));
    QCOMPARE(back.size(), QSize(40, 30));
    QCOMPARE(back.pixel(1, 2) & 0xFFFFFFu, 0xFF0000u);
    QCOMPARE(back.pixel(0, 0) & 0xFFFFFFu, 0xFFFFFFu);
  }

  void mimeDataHoldsThreeFormatsInOrder() {
    QImage shown(96, 80, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QImage large(192, 160, QImage::Format_ARGB32_Premultiplied);
    large.fill(Qt::white);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\r\n</svg>";
    const auto data = ChartMimeData(shown, svg, large);
    QCOMPARE(data->formats(), (QStringList{"image/png", "image/svg+xml", "image/bmp"}));
    QCOMPARE(data->data("image/svg+xml"), QByteArray::fromStdString(svg));
    QImage png;
    QVERIFY(png.loadFromData(data->data("image/png"), "PNG"));
    QCOMPARE(png.size(), QSize(96, 80));
    QCOMPARE(qAlpha(png.pixel(0, 0)), 0);  // transparent where nothing is drawn
    QImage bmp;
    QVERIFY(bmp.loadFromData(data->data("image/bmp"), "BMP"));
    QCOMPARE(bmp.size(), QSize(192, 160));
  }

  void preferencesAreReadOnlyAndFindTheirFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
      // A folder and no name: a file named after the product, no extension.
      QSettings seed(dir.filePath(ProductName()), QSettings::IniFormat);
      seed.setValue("Settings/First", "yes");
    }
    TPrefFile store(dir.path(), QString());
    QCOMPARE(store.Location(), dir.filePath(ProductName()));
    store.OpenSection("Settings\\");
    QVERIFY(store.ValueExists("First"));
    QString value = "kept";
    QVERIFY(store.ReadString("First", value));
    QCOMPARE(value, QString("yes"));
    value = "kept";
    QVERIFY(!store.ReadString("Missing", value));
    QCOMPARE(value, QString("kept"));

    // A missing store is no error, and reading creates nothing.
    {
      TPrefFile none(dir.filePath("sub"), "prefs.ini");
      none.OpenSection("Settings");
      QVERIFY(!none.ValueExists("First"));
    }
    QVERIFY(!QFile::exists(dir.filePath("sub/prefs.ini")));
    // A name ending in .ini and no folder: that file beside the executable.
    QCOMPARE(TPrefFile("Pellmark.INI").Location(),
             QDir(QCoreApplication::applicationDirPath()).filePath("Pellmark.INI"));
  }

  // Without a name a store is named after the product: the program's file name without its
  // extension (this test runs as "pref.bin"), or the names the program sets for itself; never
  // "Unknown Organization".
  void storesWithoutANameAreTheProducts() {
    QCOMPARE(ProductName(), QString("pref"));
    QTemporaryDir dir;
    QCOMPARE(TPrefFile(dir.path(), QString()).Location(), dir.filePath("pref"));
    QCOMPARE(TPrefFile(QString(), QString()).Location(), gHome->filePath(".config/pref.conf"));

    SetProductNames();
    QCOMPARE(ProductName(), QString("Pellmark"));
    QCOMPARE(TPrefFile(dir.path(), QString()).Location(), dir.filePath("Pellmark"));
    QCOMPARE(TPrefFile(QString(), QString()).Location(),
             gHome->filePath(".config/Velquor/Pellmark.conf"));
    // The window's own store keeps its name.
    QCOMPARE(TPrefFile("Velquor\\Pell Mark").Location(),
             gHome->filePath(".config/Velquor/Pell Mark.conf"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString());
    QCOMPARE(ProductName(), QString("pref"));
  }
};

int main(int argc, char** argv) {
  QTemporaryDir home;
  gHome = &home;
  qputenv("HOME", home.path().toUtf8());
  qunsetenv("XDG_CONFIG_HOME");
  // Started as a program file named pref.bin.
  QByteArray program = QFile::encodeName(QDir(home.path()).filePath("pref.bin"));
  std::vector<char*> args(argv, argv + argc);
  args[0] = program.data();
  int count = argc;
  QCoreApplication app(count, args.data());
  ExportTests t;
  return QTest::qExec(&t, count, args.data());
}
#include "export_tests.moc"
