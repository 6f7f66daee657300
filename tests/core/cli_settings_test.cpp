/*
 * Tests the command-line layer that turns text assignments such as "Width=500" into plot settings.
 * ParseAssignment splits a text, ApplyAssignment applies it to a TWindowState that mirrors the
 * window panel, and Read yields TPlotSettings. BuildRenderSettings chains data parsing, automatic
 * range and width, an optional preset and then the assignments in order. The tests fix that order,
 * the clamping and repairs on the way, the coupling between panel controls, and the messages for
 * refused values.
 */
#include "cli_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "axis.h"
#include "fake_measurer.h"

namespace pellmark {
namespace {

// The item number picks a shape and whether it is filled: even items are hollow and odd items
// filled, in pairs of circle, square, diamond and triangle. The two check boxes choose black or
// the row colour for the box and the error bars. The box fill is the colour with alpha lowered by
// 0x80, so 0xFF becomes 0x7F. RowFromStyle must give back the original row.
TEST(PanelRows, DeriveTheStyleFieldsFromSymbolColourAndCheckBoxes) {
  struct Case {
    int item;
    bool blackBorder, blackBars;
    TSymbolShape shape;
    bool filled;
  } cases[] = {
      {0, true, true, TSymbolShape::ssCircle, false},
      {1, false, true, TSymbolShape::ssCircle, true},
      {2, true, false, TSymbolShape::ssSquare, false},
      {3, false, false, TSymbolShape::ssSquare, true},
      {4, true, true, TSymbolShape::ssDiamond, false},
      {5, true, true, TSymbolShape::ssDiamond, true},
      {6, true, true, TSymbolShape::ssTriangle, false},
      {7, true, true, TSymbolShape::ssTriangle, true},
  };
  for (const Case& c : cases) {
    // The fields are item, colour, size and hidden, and only item 4 is hidden, so the flag is
    // checked both ways.
    const TPanelRow row{c.item, 0xFF2D4E9A, 12.5f, c.item == 4};
    const TSubgroupDataSetsStyle s = DeriveRowStyle(row, c.blackBorder, c.blackBars);
    EXPECT_EQ(s.Symbol, c.shape) << c.item;
    EXPECT_EQ(s.FillColor, c.filled ? 0xFF2D4E9Au : 0u) << c.item;
    EXPECT_EQ(s.Color, 0xFF2D4E9Au);
    EXPECT_EQ(s.Size, 12.5f);
    EXPECT_EQ(s.Hidden, c.item == 4);
    EXPECT_EQ(s.BoxColor, c.blackBorder ? 0xFF000000u : 0xFF2D4E9Au) << c.item;
    EXPECT_EQ(s.ErrorBarColor, c.blackBars ? 0xFF000000u : 0xFF2D4E9Au) << c.item;
    EXPECT_EQ(s.BoxFillColor, 0x7F2D4E9Au);
    EXPECT_EQ(RowFromStyle(s), row) << c.item;
  }
  // The box fill subtracts 0x80 from alpha with 32-bit wrap-around.
  EXPECT_EQ(DeriveRowStyle({0, 0x10203040, 9, false}, true, true).BoxFillColor, 0x90203040u);
}

// RepairSettings clamps width to 120..3000 and height to 120..2000, and it replaces a step that is
// zero or negative. For example, −80..80 gets 40, −10..−10 gets 5 and 0..0 gets 1, while a
// positive step such as 0.25 is kept. Margin, tick length and label gap come out fixed whatever
// went in.
TEST(Repairs, MarginsSizeLimitsAndTickStep) {
  struct Case {
    int32_t width, height;
    double low, high, step;
    int32_t width2, height2;
    double step2;
  } cases[] = {
      {960, 800, -80, 80, 40, 960, 800, 40},   {50, 5000, -80, 80, -40, 120, 2000, 40},
      {5000, 119, -80, 80, 0, 3000, 120, 40},  {120, 2000, 80, -80, 0, 120, 2000, 40},
      {3000, 120, -10, -10, 0, 3000, 120, 5},  {960, 800, 0, 0, 0, 960, 800, 1},
      {0, -3, 0, 0, 0.25, 120, 120, 0.25},
  };
  for (const Case& c : cases) {
    TPlotSettings s;
    s.Width = c.width;
    s.Height = c.height;
    s.LowY = c.low;
    s.HighY = c.high;
    s.YStep = c.step;
    RepairSettings(s);
    EXPECT_EQ(s.Width, c.width2);
    EXPECT_EQ(s.Height, c.height2);
    EXPECT_EQ(s.YStep, c.step2) << c.low << " " << c.high << " " << c.step;
    EXPECT_EQ(s.Margin, 20);
    EXPECT_EQ(s.TickLength, 20);
    EXPECT_EQ(s.LabelGap, 12);
  }
}

// Builds settings for data text with the fake measurer (half the font size per character).
class Builder : public ::testing::Test {
 protected:
  // Parses the text in the given number format, parses each assignment, and builds the settings
  // with the fake measurer in the context. The parsed data stay in data_, so a test can run
  // AutoRange on the same data.
  TPlotSettings Build(const std::string& text, const std::vector<std::string>& sets,
                      TPreset preset = TPreset::None, TFormatSettings fs = FullStop) {
    // Reset so that a second Build in one test starts from empty data.
    data_ = TGroupDataSets{};
    data_.ParseText(text, fs);
    std::vector<TSettingAssignment> assignments;
    for (const std::string& s : sets) assignments.push_back(ParseAssignment(s));
    TLayoutContext ctx;
    ctx.Measurer = &measurer_;
    ctx.Format = fs;
    return BuildRenderSettings(data_, preset, assignments, ctx);
  }

