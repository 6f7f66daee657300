#pragma once
// Number formatting shared by the summary, the edits, the tick labels and the SVG writer.
// The decimal separator is never global state: every caller passes the record it wants.
#include <cstdint>
#include <string>

namespace pellmark {

struct TFormatSettings {
  char DecimalSeparator = '.';  // '.' or ','
};

// The SVG and every machine-readable output always use a full stop.
inline constexpr TFormatSettings FullStop{'.'};

// "%d": a decimal integer without padding; AppendInt appends it.
std::string FormatInt(int64_t v);
void AppendInt(std::string& s, long long v);

// The general form with at most 15 significant digits, as the edits and the status line show
// numbers (not printf's "%g", which keeps 6 digits and writes "1e-06"): fixed notation without
// trailing zeros when |v| (rounded to 15 digits) is at least 0.00001 and has at most 15 digits
// before the separator; otherwise scientific, written like 1.5E-6 or 1E20.
std::string FormatGeneral15(double v, TFormatSettings fs = FullStop);

// "%W.Pf": fixed notation with exactly P decimals, right-aligned in at least W characters.
std::string FormatFixed(double v, int decimals, int width = 0, TFormatSettings fs = FullStop);

// Appends v in the form of the vector files (SVG, PDF): fixed notation rounded to at most three
// decimals, halves away from zero, without trailing zeros and never "-0"; "0" for a value
// that is not finite.
void AppendFixed3(std::string& s, double v);

// "%5.3f" as the summary prints it.
inline std::string Format53(double v, TFormatSettings fs) { return FormatFixed(v, 3, 5, fs); }

}  // namespace pellmark
