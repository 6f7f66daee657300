/*
 * Reads a font's tables through a caller-given source, checks the ones the metrics need, fills
 * TFontMetrics from them, picks one outline format and packs the kept tables into a single sfnt
 * file held in file_. Advance reads widths from the hmtx table inside that file. Subset hands
 * file_ to the HarfBuzz subsetter and takes either the bare CFF table or the whole subset file as
 * the program. A non-CFF result is run through Read again to check it still carries its tables.
 * ReadCffCids turns new glyph numbers into CIDs when the CFF program is CID-keyed, and otherwise
 * the new glyph numbers are the codes.
 */
#include "core/files/font_program.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace pellmark {

namespace {

// Big-endian reads that give 0 past the end, so that a short table never reads out of bounds.
uint32_t U8(std::string_view s, size_t at) {
  return at < s.size() ? static_cast<uint8_t>(s[at]) : 0u;
}
// Two bytes high first: 0x01 0x02 gives 0x0102.
uint32_t U16(std::string_view s, size_t at) { return U8(s, at) << 8 | U8(s, at + 1); }
// Goes through int16_t so that 0xFFFF reads as -1.
int32_t S16(std::string_view s, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(U16(s, at)));
}
uint32_t U32(std::string_view s, size_t at) { return U16(s, at) << 16 | U16(s, at + 2); }

// Appends high byte first, the byte order every sfnt field uses.
void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
void Put32(std::string& s, uint32_t v) {
  Put16(s, v >> 16);
  Put16(s, v & 0xFFFF);
}

// Sums big-endian 32-bit words with wrap-around; a tail shorter than four bytes counts as
// zero-padded because U8 gives 0 past the end, so the padding added later does not change the sum.
uint32_t Checksum(std::string_view data) {
  uint32_t sum = 0;
  for (size_t i = 0; i < data.size(); i += 4) sum += U32(data, i);
  return sum;
}

// The PostScript name (name ID 6), from a Windows Unicode or a Macintosh Roman record.
std::string PostScriptName(std::string_view name) {
  // The name table header gives the record count at 2 and the string storage offset at 4; 12-byte
  // records start at 6, and a record's own offset counts from that storage area.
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
    // Platform 3 strings are UTF-16BE, so only the second byte of each pair is taken; platform 1
    // strings are one byte per character.
    const size_t step = platform == 3 ? 2 : 1;
    for (size_t at = begin + step - 1; at < begin + length; at += step) {
      const char c = name[at];
      // PostScript names are printable ASCII without the PDF delimiters.
      if (c > ' ' && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos)
        text += c;
    }
    // The first matching record that leaves any character wins, cut to 63 characters; an empty
    // result is returned when none does.
    if (!text.empty()) return text.substr(0, 63);
  }
  return {};
}

// The tables an embedded font keeps, sorted by tag as a font file's directory must be. The
// rest (layout, colour, bitmaps, variations) means nothing inside a PDF.
constexpr std::array<std::string_view, 14> Tags = {"CFF ", "CFF2", "OS/2", "cvt ", "fpgm",
                                                   "glyf", "head", "hhea", "hmtx", "loca",
                                                   "maxp", "name", "post", "prep"};

// Tables that carry or serve only TrueType outlines, dropped from the file when CFF or CFF2
// outlines are chosen.
bool TrueTypeOnly(std::string_view tag) {
  return tag == "glyf" || tag == "loca" || tag == "cvt " || tag == "fpgm" || tag == "prep";
}

// The CFF program's glyphs by CID, read from its charset; nothing when it is not CID-keyed.
// Throws nothing: a program it cannot read gives an empty list with cidKeyed set.
struct TCffCids {
  // Set when the top DICT holds the ROS operator.
  bool CidKeyed = false;
  // Index 0 stays 0, because a charset never lists glyph 0.
  std::vector<uint16_t> Cids;  // by glyph number
};

