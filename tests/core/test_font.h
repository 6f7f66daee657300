#pragma once
// A four-glyph TrueType font built in memory: glyph 2 is a composite of glyph 1, glyph 3 is
// drawn by nobody. Small enough to check the subset byte by byte.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace pellmark::test_font {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}

inline uint32_t Get16(std::string_view s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 8 | static_cast<uint8_t>(s[at + 1]);
}
inline uint32_t Get32(std::string_view s, size_t at) {
  return Get16(s, at) << 16 | Get16(s, at + 2);
}

// The outlines of the four glyphs: 0 and 1 and 3 simple, 2 one component (glyph 1).
inline std::string Glyph(int g) {
  std::string s;
  switch (g) {
    case 0:
      s = std::string("\x00\x01", 2) + std::string(8, '\x10') + "g0-data!";
      break;
    case 1:
      s = std::string("\x00\x01", 2) + std::string(8, '\x20') + "glyph-one-bytes!";
      break;
    case 2:
      s = std::string("\xFF\xFF", 2) + std::string(8, '\x30');
      Put16(s, 0x0000);  // flags: byte arguments, no further component
      Put16(s, 1);       // the component
      s += std::string("\x05\x06", 2);
      break;
    default:
      s = std::string("\x00\x01", 2) + std::string(8, '\x40') + "unused!!";
      break;
  }
  return s;
}

// The tables by tag; fsType goes into OS/2.
inline std::map<std::string, std::string> Tables(uint16_t fsType = 0) {
  std::map<std::string, std::string> t;
  std::string head(54, '\0');
  head[18] = 0x03, head[19] = static_cast<char>(0xE8);                     // 1000 units per em
  head[36] = static_cast<char>(0xFF), head[37] = static_cast<char>(0x9C);  // xMin -100
  head[42] = 0x03, head[43] = 0x20;                                        // yMax 800
  t["head"] = head;  // indexToLocFormat 0: short offsets
  std::string hhea(36, '\0');
  hhea[4] = 0x03, hhea[5] = 0x20;                                        // ascender 800
  hhea[6] = static_cast<char>(0xFF), hhea[7] = static_cast<char>(0x38);  // descender -200
  hhea[35] = 2;                                                          // two long metrics
  t["hhea"] = hhea;
  std::string maxp(6, '\0');
  maxp[0] = 0x00, maxp[1] = 0x01, maxp[5] = 4;
  t["maxp"] = maxp;
  std::string hmtx;
  Put16(hmtx, 500), Put16(hmtx, 0), Put16(hmtx, 600), Put16(hmtx, 0), Put16(hmtx, 0),
      Put16(hmtx, 0);
  t["hmtx"] = hmtx;
  std::string glyf, loca;
  for (int g = 0; g < 4; ++g) {
    Put16(loca, static_cast<uint32_t>(glyf.size() / 2));
    glyf += Glyph(g);
  }
  Put16(loca, static_cast<uint32_t>(glyf.size() / 2));
  t["glyf"] = glyf;
  t["loca"] = loca;
  t["cvt "] = std::string("\x00\x01\x00\x02", 4);
  std::string os2(10, '\0');
  os2[8] = static_cast<char>(fsType >> 8), os2[9] = static_cast<char>(fsType & 0xFF);
  t["OS/2"] = os2;
  // A name table with the PostScript name (ID 6) as a Macintosh Roman record.
  std::string name;
  Put16(name, 0), Put16(name, 1), Put16(name, 18);
  Put16(name, 1), Put16(name, 0), Put16(name, 0), Put16(name, 6), Put16(name, 9), Put16(name, 0);
  name += "Test Font";
  t["name"] = name;
  return t;
}

// The tables of a whole font file, as the directory at its start gives them.
inline std::map<std::string, std::string> ReadFile(std::string_view file) {
  std::map<std::string, std::string> t;
  const uint32_t count = Get16(file, 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = 12 + 16 * size_t{i};
    t[std::string(file.substr(entry, 4))] =
        std::string(file.substr(Get32(file, entry + 8), Get32(file, entry + 12)));
  }
  return t;
}

}  // namespace pellmark::test_font
