/*
 * Tests the by-name settings layer: building plot settings from pasted data plus an ordered list
 * of assignments and button presses, parsing assignments, presets and buttons, refusing bad values
 * with a reason, the help text, and session round trips. The Builder fixture parses text into
 * data_, turns assignments and an optional preset into actions, and calls BuildRenderSettings with
 * a layout context that carries the fake measurer. Other tests drive SetByName, ReadOut and the
 * session functions directly on a TPanelModel. Order of actions matters throughout: each action
 * works on the state the one before left, which many cases check by swapping two steps.
 */
#include "core/panel/settings_by_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/chart/axis.h"
#include "core/files/session.h"
#include "tests/core/fake_measurer.h"

namespace pellmark {
namespace {

// Turns texts into panel actions: every press first, then every assignment in the given order, so
// a preset passed through Build comes before all assignments. Malformed texts make ParseButton or
// ParseAssignment throw TSettingsError.
std::vector<TPanelAction> Actions(const std::vector<std::string>& sets,
                                  const std::vector<std::string>& presses = {}) {
  std::vector<TPanelAction> actions;
  for (const std::string& p : presses) {
    TPanelAction a;
    a.IsPress = true;
    a.Button = ParseButton(p);
    actions.push_back(a);
  }
  for (const std::string& s : sets) {
    TPanelAction a;
    a.Assignment = ParseAssignment(s);
    actions.push_back(a);
  }
  return actions;
}

// Builds settings for data text with the fake measurer (half the font size per character).
class Builder : public ::testing::Test {
 protected:
  // A preset is pressed right after the paste, before the assignments, as --preset does.
  TPlotSettings Build(const std::string& text, const std::vector<std::string>& sets,
                      const char* preset = nullptr, TFormatSettings fs = FullStop) {
    // Each Build starts from fresh data, so one test can call it several times and compare the
    // results.
    data_ = TGroupDataSets{};
    data_.ParseText(text, fs);
    TLayoutContext ctx;
    // The context holds only a pointer, so the fixture's measurer must outlive the call; label
    // room in the width comes from it.
    ctx.Measurer = &measurer_;
    // The same format reads the text and lays out the range, so comma data give the same range as
    // full-stop data.
    ctx.Format = fs;
    return BuildRenderSettings(
        data_,
        Actions(sets, preset ? std::vector<std::string>{preset} : std::vector<std::string>{}), ctx);
  }