// One INDEX of the CFF program at `at`: its entries' bounds; `at` moves past it. False when
// it runs past the end.
bool ReadIndex(std::string_view cff, size_t& at, std::vector<std::pair<size_t, size_t>>* entries) {
  // An INDEX is a 2-byte count, a 1-byte offSize, count+1 offsets, then the data; an empty INDEX
  // is only its count.
  const uint32_t count = U16(cff, at);
  if (count == 0) {
    at += 2;
    return at <= cff.size();
  }
  const uint32_t offSize = U8(cff, at + 2);
  if (offSize < 1 || offSize > 4) return false;
  const size_t offsets = at + 3;
  // Offsets count from 1 at the byte before the data. With count 2 and offSize 1 at at=4, the
  // offsets sit at 7..9, the data starts at 10 and dataBase is 9.
  const size_t dataBase = offsets + (size_t{count} + 1) * offSize - 1;
  auto offset = [&](uint32_t i) {
    size_t v = 0;
    for (uint32_t b = 0; b < offSize; ++b) v = v << 8 | U8(cff, offsets + size_t{i} * offSize + b);
    return v;
  };
  const size_t end = dataBase + offset(count);
  if (end > cff.size()) return false;
  if (entries) {
    for (uint32_t i = 0; i < count; ++i) {
      const size_t b = dataBase + offset(i), e = dataBase + offset(i + 1);
      // An entry must not run backwards or past the last offset.
      if (b > e || e > end) return false;
      entries->emplace_back(b, e);
    }
  }
  at = end;
  return true;
}

TCffCids ReadCffCids(std::string_view cff) {
  TCffCids result;
  // The Name INDEX after the header is skipped unread; the Top DICT INDEX comes next.
  size_t at = U8(cff, 2);  // the header's size
  std::vector<std::pair<size_t, size_t>> topDicts;
  if (!ReadIndex(cff, at, nullptr) || !ReadIndex(cff, at, &topDicts) || topDicts.empty())
    return result;
  // The top DICT: operands then an operator; only the charset and CharStrings offsets and
  // the ROS operator (CID-keyed) matter here.
  const std::string_view dict =
      cff.substr(topDicts[0].first, topDicts[0].second - topDicts[0].first);
  // Holds the last number read; an operator takes it, so for charset and CharStrings, which have
  // one operand each, this is their value.
  long long operand = 0;
  long long charset = 0, charStrings = 0;
  for (size_t i = 0; i < dict.size();) {
    const uint32_t b0 = U8(dict, i);
    if (b0 >= 32 && b0 <= 246) {
      // One byte 32..246 stands for b0-139, from -107 to 107.
      operand = static_cast<long long>(b0) - 139, i += 1;
    } else if (b0 >= 247 && b0 <= 250) {
      // Two bytes: 247,0 gives 108 and 250,255 gives 1131.
      operand = (static_cast<long long>(b0) - 247) * 256 + U8(dict, i + 1) + 108, i += 2;
    } else if (b0 >= 251 && b0 <= 254) {
      // The negative mirror of the case above: 251,0 gives -108.
      operand = -(static_cast<long long>(b0) - 251) * 256 - U8(dict, i + 1) - 108, i += 2;
    } else if (b0 == 28) {
      operand = S16(dict, i + 1), i += 3;
    } else if (b0 == 29) {
      operand = static_cast<int32_t>(U32(dict, i + 1)), i += 5;
    } else if (b0 == 30) {  // a real number: nibbles up to an 0xF
      // A real is skipped up to and past the byte with 0xF in either nibble; operand keeps its
      // previous value.
      for (++i; i < dict.size() && (U8(dict, i) & 0x0F) != 0x0F && (U8(dict, i) >> 4) != 0x0F;) ++i;
      ++i;
    } else if (b0 == 12) {
      // Operator 12 30 (ROS) appears only in a CID-keyed font.
      if (U8(dict, i + 1) == 30) result.CidKeyed = true;  // ROS
      i += 2;
    } else {
      // 15 is charset and 17 is CharStrings; any other operator is passed over.
      if (b0 == 15) charset = operand;
      if (b0 == 17) charStrings = operand;
      i += 1;
    }
  }
  if (!result.CidKeyed) return result;
  // Both are offsets from the start of the CFF data; without them Cids stays empty while CidKeyed
  // is set, and Subset refuses that.
  if (charset <= 0 || charStrings <= 0 || static_cast<size_t>(charStrings) >= cff.size())
    return result;
  // The glyph count is the count of the CharStrings INDEX.
  const uint32_t glyphs = U16(cff, static_cast<size_t>(charStrings));
  if (glyphs == 0) return result;
  std::vector<uint16_t> cids(glyphs, 0);
  size_t p = static_cast<size_t>(charset);
  const uint32_t format = U8(cff, p++);
  uint32_t gid = 1;
  while (gid < glyphs) {
    // Running out of data leaves Cids empty, which is the same failure as a bad offset.
    if (p >= cff.size()) return result;
    if (format == 0) {
      cids[gid++] = static_cast<uint16_t>(U16(cff, p));
      p += 2;
    } else if (format == 1 || format == 2) {
      const uint32_t first = U16(cff, p);
      const uint32_t left = format == 1 ? U8(cff, p + 2) : U16(cff, p + 2);
      p += format == 1 ? 3 : 4;
      for (uint32_t k = 0; k <= left && gid < glyphs; ++k)
        cids[gid++] = static_cast<uint16_t>(first + k);
    } else {
      return result;
    }
  }
  result.Cids = std::move(cids);
  return result;
}

