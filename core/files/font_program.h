#pragma once
// Font programs as a PDF embeds them: the metrics its font dictionaries need, read from the
// font's own tables, and a subset that keeps only the glyphs a document draws, cut by
// HarfBuzz's subsetter. TrueType outlines travel as a TrueType program, CFF outlines as the
// bare CFF program, CFF2 outlines as an OpenType file.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace pellmark {

// A font's table by its four-letter tag; empty when the font has none.
using TFontTableSource = std::function<std::string(std::string_view tag)>;

enum class TOutlineFormat { TrueType, Cff, Cff2 };

struct TFontMetrics {
  int UnitsPerEm = 1000;
  int GlyphCount = 0;
  int XMin = 0, YMin = 0, XMax = 0, YMax = 0;
  int Ascent = 0, Descent = 0, CapHeight = 0;
  bool Italic = false, FixedPitch = false;
  double ItalicAngle = 0;
  // The licence allows the outlines to travel inside a document.
  bool Embeddable = true;
  // The licence allows a part of the font to travel; otherwise the whole font must.
  bool Subsettable = true;
  std::string PostScriptName;  // empty when the font does not give one
};

struct TFontSubset {
  // FontFile2 (TrueType), FontFile3 of subtype CIDFontType0C (CFF) or OpenType (CFF2).
  std::string Program;
  // For each glyph kept, by its number in the whole font: the number a document shows it by.
  // That is its number in the subset, or for a CID-keyed CFF program its CID.
  std::map<uint16_t, uint16_t> Codes;
};

class TFontProgram {
 public:
  // Nothing when the font has no outlines a PDF can carry (a bitmap font, a Type 1 font that
  // comes without tables) or when the tables needed for them are missing or inconsistent.
  static std::optional<TFontProgram> Read(const TFontTableSource& tables);

  const TFontMetrics& Metrics() const { return metrics_; }
  TOutlineFormat Format() const { return format_; }
  // Advance width in font units; glyphs past the table take the last entry.
  int Advance(uint16_t glyph) const;
  // The glyphs listed (those past the font's end are ignored), glyph 0, and whatever they
  // are built from; every glyph when the licence forbids subsets. Nothing when the
  // subsetter refuses the font (damaged outlines).
  std::optional<TFontSubset> Subset(const std::set<uint16_t>& glyphs) const;

 private:
  TFontMetrics metrics_;
  TOutlineFormat format_ = TOutlineFormat::TrueType;
  std::string file_;                // the tables an embedded font needs, as one font file
  size_t hmtx_ = 0, hmtxSize_ = 0;  // where the metrics table sits in file_
  int hMetricCount_ = 0;
};

}  // namespace pellmark
