// The texts that explain a figure: names under the slots, group captions, the legend and the
// axis titles, as the layout places them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/chart/annotations.h"
#include "core/chart/layout.h"
#include "tests/core/layout_fixture.h"

namespace pellmark {
namespace {

using K = TDrawElementKind;

// Labels at 20 pixels: every code point 10 wide, lines 24 high (the measurer's default).
class LayoutTexts : public test::LayoutFixture {
 protected:
  LayoutTexts() {
    s.Width = 1000;
    s.Height = 800;
    s.FontName = "Helvetica";
    s.FontSize = 10;
    s.LowY = 0, s.HighY = 10, s.YStep = 5;
    s.GroupGap = 0.3f;
    s.ShowMidlines = true;  // the slots' middles, for checking where names stand
  }

  std::vector<double> Midlines() const {
    std::vector<double> xs;
    for (const TDrawElement& e : Of(K::dkLine, GridStyle))
      if (e.X1 == e.X2) xs.push_back(e.X1);
    return xs;
  }
  double Width(const std::string& text) const { return measurer.TextWidth("", 20, text); }
  // The horizontal extent of a level text element.
  std::pair<double, double> Extent(const TDrawElement& e) const {
    const double w = Width(e.Text);
    if (e.Align == TTextAlign::Start) return {e.X1, e.X1 + w};
    if (e.Align == TTextAlign::End) return {e.X1 - w, e.X1};
    return {e.X1 - w / 2, e.X1 + w / 2};
  }
};

constexpr double Lh = 24;
constexpr double BlockGapUnits = 0.25;  // between names and a caption's line, in lines
constexpr const char* Named = "Control\tTreated\n1\t2\n3\t4\n";
constexpr const char* TwoLevels =
    "Nucleus\tCentrosome\tNucleus\tCentrosome\n1\t2\t3\t4\n5\t6\t7\t8\n";

bool SameElements(const TDrawElements& a, const TDrawElements& b) {
  if (a.Items.size() != b.Items.size() || a.Width != b.Width) return false;
  for (size_t i = 0; i < a.Items.size(); ++i) {
    const TDrawElement &x = a.Items[i], &y = b.Items[i];
    if (x.Kind != y.Kind || x.Index != y.Index || x.Text != y.Text || x.X1 != y.X1 ||
        x.Y1 != y.Y1 || x.X2 != y.X2 || x.Y2 != y.Y2 || x.Align != y.Align || x.Angle != y.Angle)
      return false;
  }
  return true;
}

TEST_F(LayoutTexts, OffEmptyOrWithoutFontTheChartIsAsBefore) {
  Draw(TwoLevels);
  const TDrawElements before = elements;
  EXPECT_EQ(elements.Width, 1000);
  EXPECT_EQ(elements.PlotBottom, 780);

  // Blank titles and captions say nothing.
  s.YTitle = "  ";
  s.GroupCaptions = " | ";
  Redraw();
  EXPECT_TRUE(SameElements(before, elements));

  // "None" draws no text and takes no room for any.
  s.FontName = "None";
  Redraw();
  const TDrawElements noLabels = elements;
  s.ShowNames = true;
  s.GroupCaptions = "Vehicle|Drug";
  s.Legend = TLegendPlace::Right;
  s.YTitle = "Length (\xC2\xB5m)";
  s.XTitle = "Time (h)";
  Redraw();
  EXPECT_TRUE(SameElements(noLabels, elements));
}

TEST_F(LayoutTexts, NamesStandUnderTheirSlotsAndTheirRoomComesFromThePlot) {
  s.ShowNames = true;
  Draw(Named);
  const auto names = Of(K::dkText, NameStyle);
  const auto mids = Midlines();
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(mids.size(), 2u);
  EXPECT_EQ(names[0].Text, "Control");
  EXPECT_EQ(names[1].Text, "Treated");
  // Clear of the lowest tick label (half a line under the plot) by half the label gap.
  const double bottom = 800 - 20 - (Lh / 2 + s.LabelGap / 2 + Lh);
  EXPECT_NEAR(elements.PlotBottom, bottom, 1e-3);
  EXPECT_NEAR(Of(K::dkLine, AxisStyle)[0].Y2, bottom, 1e-3);
  for (size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(names[k].X1, static_cast<float>(mids[k]));
    EXPECT_NEAR(names[k].Y1, bottom + Lh / 2 + s.LabelGap / 2 + Lh / 2, 1e-3);
    EXPECT_EQ(names[k].Align, TTextAlign::Middle);
    EXPECT_EQ(names[k].Angle, 0);
  }
  // The lowest tick sits on the smaller plot's bottom.
  EXPECT_NEAR(Of(K::dkText, TickStyle).front().Y1, bottom, 1e-3);
}

TEST_F(LayoutTexts, NamesWrapAtBlanksAndNeverMeet) {
  s.ShowNames = true;
  s.Width = 500;
  Draw(
      "Wild type control cells\tKnock down of gene A in the same cells, forty\tC\n"
      "1\t2\t3\n2\t3\t4\n");
  const auto names = Of(K::dkText, NameStyle);
  const auto mids = Midlines();
  ASSERT_EQ(mids.size(), 3u);
  const double pitch = mids[1] - mids[0];
  std::vector<std::vector<TDrawElement>> bySlot(3);
  for (const TDrawElement& e : names) {
    EXPECT_EQ(e.Angle, 0);
    const size_t slot =
        static_cast<size_t>(std::find(mids.begin(), mids.end(), e.X1) - mids.begin());
    ASSERT_LT(slot, 3u) << e.Text;
    bySlot[slot].push_back(e);
    // Every line fits the room between its neighbours, less half an em.
    EXPECT_LE(Width(e.Text), pitch - 10 + 1e-9) << e.Text;
  }
  ASSERT_EQ(bySlot[0].size(), 3u);
  EXPECT_EQ(bySlot[0][1].Text, "control");
  EXPECT_EQ(bySlot[1].size(), 3u);  // three lines at most: the rest is cut off
  EXPECT_EQ(bySlot[1].back().Text.substr(bySlot[1].back().Text.size() - 3), "\u2026");
  EXPECT_EQ(bySlot[2].size(), 1u);
  // Lines one under the other, from the same top.
  EXPECT_NEAR(bySlot[1][1].Y1 - bySlot[1][0].Y1, Lh, 1e-3);
  EXPECT_EQ(bySlot[0][0].Y1, bySlot[1][0].Y1);
  EXPECT_NEAR(elements.PlotBottom, 800 - 20 - (Lh / 2 + s.LabelGap / 2 + 3 * Lh), 1e-3);
}

TEST_F(LayoutTexts, AWordTooWideTurnsEveryNameAndNoneIsCutAtTheEdge) {
  s.ShowNames = true;
  s.Width = 300;
  Draw("Centrosomes\tA\tNuclei\n1\t2\t3\n2\t3\t4\n");
  auto names = Of(K::dkText, NameStyle);
  ASSERT_EQ(names.size(), 3u);
  const auto mids = Midlines();
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(names[k].Angle, -45);
    EXPECT_EQ(names[k].Align, TTextAlign::End);
    EXPECT_EQ(names[k].X1, static_cast<float>(mids[k]));
    // Its end under the slot, its start down to the left, inside the image.
    const TTextExtent e = TurnedTextExtent(Width(names[k].Text), Lh, 2, -45);
    EXPECT_GE(names[k].X1 + e.Left, 1 - 1e-3) << names[k].Text;
    EXPECT_LE(names[k].Y1 + e.Bottom, 780 + 1e-3);
    EXPECT_NEAR(names[k].Y1 + e.Top, elements.PlotBottom + Lh / 2 + s.LabelGap / 2, 1e-3);
  }
  EXPECT_EQ(names[0].Text, "Centrosomes");

