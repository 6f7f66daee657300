#pragma once
// The chart as a one-page PDF: vector paths and real text with the fonts embedded.
#include <QByteArray>
#include <string>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/layout.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

// One page of exactly Width x Height image units at 96 per inch, the background as in the SVG
// (none when BackgroundColor is 0), labels at FontSize x LabelFontFactor like the other outputs,
// as text in the fonts Qt's shaping picks for them (fallback fonts included), embedded.
// notices, when given, gets one line for each font whose labels are drawn as outlines.
QByteArray PdfDocument(const TGroupDataSets& data, const TPlotSettings& settings,
                       const TLayoutContext& ctx, std::vector<std::string>* notices = nullptr);

// The document of an element list already laid out, labels shaped as the raster painter
// shapes them.
std::string PdfOfElements(const TDrawElements& elements, const TPlotSettings& settings,
                          std::vector<std::string>* notices = nullptr);

// Writes the document through the one save routine of chart files and returns its notices
// (see PdfDocument) for the user; throws std::runtime_error naming the file and the reason on
// failure.
std::vector<std::string> SavePdfFile(const TGroupDataSets& data, const TPlotSettings& settings,
                                     const std::string& fileName, const TLayoutContext& ctx);

}  // namespace pellmark
