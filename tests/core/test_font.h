#pragma once
// Fonts for the font and PDF tests: a four-glyph TrueType font built in memory (glyph 2 is a
// composite of glyph 1, glyph 3 is drawn by nobody), and the tables of real font files.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pellmark::test_font {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>((v >> 8) & 0xFF);
  s += static_cast<char>(v & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v >> 16);
  Put16(s, v & 0xFFFF);
}

inline uint32_t Get16(std::string_view s, size_t at) {
  if (at + 2 > s.size()) return 0;
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 8 | static_cast<uint8_t>(s[at + 1]);
}
inline uint32_t Get32(std::string_view s, size_t at) {
  return Get16(s, at) << 16 | Get16(s, at + 2);
}

// A simple glyph: one closed contour through the points, all on the curve.
inline std::string Polygon(std::vector<std::pair<int, int>> points) {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
  for (auto [x, y] : points)
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  std::string s;
  Put16(s, 1);  // one contour
  for (int v : {x0, y0, x1, y1}) Put16(s, static_cast<uint16_t>(v));
  Put16(s, static_cast<uint32_t>(points.size() - 1));  // its last point
  Put16(s, 0);                                         // no instructions
  s.append(points.size(), '\x01');                     // on the curve, 16-bit deltas
  int previous = 0;
  for (auto [x, y] : points) Put16(s, static_cast<uint16_t>(x - previous)), previous = x;
  previous = 0;
  for (auto [x, y] : points) Put16(s, static_cast<uint16_t>(y - previous)), previous = y;
  return s;
}

// The outlines of the four glyphs: 0 a box, 1 a triangle, 2 glyph 1 moved right by 100,
// 3 a square.
inline std::string Glyph(int g) {
  switch (g) {
    case 0:
      return Polygon({{50, 0}, {50, 700}, {450, 700}, {450, 0}});
    case 1:
      return Polygon({{0, 0}, {300, 700}, {600, 0}});
    case 2: {
      std::string s;
      Put16(s, 0xFFFF);  // composite
      for (int v : {100, 0, 700, 700}) Put16(s, static_cast<uint16_t>(v));
      Put16(s, 0x0002);                 // offsets as byte arguments, no further component
      Put16(s, 1);                      // the component
      s += std::string("\x64\x00", 2);  // moved by (100, 0)
      return s;
    }
    default:
      return Polygon({{0, 0}, {0, 500}, {500, 500}, {500, 0}});
  }
}

// The tables by tag; fsType goes into OS/2.
inline std::map<std::string, std::string> Tables(uint16_t fsType = 0) {
  std::map<std::string, std::string> t;
  std::string head;
  Put32(head, 0x00010000), Put32(head, 0x00010000), Put32(head, 0);  // versions, checksum
  Put32(head, 0x5F0F3CF5), Put16(head, 0), Put16(head, 1000);        // magic, flags, em
  head.append(16, '\0');                                             // dates
  for (int v : {-100, 0, 800, 800}) Put16(head, static_cast<uint16_t>(v));
  Put16(head, 0), Put16(head, 8), Put16(head, 2), Put16(head, 0), Put16(head, 0);
  t["head"] = head;  // short offsets
  std::string hhea;
  Put32(hhea, 0x00010000), Put16(hhea, 800), Put16(hhea, static_cast<uint16_t>(-200));
  hhea.resize(34, '\0');
  Put16(hhea, 2);  // two long metrics
  t["hhea"] = hhea;
  std::string maxp;
  Put32(maxp, 0x00010000), Put16(maxp, 4);
  for (int v : {4, 1, 4, 1, 2, 0, 0, 0, 0, 0, 0, 1, 1}) Put16(maxp, static_cast<uint16_t>(v));
  t["maxp"] = maxp;
  std::string hmtx;
  for (int v : {500, 0, 600, 0, 0, 0}) Put16(hmtx, static_cast<uint16_t>(v));
  t["hmtx"] = hmtx;
  std::string glyf, loca;
  for (int g = 0; g < 4; ++g) {
    Put16(loca, static_cast<uint32_t>(glyf.size() / 2));
    glyf += Glyph(g);
    glyf.resize((glyf.size() + 3) & ~size_t{3}, '\0');
  }
  Put16(loca, static_cast<uint32_t>(glyf.size() / 2));
  t["glyf"] = glyf;
  t["loca"] = loca;
  t["cvt "] = std::string("\x00\x01\x00\x02", 4);
  std::string os2(78, '\0');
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

// The tables of a font file as its directory gives them; of face `index` in a collection.
inline std::map<std::string, std::string> ReadFile(std::string_view file, uint32_t index = 0) {
  std::map<std::string, std::string> t;
  size_t start = 0;
  if (file.substr(0, 4) == "ttcf") {
    if (index >= Get32(file, 8)) return t;
    start = Get32(file, 12 + 4 * size_t{index});
  }
  const uint32_t count = Get16(file, start + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t entry = start + 12 + 16 * size_t{i};
    const size_t offset = Get32(file, entry + 8), length = Get32(file, entry + 12);
    if (entry + 16 > file.size() || offset > file.size() || length > file.size() - offset) break;
    t[std::string(file.substr(entry, 4))] = std::string(file.substr(offset, length));
  }
  return t;
}

// A font file of the system, whole; empty when it cannot be read.
inline std::string SystemFont(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fonts of the test set-up (scripts/install-deps.sh installs their packages).
inline const char* const DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* const NimbusSans = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
inline const char* const NotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

}  // namespace pellmark::test_font
