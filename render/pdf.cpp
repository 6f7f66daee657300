#include "render/pdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>
#include <string_view>

#include "core/atomic_file.h"
#include "core/layout.h"
#include "core/version.h"
#include "render/raster_style.h"

namespace pellmark {

namespace {
// One image unit is one CSS pixel, 1/96 inch. The writer works in points: at its resolution of
// 72 a pixel-sized font is sized in points, so the painter scales image units to points.
constexpr double PointsPerUnit = 72.0 / 96.0;
}

QByteArray PdfDocument(const TGroupDataSets& data, const TPlotSettings& settings,
                       const TLayoutContext& ctx) {
  if (settings.Width <= 0 || settings.Height <= 0)
    throw std::runtime_error("the chart has no area");
  TDrawElements elements;
  DataToDrawElements(data, settings, elements, ctx);

  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter pdf(&buffer);
    pdf.setCreator(QStringLiteral("Pellmark ") + QString::fromLatin1(Version));
    pdf.setTitle(QStringLiteral("Chart"));
    pdf.setResolution(72);
    pdf.setPageSize(QPageSize(QSizeF(settings.Width * PointsPerUnit, settings.Height * PointsPerUnit),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&pdf)) throw std::runtime_error("the PDF writer could not start");
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(PointsPerUnit, PointsPerUnit);
    if (settings.BackgroundColor != 0)
      painter.fillRect(QRectF(0, 0, settings.Width, settings.Height),
                       QColor::fromRgba(settings.BackgroundColor));
    PaintDrawElements(painter, elements, settings, LabelFontFactor);
    painter.end();
  }
  return bytes;
}

void SavePdfFile(const TGroupDataSets& data, const TPlotSettings& settings,
                 const std::string& fileName, const TLayoutContext& ctx) {
  QByteArray bytes;
  try {
    bytes = PdfDocument(data, settings, ctx);
  } catch (const std::exception& e) {
    throw std::runtime_error("cannot write \"" + fileName + "\": " + e.what());
  }
  WriteFileAtomically(fileName,
                      std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace pellmark
