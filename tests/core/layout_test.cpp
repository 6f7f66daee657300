/*
 * Tests the chart layout by parsing small tab-separated texts, running DataToDrawElements and
 * checking the flat list of draw elements it produces. The LayoutTest fixture keeps the settings,
 * parsed data, element list, a fake text measurer and the layout context side by side, and
 * rebuilds the elements on each Draw or Redraw. Helpers filter the elements by kind and style
 * index, skip the frame groups, and map data values to pixels through MakePlotFrame. The expected
 * coordinates follow from the plot area and scale that the frame test pins down.
 */
#include "core/chart/layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/core/fake_measurer.h"

namespace pellmark {
namespace {

using K = TDrawElementKind;

// One expected element. The coordinates default to 0, so an entry giving only kind and index
// (group markers) or only X1 and Y1 (symbols) also requires the other coordinates to be 0.
struct TExpected {
  K Kind;
  int32_t Index;
  double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// Renders every field of an element, text included, so a failing comparison shows the whole
// element and not just the one field that differs.
std::string Describe(const TDrawElement& e) {
  return "kind " + std::to_string(static_cast<int>(e.Kind)) + " index " + std::to_string(e.Index) +
         " (" + std::to_string(e.X1) + ", " + std::to_string(e.Y1) + ") (" + std::to_string(e.X2) +
         ", " + std::to_string(e.Y2) + ") '" + e.Text + "'";
}

// Compares elements in order on kind, index and the four coordinates; text is not compared here.
void ExpectElements(const std::vector<TDrawElement>& actual,
                    const std::vector<TExpected>& expected) {
  // ASSERT stops here on a count mismatch, so the loop below never indexes past the shorter
  // vector.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    const TDrawElement& a = actual[i];
    const TExpected& e = expected[i];
    // The trace names the position and the full actual element, so each EXPECT failure below can
    // be traced back to its element.
    SCOPED_TRACE("element " + std::to_string(i) + ": " + Describe(a));
    EXPECT_EQ(a.Kind, e.Kind);
    EXPECT_EQ(a.Index, e.Index);
    // A tolerance of 1e-3 pixel absorbs float rounding, for example from the 0.35f gap, which
    // converts to 0.3499999940395355.
    EXPECT_NEAR(a.X1, e.X1, 1e-3);
    EXPECT_NEAR(a.Y1, e.Y1, 1e-3);
    EXPECT_NEAR(a.X2, e.X2, 1e-3);
    EXPECT_NEAR(a.Y2, e.Y2, 1e-3);
  }
}

// A chart 1000 wide without labels, so that the plot area runs from x 40 to 980 and from y 20
// to 780, and without group gap, so that band positions are round numbers.
class LayoutTest : public ::testing::Test {
 protected:
  // Font "None" turns labels off, leaving the plot area at x 40..980. A subgroup gap of 0.5 makes
  // each gap half a slot wide, which the band tests rely on.
  LayoutTest() {
    s = WindowDefaultSettings();
    s.Width = 1000;
    s.FontName = "None";
    s.GroupGap = 0;
    s.SubgroupGap = 0.5f;
    // The context holds only a pointer; the measurer is a fixture member, so it lives as long as
    // every Draw call.
    ctx.Measurer = &measurer;
  }

  // Resets the data before parsing so nothing from an earlier Draw remains, then lays out again.
  void Draw(const char* text) {
    data = TGroupDataSets();
    data.ParseText(text);
    Redraw();
  }
  // Lays out the current data and settings again; tests that edit data by hand call this instead
  // of Draw. The clear ensures that only this layout's elements are inspected.
  void Redraw() {
    elements.Items.clear();
    DataToDrawElements(data, s, elements, ctx);
  }

