// What the layout does with marks that leave the plot area or the Y range: the clip around
// them, swarms fitted to their column, strict packing in the chart, marks over the points,
// tick labels thinned out, and the notices that say what was left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/chart/layout.h"
#include "core/chart/notices.h"
#include "core/chart/pack_cache.h"
#include "core/data/format.h"
#include "tests/core/layout_fixture.h"

namespace pellmark {
namespace {

using K = TDrawElementKind;

// One column of n values drawn from a normal distribution (seeded), with a header.
std::string NormalColumn(const char* name, int n, double mean, double sd, unsigned seed) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> normal(mean, sd);
  std::string text = std::string(name) + "\n";
  for (int i = 0; i < n; ++i) text += FormatFixed(normal(gen), 2) + "\n";
  return text;
}

// Columns side by side: every row holds one value of each column.
std::string Columns(const std::vector<std::string>& names, int rows, unsigned seed,
                    double spread = 20) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-0.5, 0.5);
  std::string text;
  // Piece by piece: `"\t" + std::string` trips GCC 12's -Wrestrict at -O3.
  for (size_t c = 0; c < names.size(); ++c) {
    if (c) text += '\t';
    text += names[c];
  }
  text += "\n";
  for (int r = 0; r < rows; ++r) {
    for (size_t c = 0; c < names.size(); ++c) {
      if (c) text += '\t';
      text += FormatFixed(50 + 10.0 * static_cast<double>(c % 3) + spread * u(gen), 2);
    }
    text += "\n";
  }
  return text;
}

class SpillTest : public test::LayoutFixture {
 protected:
  SpillTest() {
    s.Width = 275;
    s.Height = 800;
    s.FontName = "Helvetica";
    s.FontSize = 19;
    s.LowY = 0;
    s.HighY = 100;
    s.YStep = 25;
  }

  size_t Count(K kind) const { return OfKind(kind).size(); }
  // The plot area's left edge: where the value axis stands.
  double AxisX() const {
    for (const TDrawElement& e : elements.Items)
      if (e.Kind == K::dkLine && e.Index == AxisStyle && e.X1 == e.X2) return e.X1;
    return NAN;
  }
  std::vector<std::string> NoticeTexts() const { return elements.Notices.Texts(); }
};

TEST_F(SpillTest, MarksThatFitGetNoClipAndSymbolsOnTheEdgeAreNoSpill) {
  // Points exactly at the range's ends: their symbols stick out above and below the plot area
  // as the layout has always drawn them, and that is no reason to clip.
  s.ErrorBarType = TErrorBarType::ebBoxMinMax;
  Draw("A\tB\n0\t40\n100\t60\n50\t50\n");
  EXPECT_EQ(Count(K::dkClipBegin), 0u);
  EXPECT_EQ(Count(K::dkClipEnd), 0u);
  EXPECT_EQ(Count(K::dkSymbol), 6u);
  EXPECT_TRUE(elements.Notices.Empty()) << NoticeTexts().front();
}

TEST_F(SpillTest, WideSwarmIsClippedToThePlotAreaAndSaysHowFarItSpills) {
  Draw(NormalColumn("A", 5000, 50, 10, 1));
  const std::vector<TDrawElement>& items = elements.Items;
  const auto begin = std::find_if(items.begin(), items.end(),
                                  [](const TDrawElement& e) { return e.Kind == K::dkClipBegin; });
  ASSERT_NE(begin, items.end());
  EXPECT_EQ(items.back().Kind, K::dkClipEnd);
  EXPECT_EQ(Count(K::dkClipBegin), 1u);
  // From the axis to the image's right edge; above and below as far as a symbol on the edge
  // reaches (size 9 / 2 + line width 3, and one unit to spare).
  const double axis = AxisX();
  EXPECT_DOUBLE_EQ(begin->X1, axis);
  EXPECT_FLOAT_EQ(begin->X2, 275);
  EXPECT_FLOAT_EQ(begin->Y1, 20 - 8.5);
  EXPECT_FLOAT_EQ(begin->Y2, 780 + 8.5);
  // Every subgroup element lies inside the clip group; nothing of the frame does.
  for (auto it = items.begin(); it != begin; ++it) EXPECT_NE(it->Kind, K::dkSymbol);
  // Symbols that could not be seen at all are left out; all others are kept.
  const double reach = 4.5 + 3;
  size_t partly = 0;
  for (const TDrawElement& e : OfKind(K::dkSymbol)) {
    EXPECT_GT(e.X1 + reach, axis);
    EXPECT_LT(e.X1 - reach, 275);
    if (e.X1 - reach < axis || e.X1 + reach > 275) ++partly;
  }
  EXPECT_GT(partly, 0u);
  EXPECT_LT(Count(K::dkSymbol), 5000u);

  ASSERT_EQ(elements.Notices.Items().size(), 1u);
  const TNotice& n = elements.Notices.Items().front();
  EXPECT_EQ(n.Kind, TNoticeKind::SwarmTooWide);
  EXPECT_NE(n.Text.find("The swarm of \"A\" in group 1 is "), std::string::npos) << n.Text;
  // No neighbour to cover: the symbols are cut at the side of the chart.
  EXPECT_NE(n.Text.find(" times wider than its column: its symbols run past the side of the "
                        "chart (smaller symbols, a smaller gap or \"fit to column\" keep them "
                        "inside)"),
            std::string::npos)
      << n.Text;
}

