/*
 * Text helpers used by parsing and printing: splitting and trimming into views of the caller's
 * text, locale-aware number reading, ASCII case-insensitive matching, hex colours, word wrapping,
 * and UTF-8 checking, encoding and escaping. The string_view results point into the input, so that
 * text must outlive them. Utf8SequenceLength is the single decoder behind IsValidUtf8 and
 * TerminalSafe.
 */
#include "core/data/text_util.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace pellmark {

namespace {

// Every byte up to space counts as blank, so tabs, CR and NUL are trimmed too; bytes of 128 and
// above are not, which leaves UTF-8 intact.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// n delimiters always give n + 1 parts, so empty text gives one empty part and "a,,b" gives "a",
// "", "b". parts is cleared first so a caller can reuse its storage.
void SplitText(std::string_view text, char delimiter, TStringViews& parts) {
  parts.clear();
  size_t start = 0;
  for (;;) {
    const void* hit = std::memchr(text.data() + start, delimiter, text.size() - start);
    if (!hit) break;
    const size_t pos = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    parts.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
  parts.emplace_back(text.substr(start));
}

TStringViews SplitText(std::string_view text, char delimiter) {
  TStringViews parts;
  SplitText(text, delimiter, parts);
  return parts;
}

std::string_view Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

void TrimAll(TStringViews& parts) {
  for (auto& p : parts) p = Trim(p);
}

// LF, CR and CRLF each count as one break. A final break adds no empty last line, but inner blank
// lines are kept: "a\r\n\nb\n" gives "a", "", "b".
TStringViews SplitLines(std::string_view text) {
  TStringViews lines;
  size_t start = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.emplace_back(text.substr(start));
  return lines;
}

// On any rejection it returns false and leaves value unchanged. It accepts an optional sign,
// digits with at most one separator and an optional exponent, and nothing else.
bool TryParseNumber(std::string_view text, double& value, TFormatSettings fs) {
  std::string_view s = Trim(text);
  // A trailing percent sign is dropped and the number is read as written, so "12 %" gives 12.
  if (!s.empty() && s.back() == '%') s = Trim(s.substr(0, s.size() - 1));
  if (s.empty()) return false;

  // Validate the syntax ourselves: from_chars would also take "inf", "nan" and hex forms.
  // The normalised copy fits the small-string buffer for all but unusually long numbers.
  std::string buf;
  // Each input character yields at most one character of buf, so its size is never exceeded.
  buf.resize(s.size());
  size_t i = 0;
  size_t len = 0;
  const bool negative = s[0] == '-';
  // A plus sign is dropped and a minus sign is kept, because from_chars accepts no leading plus.
  if (s[0] == '+' || s[0] == '-') ++i;
  if (negative) buf[len++] = '-';
  int intDigits = 0;  // significant digits before the separator
  int mantissaDigits = 0;
  bool seenSeparator = false;
  // Leading zeros are not counted, so "007.5" has one integer digit; intDigits feeds the magnitude
  // estimate below.
  bool leadingZeros = true;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (IsDigit(c)) {
      ++mantissaDigits;
      if (!seenSeparator) {
        if (c != '0') leadingZeros = false;
        if (!leadingZeros) ++intDigits;
      }
      buf[len++] = c;
    } else if (!seenSeparator &&
               (c == fs.DecimalSeparator || (c == '.' && fs.DecimalSeparator == ','))) {
      seenSeparator = true;
      buf[len++] = '.';
    } else {
      break;
    }
  }
  // A lone sign or separator, such as "-" or ".", has no digits.
  if (mantissaDigits == 0) return false;
  long exponentValue = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    buf[len++] = 'e';
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      buf[len++] = s[i];
      ++i;
    }
    const size_t expStart = i;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
      buf[len++] = s[i];
      // Accumulation stops once the value reaches 100000, so long digit runs cannot overflow long;
      // that is still far beyond any double's range.
      if (exponentValue < 100000) exponentValue = exponentValue * 10 + (s[i] - '0');
    }
    // An 'e' without digits, as in "1e" or "1e+", is invalid.
    if (i == expStart) return false;
    if (expNegative) exponentValue = -exponentValue;
  }
  // Anything left over, such as a unit or a second number, rejects the whole text.
  if (i != s.size()) return false;

  double v = 0;
  const char* first = buf.data();
  const auto res = std::from_chars(first, first + len, v);
  if (res.ptr != first + len) return false;
  if (res.ec == std::errc::result_out_of_range) {
    // Too large is rejected; too small to represent reads as zero.
    if (intDigits + exponentValue > 0) return false;
    v = negative ? -0.0 : 0.0;
  } else if (res.ec != std::errc()) {
    return false;
  }
  if (!std::isfinite(v)) return false;
  value = v;
  return true;
}

// Empty parts are skipped, so a row of empty cells counts as all numbers.
bool AllNumbers(const TStringViews& parts, TFormatSettings fs) {
  double v;
  for (auto p : parts)
    if (!p.empty() && !TryParseNumber(p, v, fs)) return false;
  return true;
}

bool AllEmpty(const TStringViews& parts) {
  for (auto p : parts)
    if (!p.empty()) return false;
  return true;
}

