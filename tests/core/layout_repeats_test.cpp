// Points coloured by their repeat and the repeat means drawn over them.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/chart/layout.h"
#include "core/chart/pack_cache.h"
#include "core/data/repeat_tests.h"
#include "core/panel/panel_rules.h"
#include "tests/core/layout_fixture.h"

namespace pellmark {
namespace {

using K = TDrawElementKind;

class RepeatsLayout : public test::LayoutFixture {
 protected:
  RepeatsLayout() {
    s.Width = 1000;
    s.FontName = "None";
    s.LowY = 0;
    s.HighY = 100;
    s.YStep = 10;
    s.ErrorBarType = TErrorBarType::ebNone;
  }

  // The value a symbol stands for, back from its y.
  double ValueOf(const TDrawElement& e) const {
    const TPlotFrame f = MakePlotFrame(s);
    return f.Hi - (e.Y1 - f.Margin) / f.Scale;
  }
};

// One column, repeats 1 (10, 11), 2 (50, 51, 52), 3 (90): every value tells its repeat.
const char* const ThreeRepeats = "A\n10\n11\n\n52\n50\n51\n\n90\n";

TEST_F(RepeatsLayout, PointsTakeTheirRepeatOnlyWhenAsked) {
  Draw(ThreeRepeats);
  for (const TDrawElement& e : OfKind(K::dkSymbol)) EXPECT_EQ(e.Repeat, -1);
  const size_t before = elements.Items.size();

  s.ColorBy = TColorBy::Repeat;
  Redraw();
  const std::vector<TDrawElement> symbols = OfKind(K::dkSymbol);
  ASSERT_EQ(symbols.size(), 6u);
  EXPECT_EQ(elements.Items.size(), before);  // the same places, only coloured otherwise
  for (const TDrawElement& e : symbols) {
    const double v = ValueOf(e);
    const int want = v < 30 ? 0 : v < 70 ? 1 : 2;
    EXPECT_EQ(e.Repeat, want) << "value " << v;
  }
}

TEST_F(RepeatsLayout, EqualValuesOfDifferentRepeatsKeepTheirRepeats) {
  // Equal values are packed side by side; each keeps its own repeat, first repeat first.
  s.ColorBy = TColorBy::Repeat;
  Draw("A\n40\n40\n\n40\n\n40\n40\n");
  std::map<int, int> perRepeat;
  for (const TDrawElement& e : OfKind(K::dkSymbol)) ++perRepeat[e.Repeat];
  EXPECT_EQ(perRepeat, (std::map<int, int>{{0, 2}, {1, 1}, {2, 2}}));
}

TEST_F(RepeatsLayout, OutliersOfABoxPlotKeepTheirRepeats) {
  // With only the outliers shown, the two far values of repeats 1 and 3 are the points.
  s.ColorBy = TColorBy::Repeat;
  s.ErrorBarType = TErrorBarType::ebBoxIQR;
  s.ShowAllPoints = false;
  Draw("A\n1\n50\n50\n\n50\n51\n\n50\n99\n");
  const std::vector<TDrawElement> symbols = OfKind(K::dkSymbol);
  ASSERT_EQ(symbols.size(), 2u);
  for (const TDrawElement& e : symbols) EXPECT_EQ(e.Repeat, ValueOf(e) < 25 ? 0 : 2);
}

TEST_F(RepeatsLayout, RepeatMeansOverThePointsApartFromEachOther) {
  s.ShowRepeatMeans = true;
  // Means 20, 21 and 80: the first two are closer than a mean's size and move apart sideways.
  Draw("A\tB\n19\t5\n21\t\n\t\n21\t\n\t\n80\t\n");
  const std::vector<TDrawElement> means = OfKind(K::dkRepeatMean);
  ASSERT_EQ(means.size(), 4u);  // three of A, one of B
  const double size = s.SubgroupStyles[0].Size;
  std::map<int, double> yOf;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(means[i].Index, 0);
    yOf[means[i].Repeat] = ValueOf(means[i]);
  }
  EXPECT_NEAR(yOf[0], 20, 1e-3);
  EXPECT_NEAR(yOf[1], 21, 1e-3);
  EXPECT_NEAR(yOf[2], 80, 1e-3);
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = i + 1; j < 3; ++j)
      EXPECT_GE(std::hypot(means[i].X1 - means[j].X1, means[i].Y1 - means[j].Y1), 2 * size - 1e-3);
  EXPECT_EQ(means[3].Index, 0);  // B: its own group, the first slot
  EXPECT_EQ(means[3].Repeat, 0);
  // Drawn after every point of their subgroup (A's four), before the next subgroup's.
  size_t symbolsBefore = 0;
  for (const TDrawElement& e : elements.Items) {
    if (e.Kind == K::dkRepeatMean) break;
    if (e.Kind == K::dkSymbol) ++symbolsBefore;
  }
  EXPECT_EQ(symbolsBefore, 4u);
}

