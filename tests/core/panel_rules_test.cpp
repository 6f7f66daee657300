/*
 * Tests of the panel rules, in two kinds: table checks of pure helpers (preset range texts,
 * stepped widths and tick steps, button names, bar messages, value read-out, nearest named
 * colour), and checks of the rule functions that change a TPanelModel, run through the Rules
 * fixture. The fixture parses tab-separated text, clears hidden marks and calls NewData, so each
 * test starts from the state a paste leaves. Every rule call takes a TPanelEnv made from the data
 * and a layout context measured by the fake measurer. Each rule returns a TRuleResult, and the
 * tests check its Redraw and Message fields along with the Panel's text fields and the Settings
 * numbers.
 */
#include "core/panel/panel_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/datasets.h"
#include "core/panel/named_colors.h"
#include "tests/core/fake_measurer.h"

namespace pellmark {
namespace {

// The expected texts are compared as exact strings. Wembrel gives limits symmetric about zero and
// Ziru starts at zero. A negative or -MaxDouble maximum falls to one fixed choice per preset: -90
// to 90 by 45, or 0 to 0.8 by 0.2.
TEST(PresetRange, TextsByTheLargestValue) {
  struct Case {
    TButton preset;
    double max;
    std::string low, high, step;
  } cases[] = {
      {TButton::Wembrel, 42.88, "-80", "80", "40"},
      {TButton::Wembrel, 0.5, "-0.8", ".8", "0.4"},
      {TButton::Wembrel, 1, "-0.9", "0.9", "0.45"},
      {TButton::Wembrel, 1.25, "-80", "80", "40"},
      {TButton::Wembrel, 60, "-90", "90", "45"},
      {TButton::Wembrel, -100, "-90", "90", "45"},
      {TButton::Wembrel, -MaxDouble, "-90", "90", "45"},
      {TButton::Ziru, 42.88, "0", "80", "20"},
      {TButton::Ziru, 0.5, "0", "0.8", "0.2"},
      {TButton::Ziru, 0.7, "0", "0.8", "0.2"},
      {TButton::Ziru, 0.9, "0", "0.9", "0.2"},
      {TButton::Ziru, 1, "0", "0.9", "0.2"},
      {TButton::Ziru, 70, "0", "80", "20"},
      {TButton::Ziru, 71, "0", "90", "20"},
      {TButton::Ziru, -100, "0", "0.8", "0.2"},
      {TButton::Ziru, -MaxDouble, "0", "0.8", "0.2"},
  };
  for (const Case& c : cases) {
    const TRangeTexts t = PresetRangeTexts(c.preset, c.max);
    EXPECT_EQ(t.Low, c.low) << c.max;
    EXPECT_EQ(t.High, c.high) << c.max;
    EXPECT_EQ(t.Step, c.step) << c.max;
  }
}

// Each width steps down and up on a rounded scale; 200 down stays 200, while 120 down gives 200,
// so a width below the scale's bottom is lifted to it. 3000 up gives 3200, which the read-out
// later clamps back to 3000 (see SizeAndRangeButtons).
TEST(WidthButtons, RoundedStepsByTheWidth) {
  struct Case {
    int32_t width, down, up;
  } cases[] = {
      {960, 950, 1000},   {800, 760, 850},    {210, 200, 220},    {200, 200, 220},
      {120, 200, 140},    {360, 340, 400},    {361, 360, 400},    {1200, 1150, 1280},
      {1600, 1520, 1700}, {2000, 1900, 2200}, {2990, 2800, 3000}, {3000, 2800, 3200},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SteppedWidth(c.width, false), c.down) << c.width;
    EXPECT_EQ(SteppedWidth(c.width, true), c.up) << c.width;
  }
}

TEST(StepButtons, NiceStepsWithinTheStepCountLimits) {
  struct Case {
    double low, high, step;
    bool up, acts;
    double result;
  } cases[] = {
      {-80, 80, 40, false, true, 20}, {-80, 80, 40, true, true, 60},
      {-80, 80, 20, false, true, 10}, {-80, 80, 10, false, true, 8},
      {-80, 80, 8, false, true, 6},   {-80, 80, 4, false, false, 0},
      {-80, 80, 80, true, false, 0},  {-80, 80, -40, false, true, 20},
      {-80, 80, 0, false, true, 80},  {80, -80, 40, true, false, 0},
      {80, -80, 40, false, true, 20}, {5, 5, 0, false, true, 0.8},
  };
  for (const Case& c : cases) {
    double result = 0;
    EXPECT_EQ(SteppedTickStep(c.low, c.high, c.step, c.up, result), c.acts)
        << c.low << " " << c.high << " " << c.step << " " << c.up;
    if (c.acts) {
      EXPECT_DOUBLE_EQ(result, c.result) << c.step << " " << c.up;
    }
  }
}

// The names must follow the order of TButton, because index i is cast to the button. FindButton
// ignores case ("ZIRU") but only matches whole names, so "width" and "" fail.
TEST(Buttons, NamesOnTheCommandLine) {
  const char* names[] = {"wembrel", "ziru",   "autosize", "autorange",
                         "width-",  "width+", "step-",    "step+"};
  for (int i = 0; i < ButtonCount; ++i) {
    EXPECT_STREQ(ButtonName(static_cast<TButton>(i)), names[i]);
    TButton b{};
    ASSERT_TRUE(FindButton(names[i], b));
    EXPECT_EQ(b, static_cast<TButton>(i));
  }
  TButton b{};
  EXPECT_TRUE(FindButton("ZIRU", b));
  EXPECT_FALSE(FindButton("width", b));
  EXPECT_FALSE(FindButton("", b));
}

// A model after the paste of data, measured by the fake (half the font size per character).
class Rules : public ::testing::Test {
 protected:
  // data_ is replaced before parsing, so a second paste does not add to the first; the hidden
  // marks are cleared before NewData, so a paste shows every row again.
  void Paste(const std::string& text) {
    data_ = TGroupDataSets{};
    data_.ParseText(text, FullStop);
    ClearHiddenMarks(m_.Panel);
    NewData(m_, Env());
  }
  // Built afresh on each call from the fixture's current data and context.
  TPanelEnv Env() { return {data_, ctx_}; }

