// The same chart drawn by the raster painter, by the SVG writer (rendered by QtSvg) and as a
// PDF (rendered by poppler) must look the same: all consume one element list, so any
// disagreement in geometry, colour, style choice or font size shows up as pixels that differ.
// The PDF must also be what journals ask for: the chart's size, vectors only, text as text
// with every font embedded.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/chart/annotations.h"
#include "core/chart/labels.h"
#include "core/chart/layout.h"
#include "core/files/svg.h"
#include "render/pdf.h"
#include "render/qt_text_measurer.h"
#include "render/raster.h"
#include "render/raster_style.h"

namespace pellmark {
namespace {

// TAB-separated input: a header row, an optional X row and `repeats` repeats of `rows` rows,
// filled with reproducible values around a different centre per column.
std::string MakeInput(const std::vector<std::string>& names, const std::vector<std::string>& xs,
                      int repeats, int rows, double spread, double scale = 1.0) {
  std::string text;
  auto row = [&text](const std::vector<std::string>& cells) {
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
    text += "\n";
  };
  row(names);
  if (!xs.empty()) row(xs);
  unsigned seed = 12345;
  for (int r = 0; r < repeats; ++r) {
    if (r > 0) row(std::vector<std::string>(names.size(), ""));
    for (int i = 0; i < rows; ++i) {
      std::vector<std::string> cells;
      for (size_t c = 0; c < names.size(); ++c) {
        seed = seed * 1103515245u + 12345u;
        const double u = ((seed >> 8) % 10000) / 10000.0 - 0.5;
        const double centre = 10.0 * (static_cast<int>(c % 5) - 1);
        cells.push_back(std::to_string((centre + u * spread) * scale));
      }
      row(cells);
    }
  }
  return text;
}

struct Chart {
  const char* name;
  std::string input;
  void (*adjust)(TPlotSettings&);
};

void Shapes(TPlotSettings& s, std::initializer_list<TSymbolShape> shapes, bool fillEven) {
  int i = 0;
  for (TSymbolShape shape : shapes) {
    TSubgroupDataSetsStyle& st = s.SubgroupStyles[static_cast<size_t>(i)];
    st.Symbol = shape;
    st.Size = 11;
    st.FillColor = (i % 2 == 0) == fillEven ? st.Color : 0;
    ++i;
  }
}

const std::vector<Chart>& Charts() {
  static const std::vector<Chart> charts = {
      {"box plots over columns, open circles",
       MakeInput({"A", "B", "A", "B", "A", "B"}, {}, 3, 8, 40), [](TPlotSettings&) {}},
      {"columns with SD error bars, filled squares, grid",
       MakeInput({"A", "B", "C", "A", "B", "C"}, {}, 3, 5, 30),
       [](TPlotSettings& s) {
         s.ErrorBarType = TErrorBarType::ebSDRepeats;
         s.UseColumnFill = false;
         s.DrawGrid = true;
         s.GridLineWidth = 1;
         Shapes(s, {TSymbolShape::ssSquare, TSymbolShape::ssSquare, TSymbolShape::ssSquare}, true);
       }},
      {"min-max box plots, all four shapes, mid-lines",
       MakeInput({"A", "B", "C", "D", "A", "B", "C", "D"}, {}, 2, 6, 50),
       [](TPlotSettings& s) {
         s.ErrorBarType = TErrorBarType::ebBoxMinMax;
         s.ShowColumn = false;
         s.ShowMidlines = true;
         s.Width = 900;
         Shapes(s,
                {TSymbolShape::ssCircle, TSymbolShape::ssSquare, TSymbolShape::ssDiamond,
                 TSymbolShape::ssTriangle},
                false);
       }},
      {"X mode with SEM bars, diamonds and triangles, serif labels",
       MakeInput({"A", "B", "A", "B", "A", "B"}, {"X:0", "X:0", "X:2", "X:2", "X:5", "X:5"}, 3, 4,
                 20),
       [](TPlotSettings& s) {
         s.ErrorBarType = TErrorBarType::ebSEMRepeats;
         s.ShowColumn = false;
         s.FontName = "Times New Roman";
         s.Margin = 60;  // room for the whole label column
         Shapes(s, {TSymbolShape::ssDiamond, TSymbolShape::ssTriangle}, true);
       }},
      {"log10 Y from 0.001 to 100000 with raised exponents, columns and SD bars",
       "A\tB\n0.002\t3\n0.04\t70\n0.9\t800\n15\t9000\n400\t60000\n",
       [](TPlotSettings& s) {
         s.YScale = TAxisScale::Log10;
         s.LowY = 0.001;
         s.HighY = 100000;
         s.YStep = 1;
         s.ErrorBarType = TErrorBarType::ebSDAll;
         s.Margin = 60;
       }},
      {"X mode on a log10 X axis, powers of ten on Y",
       MakeInput({"A", "B", "A", "B", "A", "B"},
                 {"X:0.1", "X:0.1", "X:10", "X:10", "X:1000", "X:1000"}, 2, 4, 20, 1e9),
       [](TPlotSettings& s) {
         s.XScale = TAxisScale::Log10;
         s.TickLabels = TTickLabelStyle::Powers;
         s.ErrorBarType = TErrorBarType::ebSEMRepeats;
         s.ShowColumn = false;
         s.FontSize = 11;
         s.LowY = -2e10;
         s.HighY = 4e10;
         s.YStep = 1e10;
         s.Margin = 60;
       }},
      {"coloured by repeat with the repeat means over them, open circles and filled triangles",
       MakeInput({"A", "B", "A", "B"}, {}, 3, 10, 40),
       [](TPlotSettings& s) {
         s.ColorBy = TColorBy::Repeat;
         s.ShowRepeatMeans = true;
         s.ErrorBarType = TErrorBarType::ebSEMRepeats;
         s.ShowColumn = false;
         Shapes(s, {TSymbolShape::ssCircle, TSymbolShape::ssTriangle}, false);
       }},
      {"decimal labels, small font, mean and SD of all points",
       MakeInput({"A", "B", "A", "B"}, {}, 1, 12, 30, 0.02),
       [](TPlotSettings& s) {
         s.LowY = -0.9;
         s.HighY = 0.9;
         s.YStep = 0.45;
         s.FontName = "Arial";
         s.FontSize = 11;
         s.Margin = 40;
         s.ErrorBarType = TErrorBarType::ebSDAll;
         s.Width = 500;
         s.Height = 400;
       }},
      {"swarms clipped at the plot area, marks over filled points",
       MakeInput({"A", "B"}, {}, 1, 300, 6),
       [](TPlotSettings& s) {
         s.ErrorBarType = TErrorBarType::ebSDAll;
         s.MarksOverPoints = true;
         s.UseColumnFill = true;
         s.Width = 260;
         Shapes(s, {TSymbolShape::ssCircle, TSymbolShape::ssDiamond}, true);
       }},
  };
  return charts;
}

// Valid CSS that QtSvg 6.4 does not understand, spelled the way it does: rgba() colours (it
// paints them black) and font families with blanks that are not quoted (it falls back to the
// default family).
QByteArray ForQtSvg(const std::string& document) {
  QString svg = QString::fromStdString(document);
  static const QRegularExpression rgba(
      QStringLiteral("(fill|stroke): rgba\\((\\d+), (\\d+), (\\d+), ([0-9.]+)\\)"));
  static const QRegularExpression family(QStringLiteral("font-family: ([^;]+);"));
  svg.replace(rgba, QStringLiteral("\\1: rgb(\\2, \\3, \\4); \\1-opacity: \\5"));
  svg.replace(family, QStringLiteral("font-family: '\\1';"));
  return svg.toUtf8();
}

QImage RenderSvg(const TGroupDataSets& data, const TPlotSettings& s, const TLayoutContext& ctx,
                 QSize size) {
  std::ostringstream out;
  WriteSvgDocument(data, s, out, ctx);
  QSvgRenderer renderer(ForQtSvg(out.str()));
  EXPECT_TRUE(renderer.isValid());
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  SetPixelResolution(image);  // as the raster painter's image
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  return image;
}

struct Comparison {
  long ink = 0;     // pixels not white in either image
  long differ = 0;  // pixels whose channels differ by more than a quarter of the range
  QRect inkA, inkB;
};

Comparison Compare(const QImage& a, const QImage& b, const QRect& region) {
  Comparison c;
  for (int y = region.top(); y <= region.bottom(); ++y) {
    const QRgb* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = region.left(); x <= region.right(); ++x) {
      if (pa[x] != 0xFFFFFFFFu) c.inkA |= QRect(x, y, 1, 1);
      if (pb[x] != 0xFFFFFFFFu) c.inkB |= QRect(x, y, 1, 1);
      if (pa[x] == 0xFFFFFFFFu && pb[x] == 0xFFFFFFFFu) continue;
      ++c.ink;
      const int d =
          std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                    std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
      if (d > 64) ++c.differ;
    }
  }
  return c;
}

// Right of the labels the two outputs differ by design only at line ends (the SVG gives axis
// and tick lines square caps and draws subgroup lines to their end points; the raster ends
// every line flat and insets subgroup lines by half a stroke) and in how edges are
// antialiased: about 1 % of the inked pixels there. Shifting either chart by one pixel makes
// 7 % or more differ.
constexpr double AllowedDifferingFraction = 0.03;
// The labels are placed by different rules (the SVG's baseline sits 0.625 x FontSize below
// the anchor, the raster centres the label's line box on the anchor raised by 0.1 x FontSize),
// up to two pixels apart vertically at scale 2; horizontally both end at the anchor and share
// the font size, so the label column's ink may differ by a pixel there.
constexpr int LabelSlackX = 1, LabelSlackY = 3;

TEST(SvgAgreement, RasterAndSvgAgreeOnNearlyEveryPixel) {
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  constexpr double scale = 2.0;
  for (const Chart& chart : Charts()) {
    SCOPED_TRACE(chart.name);
    TGroupDataSets data;
    data.ParseText(chart.input);
    ASSERT_FALSE(data.Groups.empty());
    TPlotSettings s = WindowDefaultSettings();
    s.BackgroundColor = 0;
    chart.adjust(s);

    QImage raster;
    DrawToBitmap(data, s, raster, 0xFFFFFFFFu, scale, LabelFontFactor, ctx);
    const QImage svg = RenderSvg(data, s, ctx, raster.size());

    // QtSvg 6.4 draws no clip paths: where the chart is clipped, the marks inside the plot area
    // are compared (the PDF, which poppler clips, is compared whole below).
    TDrawElements elements;
    DataToDrawElements(data, s, elements, ctx);
    const auto clip =
        std::find_if(elements.Items.begin(), elements.Items.end(),
                     [](const TDrawElement& e) { return e.Kind == TDrawElementKind::dkClipBegin; });
    if (clip != elements.Items.end()) {
      const QRect inside =
          QRectF(QPointF(clip->X1, clip->Y1) * scale, QPointF(clip->X2, clip->Y2) * scale)
              .toAlignedRect()
              .adjusted(2, 2, -2, -2)
              .intersected(raster.rect());
      const Comparison plot = Compare(raster, svg, inside);
      ASSERT_GT(plot.ink, 2000);
      EXPECT_LT(static_cast<double>(plot.differ) / static_cast<double>(plot.ink),
                AllowedDifferingFraction)
          << plot.differ << " of " << plot.ink << " inked pixels differ";
      continue;
    }

    // The label column ends LabelGap short of the tick marks.
    const int labelsEnd = static_cast<int>(
        (static_cast<float>(LabelWidth(s, LabelDecimals(s), ctx)) + s.Margin - s.LabelGap / 2) *
        scale);
    // QtSvg ignores the dy of a tspan, so in its drawing a raised exponent sits on the baseline:
    // the top of the labels' ink may lie lower by that rise.
    const bool exponents = std::any_of(elements.Items.begin(), elements.Items.end(),
                                       [](const TDrawElement& e) { return !e.Exponent.empty(); });
    const double topSlack =
        LabelSlackY +
        (exponents ? ExponentRise * LabelFontFactor * static_cast<double>(s.FontSize) * scale : 0);
    const Comparison labels = Compare(raster, svg, QRect(0, 0, labelsEnd, raster.height()));
    ASSERT_GT(labels.inkA.width(), 20);
    EXPECT_NEAR(labels.inkA.left(), labels.inkB.left(), LabelSlackX);
    EXPECT_NEAR(labels.inkA.right(), labels.inkB.right(), LabelSlackX);
    EXPECT_NEAR(labels.inkA.top(), labels.inkB.top(), topSlack);
    EXPECT_NEAR(labels.inkA.bottom(), labels.inkB.bottom(), LabelSlackY);

    // The X axis labels under the plot, placed by the same two rules, are compared as the
    // label column is.
    int plotEnd = raster.height();
    if (const double room = XAxisRoom(data, s); room > 0) {
      // Below the tick marks with their square caps.
      plotEnd = static_cast<int>((static_cast<double>(s.Height) - s.Margin - room + s.TickLength +
                                  s.TickLineWidth) *
                                 scale) +
                1;
      const Comparison xLabels =
          Compare(raster, svg,
                  QRect(labelsEnd, plotEnd, raster.width() - labelsEnd, raster.height() - plotEnd));
      ASSERT_GT(xLabels.inkA.width(), 20);
      EXPECT_NEAR(xLabels.inkA.left(), xLabels.inkB.left(), LabelSlackX + 2);
      EXPECT_NEAR(xLabels.inkA.right(), xLabels.inkB.right(), LabelSlackX + 2);
      EXPECT_NEAR(xLabels.inkA.top(), xLabels.inkB.top(), topSlack);
      EXPECT_NEAR(xLabels.inkA.bottom(), xLabels.inkB.bottom(), LabelSlackY);
    }
    const Comparison plot =
        Compare(raster, svg, QRect(labelsEnd, 0, raster.width() - labelsEnd, plotEnd));
    ASSERT_GT(plot.ink, 2000);
    EXPECT_LT(static_cast<double>(plot.differ) / static_cast<double>(plot.ink),
              AllowedDifferingFraction)
        << plot.differ << " of " << plot.ink << " inked pixels differ";
  }
}

// Runs a poppler tool and gives its standard output; "FAILED" when it did not succeed.
QString Poppler(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("FAILED");
  return QString::fromUtf8(p.readAllStandardOutput());
}

bool HavePoppler() {
  for (const char* tool : {"pdftoppm", "pdfinfo", "pdffonts", "pdfimages", "pdftotext", "qpdf"})
    if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return false;
  return true;
}

TEST(PdfAgreement, PdfIsVectorWithEmbeddedTextAndAgreesWithTheRaster) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils or qpdf is not installed";
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  constexpr double scale = 2.0;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  int index = 0;
  for (const Chart& chart : Charts()) {
    SCOPED_TRACE(chart.name);
    TGroupDataSets data;
    data.ParseText(chart.input);
    TPlotSettings s = WindowDefaultSettings();
    s.BackgroundColor = 0xFFFFFFFFu;  // drawn by the PDF itself, as the SVG draws it
    chart.adjust(s);
    const QString file = dir.filePath(QStringLiteral("chart%1.pdf").arg(index++));
    SavePdfFile(data, s, file.toStdString(), ctx);

    // A well-formed file: objects, cross-reference and compressed streams as a checker reads them.
    EXPECT_TRUE(Poppler("qpdf", {"--check", file})
                    .contains(QStringLiteral("No syntax or stream encoding errors")));
    // One page of exactly Width x Height at 96 per inch.
    const QString info = Poppler("pdfinfo", {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(
        QStringLiteral("Page size:\\s+%1 x %2 pts").arg(s.Width * 0.75).arg(s.Height * 0.75))))
        << info.toStdString();
    // No bitmaps: the symbols are paths.
    const QStringList images = Poppler("pdfimages", {"-list", file}).trimmed().split('\n');
    EXPECT_EQ(images.size(), 2) << "only the header lines of the image list";
    // Text as text, in fonts that travel with the file.
    const QStringList fonts = Poppler("pdffonts", {file}).trimmed().split('\n');
    ASSERT_GE(fonts.size(), 3);
    for (int i = 2; i < fonts.size(); ++i)
      EXPECT_TRUE(fonts[i].contains(
          QRegularExpression(QStringLiteral("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
          << "not embedded: " << fonts[i].toStdString();
    const QString text = Poppler("pdftotext", {file, "-"});
    TDrawElements elements;
    DataToDrawElements(data, s, elements, ctx);
    for (const TDrawElement& e : elements.Items) {
      if (e.Kind == TDrawElementKind::dkText) {
        EXPECT_TRUE(text.contains(QString::fromStdString(e.Text))) << e.Text;
      }
    }

    // The pixels, at the raster files' scale.
    ASSERT_NE(Poppler("pdftoppm", {"-r", "192", "-png", "-singlefile", file, dir.filePath("page")}),
              QStringLiteral("FAILED"));
    QImage page(dir.filePath("page.png"));
    ASSERT_FALSE(page.isNull());
    page = page.convertToFormat(QImage::Format_ARGB32);
    QImage raster;
    DrawToBitmap(data, s, raster, 0xFFFFFFFFu, scale, LabelFontFactor, ctx);
    raster = raster.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(page.size(), raster.size());
    // poppler antialiases edges and hints glyphs its own way; at half the size those pixels
    // blend away, while a shift, a scale or anything drawn differently still shows.
    const QSize half = raster.size() / 2;
    raster = raster.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    page = page.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Comparison all = Compare(raster, page, raster.rect());
    for (auto [a, b] : {std::pair{all.inkA.left(), all.inkB.left()},
                        {all.inkA.top(), all.inkB.top()},
                        {all.inkA.right(), all.inkB.right()},
                        {all.inkA.bottom(), all.inkB.bottom()}})
      EXPECT_NEAR(a, b, 1);
    ASSERT_GT(all.ink, 2000);
    EXPECT_LT(static_cast<double>(all.differ) / static_cast<double>(all.ink),
              AllowedDifferingFraction)
        << all.differ << " of " << all.ink << " inked pixels differ";
  }
}

// The ink of a region: its bounds, its centre weighted by darkness and its total darkness.
struct TInk {
  QRect Box;
  QPointF Centre;
  double Darkness = 0;
};
TInk InkOf(const QImage& image, const QRect& region) {
  TInk ink;
  double x = 0, y = 0;
  for (int row = region.top(); row <= region.bottom() && row < image.height(); ++row) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    for (int column = region.left(); column <= region.right() && column < image.width(); ++column) {
      const double dark = 255 - qGray(line[column]);
      if (dark <= 0) continue;
      if (dark > 64) ink.Box |= QRect(column, row, 1, 1);
      ink.Darkness += dark;
      x += dark * column;
      y += dark * row;
    }
  }
  if (ink.Darkness > 0) ink.Centre = QPointF(x / ink.Darkness, y / ink.Darkness);
  return ink;
}

// Every font the panel offers, with labels of the scripts a scientist writes: each embeds
// (with the fallback fonts that Qt's shaping picks for the characters it lacks), each label is
// one extractable text, the file is well-formed and poppler draws what the raster painter
// draws.
TEST(PdfAgreement, EveryLabelFontAndScriptIsEmbeddedTextThatAgreesWithTheRaster) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils or qpdf is not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<std::string> labels = {
      "Control 0.25 -80 fi",              // Latin, with a ligature where the font has one
      "\u03B1\u03B2\u03B3 \u0394\u03BB",  // Greek
      "5 \u00B5m \u00B1 0.2",             // micro and plus-minus
      "\u5BF9\u7167\u7EC4 \u51E6\u7406",  // CJK
  };
  for (int item = 0; item < FontItemCount; ++item) {
    const std::string family = FontItems[item];
    TPlotSettings s = WindowDefaultSettings();
    s.FontName = family;
    if (!LabelsEnabled(s)) continue;
    SCOPED_TRACE(family);
    s.FontSize = 14;
    s.Width = 520;
    s.Height = 300;
    s.BackgroundColor = 0xFFFFFFFFu;
    TDrawElements elements;
    elements.AddLine(AxisStyle, 500, 10, 500, 290);
    float y = 40;
    for (const std::string& label : labels) {
      elements.AddLine(TickStyle, 500, y, 510, y);
      elements.AddText(TickStyle, label, 490, y);
      y += 70;
    }
    std::vector<std::string> notices;
    const std::string pdf = PdfOfElements(elements, s, &notices);
    EXPECT_TRUE(notices.empty()) << notices.front();
    const QString file = dir.filePath(QString::fromStdString(family) + ".pdf");
    {
      QFile out(file);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(pdf.data(), static_cast<qint64>(pdf.size()));
    }

    EXPECT_TRUE(Poppler("qpdf", {"--check", file})
                    .contains(QStringLiteral("No syntax or stream encoding errors")));
    const QStringList fonts = Poppler("pdffonts", {file}).trimmed().split('\n');
    ASSERT_GE(fonts.size(), 4) << "the label font and the fallbacks for Greek or CJK";
    for (int i = 2; i < fonts.size(); ++i)
      EXPECT_TRUE(fonts[i].contains(
          QRegularExpression(QStringLiteral("\\s(yes)\\s+(yes|no)\\s+(yes)\\s+\\d+\\s+\\d+$"))))
          << "not embedded with a ToUnicode map: " << fonts[i].toStdString();
    const QStringList lines = Poppler("pdftotext", {file, "-"}).split('\n');
    for (const std::string& label : labels)
      EXPECT_TRUE(lines.contains(QString::fromStdString(label))) << "not whole: " << label;

    QImage raster(2 * s.Width, 2 * s.Height, QImage::Format_ARGB32_Premultiplied);
    SetPixelResolution(raster);
    raster.fill(Qt::white);
    {
      QPainter painter(&raster);
      painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      painter.scale(2, 2);
      PaintDrawElements(painter, elements, s, LabelFontFactor);
    }
    ASSERT_NE(Poppler("pdftoppm", {"-r", "192", "-png", "-singlefile", file, dir.filePath("page")}),
              QStringLiteral("FAILED"));
    QImage page(dir.filePath("page.png"));
    ASSERT_EQ(page.size(), raster.size());
    // Qt hints text and snaps it to the pixel grid, poppler does neither: edges move by a
    // fraction of a pixel, a whole line of text by up to one (Liberation Sans). Per label the
    // ink must still have the same extent, amount and centre; a wrong font, size or baseline
    // is off by several pixels.
    raster = raster.convertToFormat(QImage::Format_ARGB32);
    page = page.convertToFormat(QImage::Format_ARGB32);
    for (size_t i = 0; i < labels.size(); ++i) {
      SCOPED_TRACE(labels[i]);
      const QRect band(0, static_cast<int>(2 * (5 + 70 * i)), 2 * 495, 140);
      const TInk a = InkOf(raster, band), b = InkOf(page, band);
      ASSERT_GT(a.Darkness, 1000.0);
      EXPECT_NEAR(b.Darkness / a.Darkness, 1.0, 0.06) << "the same glyphs at the same size";
      EXPECT_NEAR(a.Centre.x(), b.Centre.x(), 1.25);
      EXPECT_NEAR(a.Centre.y(), b.Centre.y(), 1.25);
      EXPECT_NEAR(a.Box.left(), b.Box.left(), 2);
      EXPECT_NEAR(a.Box.right(), b.Box.right(), 2);
      EXPECT_NEAR(a.Box.top(), b.Box.top(), 2);
      EXPECT_NEAR(a.Box.bottom(), b.Box.bottom(), 2);
    }
  }
}

// Names (level and turned), captions with their lines, a legend on each side and both axis
// titles, in Latin, Greek and CJK: the raster painter, the SVG (through QtSvg) and the PDF
// (through poppler) put each text's ink in the same place, and the PDF gives every text back
// whole.
TEST(TextsAgreement, NamesCaptionsLegendAndTitlesStandAlikeInEveryOutput) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils or qpdf is not installed";
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct TextsChart {
    const char* name;
    std::string input;
    int width;
    TLegendPlace legend;
  };
  const std::vector<TextsChart> charts = {
      {"level names, captions, legend right",
       MakeInput({"Nucleus",
                  "\xCE\x9A\xCE\xB5\xCE\xBD\xCF\x84\xCF\x81\xCE\xBF\xCF\x83\xCF\x8E\xCE"
                  "\xBC\xCE\xB1\xCF\x84\xCE\xB1",
                  "Nucleus",
                  "\xCE\x9A\xCE\xB5\xCE\xBD\xCF\x84\xCF\x81\xCE\xBF\xCF\x83\xCF\x8E\xCE\xBC\xCE"
                  "\xB1\xCF\x84\xCE\xB1"},
                 {}, 2, 6, 30),
       900, TLegendPlace::Right},
      {"turned names, legend inside",
       MakeInput({"\xE5\xAF\xB9\xE7\x85\xA7\xE7\xBB\x84\xE5\xAF\xB9\xE7\x85\xA7", "Treated cells",
                  "\xE5\xAF\xB9\xE7\x85\xA7\xE7\xBB\x84\xE5\xAF\xB9\xE7\x85\xA7", "Treated cells"},
                 {}, 2, 6, 30),
       420, TLegendPlace::Inside},
  };
  int index = 0;
  for (const TextsChart& chart : charts) {
    SCOPED_TRACE(chart.name);
    TGroupDataSets data;
    data.ParseText(chart.input);
    TPlotSettings s = WindowDefaultSettings();
    s.BackgroundColor = 0xFFFFFFFFu;
    s.FontSize = 10;
    s.LowY = -20, s.HighY = 50, s.YStep = 10;
    s.Width = chart.width;
    s.ShowNames = true;
    s.GroupCaptions = "Vehicle|\xE8\x8D\xAF\xE7\x89\xA9 <&>";
    s.Legend = chart.legend;
    s.YTitle = "Length (\xC2\xB5m) \xC2\xB1 SD";
    TDrawElements elements;
    DataToDrawElements(data, s, elements, ctx);

    QImage raster;
    DrawToBitmap(data, s, raster, 0xFFFFFFFFu, 2.0, LabelFontFactor, ctx);
    raster = raster.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(raster.width(), 2 * elements.Width);
    const QImage svg =
        RenderSvg(data, s, ctx, raster.size()).convertToFormat(QImage::Format_ARGB32);
    const QString file = dir.filePath(QStringLiteral("texts%1.pdf").arg(index++));
    SavePdfFile(data, s, file.toStdString(), ctx);
    EXPECT_TRUE(Poppler("qpdf", {"--check", file})
                    .contains(QStringLiteral("No syntax or stream encoding errors")));
    ASSERT_NE(Poppler("pdftoppm", {"-r", "192", "-png", "-singlefile", file, dir.filePath("page")}),
              QStringLiteral("FAILED"));
    const QImage pdf = QImage(dir.filePath("page.png")).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(pdf.size(), raster.size());
    const QString text = Poppler("pdftotext", {file, "-"});

    const double lh = measurer.LineHeight(s.FontName, 2 * s.FontSize);
    int turned = 0, texts = 0;
    for (const TDrawElement& e : elements.Items) {
      if (e.Kind != TDrawElementKind::dkText || e.Index == TickStyle) continue;
      SCOPED_TRACE(e.Text);
      ++texts;
      if (e.Angle != 0 && e.Angle != -90) ++turned;
      EXPECT_TRUE(text.contains(QString::fromStdString(e.Text))) << text.toStdString();
      // The text's box, at scale 2, a little larger.
      const double w = measurer.TextWidth(s.FontName, 2 * s.FontSize, e.Text);
      const int align = e.Align == TTextAlign::Start ? 0 : e.Align == TTextAlign::Middle ? 1 : 2;
      const TTextExtent x = TurnedTextExtent(w, lh, align, e.Angle);
      const QRect box(static_cast<int>(2 * (e.X1 + x.Left)) - 2,
                      static_cast<int>(2 * (e.Y1 + x.Top)) - 2,
                      static_cast<int>(2 * (x.Right - x.Left)) + 4,
                      static_cast<int>(2 * (x.Bottom - x.Top)) + 4);
      const TInk a = InkOf(raster, box), b = InkOf(svg, box), c = InkOf(pdf, box);
      ASSERT_GT(a.Darkness, 1000.0);
      for (const TInk* other : {&b, &c}) {
        EXPECT_NEAR(other->Darkness / a.Darkness, 1.0, 0.15) << "the same glyphs at the same size";
        EXPECT_NEAR(a.Centre.x(), other->Centre.x(), 3);
        EXPECT_NEAR(a.Centre.y(), other->Centre.y(), 3);
      }
    }
    EXPECT_GE(texts, 8);
    if (chart.legend == TLegendPlace::Inside) {
      EXPECT_GE(turned, 4) << "the names turn";
    }
  }
}

}  // namespace
}  // namespace pellmark