  // A first name that would reach past the image's left edge moves the plot area right.
  s.Width = 400;
  Draw("Centrosomes\tA\tNuclei\n1\t2\t3\n2\t3\t4\n");
  const float axisBefore = Of(K::dkLine, AxisStyle)[0].X1;
  Draw("Centrosomes of dividing cells\tA\tNuclei\n1\t2\t3\n2\t3\t4\n");
  names = Of(K::dkText, NameStyle);
  EXPECT_EQ(names[0].Text, "Centrosomes of dividing cells");
  EXPECT_GT(Of(K::dkLine, AxisStyle)[0].X1, axisBefore);
  const TTextExtent e = TurnedTextExtent(Width(names[0].Text), Lh, 2, -45);
  EXPECT_NEAR(names[0].X1 + e.Left, 1, 0.01);

  // Slots closer than an em over sin 45 take their names upright.
  s.Width = 200;
  Draw("Centrosomes\tA\tNuclei\tB\tC\n1\t2\t3\t4\t5\n");
  for (const TDrawElement& name : Of(K::dkText, NameStyle)) EXPECT_EQ(name.Angle, -90);
}

TEST_F(LayoutTexts, CaptionsSpanTheirGroupsUnderTheNames) {
  s.ShowNames = true;
  s.GroupCaptions = "Vehicle|Drug|not a group";
  Draw(TwoLevels);
  const auto lines = Of(K::dkLine, CaptionStyle);
  const auto captions = Of(K::dkText, CaptionStyle);
  const auto mids = Midlines();
  ASSERT_EQ(mids.size(), 4u);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(captions.size(), 2u);
  EXPECT_EQ(captions[0].Text, "Vehicle");
  EXPECT_EQ(captions[1].Text, "Drug");
  // The slot width, from the middles of the two subgroups of a group and the gap between.
  const double sw = (mids[1] - mids[0]) / (1 + s.SubgroupGap);
  for (size_t g = 0; g < 2; ++g) {
    EXPECT_NEAR(lines[g].X1, mids[2 * g] - sw / 2, 1e-3);
    EXPECT_NEAR(lines[g].X2, mids[2 * g + 1] + sw / 2, 1e-3);
    EXPECT_EQ(lines[g].Y1, lines[g].Y2);
    EXPECT_NEAR(captions[g].X1, (mids[2 * g] + mids[2 * g + 1]) / 2, 1e-3);
    EXPECT_GT(captions[g].Y1, lines[g].Y1);
  }
  const double nameY = Of(K::dkText, NameStyle)[0].Y1;
  EXPECT_GT(lines[0].Y1, nameY + Lh / 2);

  // An empty caption: no line for its group either; without names the plot takes their room.
  const double bottom = elements.PlotBottom;
  s.ShowNames = false;
  s.GroupCaptions = "|Drug";
  Redraw();
  ASSERT_EQ(Of(K::dkLine, CaptionStyle).size(), 1u);
  EXPECT_NEAR(Of(K::dkLine, CaptionStyle)[0].X1, mids[2] - sw / 2, 1e-3);
  EXPECT_NEAR(elements.PlotBottom - bottom, Lh + BlockGapUnits * Lh, 1e-3);
}

TEST_F(LayoutTexts, LegendRightOfTheChartWidensTheImage) {
  Draw(TwoLevels);
  const TDrawElements without = elements;
  s.Legend = TLegendPlace::Right;
  Redraw();
  // Symbol column (the line height 0.6 wide, wider than a symbol), a gap, the widest text.
  const double box = 0.6 * Lh + 0.3 * Lh + Width("Centrosome");
  EXPECT_EQ(elements.Width, 1000 + static_cast<int32_t>(std::ceil(0.5 * Lh + box)));
  EXPECT_EQ(ChartImageWidth(data, s, ctx), elements.Width);
  // The plot area is as it was.
  EXPECT_EQ(Of(K::dkLine, AxisStyle)[1].X2, 980);
  const auto texts = Of(K::dkText, LegendStyle);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].Text, "Nucleus");
  EXPECT_EQ(texts[1].Text, "Centrosome");
  EXPECT_EQ(texts[0].Align, TTextAlign::Start);
  EXPECT_GE(Extent(texts[1]).first, 980);
  EXPECT_LE(Extent(texts[1]).second, elements.Width - 20 + 1e-3);
  // Each text beside the symbol of its kind, in its style.
  const auto symbols = Of(K::dkSymbol, 0);
  const TDrawElement& key = symbols.back();
  EXPECT_GT(key.X1, 980);
  EXPECT_EQ(key.Y1, texts[0].Y1);
  EXPECT_EQ(Of(K::dkSymbol, 1).back().Y1, texts[1].Y1);
  // Rows centred on the plot area.
  EXPECT_NEAR((texts[0].Y1 + texts[1].Y1) / 2, (elements.PlotTop + elements.PlotBottom) / 2, 1e-3);

  // Nothing to list: no legend and no extra width.
  Draw(Named);
  EXPECT_EQ(elements.Width, 1000);
  EXPECT_EQ(ChartImageWidth(data, s, ctx), 1000);
  EXPECT_TRUE(Of(K::dkText, LegendStyle).empty());
}

