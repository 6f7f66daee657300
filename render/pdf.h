#pragma once
// The chart as a one-page PDF: vector paths and real text with the fonts embedded.
#include <QByteArray>
#include <string>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

// One page of exactly Width x Height image units at 96 per inch, the background as in the SVG
// (none when BackgroundColor is 0), labels at FontSize x LabelFontFactor like the other outputs.
QByteArray PdfDocument(const TGroupDataSets& data, const TPlotSettings& settings,
                       const TLayoutContext& ctx);

// Writes the document through the one save routine of chart files; throws std::runtime_error
// naming the file and the reason on failure.
void SavePdfFile(const TGroupDataSets& data, const TPlotSettings& settings,
                 const std::string& fileName, const TLayoutContext& ctx);

}  // namespace pellmark