// Width by width, a swarm that moves across the axis or the image's right edge: the clip is
// there exactly when a kept symbol crosses the edge or one is left out, and a symbol that could
// not be seen is never kept. Swarms well inside are taken whole; this holds them to the same rule
// as those checked symbol by symbol, also at the widths where a swarm just touches an edge.
TEST_F(SpillTest, ClipExactlyWhenASymbolCrossesAtEveryWidth) {
  s.ShowColumn = false;
  s.ShowMidlines = false;
  s.ErrorBarType = TErrorBarType::ebNone;
  const std::string text = Columns({"A", "B", "C"}, 40, 3, 10);
  const double reach = 4.5 + 3;  // size 9 / 2 + the line width
  int clipped = 0, unclipped = 0;
  for (int32_t width = 90; width <= 420; ++width) {
    s.Width = width;
    Draw(text);
    // A label column wider than the chart leaves an empty plot area at the axis.
    const double axis = AxisX(), right = std::max(axis, static_cast<double>(width));
    const double l = axis - 0.01, r = right + 0.01;
    const std::vector<TDrawElement> symbols = OfKind(K::dkSymbol);
    bool crossing = false;
    for (const TDrawElement& e : symbols) {
      ASSERT_GT(e.X1 + reach, axis) << width;
      ASSERT_LT(e.X1 - reach, right) << width;
      crossing = crossing || e.X1 - reach < l || e.X1 + reach > r;
    }
    const bool clip = Count(K::dkClipBegin) == 1;
    EXPECT_EQ(clip, crossing || symbols.size() < 120u) << width;
    ++(clip ? clipped : unclipped);
  }
  EXPECT_GT(clipped, 0);
  EXPECT_GT(unclipped, 0);
}

// A swarm a little wider than its column that spreads into the empty gap beside it hides
// nothing; one whose symbols lie over its neighbour's does.
TEST_F(SpillTest, OnlyASwarmThatCoversItsNeighboursOrRunsOutIsNamed) {
  s.Width = 400;
  s.ErrorBarType = TErrorBarType::ebBoxIQR;
  s.ShowAllPoints = true;
  // Two columns whose values never meet: A low, B high. A's swarm is wider than its column
  // but covers no symbol of B.
  std::string text = "A\tB\n";
  for (int i = 0; i < 30; ++i)
    text += FormatFixed(10 + 0.1 * i, 2) + "\t" + FormatFixed(90 + 0.1 * i, 2) + "\n";
  Draw(text);
  const std::vector<TDrawElement> symbols = OfKind(K::dkSymbol);
  ASSERT_EQ(symbols.size(), 60u);
  const auto boxes = OfKind(K::dkBox);
  ASSERT_EQ(boxes.size(), 2u);
  double widest = 0;
  for (size_t i = 0; i < 30; ++i)
    widest = std::max(widest, std::fabs(double{symbols[i].X1} - (boxes[0].X1 + boxes[0].X2) / 2.0));
  EXPECT_GT(widest + 4.5, std::fabs(boxes[0].X2 - boxes[0].X1) / 2) << "wider than its column";
  for (const TNotice& n : elements.Notices.Items())
    EXPECT_NE(n.Kind, TNoticeKind::SwarmTooWide) << n.Text;

  // Twice as many values in the same band of both columns: the swarms meet between them.
  text = "A\tB\n";
  for (int i = 0; i < 60; ++i)
    text += FormatFixed(50 + 0.05 * i, 2) + "\t" + FormatFixed(50 + 0.05 * i, 2) + "\n";
  Draw(text);
  const TNotice* n = elements.Notices.Find(TNoticeKind::SwarmTooWide);
  ASSERT_NE(n, nullptr);
  EXPECT_NE(n->Text.find("its symbols cover the neighbours"), std::string::npos) << n->Text;
}