  test::FakeMeasurer measurer_;
  // Label widths come from the fake measurer, so the label allowance follows its
  // half-the-font-size rule, e.g. 30 for the default font after pasting TwoSlots.
  TLayoutContext ctx_{&measurer_, 1.0, FullStop};
  TGroupDataSets data_;
  TPanelModel m_;
};

// Two groups of two subgroups, values 1 to 5.
constexpr const char* TwoSlots = "A\tB\tA\tB\n1\t3\t2\t4\n2\t4\t3\t5\n";
// Two groups of six subgroups.
constexpr const char* SixSlots =
    "A\tB\tC\tD\tE\tF\tA\tB\tC\tD\tE\tF\n1\t2\t3\t4\t5\t6\t1\t2\t3\t4\t5\t6\n";

// Values 1 to 5 give the range 0 to 8 by 2; NewData also resets the height to 800, whatever was
// set before.
TEST_F(Rules, NewDataSetsRangeSizeAndAllowance) {
  m_.Panel.Height = "300";
  Paste(TwoSlots);
  EXPECT_EQ(m_.Panel.LowY, "0");
  EXPECT_EQ(m_.Panel.HighY, "8");
  EXPECT_EQ(m_.Panel.YStep, "2");
  EXPECT_EQ(m_.Panel.Height, "800");
  EXPECT_EQ(m_.Panel.Width, "530");  // 2 * (2 * 80 + 60) + 30 + 60
  EXPECT_EQ(m_.Panel.LabelAllowance, 30);
  EXPECT_EQ(m_.Settings.Width, 530);
  EXPECT_EQ(m_.Settings.HighY, 8);

  // Without values the range stays; the width has no group to hold and is clamped.
  m_.Panel.FontName = "None";
  Paste("no numbers\n");
  EXPECT_EQ(m_.Panel.HighY, "8");
  EXPECT_EQ(m_.Panel.Width, "120");
  EXPECT_EQ(m_.Panel.LabelAllowance, 0);
}

// The widths keep the order axis >= tick >= grid, from defaults 2, 2 and 0.5. Moving the axis down
// to 1 drags the tick to 1, and moving the grid up to 5 pushes both above it to 5. Moving the axis
// up to 6 leaves the tick at 2. m_ is reset for each case so that the cases do not build on each
// other.
TEST_F(Rules, LineWidthsKeepTheirOrder) {
  struct Case {
    TBar moved;
    float to, axis, tick, grid;
  } cases[] = {
      {TBar::AxisLine, 1, 1, 1, 0.5f},          {TBar::AxisLine, 0.25f, 0.25f, 0.25f, 0.25f},
      {TBar::AxisLine, 6, 6, 2, 0.5f},          {TBar::TickLine, 3, 3, 3, 0.5f},
      {TBar::TickLine, 0.25f, 2, 0.25f, 0.25f}, {TBar::GridLine, 5, 5, 5, 5},
      {TBar::GridLine, 1.5f, 2, 2, 1.5f},
  };
  for (const Case& c : cases) {
    m_ = TPanelModel{};
    Paste(TwoSlots);
    m_.Panel.Bar(c.moved) = c.to;
    EXPECT_TRUE(BarChanged(m_, c.moved, Env()).Redraw);
    EXPECT_EQ(m_.Settings.AxisLineWidth, c.axis) << BarInfo(c.moved).Name << " " << c.to;
    EXPECT_EQ(m_.Settings.TickLineWidth, c.tick) << BarInfo(c.moved).Name << " " << c.to;
    EXPECT_EQ(m_.Settings.GridLineWidth, c.grid) << BarInfo(c.moved).Name << " " << c.to;
  }
}

// With SameSize on, moving one subgroup's size bar sets all six rows; with it off, each row moves
// alone.
TEST_F(Rules, SameSizeMovesAllSixRows) {
  Paste(TwoSlots);
  m_.Panel.RowSize(2) = 12;
  EXPECT_TRUE(BarChanged(m_, SubgroupBar(2), Env()).Redraw);
  for (int i = 0; i < StyleCount; ++i) EXPECT_EQ(m_.Panel.RowSize(i), 12) << i;

  m_.Panel.SameSize = false;
  SameSizeChanged(m_, Env());
  m_.Panel.RowSize(2) = 4;
  BarChanged(m_, SubgroupBar(2), Env());
  m_.Panel.RowSize(0) = 7;
  BarChanged(m_, SubgroupBar(0), Env());
  const float apart[StyleCount] = {7, 12, 4, 12, 12, 12};
  for (int i = 0; i < StyleCount; ++i) EXPECT_EQ(m_.Panel.RowSize(i), apart[i]) << i;

  // Checking the box evens rows 2 to 6 out to row 1; only rows the data use redraw.
  m_.Panel.SameSize = true;
  // The first call copies row 1's size 7 to every row; the second finds nothing to change and asks
  // for no redraw.
  EXPECT_TRUE(SameSizeChanged(m_, Env()).Redraw);
  for (int i = 0; i < StyleCount; ++i)
    EXPECT_EQ(m_.Settings.SubgroupStyles[static_cast<size_t>(i)].Size, 7) << i;
  EXPECT_FALSE(SameSizeChanged(m_, Env()).Redraw);
}

// The font "None" leaves no label allowance, so the widths below are the plain sums of group
// widths and margins.
TEST_F(Rules, HidingFollowsTheVisiblePositions) {
  m_.Panel.FontName = "None";
  Paste(TwoSlots);
  TRuleResult r = ToggleSubgroup(m_, 1, Env());
  EXPECT_TRUE(r.Redraw);
  EXPECT_EQ(r.Message, "Subgroup is hidden. Double click again to show it.");
  EXPECT_TRUE(m_.Settings.SubgroupStyles[1].Hidden);
  // With two visible positions the gap is 1.05 / 3 = 0.35; hiding one gives 1.05 / 2 = 0.525, held
  // by the bar as 0.52.
  EXPECT_EQ(m_.Settings.GroupGap, 0.52f);
  EXPECT_EQ(m_.Panel.Width, "340");  // 2 * (1 * 80 + 60) + 60

  r = ToggleSubgroup(m_, 1, Env());
  EXPECT_TRUE(r.Redraw);
  EXPECT_EQ(r.Message, "");  // showing keeps the status text
  EXPECT_EQ(m_.Settings.GroupGap, 0.35f);
  EXPECT_EQ(m_.Panel.Width, "500");

  // A row the data do not use: marked, but nothing on the chart changes.
  m_.Panel.Width = "700";
  // ReadOut carries the edited width 700 into Settings, so the check below shows that toggling an
  // unused row leaves it at 700.
  ReadOut(m_.Panel, m_.Settings, data_.SlotCount, FullStop);
  r = ToggleSubgroup(m_, 4, Env());
  EXPECT_FALSE(r.Redraw);
  EXPECT_EQ(r.Message, "Subgroup is hidden. Double click again to show it.");
  EXPECT_TRUE(m_.Panel.Rows[4].Hidden);
  EXPECT_EQ(m_.Settings.Width, 700);
  EXPECT_EQ(m_.Settings.GroupGap, 0.35f);

  // The paste shows every row again.
  Paste(TwoSlots);
  for (const TSubgroupDataSetsStyle& st : m_.Settings.SubgroupStyles) EXPECT_FALSE(st.Hidden);
}

TEST_F(Rules, GroupGapByTheNumberOfVisiblePositions) {
  Paste(SixSlots);
  // 1.05 / (v + 1), at most 0.8, as the bar holds it.
  const float gaps[] = {0.15f, 0.18f, 0.21f, 0.26f, 0.35f, 0.52f, 0.8f};
  // The first toggle leaves five of six visible, 1.05 / 6 = 0.175, so the expected value is 0.18.
  // With all six hidden, 1.05 / 1 is capped at 0.8. gaps[0] is the value with nothing hidden and
  // is not checked by this loop.
  for (int hidden = 1; hidden <= StyleCount; ++hidden) {
    ToggleSubgroup(m_, hidden - 1, Env());
    EXPECT_EQ(m_.Settings.GroupGap, gaps[hidden]) << hidden << " hidden";
  }
  // Showing row 0 again leaves one visible position, 1.05 / 2, held as 0.52.
  ToggleSubgroup(m_, 0, Env());
  EXPECT_EQ(m_.Settings.GroupGap, 0.52f);
}

TEST_F(Rules, PresetsSetStyleAndRangeAndShowEveryRow) {
  m_.Panel.FontName = "Arial";
  Paste(TwoSlots);
  m_.Panel.SameSize = false;
  m_.Panel.RowSize(1) = 4;
  m_.Panel.Rows[1].SymbolItem = 5;
  m_.Panel.Rows[1].Color = 0xFF00FF00;
  m_.Panel.Width = "777";
  // ControlChanged takes the edited width and row styles into the model before the row is hidden,
  // so width records what the preset must leave alone.
  ControlChanged(m_, Env());
  ToggleSubgroup(m_, 0, Env());
  const std::string width = m_.Panel.Width;

  EXPECT_TRUE(Press(m_, TButton::Ziru, Env()).Redraw);
  // p refers to m_.Panel, so the checks after the second press see that press's changes.
  const TPanel& p = m_.Panel;
  EXPECT_EQ(p.LowY, "0");
  EXPECT_EQ(p.HighY, "80");
  EXPECT_EQ(p.YStep, "20");
  EXPECT_EQ(p.ErrorBarItem, 3);
  EXPECT_EQ(p.Bar(TBar::GroupGaps), 0.5f);
  EXPECT_EQ(p.Bar(TBar::SubgroupGaps), 0.5f);
  EXPECT_EQ(p.Bar(TBar::SymbolMinGap), 1.2f);
  EXPECT_EQ(p.Bar(TBar::ColumnLine), 1.5f);
  EXPECT_EQ(p.Bar(TBar::ErrorBarLine), 2.5f);
  EXPECT_EQ(p.Bar(TBar::GridLine), 1);
  EXPECT_TRUE(p.ShowColumn);
  for (int i = 0; i < StyleCount; ++i) {
    const TPanelRow& row = p.Rows[static_cast<size_t>(i)];
    // Even with SameSize off, the preset gives every row size 13 and shows again the row hidden
    // above.
    EXPECT_EQ(row, (TPanelRow{1, DefaultSubgroupColors[i], false})) << i;
    EXPECT_EQ(p.RowSize(i), 13) << i;
  }
  // What the preset does not carry stays.
  EXPECT_EQ(p.Width, width);
  EXPECT_EQ(p.FontName, "Arial");
  EXPECT_FALSE(p.SameSize);

  EXPECT_TRUE(Press(m_, TButton::Wembrel, Env()).Redraw);
  EXPECT_EQ(p.LowY, "-80");
  EXPECT_EQ(p.HighY, "80");
  EXPECT_EQ(p.YStep, "40");
  EXPECT_EQ(p.ErrorBarItem, 7);
  EXPECT_FALSE(p.ShowColumn);
  EXPECT_EQ(p.Rows[3], (TPanelRow{0, DefaultSubgroupColors[3], false}));
  EXPECT_EQ(p.RowSize(3), 9);
  // Pressed again, nothing differs.
  EXPECT_FALSE(Press(m_, TButton::Wembrel, Env()).Redraw);
}

TEST_F(Rules, SizeAndRangeButtons) {
  Paste(TwoSlots);
  m_.Panel.Width = "1500";
  m_.Panel.Height = "300";
  m_.Panel.HighY = "50";
  m_.Panel.YStep = "5";
  ControlChanged(m_, Env());

  // The default width for the labels of the range 0 to 50.
  EXPECT_TRUE(Press(m_, TButton::AutoSize, Env()).Redraw);
  EXPECT_EQ(m_.Panel.Width, "550");
  EXPECT_EQ(m_.Panel.Height, "800");
  EXPECT_TRUE(Press(m_, TButton::AutoRange, Env()).Redraw);
  EXPECT_EQ(m_.Panel.HighY, "8");
  EXPECT_EQ(m_.Panel.YStep, "2");
  EXPECT_FALSE(Press(m_, TButton::AutoRange, Env()).Redraw);

  // 550 steps up to 560, and the step 2 steps down to 1.
  EXPECT_TRUE(Press(m_, TButton::WidthUp, Env()).Redraw);
  EXPECT_EQ(m_.Panel.Width, "560");
  EXPECT_TRUE(Press(m_, TButton::StepDown, Env()).Redraw);
  EXPECT_EQ(m_.Panel.YStep, "1");
  // 3200 is written and the read-out limits it to 3000.
  m_.Panel.Width = "3000";
  ControlChanged(m_, Env());
  Press(m_, TButton::WidthUp, Env());
  EXPECT_EQ(m_.Panel.Width, "3000");
  EXPECT_EQ(m_.Settings.Width, 3000);

  // Without values the range button does nothing.
  Paste("text only\n");
  // After a text-only paste the whole panel must be unchanged, not just the range fields.
  const TPanel before = m_.Panel;
  EXPECT_FALSE(Press(m_, TButton::AutoRange, Env()).Redraw);
  EXPECT_EQ(m_.Panel, before);
}

// Percent bars show the value times 100, and line and font bars show points, each with the decimal
// sign of the given settings. Subgroup bars are numbered from 1 in the text, so SubgroupBar(2)
// reads "subgroup 3". With SameSize off, a subgroup bar has no message.
TEST(BarMessages, ValueThroughGInTheUsersFormat) {
  const TFormatSettings comma{','};
  struct Case {
    TBar bar;
    float value;
    bool sameSize;
    TFormatSettings fs;
    std::string message;
  } cases[] = {
      {TBar::GroupGaps, 0.35f, true, FullStop, "Gap between groups = 35%"},
      {TBar::SubgroupGaps, 0.07f, true, FullStop, "Gap between subgroups = 7%"},
      {TBar::SymbolMinGap, 0.8f, true, FullStop, "Distance between data points = 80%"},
      {TBar::AxisLine, 1, true, FullStop, "Axis line thickness = 1 pt"},
      {TBar::TickLine, 0.25f, true, comma, "Tick mark thickness = 0,25 pt"},
      {TBar::GridLine, 5, true, FullStop, "Grid line thickness = 5 pt"},
      {TBar::ErrorBarLine, 2.75f, true, comma, "Error bar thickness = 2,75 pt"},
      {TBar::SymbolLine, 1.5f, true, FullStop, "Symbol line thickness = 1.5 pt"},
      {TBar::ColumnLine, 0.75f, true, FullStop, "Box line thickness = 0.75 pt"},
      {TBar::FontSize, 12, true, FullStop, "Font size = 12 pt"},
      {SubgroupBar(2), 12.5f, true, comma, "Symbols line thickness of subgroup 3 = 12,5 pt"},
      {SubgroupBar(5), 12, false, FullStop, ""},
  };
  for (const Case& c : cases) {
    TPanel p = DefaultPanel();
    p.SameSize = c.sameSize;
    p.Bar(c.bar) = c.value;
    EXPECT_EQ(BarMessage(p, c.bar, c.fs), c.message) << BarInfo(c.bar).Name;
  }
}

TEST_F(Rules, BarChangedWritesTheMovedBarsMessage) {
  Paste(TwoSlots);
  // The tick bar follows the axis bar down; the message is the axis bar's.
  m_.Panel.Bar(TBar::AxisLine) = 1;
  // The result carries the message of the bar that was moved, not of the tick bar it dragged down.
  TRuleResult r = BarChanged(m_, TBar::AxisLine, Env());
  EXPECT_TRUE(r.Redraw);
  EXPECT_EQ(r.Message, "Axis line thickness = 1 pt");
  EXPECT_EQ(m_.Panel.Bar(TBar::TickLine), 1);

  m_.Panel.SameSize = false;
  m_.Panel.RowSize(1) = 5;
  r = BarChanged(m_, SubgroupBar(1), Env());
  EXPECT_TRUE(r.Redraw);
  EXPECT_EQ(r.Message, "");  // the status label keeps its text
}

TEST_F(Rules, FontChangeMovesTheWidthByTheLabelAllowance) {
  Paste(TwoSlots);
  ASSERT_EQ(m_.Panel.LabelAllowance, 30);
  m_.Panel.Width = "700";
  // ControlChanged stores 700 in the model, so the font changes below start from that width.
  ControlChanged(m_, Env());

  // No labels: the whole allowance leaves the picture; a font again brings it back.
  m_.Panel.FontName = "None";
  // Dropping the labels takes the 30 allowance out of the width: 700 - 30 = 670.
  EXPECT_TRUE(FontChanged(m_, Env()).Redraw);
  EXPECT_EQ(m_.Panel.Width, "670");
  EXPECT_EQ(m_.Settings.Width, 670);
  EXPECT_EQ(m_.Panel.LabelAllowance, 0);
  m_.Panel.FontName = "Arial";
  EXPECT_TRUE(FontChanged(m_, Env()).Redraw);
  EXPECT_EQ(m_.Panel.Width, "700");
  EXPECT_EQ(m_.Panel.LabelAllowance, 30);

  // A larger font: the labels grow, to the nearest multiple of 5, and so does the width.
  m_.Panel.Bar(TBar::FontSize) = 25;
  // The width moves by the difference between the old and new allowances, so Settings.Width
  // becomes 700 - 30 plus the new allowance.
  const TRuleResult r = BarChanged(m_, TBar::FontSize, Env());
  EXPECT_EQ(r.Message, "Font size = 25 pt");
  EXPECT_EQ(m_.Panel.LabelAllowance % 5, 0);
  EXPECT_GT(m_.Panel.LabelAllowance, 30);
  EXPECT_EQ(m_.Settings.Width, 700 - 30 + m_.Panel.LabelAllowance);

  // Nothing changed: nothing moves.
  const TPanel before = m_.Panel;
  EXPECT_FALSE(FontChanged(m_, Env()).Redraw);
  EXPECT_EQ(m_.Panel, before);
}

TEST(ValueReadout, PictureRowToValue) {
  TPlotSettings s;
  s.Height = 800;
  s.Margin = 20;
  s.LowY = -80;
  s.HighY = 80;
  s.YStep = 40;
  // The plot runs from the margin at 20 down to 780, and 760 rows span 160 units. For row 400: 80
  // - (380 / 760) * 160 = 0.
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 20), 80);
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 400), 0);
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 780), -80);
  // The message shows three decimals with the decimal sign of the given settings.
  EXPECT_EQ(ValueMessage(ValueAtPictureRow(s, 780), FullStop), "Value at this point = -80.000");
  EXPECT_EQ(ValueMessage(0, TFormatSettings{','}), "Value at this point = 0,000");
  EXPECT_EQ(ValueMessage(80, FullStop), "Value at this point = 80.000");
  // Reversed limits map the same way; equal limits widen by two steps on each side.
  std::swap(s.LowY, s.HighY);
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 20), 80);
  s.LowY = s.HighY = 5;
  s.YStep = 1;
  // The limits 5 and 5 with step 1 widen to 3 to 7, so the top row reads 7 and the bottom row
  // reads 3.
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 20), 7);
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 780), 3);
  // A plot area raised by names under it maps its own bottom to the low end.
  s.LowY = -80;
  s.HighY = 80;
  s.YStep = 40;
  // Passing the plot's top and bottom rows (20 and 700) replaces the margin rule. For row 360: 80
  // - (340 / 680) * 160 = 0.
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 700, 20, 700), -80);
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 360, 20, 700), 0);
  EXPECT_DOUBLE_EQ(ValueAtPictureRow(s, 20, 20, 700), 80);
}

