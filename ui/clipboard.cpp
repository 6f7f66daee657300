/*
 * Builds the chart's clipboard payload from three sources: a PNG encoding of the shown image, the
 * SVG text as raw bytes, and a BMP file of the large image. The BMP is assembled by hand. DibBytes
 * writes a 40-byte header and bottom-up 32-bit rows, and BmpFileBytes puts the 14-byte file header
 * in front of that.
 */
#include "ui/clipboard.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstring>

namespace pellmark {

namespace {

// Writes the low `size` bytes of value, least significant first, at offset `at`; the caller must
// have sized bytes to hold at + size.
void PutLE(QByteArray& bytes, qsizetype at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

QByteArray DibBytes(const QImage& source) {
  // The bitmap's own 32-bit pixels: Qt keeps ARGB32 as blue, green, red, alpha in memory.
  const QImage image = source.isNull() ? QImage()
                       : source.format() == QImage::Format_ARGB32_Premultiplied ||
                               source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_ARGB32);
  // A null image still yields a valid 1×1 bitmap: 44 bytes whose one pixel stays zero.
  const int width = image.width() > 0 ? image.width() : 1;
  const int height = image.height() > 0 ? image.height() : 1;
  const qsizetype rowBytes = qsizetype{width} * 4;
  // The zero fill leaves the compression, resolution and palette fields at 0, which means
  // uncompressed BI_RGB.
  QByteArray bytes(40 + rowBytes * height, '\0');
  PutLE(bytes, 0, 40, 4);                                         // biSize
  PutLE(bytes, 4, static_cast<uint32_t>(width), 4);               // biWidth
  PutLE(bytes, 8, static_cast<uint32_t>(height), 4);              // biHeight > 0: bottom-up
  PutLE(bytes, 12, 1, 2);                                         // biPlanes
  PutLE(bytes, 14, 32, 2);                                        // biBitCount
  PutLE(bytes, 20, static_cast<uint32_t>(rowBytes * height), 4);  // biSizeImage
  if (!image.isNull()) {
    // Image row r goes to buffer row height-1-r; for a 3×2 image rowBytes is 12, the total is 64
    // bytes, and row 0 lands at offset 52.
    for (int r = 0; r < image.height(); ++r)
      std::memcpy(bytes.data() + 40 + rowBytes * (height - 1 - r), image.constScanLine(r),
                  static_cast<size_t>(rowBytes));
  }
  return bytes;
}

QByteArray BmpFileBytes(const QImage& image) {
  const QByteArray dib = DibBytes(image);
  QByteArray bytes(14, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  // For that 3×2 image the file is 14 + 64 = 78 bytes, with the pixels at offset 54.
  PutLE(bytes, 2, static_cast<uint32_t>(14 + dib.size()), 4);  // file size
  PutLE(bytes, 10, 14 + 40, 4);                                // offset of the pixels
  return bytes + dib;
}

std::unique_ptr<QMimeData> ChartMimeData(const QImage& shown, std::string_view svg,
                                         const QImage& large) {
  auto data = std::make_unique<QMimeData>();
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A failed encode empties png, so the PNG format is skipped below.
    if (!writer.write(shown.convertToFormat(QImage::Format_ARGB32))) png.clear();
  }
  // A format whose data could not be made is left out; the others still go.
  if (!png.isEmpty()) data->setData(QString::fromLatin1(ClipboardPngType), png);
  data->setData(QString::fromLatin1(ClipboardSvgType),
                QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!large.isNull()) data->setData(QString::fromLatin1(ClipboardBmpType), BmpFileBytes(large));
  return data;
}

}  // namespace pellmark
