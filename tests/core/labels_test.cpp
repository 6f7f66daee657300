/*
 * Tests the helpers that place and size the value axis labels. They cover the exponent of a
 * value's lowest significant digit, the decimal count that range and step give together, and the
 * label texts of a whole axis. They also check the label column's width, measured through a fake
 * measurer, and a chart's default width. LabelDecimals feeds both TickLabelText and LabelWidth, as
 * it does in the drawing.
 */
#include "core/chart/labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/chart/axis.h"
#include "tests/core/fake_measurer.h"

namespace pellmark {
namespace {

using test::FakeMeasurer;

TEST(LowestDigitExponent, ExponentOfTheLastSignificantDigit) {
  const struct {
    double x;
    int32_t e;
  } cases[] = {
      {40, 1},    {80, 1},    {-80, 1},   {25, 1},       {5, 0},    {2.5, -1}, {12.5, -1},
      {0.25, -2}, {0.05, -2}, {0.45, -2}, {0, 0},        {1e-8, 0}, {1000, 3}, {0.001, -3},
      {-0.9, -1}, {1e20, 20}, {123, 2},   {1.0 / 3, -7},  // digits below 1e-7 do not count
  };
  // The exponent is that of the last nonzero digit: 2.5 gives -1, 1000 gives 3, and zero and 1e-8
  // both give 0.
  for (const auto& c : cases) EXPECT_EQ(LowestDigitExponent(c.x), c.e) << c.x;
}

// The result is the smallest exponent among low, high and step: 0, 100 and 2.5 give 0, 2 and -1,
// so -1.
TEST(LabelDecimals, SmallestOfRangeAndStep) {
  TPlotSettings s;
  s.LowY = -80, s.HighY = 80, s.YStep = 40;
  EXPECT_EQ(LabelDecimals(s), 1);
  s.LowY = -0.9, s.HighY = 0.9, s.YStep = 0.45;
  EXPECT_EQ(LabelDecimals(s), -2);
  s.LowY = 0, s.HighY = 100, s.YStep = 2.5;
  EXPECT_EQ(LabelDecimals(s), -1);
}

// The label texts of a whole axis, walked as the drawing walks it.
std::vector<std::string> AxisLabels(double lo, double hi, double step, TFormatSettings fs) {
  TPlotSettings s;
  s.LowY = lo, s.HighY = hi, s.YStep = step;
  std::vector<std::string> texts;
  // The walk keeps a tick up to a millionth of a step above hi, so a top tick that repeated adding
  // overshoots slightly is still labelled.
  for (double t : TickValues(lo, hi, step, [&](double v) { return v <= hi + step * 1e-6; }))
    texts.push_back(TickLabelText(t, LabelDecimals(s), fs));
  return texts;
}

TEST(TickLabelText, WholeAxes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(AxisLabels(-80, 80, 40, FullStop), (V{"-80", "-40", "0", "40", "80"}));
  EXPECT_EQ(AxisLabels(-0.9, 0.9, 0.45, FullStop), (V{"-0.90", "-0.45", "0.00", "0.45", "0.90"}));
  EXPECT_EQ(AxisLabels(-0.9, 0.9, 0.45, TFormatSettings{','}),
            (V{"-0,90", "-0,45", "0,00", "0,45", "0,90"}));
  // The walk reaches zero as -2.8e-17; its label must not read "-0.0".
  EXPECT_EQ(AxisLabels(-0.3, 0.3, 0.1, FullStop),
            (V{"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2", "0.3"}));
}

TEST(TickLabelText, SingleValues) {
  const struct {
    double v;
    int32_t d;
    const char* text;
  } cases[] = {
      {40, 1, "40"},         {-80, 0, "-80"},
      {2.7, 0, "2"},         {-2.7, 0, "-2"},
      {-0.5, 0, "0"},        {0.5, -2, "0.50"},
      {-0.25, -2, "-0.25"},  {-0.004, -2, "0.00"},
      {-0.006, -2, "-0.01"}, {1e20, 0, "100000000000000000000"},
  };
  // As the cases show, a negative d gives that many decimals with rounding, a d of 0 or more cuts
  // 2.7 to "2", and a value that comes out as zero loses its minus sign.
  for (const auto& c : cases) EXPECT_EQ(TickLabelText(c.v, c.d), c.text) << c.v << ", " << c.d;
}

class LabelWidthTest : public ::testing::Test {
 protected:
  LabelWidthTest() {
    // Five ticks whose widest label, "-80", has three characters.
    s.LowY = -80, s.HighY = 80, s.YStep = 40;
    s.FontName = "Helvetica";
    s.FontSize = 19;
    s.LabelGap = 12;
    ctx.Measurer = &measurer;
  }
  // Decimals are taken again from s on each call, so a test can change s between calls.
  int32_t Width() { return LabelWidth(s, LabelDecimals(s), ctx); }