  // Copies the matching elements in their drawing order, so indexes into the result follow the
  // layout's output order.
  std::vector<TDrawElement> Of(K kind, int32_t index) const {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == kind && e.Index == index) out.push_back(e);
    return out;
  }
  std::vector<TDrawElement> OfKind(K kind) const {
    std::vector<TDrawElement> out;
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == kind) out.push_back(e);
    return out;
  }
  // The x of every subgroup's mid-line (vertical grid-style lines).
  std::vector<double> Midlines() const {
    std::vector<double> xs;
    // Horizontal grid lines share GridStyle, so only the vertical ones (X1 == X2) count as
    // mid-lines.
    for (const TDrawElement& e : Of(K::dkLine, GridStyle))
      if (e.X1 == e.X2) xs.push_back(e.X1);
    return xs;
  }
  // Everything after the frame and label groups.
  std::vector<TDrawElement> SubgroupElements() const {
    const auto& items = elements.Items;
    size_t i = 0, closed = 0;
    // The frame is one group; with labels on, the label group also opens and closes before the
    // subgroups, so two dkGroupEnd must be passed.
    const size_t frameGroups = LabelsEnabled(s) ? 2 : 1;
    while (i < items.size() && closed < frameGroups)
      if (items[i++].Kind == K::dkGroupEnd) ++closed;
    return {items.begin() + static_cast<std::ptrdiff_t>(i), items.end()};
  }
  // Uses the current settings, so it must be called after LowY, HighY or Height are set for the
  // case.
  double Y(double v) const { return MakePlotFrame(s).ValueToY(v); }

  TPlotSettings s;
  TGroupDataSets data;
  TDrawElements elements;
  test::FakeMeasurer measurer;
  TLayoutContext ctx;
};

// The default range is -80..80 with step 40: five ticks 20 px long left of the axis, the y axis,
// and the zero line at y 400, as one AxisStyle group.
TEST_F(LayoutTest, FrameTicksAxisAndZeroLine) {
  Draw("");
  ExpectElements(elements.Items, {
                                     {K::dkGroupBegin, AxisStyle},
                                     {K::dkLine, TickStyle, 20, 780, 40, 780},
                                     {K::dkLine, TickStyle, 20, 590, 40, 590},
                                     {K::dkLine, TickStyle, 20, 400, 40, 400},
                                     {K::dkLine, TickStyle, 20, 210, 40, 210},
                                     {K::dkLine, TickStyle, 20, 20, 40, 20},
                                     {K::dkLine, AxisStyle, 40, 20, 40, 780},
                                     {K::dkLine, AxisStyle, 40, 400, 980, 400},
                                     {K::dkGroupEnd, AxisStyle},
                                 });
  // 760 = 780 - 20 px of plot height, and 760 / 160 gives the 4.75 px per unit used by every Y()
  // below; for example Y(40) = 400 - 40 * 4.75 = 210.
  const TPlotFrame f = MakePlotFrame(s);
  EXPECT_EQ(f.PlotHeight, 760);
  EXPECT_EQ(f.Scale, 4.75);
}

TEST_F(LayoutTest, GridAndZeroLineFollowTheRange) {
  const struct {
    double low, high, step;
    bool grid;
    size_t ticks, gridLines;
    bool zeroLine;
  } cases[] = {
      {-80, 80, 40, true, 5, 4, true},  // no grid line over the zero line
      {-80, 80, 40, false, 5, 0, true},
      {80, -80, 40, true, 5, 4, true},     // swapped limits draw the same axis
      {10, 90, 20, true, 4, 4, false},     // the first tick 0 lies below the plot
      {10, 10, 5, true, 5, 4, true},       // widened to 0..20
      {-0.3, 0.3, 0.1, true, 7, 6, true},  // zero reached as -2.8e-17 still has no grid line
  };
  // s persists across cases; each case sets all four fields it depends on, so earlier cases cannot
  // leak in.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + ".." + std::to_string(c.high));
    s.LowY = c.low, s.HighY = c.high, s.YStep = c.step;
    s.DrawGrid = c.grid;
    Draw("");
    EXPECT_EQ(Of(K::dkLine, TickStyle).size(), c.ticks);
    EXPECT_EQ(Of(K::dkLine, GridStyle).size(), c.gridLines);
    const auto axis = Of(K::dkLine, AxisStyle);
    ASSERT_EQ(axis.size(), c.zeroLine ? 2u : 1u);
    if (c.zeroLine) {
      EXPECT_NEAR(axis[1].Y1, Y(0), 1e-3);
    }
  }
}

