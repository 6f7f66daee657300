/*
 * Checks the chart panel: the table behind each track bar, how a value set on a bar snaps to its
 * step and range, and the controls a fresh panel starts with. It also checks ReadOut, which turns
 * the panel's edit texts and style rows into TPlotSettings. ReadOut repairs bad edits in place and
 * returns whether a counted setting changed. Most tests call ReadOut once on the defaults before
 * editing, so the returned flag reflects only the edit under test. PanelEnabling works from the
 * settings alone, so every enabling case reads the panel first.
 */
#include "core/panel/panel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace pellmark {
namespace {

// The table is looked up by TBar. The percent flag marks bars whose message shows the value as a
// percentage, as the message's %% shows.
TEST(TrackBars, TableOfThePanel) {
  const TTrackBarInfo& gap = BarInfo(TBar::GroupGaps);
  EXPECT_EQ(gap.Name, "tbGroupGaps");
  EXPECT_EQ(gap.Min, 0);
  EXPECT_EQ(gap.Max, 0.8);
  EXPECT_EQ(gap.Step, 0.01);
  EXPECT_EQ(gap.Default, 0.35);
  EXPECT_EQ(gap.Message, "Gap between groups = %g%%");
  EXPECT_TRUE(gap.Percent);
  // SubgroupBar takes a zero-based row, so 2 names the third subgroup bar, "tbSubgroup3".
  const TTrackBarInfo& row3 = BarInfo(SubgroupBar(2));
  EXPECT_EQ(row3.Name, "tbSubgroup3");
  EXPECT_EQ(row3.Tooltip, "Thickness of subgroup 3 symbol lines");
  EXPECT_EQ(row3.Step, 0.5);
  // SubgroupRowOfBar maps back the other way: Subgroup6 gives row 5, and a bar that belongs to no
  // subgroup gives -1.
  EXPECT_EQ(SubgroupRowOfBar(TBar::Subgroup6), 5);
  EXPECT_EQ(SubgroupRowOfBar(TBar::SymbolLine), -1);
  EXPECT_EQ(BarInfo(TBar::SymbolMinGap).Name, "tbSymbolMinGap");
  EXPECT_EQ(BarInfo(TBar::ErrorBarLine).Message, "Error bar thickness = %g pt");
}

TEST(TrackBars, SnapToTheStepWithinTheRange) {
  // One case gives a bar, the value set on it, and the float the bar holds afterwards, compared
  // exactly.
  struct Case {
    TBar bar;
    double set;
    float held;
  } cases[] = {
      {TBar::GroupGaps, 0.353, 0.35f}, {TBar::GroupGaps, 0.333, 0.33f},
      {TBar::GroupGaps, 0.525, 0.52f}, {TBar::GroupGaps, 0.2625, 0.26f},
      {TBar::GroupGaps, 0.9, 0.8f},    {TBar::GroupGaps, -1, 0.0f},
      {TBar::SymbolMinGap, 0.8, 0.8f}, {TBar::SymbolMinGap, 0.2, 0.25f},
      {TBar::SymbolMinGap, 0.3, 0.3f}, {TBar::SymbolMinGap, 99, 3.0f},
      {TBar::FontSize, 6.5, 6.0f},     {TBar::FontSize, 7.5, 8.0f},
      {TBar::FontSize, 5, 6.0f},       {TBar::Subgroup1, 12.3, 12.5f},
      {TBar::Subgroup4, 1, 2.0f},      {TBar::AxisLine, 0, 0.25f},
      {TBar::AxisLine, 1.1, 1.0f},     {TBar::ErrorBarLine, 8.2, 8.0f},
  };
  // The bar's name and the value set label a failure, since one bar appears in several cases.
  for (const Case& c : cases)
    EXPECT_EQ(SnapToBar(c.bar, c.set), c.held) << BarInfo(c.bar).Name << " " << c.set;
}

// Edits hold their text as typed, bars hold floats, and colours are 32-bit with alpha in the top
// byte.
TEST(DefaultPanel, ControlsAsTheWindowCreatesThem) {
  const TPanel p = DefaultPanel();
  EXPECT_EQ(p.Width, "960");
  EXPECT_EQ(p.Height, "800");
  EXPECT_EQ(p.LowY, "-80");
  EXPECT_EQ(p.HighY, "80");
  EXPECT_EQ(p.YStep, "40");
  EXPECT_EQ(p.FontName, "Helvetica");
  EXPECT_EQ(p.ErrorBarItem, 7);
  EXPECT_EQ(p.Bar(TBar::FontSize), 19);
  EXPECT_EQ(p.Bar(TBar::GroupGaps), 0.35f);
  EXPECT_EQ(p.Bar(TBar::SymbolMinGap), 0.8f);
  EXPECT_EQ(p.Bar(TBar::GridLine), 0.5f);
  // RowSize takes a zero-based row; 5 is the sixth and last style row.
  EXPECT_EQ(p.RowSize(5), 9);
  EXPECT_EQ(p.GridColor, 0xFFA9A9A9u);
  EXPECT_TRUE(p.ShowColumn && p.ShowAllPoints && p.ColumnFill && p.SameSize && p.BlackColumnLine &&
              p.BlackErrorBars);
  EXPECT_FALSE(p.DrawGrid || p.ShowMidlines || p.FillBackground);
  // Row 1 starts on item 0 in the blue that the style tests below expect, and it is not hidden.
  EXPECT_EQ(p.Rows[1], (TPanelRow{0, 0xFF2D4E9A, false}));
  EXPECT_EQ(p.LabelAllowance, 0);
}

// The read-out of one edit after the default panel was read once (960 x 800, -80 to 80 in
// steps of 40).
TEST(ReadOut, EditsAreRepairedAndWrittenBack) {
  // A case names the edit by member pointer so one table can cover Width, Height, LowY and YStep.
  // Width is clamped to 120 to 3000 and Height to 120 to 2000. A refused text (not a number, zero,
  // negative, or fractional for Width) brings back the last accepted text, "960", and counts as no
  // change. Spaces and a plus sign stay in the edit when the value is valid. A step of -40 is
  // shown as 40, and it counts as a change although the value stays 40.
  struct Case {
    std::string TPanel::*edit;
    const char* typed;
    const char *low, *high;
    const char* shown;  // the edit's text afterwards
    double value;       // the field afterwards
    bool changed;
  } cases[] = {
      {&TPanel::Width, "50", "-80", "80", "120", 120, true},
      {&TPanel::Width, "5000", "-80", "80", "3000", 3000, true},
      {&TPanel::Width, " 500 ", "-80", "80", " 500 ", 500, true},
      {&TPanel::Width, "+700", "-80", "80", "+700", 700, true},
      {&TPanel::Width, "abc", "-80", "80", "960", 960, false},
      {&TPanel::Width, "0", "-80", "80", "960", 960, false},
      {&TPanel::Width, "-5", "-80", "80", "960", 960, false},
      {&TPanel::Width, "12.5", "-80", "80", "960", 960, false},
      {&TPanel::Height, "2500", "-80", "80", "2000", 2000, true},
      {&TPanel::Height, "120", "-80", "80", "120", 120, true},
      {&TPanel::Height, "119", "-80", "80", "120", 120, true},
      {&TPanel::LowY, "x1", "-80", "80", "-80", -80, false},
      {&TPanel::LowY, "1e400", "-80", "80", "-80", -80, false},
      {&TPanel::LowY, "5%", "-80", "80", "-80", -80, false},
      {&TPanel::LowY, "", "-80", "80", "-80", -80, false},
      {&TPanel::LowY, "-12.5", "-80", "80", "-12.5", -12.5, true},
      {&TPanel::YStep, "40", "-80", "80", "40", 40, false},
      {&TPanel::YStep, "-40", "-80", "80", "40", 40, true},
      {&TPanel::YStep, "0", "-80", "80", "40", 40, true},
      {&TPanel::YStep, "0", "80", "-80", "40", 40, true},
      {&TPanel::YStep, "0", "-10", "-10", "5", 5, true},
      {&TPanel::YStep, "0", "0", "0", "1", 1, true},
      {&TPanel::YStep, "a", "-80", "80", "40", 40, false},
  };
  // For a zero step the cases give 40 for bounds -80 and 80 in either order, 5 for -10 and -10,
  // and 1 for 0 and 0.
  for (const Case& c : cases) {
    TPanel p = DefaultPanel();
    TPlotSettings s;
    // The first read fills the settings from the defaults, so later flags compare against them.
    ReadOut(p, s, 6, FullStop);
    p.LowY = c.low;
    p.HighY = c.high;
    // The second read takes the case's bounds, so a repaired YStep is derived from them and not
    // from the defaults.
    ReadOut(p, s, 6, FullStop);
    p.*c.edit = c.typed;
    // The flag covers this edit only, because the bounds were read in the call before.
    EXPECT_EQ(ReadOut(p, s, 6, FullStop), c.changed) << c.typed;
    EXPECT_EQ(p.*c.edit, c.shown) << c.typed;
    // Every edit in the table other than Width, Height and LowY is YStep.
    const double field = c.edit == &TPanel::Width    ? s.Width
                         : c.edit == &TPanel::Height ? s.Height
                         : c.edit == &TPanel::LowY   ? s.LowY
                                                     : s.YStep;
    EXPECT_EQ(field, c.value) << c.typed;
    // Margin, tick length and label gap come from no edit and stay fixed whatever was typed.
    EXPECT_EQ(s.Margin, 20);
    EXPECT_EQ(s.TickLength, 20);
    EXPECT_EQ(s.LabelGap, 12);
  }
}

// The separator in TFormatSettings decides how edits are read and written back.
TEST(ReadOut, DecimalCommaEditsAndWriteBacks) {
  const TFormatSettings comma{','};
  TPanel p = DefaultPanel();
  TPlotSettings s;
  ReadOut(p, s, 6, comma);
  p.LowY = "-0,75";
  EXPECT_TRUE(ReadOut(p, s, 6, comma));
  EXPECT_EQ(s.LowY, -0.75);
  p.LowY = "x";
  // A refused edit brings back the last accepted text, here "-0,75", not the default.
  EXPECT_FALSE(ReadOut(p, s, 6, comma));
  EXPECT_EQ(p.LowY, "-0,75");
  p.YStep = "0";
  p.HighY = "-0,75";
  // With both bounds at -0,75 a zero step is repaired to 0,375 and written with the locale's
  // comma.
  ReadOut(p, s, 6, comma);
  EXPECT_EQ(p.YStep, "0,375");
  // A full stop is read, and shown back with the locale's comma, the user's digits kept.
  p.YStep = "0.250";
  EXPECT_TRUE(ReadOut(p, s, 6, comma));
  EXPECT_EQ(s.YStep, 0.25);
  EXPECT_EQ(p.YStep, "0,250");
  p.YStep = "0.25";
  // The value 0.25 is already held, so nothing changed and the text is left as typed.
  EXPECT_FALSE(ReadOut(p, s, 6, FullStop));  // unchanged under a full-stop locale
  EXPECT_EQ(p.YStep, "0.25");
}

// Items pair up by symbol shape: 0 and 1 are circles, 2 and 3 squares, 4 and 5 diamonds, 6 and 7
// triangles. An even item is open with fill 0, and an odd item is filled with the row colour. The
// box border is black when BlackColumnLine is set, else the row colour. Error bars are black when
// BlackErrorBars is set, else the row colour. The box fill is the row colour with 0x80 taken off
// its alpha, so 0xFF2D4E9A gives 0x7F2D4E9A.
TEST(ReadOut, RowsBecomeStyles) {
  struct Case {
    int item;
    bool blackBorder, blackBars;
    TSymbolShape shape;
    uint32_t fill, box, bars;
  } cases[] = {
      {0, true, true, TSymbolShape::ssCircle, 0, 0xFF000000, 0xFF000000},
      {1, false, true, TSymbolShape::ssCircle, 0xFF2D4E9A, 0xFF2D4E9A, 0xFF000000},
      {2, true, false, TSymbolShape::ssSquare, 0, 0xFF000000, 0xFF2D4E9A},
      {3, false, false, TSymbolShape::ssSquare, 0xFF2D4E9A, 0xFF2D4E9A, 0xFF2D4E9A},
      {4, true, true, TSymbolShape::ssDiamond, 0, 0xFF000000, 0xFF000000},
      {5, true, true, TSymbolShape::ssDiamond, 0xFF2D4E9A, 0xFF000000, 0xFF000000},
      {6, true, true, TSymbolShape::ssTriangle, 0, 0xFF000000, 0xFF000000},
      {7, true, true, TSymbolShape::ssTriangle, 0xFF2D4E9A, 0xFF000000, 0xFF000000},
  };
  for (const Case& c : cases) {
    TPanel p = DefaultPanel();
    // Only item 4 is marked hidden, so Hidden can be checked against every other item in the same
    // loop.
    p.Rows[1] = TPanelRow{c.item, 0xFF2D4E9A, c.item == 4};
    p.RowSize(1) = 12.5f;
    p.BlackColumnLine = c.blackBorder;
    p.BlackErrorBars = c.blackBars;
    TPlotSettings s;
    ReadOut(p, s, 2, FullStop);
    // Six styles are made although the data have only two positions.
    ASSERT_EQ(s.SubgroupStyles.size(), 6u);
    const TSubgroupDataSetsStyle& st = s.SubgroupStyles[1];
    EXPECT_EQ(st.Symbol, c.shape) << c.item;
    EXPECT_EQ(st.Color, 0xFF2D4E9Au);
    EXPECT_EQ(st.FillColor, c.fill) << c.item;
    EXPECT_EQ(st.Size, 12.5f);
    EXPECT_EQ(st.Hidden, c.item == 4);
    EXPECT_EQ(st.BoxColor, c.box) << c.item;
    EXPECT_EQ(st.ErrorBarColor, c.bars) << c.item;
    EXPECT_EQ(st.BoxFillColor, 0x7F2D4E9Au);
  }
  // The box fill takes 0x80 off the alpha with 32-bit wrap-around.
  TPanel p = DefaultPanel();
  // An alpha of 0x10 minus 0x80 wraps to 0x90, which the next lines check.
  p.Rows[0].Color = 0x10203040;
  TPlotSettings s;
  ReadOut(p, s, 1, FullStop);
  EXPECT_EQ(s.SubgroupStyles[0].BoxFillColor, 0x90203040u);
}

// Style rows past the data's positions still update their styles but do not count as a change; row
// 2 is within the data, so its change counts.
TEST(ReadOut, RowsBeyondTheDataAndNaN) {
  TPanel p = DefaultPanel();
  TPlotSettings s;
  ReadOut(p, s, 2, FullStop);
  // Row 4 with data of two positions: the style follows, the change does not count.
  p.Rows[3].Color = 0xFF112233;
  EXPECT_FALSE(ReadOut(p, s, 2, FullStop));
  EXPECT_EQ(s.SubgroupStyles[3].Color, 0xFF112233u);
  p.Rows[1].Color = 0xFF112233;
  EXPECT_TRUE(ReadOut(p, s, 2, FullStop));
  // NaN never equals the value read.
  s.LowY = std::numeric_limits<double>::quiet_NaN();
  // The NaN compares unequal to -80, so the read reports a change and writes -80. The next read
  // finds it equal and reports nothing.
  EXPECT_TRUE(ReadOut(p, s, 2, FullStop));
  EXPECT_EQ(s.LowY, -80);
  EXPECT_FALSE(ReadOut(p, s, 2, FullStop));
}

TEST(Enabling, FollowsTheSettingsJustRead) {
  // The last member of TPanelEnabling holds one flag per style row, false where a row is hidden,
  // as the "row 2 hidden" case shows.
  constexpr std::array<bool, StyleCount> AllRows = {true, true, true, true, true, true};
  // Each case applies one change to the default panel and compares the whole enabling record at
  // once.
  struct Case {
    const char* name;
    void (*change)(TPanel&);
    TPanelEnabling expected;
  } cases[] = {
      {"defaults", [](TPanel&) {}, {true, false, false, true, true, true, true, AllRows}},
      {"no error bars",
       [](TPanel& p) { p.ErrorBarItem = 0; },
       {false, false, true, true, true, true, true, AllRows}},
      {"mean and SD, no column",
       [](TPanel& p) {
         p.ErrorBarItem = 2;
         p.ShowColumn = false;
       },
       {true, false, true, false, false, true, true, AllRows}},
      {"mid-lines",
       [](TPanel& p) { p.ShowMidlines = true; },
       {true, true, false, true, true, true, true, AllRows}},
      {"grid",
       [](TPanel& p) { p.DrawGrid = true; },
       {true, true, false, true, true, true, true, AllRows}},
      {"no labels, no fill",
       [](TPanel& p) {
         p.FontName = "None";
         p.ColumnFill = false;
       },
       {true, false, false, true, true, false, false, AllRows}},
      {"row 2 hidden",
       [](TPanel& p) { p.Rows[1].Hidden = true; },
       {true, false, false, true, true, true, true, {true, false, true, true, true, true}}},
  };
  for (const Case& c : cases) {
    TPanel p = DefaultPanel();
    // The change is a captureless lambda, so it fits the plain function pointer in the case.
    c.change(p);
    TPlotSettings s;
    // PanelEnabling takes settings and not the panel, so the panel has to be read out first.
    ReadOut(p, s, 2, FullStop);
    EXPECT_EQ(PanelEnabling(s), c.expected) << c.name;
    // The X title only where the data have a numeric X axis.
    EXPECT_TRUE(PanelEnabling(s, true).XTitle) << c.name;
    // So are the X axis and its scale.
    EXPECT_TRUE(PanelEnabling(s, true).XAxis) << c.name;
  }
}

}  // namespace
}  // namespace pellmark
