/*
 * Turns tick values into labels that may carry a raised exponent. A linear axis keeps its plain
 * texts unless one is too long, reads as zero or repeats its neighbour. In that case
 * PowerTickLabels looks for the fewest mantissa decimals that keep every label near its tick and
 * its neighbours distinct. Log axes label each tick on its own with LogTickLabel.
 */
#include "core/chart/tick_labels.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/chart/labels.h"

namespace pellmark {
namespace {

std::string ExponentText(int32_t e) {
  // The value is negated in 64 bits so that the lowest int32 exponent does not overflow.
  if (e < 0) return std::string(ExponentMinus) + FormatInt(-static_cast<int64_t>(e));
  return FormatInt(e);
}

// v = mantissa × 10^exponent with the given decimals in the mantissa, correctly rounded
// (locale-free); shown is the value the two stand for.
struct TScientific {
  std::string Mantissa;  // with a full stop
  int32_t Exponent = 0;
  double Shown = 0;
};
TScientific Scientific(double v, int decimals) {
  char buf[64];
  // to_chars writes locale-free text such as "1.25e+03" for 1250 with two decimals; Shown reads
  // that rounded text back, here 1250.
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, decimals);
  const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  TScientific x;
  std::from_chars(s.data(), s.data() + s.size(), x.Shown, std::chars_format::scientific);
  const size_t e = s.find('e');
  x.Mantissa = std::string(s.substr(0, e));
  const char* p = s.data() + e + 1;
  if (*p == '+') ++p;  // from_chars takes a minus sign only
  std::from_chars(p, s.data() + s.size(), x.Exponent);
  return x;
}

std::string WithSeparator(std::string s, TFormatSettings fs) {
  std::replace(s.begin(), s.end(), '.', fs.DecimalSeparator);
  return s;
}

// The smallest distance between neighbouring ticks (halved first, so that ticks near both ends
// of the double range do not overflow); 0 for fewer than two distinct ticks.
double Spacing(const std::vector<double>& ticks) {
  double spacing = 0;
  for (size_t i = 1; i < ticks.size(); ++i) {
    // Halving both values before subtracting keeps 1e308 minus -1e308 finite; the factor 2 then
    // restores the gap.
    const double gap = std::fabs(ticks[i] / 2 - ticks[i - 1] / 2) * 2;
    if (gap > 0 && (spacing == 0 || gap < spacing)) spacing = gap;
  }
  return spacing;
}

bool HasSignificantDigit(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '1' && c <= '9'; });
}

}  // namespace

std::vector<TTickLabel> PowerTickLabels(const std::vector<double>& ticks, TFormatSettings fs) {
  std::vector<TTickLabel> labels(ticks.size());
  const double spacing = Spacing(ticks);
  // Tries 0 to 16 decimals and stops at the first count that suits every tick; if none does, the
  // labels with 16 decimals remain.
  for (int decimals = 0; decimals <= 16; ++decimals) {
    bool enough = true;
    for (size_t i = 0; i < ticks.size(); ++i) {
      const double t = ticks[i];
      TTickLabel& label = labels[i];
      // A non-finite tick is written by FormatGeneral15. A tick within a millionth of the spacing
      // of 0, such as 1e-9 with spacing 0.5, reads "0".
      if (!std::isfinite(t) || std::fabs(t) <= spacing * 1e-6) {
        label = {std::isfinite(t) ? "0" : FormatGeneral15(t, fs), ""};
        continue;
      }
      const TScientific x = Scientific(t, decimals);
      label = {WithSeparator(x.Mantissa, fs) + std::string(TimesSign) + "10",
               ExponentText(x.Exponent)};
      // Within a hundredth of the spacing; a lone tick reads as its value.
      const double tolerance = spacing > 0 ? spacing / 200 : std::fabs(t) * 1e-12;
      // Ticks 1200 and 1400 have spacing 200 and tolerance 1. With 0 decimals both show 1×10^3,
      // 200 off and equal to each other, so the search goes on; 1 decimal gives 1.2 and 1.4, which
      // are exact.
      if (!(std::fabs(x.Shown / 2 - t / 2) * 2 <= tolerance)) enough = false;
      if (i > 0 && label == labels[i - 1]) enough = false;
    }
    if (enough) break;
  }
  return labels;
}

std::vector<TTickLabel> LinearTickLabels(const std::vector<double>& ticks, int32_t d,
                                         TTickLabelStyle style, TFormatSettings fs) {
  std::vector<TTickLabel> labels;
  labels.reserve(ticks.size());
  if (style == TTickLabelStyle::Plain) {
    for (std::string& text : TickLabelTexts(ticks, d, fs)) labels.push_back({std::move(text), ""});
    return labels;
  }
  const double spacing = Spacing(ticks);
  bool powers = false;
  for (size_t i = 0; i < ticks.size(); ++i) {
    std::string text = TickLabelText(ticks[i], d, fs);
    // Zero is judged against the spacing as in PowerTickLabels, so a text without a significant
    // digit, such as "0.00", forces powers only for a nonzero tick.
    const bool zero = std::fabs(ticks[i]) <= spacing * 1e-6;
    if (text.size() > MaxPlainPowersLength || (!zero && !HasSignificantDigit(text)) ||
        (i > 0 && text == labels.back().Text))
      powers = true;
    labels.push_back({std::move(text), ""});
  }
  return powers ? PowerTickLabels(ticks, fs) : labels;
}

TTickLabel LogTickLabel(double v, TAxisScale scale, TFormatSettings fs) {
  if (!(v > 0) || !std::isfinite(v)) return {};
  const bool log2 = scale == TAxisScale::Log2;
  const int32_t e = FloorPowerExponent(scale, v);
  const bool power = AxisPower(scale, e) == v;
  if (log2) {
    if (v >= 0.125 && v <= 1024) return {FormatGeneral15(v, fs), ""};
    if (power) return {"2", ExponentText(e)};
  } else if (power) {
    if (e >= -2 && e <= 3) return {FormatGeneral15(v, fs), ""};
    return {"10", ExponentText(e)};
  }
  // Any other value: the shortest text that reads back as v, at most 15 significant digits.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  // The shortest round-trip text is kept unless its mantissa has more than 15 digits, as in
  // 3.0000000000000004e-01 for 0.1+0.2; 14 decimals then give 15 significant digits.
  if (s.find('e') > 16) {  // more than 15 digits and the point
    res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    s = std::string_view(buf, static_cast<size_t>(res.ptr - buf));
  }
  std::string mantissa(s.substr(0, s.find('e')));
  if (mantissa.find('.') != std::string::npos) {
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  int32_t exponent = 0;
  const char* p = s.data() + s.find('e') + 1;
  if (*p == '+') ++p;
  std::from_chars(p, s.data() + s.size(), exponent);
  // Log10 values from 10^-2 to below 10^4 stay plain, as in the powers case; log2 values reach
  // this point only outside 0.125 to 1024 and always take a mantissa.
  if (!log2 && exponent >= -2 && exponent <= 3) return {FormatGeneral15(v, fs), ""};
  return {WithSeparator(mantissa, fs) + std::string(TimesSign) + "10", ExponentText(exponent)};
}

}  // namespace pellmark
