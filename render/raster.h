#pragma once
// The chart painted with QPainter, and raster image files.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/files/save_names.h"

namespace pellmark {

// Resizes image to Round(Width * scale) x Round(Height * scale) (halves to even), clears it
// with backColor (ARGB, alpha included) and paints the chart, labels at FontSize * fontScale.
void DrawToBitmap(const TGroupDataSets& data, const TPlotSettings& settings, QImage& image,
                  uint32_t backColor, double scale, double fontScale, const TLayoutContext& ctx);

// The chart as the bytes of a PNG or TIFF file (scale 2, transparent) or of a JPEG file (scale
// 2 on white, quality 90). Throws std::runtime_error with the reason.
QByteArray RasterImageBytes(const TGroupDataSets& data, const TPlotSettings& settings,
                            TImageFormat format, const TLayoutContext& ctx);

// A raster file at scale 2, the background white or transparent, the quality -1 for the
// encoder's own; the encoder follows the extension. The name is bytes, as the system takes
// it (a name that is not UTF-8 stays itself). Writes through a temporary file renamed over
// the target only on success; throws std::runtime_error naming the file and the reason.
void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const std::string& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx);
// The same for a name from Qt (the save dialog): the bytes QFile would open.
void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const QString& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx);

}  // namespace pellmark
