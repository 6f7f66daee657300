#include "render/raster.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "core/chart/geometry.h"
#include "core/chart/layout.h"
#include "core/files/atomic_file.h"
#include "core/files/save_names.h"
#include "render/qt_text_measurer.h"
#include "render/raster_style.h"

namespace pellmark {

bool NeedsStyle(TStyleKey& key, const TDrawElement& e) {
  if (e.Kind == TDrawElementKind::dkGroupBegin || e.Kind == TDrawElementKind::dkGroupEnd ||
      e.Kind == TDrawElementKind::dkClipBegin || e.Kind == TDrawElementKind::dkClipEnd)
    return false;
  if (e.Index == key.Index && e.Kind == key.Kind && e.Repeat == key.Repeat) return false;
  key = {e.Index, e.Kind, e.Repeat};
  return true;
}

QLineF InsetLine(const QLineF& line, double penWidth) {
  const double length = line.length();
  if (length == 0) return line;
  const QPointF d = (line.p2() - line.p1()) * (penWidth / 2 / length);
  return {line.p1() + d, line.p2() - d};
}

QPointF LabelOrigin(const TDrawElement& e, double fontSize, double width,
                    const QFontMetricsF& metrics) {
  const double x = e.X1;
  const double y = e.Y1 - 0.1 * fontSize;
  const double h = metrics.height();
  double left = 0, top = y - h / 2;
  switch (e.Align) {
    case TTextAlign::Start:
      left = x;
      break;
    case TTextAlign::Middle:
      left = x - width / 2;
      break;
    case TTextAlign::End:
      left = x - width;
      break;
    default: {
      // Tick labels end at the anchor and are centred on it vertically; other texts are
      // centred horizontally and hang from it.
      const bool tick = e.Index == TickStyle;
      left = tick ? x - width : x - width / 2;
      top = tick ? y - h / 2 : y;
      break;
    }
  }
  // Left-aligned and vertically centred in the box (left, top, width, h): a line of height
  // ascent + descent puts its baseline at top + ascent.
  return {left, top + (h - metrics.ascent() - metrics.descent()) / 2 + metrics.ascent()};
}

int ScaledPixels(int32_t units, double scale) {
  // nearbyint follows the default rounding mode: halves to even.
  const double pixels = std::nearbyint(units * scale);
  if (!(pixels > 0)) return 0;
  return pixels < INT_MAX ? static_cast<int>(pixels) : INT_MAX;
}

namespace {

// The pen and brush of the painter as the style table leaves them. Width and colour are
// kept apart from the QPen because a pen of colour 0 or width 0 is NoPen for Qt (a width-0
// QPen would be a one-pixel cosmetic pen), while the inset still needs the width.
class TChartPainter {
 public:
  TChartPainter(QPainter& painter, const TPlotSettings& settings, double fontScale)
      : painter_(painter),
        settings_(settings),
        fontScale_(fontScale),
        base_(painter.worldTransform()),
        spritesUsable_(SpritesUsable(painter)) {}
  ~TChartPainter() { LeaveDeviceSpace(); }
  TChartPainter(const TChartPainter&) = delete;
  TChartPainter& operator=(const TChartPainter&) = delete;

  void Draw(const TDrawElement& e) {
    const bool symbol =
        e.Kind == TDrawElementKind::dkSymbol || e.Kind == TDrawElementKind::dkRepeatMean;
    // Blitted symbols need the pen only to paint their sprites once (points coloured by
    // repeat change their look from one point to the next).
    if (symbol && spritesUsable_) {
      DrawSymbol(e);
      return;
    }
    if (NeedsStyle(key_, e)) SetStyle(e);
    if (!symbol) LeaveDeviceSpace();
    switch (e.Kind) {
      case TDrawElementKind::dkLine:
      case TDrawElementKind::dkErrorBar: {
        const QLineF line(e.X1, e.Y1, e.X2, e.Y2);
        painter_.drawLine(e.Index >= 0 ? InsetLine(line, strokeWidth_) : line);
        break;
      }
      case TDrawElementKind::dkSymbol:
      case TDrawElementKind::dkRepeatMean:
        DrawSymbol(e);
        break;
      case TDrawElementKind::dkBox:
      case TDrawElementKind::dkBoxFill:
      case TDrawElementKind::dkBoxOutline:
        // The corners may come in any order; a rectangle with negative height draws nothing.
        painter_.drawRect(QRectF(QPointF(e.X1, e.Y1), QPointF(e.X2, e.Y2)).normalized());
        break;
      case TDrawElementKind::dkText:
        DrawLabel(e);
        break;
      case TDrawElementKind::dkClipBegin:
        BeginClip(e);
        break;
      case TDrawElementKind::dkClipEnd:
        EndClip();
        break;
      default:
        break;
    }
  }

