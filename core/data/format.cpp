#include "core/data/format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pellmark {

// Every number is written with std::to_chars, which is locale-free by definition: the C
// library's numeric locale (which Qt sets from the environment) must never reach a text we
// read back or write to a file. The separator is applied from the caller's record alone.

namespace {

void ApplySeparator(std::string& s, TFormatSettings fs) {
  if (fs.DecimalSeparator == '.') return;
  std::replace(s.begin(), s.end(), '.', fs.DecimalSeparator);
}

}  // namespace

void AppendFixed3(std::string& s, double value) {
  if (!std::isfinite(value)) {
    s += '0';
    return;
  }
  const double thousandths = std::floor(std::fabs(value) * 1000.0 + 0.5);
  if (thousandths == 0) {
    s += '0';
    return;
  }
  // Written into a buffer and appended once: a document holds hundreds of thousands of them.
  char buf[400];
  char* end = buf;
  if (value < 0) *end++ = '-';
  if (thousandths < 1e18) {
    const auto whole = static_cast<unsigned long long>(thousandths);
    end = std::to_chars(end, buf + sizeof buf, whole / 1000).ptr;
    unsigned frac = static_cast<unsigned>(whole % 1000);
    if (frac != 0) {
      *end++ = '.';
      for (unsigned div = 100; frac != 0; div /= 10) {
        *end++ = static_cast<char>('0' + frac / div);
        frac %= div;
      }
    }
  } else {
    // Beyond 10^15 units the thousandths no longer matter.
    end = std::to_chars(end, buf + sizeof buf, std::fabs(value), std::chars_format::fixed, 0).ptr;
  }
  s.append(buf, end);
}

std::string FormatInt(int64_t v) {
  std::string s;
  AppendInt(s, v);
  return s;
}

void AppendInt(std::string& s, long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, res.ptr);
}

std::string FormatGeneral15(double v, TFormatSettings fs) {
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  // 15 significant digits: d.dddddddddddddde[+-]X
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
  const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  const size_t ePos = s.find('e');
  int exponent = 0;
  {
    const char* p = s.data() + ePos + 1;
    if (*p == '+') ++p;  // from_chars takes a minus sign only
    std::from_chars(p, s.data() + s.size(), exponent);
  }
  std::string_view mant = s.substr(0, ePos);
  const bool negative = mant[0] == '-';
  if (negative) mant.remove_prefix(1);
  std::string digits;
  digits.reserve(15);
  for (char c : mant)
    if (c != '.') digits += c;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out = negative ? "-" : "";
  // The value is 0.d1d2... x 10^(exponent + 1); fixed form while that power lies in -4..15.
  if (exponent > 14 || exponent < -5) {
    out += digits[0];
    if (digits.size() > 1) {
      out += '.';
      out += digits.substr(1);
    }
    out += 'E';
    out += FormatInt(exponent);
  } else if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits);
      out += '.';
      out += digits.substr(intDigits);
    }
  }
  ApplySeparator(out, fs);
  return out;
}

std::string FormatFixed(double v, int decimals, int width, TFormatSettings fs) {
  std::string s;
  if (std::isnan(v)) {
    s = "nan";
  } else if (std::isinf(v)) {
    s = v < 0 ? "-inf" : "inf";
  } else {
    // The largest double has 309 integer digits; decimals are capped far below the buffer.
    char buf[400];
    decimals = std::clamp(decimals, 0, 60);
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    s.assign(buf, res.ptr);
  }
  if (width > 0 && s.size() < static_cast<size_t>(width))
    s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  ApplySeparator(s, fs);
  return s;
}

}  // namespace pellmark