  TPlotSettings s;
  FakeMeasurer measurer;
  TLayoutContext ctx;
};

TEST_F(LabelWidthTest, WidestLabelPlusGapRoundedHalfToEven) {
  // Measured at the drawn size, twice FontSize, whatever the screen scale.
  EXPECT_EQ(Width(), 69);  // "-80": 3 x 19 + 12
  // One measurement per tick label, -80 through 80.
  EXPECT_EQ(measurer.Calls, 5);
  EXPECT_EQ(measurer.LastFamily, "Helvetica");
  EXPECT_EQ(measurer.LastPixelSize, 38);

  // The screen scale changes neither the width nor the measured pixel size.
  ctx.ScreenScale = 1.5;
  EXPECT_EQ(Width(), 69);
  EXPECT_EQ(measurer.LastPixelSize, 38);

  s.FontSize = 6.25f;  // "-80": 3 x 6.25 + 12 = 30.75
  EXPECT_EQ(Width(), 31);
  s.FontSize = 6.5f;  // 3 x 6.5 + 12 = 31.5, half to even
  EXPECT_EQ(Width(), 32);
}

TEST_F(LabelWidthTest, NothingMeasuredGivesZero) {
  const struct {
    const char* why;
    double low, high, step;
    const char* font;
  } cases[] = {
      {"labels off", -80, 80, 40, "None"},
      {"no font", -80, 80, 40, ""},
      {"reversed range", 80, -80, 40, "Arial"},
      {"step far too small", -80, 80, 1e-300, "Arial"},
      {"step lost in the value", 1e17, 1e17 + 64, 1, "Arial"},
      {"zero step", -80, 80, 0, "Arial"},
  };
  // Each case must give 0 before anything is measured, which Calls staying at 0 confirms.
  for (const auto& c : cases) {
    s.LowY = c.low, s.HighY = c.high, s.YStep = c.step;
    s.FontName = c.font;
    measurer.Calls = 0;
    EXPECT_EQ(Width(), 0) << c.why;
    EXPECT_EQ(measurer.Calls, 0) << c.why;
  }
  s.LowY = -80, s.HighY = 80, s.YStep = 40;
  // A missing measurer gives 0, and so does a measurer constructed with 0.
  ctx.Measurer = nullptr;
  EXPECT_EQ(Width(), 0);
  FakeMeasurer empty(0);
  ctx.Measurer = &empty;
  EXPECT_EQ(Width(), 0);
}

TEST_F(LabelWidthTest, TopTickAHairAboveTheRangeIsMeasured) {
  s.LowY = 0, s.HighY = 0.3, s.YStep = 0.1;  // 0.1 + 0.1 + 0.1 > 0.3
  Width();
  // Four calls: the ticks 0, 0.1, 0.2 and the one just above 0.3.
  EXPECT_EQ(measurer.Calls, 4);
}

TEST(DefaultWidth, RoomPerVisibleSubgroupPlusLabels) {
  TGroupDataSets data;
  data.ParseText("A\tB\tA\tB\n1\t2\t3\t4");
  ASSERT_EQ(data.Groups.size(), 2u);
  ASSERT_EQ(data.SlotCount, 2);

  TPlotSettings s = WindowDefaultSettings();
  FakeMeasurer measurer(40);  // label width 40 + 12 = 52
  TLayoutContext ctx;
  ctx.Measurer = &measurer;
  int32_t allowance = -1;
  EXPECT_EQ(DefaultWidth(s, data, ctx, allowance), 550);
  EXPECT_EQ(allowance, 50);

  s.SubgroupStyles[1].Hidden = true;
  // Hiding the second style takes 160 off the 550 across the two groups, while the 50 of label
  // allowance and the 60 stay.
  EXPECT_EQ(DefaultWidth(s, data, ctx, allowance), 2 * (80 + 60) + 50 + 60);

  s.FontName = "none";
  // With the font set to "none" the allowance drops to 0 and the labels add nothing.
  EXPECT_EQ(DefaultWidth(s, data, ctx, allowance), 2 * (80 + 60) + 60);
  EXPECT_EQ(allowance, 0);

  TGroupDataSets empty;
  // With no data only the fixed 60 is left.
  EXPECT_EQ(DefaultWidth(s, empty, ctx, allowance), 60);
}

}  // namespace
}  // namespace pellmark