// Labels are right-aligned: X1 is the right edge of the text. With the label column 69 wide and
// the 20 px tick, the right edge is 109 - 20 - 12 = 77, and 77 - 57 puts "-80" at the 20 px
// margin.
TEST_F(LayoutTest, LabelsRightOfTheirColumn) {
  // "-80" drawn at twice FontSize measures 57, so the label column is 69 wide and the widest
  // label starts exactly at the margin.
  s.FontName = "Helvetica";
  Draw("");
  const auto texts = Of(K::dkText, TickStyle);
  const char* expected[] = {"-80", "-40", "0", "40", "80"};
  const double ys[] = {780, 590, 400, 210, 20};
  ASSERT_EQ(texts.size(), 5u);
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(texts[i].Text, expected[i]);
    EXPECT_EQ(texts[i].X1, 109 - 20 - 12);
    EXPECT_EQ(texts[i].Y1, ys[i]);
  }
  // Checks that the widest label's left edge lands exactly on the margin.
  EXPECT_EQ(texts[0].X1 - 57, 20);
  EXPECT_EQ(Of(K::dkLine, AxisStyle)[0].X1, 109);  // PlotLeft = 69 + 20 + 20
  // With labels on, the texts form a second AxisStyle group; without them the plot widens back to
  // x 40.
  EXPECT_EQ(Of(K::dkGroupBegin, AxisStyle).size(), 2u);

  s.FontName = "None";
  Draw("");
  EXPECT_TRUE(OfKind(K::dkText).empty());
  EXPECT_EQ(Of(K::dkGroupBegin, AxisStyle).size(), 1u);
  EXPECT_EQ(Of(K::dkLine, AxisStyle)[0].X1, 40);
}

// 0 + 0.1 three times gives 0.30000000000000004, just above HighY 0.3; the tick is still drawn at
// the top edge (y 20) and labelled "0.3", so there are four ticks, not three.
TEST_F(LayoutTest, TopTickAHairAboveTheRangeIsDrawn) {
  s.FontName = "Helvetica";
  s.LowY = 0, s.HighY = 0.3, s.YStep = 0.1;  // the walk reaches 0.30000000000000004
  Draw("");
  EXPECT_EQ(Of(K::dkLine, TickStyle).size(), 4u);
  const auto texts = Of(K::dkText, TickStyle);
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts.back().Text, "0.3");
  EXPECT_NEAR(texts.back().Y1, 20, 1e-3);
}

// A step of 1e-300 over 160 units would need far more ticks than can be walked, and at 1e17 adding
// 1 leaves the value unchanged; in both cases no ticks or labels are drawn, yet the data still is.
TEST_F(LayoutTest, TickWalkIsBounded) {
  const struct {
    double low, high, step;
    bool zeroLine;
  } cases[] = {
      {-80, 80, 1e-300, true}, {1e17, 1e17 + 64, 1, false},  // adding 1 no longer changes the tick
  };
  s.FontName = "Helvetica";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    s.LowY = c.low, s.HighY = c.high, s.YStep = c.step;
    Draw("1\n2");
    EXPECT_TRUE(Of(K::dkLine, TickStyle).empty());
    EXPECT_TRUE(OfKind(K::dkText).empty());
    EXPECT_EQ(Of(K::dkLine, AxisStyle).size(), c.zeroLine ? 2u : 1u);
    // The subgroup group with style index 0 shows that the data layout ran despite the refused
    // tick walk.
    EXPECT_FALSE(Of(K::dkGroupBegin, 0).empty());
  }

  // A plot area without height maps every tick to the top edge: the walk still ends.
  s.LowY = -80, s.HighY = 80, s.YStep = 40;
  // A height of 40 leaves no plot area between the top and bottom margins, so every tick maps to
  // the same y; the walk must end anyway and draws no tick.
  s.Height = 40;
  Draw("1\n2");
  EXPECT_TRUE(Of(K::dkLine, TickStyle).empty());
}