 private:
  const TSubgroupDataSetsStyle* StyleOf(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= settings_.SubgroupStyles.size()) return nullptr;
    return &settings_.SubgroupStyles[static_cast<size_t>(index)];
  }

  void SetStroke(double width, uint32_t color) {
    strokeWidth_ = width;
    if (color == 0 || !(width > 0)) {
      painter_.setPen(Qt::NoPen);
      return;
    }
    QPen pen(QColor::fromRgba(color));
    pen.setWidthF(width);
    pen.setCosmetic(false);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // The SVG default, so that the triangle's 60 degree corners stay sharp in both outputs.
    pen.setMiterLimit(4);
    painter_.setPen(pen);
  }

  void SetFill(uint32_t color) {
    if (color == 0)
      painter_.setBrush(Qt::NoBrush);
    else
      painter_.setBrush(QColor::fromRgba(color));
  }

  void SetStyle(const TDrawElement& e) {
    const TPlotSettings& s = settings_;
    switch (e.Index) {
      case AxisStyle:
        SetStroke(s.AxisLineWidth, s.AxisColor);
        SetFill(0);
        return;
      case TickStyle:
        SetStroke(s.TickLineWidth, s.TickColor);
        SetFill(0);
        return;
      case GridStyle:
        SetStroke(s.GridLineWidth, s.GridColor);
        SetFill(0);
        return;
      case CaptionStyle:
        SetStroke(CaptionLineWidth(s), s.TickColor);
        SetFill(0);
        return;
      default:
        break;
    }
    const TSubgroupDataSetsStyle* style = StyleOf(e.Index);
    if (!style) return;
    switch (e.Kind) {
      case TDrawElementKind::dkLine:
        SetStroke(s.SymbolLineWidth, style->Color);
        break;
      case TDrawElementKind::dkErrorBar:
        SetStroke(s.ErrorBarLineWidth, style->ErrorBarColor);
        break;
      case TDrawElementKind::dkSymbol:
      case TDrawElementKind::dkRepeatMean: {
        TSymbolLook look;
        if (!SymbolLookOf(e, s, look)) break;
        SetStroke(look.StrokeWidth, look.Stroke);
        SetFill(look.Fill);
        break;
      }
      case TDrawElementKind::dkBox:
        SetStroke(s.ColumnLineWidth, style->BoxColor);
        SetFill(s.UseColumnFill ? s.ColumnFillColor : style->BoxFillColor);
        break;
      case TDrawElementKind::dkBoxFill:
        SetStroke(0, 0);
        SetFill(s.UseColumnFill ? s.ColumnFillColor : style->BoxFillColor);
        break;
      case TDrawElementKind::dkBoxOutline:
        SetStroke(s.ColumnLineWidth, style->BoxColor);
        SetFill(0);
        break;
      default:
        break;
    }
  }

  // The clip rectangle in whole device pixels: symbols blitted as sprites and shapes painted
  // directly are then cut at the same pixel edge, so sprites stay usable inside it.
  void BeginClip(const TDrawElement& e) {
    LeaveDeviceSpace();
    const QRectF device =
        base_.mapRect(QRectF(QPointF(e.X1, e.Y1), QPointF(e.X2, e.Y2)).normalized());
    const QRect pixels(QPoint(static_cast<int>(std::lround(device.left())),
                              static_cast<int>(std::lround(device.top()))),
                       QPoint(static_cast<int>(std::lround(device.right())) - 1,
                              static_cast<int>(std::lround(device.bottom())) - 1));
    painter_.setWorldTransform(QTransform());
    clipBefore_ = painter_.hasClipping();
    if (clipBefore_) regionBefore_ = painter_.clipRegion();
    painter_.setClipRect(pixels, clipBefore_ ? Qt::IntersectClip : Qt::ReplaceClip);
    painter_.setWorldTransform(base_);
  }

  void EndClip() {
    LeaveDeviceSpace();
    if (clipBefore_) {
      painter_.setWorldTransform(QTransform());
      painter_.setClipRegion(regionBefore_);
      painter_.setWorldTransform(base_);
    } else {
      painter_.setClipping(false);
    }
  }