// Any non-empty part shorter than prefix fails; empty parts pass or fail by allowEmpty.
bool AllStartWith(const TStringViews& parts, std::string_view prefix, bool allowEmpty,
                  bool ignoreCase) {
  for (auto p : parts) {
    if (p.empty()) {
      if (!allowEmpty) return false;
      continue;
    }
    if (p.size() < prefix.size()) return false;
    const auto head = p.substr(0, prefix.size());
    if (ignoreCase ? !EqualsNoCase(head, prefix) : head != prefix) return false;
  }
  return true;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Seven characters read as #RRGGBB with alpha forced to FF, nine as #AARRGGBB, so "#FF0000" gives
// 0xFFFF0000. On failure argb is left unchanged.
bool ParseHexColor(std::string_view text, uint32_t& argb) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  uint32_t c = 0;
  for (char ch : text.substr(1)) {
    const int d = HexDigitValue(ch);
    if (d < 0) return false;
    c = (c << 4) | static_cast<uint32_t>(d);
  }
  argb = text.size() == 7 ? (c | 0xFF000000u) : c;
  return true;
}

// Always writes all eight digits, alpha first and in upper case, so "#ff0000" parsed and written
// back becomes "#FFFF0000".
std::string HexColorText(uint32_t argb) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string s = "#";
  for (int shift = 28; shift >= 0; shift -= 4) s += hex[(argb >> shift) & 15];
  return s;
}

std::string QuotedText(std::string_view text) {
  // Appending in place: "literal" + string trips a false -Wrestrict in GCC 12 at -O3.
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  out += text;
  out += '"';
  return out;
}

// column is where the line already stands. Words are split at each single space, so two spaces
// make an empty word. A word wider than width is placed on its own line rather than broken. The
// text always ends with a newline.
void AppendWrapped(std::string& out, std::string_view text, size_t column, size_t indent,
                   size_t width) {
  size_t at = column;
  bool first = true;
  while (!text.empty()) {
    const size_t space = text.find(' ');
    const std::string_view word = text.substr(0, space);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    // The characters of a word, not its bytes, decide whether it fits.
    size_t length = 0;
    // Counts the bytes that are not continuation bytes (10xxxxxx), one per code point, so "µm" is
    // three bytes but two characters.
    for (char c : word) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    // The first word always stays on the current line, even past width.
    if (!first && at + 1 + length > width) {
      out += '\n';
      out.append(indent, ' ');
      at = indent;
    } else if (!first) {
      out += ' ';
      ++at;
    }
    out += word;
    at += length;
    first = false;
  }
  out += '\n';
}

// The first case-insensitive match, or -1.
int IndexOfText(const std::vector<std::string>& parts, std::string_view text) {
  for (size_t i = 0; i < parts.size(); ++i)
    if (EqualsNoCase(parts[i], text)) return static_cast<int>(i);
  return -1;
}

int AppendPart(std::vector<std::string>& parts, std::string_view text) {
  parts.emplace_back(text);
  return static_cast<int>(parts.size()) - 1;
}

// Gives the byte length of one well-formed sequence at the start of t, or 0 for empty, truncated
// or invalid input. Lead bytes C0, C1 and F5 and above are rejected outright, as they could only
// encode overlong or out-of-range values.
size_t Utf8SequenceLength(std::string_view t) {
  if (t.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(t[i]); };
  const unsigned c = b(0);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong
    if (c == 0xED) hi = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // overlong
    if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return 0;
  }
  if (t.size() < n || b(1) < lo || b(1) > hi) return 0;
  for (size_t i = 2; i < n; ++i)
    if (b(i) < 0x80 || b(i) > 0xBF) return 0;
  return n;
}

bool IsValidUtf8(std::string_view t) {
  size_t i = 0;
  while (i < t.size()) {
    // Runs of ASCII, the common case, eight bytes at a time.
    while (i + 8 <= t.size()) {
      uint64_t w;
      std::memcpy(&w, t.data() + i, 8);
      // A set top bit in any of the eight bytes means a non-ASCII byte, which is left to the full
      // decoder.
      if ((w & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i == t.size()) break;
    // At most four bytes are passed, enough for the longest sequence; a shorter tail makes a
    // truncated sequence fail.
    const size_t n = Utf8SequenceLength(t.substr(i, 4));
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// Chooses one to four bytes by the code point's range, so U+00B5 gives C2 B5.
void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Writes C0 controls, DEL, bytes that start no valid sequence, and C1 controls as \xNN, and copies
// everything else unchanged, so ESC becomes "\x1b".
std::string TerminalSafe(std::string_view t) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(t.size());
  auto escape = [&](unsigned char c) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  };
  size_t i = 0;
  while (i < t.size()) {
    const auto c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F)
        escape(c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    const size_t n = Utf8SequenceLength(t.substr(i, 4));
    if (n == 0) {
      // Only the bad byte is escaped and the scan moves on by one, so the bytes after it are
      // judged afresh.
      escape(c);
      ++i;
    } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(t[i + 1]) < 0xA0) {
      // U+0080..U+009F: C1 controls, which some terminals obey (U+009B starts a sequence).
      escape(c);
      escape(static_cast<unsigned char>(t[i + 1]));
      i += 2;
    } else {
      out.append(t.substr(i, n));
      i += n;
    }
  }
  return out;
}

}  // namespace pellmark
