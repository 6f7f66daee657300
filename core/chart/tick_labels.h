#pragma once
// Tick labels that may carry a raised exponent: the powers of ten of a linear axis
// ("1.2×10" with "9") and the labels of log axes ("0.01" ... "1000", then "10" with "4").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/chart/log_axis.h"
#include "core/data/format.h"

namespace pellmark {

// Drawn as Text followed by Exponent as a superscript; an empty Exponent is a plain label.
struct TTickLabel {
  std::string Text;
  std::string Exponent;
  bool operator==(const TTickLabel&) const = default;
};

// The signs written into labels (UTF-8). Exponents take the real minus sign, since a raised
// hyphen reads as a dash; mantissas keep the hyphen-minus of every other tick label.
inline constexpr std::string_view ExponentMinus = "\u2212";
inline constexpr std::string_view TimesSign = "\u00d7";

// A plain label this long or longer switches a Powers axis to powers of ten.
inline constexpr size_t MaxPlainPowersLength = 8;

// The labels of the ascending ticks of a linear axis with decimal exponent d (LabelDecimals).
// Plain: the texts of TickLabelTexts. Powers: the same texts, unless one would be longer than
// MaxPlainPowersLength characters, read as zero for a tick that is not, or repeat its
// neighbour; then PowerTickLabels.
std::vector<TTickLabel> LinearTickLabels(const std::vector<double>& ticks, int32_t d,
                                         TTickLabelStyle style, TFormatSettings fs = FullStop);

// Every tick as mantissa×10 with its own exponent ("-1.5×10" and "−7"), each mantissa with the
// same number of decimals: the fewest that keep every label within a hundredth of the tick
// spacing of its tick and neighbours different. A tick within a millionth of the spacing of 0
// reads "0".
std::vector<TTickLabel> PowerTickLabels(const std::vector<double>& ticks,
                                        TFormatSettings fs = FullStop);

// The label of a tick v > 0 of a log axis. Log10: plain from 0.01 to below 10000 ("0.01",
// "0.5", "1000", "2000"), otherwise "10" with the exponent for a power ("10", "−3") and
// mantissa×10 for any other value ("2×10", "5"). Log2: plain from 0.125 to 1024, otherwise
// "2" with the exponent for a power and mantissa×10 like log10 for any other value. At most
// 15 significant digits; "" for v <= 0 or not finite.
TTickLabel LogTickLabel(double v, TAxisScale scale, TFormatSettings fs = FullStop);

}  // namespace pellmark