  void DrawSymbol(const TDrawElement& e) {
    TSymbolLook look;
    if (!SymbolLookOf(e, settings_, look)) return;
    const double r = look.Radius;
    if (!spritesUsable_) {
      LeaveDeviceSpace();
      DrawShape(painter_, look.Shape, e.X1, e.Y1, r);
      return;
    }
    // Device position, split into a whole pixel and a quarter-pixel phase.
    const double px = e.X1 * base_.m11() + base_.dx();
    const double py = e.Y1 * base_.m22() + base_.dy();
    double ix = std::floor(px), iy = std::floor(py);
    int fx = static_cast<int>(std::lround((px - ix) * SpritePhases));
    int fy = static_cast<int>(std::lround((py - iy) * SpritePhases));
    if (fx == SpritePhases) fx = 0, ix += 1;
    if (fy == SpritePhases) fy = 0, iy += 1;
    const TSprites& sprites = SpritesFor(e, look.Shape, r);
    const QImage& sprite = sprites.Images[static_cast<size_t>(fy * SpritePhases + fx)];
    EnterDeviceSpace();
    painter_.drawImage(QPointF(ix - sprites.Half, iy - sprites.Half), sprite);
  }

 public:
  static void DrawShape(QPainter& painter, TSymbolShape shape, float x, float y, double r) {
    switch (shape) {
      case TSymbolShape::ssCircle:
        painter.drawEllipse(QPointF(x, y), r, r);
        break;
      case TSymbolShape::ssSquare: {
        const double h = SquareHalfSide(r);
        painter.drawRect(QRectF(x - h, y - h, 2 * h, 2 * h));
        break;
      }
      case TSymbolShape::ssDiamond:
      case TSymbolShape::ssTriangle: {
        const int n = shape == TSymbolShape::ssDiamond ? 4 : 3;
        const TPointFs points = GetSymbolPolygon(n, x, y, static_cast<float>(r));
        QPointF polygon[4];
        // The closing point repeats the first; QPainter closes polygons itself.
        for (int i = 0; i < n; ++i) {
          const TPointF& point = points[static_cast<size_t>(i)];
          polygon[i] = QPointF(point.X, point.Y);
        }
        painter.drawPolygon(polygon, n);
        break;
      }
      default:
        break;
    }
  }

 private:
  // Charts hold up to tens of thousands of symbols of a handful of styles. Each style is
  // painted once per quarter-pixel phase into a small image, with the very pen, brush and
  // scale that direct painting would use, and then blitted: source-over compositing gives
  // the same pixels, placed to within an eighth of a pixel, many times faster.
  static constexpr int SpritePhases = 4;
  struct TSprites {
    bool Ready = false;
    int Half = 0;  // device pixels from a sprite's corner to the symbol's centre, phase 0
    std::vector<QImage> Images;
  };

  // One set of sprites per look: per style, and per style and repeat colour, for points and
  // for repeat means; e's style index is valid (SymbolLookOf said so).
  const TSprites& SpritesFor(const TDrawElement& e, TSymbolShape shape, double r) {
    constexpr size_t colours = RepeatColorCount + 1;
    const size_t colour = e.Repeat < 0 ? 0 : 1 + static_cast<size_t>(e.Repeat % RepeatColorCount);
    const size_t kind = e.Kind == TDrawElementKind::dkRepeatMean ? 1 : 0;
    const size_t slot =
        (kind * settings_.SubgroupStyles.size() + static_cast<size_t>(e.Index)) * colours + colour;
    if (sprites_.size() <= slot) sprites_.resize(slot + 1);
    TSprites& sprites = sprites_[slot];
    if (sprites.Ready) return sprites;
    if (NeedsStyle(key_, e)) SetStyle(e);
    // A mitred corner reaches at most one pen width beyond the corner (the triangle's).
    const double reach = (r + strokeWidth_ + 1) * std::max(base_.m11(), base_.m22());
    sprites.Half = static_cast<int>(std::ceil(reach)) + 1;
    const int side = 2 * sprites.Half + 2;
    sprites.Images.reserve(SpritePhases * SpritePhases);
    for (int fy = 0; fy < SpritePhases; ++fy) {
      for (int fx = 0; fx < SpritePhases; ++fx) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHints(painter_.renderHints());
        painter.setPen(painter_.pen());
        painter.setBrush(painter_.brush());
        painter.translate(sprites.Half + double(fx) / SpritePhases,
                          sprites.Half + double(fy) / SpritePhases);
        painter.scale(base_.m11(), base_.m22());
        DrawShape(painter, shape, 0, 0, r);
        painter.end();
        sprites.Images.push_back(std::move(image));
      }
    }
    sprites.Ready = true;
    return sprites;
  }