TEST_F(LayoutTest, GroupBandsWithGaps) {
  s.GroupGap = 0.35f;
  Draw("1\t5\n2\t6\n3\t7");  // two groups of one subgroup: each band is 65 % of 470
  const auto boxes = OfKind(K::dkBox);
  ASSERT_EQ(boxes.size(), 2u);
  // Two groups across 940 px give 470 each. The 0.35 gap is split evenly on both sides, so the
  // first band starts at 40 + 82.25 = 122.25 and is 305.5 wide.
  const double gw = 470, band = gw * (1 - 0.35f), left0 = 40 + gw * 0.35f / 2;
  EXPECT_NEAR(boxes[0].X1, left0, 1e-3);
  EXPECT_NEAR(boxes[0].X2, left0 + band, 1e-3);
  EXPECT_NEAR(boxes[1].X1, left0 + gw, 1e-3);
  EXPECT_NEAR(boxes[1].X2, left0 + gw + band, 1e-3);
}

// Slots are the distinct subgroup names across all groups. Each group divides its 470 px into
// slots and half-slot gaps with no outer gap, so the first mid is 40 + 117.5 / 2 = 98.75.
TEST_F(LayoutTest, SlotsShareTheGroupBand) {
  const struct {
    const char* why;
    const char* text;
    int hidden;  // style index, or -1
    std::vector<double> mids;
  } cases[] = {
      // Bands of 470; three slots are 117.5 wide with gaps of 58.75, two slots 188 and 94.
      {"three slots",
       "A\tB\tC\tA\tB\tC\n1\t2\t3\t4\t5\t6",
       -1,
       {98.75, 275, 451.25, 568.75, 745, 921.25}},
      {"middle slot hidden", "A\tB\tC\tA\tB\tC\n1\t2\t3\t4\t5\t6", 1, {134, 416, 604, 886}},
      {"empty slot keeps its room", "A\tB\tA\tC\n1\t2\t3\t4", -1, {98.75, 275, 568.75, 921.25}},
      {"hidden slot unused by the data", "A\tB\tA\tB\n1\t2\t3\t4", 4, {134, 416, 604, 886}},
  };
  s.ShowMidlines = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Each case restores the default styles first, so a Hidden flag from the previous case does
    // not carry over.
    s.SubgroupStyles = WindowDefaultSettings().SubgroupStyles;
    if (c.hidden >= 0) s.SubgroupStyles[static_cast<size_t>(c.hidden)].Hidden = true;
    Draw(c.text);
    const auto mids = Midlines();
    ASSERT_EQ(mids.size(), c.mids.size());
    for (size_t i = 0; i < mids.size(); ++i) EXPECT_NEAR(mids[i], c.mids[i], 1e-3);
  }
}

TEST_F(LayoutTest, AllStylesHiddenDrawNoSubgroup) {
  for (auto& st : s.SubgroupStyles) st.Hidden = true;
  Draw("A\tB\tA\tB\n1\t2\t3\t4");
  // Frame elements use negative style indexes, so every element being below 0 means no subgroup
  // mark was drawn.
  for (const TDrawElement& e : elements.Items) EXPECT_LT(e.Index, 0) << Describe(e);

  // In X mode the connecting lines stay.
  Draw("Day\tDay\tDay\nX: 1\tX: 2\tX: 4\n1\t5\t9\n3\t7\t11");
  // Three X positions give two connecting segments in style 0, while the hidden style suppresses
  // every symbol.
  EXPECT_EQ(Of(K::dkLine, 0).size(), 2u);
  EXPECT_TRUE(OfKind(K::dkSymbol).empty());

  // A record without any style draws the frame only.
  s.SubgroupStyles.clear();
  Draw("A\tB\tA\tB\n1\t2\t3\t4");
  for (const TDrawElement& e : elements.Items) EXPECT_LT(e.Index, 0) << Describe(e);
}

