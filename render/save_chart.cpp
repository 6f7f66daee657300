#include "render/save_chart.h"

#include <QByteArray>
#include <ostream>
#include <stdexcept>

#include "core/files/atomic_file.h"
#include "core/files/svg.h"
#include "render/pdf.h"
#include "render/raster.h"

namespace pellmark {

std::vector<std::string> SaveChart(const std::string& fileName, TImageFormat format,
                                   const TChartJob& job, TSaveTarget target) {
  std::vector<std::string> notices;
  if (target == TSaveTarget::File) {
    switch (format) {
      case TImageFormat::Svg:
        SaveSvgFile(job.Data, job.Settings, fileName, job.Context);
        break;
      case TImageFormat::Png:
      case TImageFormat::Tiff:
        SaveRasterFile(job.Data, job.Settings, fileName, false, -1, job.Context, job.Dpi);
        break;
      case TImageFormat::Jpeg:
        SaveRasterFile(job.Data, job.Settings, fileName, true, 90, job.Context, job.Dpi);
        break;
      case TImageFormat::Pdf:
        notices = SavePdfFile(job.Data, job.Settings, fileName, job.Context);
        break;
      case TImageFormat::Session:
        if (!job.Session) throw std::logic_error("a session file needs the session");
        WriteFileAtomically(fileName, WriteSession(*job.Session));
        break;
    }
    return notices;
  }
  WriteToStream(fileName, [&](std::ostream& out) {
    std::string bytes;
    switch (format) {
      case TImageFormat::Svg:
        WriteSvgDocument(job.Data, job.Settings, out, job.Context);
        return;
      case TImageFormat::Png:
      case TImageFormat::Tiff:
      case TImageFormat::Jpeg: {
        const QByteArray image =
            RasterImageBytes(job.Data, job.Settings, format, job.Context, job.Dpi);
        bytes.assign(image.constData(), static_cast<size_t>(image.size()));
        break;
      }
      case TImageFormat::Pdf: {
        const QByteArray pdf = PdfDocument(job.Data, job.Settings, job.Context, &notices);
        bytes.assign(pdf.constData(), static_cast<size_t>(pdf.size()));
        break;
      }
      case TImageFormat::Session:
        if (!job.Session) throw std::logic_error("a session file needs the session");
        bytes = WriteSession(*job.Session);
        break;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  });
  return notices;
}

}  // namespace pellmark