TEST_F(LayoutTexts, InsideLegendTakesTheFirstCornerThatCoversNoSymbol) {
  s.Legend = TLegendPlace::Inside;
  s.ErrorBarType = TErrorBarType::ebNone;
  s.ShowColumn = false;
  s.ShowMidlines = false;
  s.Width = 600;
  auto legendSymbol = [&] { return Of(K::dkSymbol, 0).back(); };
  const struct {
    const char* rows;
    bool right, top;
  } cases[] = {
      {"1\t1\t1\t1\n", true, true},                      // points only low: top right
      {"1\t1\t1\t9.5\n", false, true},                   // a point at the top right: top left
      {"9.5\t1\t1\t9.5\n", true, false},                 // both top corners taken: bottom right
      {"9.5\t1\t1\t9.5\n0.5\t1\t1\t0.5\n", true, true},  // every corner taken: top right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    Draw(std::string("Alpha\tBeta\tAlpha\tBeta\n") + c.rows);
    const double plotMiddle = (Of(K::dkLine, AxisStyle)[0].X1 + 580.0) / 2;
    EXPECT_EQ(legendSymbol().X1 > plotMiddle, c.right);
    EXPECT_EQ(legendSymbol().Y1 < 400, c.top);
    EXPECT_EQ(Of(K::dkText, LegendStyle).size(), 2u);
    EXPECT_EQ(elements.Width, 600);
  }
}

