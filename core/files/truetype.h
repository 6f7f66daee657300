#pragma once
// TrueType fonts as a PDF embeds them: the metrics its font dictionaries need and a subset
// program that keeps only the outlines a document draws. Glyph numbers stay as they are, so
// a document can address glyphs directly (no re-encoding).
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pellmark {

// A font's table by its four-letter tag; empty when the font has none.
using TFontTableSource = std::function<std::string(std::string_view tag)>;

struct TTrueTypeMetrics {
  int UnitsPerEm = 1000;
  int GlyphCount = 0;
  int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  int Ascent = 0, Descent = 0, CapHeight = 0;
  bool Italic = false, FixedPitch = false;
  double ItalicAngle = 0;
  // The licence allows the outlines to travel inside a document.
  bool Embeddable = true;
  std::string PostScriptName;  // empty when the font does not give one
};

class TTrueTypeFont {
 public:
  // Nothing when the tables needed for outlines (head, hhea, maxp, hmtx, loca, glyf) are
  // missing or inconsistent: such a font (CFF outlines, a damaged file) cannot be embedded.
  static std::optional<TTrueTypeFont> Read(const TFontTableSource& tables);

  const TTrueTypeMetrics& Metrics() const { return metrics_; }
  // Advance width in font units; glyphs past the table take the last entry.
  int Advance(uint16_t glyph) const;
  // A complete TrueType program with every glyph but those listed (and the components of
  // composite ones, and glyph 0) left empty.
  std::string Subset(const std::set<uint16_t>& glyphs) const;

 private:
  TTrueTypeMetrics metrics_;
  std::string head_, hhea_, maxp_, hmtx_, loca_, glyf_;
  std::string cvt_, fpgm_, prep_;
  int hMetricCount_ = 0;
  bool longLoca_ = false;

  bool GlyphRange(uint16_t glyph, size_t& begin, size_t& end) const;
};

}  // namespace pellmark
