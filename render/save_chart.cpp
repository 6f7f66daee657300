/*
 * SaveChart routes each format to its writer by one of three paths. SVG is streamed straight into
 * the writer, and the session file is written from the bytes WriteSession returns. PNG, TIFF, JPEG
 * and PDF are first made whole in memory by ChartBytes, so a drawing or encoding failure throws
 * before the target is opened. Every path ends in the same write lambda, which uses
 * WriteFileAtomically for a file target and WriteToStream for a stream. Notices gathered while
 * making a PDF are returned to the caller.
 */
#include "render/save_chart.h"

#include <QByteArray>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "core/files/atomic_file.h"
#include "core/files/svg.h"
#include "render/pdf.h"
#include "render/raster.h"

namespace pellmark {

namespace {

// Every format but SVG is made in memory before the file is touched; notices gets what the
// PDF's fonts could not do.
QByteArray ChartBytes(TImageFormat format, const TChartJob& job,
                      std::vector<std::string>& notices) {
  switch (format) {
    case TImageFormat::Png:
    case TImageFormat::Tiff:
    case TImageFormat::Jpeg:
      return RasterImageBytes(job.Data, job.Settings, format, job.Context, job.Dpi);
    case TImageFormat::Pdf:
      return PdfDocument(job.Data, job.Settings, job.Context, &notices);
    case TImageFormat::Svg:
    case TImageFormat::Session:
      break;
  }
  // Reached only for SVG and Session, which SaveChart writes without ChartBytes, so landing here
  // means a wrong call.
  throw std::logic_error("no bytes for this format");
}

}  // namespace

std::vector<std::string> SaveChart(const std::string& fileName, TImageFormat format,
                                   const TChartJob& job, TSaveTarget target) {
  auto write = [&](const std::function<void(std::ostream&)>& content) {
    if (target == TSaveTarget::File)
      WriteFileAtomically(fileName, content);
    else
      WriteToStream(fileName, content);
  };
  auto writeBytes = [&](std::string_view bytes) {
    // The lambda holds a view, not a copy: the bytes must live until write returns, and both
    // callers pass a local or a temporary that lasts through the call.
    write([bytes](std::ostream& out) {
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });
  };
  std::vector<std::string> notices;
  switch (format) {
    case TImageFormat::Svg:
      write([&](std::ostream& out) { WriteSvgDocument(job.Data, job.Settings, out, job.Context); });
      break;
    case TImageFormat::Session:
      // A null session is a caller error, not a file problem, so it is a logic_error, not the
      // runtime_error users see.
      if (!job.Session) throw std::logic_error("a session file needs the session");
      writeBytes(WriteSession(*job.Session));
      break;
    case TImageFormat::Png:
    case TImageFormat::Tiff:
    case TImageFormat::Jpeg:
    case TImageFormat::Pdf: {
      QByteArray bytes;
      // Only the making of the bytes is wrapped here; failures in writing them come from the
      // writer unchanged.
      try {
        bytes = ChartBytes(format, job, notices);
      } catch (const std::exception& e) {
        throw std::runtime_error("cannot write \"" + fileName + "\": " + WriteFailureReason(e));
      }
      writeBytes(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
      break;
    }
  }
  return notices;
}

}  // namespace pellmark