  test::FakeMeasurer measurer_;
  TGroupDataSets data_;
};

// Two groups of two subgroups: default width 2 * (2 * 80 + 60) + allowance + 60.
constexpr const char* TwoColumns = "A\tB\tA\tB\n1\t3\t2\t4\n2\t4\t3\t5\n";

// A fresh build takes its range from AutoRange on the same data, a height of 800 and six subgroup
// styles.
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
  EXPECT_EQ(empty.LowY, -80);
  EXPECT_EQ(empty.HighY, 80);
  EXPECT_EQ(empty.YStep, 40);
  // With no groups, only the outer 60 of the width formula is left, and the lower limit raises it
  // to 120.
  EXPECT_EQ(empty.Width, 120);  // 60, clamped
}

// Comma and full-stop parses of the same values must give equal limits and step, and the upper
// limit must stay above the largest value, 0.7.
TEST_F(Builder, RangeGoesThroughTheEditTextsInTheChosenFormat) {
  // A range whose "%g" texts are shorter than the doubles behind them.
  const std::string text = "A\n0.1\n0.7\n";
  const std::string comma = "A\n0,1\n0,7\n";
  const TPlotSettings point = Build(text, {});
  const TPlotSettings withComma = Build(comma, {}, TPreset::None, TFormatSettings{','});
  EXPECT_EQ(withComma.LowY, point.LowY);
  EXPECT_EQ(withComma.HighY, point.HighY);
  EXPECT_EQ(withComma.YStep, point.YStep);
  EXPECT_GT(point.HighY, 0.7);
}

// FontName=None drops the label allowance, which leaves 2 × (2 × 80 + 60) + 60 = 500. Larger fonts
// widen the allowance as measured by the fake measurer, and each difference from 500 is expected
// to be a multiple of 5.
TEST_F(Builder, FontIsChosenBeforeThePaste) {
  const int32_t noLabels = Build(TwoColumns, {"FontName=None"}).Width;
  EXPECT_EQ(noLabels, 500);
  const int32_t small = Build(TwoColumns, {"FontSize=6"}).Width;
  const int32_t large = Build(TwoColumns, {"FontSize=25"}).Width;
  EXPECT_GT(small, noLabels);
  EXPECT_GT(large, small);
  EXPECT_EQ((large - noLabels) % 5, 0);
  // Wherever the font appears among the assignments, an explicit width after it wins.
  EXPECT_EQ(Build(TwoColumns, {"Width=500", "FontName=None"}).Width, 500);
}

// With the same font and size, a preset changes only the range and the style fields. Wembrel makes
// the range symmetric about zero, and Ziru starts it at zero. Width, the height of 800, font name
// and size all match the plain build, and data without values still get a preset range.
TEST_F(Builder, PresetComesAfterTheDataAndKeepsSizeFontAndCheckBoxes) {
  struct Case {
    const char* text;
    TPreset preset;
    double low, high, step;
  } cases[] = {
      {"A\n42.88\n-3\n", TPreset::Wembrel, -80, 80, 40},
      {"A\n0.5\n0.1\n", TPreset::Wembrel, -0.8, 0.8, 0.4},
      {"A\n1\n0.1\n", TPreset::Wembrel, -0.9, 0.9, 0.45},
      {"A\n-100\n-120\n", TPreset::Wembrel, -90, 90, 45},
      {"no values\n", TPreset::Wembrel, -90, 90, 45},
      {"A\n42.88\n-3\n", TPreset::Ziru, 0, 80, 20},
      {"A\n0.5\n0.1\n", TPreset::Ziru, 0, 0.8, 0.2},
      {"A\n0.9\n0.1\n", TPreset::Ziru, 0, 0.9, 0.2},
      {"A\n71\n0.1\n", TPreset::Ziru, 0, 90, 20},
      {"A\n-100\n-120\n", TPreset::Ziru, 0, 0.8, 0.2},
  };
  for (const Case& c : cases) {
    const TPlotSettings plain = Build(c.text, {"FontName=Arial", "FontSize=10"});
    const TPlotSettings s = Build(c.text, {"FontName=Arial", "FontSize=10"}, c.preset);
    EXPECT_EQ(s.LowY, c.low) << c.text;
    EXPECT_EQ(s.HighY, c.high) << c.text;
    EXPECT_EQ(s.YStep, c.step) << c.text;
    EXPECT_EQ(s.Width, plain.Width);
    EXPECT_EQ(s.Height, 800);
    EXPECT_EQ(s.FontName, "Arial");
    EXPECT_EQ(s.FontSize, 10);
  }
  // BlackErrorBars=false comes after Ziru, so each row's error bars take its default colour while
  // the column border stays black.
  const TPlotSettings ziru = Build(TwoColumns, {"BlackErrorBars=false"}, TPreset::Ziru);
  EXPECT_EQ(ziru.ErrorBarType, TErrorBarType::ebSEMRepeats);
  EXPECT_EQ(ziru.GroupGap, 0.5f);
  EXPECT_TRUE(ziru.ShowColumn);
  EXPECT_EQ(ziru.BackgroundColor, 0u);
  for (int i = 0; i < StyleCount; ++i) {
    const TSubgroupDataSetsStyle& st = ziru.SubgroupStyles[static_cast<size_t>(i)];
    EXPECT_EQ(st.Size, 13);
    EXPECT_EQ(st.FillColor, DefaultSubgroupColors[i]);
    EXPECT_EQ(st.BoxColor, 0xFF000000u);  // the check box stays checked
    EXPECT_EQ(st.ErrorBarColor, DefaultSubgroupColors[i]);
  }
}

// Assignments run after the preset in list order, so the second GroupGap wins. HighY=50 replaces
// only the upper limit, so Ziru's lower limit of 0 remains. A size set on Subgroup1 reaches the
// sixth style through the default same-size coupling and leaves its fill colour alone.
TEST_F(Builder, AssignmentsComeAfterThePresetInTheirOrder) {
  const TPlotSettings s = Build(TwoColumns,
                                {"ErrorBarType=0", "GroupGap=0.1", "GroupGap=0.2", "HighY=50",
                                 "Subgroup1.Size=15"},
                                TPreset::Ziru);
  EXPECT_EQ(s.ErrorBarType, TErrorBarType::ebNone);
  EXPECT_EQ(s.GroupGap, 0.2f);
  EXPECT_EQ(s.LowY, 0);
  EXPECT_EQ(s.HighY, 50);
  EXPECT_EQ(s.SubgroupStyles[5].Size, 15);
  EXPECT_EQ(s.SubgroupStyles[5].FillColor, DefaultSubgroupColors[5]);
}

// Width=5000 is clamped to 3000 and a negative step is repaired. In the last case, −8..8 with step
// 0 gets a step of 4 when YStep is set, and the later HighY=80 does not recompute it.
TEST_F(Builder, ReadOutRepairsStepAndSize) {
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

// Sizes start at 9. With same size on, setting any row sets all six; with it off, only that row
// changes. Switching it back on makes every row equal again, and later size sets then apply to
// all.
TEST_F(Builder, SameSizeCouplesTheSixSizeBars) {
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
  for (const Case& c : cases) {
    const TPlotSettings s = Build(TwoColumns, c.sets);
    for (int i = 0; i < StyleCount; ++i)
      EXPECT_EQ(s.SubgroupStyles[static_cast<size_t>(i)].Size, c.sizes[i]) << c.sets.back();
  }
  // An unchanged check box raises no change: nothing is evened out.
  TWindowState state = DefaultWindowState();
  state.Panel.Rows[1].Size = 7;
  ApplyAssignment(state, {"BlackErrorBars", "true"}, data_, TLayoutContext{});
  EXPECT_EQ(state.Panel.Rows[1].Size, 7);
  // A real change of the check box brings row 1 back to 9 while same size is on.
  ApplyAssignment(state, {"BlackErrorBars", "false"}, data_, TLayoutContext{});
  EXPECT_EQ(state.Panel.Rows[1].Size, 9);
}

TEST_F(Builder, HidingARowInUseResetsWidthAndGroupGap) {
  const TPlotSettings s = Build(TwoColumns, {"FontName=None", "Subgroup2.Hidden=true"});
  EXPECT_TRUE(s.SubgroupStyles[1].Hidden);
  EXPECT_EQ(s.Width, 340);  // 2 * (1 * 80 + 60) + 60
  EXPECT_FLOAT_EQ(s.GroupGap, 0.525f);
  const TPlotSettings all = Build(TwoColumns, {"Subgroup1.Hidden=true", "Subgroup2.Hidden=true"});
  EXPECT_FLOAT_EQ(all.GroupGap, 0.8f);
  // A row the data do not use keeps width and gap, and a preset shows every row again.
  const TPlotSettings unused = Build(TwoColumns, {"FontName=None", "Subgroup5.Hidden=true"});
  EXPECT_TRUE(unused.SubgroupStyles[4].Hidden);
  EXPECT_EQ(unused.Width, 500);
  EXPECT_FLOAT_EQ(unused.GroupGap, 0.35f);
  // A GroupGap assignment listed after the hide overrides the reset gap.
  const TPlotSettings after = Build(TwoColumns, {"Subgroup2.Hidden=true", "GroupGap=0.3"});
  EXPECT_FLOAT_EQ(after.GroupGap, 0.3f);
}

// Each case starts from the default window state, applies one assignment with empty data and a
// default context, and checks the settings read out. Names and boolean words ignore case, and
// heights above 2000 are clamped. A six-digit colour gains an opaque alpha, and BackgroundColor
// takes true, false or a colour. ErrorBarType and Symbol accept either an index or their display
// text.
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
      {"BackgroundColor=#FFEEDDCC", [](auto& s) { return s.BackgroundColor == 0xFFEEDDCC; }},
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
         // A filled symbol sets the fill colour to the row colour.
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
         // The box fill follows the new colour at alpha 0x7F.
         return s.SubgroupStyles[3].Color == 0xFF123456 &&
                s.SubgroupStyles[3].BoxFillColor == 0x7F123456;
       }},
      {"Subgroup1.Size=2", [](auto& s) { return s.SubgroupStyles[0].Size == 2; }},
      {"BlackColumnBorder=false",
       [](auto& s) { return s.SubgroupStyles[2].BoxColor == DefaultSubgroupColors[2]; }},
  };
  for (const Case& c : cases) {
    TWindowState state = DefaultWindowState();
    ApplyAssignment(state, ParseAssignment(c.text), TGroupDataSets{}, TLayoutContext{});
    EXPECT_TRUE(c.holds(state.Read())) << c.text;
  }
}

