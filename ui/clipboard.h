#pragma once
// The chart on the clipboard in three formats at once, in this order: the image as the window
// shows it (PNG), the SVG document, and a device-independent bitmap of the chart at double size
// on white (a BMP file on Linux desktops).
#include <QByteArray>
#include <QImage>
#include <QMimeData>
#include <memory>
#include <string_view>

namespace pellmark {

// The clipboard types, in the order they are put.
inline constexpr const char* ClipboardPngType = "image/png";
inline constexpr const char* ClipboardSvgType = "image/svg+xml";
inline constexpr const char* ClipboardBmpType = "image/bmp";

// A 40-byte BITMAPINFOHEADER followed by the pixels: 32 bits, rows bottom-up, each pixel as
// blue, green, red, alpha (the image's own 32-bit pixels, unchanged). Width and height of 0 or
// less are written as 1.
QByteArray DibBytes(const QImage& image);
// The same behind the 14-byte BMP file header, as desktops exchange bitmaps.
QByteArray BmpFileBytes(const QImage& image);

// shown: the window's bitmap; svg: the document's bytes; large: the chart at scale 2 on white.
std::unique_ptr<QMimeData> ChartMimeData(const QImage& shown, std::string_view svg,
                                         const QImage& large);

}  // namespace pellmark