TEST_F(RepeatsLayout, ManyRepeatsAndMeansOutsideTheRange) {
  // 1,000 repeats of one point: every mean is drawn, the colours cycle through the palette.
  s.ShowRepeatMeans = true;
  s.ColorBy = TColorBy::Repeat;
  std::string text = "A\n";
  for (int i = 0; i < 1000; ++i) text += std::to_string(i % 100) + "\n\n";
  Draw(text);
  EXPECT_EQ(OfKind(K::dkRepeatMean).size(), 1000u);
  EXPECT_EQ(OfKind(K::dkSymbol).size(), 1000u);
  // A mean beyond the range is left out like its points.
  s.HighY = 50;
  Redraw();
  for (const TDrawElement& e : OfKind(K::dkRepeatMean)) EXPECT_LE(ValueOf(e), 50 + 1e-3);
}

TEST(SymbolLook, StyleRepeatColourAndMean) {
  TPlotSettings s = WindowDefaultSettings();
  s.SubgroupStyles[1].FillColor = 0x80123456;
  TDrawElement e;
  e.Kind = K::dkSymbol;
  e.Index = 1;
  TSymbolLook look;
  ASSERT_TRUE(SymbolLookOf(e, s, look));
  EXPECT_EQ(look.Stroke, s.SubgroupStyles[1].Color);
  EXPECT_EQ(look.Fill, 0x80123456u);
  EXPECT_DOUBLE_EQ(look.Radius, s.SubgroupStyles[1].Size / 2.0);

  e.Repeat = 9;  // the palette has 8 colours: repeat 10 shares the second
  ASSERT_TRUE(SymbolLookOf(e, s, look));
  EXPECT_EQ(look.Stroke, RepeatColors[1]);
  EXPECT_EQ(look.Fill, (RepeatColors[1] & 0xFFFFFFu) | 0x80000000u);  // the fill's opacity kept
  s.SubgroupStyles[1].FillColor = 0;
  ASSERT_TRUE(SymbolLookOf(e, s, look));
  EXPECT_EQ(look.Fill, 0u);  // an open symbol stays open

  e.Kind = K::dkRepeatMean;
  ASSERT_TRUE(SymbolLookOf(e, s, look));
  EXPECT_DOUBLE_EQ(look.Radius, s.SubgroupStyles[1].Size);
  EXPECT_EQ(look.Fill, RepeatColors[1]);
  EXPECT_EQ(look.Stroke, RepeatMeanOutlineColor);

  e.Index = 6;  // no such style
  EXPECT_FALSE(SymbolLookOf(e, s, look));
  e.Kind = K::dkLine;
  e.Index = 0;
  EXPECT_FALSE(SymbolLookOf(e, s, look));
}

TEST(RepeatPalette, EightDistinctOpaqueColours) {
  for (int i = 0; i < RepeatColorCount; ++i) {
    EXPECT_EQ(RepeatColors[i] >> 24, 0xFFu);
    for (int j = i + 1; j < RepeatColorCount; ++j) EXPECT_NE(RepeatColors[i], RepeatColors[j]);
  }
  EXPECT_EQ(RepeatColor(8), RepeatColor(0));
  EXPECT_EQ(RepeatColor(-1), RepeatColor(0));
}

// Three groups of two kinds, three repeats each (means 10, 12, 14 against 20, 22, 25 and so
// on): a bracket over each of the three pairs of each kind.
std::string ThreeGroups() {
  std::string text = "A\tB\tA\tB\tA\tB\n";
  const double base[6] = {10, 40, 20, 41, 30, 60};
  for (int r = 0; r < 3; ++r) {
    if (r > 0) text += "\t\t\t\t\t\n";
    for (int row = 0; row < 2; ++row) {
      for (int c = 0; c < 6; ++c)
        text += (c ? "\t" : "") + std::to_string(base[c] + 2 * r + r * r * (c % 3) + row);
      text += "\n";
    }
  }
  return text;
}

