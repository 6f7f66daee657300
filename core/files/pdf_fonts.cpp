/*
 * Turns shaped chart labels into PDF text in embedded font subsets. AddLabel is called for every
 * label first: it stores the label's glyph runs and records each glyph id and its characters under
 * its font. Embed then subsets each font once with all those glyphs and writes the font objects
 * with their widths and ToUnicode map. Fonts it cannot embed fall back to outlines and a notice.
 * Only after Embed can ShowLabel write a label, by the index AddLabel returned, into a content
 * stream, and Resource name the embedded fonts as /F plus the font number.
 */
#include "core/files/pdf_fonts.h"

#include <algorithm>
#include <cmath>

#include "core/data/format.h"

namespace pellmark {

namespace {

// A value as AppendFixed3 writes it, so that the pen follows what a reader computes.
double Written(double v) {
  // Rounds half away from zero to thousandths: 1.2345 gives floor(1234.5 + 0.5) = 1235, so 1.235,
  // and -1.2345 gives -1.235.
  const double thousandths = std::floor(std::fabs(v) * 1000.0 + 0.5);
  return std::copysign(thousandths / 1000.0, v);
}

// Folds the font number, each byte of the name and each glyph id (the map's keys, ascending) into
// a 32-bit hash. Six base-26 digits of the hash, lowest first, become the letters, and the plus
// joins the tag to the base name.
std::string SubsetTag(std::string_view name, const std::map<uint16_t, uint16_t>& codes,
                      int number) {
  // Six capitals that differ between subsets, and stay the same from run to run so that the
  // file does.
  uint32_t h = 2166136261u ^ static_cast<uint32_t>(number);
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  for (const auto& entry : codes) h = (h ^ entry.first) * 16777619u;
  std::string tag;
  for (int i = 0; i < 6; ++i, h /= 26) tag += static_cast<char>('A' + h % 26);
  return tag + "+";
}

// Maps each code to its UTF-16 text, a surrogate pair as two hex units. Codes with empty text are
// left out, and the entries go in bfchar blocks of at most 100, so 250 entries make blocks of 100,
// 100 and 50.
std::string ToUnicodeCMap(const std::map<uint16_t, std::u16string>& codes) {
  std::string s =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  std::vector<std::pair<uint16_t, const std::u16string*>> entries;
  for (const auto& [code, text] : codes)
    if (!text.empty()) entries.emplace_back(code, &text);
  for (size_t i = 0; i < entries.size(); i += 100) {
    const size_t n = std::min<size_t>(100, entries.size() - i);
    AppendInt(s, static_cast<long long>(n));
    s += " beginbfchar\n";
    for (size_t j = i; j < i + n; ++j) {
      s += '<';
      AppendHex4(s, entries[j].first);
      s += "> <";
      for (char16_t unit : *entries[j].second) AppendHex4(s, unit);
      s += ">\n";
    }
    s += "endbfchar\n";
  }
  return s + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Falls back to the family name kept to ASCII letters, digits and hyphens, then to "Font" when
// nothing is left, and cuts the result to 63 characters.
std::string BaseFontName(IPdfTextSource& text, int font, const TFontProgram& program) {
  std::string name = program.Metrics().PostScriptName;
  if (name.empty()) {
    for (char c : text.FontFamily(font))
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
        name += c;
  }
  return name.empty() ? "Font" : name.substr(0, 63);
}

// Widths by code as a /W array: runs of consecutive codes share one bracket.
std::string WidthArray(const std::map<uint16_t, double>& widths) {
  std::string s = "[";
  int next = -1;
  for (const auto& [code, width] : widths) {
    if (code != next) {
      if (next >= 0) s += "] ";
      AppendInt(s, code);
      s += " [";
    } else {
      s += ' ';
    }
    AppendFixed3(s, width);
    next = code + 1;
  }
  if (next >= 0) s += "] ";
  return s + "]";
}

// Moves each point by (x, y) and fills with the nonzero rule; an empty outline writes nothing, not
// even the fill operator.
void AppendOutline(std::string& s, const std::vector<TPdfPathOp>& ops, double x, double y) {
  bool any = false;
  for (const TPdfPathOp& op : ops) {
    switch (op.Kind) {
      case TPdfPathOp::Move:
        AppendNumbers(s, {x + op.X[0], y + op.Y[0]});
        s += "m\n";
        break;
      case TPdfPathOp::Line:
        AppendNumbers(s, {x + op.X[0], y + op.Y[0]});
        s += "l\n";
        break;
      case TPdfPathOp::Cubic:
        for (int i = 0; i < 3; ++i) AppendNumbers(s, {x + op.X[i], y + op.Y[i]});
        s += "c\n";
        break;
      case TPdfPathOp::Close:
        s += "h\n";
        break;
    }
    any = true;
  }
  if (any) s += "f\n";
}

}  // namespace

// Each malformed sequence becomes U+FFFD. A lone 0x80, or a 0xC0 or 0xC1 lead, gets need 0 and
// uses one byte. A truncated E2 82 at the end of the text stops with k = 2 and makes one U+FFFD
// for both bytes.
std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<uint8_t>(text[i]);
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    // The length a lead byte announces and the range of the byte after it (which rules out
    // overlong forms, surrogates and values past U+10FFFF).
    size_t need = 0;
    uint8_t low = 0x80, high = 0xBF;
    if (b0 < 0x80) {
      cp = b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
      need = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      need = 3;
      if (b0 == 0xE0) low = 0xA0;
      if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      need = 4;
      if (b0 == 0xF0) low = 0x90;
      if (b0 == 0xF4) high = 0x8F;
    }
    if (need != 0) {
      // Keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
      uint32_t v = b0 & (0xFFu >> (need + 1));
      size_t k = 1;
      for (; k < need && i + k < text.size(); ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        // Only the first continuation byte has the narrowed range. E0 80 breaks at k = 1, so the
        // E0 alone becomes U+FFFD and the 80 is read again as its own bad byte.
        if (k == 1 ? (b < low || b > high) : (b & 0xC0) != 0x80) break;
        v = v << 6 | (b & 0x3Fu);
      }
      // A broken sequence is one replacement character for as far as it was valid.
      if (k == need) cp = v;
      n = k;
    }
    // U+1F600 minus 0x10000 is 0xF600; the high ten bits 0x3D give D83D and the low ten bits 0x200
    // give DE00.
    if (cp >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
    i += n;
  }
  return out;
}

// One entry per font number, made on first use. The program is kept only when it reads and its
// metrics allow embedding; a font without one is drawn as outlines.
TPdfFonts::TUsedFont& TPdfFonts::Font(int number) {
  auto it = fonts_.find(number);
  if (it != fonts_.end()) return it->second;
  TUsedFont font;
  std::optional<TFontProgram> program = TFontProgram::Read(
      [this, number](std::string_view tag) { return text_.FontTable(number, tag); });
  if (program && program->Metrics().Embeddable) font.Program = std::move(program);
  return fonts_.emplace(number, std::move(font)).first->second;
}

// The returned index is what ShowLabel takes. All labels must be added before Embed, which subsets
// only the glyphs recorded here.
size_t TPdfFonts::AddLabel(const TDrawElement& label, double pixelSize) {
  TLabel l;
  l.Runs = text_.LabelRuns(label, pixelSize);
  l.Text = Utf16FromUtf8(label.Text + label.Exponent);
  l.Angle = label.Angle;
  l.AnchorX = label.X1;
  l.AnchorY = label.Y1;
  for (const TPdfGlyphRun& run : l.Runs) {
    if (run.Glyphs.empty()) continue;
    TUsedFont& font = Font(run.Font);
    for (const TPdfGlyph& g : run.Glyphs) {
      // The first characters a glyph stands for are its ToUnicode entry.
      auto [entry, added] = font.Glyphs.try_emplace(g.Id, g.Text);
      // The first text recorded for a glyph stays, unless it was empty and a later use carries
      // text.
      if (!added && entry->second.empty()) entry->second = g.Text;
    }
  }
  labels_.push_back(std::move(l));
  return labels_.size() - 1;
}

void TPdfFonts::Embed(TPdfObjects& objects) {
  std::set<std::string> outlined;
  for (auto& [number, font] : fonts_) {
    if (font.Glyphs.empty()) continue;
    std::optional<TFontSubset> subset;
    if (font.Program) {
      std::set<uint16_t> ids;
      for (const auto& entry : font.Glyphs) ids.insert(entry.first);
      subset = font.Program->Subset(ids);
    }
    // One notice per family, even when several font numbers share it.
    if (!subset || subset->Codes.empty()) {
      const std::string family = text_.FontFamily(number);
      if (outlined.insert(family).second)
        notices_.push_back("The font \"" + family +
                           "\" cannot be embedded; its labels are drawn as outlines");
      continue;
    }

    const TFontProgram& program = *font.Program;
    const TFontMetrics& m = program.Metrics();
    // Font units become PDF glyph space of 1000 per em: with 2048 units per em, an advance of 1024
    // is 500. Written keeps each width equal to the text that is written, so that the pen in
    // ShowLabel agrees with a reader.
    const double unit = 1000.0 / m.UnitsPerEm;
    font.Codes = subset->Codes;
    std::map<uint16_t, std::u16string> toUnicode;
    bool latin = true;
    // Codes maps a glyph id to its code in the subset, and widths and ToUnicode are kept by that
    // code.
    for (const auto& [glyph, code] : font.Codes) {
      font.Widths[code] = Written(program.Advance(glyph) * unit);
      const std::u16string& text = font.Glyphs[glyph];
      toUnicode[code] = text;
      for (char16_t c : text) latin = latin && c >= 0x20 && c < 0x100;
    }
    const std::string name =
        "/" + (m.Subsettable ? SubsetTag(m.PostScriptName, font.Codes, number) : std::string()) +
        BaseFontName(text_, number, program);

    std::string fontFile;
    std::string programDict;
    // TrueType goes in FontFile2 with its length as Length1, bare CFF in FontFile3 as
    // CIDFontType0C, and CFF2 in FontFile3 as OpenType, which raises the minor version to at least
    // 6.
    switch (program.Format()) {
      case TOutlineFormat::TrueType:
        programDict = "/Length1 ";
        AppendInt(programDict, static_cast<long long>(subset->Program.size()));
        fontFile = " /FontFile2 ";
        break;
      case TOutlineFormat::Cff:
        programDict = "/Subtype /CIDFontType0C";
        fontFile = " /FontFile3 ";
        break;
      case TOutlineFormat::Cff2:
        programDict = "/Subtype /OpenType";
        fontFile = " /FontFile3 ";
        minorVersion_ = std::max(minorVersion_, 6);
        break;
    }
    const int file = objects.AddStream(programDict, subset->Program);

    std::string d = "<< /Type /FontDescriptor /FontName " + name + " /Flags ";
    // Nonsymbolic only where every character is of the standard Latin set.
    AppendInt(d, (latin ? 32 : 4) + (m.FixedPitch ? 1 : 0) + (m.Italic ? 64 : 0));
    d += " /FontBBox [";
    AppendNumbers(d, {m.XMin * unit, m.YMin * unit, m.XMax * unit, m.YMax * unit});
    d += "] /ItalicAngle ";
    AppendFixed3(d, m.ItalicAngle);
    d += " /Ascent ";
    AppendFixed3(d, m.Ascent * unit);
    d += " /Descent ";
    AppendFixed3(d, m.Descent * unit);
    d += " /CapHeight ";
    AppendFixed3(d, m.CapHeight * unit);
    d += " /StemV 80" + fontFile;
    AppendInt(d, file);
    d += " 0 R >>";
    const int descriptor = objects.Add(std::move(d));

    // DW 0 gives any code missing from /W no width; only the TrueType CIDFont gets an Identity
    // CIDToGIDMap.
    const bool trueType = program.Format() == TOutlineFormat::TrueType;
    std::string c = "<< /Type /Font /Subtype " +
                    std::string(trueType ? "/CIDFontType2" : "/CIDFontType0") + " /BaseFont " +
                    name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                    " /FontDescriptor ";
    AppendInt(c, descriptor);
    c += trueType ? " 0 R /CIDToGIDMap /Identity /DW 0 /W " : " 0 R /DW 0 /W ";
    c += WidthArray(font.Widths);
    c += " >>";
    const int cidFont = objects.Add(std::move(c));
    const int map = objects.AddStream("", ToUnicodeCMap(toUnicode));

    // Identity-H makes each two-byte code in a shown string a CID of the descendant font.
    std::string t = "<< /Type /Font /Subtype /Type0 /BaseFont " + name +
                    " /Encoding /Identity-H /DescendantFonts [";
    AppendInt(t, cidFont);
    t += " 0 R] /ToUnicode ";
    AppendInt(t, map);
    t += " 0 R >>";
    font.Object = objects.Add(std::move(t));
  }

  // A label whose shown glyphs do not spell its text gets the text as replacement text.
  for (TLabel& label : labels_) {
    std::u16string spelled;
    bool outlines = false;
    // Glyphs of an outlined font spell nothing, so a label drawn even partly as outlines always
    // gets replacement text when its text is not empty.
    for (const TPlaced& p : VisualOrder(label)) {
      const TUsedFont& font = fonts_.at(p.Font);
      if (font.Codes.count(p.Glyph->Id))
        spelled += font.Glyphs.at(p.Glyph->Id);
      else
        outlines = true;
    }
    // Readers take text apart glyph by glyph where it runs neither level nor upright, so a
    // label turned at any other angle gives its text whole too.
    const bool slanted = std::fmod(label.Angle, 90.0f) != 0;
    label.ReplacementText = !label.Text.empty() && (outlines || spelled != label.Text || slanted);
    // The ActualText span that ShowLabel writes raises the minor version to at least 5.
    if (label.ReplacementText) minorVersion_ = std::max(minorVersion_, 5);
  }
}

// The stable sort keeps shaping order among glyphs at equal X, such as a mark at its base's X. The
// pointers refer into label.Runs and stay valid only while the label does.
std::vector<TPdfFonts::TPlaced> TPdfFonts::VisualOrder(const TLabel& label) {
  std::vector<TPlaced> placed;
  for (const TPdfGlyphRun& run : label.Runs)
    for (const TPdfGlyph& g : run.Glyphs) placed.push_back({run.Font, run.PixelSize, &g});
  // Runs come one per font; the glyphs of a label go left to right whatever their font.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const TPlaced& a, const TPlaced& b) { return a.Glyph->X < b.Glyph->X; });
  return placed;
}

void TPdfFonts::ShowLabel(std::string& s, size_t i) const {
  const TLabel& label = labels_.at(i);
  const std::vector<TPlaced> placed = VisualOrder(label);
  if (placed.empty()) return;
  if (label.ReplacementText) {
    s += "/Span << /ActualText ";
    s += PdfTextString(label.Text);
    s += " >> BDC\n";
  }
  // The matrix fixes the anchor: c·x - s·y + (x - c·x + s·y) = x, and likewise for y. At 90
  // degrees it is 0 1 -1 0 x+y y-x.
  if (label.Angle != 0) {
    // The glyphs stand where a level label would; the matrix turns them about the anchor.
    const double a = label.Angle * (3.14159265358979323846 / 180.0);
    const double c = std::cos(a), sn = std::sin(a);
    const double x = label.AnchorX, y = label.AnchorY;
    s += "q\n";
    AppendNumbers(s, {c, sn, -sn, c, x - c * x + sn * y, y - sn * x - c * y});
    s += "cm\n";
  }

  // The text: one text object, the text matrix set once at the first glyph (y turned back
  // up), then runs of glyph codes whose adjustments put each glyph where the shaper put it.
  bool inText = false, inArray = false, inString = false;
  int font = -1;
  double size = 0, penX = 0, baseline = 0, rise = 0;
  auto closeString = [&] {
    if (inString) s += '>';
    inString = false;
  };
  auto closeArray = [&] {
    closeString();
    if (inArray) s += "] TJ\n";
    inArray = false;
  };
  for (const TPlaced& p : placed) {
    const TUsedFont& f = fonts_.at(p.Font);
    auto code = f.Codes.find(p.Glyph->Id);
    // Glyphs outside the subset are drawn as outlines after the text object; a size of zero, less
    // or NaN draws nothing.
    if (code == f.Codes.end() || !(p.Size > 0)) continue;
    if (!inText) {
      s += "BT\n";
      inText = true;
      penX = Written(p.Glyph->X);
      baseline = Written(p.Glyph->Y);
    }
    if (p.Font != font || Written(p.Size) != size) {
      closeArray();
      s += "/F";
      AppendInt(s, p.Font);
      s += ' ';
      AppendFixed3(s, p.Size);
      s += " Tf\n";
      if (font < 0) {
        // The page draws with y down, so the text matrix flips y back to keep glyphs upright,
        // starting at the first glyph's written position.
        s += "1 0 0 -1 ";
        AppendNumbers(s, {penX, baseline});
        s += "Tm\n";
      }
      font = p.Font;
      size = Written(p.Size);
    }
    // A glyph off the baseline (a mark placed by the shaper) is raised, not moved.
    const double wanted = Written(baseline - p.Glyph->Y);
    if (wanted != rise) {
      closeArray();
      AppendFixed3(s, wanted);
      s += " Ts\n";
      rise = wanted;
    }
    if (!inArray) {
      s += '[';
      inArray = true;
    }
    // TJ numbers are thousandths of the font size and move the pen back by that much. Size 10, pen
    // at 50 and glyph at 48.5 give 150, and the pen ends at 48.5.
    const double shift = std::nearbyint((penX - p.Glyph->X) * 1000.0 / size);
    if (shift != 0) {
      closeString();
      AppendInt(s, static_cast<long long>(shift));
      penX -= shift * size / 1000.0;
    }
    if (!inString) {
      s += '<';
      inString = true;
    }
    AppendHex4(s, code->second);
    // The pen advances by the same written width that /W declares, so it tracks where a reader
    // puts the next glyph.
    penX += f.Widths.at(code->second) * size / 1000.0;
  }
  closeArray();
  // The rise is text state, which outlasts the text object.
  if (rise != 0) s += "0 Ts\n";
  if (inText) s += "ET\n";

  // Glyphs of fonts that cannot travel, as filled outlines.
  for (const TPlaced& p : placed) {
    const TUsedFont& f = fonts_.at(p.Font);
    if (f.Codes.count(p.Glyph->Id)) continue;
    AppendOutline(s, text_.GlyphOutline(p.Font, p.Glyph->Id, p.Size), p.Glyph->X, p.Glyph->Y);
  }
  if (label.Angle != 0) s += "Q\n";
  if (label.ReplacementText) s += "EMC\n";
}

// Fonts left with no object (those drawn as outlines) are left out, and each name is the /F plus
// number that ShowLabel uses in Tf.
std::string TPdfFonts::Resource() const {
  std::string s;
  for (const auto& [number, font] : fonts_) {
    if (font.Object == 0) continue;
    s += "/F";
    AppendInt(s, number);
    s += ' ';
    AppendInt(s, font.Object);
    s += " 0 R ";
  }
  return s.empty() ? s : "/Font << " + s + ">> ";
}

}  // namespace pellmark