TEST_F(LayoutTest, XModePlacesSubgroupsByPosition) {
  s.ShowMidlines = true;
  s.XAxis = false;  // the figure without the X axis, as session files from before it draw
  Draw("Day\tDay\tDay\nX: 1\tX: 2\tX: 4\n1\t5\t9\n3\t7\t11");
  ASSERT_TRUE(data.IsXMode());
  // Three groups: GW = 940 / 3; the axis band starts a quarter group in and is 2.5 groups wide.
  const double gw = 940.0 / 3, x0 = 40 + gw / 4, xw = 940 - gw / 2;
  const double xs[] = {x0, x0 + xw / 3, x0 + xw};
  // The box plot's centre is the median.
  const auto lines = SubgroupElements();
  // The first column holds 1 and 3, the second 5 and 7, the third 9 and 11; the default centre is
  // the median, 2, 6 and 10.
  ExpectElements({lines.begin(), lines.begin() + 2}, {{K::dkLine, 0, xs[0], Y(2), xs[1], Y(6)},
                                                      {K::dkLine, 0, xs[1], Y(6), xs[2], Y(10)}});
  const auto mids = Midlines();
  ASSERT_EQ(mids.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(mids[i], xs[i], 1e-3);
  // One visible slot among three groups, narrowed by the subgroup gap.
  const double sw = xw / 3 * 0.5;
  const auto boxes = OfKind(K::dkBox);
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_NEAR(boxes[2].X1, xs[2] - sw / 2, 1e-3);
  EXPECT_NEAR(boxes[2].X2, xs[2] + sw / 2, 1e-3);

  // The centre of the line follows the error-bar type, not the subgroup's fallback.
  s.ErrorBarType = TErrorBarType::ebSDAll;
  Draw("Day\tDay\nX: 0\tX: 1\n1\t4\n2\t4\n6\t4");
  const auto line = Of(K::dkLine, 0);
  ASSERT_EQ(line.size(), 1u);
  // The first column is 1, 2, 6: median 2 but mean 3, and the line starts at the mean because
  // ebSDAll centres on it. The second column is all 4.
  EXPECT_NEAR(line[0].Y1, Y(3), 1e-3);
  EXPECT_NEAR(line[0].Y2, Y(4), 1e-3);
}

TEST_F(LayoutTest, SlotsBeyondTheStylesNeverReadPastThem) {
  // Records built by other code than the parser may carry slots of 6 and more.
  Draw("A\tB\tA\tB\n1\t2\t3\t4");
  // The parser only produces slots that have styles; this grows group 0 by hand so that slot 7
  // holds a value.
  data.Groups[0].resize(8, -1);
  data.Groups[0][7] = 1;
  data.SlotCount = 8;
  Redraw();
  // Four symbols means only the four parsed values are drawn; the value in slot 7 adds neither a
  // mark nor room.
  EXPECT_EQ(OfKind(K::dkSymbol).size(), 4u);  // the slot without a style takes no place

  Draw("Day\tDay\nX: 0\tX: 1\n1\t2\n3\t4");
  for (auto& sg : data.Subgroups) sg.Slot = 7;
  data.SlotCount = 8;
  Redraw();
  // In X mode, slot 7 is drawn with style index 1, as the assertions here and below show.
  EXPECT_EQ(Of(K::dkLine, 1).size(), 1u);  // drawn in the style that slot 7 wraps to
  EXPECT_EQ(Of(K::dkSymbol, 1).size(), 4u);
  // No element may carry an index at or beyond StyleCount, so slot numbers never index the style
  // list directly.
  for (const TDrawElement& e : elements.Items) EXPECT_LT(e.Index, StyleCount) << Describe(e);
}

TEST_F(LayoutTest, BoxPlotMarks) {
  s.LowY = 0, s.HighY = 120, s.YStep = 20;
  // Q1 2, median 3, Q3 4 give an IQR of 2; the whiskers reach 3 beyond the box, to -1 and 7, and
  // 100 lies outside as an outlier.
  const char* values = "1\n2\n3\n4\n100";  // Q1 2, median 3, Q3 4; 1.5 IQR limits -1 and 7

  s.ShowAllPoints = false;
  s.ShowMidlines = true;
  Draw(values);
  // With one group and one slot the box spans the whole plot (40..980) and its centre, the
  // mid-line, is at 510. The marks are nested: a subgroup group holding one group for box, median
  // and whiskers, then one for the symbols.
  ExpectElements(SubgroupElements(),
                 {
                     {K::dkLine, GridStyle, 510, 20, 510, 780},
                     {K::dkGroupBegin, 0},
                     {K::dkGroupBegin, 0},
                     {K::dkBox, 0, 40, Y(2), 980, Y(4)},
                     {K::dkErrorBar, 0, 40, Y(3), 980, Y(3)},
                     {K::dkErrorBar, 0, 510, 780, 510, Y(2)},  // to -1, cut at the bottom
                     {K::dkErrorBar, 0, 510, Y(4), 510, Y(7)},
                     {K::dkGroupEnd, 0},
                     {K::dkGroupBegin, 0},
                     {K::dkSymbol, 0, 510, Y(100)},  // the only outlier
                     {K::dkGroupEnd, 0},
                     {K::dkGroupEnd, 0},
                 });

  s.ShowAllPoints = true;
  Draw(values);
  EXPECT_EQ(OfKind(K::dkSymbol).size(), 5u);

  s.ShowMidlines = false;
  s.ErrorBarType = TErrorBarType::ebBoxMinMax;
  // With ebBoxMinMax the whiskers run to the extremes 1 and 100 with caps 470 px wide (275..745).
  // Since nothing is an outlier, all five points are drawn as symbols even with ShowAllPoints off.
  s.ShowAllPoints = false;  // only the 1.5 IQR plot hides inner points
  Draw(values);
  const auto all = SubgroupElements();
  ASSERT_GE(all.size(), 9u);
  // all[0] and all[1] are the two group openings; the slice starts at the box.
  ExpectElements({all.begin() + 2, all.begin() + 9},
                 {
                     {K::dkBox, 0, 40, Y(2), 980, Y(4)},
                     {K::dkErrorBar, 0, 40, Y(3), 980, Y(3)},
                     {K::dkErrorBar, 0, 510, Y(1), 510, Y(2)},
                     {K::dkErrorBar, 0, 275, Y(1), 745, Y(1)},
                     {K::dkErrorBar, 0, 510, Y(4), 510, Y(100)},
                     {K::dkErrorBar, 0, 275, Y(100), 745, Y(100)},
                     {K::dkGroupEnd, 0},
                 });
  EXPECT_EQ(OfKind(K::dkSymbol).size(), 5u);
}

TEST_F(LayoutTest, ColumnsClippedAtThePlotEdge) {
  const struct {
    const char* why;
    double low, high;
    const char* text;  // mean 50 or -20
    bool drawn;
    double y1, y2;
  } cases[] = {
      {"positive mean, lo 10: starts at the bottom", 10, 90, "40\n60", true, 780, 400},
      {"negative mean hangs from 0", -80, 80, "-30\n-10", true, 400, 495},
      {"mean above the top", -80, 20, "40\n60", true, 172, 20},
      {"zero above the top", -80, -10, "-30\n-10", true, 20, 20 + 10 * 760 / 70.0},
      {"positive mean, whole range below 0", -80, -10, "40\n60", false, 0, 0},
      {"negative mean, whole range above 0", 10, 90, "-30\n-10", false, 0, 0},
  };
  // No error bars, so the only box in each case is the mean column.
  s.ErrorBarType = TErrorBarType::ebNone;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    s.LowY = c.low, s.HighY = c.high, s.YStep = 10;
    Draw(c.text);
    const auto boxes = OfKind(K::dkBox);
    ASSERT_EQ(boxes.size(), c.drawn ? 1u : 0u);
    if (c.drawn) ExpectElements(boxes, {{K::dkBox, 0, 40, c.y1, 980, c.y2}});
  }
}