  // Blits need a painter without the chart's scale; everything else is drawn with it.
  void EnterDeviceSpace() {
    if (inDeviceSpace_) return;
    painter_.setWorldTransform(QTransform());
    inDeviceSpace_ = true;
  }
  void LeaveDeviceSpace() {
    if (!inDeviceSpace_) return;
    painter_.setWorldTransform(base_);
    inDeviceSpace_ = false;
  }

  // Sprites stand in for direct painting only where they give the same pixels: a raster
  // device (a PDF or any vector device gets paths), an axis-aligned scale, plain source-over
  // compositing, full opacity and no clipping.
  static bool SpritesUsable(const QPainter& painter) {
    const QTransform& t = painter.worldTransform();
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
           t.type() <= QTransform::TxScale && t.m11() > 0 && t.m22() > 0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0 && !painter.hasClipping();
  }

  void DrawLabel(const TDrawElement& e) {
    const double size = settings_.FontSize * fontScale_;
    if (!(size > 0) || e.Text.empty()) return;
    if (!fontReady_ || fontSize_ != size) {
      font_ = MakePixelFont(settings_.FontName, size);
      painter_.setFont(font_);
      // The painter's font resolved for its device, so measuring agrees with drawing.
      metrics_ = QFontMetricsF(painter_.font(), painter_.device());
      exponentFont_ = MakePixelFont(settings_.FontName, size * ExponentSizeFactor);
      exponentMetrics_ = QFontMetricsF(exponentFont_, painter_.device());
      fontSize_ = size;
      fontReady_ = true;
    }
    const QString text = QString::fromStdString(e.Text);
    const QString exponent = QString::fromStdString(e.Exponent);
    const double advance = metrics_.horizontalAdvance(text);
    const double width =
        advance + (exponent.isEmpty() ? 0.0 : exponentMetrics_.horizontalAdvance(exponent));
    const QPointF origin = LabelOrigin(e, settings_.FontSize, width, metrics_);
    const QPen pen = painter_.pen();
    painter_.setPen(QColor::fromRgba(settings_.TickColor));
    if (e.Angle != 0) {
      // Turned about the anchor.
      painter_.save();
      painter_.translate(e.X1, e.Y1);
      painter_.rotate(e.Angle);
      painter_.translate(-e.X1, -e.Y1);
      painter_.drawText(origin, text);
      painter_.restore();
    } else {
      painter_.drawText(origin, text);
      if (!exponent.isEmpty()) {
        // Raised and smaller, right after the text.
        painter_.setFont(exponentFont_);
        painter_.drawText(origin + QPointF(advance, -size * ExponentRise), exponent);
        painter_.setFont(font_);
      }
    }
    painter_.setPen(pen);
  }

  QPainter& painter_;
  const TPlotSettings& settings_;
  const double fontScale_;
  const QTransform base_;
  const bool spritesUsable_;
  bool inDeviceSpace_ = false;
  bool clipBefore_ = false;
  QRegion regionBefore_;
  std::vector<TSprites> sprites_;
  TStyleKey key_;
  double strokeWidth_ = 0;
  bool fontReady_ = false;
  double fontSize_ = 0;
  QFont font_;
  QFontMetricsF metrics_{QFont()};
  QFont exponentFont_;
  QFontMetricsF exponentMetrics_{QFont()};
};

}  // namespace

void PaintSymbol(QPainter& painter, TSymbolShape shape, float x, float y, double radius) {
  TChartPainter::DrawShape(painter, shape, x, y, radius);
}

void PaintDrawElements(QPainter& painter, const TDrawElements& elements,
                       const TPlotSettings& settings, double fontScale) {
  TChartPainter chart(painter, settings, fontScale);
  for (const TDrawElement& e : elements.Items) chart.Draw(e);
}

void DrawToBitmap(const TGroupDataSets& data, const TPlotSettings& settings, QImage& image,
                  uint32_t backColor, double scale, double fontScale, const TLayoutContext& ctx) {
  TDrawElements elements;
  DataToDrawElements(data, settings, elements, ctx);
  DrawElementsToBitmap(elements, settings, image, backColor, scale, fontScale);
}

void DrawElementsToBitmap(const TDrawElements& elements, const TPlotSettings& settings,
                          QImage& image, uint32_t backColor, double scale, double fontScale) {
  const int width = ScaledPixels(ImageWidth(elements, settings), scale);
  const int height = ScaledPixels(ImageHeight(elements, settings), scale);
  if (width <= 0 || height <= 0) {
    image = QImage();
    return;
  }
  image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull())
    throw std::runtime_error("Cannot create an image of " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels");
  SetPixelResolution(image);
  // QColor carries straight alpha; fill() premultiplies it for this format.
  image.fill(QColor::fromRgba(backColor));

  QPainter painter(&image);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.scale(scale, scale);
  PaintDrawElements(painter, elements, settings, fontScale);
}

