#include "core/chart/tick_labels.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "core/chart/labels.h"

namespace pellmark {

// Found by argument-dependent lookup, so it lives beside TTickLabel.
void PrintTo(const TTickLabel& l, std::ostream* os) {
  *os << '"' << l.Text << (l.Exponent.empty() ? "" : "^" + l.Exponent) << '"';
}

namespace {

using TLabels = std::vector<TTickLabel>;

// Readable expectations: "1.5×10^9" stands for Text "1.5×10" with Exponent "9".
TLabels L(std::initializer_list<std::string> texts) {
  TLabels labels;
  for (const std::string& t : texts) {
    const size_t caret = t.find('^');
    if (caret == std::string::npos)
      labels.push_back({t, ""});
    else
      labels.push_back({t.substr(0, caret), t.substr(caret + 1)});
  }
  return labels;
}

// Ticks as the axis walks them: from first, each the previous plus step.
std::vector<double> Walk(double first, double step, int count) {
  std::vector<double> t;
  for (double v = first; count-- > 0; v += step) t.push_back(v);
  return t;
}

TEST(TickLabelsTest, PlainStyleIsTheLabelsAsTyped) {
  const struct {
    std::vector<double> Ticks;
    int32_t D;
  } cases[] = {{{-80, -40, 0, 40, 80}, 1},
               {Walk(-0.9, 0.45, 5), -2},
               {{0, 1e9, 2e9, 3e9}, 9},
               {{1e300, 2e300}, 300}};
  for (const auto& c : cases) {
    TLabels expected;
    for (const std::string& t : TickLabelTexts(c.Ticks, c.D, TFormatSettings{','}))
      expected.push_back({t, ""});
    EXPECT_EQ(LinearTickLabels(c.Ticks, c.D, TTickLabelStyle::Plain, TFormatSettings{','}),
              expected);
  }
}

TEST(TickLabelsTest, PowersOfTenWhereNeeded) {
  const std::string m = "\u2212";  // the minus sign of exponents
  struct TCase {
    const char* Name;
    std::vector<double> Ticks;
    int32_t D;
    TLabels Expected;
  };
  const TCase cases[] = {
      // Short labels stay as they are.
      {"short", {-80, -40, 0, 40, 80}, 1, L({"-80", "-40", "0", "40", "80"})},
      {"eight characters", {10000000, 20000000}, 7, L({"10000000", "20000000"})},
      {"small but short", Walk(-0.0001, 0.00005, 5), -5,
       L({"-0.00010", "-0.00005", "0.00000", "0.00005", "0.00010"})},
      // Longer than 8 characters.
      {"nine characters", {100000000, 200000000}, 8, L({"1×10^8", "2×10^8"})},
      {"billions",
       {0, 1e9, 2e9, 3e9, 4e9, 5e9},
       9,
       L({"0", "1×10^9", "2×10^9", "3×10^9", "4×10^9", "5×10^9"})},
      // The same decimals on every label, whatever each needs.
      {"half steps", {0, 5e8, 1e9, 1.5e9}, 8, L({"0", "5.0×10^8", "1.0×10^9", "1.5×10^9"})},
      {"1.2e9", {1e9, 1.2e9, 1.4e9}, 8, L({"1.0×10^9", "1.2×10^9", "1.4×10^9"})},
      {"negative",
       {-4e9, -2e9, 0, 2e9, 4e9},
       9,
       L({"-4×10^9", "-2×10^9", "0", "2×10^9", "4×10^9"})},
      // Plain labels that lose all digits (decimals are counted only down to 1e-7).
      {"nanos",
       {0, 1e-9, 2e-9, 3e-9},
       0,
       L({"0", "1×10^" + m + "9", "2×10^" + m + "9", "3×10^" + m + "9"})},
      {"ten millionths", Walk(0, 1e-7, 3), -7, L({"0", "1×10^" + m + "7", "2×10^" + m + "7"})},
      // Repeated addition leaves the middle tick a hair from 0: it reads "0".
      {"near zero", Walk(-3e-9, 1e-9, 7), 0,
       L({"-3×10^" + m + "9", "-2×10^" + m + "9", "-1×10^" + m + "9", "0", "1×10^" + m + "9",
          "2×10^" + m + "9", "3×10^" + m + "9"})},
      {"repeated plain label", {1.1, 1.2}, 0, L({"1.1×10^0", "1.2×10^0"})},
      {"near the double limit", {-1.6e308, 0, 1.6e308}, 308, L({"-1.6×10^308", "0", "1.6×10^308"})},
      {"one tick", {2.5e12}, 11, L({"2.5×10^12"})},
      {"no ticks", {}, 0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(LinearTickLabels(c.Ticks, c.D, TTickLabelStyle::Powers), c.Expected);
  }
  // The decimal separator of the user; the exponent's minus is U+2212 (E2 88 92).
  EXPECT_EQ(LinearTickLabels({1.5e9, 2e9, 2.5e9}, 8, TTickLabelStyle::Powers, TFormatSettings{','}),
            L({"1,5×10^9", "2,0×10^9", "2,5×10^9"}));
  EXPECT_EQ(PowerTickLabels({1e-9})[0].Exponent,
            "\xE2\x88\x92"
            "9");
}

TEST(TickLabelsTest, LogAxisLabels) {
  const std::string m = "\u2212";
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    TAxisScale Scale;
    double V;
    std::string Expected;
  };
  const TCase cases[] = {
      {TAxisScale::Log10, 0.01, "0.01"},
      {TAxisScale::Log10, 0.1, "0.1"},
      {TAxisScale::Log10, 1, "1"},
      {TAxisScale::Log10, 1000, "1000"},
      {TAxisScale::Log10, 0.001, "10^" + m + "3"},
      {TAxisScale::Log10, 1e4, "10^4"},
      {TAxisScale::Log10, 1e-300, "10^" + m + "300"},
      {TAxisScale::Log10, 1e308, "10^308"},
      {TAxisScale::Log10, 1e-323, "10^" + m + "323"},
      // Labelled minor ticks, made as 2..9 times a power (3 * 1e-5 is not exactly 3e-5).
      {TAxisScale::Log10, 3 * 1e-5, "3×10^" + m + "5"},
      {TAxisScale::Log10, 5 * 1000.0, "5000"},
      {TAxisScale::Log10, 5 * 0.01, "0.05"},
      {TAxisScale::Log10, 5 * 0.001, "5×10^" + m + "3"},
      {TAxisScale::Log10, 2.5e7, "2.5×10^7"},
      {TAxisScale::Log2, 0.125, "0.125"},
      {TAxisScale::Log2, 1024, "1024"},
      {TAxisScale::Log2, 2048, "2^11"},
      {TAxisScale::Log2, 0.0625, "2^" + m + "4"},
      {TAxisScale::Log2, std::numeric_limits<double>::denorm_min(), "2^" + m + "1074"},
      {TAxisScale::Log2, 3, "3"},
      {TAxisScale::Log2, 3000, "3×10^3"},
      // No place on a log axis: no label.
      {TAxisScale::Log10, 0, ""},
      {TAxisScale::Log10, -1, ""},
      {TAxisScale::Log2, inf, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.V);
    EXPECT_EQ(LogTickLabel(c.V, c.Scale), L({c.Expected})[0]);
  }
  EXPECT_EQ(LogTickLabel(0.01, TAxisScale::Log10, TFormatSettings{','}), L({"0,01"})[0]);
  EXPECT_EQ(LogTickLabel(2.5e-5, TAxisScale::Log10, TFormatSettings{','}),
            L({"2,5×10^" + m + "5"})[0]);
}

}  // namespace
}  // namespace pellmark