// The cap half-width is a third of the 940 px band: 510 ± 313.33. The column starts at the zero
// line, y 400, and ends at the mean 5.
TEST_F(LayoutTest, ErrorBarMarks) {
  // Two repeats with means 3 and 7: mean 5, SD sqrt(8), SEM 2.
  const char* repeats = "2\n4\n\n6\n8";
  const double cap1 = 40 + 940 / 6.0, cap2 = 40 + 5 * 940 / 6.0;

  s.ErrorBarType = TErrorBarType::ebSEMRepeats;
  s.ShowColumn = true;
  Draw(repeats);
  ExpectElements(SubgroupElements(), {
                                         {K::dkGroupBegin, 0},
                                         {K::dkGroupBegin, 0},
                                         {K::dkBox, 0, 40, 400, 980, Y(5)},
                                         {K::dkErrorBar, 0, cap1, Y(7), cap2, Y(7)},
                                         {K::dkErrorBar, 0, cap1, Y(3), cap2, Y(3)},
                                         {K::dkErrorBar, 0, 510, Y(3), 510, Y(7)},
                                         {K::dkGroupEnd, 0},
                                         {K::dkGroupBegin, 0},
                                         {K::dkSymbol, 0, 510, Y(2)},
                                         {K::dkSymbol, 0, 510, Y(4)},
                                         {K::dkSymbol, 0, 510, Y(6)},
                                         {K::dkSymbol, 0, 510, Y(8)},
                                         {K::dkGroupEnd, 0},
                                         {K::dkGroupEnd, 0},
                                     });

  // Without the column a mean line marks the mean.
  s.ShowColumn = false;
  Draw(repeats);
  const auto bars = OfKind(K::dkErrorBar);
  ASSERT_EQ(bars.size(), 4u);
  ExpectElements({bars[0]}, {{K::dkErrorBar, 0, 40, Y(5), 980, Y(5)}});
  EXPECT_TRUE(OfKind(K::dkBox).empty());

  const struct {
    const char* why;
    TErrorBarType type;
    const char* text;
    // spread is checked against b[1] (upper cap) and b[2] (lower cap). b[0] is always the mean
    // line, so the spread cases also need at least three bars.
    double mean, spread;  // spread < 0: mean line only
    size_t bars;
  } cases[] = {
      // One repeat has no SD over repeats: the SD over all points stands in.
      {"SD of one repeat", TErrorBarType::ebSDRepeats, "2\n4\n4\n4\n5\n5\n7\n9", 5,
       std::sqrt(32.0 / 7), 4},
      {"SD over repeats", TErrorBarType::ebSDRepeats, repeats, 5, std::sqrt(8.0), 4},
      {"SE of all points", TErrorBarType::ebSEAll, repeats, 5, std::sqrt(20.0 / 3 / 4), 4},
      {"mean only", TErrorBarType::ebMeanRepeats, repeats, 5, -1, 1},
      {"one value", TErrorBarType::ebSDAll, "7", 7, -1, 0},
      {"one value, box plot", TErrorBarType::ebBoxIQR, "7", 7, -1, 0},
  };
  // ShowColumn is still false from above, so every case must draw no box. A single value gives no
  // spread, so neither a mean line nor whiskers are drawn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    s.ErrorBarType = c.type;
    Draw(c.text);
    const auto b = OfKind(K::dkErrorBar);
    ASSERT_EQ(b.size(), c.bars);
    if (c.bars > 0) {
      EXPECT_NEAR(b[0].Y1, Y(c.mean), 1e-3);
    }
    if (c.spread >= 0) {
      EXPECT_NEAR(b[1].Y1, Y(c.mean + c.spread), 1e-3);
      EXPECT_NEAR(b[2].Y1, Y(c.mean - c.spread), 1e-3);
    }
    EXPECT_TRUE(OfKind(K::dkBox).empty());
  }

  // A single value still gets its column.
  s.ShowColumn = true;
  // Even when a single value draws no bars, the column still reaches Y(7).
  s.ErrorBarType = TErrorBarType::ebBoxIQR;
  Draw("7");
  const auto boxes = OfKind(K::dkBox);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].Y2, Y(7), 1e-3);
}

