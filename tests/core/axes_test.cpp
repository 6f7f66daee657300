// Log scales, powers-of-ten labels and the X axis of the numeric-X mode, through the layout and
// the panel's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/chart/layout.h"
#include "core/chart/log_axis.h"
#include "core/chart/pack_cache.h"
#include "core/files/session.h"
#include "core/files/svg.h"
#include "core/panel/panel_rules.h"
#include "core/panel/setting_table.h"
#include "core/panel/settings_by_name.h"
#include "tests/core/layout_fixture.h"

namespace pellmark {
namespace {

using K = TDrawElementKind;

// Lognormal-like values spanning 10^-3 .. 10^5 in two columns, one of them with a 0 and a -2.
constexpr const char* Decades =
    "A\tB\n0.002\t0.004\n0.03\t0.5\n0.7\t9\n12\t150\n300\t2500\n8000\t60000\n0\t-2\n";

class AxesTest : public test::LayoutFixture {
 protected:
  AxesTest() { s.Width = 1000; }

  // The X axis labels: tick labels centred on their tick.
  std::vector<TDrawElement> XLabels() const {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : Of(K::dkText, TickStyle))
      if (e.Align == TTextAlign::Middle) out.push_back(e);
    return out;
  }
  void LogRange(TAxisScale scale, double low, double high, double step) {
    s.YScale = scale;
    s.LowY = low;
    s.HighY = high;
    s.YStep = step;
  }
};

TEST_F(AxesTest, LogYTicksLabelsAndPlacesOnlyPositiveValues) {
  LogRange(TAxisScale::Log10, 0.001, 100000, 1);
  s.ErrorBarType = TErrorBarType::ebNone;
  s.ShowColumn = false;
  Draw(Decades);
  // Nine decades: labels plain from 0.01 to 1000, powers beyond, exponents with a real minus.
  std::vector<std::pair<std::string, std::string>> labels;
  for (const TDrawElement& e : Of(K::dkText, TickStyle)) labels.emplace_back(e.Text, e.Exponent);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"10", "\u22123"}, {"0.01", ""}, {"0.1", ""}, {"1", ""},  {"10", ""},
      {"100", ""},       {"1000", ""}, {"10", "4"}, {"10", "5"}};
  EXPECT_EQ(labels, expected);
  // The top label's raised exponent would leave the picture at the margin: the plot area
  // starts lower by whole units, its bottom where it was.
  const TPlotFrame f = MakePlotFrame(s);
  const double top = elements.PlotTop;
  EXPECT_GT(top, f.Margin);
  EXPECT_EQ(top, std::floor(top));
  EXPECT_NEAR(elements.PlotBottom, f.Margin + f.PlotHeight, 1e-3);
  const double size = static_cast<double>(s.FontSize) * LabelFontFactor;
  const double digits = measurer.DigitHeight(s.FontName, size);
  EXPECT_GE(top + digits / 2 - ExponentRise * size - ExponentSizeFactor * digits, 1.0);
  // Equal steps for equal ratios, bottom to top; eight minor ticks per decade, half as long.
  const double height = elements.PlotBottom - top;
  const auto ticks = Of(K::dkLine, TickStyle);
  ASSERT_EQ(ticks.size(), 9u + 8 * 8);
  for (int k = 0; k < 9; ++k)
    EXPECT_NEAR(ticks[static_cast<size_t>(k)].Y1, top + height * (1 - k / 8.0), 1e-3);
  EXPECT_NEAR(ticks[9].X2 - ticks[9].X1, s.TickLength / 2, 1e-6);
  // No zero line: the only horizontal axis line would be an X axis.
  for (const TDrawElement& e : Of(K::dkLine, AxisStyle)) EXPECT_EQ(e.X1, e.X2);
  // The 0 and the -2 have no place; the twelve others are all inside the plot.
  const auto symbols = [&] {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == K::dkSymbol) out.push_back(e);
    return out;
  }();
  EXPECT_EQ(symbols.size(), 12u);
  for (const TDrawElement& e : symbols) EXPECT_TRUE(f.IsInPlot(e.Y1)) << e.Y1;
  EXPECT_EQ(DrawingNotice(data, s, FullStop),
            "2 values of 0 or less cannot be shown on a log scale");
}