TEST_F(SpillTest, FitToColumnKeepsEveryCentreInsideItsSlotAndTheSwarmsShape) {
  // The middle of the one slot: the group band of 0.65 of the plot width is centred.
  auto mid = [&] {
    const double left = AxisX();
    return left + (s.Width - 20 - left) / 2;
  };
  const std::string text = NormalColumn("A", 5000, 50, 10, 1);
  // So wide that the spread swarm fits: its offsets as packed.
  s.Width = 100000;
  Draw(text);
  std::vector<double> packed;
  for (const TDrawElement& e : OfKind(K::dkSymbol)) packed.push_back(e.X1 - mid());

  s.Width = 275;
  s.WideSwarms = TWideSwarms::Fit;
  Draw(text);
  EXPECT_EQ(Count(K::dkClipBegin), 0u);
  EXPECT_TRUE(elements.Notices.Empty()) << NoticeTexts().front();
  const std::vector<TDrawElement> fitted = OfKind(K::dkSymbol);
  ASSERT_EQ(fitted.size(), packed.size());
  const double slot = (255 - AxisX()) * 0.65;
  double outermost = 0, factor = 0;
  for (size_t i = 0; i < fitted.size(); ++i) {
    const double x = fitted[i].X1 - mid();
    outermost = std::max(outermost, std::fabs(x));
    if (std::fabs(packed[i]) < 50) continue;
    // One factor for every offset: the same swarm, narrower.
    if (factor == 0) factor = x / packed[i];
    EXPECT_NEAR(x / packed[i], factor, 1e-4);
  }
  EXPECT_NEAR(outermost, slot / 2 - 4.5, 1e-3);
  EXPECT_GT(factor, 0);
  EXPECT_LT(factor, 1);
}

// Every two symbols of one subgroup (its symbols follow each other in the list) at least D
// apart, to within the single precision of the coordinates.
double ClosestPairOverD(const std::vector<TDrawElement>& symbols, double d) {
  double closest = INFINITY;
  for (size_t i = 0; i < symbols.size(); ++i)
    for (size_t j = i + 1; j < symbols.size(); ++j) {
      if (symbols[i].Index != symbols[j].Index) continue;
      const double dx = symbols[i].X1 - symbols[j].X1, dy = symbols[i].Y1 - symbols[j].Y1;
      closest = std::min(closest, std::sqrt(dx * dx + dy * dy) / d);
    }
  return closest;
}

TEST_F(SpillTest, StrictPackingKeepsEveryTwoSymbolsOfASubgroupApart) {
  // Three-decimal values make many small clusters whose neighbours come close after centring.
  s.Width = 8000;  // every symbol inside the picture
  s.SymbolGap = 1.2f;
  s.ErrorBarType = TErrorBarType::ebNone;
  s.WideSwarms = TWideSwarms::Spread;
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> thousandths(40000, 60000);
  std::string text = "A\tB\n";
  for (int i = 0; i < 700; ++i)
    text += FormatFixed(thousandths(gen) / 1000.0, 3) + "\t" +
            FormatFixed(thousandths(gen) / 1000.0, 3) + "\n";
  const double d = (s.SymbolLineWidth / 2.0 + 9) * s.SymbolGap;

  Draw(text);
  ASSERT_EQ(Count(K::dkSymbol), 1400u);
  EXPECT_LT(ClosestPairOverD(OfKind(K::dkSymbol), d), 0.9) << "clusters overlap as before";

  s.Packing = TPackMode::Strict;
  Draw(text);
  ASSERT_EQ(Count(K::dkSymbol), 1400u);
  EXPECT_GE(ClosestPairOverD(OfKind(K::dkSymbol), d), 1 - 1e-6);
}