// A table of a font file by its directory; empty when it has none.
std::string FileTable(std::string_view file, std::string_view tag) {
  // The directory has numTables at 4, then 16-byte entries of tag, checksum, offset and length
  // from 12.
  for (uint32_t i = 0; i < U16(file, 4); ++i) {
    const size_t entry = 12 + 16 * size_t{i};
    if (entry + 16 > file.size()) break;
    if (file.substr(entry, 4) != tag) continue;
    const size_t offset = U32(file, entry + 8), length = U32(file, entry + 12);
    // A table that runs past the file ends the search with an empty result.
    if (offset > file.size() || length > file.size() - offset) break;
    return std::string(file.substr(offset, length));
  }
  return {};
}

// Lets unique_ptr call HarfBuzz's destroy function, so each HarfBuzz object is released on every
// early return in Subset.
template <typename T, void (*Destroy)(T*)>
struct THbDeleter {
  void operator()(T* p) const { Destroy(p); }
};
template <typename T, void (*Destroy)(T*)>
using THb = std::unique_ptr<T, THbDeleter<T, Destroy>>;
using THbBlob = THb<hb_blob_t, hb_blob_destroy>;
using THbFace = THb<hb_face_t, hb_face_destroy>;
using THbInput = THb<hb_subset_input_t, hb_subset_input_destroy>;
using THbPlan = THb<hb_subset_plan_t, hb_subset_plan_destroy>;

// Copies the blob's bytes; a blob with no data gives an empty string.
std::string BlobBytes(hb_blob_t* blob) {
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  return data ? std::string(data, length) : std::string();
}

}  // namespace

