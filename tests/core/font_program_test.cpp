/*
 * Tests the font reader and subsetter on fonts built in memory by test_font and on installed
 * system fonts. TFontProgram::Read takes a function that returns a table's bytes by tag, and an
 * empty string for a missing table. Subset then returns a program plus a map from each kept glyph
 * to its new code. HarfBuzz reads the results independently, so outlines and advances can be
 * compared with the source font.
 */
#include "core/files/font_program.h"

#include <gtest/gtest.h>
#include <hb-ot.h>
#include <hb.h>

#include <functional>
#include <memory>
#include <set>

#include "tests/core/test_font.h"

namespace pellmark {
namespace {

using namespace test_font;

// Turns a tag-to-bytes map into a table source; an unknown tag yields an empty string, as for a
// table the font lacks.
TFontTableSource From(const std::map<std::string, std::string>& tables) {
  return [tables](std::string_view tag) {
    auto it = tables.find(std::string(tag));
    return it == tables.end() ? std::string() : it->second;
  };
}

// A font file read by HarfBuzz, to look at a subset with other eyes than the writer's.
struct THbFont {
  // A read-only blob borrows the bytes without copying, so bytes must outlive face. The face holds
  // its own reference, which lets the blob be released at once.
  explicit THbFont(const std::string& file) : bytes(file) {
    hb_blob_t* blob = hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    font = hb_font_create(face);
  }
  ~THbFont() {
    hb_font_destroy(font);
    hb_face_destroy(face);
  }
  // Copying is deleted because two copies would destroy the same HarfBuzz objects.
  THbFont(const THbFont&) = delete;
  THbFont& operator=(const THbFont&) = delete;
  hb_glyph_extents_t Extents(hb_codepoint_t glyph) const {
    hb_glyph_extents_t e{};
    hb_font_get_glyph_extents(font, glyph, &e);
    return e;
  }
  std::string bytes;
  hb_face_t* face;
  hb_font_t* font;
};

// Glyphs are compared by their bounding boxes only.
bool SameExtents(const hb_glyph_extents_t& a, const hb_glyph_extents_t& b) {
  return a.x_bearing == b.x_bearing && a.y_bearing == b.y_bearing && a.width == b.width &&
         a.height == b.height;
}

TEST(FontProgram, ReadsTheMetricsADocumentNeeds) {
  const std::optional<TFontProgram> font = TFontProgram::Read(From(Tables()));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Format(), TOutlineFormat::TrueType);
  const TFontMetrics& m = font->Metrics();
  EXPECT_EQ(m.UnitsPerEm, 1000);
  EXPECT_EQ(m.GlyphCount, 4);
  EXPECT_EQ(m.XMin, -100);
  EXPECT_EQ(m.YMax, 800);
  EXPECT_EQ(m.Ascent, 800);
  EXPECT_EQ(m.Descent, -200);
  EXPECT_EQ(m.PostScriptName, "TestFont");
  EXPECT_TRUE(m.Embeddable);
  EXPECT_TRUE(m.Subsettable);
  // Glyphs past the long metrics share the last advance.
  EXPECT_EQ(font->Advance(0), 500);
  EXPECT_EQ(font->Advance(1), 600);
  EXPECT_EQ(font->Advance(3), 600);
  // An index beyond the glyph count, such as 9999, also gets the last advance instead of failing.
  EXPECT_EQ(font->Advance(9999), 600);
}

TEST(FontProgram, SubsetKeepsAskedGlyphsTheirComponentsAndGlyphZero) {
  const std::optional<TFontProgram> font = TFontProgram::Read(From(Tables()));
  ASSERT_TRUE(font);
  // Glyph 999 lies beyond the four glyphs and is dropped. Glyph 2 is a composite, so its component
  // and glyph 0 come along as well.
  const std::optional<TFontSubset> subset = font->Subset({2, 999});
  ASSERT_TRUE(subset);
  ASSERT_EQ(subset->Codes.size(), 1u) << "glyphs past the font's end are ignored";
  const uint16_t code = subset->Codes.at(2);
  EXPECT_EQ(Get32(subset->Program, 0), 0x00010000u) << "a TrueType program";

  // Read back by HarfBuzz: glyph 0, the composite and its component, nothing else, drawn as
  // in the whole font.
  THbFont whole([] {
    // Assembles a font file from the tables. It writes a 12-byte header with the table count and
    // zeroed search fields, then one 16-byte directory entry per table with a zero checksum, then
    // the tables themselves.
    std::string f;
    const auto t = Tables();
    Put32(f, 0x00010000), Put16(f, static_cast<uint32_t>(t.size())), f.append(6, '\0');
    size_t offset = 12 + 16 * t.size();
    for (const auto& [tag, data] : t) {
      f += tag, Put32(f, 0), Put32(f, static_cast<uint32_t>(offset));
      Put32(f, static_cast<uint32_t>(data.size()));
      // Each offset advances by the length rounded up to four bytes, so a 54-byte table takes 56.
      offset += (data.size() + 3) & ~size_t{3};
    }
    for (const auto& [tag, data] : t) f += data, f.resize((f.size() + 3) & ~size_t{3}, '\0');
    return f;
  }());
  THbFont part(subset->Program);
  // Three glyphs: glyph 0, the composite and its one component.
  EXPECT_EQ(hb_face_get_glyph_count(part.face), 3u);
  EXPECT_TRUE(SameExtents(part.Extents(code), whole.Extents(2)));
  EXPECT_TRUE(SameExtents(part.Extents(0), whole.Extents(0))) << "glyph 0 keeps its outline";
  EXPECT_EQ(hb_font_get_glyph_h_advance(part.font, code), 600);

  // The same glyphs give the same bytes: files are reproducible.
  EXPECT_EQ(font->Subset({2})->Program, subset->Program);
}

// Each damage on its own must make Read return nothing, from missing outlines and short tables to
// a zero glyph count, zero units per em or no tables at all.
TEST(FontProgram, DamagedOrOutlineLessFontsAreNotRead) {
  struct Case {
    const char* name;
    std::function<void(std::map<std::string, std::string>&)> damage;
  } cases[] = {
      {"no outlines at all (a bitmap font)", [](auto& t) { t.erase("glyf"); }},
      {"offsets for fewer glyphs", [](auto& t) { t["loca"].resize(6); }},
      {"short head", [](auto& t) { t["head"].resize(40); }},
      {"no glyphs", [](auto& t) { t["maxp"][5] = 0; }},
      {"metrics shorter than their count", [](auto& t) { t["hhea"][35] = 9; }},
      {"zero units per em", [](auto& t) { t["head"][18] = 0, t["head"][19] = 0; }},
      {"no tables (a Type 1 font)", [](auto& t) { t.clear(); }},
  };
  for (const Case& c : cases) {
    auto tables = Tables();
    c.damage(tables);
    EXPECT_FALSE(TFontProgram::Read(From(tables))) << c.name;
  }
  // Damaged TrueType outlines beside CFF ones: the CFF outlines are taken.
  auto tables = Tables();
  tables["loca"].resize(6);
  tables["CFF "] = "not read here";
  const std::optional<TFontProgram> cff = TFontProgram::Read(From(tables));
  ASSERT_TRUE(cff);
  EXPECT_EQ(cff->Format(), TOutlineFormat::Cff);
  // Read accepted these CFF bytes, but Subset returns nothing for them.
  EXPECT_FALSE(cff->Subset({1})) << "the subsetter refuses a CFF program it cannot read";
}

// The fsType word sets the two flags. In these cases 0x0002, 0x0200 and 0x0102 forbid embedding,
// while 0x0006 allows it. 0x0100 and 0x0102 forbid subsetting, and 0 allows both.
TEST(FontProgram, LicenceDecidesWhetherAndHowOutlinesTravel) {
  const struct {
    uint16_t fsType;
    bool embeddable, subsettable;
  } cases[] = {{0x0000, true, true},  {0x0002, false, true}, {0x0004, true, true},
               {0x0008, true, true},  {0x0200, false, true}, {0x0102, false, false},
               {0x0100, true, false}, {0x0006, true, true}};
  for (const auto& c : cases) {
    const std::optional<TFontProgram> font = TFontProgram::Read(From(Tables(c.fsType)));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Metrics().Embeddable, c.embeddable) << c.fsType;
    EXPECT_EQ(font->Metrics().Subsettable, c.subsettable) << c.fsType;
  }
  // No subsetting allowed: the whole font travels, glyph numbers unchanged.
  const std::optional<TFontSubset> whole = TFontProgram::Read(From(Tables(0x0100)))->Subset({1});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->Codes.at(1), 1);
  THbFont part(whole->Program);
  EXPECT_EQ(hb_face_get_glyph_count(part.face), 4u);
}