TEST_F(SpillTest, PackingModeIsPartOfThePackedCache) {
  TPackCache cache;
  ctx.Packs = &cache;
  s.Width = 8000;
  const std::string text = NormalColumn("A", 300, 50, 5, 3);
  Draw(text);
  const std::vector<TDrawElement> clusters = OfKind(K::dkSymbol);
  s.Packing = TPackMode::Strict;
  Redraw();
  const std::vector<TDrawElement> strict = OfKind(K::dkSymbol);
  EXPECT_EQ(cache.PackCount(), 2);
  ASSERT_EQ(clusters.size(), strict.size());
  bool differ = false;
  for (size_t i = 0; i < strict.size(); ++i) differ = differ || strict[i].X1 != clusters[i].X1;
  EXPECT_TRUE(differ);
}

TEST_F(SpillTest, MarksOverPointsDrawFillsUnderAndStrokesOverTheSymbols) {
  struct TCase {
    const char* why;
    TErrorBarType type;
    bool column;
    std::vector<K> kinds;  // of one subgroup, group markers included
  };
  using enum TDrawElementKind;
  const TCase cases[] = {
      {"column with SEM bars",
       TErrorBarType::ebSEMRepeats,
       true,
       {dkGroupBegin, dkGroupBegin, dkBoxFill, dkGroupEnd, dkGroupBegin, dkSymbol, dkSymbol,
        dkSymbol, dkSymbol, dkGroupEnd, dkGroupBegin, dkBoxOutline, dkErrorBar, dkErrorBar,
        dkErrorBar, dkGroupEnd, dkGroupEnd}},
      {"mean and SD without column: no group of fills",
       TErrorBarType::ebSDAll,
       false,
       {dkGroupBegin, dkGroupBegin, dkSymbol, dkSymbol, dkSymbol, dkSymbol, dkGroupEnd,
        dkGroupBegin, dkErrorBar, dkErrorBar, dkErrorBar, dkErrorBar, dkGroupEnd, dkGroupEnd}},
      {"min-max box plot",
       TErrorBarType::ebBoxMinMax,
       false,
       {dkGroupBegin, dkGroupBegin, dkBoxFill, dkGroupEnd, dkGroupBegin, dkSymbol, dkSymbol,
        dkSymbol, dkSymbol, dkGroupEnd, dkGroupBegin, dkBoxOutline, dkErrorBar, dkErrorBar,
        dkErrorBar, dkErrorBar, dkErrorBar, dkGroupEnd, dkGroupEnd}},
  };
  s.FontName = "None";
  s.MarksOverPoints = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.why);
    s.ErrorBarType = c.type;
    s.ShowColumn = c.column;
    Draw("A\n20\n40\n\n60\n80\n");
    std::vector<K> kinds;
    bool frame = true;
    for (const TDrawElement& e : elements.Items) {
      if (frame && e.Kind == dkGroupEnd && e.Index == AxisStyle) {
        frame = false;
        continue;
      }
      if (!frame) kinds.push_back(e.Kind);
    }
    EXPECT_EQ(kinds, c.kinds);
    // The halves of a box are the box.
    const std::vector<TDrawElement> fills = OfKind(dkBoxFill), outlines = OfKind(dkBoxOutline);
    ASSERT_EQ(fills.size(), outlines.size());
    for (size_t i = 0; i < fills.size(); ++i) {
      EXPECT_EQ(fills[i].X1, outlines[i].X1);
      EXPECT_EQ(fills[i].Y1, outlines[i].Y1);
      EXPECT_EQ(fills[i].X2, outlines[i].X2);
      EXPECT_EQ(fills[i].Y2, outlines[i].Y2);
    }
  }
}

