/*
 * Checks the Qt painting side of charts. Hand-made draw-element lists are painted by
 * PaintDrawElements onto small transparent images and single pixels are probed, while InsetLine
 * and NeedsStyle are checked on their own. DrawToBitmap is tested for its pixel size and
 * background clearing, labels and the text measurer for sizes that agree with each other, and
 * SaveRasterFile for the format chosen by extension, JPEG quality, and failures that leave the
 * target file alone. Every fixture starts from WindowDefaultSettings and changes only what its
 * probes depend on.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/chart/settings.h"
#include "render/qt_text_measurer.h"
#include "render/raster.h"
#include "render/raster_style.h"

namespace pellmark {
namespace {

using K = TDrawElementKind;

// Builds an element with just the fields these tests probe; the coordinates default to 0 for kinds
// that need none, such as the clip end and the style-key steps.
TDrawElement Element(K kind, int32_t index, float x1 = 0, float y1 = 0, float x2 = 0,
                     float y2 = 0) {
  TDrawElement e;
  e.Kind = kind;
  e.Index = index;
  e.X1 = x1;
  e.Y1 = y1;
  e.X2 = x2;
  e.Y2 = y2;
  return e;
}

// Hand-made element lists painted on a transparent 100 x 100 image at scale 1, so that single
// pixels can be probed without the layout in between.
class PaintFixture : public testing::Test {
 protected:
  // Colours are 0xAARRGGBB, the form QImage::pixel returns, so fully opaque colours compare
  // directly with probed pixels and untouched pixels read 0.
  static constexpr uint32_t Red = 0xFFFF0000, Blue = 0xFF0000FF, Green = 0xFF00FF00;

  // Four-unit pens and a size-40 symbol make outlines wide enough to hit with a single probe, and
  // the three colours keep outline, symbol fill and box fill apart.
  PaintFixture() : settings_(WindowDefaultSettings()) {
    settings_.SymbolLineWidth = 4;
    settings_.ColumnLineWidth = 4;
    settings_.UseColumnFill = false;
    TSubgroupDataSetsStyle& st = settings_.SubgroupStyles[0];
    st.Color = Red;
    st.FillColor = Blue;
    st.Size = 40;
    st.BoxColor = Red;
    st.BoxFillColor = Green;
  }

  QImage Paint(const std::vector<TDrawElement>& items) {
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    SetPixelResolution(image);
    // Filling with transparent first is what lets unpainted pixels compare equal to 0u.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    PaintDrawElements(painter, TDrawElements{items, {}}, settings_, LabelFontFactor);
    return image;
  }

  TPlotSettings settings_;
};

TEST_F(PaintFixture, SymbolIsFilledInsideAndOutlinedInItsColour) {
  struct Case {
    TSymbolShape shape;
    uint32_t fill;
    int edgeX, edgeY;  // a pixel on the outline of a symbol of size 40 centred at (50, 50)
  };
  const Case cases[] = {
      {TSymbolShape::ssCircle, Blue, 30, 50},   {TSymbolShape::ssCircle, 0, 30, 50},
      {TSymbolShape::ssSquare, Blue, 34, 50},   {TSymbolShape::ssSquare, 0, 34, 50},
      {TSymbolShape::ssDiamond, Blue, 31, 50},  {TSymbolShape::ssDiamond, 0, 31, 50},
      {TSymbolShape::ssTriangle, Blue, 50, 60}, {TSymbolShape::ssTriangle, 0, 50, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << int(c.shape) << " fill " << c.fill);
    // settings_ belongs to this test's fixture, so each case overrides shape and fill before
    // painting; with fill 0 the centre must stay transparent, so one expectation covers filled and
    // open symbols.
    settings_.SubgroupStyles[0].Symbol = c.shape;
    settings_.SubgroupStyles[0].FillColor = c.fill;
    const QImage image = Paint({Element(K::dkSymbol, 0, 50, 50)});
    EXPECT_EQ(image.pixel(50, 50), c.fill);  // an open symbol leaves its inside untouched
    EXPECT_EQ(image.pixel(c.edgeX, c.edgeY), Red);
    EXPECT_EQ(image.pixel(50, 95), 0u);
  }
}

TEST_F(PaintFixture, BoxTakesCornersInEitherOrderAndFillZeroMeansOutlineOnly) {
  struct Case {
    float y1, y2;
    uint32_t fill;
  };
  const Case cases[] = {{20, 80, Green}, {80, 20, Green}, {20, 80, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y1 << ".." << c.y2 << " fill " << c.fill);
    settings_.SubgroupStyles[0].BoxFillColor = c.fill;
    const QImage image = Paint({Element(K::dkBox, 0, 20, c.y1, 80, c.y2)});
    EXPECT_EQ(image.pixel(50, 50), c.fill);
    EXPECT_EQ(image.pixel(50, 20), Red);
    EXPECT_EQ(image.pixel(20, 50), Red);
  }
}

TEST_F(PaintFixture, BoxHalvesPaintOnlyTheirOwnPart) {
  const QImage fill = Paint({Element(K::dkBoxFill, 0, 20, 20, 80, 80)});
  EXPECT_EQ(fill.pixel(50, 50), Green);
  EXPECT_EQ(fill.pixel(50, 20), Green);
  EXPECT_EQ(fill.pixel(50, 17), 0u);  // where the outline's outer half would be
  const QImage outline = Paint({Element(K::dkBoxOutline, 0, 20, 20, 80, 80)});
  EXPECT_EQ(outline.pixel(50, 50), 0u);
  EXPECT_EQ(outline.pixel(50, 20), Red);
  // A four-unit pen centred on the edge at y = 20 reaches up to y = 18, the strip the fill alone
  // left empty.
  EXPECT_EQ(outline.pixel(50, 18), Red);
}

TEST_F(PaintFixture, ClipCutsMarksAtThePlotEdgeUntilItEnds) {
  // Painted at scale 2 too, where symbols are blitted from sprites.
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    QImage image(static_cast<int>(100 * scale), static_cast<int>(100 * scale),
                 QImage::Format_ARGB32_Premultiplied);
    SetPixelResolution(image);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.scale(scale, scale);
    // The clip spans x 30 to 100 and y 0 to 70: the symbol at (30, 50) loses its left half, the
    // first box keeps only its part right of 30 and above 70, and the box after dkClipEnd, from
    // (2, 2) to (20, 20), is painted whole.
    PaintDrawElements(
        painter,
        TDrawElements{{Element(K::dkClipBegin, 0, 30, 0, 100, 70), Element(K::dkSymbol, 0, 30, 50),
                       Element(K::dkBox, 0, 5, 60, 60, 95), Element(K::dkClipEnd, 0),
                       Element(K::dkBox, 0, 2, 2, 20, 20)},
                      {}},
        settings_, LabelFontFactor);
    // Ends the painter before any pixel is read, so all painting has reached the image.
    painter.end();
    auto at = [&](double x, double y) {
      return image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    EXPECT_EQ(at(25, 50), 0u) << "the symbol's left half is cut";
    // The probes half a unit either side of x = 30 demand that the cut falls exactly on the clip
    // edge.
    EXPECT_EQ(at(29.5, 50), 0u);
    EXPECT_EQ(at(30.5, 50), Blue);
    EXPECT_EQ(at(49, 50), Red);
    EXPECT_EQ(at(10, 65), 0u) << "the box left of the edge";
    EXPECT_EQ(at(40, 75), 0u) << "the box below the edge";
    EXPECT_EQ(at(40, 65), Green);
    EXPECT_EQ(at(10, 10), Green) << "after the clip ends, outside it";
  }
}

TEST_F(PaintFixture, SubgroupLinesStopHalfAPenShortButAxisLinesDoNot) {
  // Subgroup lines such as this error bar are shortened by half their pen, 8 / 2 = 4 at each end,
  // while the line drawn with AxisStyle keeps its full length.
  settings_.AxisColor = Blue;
  settings_.AxisLineWidth = 4;
  settings_.ErrorBarLineWidth = 8;
  settings_.SubgroupStyles[0].ErrorBarColor = Red;
  const QImage image = Paint(
      {Element(K::dkErrorBar, 0, 20, 30, 80, 30), Element(K::dkLine, AxisStyle, 20, 70, 80, 70)});
  // The error bar (width 8) covers 24..76, the axis line 20..80.
  EXPECT_EQ(image.pixel(23, 30), 0u);
  EXPECT_EQ(image.pixel(24, 30), Red);
  EXPECT_EQ(image.pixel(75, 30), Red);
  EXPECT_EQ(image.pixel(76, 30), 0u);
  EXPECT_EQ(image.pixel(20, 70), Blue);
  EXPECT_EQ(image.pixel(79, 70), Blue);
  EXPECT_EQ(image.pixel(80, 70), 0u);  // flat cap
}

TEST(InsetLine, ShortensEachEndByHalfThePenWidth) {
  struct Case {
    QLineF line;
    double width;
    QLineF expected;
  };
  // Each end moves inward by width / 2 along the line: for (0, 0) to (30, 40), with length 50 and
  // width 10, a 5-unit step along (0.6, 0.8) gives (3, 4) and (27, 36); zero width or zero length
  // leaves the line as it is.
  const Case cases[] = {
      {{10, 5, 30, 5}, 4, {12, 5, 28, 5}},
      {{0, 0, 30, 40}, 10, {3, 4, 27, 36}},
      {{7, 7, 7, 7}, 6, {7, 7, 7, 7}},  // zero length: unchanged
      {{5, 1, 5, 9}, 0, {5, 1, 5, 9}},
  };
  for (const Case& c : cases) {
    const QLineF got = InsetLine(c.line, c.width);
    EXPECT_NEAR(got.x1(), c.expected.x1(), 1e-9);
    EXPECT_NEAR(got.y1(), c.expected.y1(), 1e-9);
    EXPECT_NEAR(got.x2(), c.expected.x2(), 1e-9);
    EXPECT_NEAR(got.y2(), c.expected.y2(), 1e-9);
  }
}

TEST(StyleKey, SetAgainOnlyWhenIndexOrKindChanges) {
  struct Step {
    TDrawElement element;
    bool sets;
  };
  // Each expectation depends on the steps before it: the key remembers the last drawn kind and
  // index, and group markers neither set nor reset it, so after the group end and begin the second
  // run of symbol 0 needs no new style.
  const std::vector<Step> steps = {
      {Element(K::dkGroupBegin, -1), false},  // group markers never count
      {Element(K::dkLine, -1), true},         // the first drawn element always sets it
      {Element(K::dkLine, -1), false},
      {Element(K::dkGroupEnd, -1), false},
      {Element(K::dkGroupBegin, 0), false},
      {Element(K::dkLine, -2), true},
      {Element(K::dkBox, 0), true},
      {Element(K::dkSymbol, 0), true},  // same subgroup, other kind
      {Element(K::dkSymbol, 0), false},
      {Element(K::dkGroupEnd, 0), false},
      {Element(K::dkGroupBegin, 0), false},
      {Element(K::dkSymbol, 0), false},
      {Element(K::dkSymbol, 1), true},
      {Element(K::dkText, -2), true},
  };
  TStyleKey key;
  for (size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(NeedsStyle(key, steps[i].element), steps[i].sets) << "step " << i;
}

TEST(StyleKey, StartsAsNoElementHas) {
  TStyleKey key;
  EXPECT_TRUE(NeedsStyle(key, Element(K::dkLine, 0)));
}

TEST(DrawToBitmap, PixelSizeRoundsHalvesToEven) {
  struct Case {
    int32_t width, height;
    double scale;
    int pixelWidth, pixelHeight;
  };
  // Pixel sizes are width and height times the scale, with halves rounded to even: 961 × 1.5 =
  // 1441.5 gives 1442, 121 × 2.5 = 302.5 gives 302, and 163 × 0.5 = 81.5 gives 82; a zero side
  // gives an empty image in both directions.
  const Case cases[] = {
      {961, 800, 1.5, 1442, 1200}, {121, 121, 2.5, 302, 302}, {123, 125, 2.5, 308, 312},
      {960, 800, 2, 1920, 1600},   {161, 163, 0.5, 80, 82},   {200, 150, 1, 200, 150},
      {0, 150, 1, 0, 0},  // nothing to paint: a null image
  };
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  for (const Case& c : cases) {
    TPlotSettings s = WindowDefaultSettings();
    s.Width = c.width;
    s.Height = c.height;
    QImage image;
    DrawToBitmap(TGroupDataSets{}, s, image, 0, c.scale, LabelFontFactor, ctx);
    EXPECT_EQ(image.size(), QSize(c.pixelWidth, c.pixelHeight))
        << c.width << " x " << c.height << " at " << c.scale;
    if (!image.isNull()) {
      EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    }
  }
}

TEST(DrawToBitmap, ClearsWithTheBackColourAlphaIncluded) {
  const uint32_t colours[] = {0u, 0xFFFFFFFFu, 0x80FF0000u, 0xFF2D4E9Au};
  QtTextMeasurer measurer;
  const TLayoutContext ctx{&measurer, 1.0, FullStop};
  for (uint32_t colour : colours) {
    QImage image;
    DrawToBitmap(TGroupDataSets{}, WindowDefaultSettings(), image, colour, 1.0, LabelFontFactor,
                 ctx);
    // The corner lies in the margin, where nothing is drawn.
    const QColor corner = image.pixelColor(2, 2);
    EXPECT_EQ(corner.alpha(), int(colour >> 24)) << std::hex << colour;
    // A fully transparent pixel holds no colour to compare, so RGB is checked only where alpha is
    // above 0.
    if (corner.alpha() > 0) {
      EXPECT_EQ(corner.rgb() & 0xFFFFFFu, colour & 0xFFFFFFu) << colour;
    }
  }
}

// Ink of a label: its pixels that differ from the background.
QRect InkBounds(const QImage& image) {
  // Starts as a null rectangle, which the first union replaces with the first inked pixel; an
  // image with no ink returns it null.
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) r |= QRect(x, y, 1, 1);
  return r;
}

// Labels are drawn at FontSize * fontScale pixels of the image, measured by the same metrics
// as the layout's: the ink of a run of digits spans its advance less the side bearings, at
// any scale. A font resolved at the screen's 96 dpi would be a third too large.
TEST(Labels, DrawAtTheMeasuredSizeAndEndAtTheAnchor) {
  QtTextMeasurer measurer;
  TPlotSettings s = WindowDefaultSettings();
  s.FontSize = 15;
  s.TickColor = 0xFF000000;
  const std::string text = "80808080";
  const double advance = measurer.TextWidth(s.FontName, s.FontSize * LabelFontFactor, text);
  ASSERT_GT(advance, 80.0);
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    QImage image(int(300 * scale), int(100 * scale), QImage::Format_ARGB32_Premultiplied);
    SetPixelResolution(image);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // The tick label is anchored at (250, 50) and should end there, leaving 250 units of the
    // 300-wide image for the text.
    TDrawElement label = Element(K::dkText, TickStyle, 250, 50);
    label.Text = text;
    PaintDrawElements(painter, TDrawElements{{label}, {}}, s, LabelFontFactor);
    painter.end();
    const QRect ink = InkBounds(image);
    // Dividing by the scale turns device pixels back into chart units, so one set of bounds serves
    // both scales; ink.right() + 1 is the edge just past the last inked pixel.
    const double inkWidth = ink.width() / scale;
    EXPECT_LE(inkWidth, advance + 1);
    EXPECT_GE(inkWidth, advance - 0.15 * s.FontSize * LabelFontFactor);
    EXPECT_NEAR((ink.right() + 1) / scale, 250, 4);
    // Digits sit on the baseline; their middle is near the anchor raised by 0.1 x FontSize.
    EXPECT_NEAR((ink.top() + ink.bottom() + 1) / 2.0 / scale, 50 - 0.1 * s.FontSize, 4);
  }
}

TEST(TextMeasurer, WidthGrowsWithSizeAndTextAndIsZeroForNothing) {
  QtTextMeasurer measurer;
  const double w10 = measurer.TextWidth("Helvetica", 10, "-40");
  EXPECT_GT(w10, 10);
  EXPECT_NEAR(measurer.TextWidth("Helvetica", 20.5, "-40"), w10 * 2.05, 1.0);
  EXPECT_GT(measurer.TextWidth("Helvetica", 10, "-400"), w10);
  EXPECT_EQ(measurer.TextWidth("Helvetica", 10, ""), 0);
  EXPECT_EQ(measurer.TextWidth("Helvetica", 0, "40"), 0);
  // An unknown family still measures, in a substitute.
  EXPECT_GT(measurer.TextWidth("No Such Family Anywhere", 10, "40"), 5);
}

TEST(ScreenScale, IsPositive) { EXPECT_GT(ScreenScale(), 0); }

// Raster files: a small chart of the built-in sample's shape, read back after saving.
class RasterFileTest : public testing::Test {
 protected:
  // A 200 × 150 chart, so saved files come out at 400 × 300, as the format test checks.
  RasterFileTest() : settings_(WindowDefaultSettings()) {
    settings_.Width = 200;
    settings_.Height = 150;
    settings_.BackgroundColor = 0xFF2D4E9A;  // never reaches a file
    data_.ParseText("A\tB\n1\t2\n3\t5\n\n4\t6\n");
  }
  QString PathOf(const char* name) const { return dir_.filePath(QString::fromUtf8(name)); }
  // white asks for an opaque white background instead of a transparent one; quality goes to the
  // JPEG encoder and is -1 for the other formats here.
  void Save(const QString& path, bool white, int quality) const {
    SaveRasterFile(data_, settings_, path, white, quality, ctx_);
  }
  static QByteArray Contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  QtTextMeasurer measurer_;
  TLayoutContext ctx_{&measurer_, 1.0, FullStop};
  TGroupDataSets data_;
  TPlotSettings settings_;
};

TEST_F(RasterFileTest, FormatFollowsTheExtensionAtDoubleSize) {
  struct Case {
    const char* name;
    bool white;
    int quality;
    const char* magic;
    int cornerAlpha;
  };
  // The extension decides the format whatever its case, and the magic column holds the bytes each
  // file must start with; white saves have an opaque white corner and no alpha channel, while the
  // others keep a transparent corner.
  const Case cases[] = {
      {"a.png", false, -1, "\x89PNG", 0},        {"a.tif", false, -1, "II*", 0},
      {"a.TIFF", false, -1, "II*", 0},           {"b.JPG", true, 90, "\xFF\xD8\xFF", 255},
      {"b.jpeg", true, 90, "\xFF\xD8\xFF", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = PathOf(c.name);
    Save(path, c.white, c.quality);
    EXPECT_TRUE(Contents(path).startsWith(c.magic));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(400, 300));
    const QColor corner = image.pixelColor(1, 1);
    EXPECT_EQ(corner.alpha(), c.cornerAlpha);
    if (c.cornerAlpha == 255) {
      EXPECT_EQ(corner.rgb(), 0xFFFFFFFFu);
    }
    EXPECT_EQ(image.hasAlphaChannel(), !c.white);
  }
}

TEST_F(RasterFileTest, JpegQualityReachesTheEncoder) {
  Save(PathOf("low.jpg"), true, 5);
  Save(PathOf("high.jpg"), true, 90);
  // Quality 5 must give a smaller file than 90, which shows that the value reaches the encoder.
  EXPECT_LT(Contents(PathOf("low.jpg")).size(), Contents(PathOf("high.jpg")).size());
}

TEST_F(RasterFileTest, FailureNamesTheFileAndLeavesTheTargetUntouched) {
  // An empty regular file named plain, so plain/a.png has a file where its directory should be.
  QFile plain(PathOf("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  const QByteArray old = "the user's old file";
  for (const char* name : {"kept.jpg", "kept.bmp"}) {
    QFile f(PathOf(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  struct Case {
    QString path;
    int width;  // image units; JPEG cannot hold more than 65500 pixels a side
  };
  // At height 60 and width 40000 the saved image would be 80000 × 120 pixels at double size, past
  // the JPEG side limit.
  settings_.Height = 60;
  const Case cases[] = {
      {PathOf("missing/a.png"), 200},
      {PathOf("plain/a.png"), 200},  // the parent is a regular file
      {PathOf("kept.jpg"), 40000},   // the encoder refuses
      {PathOf("kept.bmp"), 200},     // no encoder for the extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    settings_.Width = c.width;
    try {
      Save(c.path, true, 90);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // rfind from position 0 can match only at the start, so this checks that the message begins
      // with the quoted path.
      EXPECT_EQ(message.rfind("cannot write \"" + c.path.toStdString() + "\": ", 0), 0u) << message;
      EXPECT_GT(message.size(), c.path.size() + 15) << "no reason given";
    }
  }
  // Both failures on existing files, the refused JPEG and the unsupported extension, must leave
  // the old bytes in place.
  EXPECT_EQ(Contents(PathOf("kept.jpg")), old);
  EXPECT_EQ(Contents(PathOf("kept.bmp")), old);
  // No temporary file is left behind.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 3);
}

}  // namespace
}  // namespace pellmark