// The fonts desktops have: TrueType, CFF with glyph names, CID-keyed CFF in a collection.
TEST(FontProgram, SubsetsOfRealFontsOfEveryOutlineFormat) {
  const struct {
    const char* path;
    TOutlineFormat format;
    const char* postScriptName;
  } cases[] = {{DejaVuSans, TOutlineFormat::TrueType, "DejaVuSans"},
               {NimbusSans, TOutlineFormat::Cff, "NimbusSans-Regular"},
               {NotoSansCjk, TOutlineFormat::Cff, "NotoSansCJKjp-Regular"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string file = SystemFont(c.path);
    // SystemFont returns an empty string when the file is absent, which fails here with a hint.
    ASSERT_FALSE(file.empty()) << "the font packages of scripts/install-deps.sh are missing";
    // The glyphs of a few characters, by the font's own character map.
    hb_blob_t* blob = hb_blob_create(file.data(), static_cast<unsigned>(file.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* hb = hb_font_create(face);
    std::set<uint16_t> glyphs;
    // Characters the font lacks are skipped, and at least six of the eight must map to glyphs.
    for (hb_codepoint_t ch : {U'0', U'5', U'-', U'.', U'µ', U'±', U'α', U'中'}) {
      hb_codepoint_t g = 0;
      if (hb_font_get_nominal_glyph(hb, ch, &g)) glyphs.insert(static_cast<uint16_t>(g));
    }
    hb_font_destroy(hb);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    ASSERT_GE(glyphs.size(), 6u);

    const std::optional<TFontProgram> font = TFontProgram::Read(From(ReadFile(file)));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->Format(), c.format);
    EXPECT_EQ(font->Metrics().PostScriptName, c.postScriptName);
    const std::optional<TFontSubset> subset = font->Subset(glyphs);
    ASSERT_TRUE(subset);
    // Every glyph asked for must get its own distinct code.
    EXPECT_LT(subset->Program.size(), 40000u) << "a few glyphs, not the whole font";
    ASSERT_EQ(subset->Codes.size(), glyphs.size());
    std::set<uint16_t> codes;
    for (const auto& entry : subset->Codes) codes.insert(entry.second);
    EXPECT_EQ(codes.size(), glyphs.size()) << "one code per glyph";
    // Only a TrueType subset is compared with HarfBuzz, glyph by glyph against the whole file. A
    // CFF subset is checked by its first header byte.
    if (c.format == TOutlineFormat::TrueType) {
      THbFont whole(file), part(subset->Program);
      for (const auto& [glyph, code] : subset->Codes)
        EXPECT_TRUE(SameExtents(part.Extents(code), whole.Extents(glyph))) << glyph;
    } else {
      // The bare CFF program: header version 1.
      EXPECT_EQ(subset->Program[0], '\x01');
    }
  }
}

}  // namespace
}  // namespace pellmark
