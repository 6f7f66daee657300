/*
 * Reads the tables of a TrueType font through the caller's table source, keeps its metrics, and
 * writes a smaller font holding only the glyphs asked for. Read refuses a font whose required
 * tables are too short or whose counts are zero. After that, Advance, GlyphRange and Subset read
 * the kept tables through helpers that give 0 past the end. Subset follows composite glyphs to
 * their components and rebuilds glyf and a long loca, keeping every glyph number. It then writes a
 * new table directory, the table checksums and the head checksum adjustment.
 */
#include "core/files/truetype.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pellmark {

namespace {

// Big-endian reads that give 0 past the end, so that a short table never reads out of bounds.
uint32_t U8(std::string_view s, size_t at) {
  return at < s.size() ? static_cast<uint8_t>(s[at]) : 0u;
}
uint32_t U16(std::string_view s, size_t at) { return U8(s, at) << 8 | U8(s, at + 1); }
int32_t S16(std::string_view s, size_t at) {
  // The 16 bits are taken as two's complement: 0xFFFF gives -1.
  return static_cast<int16_t>(static_cast<uint16_t>(U16(s, at)));
}
uint32_t U32(std::string_view s, size_t at) { return U16(s, at) << 16 | U16(s, at + 2); }

void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v >> 16);
  Put16(s, v & 0xFFFF);
}
void Set16(std::string& s, size_t at, uint32_t v) {
  if (at + 2 > s.size()) return;
  s[at] = static_cast<char>((v >> 8) & 0xFF);
  s[at + 1] = static_cast<char>(v & 0xFF);
}
void Set32(std::string& s, size_t at, uint32_t v) {
  Set16(s, at, v >> 16);
  Set16(s, at + 2, v & 0xFFFF);
}

// Big-endian 32-bit words summed modulo 2^32; a last partial word counts as padded with zeros,
// because U8 gives 0 past the end.
uint32_t Checksum(std::string_view data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) sum += U32(data, i);
  return sum;
}

// The PostScript name (name ID 6), from a Windows Unicode or a Macintosh Roman record.
std::string PostScriptName(std::string_view name) {
  // The name table holds its record count at offset 2 and the start of its string storage at
  // offset 4; its 12-byte records begin at offset 6.
  const uint32_t count = U16(name, 2), storage = U16(name, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t record = 6 + 12 * size_t{i};
    if (record + 12 > name.size()) break;
    const uint32_t platform = U16(name, record), id = U16(name, record + 6);
    const uint32_t length = U16(name, record + 8), offset = U16(name, record + 10);
    if (id != 6 || (platform != 3 && platform != 1)) continue;
    const size_t begin = size_t{storage} + offset;
    if (begin + length > name.size()) continue;
    std::string text;
    // Windows records are two bytes per character, so starting at the second byte takes each
    // character's low byte: "A" stored as 00 41 gives 0x41. Macintosh records are one byte per
    // character.
    const size_t step = platform == 3 ? 2 : 1;
    for (size_t at = begin + step - 1; at < begin + length; at += step) {
      const char c = name[at];
      // PostScript names are printable ASCII without the PDF delimiters.
      if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos)
        text += c;
    }
    // The first usable record wins, cut to at most 63 characters.
    if (!text.empty()) return text.substr(0, 63);
  }
  return {};
}

}  // namespace