std::optional<TFontProgram> TFontProgram::Read(const TFontTableSource& source) {
  std::vector<std::pair<std::string_view, std::string>> tables;
  // A returned reference points into tables, so it holds only until tables changes; the lookups
  // after the erase_if below are made afresh.
  auto table = [&tables](std::string_view tag) -> const std::string& {
    static const std::string none;
    for (const auto& [t, data] : tables)
      if (t == tag) return data;
    return none;
  };
  // Each tag is asked for once, in sorted order; empty answers are left out, so the directory
  // stays sorted.
  for (std::string_view tag : Tags) {
    std::string data = source(tag);
    if (!data.empty()) tables.emplace_back(tag, std::move(data));
  }

  TFontProgram font;
  TFontMetrics& m = font.metrics_;
  const std::string& head = table("head");
  const std::string& hhea = table("hhea");
  const std::string& maxp = table("maxp");
  const std::string& hmtx = table("hmtx");
  // Each size covers the furthest field read below, for example hhea's numberOfHMetrics at 34 and
  // maxp's numGlyphs at 4.
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || hmtx.size() < 4)
    return std::nullopt;
  m.UnitsPerEm = static_cast<int>(U16(head, 18));
  if (m.UnitsPerEm < 16 || m.UnitsPerEm > 16384) return std::nullopt;
  m.XMin = S16(head, 36);
  m.YMin = S16(head, 38);
  m.XMax = S16(head, 40);
  m.YMax = S16(head, 42);
  // Bit 1 of head's macStyle is italic.
  m.Italic = (U16(head, 44) & 2) != 0;
  m.GlyphCount = static_cast<int>(U16(maxp, 4));
  m.Ascent = S16(hhea, 4);
  m.Descent = S16(hhea, 6);
  font.hMetricCount_ = static_cast<int>(U16(hhea, 34));
  // hmtx must hold hMetricCount 4-byte entries; Advance relies on this and on the count being at
  // least 1.
  if (m.GlyphCount == 0 || font.hMetricCount_ == 0 ||
      hmtx.size() < 4 * static_cast<size_t>(font.hMetricCount_))
    return std::nullopt;

  // The outlines: TrueType where its tables are whole, else CFF, else CFF2.
  const std::string& loca = table("loca");
  // indexToLocFormat 1 means 4-byte loca offsets; 100 glyphs need 101 entries, which is 202 bytes
  // short or 404 long.
  const bool longLoca = S16(head, 50) == 1;
  const size_t locaEntries = static_cast<size_t>(m.GlyphCount) + 1;
  if (!table("glyf").empty() && loca.size() >= locaEntries * (longLoca ? 4 : 2))
    font.format_ = TOutlineFormat::TrueType;
  else if (!table("CFF ").empty())
    font.format_ = TOutlineFormat::Cff;
  else if (!table("CFF2").empty())
    font.format_ = TOutlineFormat::Cff2;
  else
    return std::nullopt;
  // Tables of the other outline kinds are removed, so the file carries one kind; the final return
  // is reached by no enumerator.
  std::erase_if(tables, [&font](const auto& t) {
    switch (font.format_) {
      case TOutlineFormat::TrueType:
        return t.first == "CFF " || t.first == "CFF2";
      case TOutlineFormat::Cff:
        return TrueTypeOnly(t.first) || t.first == "CFF2";
      case TOutlineFormat::Cff2:
        return TrueTypeOnly(t.first) || t.first == "CFF ";
    }
    return true;
  });

  m.CapHeight = m.Ascent;
  const std::string& os2 = table("OS/2");
  if (os2.size() >= 10) {
    // fsType sits at 8 in OS/2; metrics keep their defaults when OS/2 is too short.
    const uint32_t fsType = U16(os2, 8);
    // Restricted licence (only bit 1 of the low nibble) or bitmaps only: outlines stay home.
    m.Embeddable = (fsType & 0x000F) != 0x0002 && (fsType & 0x0200) == 0;
    m.Subsettable = (fsType & 0x0100) == 0;
  }
  // sCapHeight exists from OS/2 version 2; only a positive value replaces the ascent.
  if (os2.size() >= 90 && U16(os2, 0) >= 2 && S16(os2, 88) > 0) m.CapHeight = S16(os2, 88);
  const std::string& post = table("post");
  if (post.size() >= 16) {
    // italicAngle is 16.16 fixed: 0xFFF40000 gives -12.0.
    m.ItalicAngle = static_cast<int32_t>(U32(post, 4)) / 65536.0;
    m.FixedPitch = U32(post, 12) != 0;
  }
  m.PostScriptName = PostScriptName(table("name"));

  // One font file of the tables kept, as the subsetter reads fonts.
  const auto count = static_cast<uint32_t>(tables.size());
  // power is the largest power of two not above count: with 10 tables it is 8, giving log2 3,
  // searchRange 128 and rangeShift 32.
  uint32_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  // The header, the directory and each table rounded up to four bytes.
  size_t total = 12 + 16 * size_t{count};
  for (const auto& t : tables) total += (t.second.size() + 3) & ~size_t{3};
  std::string& file = font.file_;
  file.reserve(total);
  // 0x00010000 marks TrueType outlines and 'OTTO' marks CFF or CFF2.
  Put32(file, font.format_ == TOutlineFormat::TrueType ? 0x00010000u : 0x4F54544Fu);  // OTTO
  Put16(file, count);
  Put16(file, power * 16);
  Put16(file, log2);
  Put16(file, count * 16 - power * 16);
  size_t offset = 12 + 16 * size_t{count};
  for (const auto& [tag, data] : tables) {
    file.append(tag.data(), 4);
    Put32(file, Checksum(data));
    // Offsets advance by the padded lengths, matching the padding appended in the loop below.
    Put32(file, static_cast<uint32_t>(offset));
    Put32(file, static_cast<uint32_t>(data.size()));
    // The hmtx position is kept for Advance.
    if (tag == "hmtx") font.hmtx_ = offset, font.hmtxSize_ = data.size();
    offset += (data.size() + 3) & ~size_t{3};
  }
  for (auto& t : tables) {
    file += t.second;
    file.resize((file.size() + 3) & ~size_t{3}, '\0');
    std::string().swap(t.second);  // a large outline table is held once
  }
  return font;
}