TEST_F(SpillTest, OverlappingTickLabelsAreThinnedToEveryKthKeepingZero) {
  // The fake measurer's digits are 0.72 of the size high: labels at 2 x 25 need 36 + 2 = 38
  // units between their middles.
  struct TCase {
    int height;
    double step;
    float fontSize;
    size_t ticks, labels;
    const char* notice;
  } const cases[] = {
      {300, 5, 25, 21, 7, "Tick labels would overlap: every 3rd is labelled"},   // 13 apart
      {300, 10, 25, 11, 5, "Tick labels would overlap: every 2nd is labelled"},  // 26 apart
      {800, 10, 25, 11, 11, ""},                                                 // 76 apart
      {800, 25, 12, 4, 4, ""},
      {300, 50, 95, 2, 1, "Tick labels would overlap: only one is labelled"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " high, step " + std::to_string(c.step));
    s.Height = c.height;
    s.YStep = c.step;
    s.FontSize = c.fontSize;
    s.LowY = -10;
    s.HighY = 90;
    Draw("A\n10\n20\n");
    size_t ticks = 0;
    for (const TDrawElement& e : OfKind(K::dkLine)) ticks += e.Index == TickStyle ? 1 : 0;
    const std::vector<TDrawElement> labels = OfKind(K::dkText);
    EXPECT_EQ(ticks, c.ticks) << "the ticks all stay";
    EXPECT_EQ(labels.size(), c.labels);
    bool zero = false;
    for (const TDrawElement& l : labels) zero = zero || l.Text == "0";
    EXPECT_TRUE(zero) << "0 keeps its label";
    for (size_t i = 1; i < labels.size(); ++i)
      EXPECT_GE(std::fabs(labels[i].Y1 - labels[i - 1].Y1), 0.72 * 2 * c.fontSize + 2 - 1e-3);
    const TNotice* n = elements.Notices.Find(TNoticeKind::TickLabelsThinned);
    EXPECT_EQ(n ? n->Text : "", c.notice);
  }
}

TEST_F(SpillTest, PointsOutsideTheRangeAreCountedWithTheRangeInTheUsersFormat) {
  // 633 points up to 92, 102 of them above 50 (the symbols drawn are the rest).
  std::string text = "A\n";
  for (int i = 0; i < 633; ++i)
    text += FormatFixed(i < 102 ? 50.5 + i * 0.4 : 10 + i * 0.06, 2) + "\n";
  s.HighY = 50;
  s.YStep = 10;
  s.ErrorBarType = TErrorBarType::ebNone;
  s.ShowColumn = false;
  s.WideSwarms = TWideSwarms::Fit;
  Draw(text);
  EXPECT_EQ(Count(K::dkSymbol), 531u);
  EXPECT_EQ(NoticeTexts(),
            std::vector<std::string>{
                "102 of 633 points lie outside the Y range 0..50 and are not drawn"});

  s.LowY = 0.5;
  s.HighY = 50.5;
  ctx.Format = TFormatSettings{','};
  TNotices received;
  ctx.Notices = &received;
  Draw("A\n1\n2\n3\n60\n");
  EXPECT_EQ(received.Texts(),
            std::vector<std::string>{
                "1 of 4 points lies outside the Y range 0,5..50,5 and is not drawn"});
}

TEST_F(SpillTest, OutliersOnlyBoxPlotCountsTheValuesInsideTheWhiskersToo) {
  s.ErrorBarType = TErrorBarType::ebBoxIQR;
  s.ShowAllPoints = false;
  s.LowY = 2.5;
  s.HighY = 200;
  s.YStep = 50;
  Draw("A\n1\n2\n3\n4\n100\n");  // 100 the only outlier; 1 and 2 below the range
  EXPECT_EQ(Count(K::dkSymbol), 1u);
  const TNotice* n = elements.Notices.Find(TNoticeKind::PointsOutsideRange);
  ASSERT_TRUE(n);
  EXPECT_EQ(n->Text, "2 of 5 points lie outside the Y range 2.5..200 and are not drawn");
}

