#pragma once
// The chart as an SVG document written by Pellmark itself.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/chart/geometry.h"
#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

struct TDrawElements;

std::string SvgNumber(float value);
std::string SvgColor(uint32_t color);
// The symbol outline of GetSymbolPolygon as the points attribute of an SVG polygon.
std::string SvgPolygonPoints(int vertexCount, float x, float y, float radius);

// UTF-8 without byte-order mark (one leading U+FEFF is dropped); the line form adds CR LF.
void WriteUtf8(std::ostream& out, std::string_view text);
void WriteUtf8Line(std::ostream& out, std::string_view text);

void WriteSvgDocument(const TGroupDataSets& data, const TPlotSettings& settings, std::ostream& out,
                      const TLayoutContext& ctx);
// The document for an element list made already; slotCount limits the subgroup style rules.
void WriteSvgElements(const TDrawElements& elements, int32_t slotCount,
                      const TPlotSettings& settings, std::ostream& out);
// Writes through a temporary file in the target's folder, renamed over the target only when
// everything was written; throws std::runtime_error naming the file and the reason otherwise.
void SaveSvgFile(const TGroupDataSets& data, const TPlotSettings& settings,
                 const std::string& fileName, const TLayoutContext& ctx);

}  // namespace pellmark
