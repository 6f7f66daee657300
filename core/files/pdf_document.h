#pragma once
// The chart as a one-page PDF written by Pellmark itself: vector paths, each symbol style
// drawn once and placed many times, and labels as text in embedded font subsets
// (core/files/pdf_fonts.h).
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/layout.h"
#include "core/chart/settings.h"
#include "core/files/pdf_fonts.h"

namespace pellmark {

// The whole file. Labels at FontSize x fontScale; without a text source labels are left out.
// notices, when given, gets one line for each font whose labels had to be drawn as outlines.
std::string PdfFromElements(const TDrawElements& elements, const TPlotSettings& settings,
                            double fontScale, IPdfTextSource* text, std::string_view creator,
                            std::vector<std::string>* notices = nullptr);

}  // namespace pellmark