TEST_F(SpillTest, ColumnsCutAtTheRangeSayHowTheyAreCut) {
  struct TCase {
    const char* why;
    double low, high;
    const char* text;
    std::vector<std::string> notices;
  } const cases[] = {
      {"two positive columns above a raised bottom",
       10,
       90,
       "A\tB\n40\t30\n60\t50\n",
       {"2 columns start below the Y range: their bars are cut"}},
      {"one negative column under a lowered top",
       -90,
       -10,
       "A\tB\n-40\t-20\n-60\t-30\n",
       {"2 columns start above the Y range: their bars are cut"}},
      {"a mean beyond the top",
       0,
       40,
       "A\tB\n45\t10\n55\t20\n",
       {"1 column ends beyond the Y range: its end is cut"}},
      {"a mean wholly below the range",
       20,
       90,
       "A\tB\n4\t40\n6\t60\n",
       {"1 column lies wholly outside the Y range and is not drawn",
        "1 column starts below the Y range: its bar is cut"}},
      {"columns that fit", 0, 90, "A\tB\n4\t40\n6\t60\n", {}},
      {"negative columns on an axis from 0",
       0,
       90,
       "A\tB\n-4\t40\n-6\t-60\n",
       {"2 columns lie wholly outside the Y range and are not drawn"}},
      {"positive columns on an axis up to 0",
       -90,
       0,
       "A\tB\n4\t-40\n6\t-60\n",
       {"1 column lies wholly outside the Y range and is not drawn"}},
  };
  s.ErrorBarType = TErrorBarType::ebNone;
  s.ShowColumn = true;
  s.Width = 600;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.why);
    s.LowY = c.low;
    s.HighY = c.high;
    s.YStep = 10;
    Draw(c.text);
    std::vector<std::string> columns;
    for (const TNotice& n : elements.Notices.Items())
      if (n.Kind == TNoticeKind::ColumnsCut) columns.push_back(n.Text);
    std::sort(columns.begin(), columns.end());
    std::vector<std::string> expected = c.notices;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(columns, expected);
  }
}

TEST_F(SpillTest, MostImportantNoticeComesFirstAndOnlyTheWidestSwarmIsNamed) {
  // Points cut by the range, swarms too wide in both groups, tick labels crowded.
  s.Width = 400;
  s.Height = 300;
  s.YStep = 5;
  s.FontSize = 25;
  s.HighY = 60;
  ctx.Format = TFormatSettings{','};
  Draw(Columns({"Nucleus", "Cytoplasm", "Nucleus", "Cytoplasm"}, 150, 11, 4));
  const std::vector<TNotice>& items = elements.Notices.Items();
  ASSERT_GE(items.size(), 4u);
  EXPECT_EQ(items[0].Kind, TNoticeKind::PointsOutsideRange);
  EXPECT_EQ(items[1].Kind, TNoticeKind::SwarmTooWide);
  EXPECT_NE(items[1].Text.find(" times wider than its column"), std::string::npos);
  EXPECT_NE(items[1].Text.find(','), std::string::npos) << "the ratio in the user's format";
  EXPECT_EQ(items[2].Kind, TNoticeKind::SwarmTooWide);
  EXPECT_NE(items[2].Text.find(" more swarms are wider than their columns"), std::string::npos);
  EXPECT_EQ(items.back().Kind, TNoticeKind::TickLabelsThinned);
  for (size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i].Importance, items[i - 1].Importance);
}

TEST_F(SpillTest, ASettingThatCannotBeDrawnLeadsTheNotices) {
  s.YStep = 0.001;
  s.HighY = 50;
  Draw("A\n10\n60\n");
  ASSERT_EQ(elements.Notices.Items().size(), 2u);
  EXPECT_EQ(elements.Notices.Items()[0].Kind, TNoticeKind::SettingNotDrawn);
  EXPECT_EQ(elements.Notices.Items()[0].Text, DrawingNotice(s, FullStop));
  EXPECT_EQ(elements.Notices.Items()[1].Kind, TNoticeKind::PointsOutsideRange);
}

TEST(Notices, OrdinalsAndOrder) {
  const std::pair<int64_t, const char*> ordinals[] = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},
      {13, "13th"}, {21, "21st"}, {22, "22nd"}, {101, "101st"}, {111, "111th"}, {1013, "1013th"}};
  for (const auto& [n, text] : ordinals) EXPECT_EQ(Ordinal(n), text);

  TNotices notices;
  notices.Add(TNoticeKind::TickLabelsThinned, "labels");
  notices.Add(TNoticeKind::SwarmTooWide, "swarm");
  notices.Add(TNoticeKind::PointsOutsideRange, "points");
  notices.Add(TNoticeKind::SwarmTooWide, "second swarm");
  EXPECT_EQ(notices.Texts(),
            (std::vector<std::string>{"points", "swarm", "second swarm", "labels"}));
}

}  // namespace
}  // namespace pellmark