TEST_F(AxesTest, AClickReadsTheLogScale) {
  LogRange(TAxisScale::Log10, 0.01, 1000, 1);
  // Five decades between rows 100 and 600: one decade per 100 rows.
  EXPECT_NEAR(ValueAtPictureRow(s, 600, 100, 600), 0.01, 1e-12);
  EXPECT_NEAR(ValueAtPictureRow(s, 300, 100, 600), 10, 1e-9);
  EXPECT_NEAR(ValueAtPictureRow(s, 350, 100, 600), std::sqrt(10.0), 1e-9);
  EXPECT_NEAR(ValueAtPictureRow(s, 100, 100, 600), 1000, 1e-9);
}

TEST_F(AxesTest, LogColumnsRiseFromTheBottomAndErrorBarsAreCutThere) {
  LogRange(TAxisScale::Log10, 0.1, 1000, 1);
  s.ShowColumn = true;
  s.ErrorBarType = TErrorBarType::ebSDAll;
  // A: mean 5, SD 7.07 (the lower end below 0: cut); B: mean 100, SD 14.1.
  Draw("A\tB\n0\t90\n10\t110\n");
  const TPlotFrame f = MakePlotFrame(s);
  const double bottom = f.Margin + f.PlotHeight;
  const auto boxes = [&] {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == K::dkBox) out.push_back(e);
    return out;
  }();
  ASSERT_EQ(boxes.size(), 2u);
  for (const TDrawElement& b : boxes) EXPECT_FLOAT_EQ(b.Y1, static_cast<float>(bottom));
  // The arithmetic mean, drawn where it falls on the log scale.
  EXPECT_NEAR(boxes[0].Y2, f.ValueToY(5), 1e-3);
  EXPECT_NEAR(boxes[1].Y2, f.ValueToY(100), 1e-3);
  // The cut bar's stem ends at the bottom; its lower cap is not drawn.
  std::vector<TDrawElement> bars;
  for (const TDrawElement& e : elements.Items)
    if (e.Kind == K::dkErrorBar && e.X2 < boxes[1].X1) bars.push_back(e);
  ASSERT_EQ(bars.size(), 2u);  // A's upper cap and stem
  EXPECT_FLOAT_EQ(bars[1].Y1, static_cast<float>(bottom));
  EXPECT_EQ(DrawingNotice(data, s, FullStop),
            "1 value of 0 or less cannot be shown on a log scale; 1 error bar reaches 0 or less "
            "and is cut at the bottom of the log scale");
  // The layout's notices say the same, and no column counts as cut: they start at the bottom
  // by design.
  std::vector<std::string> texts = elements.Notices.Texts();
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "1 value of 0 or less cannot be shown on a log scale",
                       "1 error bar reaches 0 or less and is cut at the bottom of the log scale"}));
}

TEST_F(AxesTest, HostileLogInputGivesNoticesNotFaults) {
  struct TCase {
    const char* name;
    const char* input;
    double low, high, step;
    const char* notice;
  };
  const TCase cases[] = {
      {"every value 0 or less: an empty chart", "A\tB\n0\t-1\n-3\t0\n", 1, 10, 1,
       "4 values of 0 or less cannot be shown on a log scale"},
      {"1e-300 to 1e300", "A\tB\n1e-300\t1e300\n1\t2\n", 1e-300, 1e300, 1, ""},
      {"limits of 0 and below", "A\n1\n2\n", -5, 0, 1, ""},
      {"a step of NaN", "A\n1\n2\n", 1, 100, std::nan(""), ""},
  };
  for (TAxisScale scale : {TAxisScale::Log10, TAxisScale::Log2}) {
    for (const TCase& c : cases) {
      SCOPED_TRACE(c.name);
      LogRange(scale, c.low, c.high, c.step);
      Draw(c.input);
      EXPECT_EQ(DrawingNotice(data, s, FullStop), c.notice);
      const TPlotFrame f = MakePlotFrame(s);
      EXPECT_GT(f.Lo, 0);
      EXPECT_LT(f.Lo, f.Hi);
      EXPECT_LE(FrameTicks(f).size(), static_cast<size_t>(MaxTickCount));
      for (const TDrawElement& e : elements.Items) {
        EXPECT_TRUE(std::isfinite(e.X1) && std::isfinite(e.Y1) && std::isfinite(e.X2) &&
                    std::isfinite(e.Y2));
        if (e.Kind == K::dkSymbol) {
          EXPECT_TRUE(f.IsInPlot(e.Y1));
        }
      }
      std::ostringstream svg;
      WriteSvgDocument(data, s, svg, ctx);
      EXPECT_EQ(svg.str().find("nan"), std::string::npos);
    }
  }
}