namespace {

// The Qt encoder of a raster format; empty for the other formats.
QByteArray EncoderOf(TImageFormat format) {
  switch (format) {
    case TImageFormat::Png:
      return "png";
    case TImageFormat::Tiff:
      return "tiff";
    case TImageFormat::Jpeg:
      return "jpeg";
    default:
      return {};
  }
}

// Paints at dpi and encodes in memory; throws std::runtime_error with the reason.
QByteArray Encode(const TGroupDataSets& data, const TPlotSettings& settings,
                  const QByteArray& encoder, bool whiteBackground, int quality,
                  const TLayoutContext& ctx, int dpi) {
  if (dpi < MinRasterDpi || dpi > MaxRasterDpi)
    throw std::runtime_error("a resolution of " + std::to_string(dpi) + " dpi is out of range " +
                             std::to_string(MinRasterDpi) + " to " + std::to_string(MaxRasterDpi));
  TDrawElements elements;
  DataToDrawElements(data, settings, elements, ctx);
  const double scale = dpi / 96.0;
  const QSize size(ScaledPixels(ImageWidth(elements, settings), scale),
                   ScaledPixels(ImageHeight(elements, settings), scale));
  if (static_cast<long long>(size.width()) * size.height() > MaxRasterPixels)
    throw std::runtime_error("at " + std::to_string(dpi) + " dpi the image would have " +
                             std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                             " pixels, more than the " +
                             std::to_string(MaxRasterPixels / 1'000'000) +
                             " million possible; choose a lower resolution");
  QImage image;
  DrawElementsToBitmap(elements, settings, image, whiteBackground ? 0xFFFFFFFFu : 0u, scale,
                       LabelFontFactor);
  if (image.isNull()) throw std::runtime_error("the chart has no pixels");
  // Straight alpha is what every PNG and TIFF reader understands; converted in place, as the
  // image may be large.
  image.convertTo(encoder == "jpeg" ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  // The file's physical size is the chart's: Width image units of 1/96 inch. (The 72 dpi the
  // painting used is for fonts only.)
  const int dotsPerMeter = qRound(dpi / 0.0254);
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, encoder);
  if (quality >= 0) writer.setQuality(quality);
  // Qt's TIFF encoder: 1 is LZW, which every TIFF reader decodes.
  if (encoder == "tiff") writer.setCompression(1);
  if (!writer.write(image)) {
    // The encoders of some formats fail without saying why.
    throw std::runtime_error(writer.error() == QImageWriter::UnknownError
                                 ? "the " + encoder.toStdString() + " encoder failed"
                                 : writer.errorString().toStdString());
  }
  return bytes;
}

}  // namespace

QSize RasterFileSize(const TPlotSettings& settings, int dpi) {
  const double scale = dpi / 96.0;
  return {ScaledPixels(settings.Width, scale), ScaledPixels(settings.Height, scale)};
}

QSize RasterFileSize(const TGroupDataSets& data, const TPlotSettings& settings,
                     const TLayoutContext& ctx, int dpi) {
  const double scale = dpi / 96.0;
  return {ScaledPixels(ChartImageWidth(data, settings, ctx), scale),
          ScaledPixels(settings.Height, scale)};
}

QByteArray RasterImageBytes(const TGroupDataSets& data, const TPlotSettings& settings,
                            TImageFormat format, const TLayoutContext& ctx, int dpi) {
  const QByteArray encoder = EncoderOf(format);
  if (encoder.isEmpty()) throw std::runtime_error("not a raster image type");
  const bool jpeg = format == TImageFormat::Jpeg;
  return Encode(data, settings, encoder, jpeg, jpeg ? 90 : -1, ctx, dpi);
}

void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const std::string& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx, int dpi) {
  std::string name = fileName;
  const QByteArray encoder = EncoderOf(FormatForFileName(name));
  QByteArray bytes;
  try {
    if (encoder.isEmpty())
      throw std::runtime_error(
          "no raster image type for this extension (use .png, .tif, .tiff, .jpg or .jpeg)");
    bytes = Encode(data, settings, encoder, whiteBackground, quality, ctx, dpi);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write \"" + fileName + "\": " + WriteFailureReason(e));
  }
  // Written under the name's own bytes: a name that is not UTF-8 is still that file.
  WriteFileAtomically(fileName,
                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const QString& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx, int dpi) {
  SaveRasterFile(data, settings, QFile::encodeName(fileName).toStdString(), whiteBackground,
                 quality, ctx, dpi);
}

}  // namespace pellmark