  // Gives label widths from the font size, so width expectations are exact numbers.
  test::FakeMeasurer measurer_;
  // Kept as a member so a test can run AutoRange on the very data the last Build used.
  TGroupDataSets data_;
};

// Two groups of two subgroups: default width 2 * (2 * 80 + 60) + allowance + 60.
constexpr const char* TwoColumns = "A\tB\tA\tB\n1\t3\t2\t4\n2\t4\t3\t5\n";

// A paste alone sets the automatic range of the data, the default height of 800 and all six
// subgroup styles, even though only two subgroups are in use.
TEST_F(Builder, NewDataSetsRangeHeightAndWidth) {
  const TPlotSettings s = Build(TwoColumns, {});
  double low = 0, high = 0, step = 0;
  ASSERT_TRUE(AutoRange(data_, low, high, step));
  EXPECT_EQ(s.LowY, low);
  EXPECT_EQ(s.HighY, high);
  EXPECT_EQ(s.YStep, step);
  EXPECT_EQ(s.Height, 800);
  EXPECT_EQ(s.SubgroupStyles.size(), 6u);

  // Without values the window's range stays and the width has no group to hold.
  const TPlotSettings empty = Build("only text\n", {"FontName=None"});
  // The text has no numbers, so the range is the default -80 to 80 in steps of 40, not an
  // automatic one.
  EXPECT_EQ(empty.LowY, -80);
  EXPECT_EQ(empty.HighY, 80);
  EXPECT_EQ(empty.YStep, 40);
  EXPECT_EQ(empty.Width, 120);  // 60, clamped
}

// The chart's choices for wide swarms, packing and marks: their short words, the item texts
// of the window's lists and indexes all set them; without them the chart is drawn as before,
// and a preset leaves them as they are.
TEST_F(Builder, SwarmPackingAndMarkChoicesByWordItemOrIndex) {
  // The defaults before any assignment: spread, clusters and marks under the points.
  const TPlotSettings plain = Build(TwoColumns, {});
  EXPECT_EQ(plain.WideSwarms, TWideSwarms::Spread);
  EXPECT_EQ(plain.Packing, TPackMode::Clusters);
  EXPECT_FALSE(plain.MarksOverPoints);
  // Three spellings of the same choices: short words with names and values in any letter case, the
  // lists' item texts, and item indexes.
  for (const std::vector<std::string>& sets :
       {std::vector<std::string>{"WideSwarms=fit", "Packing=strict", "MarksOverPoints=true"},
        std::vector<std::string>{"wideswarms=Fit to column", "packing=No overlaps",
                                 "marksoverpoints=TRUE"},
        std::vector<std::string>{"WideSwarms=1", "Packing=1", "MarksOverPoints=true"}}) {
    // The ziru press lands before the assignments, so this checks that it does not undo them.
    for (const char* preset : {static_cast<const char*>(nullptr), "ziru"}) {
      const TPlotSettings s = Build(TwoColumns, sets, preset);
      EXPECT_EQ(s.WideSwarms, TWideSwarms::Fit) << sets.front();
      EXPECT_EQ(s.Packing, TPackMode::Strict) << sets.front();
      EXPECT_TRUE(s.MarksOverPoints) << sets.front();
    }
  }
  // Two assignments to one name: the later one wins.
  EXPECT_EQ(Build(TwoColumns, {"WideSwarms=fit", "WideSwarms=spread"}).WideSwarms,
            TWideSwarms::Spread);
  EXPECT_EQ(Build(TwoColumns, {"Packing=strict", "Packing=clusters"}).Packing, TPackMode::Clusters);
  // Index 2 is past a two-item list, the words are no item, and a negative index is refused too.
  for (const char* bad : {"WideSwarms=2", "WideSwarms=narrow", "Packing=tight", "Packing=-1"})
    EXPECT_THROW(Build(TwoColumns, {bad}), TSettingsError) << bad;
  // Help lists each list's short words and names its default.
  const std::string help = SettingsHelp();
  EXPECT_NE(help.find("spread | fit: "), std::string::npos) << help;
  EXPECT_NE(help.find("clusters | strict: "), std::string::npos);
  EXPECT_NE(help.find("(default spread)"), std::string::npos);
  EXPECT_NE(help.find("(default clusters)"), std::string::npos);
}

// The texts that explain a figure: names follow the data's name row after a paste and then
// the user; the other texts are set by name, and nothing of them changes the chart's size.
TEST_F(Builder, ExplainingTexts) {
  // TwoColumns has a row of names, the bare numbers have none, and an assignment overrides either
  // way.
  EXPECT_TRUE(Build(TwoColumns, {}).ShowNames);
  EXPECT_FALSE(Build("1\t3\n2\t4\n", {}).ShowNames);
  EXPECT_FALSE(Build(TwoColumns, {"ShowNames=false"}).ShowNames);
  EXPECT_TRUE(Build("1\t3\n2\t4\n", {"ShowNames=true"}).ShowNames);
  // An "X:" row alone names nothing.
  EXPECT_FALSE(Build("X:1\tX:2\n1\t3\n", {}).ShowNames);

  // One legend assignment and the place it must give.
  struct TCase {
    const char* Set;
    TLegendPlace Legend;
  };
  // The value matches by short word in any case, by index, or by the item's full text.
  for (const TCase& c :
       {TCase{"Legend=none", TLegendPlace::None}, TCase{"Legend=Inside", TLegendPlace::Inside},
        TCase{"legend=RIGHT", TLegendPlace::Right}, TCase{"Legend=2", TLegendPlace::Right},
        TCase{"Legend=inside top right", TLegendPlace::Inside},
        TCase{"Legend=right of the chart", TLegendPlace::Right}})
    EXPECT_EQ(Build(TwoColumns, {c.Set}).Legend, c.Legend) << c.Set;
  // An empty value is refused with the same message that lists the three choices.
  for (const char* bad : {"Legend=left", "Legend=3", "Legend="}) {
    try {
      Build(TwoColumns, {bad});
      ADD_FAILURE() << "accepted " << bad;
    } catch (const TSettingsError& e) {
      EXPECT_NE(std::string(e.what()).find("expected none, inside or right"), std::string::npos)
          << e.what();
    }
  }

  const TPlotSettings plain = Build(TwoColumns, {});
  // Markup characters, a second "=" and a repeated title all pass through as text.
  const TPlotSettings s = Build(TwoColumns, {"GroupCaptions=Vehicle|<&> Drug", "YTitle=Length (µm)",
                                             "XTitle=Dose=5", "YTitle=Length (µm)"});
  EXPECT_EQ(s.GroupCaptions, "Vehicle|<&> Drug");
  EXPECT_EQ(s.YTitle, "Length (µm)");
  EXPECT_EQ(s.XTitle, "Dose=5");  // split at the first "=" only
  // Titles and captions leave the width and height as they are.
  EXPECT_EQ(s.Width, plain.Width);
  EXPECT_EQ(s.Height, plain.Height);
  // Bytes that are no UTF-8 and control characters never reach a file.
  EXPECT_EQ(Build(TwoColumns, {"YTitle=a\x01"
                               "b\xFF"})
                .YTitle,
            "a\uFFFDb\uFFFD");

  // Each name in help is indented by two spaces and followed by a space.
  const std::string help = SettingsHelp();
  for (const char* part : {"  ShowNames ", "  GroupCaptions ", "  Legend ", "none | inside | right",
                           "(default none)", "  YTitle ", "  XTitle "})
    EXPECT_NE(help.find(part), std::string::npos) << part;
}

// A session written before the names existed does not name ShowNames: it opens with names
// off, whatever names its data carry, and reproduces its figure.
TEST(Assignments, SessionWithoutShowNamesOpensWithNamesOff) {
  TGroupDataSets data;
  data.ParseText(TwoColumns);
  const TLayoutContext ctx;
  // No actions at all: the paste alone turns names on, which the test needs before it can show
  // them lost.
  TPanelModel m = BuildRenderModel(data, {}, ctx);
  ASSERT_TRUE(m.Panel.ShowNames);
  // The written session holds the exact text "ShowNames": true, with its comma; removing it makes
  // a session that lacks the name.
  std::string text = WriteSession(TSession{TwoColumns, FullStop, m.Panel});
  const std::string line = "\"ShowNames\": true,";
  const size_t at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  // Only the key, value and comma go, so the rest still reads as a session.
  text.erase(at, line.size());
  const TSession back = ReadSession(text);
  EXPECT_FALSE(back.Panel.ShowNames);
  // Building from the session keeps names off, even though the data's name row would turn them on
  // after a paste.
  EXPECT_FALSE(BuildSessionModel(back.Panel, data, {}, ctx).Settings.ShowNames);
  // Written by this version, the choice is kept.
  EXPECT_TRUE(ReadSession(WriteSession(TSession{TwoColumns, FullStop, m.Panel})).Panel.ShowNames);
}

TEST_F(Builder, RangeGoesThroughTheEditTextsInTheChosenFormat) {
  // A range whose "%g" texts are shorter than the doubles behind them.
  const std::string text = "A\n0.1\n0.7\n";
  // The same values as text, written with a comma.
  const std::string comma = "A\n0,1\n0,7\n";
  const TPlotSettings point = Build(text, {});
  const TPlotSettings withComma = Build(comma, {}, nullptr, TFormatSettings{','});
  // Both formats must give identical range, step and top, not ones off by the shortened texts.
  EXPECT_EQ(withComma.LowY, point.LowY);
  EXPECT_EQ(withComma.HighY, point.HighY);
  EXPECT_EQ(withComma.YStep, point.YStep);
  // The top must lie above the largest value, 0.7.
  EXPECT_GT(point.HighY, 0.7);
}

TEST_F(Builder, FontChangeMovesTheWidthByTheLabels) {
  const int32_t noLabels = Build(TwoColumns, {"FontName=None"}).Width;
  // 2 * (2 * 80 + 60) + 60 = 500, with no room for labels.
  EXPECT_EQ(noLabels, 500);
  const int32_t small = Build(TwoColumns, {"FontSize=6"}).Width;
  const int32_t large = Build(TwoColumns, {"FontSize=25"}).Width;
  EXPECT_GT(small, noLabels);
  EXPECT_GT(large, small);
  // The label room grows with the font in whole multiples of 5.
  EXPECT_EQ((large - noLabels) % 5, 0);
  // In order, as in the window: a width set before the font loses the labels' room, one set
  // after it wins.
  const int32_t allowance = Build(TwoColumns, {}).Width - noLabels;
  // Width set first: turning the font off afterwards takes the label room out of the 700.
  EXPECT_EQ(Build(TwoColumns, {"Width=700", "FontName=None"}).Width, 700 - allowance);
  EXPECT_EQ(Build(TwoColumns, {"FontName=None", "Width=700"}).Width, 700);
  // Turning the font back on puts exactly the same room back.
  EXPECT_EQ(Build(TwoColumns, {"FontName=None", "FontName=Arial"}).Width, noLabels + allowance);
}

TEST_F(Builder, PresetComesAfterTheDataAndKeepsSizeFontAndCheckBoxes) {
  // Data text, preset and the range expected after it; every wembrel case comes out symmetric
  // about 0 with a step half the top, every ziru case starts at 0, including the one whose values
  // are all below 0.
  struct Case {
    const char* text;
    const char* preset;
    double low, high, step;
  } cases[] = {
      {"A\n42.88\n-3\n", "wembrel", -80, 80, 40},  {"A\n0.5\n0.1\n", "wembrel", -0.8, 0.8, 0.4},
      {"A\n1\n0.1\n", "wembrel", -0.9, 0.9, 0.45}, {"A\n-100\n-120\n", "wembrel", -90, 90, 45},
      {"no values\n", "wembrel", -90, 90, 45},     {"A\n42.88\n-3\n", "ziru", 0, 80, 20},
      {"A\n0.5\n0.1\n", "ziru", 0, 0.8, 0.2},      {"A\n0.9\n0.1\n", "ziru", 0, 0.9, 0.2},
      {"A\n71\n0.1\n", "ziru", 0, 90, 20},         {"A\n-100\n-120\n", "ziru", 0, 0.8, 0.2},
  };
  for (const Case& c : cases) {
    // The font comes after the preset here and so measures the preset's range.
    const TPlotSettings s = Build(c.text, {"FontName=Arial", "FontSize=10"}, c.preset);
    EXPECT_EQ(s.LowY, c.low) << c.text;
    EXPECT_EQ(s.HighY, c.high) << c.text;
    EXPECT_EQ(s.YStep, c.step) << c.text;
    // The preset leaves the width where the paste put it.
    EXPECT_EQ(Build(c.text, {}, c.preset).Width, Build(c.text, {}).Width) << c.text;
    // The height stays 800, and the font set after the preset is the one kept.
    EXPECT_EQ(s.Height, 800);
    EXPECT_EQ(s.FontName, "Arial");
    EXPECT_EQ(s.FontSize, 10);
  }
  // BlackErrorBars=false comes after the preset here, yet the box colour below stays black.
  const TPlotSettings ziru = Build(TwoColumns, {"BlackErrorBars=false"}, "ziru");
  EXPECT_EQ(ziru.ErrorBarType, TErrorBarType::ebSEMRepeats);
  EXPECT_EQ(ziru.GroupGap, 0.5f);
  EXPECT_TRUE(ziru.ShowColumn);
  EXPECT_EQ(ziru.BackgroundColor, 0u);
  for (int i = 0; i < StyleCount; ++i) {
    const TSubgroupDataSetsStyle& st = ziru.SubgroupStyles[static_cast<size_t>(i)];
    // Every row takes size 13 and keeps its default fill and error bar colours.
    EXPECT_EQ(st.Size, 13);
    EXPECT_EQ(st.FillColor, DefaultSubgroupColors[i]);
    EXPECT_EQ(st.BoxColor, 0xFF000000u);  // the check box stays checked
    EXPECT_EQ(st.ErrorBarColor, DefaultSubgroupColors[i]);
  }
}

TEST_F(Builder, AssignmentsComeAfterThePresetInTheirOrder) {
  const TPlotSettings s = Build(
      TwoColumns,
      {"ErrorBarType=0", "GroupGap=0.1", "GroupGap=0.2", "HighY=50", "Subgroup1.Size=15"}, "ziru");
  EXPECT_EQ(s.ErrorBarType, TErrorBarType::ebNone);
  EXPECT_EQ(s.GroupGap, 0.2f);
  EXPECT_EQ(s.LowY, 0);
  EXPECT_EQ(s.HighY, 50);
  // Same size is on by default, so the size set on row 1 reaches the last row too, while its
  // colour stays the default.
  EXPECT_EQ(s.SubgroupStyles[5].Size, 15);
  EXPECT_EQ(s.SubgroupStyles[5].FillColor, DefaultSubgroupColors[5]);
}

TEST_F(Builder, ReadOutRepairsStepAndSize) {
  // Assignments, then the width and step they must come out as: 5000 is held at 3000, 50 at 120,
  // and a step of -5 comes out as 5.
  struct Case {
    std::vector<std::string> sets;
    int32_t width;
    double step;
  } cases[] = {
      {{"Width=5000", "YStep=-5"}, 3000, 5},
      {{"Width=50", "LowY=-10", "HighY=-10", "YStep=0"}, 120, 5},
      {{"Width=700", "LowY=80", "HighY=-80", "YStep=0"}, 700, 40},
      // The step is repaired when it is set, as the window reads after every change.
      {{"Width=700", "LowY=-8", "HighY=8", "YStep=0", "HighY=80"}, 700, 4},
  };
  for (const Case& c : cases) {
    const TPlotSettings s = Build(TwoColumns, c.sets);
    EXPECT_EQ(s.Width, c.width);
    EXPECT_EQ(s.YStep, c.step);
  }
}

TEST_F(Builder, SameSizeCouplesTheSixSizeBars) {
  // Assignments and the size each of the six rows must hold; 9 is the size every row starts with.
  struct Case {
    std::vector<std::string> sets;
    float sizes[StyleCount];
  } cases[] = {
      {{"Subgroup3.Size=12"}, {12, 12, 12, 12, 12, 12}},
      {{"SameSize=false", "Subgroup3.Size=12"}, {9, 9, 12, 9, 9, 9}},
      {{"SameSize=false", "Subgroup3.Size=12", "SameSize=true"}, {9, 9, 9, 9, 9, 9}},
      {{"SameSize=false", "Subgroup1.Size=4", "Subgroup2.Size=7", "SameSize=true",
        "Subgroup5.Size=3"},
       {3, 3, 3, 3, 3, 3}},
      // Toggling a black-colour check box evens the sizes out while same size is on.
      {{"SameSize=false", "Subgroup1.Size=4", "Subgroup2.Size=7", "BlackErrorBars=false"},
       {4, 7, 9, 9, 9, 9}},
  };
  // The failure message names the last assignment of the case.
  for (const Case& c : cases) {
    const TPlotSettings s = Build(TwoColumns, c.sets);
    for (int i = 0; i < StyleCount; ++i)
      EXPECT_EQ(s.SubgroupStyles[static_cast<size_t>(i)].Size, c.sizes[i]) << c.sets.back();
  }
  // An unchanged check box raises no change: nothing is evened out.
  TPanelModel m;
  const TLayoutContext ctx;
  const TPanelEnv env{data_, ctx};
  // Row 1 is given a size the others do not have, with same size still on.
  m.Panel.RowSize(1) = 7;
  // Setting the check box to the value it already has changes nothing, so row 1 keeps 7.
  SetByName(m, {"BlackErrorBars", "true"}, env);
  EXPECT_EQ(m.Panel.RowSize(1), 7);
  // A real change evens the sizes out, and row 1 goes back to 9.
  SetByName(m, {"BlackErrorBars", "false"}, env);
  EXPECT_EQ(m.Panel.RowSize(1), 9);
}

TEST_F(Builder, HidingARowInUseResetsWidthAndGroupGap) {
  // Hiding row 2, which both groups use, leaves one subgroup per group.
  const TPlotSettings s = Build(TwoColumns, {"FontName=None", "Subgroup2.Hidden=true"});
  EXPECT_TRUE(s.SubgroupStyles[1].Hidden);
  EXPECT_EQ(s.Width, 340);  // 2 * (1 * 80 + 60) + 60
  // 1.05 / 2 = 0.525 as the group gap bar holds it, on its step of 0.01.
  EXPECT_EQ(s.GroupGap, 0.52f);
  // With both used rows hidden the gap goes to 0.8.
  const TPlotSettings all = Build(TwoColumns, {"Subgroup1.Hidden=true", "Subgroup2.Hidden=true"});
  EXPECT_FLOAT_EQ(all.GroupGap, 0.8f);
  // A row the data do not use keeps width and gap, and a preset shows every row again.
  const TPlotSettings unused = Build(TwoColumns, {"FontName=None", "Subgroup5.Hidden=true"});
  EXPECT_TRUE(unused.SubgroupStyles[4].Hidden);
  // Row 5 is unused, so width 500 and gap 0.35 stay.
  EXPECT_EQ(unused.Width, 500);
  EXPECT_FLOAT_EQ(unused.GroupGap, 0.35f);
  // A gap set after the hiding wins over the reset.
  const TPlotSettings after = Build(TwoColumns, {"Subgroup2.Hidden=true", "GroupGap=0.3"});
  EXPECT_FLOAT_EQ(after.GroupGap, 0.3f);
}

// The values as the window's controls hold them, and the rules its handlers run.
TEST_F(Builder, SetsFollowTheWindowsRules) {
  // Expected values; the defaults are gap 0.35, font 19, axis 2, tick 2 and grid 0.5.
  struct Case {
    std::vector<std::string> sets;
    float groupGap, fontSize, axis, tick, grid;
  } cases[] = {
      {{"GroupGap=0.333"}, 0.33f, 19, 2, 2, 0.5f},
      {{"GroupGap=0.005"}, 0.0f, 19, 2, 2, 0.5f},
      {{"FontSize=6.5"}, 0.35f, 6, 2, 2, 0.5f},
      {{"FontSize=7.5"}, 0.35f, 8, 2, 2, 0.5f},
      {{"AxisLineWidth=1"}, 0.35f, 19, 1, 1, 0.5f},
      {{"AxisLineWidth=0.3"}, 0.35f, 19, 0.25f, 0.25f, 0.25f},
      {{"GridLineWidth=5"}, 0.35f, 19, 5, 5, 5},
      {{"TickLineWidth=3"}, 0.35f, 19, 3, 3, 0.5f},
      {{"TickLineWidth=0.25", "AxisLineWidth=0.5"}, 0.35f, 19, 0.5f, 0.25f, 0.25f},
      {{"GridLineWidth=4", "AxisLineWidth=3"}, 0.35f, 19, 3, 3, 3},
  };
  // Every case ends with grid no wider than tick and tick no wider than axis: setting one width
  // raises or lowers the others to keep that order, e.g. GridLineWidth=5 lifts tick and axis to 5.
  for (const Case& c : cases) {
    const TPlotSettings s = Build(TwoColumns, c.sets);
    const std::string name = c.sets.back();
    EXPECT_EQ(s.GroupGap, c.groupGap) << name;
    EXPECT_EQ(s.FontSize, c.fontSize) << name;
    EXPECT_EQ(s.AxisLineWidth, c.axis) << name;
    EXPECT_EQ(s.TickLineWidth, c.tick) << name;
    EXPECT_EQ(s.GridLineWidth, c.grid) << name;
  }
}

// Buttons pressed in order with the assignments, each on the state the one before left. The
// paste of TwoColumns (values 1 to 5) gives the range 0 to 8 in steps of 2 and the width 530.
TEST_F(Builder, PressesComeInOrderWithTheSets) {
  struct Case {
    std::vector<std::pair<bool, std::string>> steps;  // true: a button
    int32_t width, height;
    double low, high, step;
  } cases[] = {
      {{{false, "Width=960"}, {true, "width-"}}, 950, 800, 0, 8, 2},
      {{{false, "Width=960"}, {true, "width+"}, {true, "width+"}}, 1050, 800, 0, 8, 2},
      {{{false, "Width=800"}, {true, "width-"}}, 760, 800, 0, 8, 2},
      {{{false, "Width=800"}, {true, "width+"}}, 850, 800, 0, 8, 2},
      {{{false, "Width=210"}, {true, "width-"}, {true, "width-"}}, 200, 800, 0, 8, 2},
      {{{false, "Width=2990"}, {true, "width+"}}, 3000, 800, 0, 8, 2},
      {{{false, "Width=3000"}, {true, "width+"}}, 3000, 800, 0, 8, 2},
      {{{false, "LowY=-80"}, {false, "HighY=80"}, {false, "YStep=40"}, {true, "step-"}},
       530,
       800,
       -80,
       80,
       20},
      {{{false, "LowY=-80"}, {false, "HighY=80"}, {false, "YStep=40"}, {true, "step+"}},
       530,
       800,
       -80,
       80,
       60},
      {{{false, "LowY=-80"}, {false, "HighY=80"}, {false, "YStep=8"}, {true, "step-"}},
       530,
       800,
       -80,
       80,
       6},
      // The range spans 40 steps already, or only 2.
      {{{false, "LowY=-80"}, {false, "HighY=80"}, {false, "YStep=4"}, {true, "step-"}},
       530,
       800,
       -80,
       80,
       4},
      {{{false, "LowY=-80"}, {false, "HighY=80"}, {false, "YStep=80"}, {true, "step+"}},
       530,
       800,
       -80,
       80,
       80},
      {{{false, "HighY=50"}, {false, "Height=300"}, {true, "autorange"}}, 530, 300, 0, 8, 2},
      {{{false, "Width=1500"}, {false, "Height=300"}, {true, "autosize"}}, 530, 800, 0, 8, 2},
      {{{true, "wembrel"}, {false, "Width=800"}, {true, "width+"}}, 850, 800, -80, 80, 40},
      {{{true, "ziru"}, {true, "step-"}}, 530, 800, 0, 80, 10},
  };
  for (const Case& c : cases) {
    std::vector<TPanelAction> actions;
    std::string name;
    // Actions are built here, not by Actions(), which would put every press before every
    // assignment and lose the interleaving.
    for (const auto& [press, text] : c.steps) {
      TPanelAction a;
      a.IsPress = press;
      if (press)
        a.Button = ParseButton(text);
      else
        a.Assignment = ParseAssignment(text);
      actions.push_back(a);
      // The steps joined with spaces name the case in failure messages.
      name += text + " ";
    }
    data_ = TGroupDataSets{};
    data_.ParseText(TwoColumns, FullStop);
    TLayoutContext ctx;
    ctx.Measurer = &measurer_;
    // The whole model is built; its Settings hold the read-out values.
    const TPanelModel m = BuildRenderModel(data_, actions, ctx);
    EXPECT_EQ(m.Settings.Width, c.width) << name;
    EXPECT_EQ(m.Settings.Height, c.height) << name;
    EXPECT_EQ(m.Settings.LowY, c.low) << name;
    EXPECT_EQ(m.Settings.HighY, c.high) << name;
    EXPECT_EQ(m.Settings.YStep, c.step) << name;
  }
}

// Each case sets one name on a fresh model, reads it out and checks the settings with its
// function; e.g. height=2500 comes out as 2000 and #ff0000 gains full opacity as 0xFFFF0000.
TEST(Assignments, GoodValues) {
  struct Case {
    const char* text;
    std::function<bool(const TPlotSettings&)> holds;
  } cases[] = {
      {"Width=1500", [](auto& s) { return s.Width == 1500; }},
      {"height=2500", [](auto& s) { return s.Height == 2000; }},
      {"LowY=-1.5e2", [](auto& s) { return s.LowY == -150; }},
      {"GroupGap=0.8", [](auto& s) { return s.GroupGap == 0.8f; }},
      {"SubgroupGap=0", [](auto& s) { return s.SubgroupGap == 0; }},
      {"SymbolGap=3", [](auto& s) { return s.SymbolGap == 3; }},
      {"TickLineWidth=0.25", [](auto& s) { return s.TickLineWidth == 0.25f; }},
      {"DRAWGRID=TRUE", [](auto& s) { return s.DrawGrid; }},
      {"ShowColumn=false", [](auto& s) { return !s.ShowColumn; }},
      {"AxisColor=#ff0000", [](auto& s) { return s.AxisColor == 0xFFFF0000; }},
      {"GridColor=#80112233", [](auto& s) { return s.GridColor == 0x80112233; }},
      {"BackgroundColor=true", [](auto& s) { return s.BackgroundColor == 0xFFFFFFFF; }},
      {"BackgroundColor=false", [](auto& s) { return s.BackgroundColor == 0; }},
      {"ErrorBarType=8", [](auto& s) { return s.ErrorBarType == TErrorBarType::ebBoxMinMax; }},
      {"ErrorBarType=Mean ± SD (N, repeats)",
       [](auto& s) { return s.ErrorBarType == TErrorBarType::ebSDRepeats; }},
      {"ErrorBarType=no error bars",
       [](auto& s) { return s.ErrorBarType == TErrorBarType::ebNone; }},
      {"FontName=times new roman", [](auto& s) { return s.FontName == "Times New Roman"; }},
      {"FontName=NONE", [](auto& s) { return s.FontName == "None"; }},
      {"FontSize=25", [](auto& s) { return s.FontSize == 25; }},
      {"Subgroup2.Symbol=◆",
       [](auto& s) {
         // The diamond is filled with the subgroup's own colour.
         return s.SubgroupStyles[1].Symbol == TSymbolShape::ssDiamond &&
                s.SubgroupStyles[1].FillColor == s.SubgroupStyles[1].Color;
       }},
      {"Subgroup1.Symbol=◼",
       [](auto& s) { return s.SubgroupStyles[0].Symbol == TSymbolShape::ssSquare; }},
      {"Subgroup1.Symbol=◻\xEF\xB8\x8E",
       [](auto& s) {
         return s.SubgroupStyles[0].Symbol == TSymbolShape::ssSquare &&
                s.SubgroupStyles[0].FillColor == 0;
       }},
      {"Subgroup6.Symbol=7",
       [](auto& s) { return s.SubgroupStyles[5].Symbol == TSymbolShape::ssTriangle; }},
      {"Subgroup4.Color=#123456",
       [](auto& s) {
         // The box fill takes the colour's RGB with opacity 0x7F.
         return s.SubgroupStyles[3].Color == 0xFF123456 &&
                s.SubgroupStyles[3].BoxFillColor == 0x7F123456;
       }},
      {"Subgroup1.Size=2", [](auto& s) { return s.SubgroupStyles[0].Size == 2; }},
      {"BlackColumnBorder=false",
       [](auto& s) { return s.SubgroupStyles[2].BoxColor == DefaultSubgroupColors[2]; }},
  };
  // Empty data: these names do not depend on any pasted values.
  const TGroupDataSets none;
  const TLayoutContext ctx;
  for (const Case& c : cases) {
    TPanelModel m;
    SetByName(m, ParseAssignment(c.text), {none, ctx});
    // The checks run on the settings read out of the panel, not on the panel itself.
    ReadOut(m.Panel, m.Settings, 0, FullStop);
    EXPECT_TRUE(c.holds(m.Settings)) << c.text;
  }
}

TEST(Assignments, BadValuesAreRefusedWithTheReason) {
  // The assignment and a part its error message must contain.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Width=abc", "a whole number"},
      {"Width=1.5", "a whole number"},
      {"Width=0", "above 0"},
      {"Height=-5", "above 0"},
      {"LowY=", "a number"},
      {"LowY=1,5", "full stop"},
      {"HighY=1e999", "a number"},
      {"HighY=nan", "a number"},
      {"GroupGap=0.81", "out of range 0 to 0.8"},
      {"SubgroupGap=-0.01", "out of range"},
      {"SymbolGap=0.2", "out of range 0.25 to 3"},
      {"AxisLineWidth=8.5", "out of range 0.25 to 8"},
      {"FontSize=5", "out of range 6 to 25"},
      {"Subgroup1.Size=20.5", "out of range 2 to 20"},
      {"DrawGrid=yes", "true or false"},
      {"AxisColor=red", "#RRGGBB"},
      {"AxisColor=#12345", "#RRGGBB"},
      {"AxisColor=#12345G", "#RRGGBB"},
      {"Subgroup1.Color=#80FF0000", "opaque"},
      {"ErrorBarType=9", "0 to 8"},
      {"ErrorBarType=Mean", "0 to 8"},
      {"Subgroup1.Symbol=8", "0 to 7"},
      {"Subgroup1.Symbol=x", "0 to 7"},
      {"FontName=Comic Sans", "Times New Roman"},
      {"Subgroup7.Size=5", "unknown setting \"Subgroup7.Size\""},
      {"Margin=10", "unknown setting"},
      {"Nope=1", "valid names: Width Height LowY"},
      // The window's "Fill background" is a check box: white or nothing.
      {"BackgroundColor=#FFEEDDCC", "true or false"},
  };
  const TGroupDataSets none;
  const TLayoutContext ctx;
  // Each case must throw TSettingsError; a fresh model each time keeps one case from affecting the
  // next.
  for (const Case& c : cases) {
    TPanelModel m;
    try {
      SetByName(m, ParseAssignment(c.text), {none, ctx});
      // Reached only if SetByName accepted the value.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const TSettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
}

// Every control has one name: --help lists it, --set takes it, and a session keeps the value
// under it. A value different from the default is set, saved and read back for each.
TEST(Assignments, EverySettingInHelpSetAndSession) {
  // Data with three groups of one subgroup, so every row in the table has data to act on.
  const std::string help = SettingsHelp();
  TGroupDataSets data;
  data.ParseText("A\tB\tC\n1\t2\t3\n4\t5\t6\n");
  const TLayoutContext ctx;
  const std::vector<std::string> names = SettingNames();
  // One name for each row of the table.
  ASSERT_EQ(names.size(), SettingTable().size());
  for (const TSettingRow& row : SettingTable()) {
    EXPECT_NE(help.find("  " + row.HelpName + " "), std::string::npos) << row.Name;
    EXPECT_FALSE(row.AccessibleName.empty()) << row.Name;
    EXPECT_FALSE(row.Component.empty()) << row.Name;
    // A fresh model per row, so each change is measured against the paste's values alone.
    TPanelModel m = BuildRenderModel(data, {}, ctx);
    std::string value;
    // A value different from the default is picked by control kind: a bar takes its maximum, a
    // check box the opposite of its current state, a text edit markup and quote characters.
    switch (row.Kind) {
      case TControlKind::SizeEdit:
        value = "1234";
        break;
      case TControlKind::NumberEdit:
        value = "12.5";
        break;
      case TControlKind::Bar:
        value = FormatGeneral15(BarInfo(row.Bar).Max);
        break;
      case TControlKind::Check:
        // From the value after the paste, which the data may have changed (ShowNames).
        value = std::get<bool>(GetValue(row, m.Panel)) ? "false" : "true";
        break;
      case TControlKind::Colour:
        value = "#FF123456";
        break;
      case TControlKind::ItemList: {
        // The item after the default, wrapping: with a default of 2 and three items, (2 + 1) % 3 =
        // 0.
        const size_t item = static_cast<size_t>(std::stoi(row.Default) + 1) % row.Items.size();
        // A list with short names is set and written back by them.
        value = row.Keys.empty() ? std::to_string(item) : row.Keys[item];
        break;
      }
      case TControlKind::TextList:
        value = row.Items.front() == row.Default ? row.Items.back() : row.Items.front();
        break;
      case TControlKind::TextEdit:
        value = "Length (\u00B5m) | <&> \"q\"";
        break;
    }
    const TControlValue before = GetValue(row, m.Panel);
    SetByName(m, {row.Name, value}, {data, ctx});
    // The value must differ from before, and the text read back must equal the text set.
    EXPECT_NE(GetValue(row, m.Panel), before) << row.Name << "=" << value;
    EXPECT_EQ(SettingValueText(row, m.Panel, FullStop), value) << row.Name;

    // Writing and reading a session must give an equal panel and keep the value under the row's
    // name.
    const TSession saved = ReadSession(WriteSession(TSession{"A\n1\n", FullStop, m.Panel}));
    EXPECT_EQ(saved.Panel, m.Panel) << row.Name;
    EXPECT_NE(WriteSession(saved).find("\"" + row.Name + "\": "), std::string::npos) << row.Name;
  }
  // --set takes every name of a session's panel with the value it holds, and then changes
  // nothing.
  const TPanelModel start = BuildRenderModel(data, {}, ctx);
  // Setting every name to the text of its own current value must leave the panel equal to the
  // start.
  TPanelModel m = start;
  for (const TSettingRow& row : SettingTable())
    SetByName(m, {row.Name, SettingValueText(row, start.Panel, FullStop)}, {data, ctx});
  EXPECT_EQ(m.Panel, start.Panel);
}

TEST(Assignments, NamesPresetsAndSyntax) {
  const std::vector<std::string> names = SettingNames();
  // The list begins with Width.
  EXPECT_EQ(names.front(), "Width");
  // Names compare without regard to letter case.
  EXPECT_EQ(FindSetting("subgroup3.size"), FindSetting("Subgroup3.Size"));
  // A name that is not in the table gives nullptr.
  EXPECT_EQ(FindSetting("tbGroupGaps"), nullptr);

  // Only the first "=" splits, so the value keeps its own "=".
  const TSettingAssignment a = ParseAssignment("FontName=a=b");
  EXPECT_EQ(a.Name, "FontName");
  EXPECT_EQ(a.Value, "a=b");
  // Text without "=", or with an empty name, is refused.
  EXPECT_THROW(ParseAssignment("Width"), TSettingsError);
  EXPECT_THROW(ParseAssignment("=5"), TSettingsError);

  // Preset names match in any letter case; button words such as autosize are no preset.
  EXPECT_EQ(ParsePreset("Wembrel"), TButton::Wembrel);
  EXPECT_EQ(ParsePreset("ZIRU"), TButton::Ziru);
  EXPECT_THROW(ParsePreset("other"), TSettingsError);
  EXPECT_THROW(ParsePreset("autosize"), TSettingsError);
  // Button words match in any letter case.
  EXPECT_EQ(ParseButton("Width+"), TButton::WidthUp);
  EXPECT_EQ(ParseButton("step-"), TButton::StepDown);
  EXPECT_EQ(ParseButton("AUTORANGE"), TButton::AutoRange);
  // An unknown button word is refused with a message listing every button word.
  try {
    ParseButton("width");
    ADD_FAILURE() << "accepted width";
  } catch (const TSettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("autosize autorange width- width+ step- step+"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace pellmark
