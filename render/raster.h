#pragma once
// The chart painted with QPainter, and raster image files.
#include <QImage>
#include <QString>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

// Resizes image to Round(Width * scale) x Round(Height * scale) (halves to even), clears it
// with backColor (ARGB, alpha included) and paints the chart, labels at FontSize * fontScale.
void DrawToBitmap(const TGroupDataSets& data, const TPlotSettings& settings, QImage& image,
                  uint32_t backColor, double scale, double fontScale, const TLayoutContext& ctx);

// PNG and TIFF: scale 2, transparent; JPEG: scale 2 on white, quality 90. The encoder follows
// the extension. Writes through a temporary file renamed over the target only on success;
// throws std::runtime_error naming the file and the reason on any failure.
void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const QString& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx);

}  // namespace pellmark
