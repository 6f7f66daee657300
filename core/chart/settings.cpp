/*
 * Holds the item texts of the settings lists and builds subgroup styles and the two preset
 * records. MakeSubgroupStyle derives every colour of a style from one colour. ApplyPreset lays a
 * preset over a target, keeping the target's repeat controls and filling missing styles from the
 * defaults. Both presets start from CommonSettings and differ only in gaps, line widths, error-bar
 * type and symbol fill and size.
 */
#include "core/chart/settings.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/data/text_util.h"

namespace pellmark {

const char* const ErrorBarTypeTexts[ErrorBarTypeCount] = {
    "No error bars",
    "Mean (N, repeats)",
    "Mean ± SD (N, repeats)",
    "Mean ± SEM (N, repeats)",
    "Mean (n, all points)",
    "Mean ± SD (n, all points)",
    "Mean ± SE (n, all points)",
    "Boxplot, 1.5 IQR (all points)",
    "Boxplot, Min & Max (all points)",
};

// The squares carry the text-presentation selector so that fonts do not draw them as emoji.
const char* const SymbolItemTexts[SymbolItemCount] = {
    "○", "●", "◻\uFE0E", "◼\uFE0E", "◇", "◆", "△", "▲",
};

const char* const ColorByTexts[ColorByCount] = {"subgroup", "repeat"};

const char* const PValueLabelTexts[PValueLabelCount] = {"p-values", "asterisks"};

const char* const FontItems[FontItemCount] = {
    "None", "Helvetica", "Arial", "Calibri", "Cambria", "Times New Roman",
};

const char* const LegendItemTexts[LegendItemCount] = {
    "none",
    "inside top right",
    "right of the chart",
};
const char* const LegendKeys[LegendItemCount] = {"none", "inside", "right"};

bool IsBoxPlot(TErrorBarType t) {
  return t == TErrorBarType::ebBoxIQR || t == TErrorBarType::ebBoxMinMax;
}

// Only the three mean types computed over all points count here; the box plots, which also draw
// all points, are not included.
bool IsAllPointsType(TErrorBarType t) {
  return t == TErrorBarType::ebMeanAll || t == TErrorBarType::ebSDAll ||
         t == TErrorBarType::ebSEAll;
}

// An empty font name, or "None" in any letter case, turns labels off.
bool LabelsEnabled(const TPlotSettings& s) {
  return !s.FontName.empty() && !EqualsNoCase(s.FontName, "none");
}

// Counts the visible styles before i. With styles 0 to 3 and style 1 hidden, index 3 gives 2 and
// index 1 gives -1.
int VisiblePosition(const TPlotSettings& s, int i) {
  const auto& styles = s.SubgroupStyles;
  if (i < 0 || i >= static_cast<int>(styles.size()) || styles[static_cast<size_t>(i)].Hidden)
    return -1;
  int p = 0;
  for (int k = 0; k < i; ++k)
    if (!styles[static_cast<size_t>(k)].Hidden) ++p;
  return p;
}

int VisibleCount(const TPlotSettings& s, int n) {
  // n may exceed the number of styles, and min keeps the loop inside SubgroupStyles; n <= 0 gives
  // 0.
  const int last = std::min(n, static_cast<int>(s.SubgroupStyles.size()));
  int count = 0;
  for (int k = 0; k < last; ++k)
    if (!s.SubgroupStyles[static_cast<size_t>(k)].Hidden) ++count;
  return count;
}

TSubgroupDataSetsStyle MakeSubgroupStyle(uint32_t color, TSymbolShape shape, bool filled,
                                         float size) {
  TSubgroupDataSetsStyle st;
  st.Symbol = shape;
  st.Color = color;
  // A fill of 0 marks an open symbol.
  st.FillColor = filled ? color : 0;
  st.Size = size;
  st.Hidden = false;
  st.BoxColor = color;
  // Half the opacity of the symbol colour, so that points stay visible over the box.
  st.BoxFillColor = (((color >> 24) >> 1) << 24) | (color & 0x00FFFFFFu);
  st.ErrorBarColor = color;
  return st;
}

std::vector<TSubgroupDataSetsStyle> MakeSubgroupStyles(const std::vector<uint32_t>& colors,
                                                       TSymbolShape shape, bool filled,
                                                       float size) {
  std::vector<TSubgroupDataSetsStyle> styles;
  styles.reserve(colors.size());
  for (uint32_t c : colors) styles.push_back(MakeSubgroupStyle(c, shape, filled, size));
  return styles;
}

void ApplyPreset(const TPlotSettings& preset, const std::vector<TSubgroupDataSetsStyle>& styles,
                 const TPlotSettings& defaults, TPlotSettings& target) {
  // Copies first: styles or the defaults may be the target itself.
  std::vector<TSubgroupDataSetsStyle> own = styles;
  const std::vector<TSubgroupDataSetsStyle> fallback = defaults.SubgroupStyles;
  // A preset sets a style, not what the data shows: the repeat controls stay as they are.
  const TPlotSettings kept = target;
  // Assigning the preset replaces every field, so the repeat fields are put back from the copy
  // taken before it.
  target = preset;
  target.ColorBy = kept.ColorBy;
  target.ShowRepeatMeans = kept.ShowRepeatMeans;
  target.RepeatTests = kept.RepeatTests;
  target.PairedRepeats = kept.PairedRepeats;
  target.ShowPValues = kept.ShowPValues;
  target.PValueLabel = kept.PValueLabel;
  target.SubgroupStyles = std::move(own);
  // A preset with fewer styles than the window keeps the window's remaining rows.
  for (size_t i = target.SubgroupStyles.size(); i < fallback.size(); ++i)
    target.SubgroupStyles.push_back(fallback[i]);
}

namespace {

std::vector<uint32_t> DefaultColors() {
  // Copies the six default colours into a vector for MakeSubgroupStyles.
  return {std::begin(DefaultSubgroupColors), std::end(DefaultSubgroupColors)};
}

// Fields that both presets share.
TPlotSettings CommonSettings() {
  TPlotSettings s;
  // 0 leaves the background unfilled; ApplyPresetButton reads any nonzero colour as the white fill
  // of the window's check box.
  s.BackgroundColor = 0;
  s.Margin = 20;
  s.TickLength = 20;
  s.LabelGap = 12;
  s.UseColumnFill = true;
  s.DrawGrid = false;
  s.ShowMidlines = false;
  s.ShowAllPoints = true;
  s.AxisLineWidth = 2;
  s.AxisColor = 0xFF000000;
  s.TickLineWidth = 2;
  s.TickColor = 0xFF000000;
  s.GridColor = 0xFFA9A9A9;
  s.ColumnFillColor = 0xFFA9A9A9;
  return s;
}

}  // namespace

// Open circles of size 9 with a 1.5 IQR box plot and no column.
TPlotSettings WembrelPresetSettings() {
  TPlotSettings s = CommonSettings();
  s.GroupGap = 0.35f;
  s.SubgroupGap = 0.2f;
  s.SymbolGap = 0.8f;
  s.ShowColumn = false;
  s.GridLineWidth = 0.5f;
  s.SymbolLineWidth = 3;
  s.ColumnLineWidth = 2;
  s.ErrorBarLineWidth = 3;
  s.ErrorBarType = TErrorBarType::ebBoxIQR;
  s.SubgroupStyles = MakeSubgroupStyles(DefaultColors(), TSymbolShape::ssCircle, false, 9);
  return s;
}

// Filled circles of size 13 with columns and mean ± SEM error bars over the repeats.
TPlotSettings ZiruPresetSettings() {
  TPlotSettings s = CommonSettings();
  s.GroupGap = 0.5f;
  s.SubgroupGap = 0.5f;
  s.SymbolGap = 1.2f;
  s.ShowColumn = true;
  s.GridLineWidth = 1;
  s.SymbolLineWidth = 2;
  s.ColumnLineWidth = 1.5f;
  s.ErrorBarLineWidth = 2.5f;
  s.ErrorBarType = TErrorBarType::ebSEMRepeats;
  s.SubgroupStyles = MakeSubgroupStyles(DefaultColors(), TSymbolShape::ssCircle, true, 13);
  return s;
}

}  // namespace pellmark