// Each bad value must throw a TCliError whose message contains the given fragment; reaching the
// line after ApplyAssignment fails the test. Decimal commas are refused, row colours must be
// opaque, and an unknown name lists the valid ones.
TEST(Assignments, BadValuesAreRefusedWithTheReason) {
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
  };
  for (const Case& c : cases) {
    TWindowState state = DefaultWindowState();
    try {
      ApplyAssignment(state, ParseAssignment(c.text), TGroupDataSets{}, TLayoutContext{});
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const TCliError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << ": " << e.what();
    }
  }
}

// SettingNames holds 27 plain names, four for each of the six styles and three more, and it ends
// with SameSize. ParseAssignment splits at the first '=', so a value may contain '='. Text without
// '=' or with an empty name throws, and preset names ignore case.
TEST(Assignments, NamesPresetsAndSyntax) {
  const std::vector<std::string> names = SettingNames();
  EXPECT_EQ(names.size(), 27u + 6u * 4u + 3u);
  EXPECT_EQ(names.back(), "SameSize");

  const TSettingAssignment a = ParseAssignment("FontName=a=b");
  EXPECT_EQ(a.Name, "FontName");
  EXPECT_EQ(a.Value, "a=b");
  EXPECT_THROW(ParseAssignment("Width"), TCliError);
  EXPECT_THROW(ParseAssignment("=5"), TCliError);

  EXPECT_EQ(ParsePreset("Wembrel"), TPreset::Wembrel);
  EXPECT_EQ(ParsePreset("ZIRU"), TPreset::Ziru);
  EXPECT_THROW(ParsePreset("other"), TCliError);
}

}  // namespace
}  // namespace pellmark