TEST_F(AxesTest, PowersOfTenLabelsWithTheirExponentInTheLabelWidth) {
  s.LowY = 0;
  s.HighY = 5e9;
  s.YStep = 1e9;
  const int32_t plainWidth = LabelWidth(s, LabelDecimals(s), ctx);
  s.TickLabels = TTickLabelStyle::Powers;
  Draw("A\tB\n1.2e9\t3.1e9\n2.5e9\t4.2e9\n");
  std::vector<std::pair<std::string, std::string>> labels;
  for (const TDrawElement& e : Of(K::dkText, TickStyle)) labels.emplace_back(e.Text, e.Exponent);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"0", ""},          {"1\u00d710", "9"}, {"2\u00d710", "9"},
      {"3\u00d710", "9"}, {"4\u00d710", "9"}, {"5\u00d710", "9"}};
  EXPECT_EQ(labels, expected);
  // "5×10" is 4 characters and the exponent one at 0.7 of the size: (4 + 0.7) x half the size,
  // plus the gap, instead of the ten characters of "5000000000".
  const double size = LabelFontFactor * s.FontSize;
  EXPECT_EQ(LabelWidth(s, LabelDecimals(s), ctx),
            static_cast<int32_t>(std::nearbyint(4.7 * size / 2 + s.LabelGap)));
  EXPECT_LT(LabelWidth(s, LabelDecimals(s), ctx), plainWidth);
  // The SVG raises the exponent in a smaller tspan.
  std::ostringstream svg;
  WriteSvgDocument(data, s, svg, ctx);
  EXPECT_NE(svg.str().find("1\u00d710<tspan dy=\"-"), std::string::npos);
}

// WT and KO at six doses, each pair at one position.
constexpr const char* Doses =
    "WT\tKO\tWT\tKO\tWT\tKO\tWT\tKO\tWT\tKO\tWT\tKO\n"
    "X:0.1\tX:0.1\tX:1\tX:1\tX:10\tX:10\tX:100\tX:100\tX:1000\tX:1000\tX:10000\tX:10000\n"
    "1\t1\t2\t1\t5\t2\t8\t4\t9\t6\t9\t6\n"
    "1.2\t1.1\t2.2\t1.2\t5.5\t2.5\t8.5\t4.5\t9.5\t6.5\t9.5\t6.5\n";