TEST(NamedColors, NearestByChannelDistanceFirstWins) {
  const auto items = NamedColors();
  ASSERT_GT(items.size(), 140u);
  EXPECT_STREQ(items.front().Name, "aliceblue");
  EXPECT_STREQ(items.back().Name, "null");
  EXPECT_EQ(items.back().Color, 0u);
  auto nearest = [&](uint32_t c) {
    return std::string(items[static_cast<size_t>(SelectNearestColor(items, c))].Name);
  };
  // Black and the null colour both have channels 0, 0, 0; black comes first and wins the tie.
  EXPECT_EQ(nearest(0xFF000000), "black");  // not the null colour after it
  EXPECT_EQ(nearest(0x00000000), "black");  // alpha is ignored
  EXPECT_EQ(nearest(0xFFFF0000), "red");
  // Between red (255,0,0) and dark red (139,0,0), nearer to red.
  EXPECT_EQ(nearest(0xFFC80000), "red");
  EXPECT_EQ(nearest(0xFFA00000), "darkred");
  // "gray" and "grey" are equally near: the first wins.
  EXPECT_EQ(nearest(0xFF818181), "gray");
  // An empty list gives index 0.
  EXPECT_EQ(SelectNearestColor({}, 0xFF123456), 0);
}

// The window's list drops the second spellings of the greys; every colour still finds the same
// nearest colour, over a grid of the colour cube and around every named colour.
TEST(NamedColors, ListedColorsGiveTheSameNearestColour) {
  const auto all = NamedColors();
  const auto listed = ListedColors();
  // The shorter list drops seven entries, none of them spelled with "grey".
  EXPECT_EQ(all.size() - listed.size(), 7u);
  for (const TNamedColor& c : listed)
    EXPECT_EQ(std::string(c.Name).find("grey"), std::string::npos);
  EXPECT_STREQ(listed.back().Name, "null");
  // Colours are compared rather than names, because a dropped grey and its kept gray twin share a
  // colour.
  auto colourOf = [](std::span<const TNamedColor> items, uint32_t c) {
    return items[static_cast<size_t>(SelectNearestColor(items, c))].Color;
  };
  std::vector<uint32_t> probes;
  // A grid stepped by 15 in each channel, from 0 to 255, covers the colour cube with 18 values per
  // channel.
  for (uint32_t r = 0; r < 256; r += 15)
    for (uint32_t g = 0; g < 256; g += 15)
      for (uint32_t b = 0; b < 256; b += 15) probes.push_back(0xFF000000u | r << 16 | g << 8 | b);
  for (const TNamedColor& c : all)
    for (uint32_t d : {0u, 1u, 0x010101u}) {
      // The offsets 1 and 0x010101 move the blue channel alone or all three channels by one. For
      // the null colour 0, subtracting wraps around as unsigned arithmetic, which only adds more
      // probes.
      probes.push_back(c.Color + d);
      probes.push_back(c.Color - d);
    }
  for (uint32_t p : probes) ASSERT_EQ(colourOf(all, p), colourOf(listed, p)) << std::hex << p;
}

}  // namespace
}  // namespace pellmark
