// Fonts and labels as a PDF embeds them, from a fuzzed font file: the input is one byte L,
// L bytes of label text (any bytes), then a font file. Each label byte shows the glyph of its
// value. Reading, subsetting (HarfBuzz), the font dictionaries and the label runs must give a
// well-formed file whatever the font holds; a font that reads must give subsets that read
// back with every glyph asked for.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/chart/settings.h"
#include "core/files/font_program.h"
#include "core/files/pdf_document.h"

using namespace pellmark;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

uint32_t U16(std::string_view s, size_t at) {
  return at + 1 < s.size()
             ? uint32_t{static_cast<uint8_t>(s[at])} << 8 | static_cast<uint8_t>(s[at + 1])
             : 0;
}
uint32_t U32(std::string_view s, size_t at) { return U16(s, at) << 16 | U16(s, at + 2); }

// The tables of a font file (the first face of a collection) as its directory gives them.
std::map<std::string, std::string> Tables(std::string_view file) {
  std::map<std::string, std::string> tables;
  const size_t start = file.substr(0, 4) == "ttcf" ? U32(file, 12) : 0;
  for (uint32_t i = 0; i < U16(file, start + 4); ++i) {
    const size_t entry = start + 12 + 16 * size_t{i};
    const size_t offset = U32(file, entry + 8), length = U32(file, entry + 12);
    if (entry + 16 > file.size() || offset > file.size() || length > file.size() - offset) break;
    tables[std::string(file.substr(entry, 4))] = std::string(file.substr(offset, length));
  }
  return tables;
}

class TFuzzText final : public IPdfTextSource {
 public:
  explicit TFuzzText(std::map<std::string, std::string> tables) : tables_(std::move(tables)) {}
  std::vector<TPdfGlyphRun> LabelRuns(const TDrawElement& label, double pixelSize) override {
    TPdfGlyphRun run;
    run.PixelSize = pixelSize;
    float x = label.X1;
    for (char c : label.Text) {
      const auto id = static_cast<uint16_t>(static_cast<uint8_t>(c));
      run.Glyphs.push_back({id, x, label.Y1 - (id % 3), std::u16string(1, char16_t(id))});
      x += static_cast<float>(id % 17);
    }
    return {run};
  }
  std::string FontTable(int, std::string_view tag) override {
    auto it = tables_.find(std::string(tag));
    return it == tables_.end() ? std::string() : it->second;
  }
  std::string FontFamily(int) override { return "Fuzzed (font)"; }
  std::vector<TPdfPathOp> GlyphOutline(int, uint16_t, double) override {
    return {
        {TPdfPathOp::Move, {0}, {0}}, {TPdfPathOp::Line, {3}, {-3}}, {TPdfPathOp::Close, {}, {}}};
  }

 private:
  std::map<std::string, std::string> tables_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size < 1) return 0;
  const size_t labelLength = std::min<size_t>(bytes[0], size - 1);
  const std::string label(reinterpret_cast<const char*>(bytes + 1), labelLength);
  const std::string_view file(reinterpret_cast<const char*>(bytes + 1 + labelLength),
                              size - 1 - labelLength);
  const std::map<std::string, std::string> tables = Tables(file);

  // The font program alone: a subset reads back with every glyph asked for.
  const std::optional<TFontProgram> font = TFontProgram::Read([&tables](std::string_view tag) {
    auto it = tables.find(std::string(tag));
    return it == tables.end() ? std::string() : it->second;
  });
  if (font) {
    std::set<uint16_t> glyphs;
    for (char c : label) glyphs.insert(static_cast<uint8_t>(c));
    if (const std::optional<TFontSubset> subset = font->Subset(glyphs)) {
      Check(!subset->Program.empty(), "a subset has a program");
      for (uint16_t g : glyphs)
        Check(g >= font->Metrics().GlyphCount || subset->Codes.count(g) == 1,
              "every glyph of the font asked for has a code");
      if (font->Format() != TOutlineFormat::Cff) {
        const auto back = Tables(subset->Program);
        const std::optional<TFontProgram> again = TFontProgram::Read([&back](std::string_view tag) {
          auto it = back.find(std::string(tag));
          return it == back.end() ? std::string() : it->second;
        });
        Check(again.has_value(), "the subset reads back");
        Check(again->Format() == font->Format(), "the subset keeps its outline format");
      }
    }
  }

  // The whole document: labels of the fuzzed text in the fuzzed font.
  TPlotSettings settings = WindowDefaultSettings();
  settings.Width = 200;
  settings.Height = 100;
  TDrawElements elements;
  elements.AddText(TickStyle, label, 150, 50);
  elements.AddText(TickStyle, label.substr(0, label.size() / 2), 150, 80);
  TFuzzText text(tables);
  std::vector<std::string> notices;
  const std::string pdf = PdfFromElements(elements, settings, 2.0, &text, "fuzz", &notices);
  Check(pdf.size() > 6 && pdf.compare(pdf.size() - 6, 6, "%%EOF\n") == 0, "a complete file");
  Check(notices.size() <= 1, "one notice for the one font");
  return 0;
}
