#pragma once
// Labels of a PDF as real text: each label one text object whose glyphs are set as runs (TJ)
// with the shaper's kerning, in the fonts that the platform's shaping picked, subset and
// embedded with their widths and a ToUnicode map. A font that cannot travel (its licence,
// a bitmap or Type 1 font, damaged outlines) draws its glyphs as outlines, and says so once.
// Shaping text and reading font files is the platform's work; it comes in through
// IPdfTextSource.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/layout.h"
#include "core/files/font_program.h"
#include "core/files/pdf_objects.h"

namespace pellmark {

struct TPdfGlyph {
  uint16_t Id = 0;
  float X = 0, Y = 0;   // the glyph's origin on the baseline, in image units
  std::u16string Text;  // the characters it stands for, when one glyph is one character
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
  // that label, one run per font.
  virtual std::vector<TPdfGlyphRun> LabelRuns(const TDrawElement& label, double pixelSize) = 0;
  // A table of the font's file by tag; empty when there is none.
  virtual std::string FontTable(int font, std::string_view tag) = 0;
  // The font's family name, for messages and where the font gives no PostScript name.
  virtual std::string FontFamily(int font) = 0;
  // The glyph's outline at pixelSize around its origin, y down: drawn for fonts that cannot
  // be embedded.
  virtual std::vector<TPdfPathOp> GlyphOutline(int font, uint16_t glyph, double pixelSize) = 0;
};

// UTF-8 as UTF-16; a byte that is not part of a valid sequence gives U+FFFD.
std::u16string Utf16FromUtf8(std::string_view text);

class TPdfFonts {
 public:
  explicit TPdfFonts(IPdfTextSource& text) : text_(text) {}

  // Shapes one label (at pixelSize) before the page is written, so that every font's subset
  // is known when the content refers to it; returns the label's number for ShowLabel.
  size_t AddLabel(const TDrawElement& label, double pixelSize);
  // Subsets and embeds every font the labels use: programs, dictionaries, widths, ToUnicode.
  void Embed(TPdfObjects& objects);
  // The content that draws label number i in the current fill colour.
  void ShowLabel(std::string& content, size_t i) const;

  // The page's font resources ("/Font << ... >> "), empty without text.
  std::string Resource() const;
  // One line per font whose glyphs were drawn as outlines.
  const std::vector<std::string>& Notices() const { return notices_; }
  // The PDF version the fonts and text need, as its minor number (1.4 at least).
  int MinorVersion() const { return minorVersion_; }

 private:
  struct TUsedFont {
    std::optional<TFontProgram> Program;        // nothing: drawn as outlines
    std::map<uint16_t, std::u16string> Glyphs;  // glyphs drawn, with their characters
    std::map<uint16_t, uint16_t> Codes;         // after Embed: glyph to code; empty: outlines
    std::map<uint16_t, double> Widths;          // by code, in thousandths of the em
    int Object = 0;
  };
  struct TLabel {
    std::vector<TPdfGlyphRun> Runs;
    std::u16string Text;
    // A turned label is set level and turned about its anchor.
    float Angle = 0, AnchorX = 0, AnchorY = 0;
    // Its text is given whole to readers when its glyphs' characters do not spell it
    // (ligatures, contextual forms, glyphs drawn as outlines).
    bool ReplacementText = false;
  };

  // A glyph of a label with its font, in the order the glyphs stand from left to right.
  struct TPlaced {
    int Font;
    double Size;
    const TPdfGlyph* Glyph;
  };
  static std::vector<TPlaced> VisualOrder(const TLabel& label);
  TUsedFont& Font(int number);

  IPdfTextSource& text_;
  std::map<int, TUsedFont> fonts_;
  std::vector<TLabel> labels_;
  std::vector<std::string> notices_;
  int minorVersion_ = 4;
};

}  // namespace pellmark