TEST_F(LayoutTexts, YTitleTurnsLeftOfTheTickLabels) {
  Draw(Named);
  const float labelX = Of(K::dkText, TickStyle)[0].X1;
  const float axisX = Of(K::dkLine, AxisStyle)[0].X1;
  s.YTitle = "Length (\xC2\xB5m)";
  Redraw();
  const auto titles = Of(K::dkText, AxisStyle);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].Text, "Length (\xC2\xB5m)");
  EXPECT_EQ(titles[0].Angle, -90);
  EXPECT_EQ(titles[0].Align, TTextAlign::Middle);
  EXPECT_NEAR(titles[0].X1, 20 + Lh / 2, 1e-3);
  EXPECT_NEAR(titles[0].Y1, 400, 1e-3);
  // Tick labels and the plot move right by a line and a quarter.
  EXPECT_NEAR(Of(K::dkText, TickStyle)[0].X1 - labelX, 1.25 * Lh, 1e-3);
  EXPECT_NEAR(Of(K::dkLine, AxisStyle)[0].X1 - axisX, 1.25 * Lh, 1e-3);
  // Longer than the plot is high: shortened.
  s.Height = 200;
  s.YTitle = std::string(100, 'y');
  Redraw();
  EXPECT_LE(Width(Of(K::dkText, AxisStyle)[0].Text), 160);
}

TEST_F(LayoutTexts, XTitleOnlyInTheNumericXMode) {
  s.XTitle = "Time (h)";
  Draw(Named);
  EXPECT_TRUE(Of(K::dkText, AxisStyle).empty());
  EXPECT_EQ(elements.PlotBottom, 780);
  Draw("Day\tDay\tDay\nX:0\tX:2\tX:7\n1\t2\t3\n");
  const auto titles = Of(K::dkText, AxisStyle);
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_EQ(titles[0].Angle, 0);
  const float axisX = Of(K::dkLine, AxisStyle)[0].X1;
  EXPECT_NEAR(titles[0].X1, (axisX + 980) / 2, 1e-3);
  EXPECT_NEAR(titles[0].Y1, 780 - Lh / 2, 1e-3);
  // Names and captions belong to groups, which the X mode does not draw.
  s.ShowNames = true;
  s.GroupCaptions = "a|b|c";
  Redraw();
  EXPECT_TRUE(Of(K::dkText, NameStyle).empty());
  EXPECT_TRUE(Of(K::dkText, CaptionStyle).empty());
}

TEST_F(LayoutTexts, HostileTextsKeepHalfThePlotAndStayInTheImage) {
  std::string words, word(10000, 'x');
  for (int i = 0; i < 2000; ++i) words += "word ";
  s.ShowNames = true;
  s.GroupCaptions = words + "|" + word + "|<&>";
  s.YTitle = word;
  s.Legend = TLegendPlace::Right;
  for (int32_t height : {800, 200, 120}) {
    SCOPED_TRACE(height);
    s.Height = height;
    Draw(words + "\t" + word + "\t\x01\x02z\t\t" + words + "\t" + word + "\n1\t2\t3\t4\t5\t6\n");
    EXPECT_GE(elements.PlotBottom - elements.PlotTop, (height - 40) / 2.0 - 1e-3);
    EXPECT_LT(elements.Width, 1000 + 1200);
    for (const TDrawElement& e : elements.Items) {
      if (e.Kind != K::dkText) continue;
      EXPECT_LT(e.Text.size(), 400u);
      EXPECT_GE(e.Y1, 0);
      EXPECT_LE(e.Y1, height);
      if (e.Angle == 0) {
        EXPECT_GE(Extent(e).first, -1e-3) << e.Text;
        EXPECT_LE(Extent(e).second, elements.Width + 1e-3) << e.Text;
      }
    }
  }
}

}  // namespace
}  // namespace pellmark