TEST_F(LayoutTest, MarksOutsideTheRangeAreLeftOutOrCut) {
  s.ErrorBarType = TErrorBarType::ebSDAll;
  s.ShowColumn = false;
  s.LowY = 0, s.HighY = 10, s.YStep = 5;
  Draw("-20\n5\n30");  // mean 5, SD 25: caps at 30 and -20 lie outside
  const auto bars = OfKind(K::dkErrorBar);
  ExpectElements(bars,
                 {{K::dkErrorBar, 0, 40, Y(5), 980, Y(5)}, {K::dkErrorBar, 0, 510, 780, 510, 20}});
  // Of the values -20, 5 and 30 only 5 lies in 0..10, so only one symbol is drawn, while the
  // vertical bar is cut to the plot edges 780 and 20.
  const auto symbols = OfKind(K::dkSymbol);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_NEAR(symbols[0].Y1, Y(5), 1e-3);
}

// Swapped limits are ordered before mapping, so 80 still maps to the top edge (20) and -80 to the
// bottom edge (780).
TEST(PlotFrame, MapsTheEffectiveRange) {
  TPlotSettings s = WindowDefaultSettings();
  s.LowY = 80, s.HighY = -80;
  const TPlotFrame f = MakePlotFrame(s);
  EXPECT_EQ(f.ValueToY(80), 20);
  EXPECT_EQ(f.ValueToY(-80), 780);
  // IsInPlot allows a small tolerance: 0.009 px past an edge still counts as inside, 0.02 px does
  // not.
  EXPECT_TRUE(f.IsInPlot(780.009));
  EXPECT_FALSE(f.IsInPlot(780.02));
  EXPECT_TRUE(f.IsInPlot(19.991));
  EXPECT_FALSE(f.IsInPlot(19.98));
}

// Each adder sets only the fields its kind uses and leaves the others at 0 or empty.
TEST(DrawElements, AddersFillOnlyTheirFields) {
  TDrawElements e;
  e.AddSymbol(3, 1.5, 2.5);
  e.AddText(TickStyle, "40", 7, 8);
  e.AddBox(1, 1, 2, 3, 4);
  e.AddLine(0, 1e300, -1e300, 0, 0);  // far outside a float: clamped, not infinite
  ASSERT_EQ(e.Items.size(), 4u);
  EXPECT_EQ(e.Items[0].Kind, K::dkSymbol);
  EXPECT_EQ(e.Items[0].X2, 0);
  EXPECT_EQ(e.Items[0].Y2, 0);
  EXPECT_EQ(e.Items[1].Text, "40");
  EXPECT_EQ(e.Items[1].X2, 0);
  EXPECT_TRUE(e.Items[2].Text.empty());
  EXPECT_EQ(e.Items[2].Y2, 4);
  // Coordinates beyond the float range must be finite after clamping, so later float arithmetic
  // never meets infinity.
  EXPECT_TRUE(std::isfinite(e.Items[3].X1));
  EXPECT_TRUE(std::isfinite(e.Items[3].Y1));
}

}  // namespace
}  // namespace pellmark