int TFontProgram::Advance(uint16_t glyph) const {
  // Glyphs from hMetricCount on share the last entry's advance: with 3 entries, glyph 10 reads the
  // entry at byte 8.
  const size_t index = std::min<size_t>(glyph, static_cast<size_t>(hMetricCount_) - 1);
  return static_cast<int>(U16(std::string_view(file_).substr(hmtx_, hmtxSize_), 4 * index));
}

std::optional<TFontSubset> TFontProgram::Subset(const std::set<uint16_t>& glyphs) const {
  // The blob refers to file_ without copying and without a destroy callback, which holds because
  // file_ outlives every HarfBuzz object in this call.
  const THbBlob blob(hb_blob_create(file_.data(), static_cast<unsigned>(file_.size()),
                                    HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  const THbFace face(hb_face_create(blob.get(), 0));
  const THbInput input(hb_subset_input_create_or_fail());
  if (!input) return std::nullopt;
  hb_set_t* keep = hb_subset_input_glyph_set(input.get());
  const auto count = static_cast<hb_codepoint_t>(metrics_.GlyphCount);
  // A licence that forbids subsets keeps every glyph from 0 to count-1.
  if (!metrics_.Subsettable) {
    hb_set_add_range(keep, 0, count - 1);
  } else {
    // Glyph 0 is kept even when not asked for.
    hb_set_add(keep, 0);
    for (uint16_t g : glyphs)
      if (g < count) hb_set_add(keep, g);
  }
  // Glyph 0 keeps its outline: it is what the window shows for a character no font has.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE);
  const THbPlan plan(hb_subset_plan_create_or_fail(face.get(), input.get()));
  if (!plan) return std::nullopt;
  const THbFace subset(hb_subset_plan_execute_or_fail(plan.get()));
  if (!subset) return std::nullopt;

  TFontSubset result;
  TCffCids cids;
  // CFF programs travel as the bare CFF table; a CID-keyed one whose charset cannot be read is
  // refused.
  if (format_ == TOutlineFormat::Cff) {
    const THbBlob cff(hb_face_reference_table(subset.get(), HB_TAG('C', 'F', 'F', ' ')));
    result.Program = BlobBytes(cff.get());
    cids = ReadCffCids(result.Program);
    if (cids.CidKeyed && cids.Cids.empty()) return std::nullopt;
  } else {
    // Other formats travel as the whole subset file; reading it back checks that the needed tables
    // are still there and the format is unchanged.
    const THbBlob whole(hb_face_reference_blob(subset.get()));
    result.Program = BlobBytes(whole.get());
    // The subsetter leaves out a table it could not cut (damaged metrics): a program without
    // them draws nothing.
    const std::string_view program = result.Program;
    const std::optional<TFontProgram> again =
        Read([program](std::string_view tag) { return FileTable(program, tag); });
    if (!again || again->format_ != format_) return std::nullopt;
  }
  if (result.Program.empty()) return std::nullopt;

  const hb_map_t* map = hb_subset_plan_old_to_new_glyph_mapping(plan.get());
  // Records the code of one old glyph; a glyph left unmapped or mapped above 16 bits gets no code,
  // and for a CID-keyed program the CID is looked up by the new glyph number.
  auto add = [&](hb_codepoint_t old) {
    const hb_codepoint_t now = hb_map_get(map, old);
    if (now == HB_MAP_VALUE_INVALID || now > 0xFFFF) return;
    if (cids.CidKeyed) {
      if (now >= cids.Cids.size()) return;
      result.Codes[static_cast<uint16_t>(old)] = cids.Cids[now];
    } else {
      result.Codes[static_cast<uint16_t>(old)] = static_cast<uint16_t>(now);
    }
  };
  for (uint16_t g : glyphs) {
    if (g >= count) continue;
    add(g);
    // Each glyph asked for within the font must come out with a code, else the whole subset is
    // refused; glyph 0 is added only when listed.
    if (!result.Codes.count(g)) return std::nullopt;  // a program that lost a glyph
  }
  return result;
}

}  // namespace pellmark