TEST_F(AxesTest, LogXAxisLabelsEveryDoseAndDodgesSeriesAtOnePosition) {
  s.XAxis = true;
  s.XScale = TAxisScale::Log10;
  s.ShowColumn = false;
  s.ErrorBarType = TErrorBarType::ebMeanAll;
  Draw(Doses);
  ASSERT_TRUE(data.IsXMode());
  std::vector<std::string> labels;
  std::vector<float> labelX;
  for (const TDrawElement& e : XLabels()) {
    labels.push_back(e.Exponent.empty() ? e.Text : e.Text + "^" + e.Exponent);
    labelX.push_back(e.X1);
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"0.1", "1", "10", "100", "1000", "10^4"}));
  // Equal distances for equal ratios.
  for (size_t i = 2; i < labelX.size(); ++i)
    EXPECT_NEAR(labelX[i] - labelX[i - 1], labelX[1] - labelX[0], 1e-2);
  // The axis line lies at the bottom of the plot, which leaves room for the labels.
  const TPlotFrame f = MakePlotFrame(s, XAxisRoom(data, s));
  EXPECT_LT(f.PlotHeight, s.Height - 2.0 * s.Margin - s.TickLength);
  bool axisLine = false;
  for (const TDrawElement& e : Of(K::dkLine, AxisStyle))
    axisLine |= e.Y1 == e.Y2 && std::fabs(e.Y1 - (f.Margin + f.PlotHeight)) < 1e-3;
  EXPECT_TRUE(axisLine);
  // The mean marks of WT and KO at one dose stand side by side, WT first, on both sides of the
  // dose's tick, and never overlap.
  std::vector<TDrawElement> wt, ko;
  for (const TDrawElement& e : elements.Items)
    if (e.Kind == K::dkErrorBar) (e.Index == 0 ? wt : ko).push_back(e);
  ASSERT_EQ(wt.size(), 6u);
  ASSERT_EQ(ko.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_LE(wt[i].X2, ko[i].X1 + 1e-3) << i;
    EXPECT_NEAR((wt[i].X1 + ko[i].X2) / 2, labelX[i], 1e-2) << i;
  }
}

TEST_F(AxesTest, LinearXAxisLabelsTakeTheDigitsOfTheirStep) {
  s.XAxis = true;
  Draw(Doses);
  std::vector<std::string> labels;
  for (const TDrawElement& e : XLabels()) labels.push_back(e.Text);
  ASSERT_FALSE(labels.empty());
  EXPECT_EQ(labels.front(), "0");
  for (const std::string& text : labels) EXPECT_EQ(text.find('.'), std::string::npos) << text;
}

TEST_F(AxesTest, XAxisOffKeepsTheFigureOfOlderSessions) {
  // Without the axis the log X scale still places the positions, but nothing is dodged.
  s.XAxis = false;
  s.XScale = TAxisScale::Linear;
  Draw(Doses);
  EXPECT_TRUE(XLabels().empty());
  std::vector<float> mids;
  for (const TDrawElement& e : elements.Items)
    if (e.Kind == K::dkErrorBar && e.Y1 == e.Y2) mids.push_back((e.X1 + e.X2) / 2);
  ASSERT_GE(mids.size(), 2u);

  // X positions of 0 or less on a log X scale: left out and counted, and all of them: nothing
  // placed, no fault.
  s.XAxis = true;
  s.XScale = TAxisScale::Log10;
  Draw("A\tB\tC\nX:-1\tX:0\tX:10\n1\t2\t3\n");
  EXPECT_EQ(DrawingNotice(data, s, FullStop),
            "2 X positions of 0 or less cannot be shown on a log X scale");
  Draw("A\tB\nX:-1\tX:0\n1\t2\n");
  EXPECT_EQ(DrawingNotice(data, s, FullStop),
            "2 X positions of 0 or less cannot be shown on a log X scale");
  for (const TDrawElement& e : elements.Items)
    EXPECT_TRUE(std::isfinite(e.X1) && std::isfinite(e.X2)) << static_cast<int>(e.Kind);
}

TEST(PackCacheScale, LogAndLinearPackingsAreKeptApart) {
  TGroupDataSets data;
  data.ParseText("A\n0\n1\n10\n100\n");
  TPackCache cache;
  cache.Prepare(data, 1);
  TPackKey linear;
  linear.D2 = 100;
  linear.Hi = 100;
  linear.Scale = 7.6;
  linear.Margin = 20;
  TPackKey log = linear;
  log.YScale = TAxisScale::Log10;
  log.Lo = 1;
  log.PlotHeight = 760;
  EXPECT_EQ(cache.Pack(0, linear).size(), 4u);
  EXPECT_EQ(cache.Find(0, log), nullptr);
  // The 0 has no place on the log scale and is not packed.
  EXPECT_EQ(cache.Pack(0, log).size(), 3u);
  EXPECT_EQ(cache.PackCount(), 2);
}

