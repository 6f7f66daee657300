// Limits: numbers at the edge of double, settings that cannot be drawn, and texts beyond the
// parser's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/chart/axis.h"
#include "core/chart/labels.h"
#include "core/chart/layout.h"
#include "core/data/datasets.h"
#include "core/data/stats.h"
#include "core/files/svg.h"
#include "core/panel/panel.h"

namespace pellmark {
namespace {

// Each call parses into a newly constructed record, so no case sees values left over from another.
TGroupDataSets Parse(const std::string& text) {
  TGroupDataSets d;
  d.ParseText(text);
  return d;
}

// One column: the values one per row, repeats separated by an empty row.
std::string Column(const std::vector<std::vector<double>>& repeats) {
  // The header names the single column "A". Each value takes a row, and an empty line starts the
  // next repeat, so {{1, 5}, {9}} becomes "A\n1\n5\n\n9\n".
  std::string text = "A\n";
  char buf[40];
  for (size_t r = 0; r < repeats.size(); ++r) {
    if (r > 0) text += "\n";
    for (double v : repeats[r]) {
      // Seventeen significant digits are enough for every double to read back as the same value,
      // so even the largest double crosses the text round trip unchanged.
      std::snprintf(buf, sizeof buf, "%.17g\n", v);
      text += buf;
    }
  }
  return text;
}

// The largest finite double, written out so the tables can use it as a value.
constexpr double Max = 1.7976931348623157e308;

TEST(EdgeOfDouble, StatisticsStayFinite) {
  // A -1 in sdRepeats marks a case with a single repeat. Where the exact result, such as sqrt 2
  // times Max for -Max and Max, lies beyond the double range, the expected value is Max itself.
  const struct {
    const char* name;
    std::vector<std::vector<double>> repeats;
    double meanAll, sdAll, semAll, meanRepeats, sdRepeats, median, q1;
  } cases[] = {
      {"three times 1e308", {{1e308, 1e308, 1e308}}, 1e308, 0, 0, 1e308, -1, 1e308, 1e308},
      {"both signs", {{-1e308, 1e308}}, 0, 1.4142135623730951e308, 1e308, 0, -1, 0, -5e307},
      {"largest double twice", {{Max, Max}}, Max, 0, 0, Max, -1, Max, Max},
      {"spread beyond double", {{-Max}, {Max}}, 0, Max, Max, 0, Max, 0, -8.9884656743115785e307},
      {"repeats of 1e308",
       {{1e308, 1e308}, {-1e308, -1e308}, {1e308}},
       2e307,
       1.0954451150103323e308,
       4.8989794855663563e307,
       3.3333333333333332e307,
       1.1547005383792516e308,
       1e308,
       -1e308},
      // Ordinary values keep the sums' formula: 1, 5 | 9 of the worked example.
      {"ordinary", {{1, 5}, {9}}, 5, 4, 2.3094010767585029, 6, 4.2426406871192848, 5, 3},
  };
  // Worked check for "ordinary": the values 1, 5 and 9 have mean 5 and squared deviations 16 + 0 +
  // 16 = 32. That gives SD sqrt(32 / 2) = 4 and SEM 4 / sqrt 3. The repeat means 3 and 9 give mean
  // 6 and SD sqrt 18. The quartile falls halfway between 1 and 5, at 3.
  for (const auto& c : cases) {
    const TGroupDataSets d = Parse(Column(c.repeats));
    ASSERT_EQ(d.Subgroups.size(), 1u) << c.name;
    const TSubgroupDataSets& s = d.Subgroups[0];
    EXPECT_DOUBLE_EQ(s.MeanAll(), c.meanAll) << c.name;
    EXPECT_DOUBLE_EQ(s.SDAll(), c.sdAll) << c.name;
    EXPECT_DOUBLE_EQ(s.SEMAll(), c.semAll) << c.name;
    EXPECT_DOUBLE_EQ(s.MeanRepeats(), c.meanRepeats) << c.name;
    EXPECT_DOUBLE_EQ(s.SDRepeats(), c.sdRepeats) << c.name;
    const TDoubles sorted = s.SortedValues();
    EXPECT_DOUBLE_EQ(Percentile(sorted, 0.5), c.median) << c.name;
    EXPECT_DOUBLE_EQ(Percentile(sorted, 0.25), c.q1) << c.name;
  }
}

// Where a rounded-out end would pass the double range, the expected end is AxisLimit. Ordinary
// data still get round ends, for example -61.2 .. 42.88 becomes -80 .. 80 in steps of 40.
TEST(EdgeOfDouble, AutoRangeCoversAnyFiniteData) {
  const struct {
    const char* text;
    double low, high, step;
  } cases[] = {
      {"A\n1e308\n1e308\n", 5e307, 1.5e308, 5e307},
      {"A\tB\n-1e308\t1e308\n", -1.6e308, 1.6e308, 8e307},
      {"A\tB\n-1.7976931348623157e308\t1.7976931348623157e308\n", -AxisLimit, AxisLimit, 1e308},
      {"A\n1e308\n1.5e308\n", 0, AxisLimit, 5e307},
      {"A\n-1e308\n-1.5e308\n", -AxisLimit, 0, 5e307},
      {"A\tB\n0\t-4.9e-324\n", -1.6e-307, 0, 4e-308},
      {"A\n1e-9\n2e-9\n3e-9\n", 0, 4e-9, 8e-10},
      // Ordinary data keep their range: the sample's -61.2 .. 42.88.
      {"A\tB\n-61.2\t42.88\n", -80, 80, 40},
  };
  for (const auto& c : cases) {
    // The outputs start at 0 and are only trusted after AutoRange returns true.
    double low = 0, high = 0, step = 0;
    ASSERT_TRUE(AutoRange(Parse(c.text), low, high, step)) << c.text;
    EXPECT_DOUBLE_EQ(low, c.low) << c.text;
    EXPECT_DOUBLE_EQ(high, c.high) << c.text;
    EXPECT_DOUBLE_EQ(step, c.step) << c.text;
  }
  // The limit reads back from its "%g" text.
  double back = 0;
  // A limit written by FormatGeneral15 must parse back to the identical double, or a range stored
  // as text would drift off AxisLimit.
  ASSERT_TRUE(TryParseNumber(FormatGeneral15(AxisLimit), back));
  EXPECT_EQ(back, AxisLimit);
}

// Found by fuzzing: a step of 0 over a range beyond the double span became infinite.
TEST(EdgeOfDouble, RepairedStepStaysFinite) {
  // The expected step is a quarter of the span each time: 80 / 4 = 20 and 2e308 / 4 = 5e307. This
  // holds even though 2e308 itself does not fit in a double. A zero step of either sign is
  // repaired.
  EXPECT_EQ(RepairYStep(0, -1e308, 1e308), 5e307);
  EXPECT_EQ(RepairYStep(-0.0, -Max, Max), 8.9884656743115785e307);
  EXPECT_EQ(RepairYStep(0, 0, 80), 20);
}

TEST(EdgeOfDouble, NiceStepStaysFinite) {
  // At the top of the range the result stays at 1e308, a power of ten that still fits in a double.
  EXPECT_EQ(NiceStep(1.5e308, 1.3), 1e308);
  EXPECT_EQ(NiceStep(Max, 1), 1e308);
  EXPECT_DOUBLE_EQ(NiceStep(0, 1.3), 4e-308);  // the smallest normal double, rounded up
  EXPECT_EQ(NiceStep(45, 1.3), 60);
}

// "10000000000000000000" has 20 characters and stays plain, while 1e20 turns to E notation. A
// value a hair off 0, such as 1e-25 among steps of 1e-9, is written "0".
TEST(TickLabels, ScientificOnlyWhereThePlainRuleFails) {
  const struct {
    const char* name;
    std::vector<double> ticks;
    int32_t decimals;
    std::vector<std::string> labels;
  } cases[] = {
      {"plain whole numbers", {-80, -40, 0, 40, 80}, 1, {"-80", "-40", "0", "40", "80"}},
      {"plain decimals",
       {-0.9, -0.45, 0, 0.45, 0.9},
       -2,
       {"-0.90", "-0.45", "0.00", "0.45", "0.90"}},
      {"20 characters stay",
       {0, 5e18, 1e19},
       18,
       {"0", "5000000000000000000", "10000000000000000000"}},
      {"309 digits", {5e307, 1e308, 1.5e308}, 307, {"5E307", "1E308", "1.5E308"}},
      {"both signs",
       {-1.6e308, -8e307, 0, 8e307, 1.6e308},
       307,
       {"-1.6E308", "-8E307", "0", "8E307", "1.6E308"}},
      {"below 1e-7 all read 0", {0, 1e-9, 2e-9, 3e-9}, 0, {"0", "1E-9", "2E-9", "3E-9"}},
      {"a sum a hair off 0", {-2e-9, -1e-9, 1e-25, 1e-9}, 0, {"-2E-9", "-1E-9", "0", "1E-9"}},
      {"steps of 2.5", {0, 2.5e20, 5e20, 7.5e20}, 20, {"0", "2.5E20", "5E20", "7.5E20"}},
  };
  for (const auto& c : cases) EXPECT_EQ(TickLabelTexts(c.ticks, c.decimals), c.labels) << c.name;
  // The 20-character case switches only beyond it.
  EXPECT_EQ(TickLabelTexts({0, 1e20}, 20), (std::vector<std::string>{"0", "1E20"}));
  // With a comma as decimal separator, E texts without a fraction are unchanged, and a fraction
  // uses the comma, as in "1,5E30".
  EXPECT_EQ(TickLabelTexts({1e-9, 2e-9}, 0, TFormatSettings{','}),
            (std::vector<std::string>{"1E-9", "2E-9"}));
  EXPECT_EQ(TickLabelTexts({1.5e30, 3e30}, 30, TFormatSettings{','}),
            (std::vector<std::string>{"1,5E30", "3E30"}));
}

// Only the Y range, the height and the margin are set, which is what DrawingNotice needs to judge
// these cases.
TPlotSettings Range(double low, double high, double step) {
  TPlotSettings s;
  s.LowY = low;
  s.HighY = high;
  s.YStep = step;
  s.Height = 800;
  s.Margin = 20;
  return s;
}

TEST(DrawingNotice, NamesTheSettingNotDrawn) {
  const struct {
    double low, high, step;
    const char* notice;
  } cases[] = {
      {-80, 80, 40, ""},
      {-1e308, 1e308, 5e307, ""},
      {-80, 80, 0.001,
       "Tick step 0.001 not drawn: from -80 to 80 it would need more than 1000 ticks"},
      {-1e308, 1e308, 1,
       "Tick step 1 not drawn: from -1E308 to 1E308 it would need more than 1000 ticks"},
      {0, 1e17, 1e-300,
       "Tick step 1E-300 not drawn: from 0 to 1E17 it would need more than 1000 ticks"},
      {1e-306, 2e-306, 1e-307,
       "Y range 1E-306 to 2E-306 not drawn: its ends are too close together; -1 to 1 is shown"},
  };
  // An empty notice means the settings can be drawn. For example, -80 to 80 in steps of 0.001
  // would take 160,000 ticks, past the 1000 named in the notice.
  for (const auto& c : cases)
    EXPECT_EQ(DrawingNotice(Range(c.low, c.high, c.step), FullStop), c.notice)
        << c.low << " " << c.step;
}

TEST(DrawingNotice, RangeBeyondDoubleStillShowsThePoints) {
  const TGroupDataSets d = Parse("A\tB\n-1e308\t1e308\n-5e307\t5e307\n");
  TPlotSettings s = PanelDefaultSettings();
  s.LowY = -1.7e308;
  s.HighY = 1.7e308;
  s.YStep = 1e308;
  TDrawElements e;
  // The range 3.4e308 is wider than any double, yet the points must land on the 760-pixel plot in
  // proportion.
  DataToDrawElements(d, s, e, TLayoutContext{});
  std::vector<float> ys;
  for (const auto& el : e.Items)
    if (el.Kind == TDrawElementKind::dkSymbol) ys.push_back(el.Y1);
  // Plot from y 20 (1.7e308) to 780 (-1.7e308): the points spread over it in order.
  ASSERT_EQ(ys.size(), 4u);
  std::sort(ys.begin(), ys.end());
  // The point 1e308 lies (1.7 - 1) / 3.4 of the way down from the top, so its y is 20 + 0.2059 *
  // 760 = 176.47. Likewise 5e307 lands at 20 + (1.2 / 3.4) * 760 = 288.24.
  EXPECT_NEAR(ys[0], 176.47f, 0.01);
  EXPECT_NEAR(ys[1], 288.24f, 0.01);
  EXPECT_NEAR(ys[2], 511.76f, 0.01);
  EXPECT_NEAR(ys[3], 623.53f, 0.01);
}

TEST(DrawingNotice, XPositionsBeyondDoubleKeepTheirOrder) {
  // The "X:" row gives each column a numeric position, which switches the data into the X mode.
  const TGroupDataSets d = Parse("Day\tDay\tDay\nX: -1e308\tX: 0\tX: 1e308\n1\t2\t3\n4\t5\t6\n");
  ASSERT_TRUE(d.IsXMode());
  TDrawElements e;
  DataToDrawElements(d, PanelDefaultSettings(), e, TLayoutContext{});
  std::vector<float> xs;
  // Both rows of a column share one X, so only changes of X are kept, leaving one entry per
  // column.
  for (const auto& el : e.Items)
    if (el.Kind == TDrawElementKind::dkSymbol && (xs.empty() || xs.back() != el.X1))
      xs.push_back(el.X1);
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_LT(xs[0], xs[1]);
  // Equal spacing shows that the span from -1e308 to 1e308 was measured without overflowing.
  EXPECT_FLOAT_EQ(xs[1] - xs[0], xs[2] - xs[1]);
}

TEST(SvgSizes, BoxWithReversedCornersHasAPositiveWidth) {
  TDrawElements e;
  // The corners come as 50,30 and 20,10. The SVG rect must start at the smaller x and y, with
  // width 50 - 20 = 30 and height 30 - 10 = 20.
  e.AddBox(0, 50, 30, 20, 10);
  std::ostringstream out;
  TPlotSettings s;
  WriteSvgElements(e, 1, s, out);
  EXPECT_NE(out.str().find("<rect x=\"20\" y=\"10\" width=\"30\" height=\"20\""), std::string::npos)
      << out.str();
}

TEST(ParserLimits, RefusalLeavesTheRecordAsItWas) {
  TGroupDataSets d = Parse("A\tB\n1\t2\n");
  std::string wide;
  // The loop runs MaxDataColumns + 1 times, so the row holds one number too many.
  for (int i = 0; i <= MaxDataColumns; ++i) wide += i ? "\t1" : "1";
  try {
    d.ParseText(wide);
    FAIL() << "a row of 65,537 numbers was taken";
  } catch (const TDataLimitError& e) {
    EXPECT_STREQ(e.what(), "the data has more than 65536 columns with numbers");
  }
  // The refused parse threw before replacing anything, so the earlier columns A and B remain.
  ASSERT_EQ(d.Subgroups.size(), 2u);
  EXPECT_EQ(d.Subgroups[1].Name, "B");

  // One column fewer is taken; so is any number of empty cells around it.
  wide.erase(0, 2);
  // The million TABs before and after are empty cells and add no columns.
  d.ParseText(std::string(1000000, '\t') + "\n" + wide + "\n" + std::string(1000000, '\t'));
  EXPECT_EQ(d.Subgroups.size(), static_cast<size_t>(MaxDataColumns));

  // 2^28 TABs are 2^28 + 1 cells.
  try {
    d.ParseText(std::string(static_cast<size_t>(MaxDataCells), '\t'));
    FAIL() << "2^28 + 1 cells were taken";
  } catch (const TDataLimitError& e) {
    EXPECT_STREQ(e.what(), "the data has more than 268435456 cells");
  }
  // The record still holds the columns from the last parse that succeeded.
  EXPECT_EQ(d.Subgroups.size(), static_cast<size_t>(MaxDataColumns));
}

TEST(ParserLimits, EmptyColumnsBetweenNumbersSeparateGroups) {
  // Columns far apart behave like neighbours with empty columns between them.
  const std::string gap(100000, '\t');
  // The 100,000 TABs act as one break between groups, so three numeric columns form groups {0, 1}
  // and {2}.
  const TGroupDataSets d = Parse("1\t2" + gap + "3\n4\t5" + gap + "6\n");
  EXPECT_EQ(d.Groups, (std::vector<std::vector<int32_t>>{{0, 1}, {2}}));
  EXPECT_EQ(d.SlotCount, 2);
}

}  // namespace
}  // namespace pellmark
