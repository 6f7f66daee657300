#pragma once
// The chart painted with QPainter, and raster image files.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <string>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/files/save_names.h"

namespace pellmark {

struct TDrawElements;

// Resizes image to Round(Width * scale) x Round(Height * scale) (halves to even), clears it
// with backColor (ARGB, alpha included) and paints the chart, labels at FontSize * fontScale.
void DrawToBitmap(const TGroupDataSets& data, const TPlotSettings& settings, QImage& image,
                  uint32_t backColor, double scale, double fontScale, const TLayoutContext& ctx);
// The same for an element list made already; the image takes the list's size.
void DrawElementsToBitmap(const TDrawElements& elements, const TPlotSettings& settings,
                          QImage& image, uint32_t backColor, double scale, double fontScale);

// The pixels of a raster file of the chart at dpi: Round(Width x dpi / 96) by
// Round(Height x dpi / 96), halves to even.
QSize RasterFileSize(const TPlotSettings& settings, int dpi);
// The same for the chart of data, whose legend right of the chart widens it.
QSize RasterFileSize(const TGroupDataSets& data, const TPlotSettings& settings,
                     const TLayoutContext& ctx, int dpi);

// The chart as the bytes of a PNG or TIFF file (transparent) or of a JPEG file (on white,
// quality 90) at dpi. Throws std::runtime_error with the reason.
QByteArray RasterImageBytes(const TGroupDataSets& data, const TPlotSettings& settings,
                            TImageFormat format, const TLayoutContext& ctx,
                            int dpi = DefaultRasterDpi);

// A raster file, the background white or transparent, the quality -1 for the encoder's own;
// the encoder follows the extension. At dpi (MinRasterDpi..MaxRasterDpi), tagged with it (PNG
// pHYs, TIFF resolution, JPEG JFIF density); TIFF compressed without loss (LZW). The name is
// bytes, as the system takes it (a name that is not UTF-8 stays itself). Writes through a
// temporary file renamed over the target only on success; throws std::runtime_error naming
// the file and the reason on any failure (a resolution out of range or giving more than
// MaxRasterPixels included).
void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const std::string& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx, int dpi = DefaultRasterDpi);
// The same for a name from Qt (the save dialog): the bytes QFile would open.
void SaveRasterFile(const TGroupDataSets& data, const TPlotSettings& settings,
                    const QString& fileName, bool whiteBackground, int quality,
                    const TLayoutContext& ctx, int dpi = DefaultRasterDpi);

}  // namespace pellmark