// The panel: the rules the window and `pellmark render` share.
class AxesPanelTest : public ::testing::Test {
 protected:
  AxesPanelTest() {
    ctx.Measurer = &measurer;
    data.ParseText(Decades);
    m = BuildRenderModel(data, {}, ctx);
  }
  TPanelEnv Env() const { return {data, ctx}; }

  test::FakeMeasurer measurer;
  TLayoutContext ctx;
  TGroupDataSets data;
  TPanelModel m;
};

TEST_F(AxesPanelTest, ScaleChoosesDecadesAndTheButtonsWorkOnThem) {
  const int32_t width = m.Settings.Width;
  SetByName(m, {"YScale", "log10"}, Env());
  EXPECT_EQ(m.Settings.YScale, TAxisScale::Log10);
  EXPECT_EQ(m.Panel.LowY, "0.001");
  EXPECT_EQ(m.Panel.HighY, "100000");
  EXPECT_EQ(m.Panel.YStep, "1");
  // The width follows the label column, as for a font change.
  EXPECT_NE(m.Settings.Width, width);

  // "+": two decades per tick; "-" back to one; "-" at one does nothing.
  EXPECT_TRUE(Press(m, TButton::StepUp, Env()).Redraw);
  EXPECT_EQ(m.Panel.YStep, "2");
  EXPECT_TRUE(Press(m, TButton::StepDown, Env()).Redraw);
  EXPECT_EQ(m.Panel.YStep, "1");
  EXPECT_FALSE(Press(m, TButton::StepDown, Env()).Redraw);

  // "✷" after a typed range and a preset both return to the decades of the data.
  SetByName(m, {"HighY", "50"}, Env());
  Press(m, TButton::AutoRange, Env());
  EXPECT_EQ(m.Panel.HighY, "100000");
  Press(m, TButton::Ziru, Env());
  EXPECT_EQ(m.Panel.LowY, "0.001");
  EXPECT_EQ(m.Panel.HighY, "100000");

  // Back to linear: the linear automatic range.
  SetByName(m, {"YScale", "linear"}, Env());
  double low = 0, high = 0, step = 0;
  ASSERT_TRUE(AutoRange(data, low, high, step));
  EXPECT_EQ(m.Settings.LowY, low);
  EXPECT_EQ(m.Settings.HighY, high);
}

TEST_F(AxesPanelTest, LimitsOfZeroOrLessAreRepairedAndTheStatusLineSaysWhy) {
  SetByName(m, {"YScale", "log10"}, Env());
  const TSettingRow& low = *FindSetting("LowY");
  PutValue(low, m.Panel, std::string("0"));
  const TRuleResult r = ControlChanged(m, Env());
  EXPECT_EQ(r.Message,
            "A log scale has no place for 0 or less: the Y axis runs from 10000 to 100000");
  EXPECT_EQ(m.Settings.LowY, 10000);
  EXPECT_EQ(m.Panel.LowY, "10000");
  // A valid limit says nothing.
  PutValue(low, m.Panel, std::string("0.01"));
  EXPECT_EQ(ControlChanged(m, Env()).Message, "");
  EXPECT_EQ(m.Settings.LowY, 0.01);
}

TEST(AxesSession, FilesWithoutTheXAxisKeepTheirFigureNewOnesHaveIt) {
  // A session file written before the axis does not name it: no axis.
  TSession s = ReadSession(WriteSession(TSession{"A\n1\n", FullStop, DefaultPanel()}));
  EXPECT_TRUE(s.Panel.XAxis);
  std::string text = WriteSession(TSession{"A\n1\n", FullStop, DefaultPanel()});
  const size_t at = text.find("\"XAxis\": true,");
  ASSERT_NE(at, std::string::npos);
  text.erase(at, std::string("\"XAxis\": true,").size());
  EXPECT_FALSE(ReadSession(text).Panel.XAxis);
  // Every other new control reads its default when absent.
  EXPECT_EQ(ReadSession(text).Panel.YScaleItem, 0);
  EXPECT_EQ(ReadSession(text).Panel.TickLabelItem, 0);
}

}  // namespace
}  // namespace pellmark