TEST_F(RepeatsLayout, BracketsStackAboveTheShrunkenPlotArea) {
  s.FontName = "Arial";
  s.LowY = 0;
  s.HighY = 80;
  Draw(ThreeGroups());
  const std::vector<TDrawElement> plain = elements.Items;
  EXPECT_EQ(elements.PlotTop, s.Margin);

  s.ShowPValues = true;
  Redraw();
  const double band = elements.PlotTop - s.Margin;
  ASSERT_GT(band, 0);
  // The axis now starts below the band; the readout maps its top to the top of the range.
  const std::vector<TDrawElement> lines = OfKind(K::dkLine);
  ASSERT_FALSE(lines.empty());
  bool axisFound = false;
  for (const TDrawElement& e : lines)
    if (e.Index == AxisStyle && e.X1 == e.X2 && e.Y2 - e.Y1 > 100) {
      EXPECT_NEAR(e.Y1, s.Margin + band, 1e-3);
      axisFound = true;
    }
  EXPECT_TRUE(axisFound);
  EXPECT_NEAR(ValueAtPictureRow(s, elements.PlotTop, elements.PlotTop, elements.PlotBottom), 80,
              1e-9);

  // Six brackets, each three lines and a text, after everything else.
  std::vector<TDrawElement> texts;
  for (const TDrawElement& e : OfKind(K::dkText))
    if (e.Text.rfind("p ", 0) == 0) texts.push_back(e);
  ASSERT_EQ(texts.size(), 6u);
  // The first bracket: A of group 1 against A of group 2, Welch over their repeat means.
  const TRepeatComparisons tests = CompareRepeats(data, false, 100);
  EXPECT_EQ(texts[0].Text, FormatPValue(tests.Items[0].Welch.P));
  // Brackets of one level never overlap, texts included; all stand above the plot area.
  struct TBox {
    double L, R, T, B;
  };
  std::vector<TBox> boxes;
  for (const TDrawElement& t : texts) {
    const double w = measurer.TextWidth(s.FontName, s.FontSize * LabelFontFactor, t.Text);
    boxes.push_back({t.X1 - w, t.X1, t.Y1 - s.FontSize, t.Y1 + s.FontSize});
    EXPECT_LT(t.Y1, s.Margin + band);
    EXPECT_GT(t.Y1, s.Margin);
  }
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const bool apart = boxes[i].R <= boxes[j].L || boxes[j].R <= boxes[i].L ||
                         boxes[i].B <= boxes[j].T || boxes[j].B <= boxes[i].T;
      EXPECT_TRUE(apart) << i << " and " << j;
    }

  // Asterisks as the other choice; nothing at all without a label font.
  s.PValueLabel = TPValueLabel::Stars;
  Redraw();
  for (const TDrawElement& e : OfKind(K::dkText))
    if (e.X1 > 100) {
      EXPECT_TRUE(e.Text == "*" || e.Text == "**" || e.Text == "***" || e.Text == "ns") << e.Text;
    }
  s.FontName = "None";
  Redraw();
  EXPECT_EQ(elements.PlotTop, s.Margin);
  s.ShowPValues = false;
  s.FontName = "Arial";
  s.PValueLabel = TPValueLabel::PValue;
  Redraw();
  ASSERT_EQ(elements.Items.size(), plain.size());  // off: the chart of before
}

TEST_F(RepeatsLayout, BracketsWithoutRoomAreNamed) {
  s.FontName = "Arial";
  s.ShowPValues = true;
  Draw(ThreeGroups());
  EXPECT_EQ(elements.Notices.Find(TNoticeKind::BracketsLeftOut), nullptr);
  // A low chart keeps half its plot: some of the six brackets have no room and are named.
  s.Height = 240;
  Redraw();
  const TNotice* notice = elements.Notices.Find(TNoticeKind::BracketsLeftOut);
  ASSERT_NE(notice, nullptr);
  EXPECT_NE(notice->Text.find(" of 6 brackets with p-values not drawn"), std::string::npos)
      << notice->Text;
  EXPECT_GE(elements.PlotBottom - elements.PlotTop, (s.Height - 2.0 * s.Margin) / 2 - 1e-9);
}

TEST_F(RepeatsLayout, NoBracketWithoutATestResult) {
  // One repeat per subgroup: no test, no bracket, no band.
  s.FontName = "Arial";
  s.ShowPValues = true;
  Draw("A\tB\tA\tB\n1\t2\t3\t4\n2\t3\t4\t5\n");
  EXPECT_EQ(elements.PlotTop, s.Margin);
}

}  // namespace
}  // namespace pellmark
