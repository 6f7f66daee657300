/*
 * Turns numbers into display text: integers as std::to_string writes them, reals in a general form
 * with up to 15 significant digits, and fixed-point reals padded to a width. Both real formats are
 * built with a full stop, and ApplySeparator then swaps in the locale's decimal separator.
 */
#include "format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pellmark {

namespace {

void ApplySeparator(std::string& s, TFormatSettings fs) {
  if (fs.DecimalSeparator == '.') return;
  for (char& c : s)
    if (c == '.') c = fs.DecimalSeparator;
}

}  // namespace

std::string FormatInt(int64_t v) { return std::to_string(v); }

std::string FormatG(double v, TFormatSettings fs) {
  // NaN, the infinities and zero of either sign are handled first, because the digit walk below
  // needs a finite, nonzero mantissa.
  if (std::isnan(v)) return "NAN";
  if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
  if (v == 0) return "0";
  // 15 significant digits: d.dddddddddddddde[+-]X
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14e", v);
  std::string s(buf);
  const size_t ePos = s.find('e');
  const int exponent = std::atoi(s.c_str() + ePos + 1);
  std::string mant = s.substr(0, ePos);
  const bool negative = mant[0] == '-';
  if (negative) mant.erase(0, 1);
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
    out += std::to_string(exponent);
  } else if (exponent < 0) {
    // Example: 0.00012 has exponent -4 and digits 12, so three zeros go between the point and the
    // digits.
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    // Example: 1234.5 prints as 1.23450000000000e+03, which gives exponent 3, digits 12345 and
    // intDigits 4, and the result 1234.5.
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
  char buf[512];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  std::string s(buf);
  ApplySeparator(s, fs);
  return s;
}

}  // namespace pellmark