// head, hhea, maxp, hmtx, loca and glyf must exist. cvt, fpgm and prep may be empty and are then
// left out of a subset.
std::optional<TTrueTypeFont> TTrueTypeFont::Read(const TFontTableSource& tables) {
  TTrueTypeFont font;
  font.head_ = tables("head");
  font.hhea_ = tables("hhea");
  font.maxp_ = tables("maxp");
  font.hmtx_ = tables("hmtx");
  font.loca_ = tables("loca");
  font.glyf_ = tables("glyf");
  if (font.head_.size() < 54 || font.hhea_.size() < 36 || font.maxp_.size() < 6 ||
      font.hmtx_.size() < 4 || font.loca_.empty() || font.glyf_.empty())
    return std::nullopt;
  font.cvt_ = tables("cvt ");
  font.fpgm_ = tables("fpgm");
  font.prep_ = tables("prep");

  TTrueTypeMetrics& m = font.metrics_;
  m.UnitsPerEm = static_cast<int>(U16(font.head_, 18));
  if (m.UnitsPerEm < 16 || m.UnitsPerEm > 16384) return std::nullopt;
  m.XMin = S16(font.head_, 36);
  m.YMin = S16(font.head_, 38);
  m.XMax = S16(font.head_, 40);
  m.YMax = S16(font.head_, 42);
  m.Italic = (U16(font.head_, 44) & 2) != 0;
  // An indexToLocFormat of 1 means 32-bit offsets in loca; any other value means 16-bit offsets
  // stored halved.
  font.longLoca_ = S16(font.head_, 50) == 1;
  m.GlyphCount = static_cast<int>(U16(font.maxp_, 4));
  m.Ascent = S16(font.hhea_, 4);
  m.Descent = S16(font.hhea_, 6);
  font.hMetricCount_ = static_cast<int>(U16(font.hhea_, 34));
  if (m.GlyphCount == 0 || font.hMetricCount_ == 0 ||
      font.hmtx_.size() < 4 * static_cast<size_t>(font.hMetricCount_))
    return std::nullopt;
  const size_t locaEntries = static_cast<size_t>(m.GlyphCount) + 1;
  // loca holds one entry more than there are glyphs: 100 glyphs in short form need 202 bytes.
  if (font.loca_.size() < locaEntries * (font.longLoca_ ? 4 : 2)) return std::nullopt;

  // The ascent stands in unless an OS/2 table of version 2 or later gives a positive cap height.
  m.CapHeight = m.Ascent;
  const std::string os2 = tables("OS/2");
  if (os2.size() >= 10) {
    const uint32_t fsType = U16(os2, 8);
    // Restricted licence (only bit 1 of the low nibble) or bitmaps only: outlines stay home.
    m.Embeddable = (fsType & 0x000F) != 0x0002 && (fsType & 0x0200) == 0;
  }
  if (os2.size() >= 90 && U16(os2, 0) >= 2 && S16(os2, 88) > 0) m.CapHeight = S16(os2, 88);
  const std::string post = tables("post");
  if (post.size() >= 16) {
    // italicAngle is 16.16 fixed point: 0xFFF40000 reads as -786432, which divided by 65536 gives
    // -12.0 degrees.
    m.ItalicAngle = static_cast<int32_t>(U32(post, 4)) / 65536.0;
    m.FixedPitch = U32(post, 12) != 0;
  }
  m.PostScriptName = PostScriptName(tables("name"));
  return font;
}

int TTrueTypeFont::Advance(uint16_t glyph) const {
  // Glyphs past the last long metric share its advance: with 3 metrics, glyph 7 reads entry 2 at
  // byte 8. Read guarantees at least one metric.
  const size_t index = std::min<size_t>(glyph, static_cast<size_t>(hMetricCount_) - 1);
  return static_cast<int>(U16(hmtx_, 4 * index));
}

bool TTrueTypeFont::GlyphRange(uint16_t glyph, size_t& begin, size_t& end) const {
  // Also false when the offsets run backwards or past the end of glyf.
  if (glyph >= metrics_.GlyphCount) return false;
  if (longLoca_) {
    begin = U32(loca_, 4 * size_t{glyph});
    end = U32(loca_, 4 * size_t{glyph} + 4);
  } else {
    begin = 2 * size_t{U16(loca_, 2 * size_t{glyph})};
    end = 2 * size_t{U16(loca_, 2 * size_t{glyph} + 2)};
  }
  return begin <= end && end <= glyf_.size();
}

