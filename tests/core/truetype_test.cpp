/*
 * Checks the TrueType reader and subsetter against the four-glyph font built in test_font.h. Each
 * test takes its tag-to-bytes map, sometimes damages or varies it, and hands it to
 * TTrueTypeFont::Read through From. Subsets are parsed back with ReadFile and compared table by
 * table and byte by byte.
 */
#include "core/files/truetype.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/core/test_font.h"

namespace pellmark {
namespace {

using namespace test_font;

// The lambda holds its own copy of the map, so the source stays usable after the argument is gone;
// an absent tag yields an empty string.
TFontTableSource From(const std::map<std::string, std::string>& tables) {
  return [tables](std::string_view tag) {
    auto it = tables.find(std::string(tag));
    return it == tables.end() ? std::string() : it->second;
  };
}

// The outline of glyph g in a font written in long-offset form.
std::string LongGlyph(const std::map<std::string, std::string>& t, uint16_t g) {
  const std::string& loca = t.at("loca");
  // Long-form loca entries are 32-bit byte offsets, and glyph g runs from entry g to entry g + 1,
  // so an empty range means the subset kept no outline for it.
  const uint32_t begin = Get32(loca, 4 * size_t{g}), end = Get32(loca, 4 * size_t{g} + 4);
  return t.at("glyf").substr(begin, end - begin);
}

TEST(TrueType, ReadsTheMetricsADocumentNeeds) {
  const std::optional<TTrueTypeFont> font = TTrueTypeFont::Read(From(Tables()));
  ASSERT_TRUE(font);
  const TTrueTypeMetrics& m = font->Metrics();
  EXPECT_EQ(m.UnitsPerEm, 1000);
  EXPECT_EQ(m.GlyphCount, 4);
  EXPECT_EQ(m.XMin, -100);
  EXPECT_EQ(m.YMax, 800);
  EXPECT_EQ(m.Ascent, 800);
  EXPECT_EQ(m.Descent, -200);
  EXPECT_EQ(m.PostScriptName, "TestFont");
  EXPECT_TRUE(m.Embeddable);
  // Glyphs past the long metrics share the last advance.
  EXPECT_EQ(font->Advance(0), 500);
  EXPECT_EQ(font->Advance(1), 600);
  EXPECT_EQ(font->Advance(3), 600);
  EXPECT_EQ(font->Advance(9999), 600);
}

TEST(TrueType, SubsetKeepsAskedGlyphsTheirComponentsAndGlyphZero) {
  const std::optional<TTrueTypeFont> font = TTrueTypeFont::Read(From(Tables()));
  ASSERT_TRUE(font);
  // Asking for glyph 2 alone must also bring in glyph 1, the component glyph 2 draws, and glyph 0.
  const std::string file = font->Subset({2});
  const auto t = ReadFile(file);

  // Each outline kept byte for byte, padded to four bytes.
  auto padded = [](std::string g) { return g.resize((g.size() + 3) & ~size_t{3}, '\0'), g; };
  EXPECT_EQ(LongGlyph(t, 0), padded(Glyph(0)));
  EXPECT_EQ(LongGlyph(t, 1), padded(Glyph(1))) << "the component of glyph 2";
  EXPECT_EQ(LongGlyph(t, 2), padded(Glyph(2)));
  EXPECT_EQ(LongGlyph(t, 3), "") << "a glyph nobody draws";
  // Byte 50 of head is indexToLocFormat; 1 means 32-bit loca entries, which LongGlyph relies on.
  EXPECT_EQ(Get16(t.at("head"), 50), 1u) << "offsets are written in long form";
  EXPECT_EQ(t.count("name"), 0u);
  EXPECT_EQ(t.at("cvt "), Tables().at("cvt "));

  // Tables sorted by tag with true checksums; the whole file sums to the magic number.
  std::string previous;
  for (uint32_t i = 0; i < Get16(file, 4); ++i) {
    const std::string tag = file.substr(12 + 16 * size_t{i}, 4);
    EXPECT_LT(previous, tag);
    previous = tag;
    uint32_t sum = 0;
    std::string table = t.at(tag);
    table.resize((table.size() + 3) & ~size_t{3}, '\0');
    for (size_t at = 0; at < table.size(); at += 4) sum += Get32(table, at);
    // The head checksum leaves out checkSumAdjustment at byte 8, which depends on the sum of the
    // whole file.
    if (tag == "head") sum -= Get32(table, 8);
    EXPECT_EQ(sum, Get32(file, 12 + 16 * size_t{i} + 4)) << tag;
  }
  uint32_t total = 0;
  for (size_t at = 0; at < file.size(); at += 4) total += Get32(file, at);
  EXPECT_EQ(total, 0xB1B0AFBAu);

  // The subset reads back as the same font.
  const std::optional<TTrueTypeFont> again = TTrueTypeFont::Read(From(t));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Metrics().GlyphCount, 4);
  EXPECT_EQ(again->Advance(1), 600);
  // Subsetting the subset again gives identical bytes, so glyph numbers and table layout survive
  // the round trip.
  EXPECT_EQ(again->Subset({2}), file);
}

TEST(TrueType, DamagedOrOutlineLessFontsAreNotEmbedded) {
  struct Case {
    const char* name;
    std::function<void(std::map<std::string, std::string>&)> damage;
  } cases[] = {
      {"no glyf (CFF outlines)", [](auto& t) { t.erase("glyf"); }},
      {"short head", [](auto& t) { t["head"].resize(40); }},
      {"no glyphs", [](auto& t) { t["maxp"][5] = 0; }},
      {"offsets for fewer glyphs", [](auto& t) { t["loca"].resize(6); }},
      {"metrics shorter than their count", [](auto& t) { t["hhea"][35] = 9; }},
      {"zero units per em", [](auto& t) { t["head"][18] = 0, t["head"][19] = 0; }},
  };
  // Byte 5 of maxp is the low byte of the glyph count; byte 35 of hhea the low byte of the
  // long-metric count, where 9 would need 36 bytes of hmtx against 12; bytes 18 and 19 of head
  // units per em; six bytes of short loca hold three offsets where four glyphs need five.
  for (const Case& c : cases) {
    auto tables = Tables();
    c.damage(tables);
    EXPECT_FALSE(TTrueTypeFont::Read(From(tables))) << c.name;
  }
  // Offsets past the outline table: the font reads, the glyph is left empty.
  auto tables = Tables();
  // Byte 3 is the low byte of glyph 1's short offset: 100 words make 200 bytes, past the 120-byte
  // glyf this font builds.
  tables["loca"][3] = 100;
  const std::optional<TTrueTypeFont> font = TTrueTypeFont::Read(From(tables));
  ASSERT_TRUE(font);
  EXPECT_EQ(LongGlyph(ReadFile(font->Subset({0, 1, 2, 3})), 1), "");
}

TEST(TrueType, LicenceDecidesWhetherOutlinesTravel) {
  const struct {
    uint16_t fsType;
    bool embeddable;
  } cases[] = {{0x0000, true}, {0x0002, false}, {0x0004, true},
               {0x0008, true}, {0x0200, false}, {0x0102, false}};
  for (const auto& c : cases) {
    const std::optional<TTrueTypeFont> font = TTrueTypeFont::Read(From(Tables(c.fsType)));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Metrics().Embeddable, c.embeddable) << c.fsType;
  }
}

}  // namespace
}  // namespace pellmark
