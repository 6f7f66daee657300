// Renders the application icon's SVG into the PNG sizes that desktops look up:
//   pellmark_make_icons ICON.svg OUTDIR SIZE...   writes OUTDIR/SIZE/pellmark.png
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
  // Without at least one SIZE there is nothing to write, so the command exits with 2.
  if (argc < 4) {
    std::fprintf(stderr, "usage: pellmark_make_icons ICON.svg OUTDIR SIZE...\n");
    return 2;
  }
  // Set before QGuiApplication is built, so no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
  if (!svg.isValid()) {
    std::fprintf(stderr, "pellmark_make_icons: cannot read %s\n", argv[1]);
    return 2;
  }
  for (int i = 3; i < argc; ++i) {
    // A word that is not a number reads as 0, so "abc" or "-16" stops with exit 2. Sizes already
    // written stay on disk.
    const int size = QByteArray(argv[i]).toInt();
    if (size <= 0) return 2;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Areas the SVG leaves unpainted stay transparent in the PNG.
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      svg.render(&painter);
    }
    // OUTDIR "icons" and size 48 give "icons/48".
    const QString folder = QString::fromLocal8Bit(argv[2]) + "/" + QString::number(size);
    if (!QDir().mkpath(folder) || !image.save(folder + "/pellmark.png")) {
      std::fprintf(stderr, "pellmark_make_icons: cannot write %s\n", qPrintable(folder));
      return 2;
    }
  }
  return 0;
}
