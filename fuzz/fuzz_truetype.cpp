// The TrueType reader and subsetter on arbitrary tables: the input is a run of entries, each
// a four-letter tag, a two-byte big-endian length and that many bytes; the last two bytes of
// the input name a glyph to keep. A font that reads must give a subset that reads back with
// the same glyphs and advances.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "core/files/truetype.h"

using namespace pellmark;

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  std::map<std::string, std::string> tables;
  size_t at = 0;
  while (at + 6 <= size) {
    const std::string tag(reinterpret_cast<const char*>(bytes + at), 4);
    const size_t length = size_t{bytes[at + 4]} << 8 | bytes[at + 5];
    at += 6;
    const size_t n = std::min(length, size - at);
    tables[tag].assign(reinterpret_cast<const char*>(bytes + at), n);
    at += n;
  }
  const uint16_t keep =
      size >= 2 ? static_cast<uint16_t>(bytes[size - 2] << 8 | bytes[size - 1]) : 0;
  const TFontTableSource source = [&tables](std::string_view tag) {
    auto it = tables.find(std::string(tag));
    return it == tables.end() ? std::string() : it->second;
  };
  const std::optional<TTrueTypeFont> font = TTrueTypeFont::Read(source);
  if (!font) return 0;
  const std::string subset = font->Subset({keep, static_cast<uint16_t>(keep + 1)});

  // Reads the subset's directory back into tables.
  auto u16 = [&subset](size_t i) -> uint32_t {
    return i + 1 < subset.size() ? uint32_t{static_cast<uint8_t>(subset[i])} << 8 |
                                       static_cast<uint8_t>(subset[i + 1])
                                 : 0;
  };
  std::map<std::string, std::string> back;
  for (uint32_t i = 0; i < u16(4); ++i) {
    const size_t entry = 12 + 16 * size_t{i};
    const size_t offset = u16(entry + 8) << 16 | u16(entry + 10);
    const size_t length = u16(entry + 12) << 16 | u16(entry + 14);
    Check(offset + length <= subset.size(), "table inside the file");
    back[subset.substr(entry, 4)] = subset.substr(offset, length);
  }
  const std::optional<TTrueTypeFont> again = TTrueTypeFont::Read([&back](std::string_view tag) {
    auto it = back.find(std::string(tag));
    return it == back.end() ? std::string() : it->second;
  });
  Check(again.has_value(), "the subset reads back");
  Check(again->Metrics().GlyphCount == font->Metrics().GlyphCount, "same glyph count");
  Check(again->Advance(keep) == font->Advance(keep), "same advance");
  return 0;
}
