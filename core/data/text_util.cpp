#include "core/data/text_util.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace pellmark {

namespace {

inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace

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

bool TryParseNumber(std::string_view text, double& value, TFormatSettings fs) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.back() == '%') s = Trim(s.substr(0, s.size() - 1));
  if (s.empty()) return false;

  // Validate the syntax ourselves: from_chars would also take "inf", "nan" and hex forms.
  // The normalised copy fits the small-string buffer for all but unusually long numbers.
  std::string buf;
  buf.resize(s.size());
  size_t i = 0;
  size_t len = 0;
  const bool negative = s[0] == '-';
  if (s[0] == '+' || s[0] == '-') ++i;
  if (negative) buf[len++] = '-';
  int intDigits = 0;  // significant digits before the separator
  int mantissaDigits = 0;
  bool seenSeparator = false;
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
      if (exponentValue < 100000) exponentValue = exponentValue * 10 + (s[i] - '0');
    }
    if (i == expStart) return false;
    if (expNegative) exponentValue = -exponentValue;
  }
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

int IndexOfText(const std::vector<std::string>& parts, std::string_view text) {
  for (size_t i = 0; i < parts.size(); ++i)
    if (EqualsNoCase(parts[i], text)) return static_cast<int>(i);
  return -1;
}

int AppendPart(std::vector<std::string>& parts, std::string_view text) {
  parts.emplace_back(text);
  return static_cast<int>(parts.size()) - 1;
}

}  // namespace pellmark
