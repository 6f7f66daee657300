#pragma once
// Every drawing decision comes from one TPlotSettings record with six subgroup styles.
#include <cstdint>
#include <string>
#include <vector>

#include "core/chart/packing.h"

namespace pellmark {

enum class TErrorBarType : uint8_t {
  ebNone = 0,
  ebMeanRepeats = 1,
  ebSDRepeats = 2,
  ebSEMRepeats = 3,
  ebMeanAll = 4,
  ebSDAll = 5,
  ebSEAll = 6,
  ebBoxIQR = 7,
  ebBoxMinMax = 8,
};
inline constexpr int ErrorBarTypeCount = 9;
// Item texts of the error-bar list, by type.
extern const char* const ErrorBarTypeTexts[ErrorBarTypeCount];

enum class TSymbolShape : uint8_t { ssCircle = 0, ssSquare = 1, ssDiamond = 2, ssTriangle = 3 };
// Items of a row's symbol list: index = 2 * shape + (1 if filled).
inline constexpr int SymbolItemCount = 8;
extern const char* const SymbolItemTexts[SymbolItemCount];

// How a value axis maps its values: linearly or by the logarithm to base 10 or 2.
enum class TAxisScale : uint8_t { Linear, Log10, Log2 };

// How the tick labels of a linear axis are written.
enum class TTickLabelStyle : uint8_t {
  Plain,   // as typed: TickLabelTexts, unchanged
  Powers,  // powers of ten where plain labels would be long or lose their digits
};

inline constexpr int StyleCount = 6;
// Default colours of the six subgroup rows.
inline constexpr uint32_t DefaultSubgroupColors[StyleCount] = {0xFFA53E34, 0xFF2D4E9A, 0xFF006400,
                                                               0xFF8B008B, 0xFF808000, 0xFF008B8B};

// What gives a data point its colour: its subgroup's style, or the repeat (independent
// experiment) it comes from, so that the experiments can be told apart in every subgroup.
enum class TColorBy : uint8_t { Subgroup = 0, Repeat = 1 };
inline constexpr int ColorByCount = 2;
extern const char* const ColorByTexts[ColorByCount];

// Colours of the repeats, by index: the Okabe-Ito set, which readers with any common colour
// vision deficiency tell apart; repeat 9 takes the first colour again.
inline constexpr int RepeatColorCount = 8;
inline constexpr uint32_t RepeatColors[RepeatColorCount] = {
    0xFFE69F00, 0xFF56B4E9, 0xFF009E73, 0xFFD55E00, 0xFF0072B2, 0xFFCC79A7, 0xFFF0E442, 0xFF000000};
inline uint32_t RepeatColor(int32_t repeat) {
  return RepeatColors[static_cast<size_t>(repeat < 0 ? 0 : repeat % RepeatColorCount)];
}
// The palette entry (black) a legend row takes that names a kind by its shape alone.
inline constexpr int32_t ShapeOnlyRepeat = RepeatColorCount - 1;
// The thin dark outline of a repeat's mean, so that it stands out over points of its colour.
inline constexpr uint32_t RepeatMeanOutlineColor = 0xFF000000;
inline constexpr float RepeatMeanOutlineWidth = 1;

// How a bracket over two compared subgroups states the result: "p = 0.0255" or asterisks.
enum class TPValueLabel : uint8_t { PValue = 0, Stars = 1 };
inline constexpr int PValueLabelCount = 2;
extern const char* const PValueLabelTexts[PValueLabelCount];

// What a swarm wider than its column does.
enum class TWideSwarms : uint8_t {
  Spread = 0,  // as wide as its packing makes it, over the neighbours if need be
  Fit = 1,     // its offsets scaled down so that every symbol centre keeps inside the column
};
// Where the legend of the subgroup kinds stands.
enum class TLegendPlace : uint8_t {
  None = 0,
  Inside = 1,  // in a corner of the plot area that covers no symbol, if one does not
  Right = 2,   // right of the plot area; the image grows by the legend's width
};
// Items of the legend list, by place, and the names --set takes for them.
inline constexpr int LegendItemCount = 3;
extern const char* const LegendItemTexts[LegendItemCount];
extern const char* const LegendKeys[LegendItemCount];

// Font list of the label combo box, first item = no labels.
inline constexpr int FontItemCount = 6;
extern const char* const FontItems[FontItemCount];

struct TSubgroupDataSetsStyle {
  TSymbolShape Symbol = TSymbolShape::ssCircle;
  uint32_t Color = 0;
  uint32_t FillColor = 0;  // 0 = open symbol
  float Size = 0;
  bool Hidden = false;
  uint32_t BoxColor = 0;
  uint32_t BoxFillColor = 0;
  uint32_t ErrorBarColor = 0;
  bool operator==(const TSubgroupDataSetsStyle&) const = default;
};

struct TPlotSettings {
  int32_t Width = 0;
  int32_t Height = 0;
  double LowY = 0;
  double HighY = 0;
  double YStep = 0;
  uint32_t BackgroundColor = 0;
  float Margin = 0;
  float TickLength = 0;
  float LabelGap = 0;
  float GroupGap = 0;
  float SubgroupGap = 0;
  float SymbolGap = 0;
  bool ShowColumn = false;
  bool UseColumnFill = false;
  bool DrawGrid = false;
  bool ShowMidlines = false;
  bool ShowAllPoints = false;
  float AxisLineWidth = 0;
  uint32_t AxisColor = 0;
  float TickLineWidth = 0;
  uint32_t TickColor = 0;
  float GridLineWidth = 0;
  uint32_t GridColor = 0;
  float SymbolLineWidth = 0;
  float ColumnLineWidth = 0;
  float ErrorBarLineWidth = 0;
  uint32_t ColumnFillColor = 0;
  TErrorBarType ErrorBarType = TErrorBarType::ebNone;
  std::string FontName;
  float FontSize = 0;
  std::vector<TSubgroupDataSetsStyle> SubgroupStyles;
  // Repeats made visible: the points coloured by repeat, each repeat's mean drawn large over
  // them, tests over the repeat means in the summary (paired where the repeats are) and
  // brackets with their results over the chart.
  TColorBy ColorBy = TColorBy::Subgroup;
  bool ShowRepeatMeans = false;
  bool RepeatTests = false;
  bool PairedRepeats = false;
  bool ShowPValues = false;
  TPValueLabel PValueLabel = TPValueLabel::PValue;
  TWideSwarms WideSwarms = TWideSwarms::Spread;
  TPackMode Packing = TPackMode::Clusters;
  // Error bars, mean lines, medians, whiskers and the outlines of columns and boxes over the
  // symbols (their fills stay under them).
  bool MarksOverPoints = false;
  // Texts that explain the figure. Off and empty, the chart is drawn exactly as it was before
  // they existed.
  bool ShowNames = false;     // each drawn subgroup's name under its slot
  std::string GroupCaptions;  // one caption per group, separated by "|"
  TLegendPlace Legend = TLegendPlace::None;
  std::string YTitle;  // rotated, left of the tick labels
  std::string XTitle;  // under the plot area, in the numeric-X mode only
  TAxisScale YScale = TAxisScale::Linear;
  TAxisScale XScale = TAxisScale::Linear;  // Linear or Log10, in the numeric-X mode
  TTickLabelStyle TickLabels = TTickLabelStyle::Plain;
  bool XAxis = false;  // the numeric-X mode draws an axis with ticks and labels under the plot
  bool operator==(const TPlotSettings&) const = default;
};

bool IsBoxPlot(TErrorBarType t);
bool IsAllPointsType(TErrorBarType t);
bool LabelsEnabled(const TPlotSettings& s);
// -1 for a hidden style, else the number of visible styles before index i.
int VisiblePosition(const TPlotSettings& s, int i);
// Visible styles among the first min(n, style count).
int VisibleCount(const TPlotSettings& s, int n);

// The parser never makes a slot of 6 or more; this guards records built by other code so
// that no style lookup reads past the sixth style.
inline int StyleIndexOfSlot(int slot) { return slot < 0 ? slot : slot % StyleCount; }

TSubgroupDataSetsStyle MakeSubgroupStyle(uint32_t color, TSymbolShape shape, bool filled,
                                         float size);
std::vector<TSubgroupDataSetsStyle> MakeSubgroupStyles(const std::vector<uint32_t>& colors,
                                                       TSymbolShape shape, bool filled, float size);

// Copies the preset record and its styles into target; styles that the preset does not
// carry come from defaults (the panel's defaults, PanelDefaultSettings in core/panel/panel.h).
void ApplyPreset(const TPlotSettings& preset, const std::vector<TSubgroupDataSetsStyle>& styles,
                 const TPlotSettings& defaults, TPlotSettings& target);

// The settings exactly as the window holds them right after its controls are created with
// their defaults and read once: six open circles of size 9 in the default colours, black
// column borders and error bars. Made from the panel's defaults (core/panel/panel.cpp).
TPlotSettings WindowDefaultSettings();

// The two preset records (no size, range or font) and their styles.
TPlotSettings WembrelPresetSettings();
TPlotSettings ZiruPresetSettings();

}  // namespace pellmark
