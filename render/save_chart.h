#pragma once
// The one routine that writes the chart in a format, for the window's save and for
// `pellmark render`: SVG, PNG, TIFF, JPEG, PDF, or the session file of the data and panel.
#include <string>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"
#include "core/files/save_names.h"
#include "core/files/session.h"

namespace pellmark {

struct TChartJob {
  const TGroupDataSets& Data;
  const TPlotSettings& Settings;
  const TLayoutContext& Context;
  int Dpi = DefaultRasterDpi;         // raster files: Width x Height x Dpi / 96 pixels
  const TSession* Session = nullptr;  // what a session file holds; needed for that format
};

// A file is replaced only once its new content is complete (WriteFileAtomically); a stream
// (a device, a pipe, /dev/stdout: IsStreamOutput) is written into as it is.
enum class TSaveTarget { File, Stream };

// Writes job as format under fileName (bytes, as the system takes them) and returns what the
// user should hear (a PDF font whose labels are drawn as outlines). PNG and TIFF are
// transparent, JPEG on white at quality 90. Throws std::runtime_error
// "cannot write "NAME": REASON" (TSessionError for an input that is no UTF-8 text).
std::vector<std::string> SaveChart(const std::string& fileName, TImageFormat format,
                                   const TChartJob& job, TSaveTarget target = TSaveTarget::File);

}  // namespace pellmark