std::string TTrueTypeFont::Subset(const std::set<uint16_t>& glyphs) const {
  // The glyphs to keep: those asked for, glyph 0 (drawn for anything missing) and, through
  // any depth of nesting, the components of composite glyphs.
  std::vector<bool> keep(static_cast<size_t>(metrics_.GlyphCount), false);
  // Used as a stack. The keep marks stop a glyph from being visited twice, so composites that
  // refer to each other still end.
  std::vector<uint16_t> pending(glyphs.begin(), glyphs.end());
  pending.push_back(0);
  while (!pending.empty()) {
    const uint16_t g = pending.back();
    pending.pop_back();
    if (g >= keep.size() || keep[g]) continue;
    keep[g] = true;
    size_t begin = 0, end = 0;
    // Ten bytes is only the glyph header, so a shorter glyph can hold no components.
    if (!GlyphRange(g, begin, end) || end - begin < 10) continue;
    const std::string_view data(glyf_.data() + begin, end - begin);
    // A negative contour count marks a composite glyph.
    if (S16(data, 0) >= 0) continue;  // simple glyph
    size_t at = 10;
    // The loop starts with the more-components flag (0x20) set so that it runs once. Each
    // component takes flags and glyph index, then arguments of 4 bytes (0x01 set) or 2. After
    // those come 2, 4 or 8 bytes of scale, chosen by 0x08, 0x40 or 0x80.
    for (uint32_t flags = 0x20; (flags & 0x20) && at + 4 <= data.size();) {
      flags = U16(data, at);
      pending.push_back(static_cast<uint16_t>(U16(data, at + 2)));
      at += 4 + ((flags & 0x01) ? 4 : 2);
      if (flags & 0x08)
        at += 2;
      else if (flags & 0x40)
        at += 4;
      else if (flags & 0x80)
        at += 8;
    }
  }

  std::string glyf, loca;
  loca.reserve((keep.size() + 1) * 4);
  // Each glyph keeps its loca entry. A dropped glyph gets the next glyph's offset, so it has zero
  // length and hmtx stays valid without renumbering. Each kept glyph is padded to four bytes.
  for (size_t g = 0; g < keep.size(); ++g) {
    Put32(loca, static_cast<uint32_t>(glyf.size()));
    size_t begin = 0, end = 0;
    if (keep[g] && GlyphRange(static_cast<uint16_t>(g), begin, end)) {
      glyf.append(glyf_, begin, end - begin);
      glyf.resize((glyf.size() + 3) & ~size_t{3}, '\0');
    }
  }
  Put32(loca, static_cast<uint32_t>(glyf.size()));
  if (glyf.empty()) glyf.assign(4, '\0');  // some readers refuse an empty outline table

  std::string head = head_;
  Set32(head, 8, 0);   // checksum adjustment, set below
  Set16(head, 50, 1);  // the offsets table is written in long form
  std::vector<std::pair<std::array<char, 4>, const std::string*>> tables = {
      {{'c', 'v', 't', ' '}, &cvt_},  {{'f', 'p', 'g', 'm'}, &fpgm_},
      {{'g', 'l', 'y', 'f'}, &glyf},  {{'h', 'e', 'a', 'd'}, &head},
      {{'h', 'h', 'e', 'a'}, &hhea_}, {{'h', 'm', 't', 'x'}, &hmtx_},
      {{'l', 'o', 'c', 'a'}, &loca},  {{'m', 'a', 'x', 'p'}, &maxp_},
      {{'p', 'r', 'e', 'p'}, &prep_}};  // sorted by tag, as the directory must be
  // Only empty optional tables drop out here; glyf and loca are never empty.
  std::erase_if(tables, [](const auto& t) { return t.second->empty(); });

  const auto count = static_cast<uint32_t>(tables.size());
  // The directory's search fields: 9 tables give a power of 8, log2 of 3, a search range of 128
  // and a range shift of 16.
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  std::string font;
  Put32(font, 0x00010000);
  Put16(font, count);
  Put16(font, power * 16);
  Put16(font, log2);
  Put16(font, count * 16 - power * 16);
  // Tables start after the 12-byte header and 16 bytes per directory entry, each at a four-byte
  // boundary.
  size_t offset = 12 + 16 * size_t{count};
  size_t headOffset = 0;
  for (const auto& [tag, data] : tables) {
    font.append(tag.data(), 4);
    Put32(font, Checksum(*data));
    Put32(font, static_cast<uint32_t>(offset));
    Put32(font, static_cast<uint32_t>(data->size()));
    if (data == &head) headOffset = offset;
    offset += (data->size() + 3) & ~size_t{3};
  }
  for (const auto& entry : tables) {
    font += *entry.second;
    font.resize((font.size() + 3) & ~size_t{3}, '\0');
  }
  // The font is summed while head's adjustment field is still 0. That is also how head's own
  // directory checksum was taken above, so the two agree.
  Set32(font, headOffset + 8, 0xB1B0AFBAu - Checksum(font));
  return font;
}

}  // namespace pellmark
