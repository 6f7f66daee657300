#pragma once
// The chart as a one-page PDF written by Pellmark itself: vector paths, each symbol style
// drawn once and placed many times, and labels as text in embedded TrueType subsets.
// Shaping text and reading font files is the platform's work; it comes in through
// IPdfTextSource.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/layout.h"
#include "core/chart/settings.h"

namespace pellmark {

struct TPdfGlyph {
  uint16_t Id = 0;
  float X = 0, Y = 0;   // the glyph's origin on the baseline, in image units
  std::u16string Text;  // the characters it stands for, for copying and searching
};

struct TPdfGlyphRun {
  int Font = 0;          // the source's number for the font
  double PixelSize = 0;  // em size in image units
  std::vector<TPdfGlyph> Glyphs;
};

struct TPdfPathOp {
  enum TKind : uint8_t { Move, Line, Cubic, Close };
  TKind Kind = Move;
  float X[3] = {}, Y[3] = {};  // Cubic: two control points, then the end point
};

class IPdfTextSource {
 public:
  virtual ~IPdfTextSource() = default;
  // The glyphs that draw one label element at pixelSize, placed as the raster painter places
  // that label.
  virtual std::vector<TPdfGlyphRun> LabelRuns(const TDrawElement& label, double pixelSize) = 0;
  // A table of the font's TrueType file by tag; empty when there is none.
  virtual std::string FontTable(int font, std::string_view tag) = 0;
  // Used when the font gives no PostScript name.
  virtual std::string FontFamily(int font) = 0;
  // The glyph's outline at pixelSize around its origin, y down: drawn for fonts that cannot
  // be embedded.
  virtual std::vector<TPdfPathOp> GlyphOutline(int font, uint16_t glyph, double pixelSize) = 0;
};

// The whole file. Labels at FontSize x fontScale; without a text source labels are left out.
std::string PdfFromElements(const TDrawElements& elements, const TPlotSettings& settings,
                            double fontScale, IPdfTextSource* text, std::string_view creator);

}  // namespace pellmark
