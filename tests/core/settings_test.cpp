/*
 * Tests the chart-settings helpers: the error-bar predicates, when a font name turns labels off,
 * how hidden styles shift visible positions and counts, how one colour becomes a subgroup style,
 * the fixed item texts, the window defaults, the two presets, and how ApplyPreset merges a preset
 * and a style list into a target. Most tests are tables whose failure messages name the failing
 * row.
 */
#include "core/chart/settings.h"

#include <gtest/gtest.h>

#include <string>

namespace pellmark {
namespace {

TEST(SettingsPredicates, BoxPlotAndAllPointsTypes) {
  // By type 0..8.
  const bool box[ErrorBarTypeCount] = {false, false, false, false, false, false, false, true, true};
  const bool all[ErrorBarTypeCount] = {false, false, false, false, true, true, true, false, false};
  for (int i = 0; i < ErrorBarTypeCount; ++i) {
    const auto t = static_cast<TErrorBarType>(i);
    EXPECT_EQ(IsBoxPlot(t), box[i]) << i;
    EXPECT_EQ(IsAllPointsType(t), all[i]) << i;
  }
}

TEST(SettingsPredicates, LabelsEnabledByFontName) {
  // Only None in any letter case, or an empty name, turns labels off; Non, a trailing space or
  // Nonesuch keep them on.
  const struct {
    const char* font;
    bool enabled;
  } cases[] = {{"Helvetica", true}, {"None", false}, {"none", false}, {"NONE", false},
               {"", false},         {"Non", true},   {"None ", true}, {"Nonesuch", true}};
  for (const auto& c : cases) {
    TPlotSettings s;
    s.FontName = c.font;
    EXPECT_EQ(LabelsEnabled(s), c.enabled) << '"' << c.font << '"';
  }
}

TEST(SettingsPredicates, VisiblePositionSkipsHiddenStyles) {
  TPlotSettings s = WindowDefaultSettings();
  s.SubgroupStyles[0].Hidden = true;
  s.SubgroupStyles[2].Hidden = true;
  // Hidden styles map to -1, and the others are numbered among the visible ones: style 1 is 0,
  // style 3 is 1, style 4 is 2 and style 5 is 3.
  const int expected[StyleCount] = {-1, 0, -1, 1, 2, 3};
  for (int i = 0; i < StyleCount; ++i) EXPECT_EQ(VisiblePosition(s, i), expected[i]) << i;
  // Of the first three styles only style 1 is visible, hence 1; all six styles give 4.
  EXPECT_EQ(VisibleCount(s, 3), 1);
  EXPECT_EQ(VisibleCount(s, 6), 4);
  EXPECT_EQ(VisibleCount(s, 0), 0);
}

TEST(SettingsPredicates, NeverReadPastTheStyles) {
  TPlotSettings s = WindowDefaultSettings();
  // Indices outside the list give -1, and counts stop at the list's length: a count of 9 gives 6
  // and a negative count gives 0.
  EXPECT_EQ(VisiblePosition(s, 6), -1);
  EXPECT_EQ(VisiblePosition(s, 100), -1);
  EXPECT_EQ(VisiblePosition(s, -1), -1);
  EXPECT_EQ(VisibleCount(s, 9), 6);
  EXPECT_EQ(VisibleCount(s, -3), 0);

  // With two styles the bound is the list size, not StyleCount: index 2 gives -1 and a count of 6
  // gives 2.
  s.SubgroupStyles.resize(2);
  EXPECT_EQ(VisiblePosition(s, 1), 1);
  EXPECT_EQ(VisiblePosition(s, 2), -1);
  EXPECT_EQ(VisibleCount(s, 6), 2);

  EXPECT_EQ(VisibleCount(TPlotSettings{}, 6), 0);
  // Slot 7 maps to style 1 and slot 5 to style 5, as wrapping a slot over six styles would give.
  EXPECT_EQ(StyleIndexOfSlot(7), 1);
  EXPECT_EQ(StyleIndexOfSlot(5), 5);
}

TEST(SubgroupStyle, MadeFromOneColour) {
  // The one colour goes to the symbol, box and error-bar colours. An unfilled symbol gets fill 0,
  // and the box fill keeps the RGB at half the alpha, 0xFF becoming 0x7F.
  const TSubgroupDataSetsStyle open =
      MakeSubgroupStyle(0xFF2D4E9A, TSymbolShape::ssDiamond, false, 9);
  EXPECT_EQ(open.Symbol, TSymbolShape::ssDiamond);
  EXPECT_EQ(open.Color, 0xFF2D4E9Au);
  EXPECT_EQ(open.FillColor, 0u);
  EXPECT_EQ(open.Size, 9.0f);
  EXPECT_FALSE(open.Hidden);
  EXPECT_EQ(open.BoxColor, 0xFF2D4E9Au);
  EXPECT_EQ(open.BoxFillColor, 0x7F2D4E9Au);
  EXPECT_EQ(open.ErrorBarColor, 0xFF2D4E9Au);

  const TSubgroupDataSetsStyle filled =
      MakeSubgroupStyle(0x80123456, TSymbolShape::ssTriangle, true, 13);
  EXPECT_EQ(filled.FillColor, 0x80123456u);
  EXPECT_EQ(filled.BoxFillColor, 0x40123456u);  // the alpha byte halves, RGB stays

  // One style per colour, in order, with a shared shape, fill flag and size.
  const auto styles = MakeSubgroupStyles({1, 2, 3}, TSymbolShape::ssSquare, true, 5);
  ASSERT_EQ(styles.size(), 3u);
  EXPECT_EQ(styles[2], MakeSubgroupStyle(3, TSymbolShape::ssSquare, true, 5));
}

TEST(ItemTexts, ExactUtf8) {
  EXPECT_STREQ(ErrorBarTypeTexts[0], "No error bars");
  EXPECT_STREQ(ErrorBarTypeTexts[2], "Mean \xC2\xB1 SD (N, repeats)");
  EXPECT_STREQ(ErrorBarTypeTexts[6], "Mean \xC2\xB1 SE (n, all points)");
  EXPECT_STREQ(ErrorBarTypeTexts[8], "Boxplot, Min & Max (all points)");
  EXPECT_STREQ(SymbolItemTexts[0], "\xE2\x97\x8B");
  EXPECT_STREQ(SymbolItemTexts[2], "\xE2\x97\xBB\xEF\xB8\x8E");  // with the text selector
  EXPECT_STREQ(SymbolItemTexts[3], "\xE2\x97\xBC\xEF\xB8\x8E");
  EXPECT_STREQ(SymbolItemTexts[7], "\xE2\x96\xB2");
  EXPECT_STREQ(FontItems[0], "None");
  EXPECT_STREQ(FontItems[5], "Times New Roman");
}

TEST(WindowDefaults, ReadOutOfTheControls) {
  const TPlotSettings s = WindowDefaultSettings();
  EXPECT_EQ(s.Width, 960);
  EXPECT_EQ(s.Height, 800);
  EXPECT_EQ(s.YStep, 40);
  EXPECT_EQ(s.ErrorBarType, TErrorBarType::ebBoxIQR);
  EXPECT_EQ(s.FontName, "Helvetica");
  EXPECT_TRUE(LabelsEnabled(s));
  ASSERT_EQ(s.SubgroupStyles.size(), 6u);
  for (int i = 0; i < StyleCount; ++i) {
    const TSubgroupDataSetsStyle& st = s.SubgroupStyles[static_cast<size_t>(i)];
    EXPECT_EQ(st.Color, DefaultSubgroupColors[i]);
    EXPECT_EQ(st.FillColor, 0u);
    EXPECT_EQ(st.Size, 9.0f);
    // Black borders and bars are checked, so those colours are not the row colour.
    EXPECT_EQ(st.BoxColor, 0xFF000000u);
    EXPECT_EQ(st.ErrorBarColor, 0xFF000000u);
    // This takes 0x80 off the alpha byte; for an alpha of 0xFF that gives 0x7F, matching
    // MakeSubgroupStyle's halving.
    EXPECT_EQ(st.BoxFillColor, DefaultSubgroupColors[i] - 0x80000000u);
  }
}

TEST(Presets, CarryStyleButNoSizeRangeOrFont) {
  const struct {
    TPlotSettings preset;
    TErrorBarType type;
    bool filled;
    float size;
    bool column;
  } cases[] = {
      {WembrelPresetSettings(), TErrorBarType::ebBoxIQR, false, 9, false},
      {ZiruPresetSettings(), TErrorBarType::ebSEMRepeats, true, 13, true},
  };
  for (const auto& c : cases) {
    const TPlotSettings& p = c.preset;
    // Presets leave size, Y range, step and font unset, but they do set margin and label gap.
    EXPECT_EQ(p.Width, 0);
    EXPECT_EQ(p.LowY, 0);
    EXPECT_EQ(p.YStep, 0);
    EXPECT_TRUE(p.FontName.empty());
    EXPECT_EQ(p.Margin, 20);
    EXPECT_EQ(p.LabelGap, 12);
    EXPECT_EQ(p.ErrorBarType, c.type);
    EXPECT_EQ(p.ShowColumn, c.column);
    ASSERT_EQ(p.SubgroupStyles.size(), 6u);
    for (int i = 0; i < StyleCount; ++i)
      EXPECT_EQ(
          p.SubgroupStyles[static_cast<size_t>(i)],
          MakeSubgroupStyle(DefaultSubgroupColors[i], TSymbolShape::ssCircle, c.filled, c.size));
  }
}

TEST(ApplyPreset, CopiesRecordAndStyles) {
  TPlotSettings target = WindowDefaultSettings();
  target.SubgroupStyles[1].Hidden = true;
  const TPlotSettings preset = ZiruPresetSettings();
  // The whole record and the given styles replace the target's, so style 1's Hidden flag is lost
  // as well.
  ApplyPreset(preset, preset.SubgroupStyles, WindowDefaultSettings(), target);
  EXPECT_EQ(target.ErrorBarType, TErrorBarType::ebSEMRepeats);
  EXPECT_EQ(target.Width, 0);  // the whole record is copied, also the fields it leaves zero
  EXPECT_EQ(target.SubgroupStyles, preset.SubgroupStyles);
}

TEST(ApplyPreset, ShortStyleListIsCompletedFromDefaults) {
  TPlotSettings defaults = WindowDefaultSettings();
  defaults.SubgroupStyles[4].Size = 17;
  const auto two = MakeSubgroupStyles({0xFF111111, 0xFF222222}, TSymbolShape::ssSquare, true, 4);
  TPlotSettings target;
  // Two styles are given for six slots, so styles 2 to 5 come from the defaults, including style
  // 4's edited size of 17.
  ApplyPreset(WembrelPresetSettings(), two, defaults, target);
  ASSERT_EQ(target.SubgroupStyles.size(), 6u);
  EXPECT_EQ(target.SubgroupStyles[1], two[1]);
  EXPECT_EQ(target.SubgroupStyles[2], defaults.SubgroupStyles[2]);
  EXPECT_EQ(target.SubgroupStyles[4].Size, 17.0f);

  // Defaults without styles add nothing.
  defaults.SubgroupStyles.clear();
  ApplyPreset(WembrelPresetSettings(), two, defaults, target);
  EXPECT_EQ(target.SubgroupStyles.size(), 2u);
}

}  // namespace
}  // namespace pellmark
