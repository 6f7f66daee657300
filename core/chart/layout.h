#pragma once
// Data and settings become one flat list of drawing primitives that both renderers consume.
#include <cstdint>
#include <string>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/notices.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

enum class TDrawElementKind : uint8_t {
  dkGroupBegin = 0,
  dkGroupEnd = 1,
  dkLine = 2,
  dkErrorBar = 3,
  dkSymbol = 4,
  dkBox = 5,
  dkText = 6,
  // From here on the elements of charts that need them; a chart without them is drawn as
  // before they existed.
  // Opens a group drawn only inside the rectangle (X1, Y1)-(X2, Y2): the plot area, for
  // marks that would otherwise cross its edge. Closed by dkClipEnd.
  dkClipBegin = 7,
  dkClipEnd = 8,
  // A box in two halves, for marks drawn over the symbols: the fill under them, the
  // outline over them.
  dkBoxFill = 9,
  dkBoxOutline = 10,
  // The mean of one repeat (Repeat) of subgroup style Index, drawn over the points: the
  // style's shape at twice its size, filled in the repeat's colour, with a thin dark outline.
  dkRepeatMean = 11,
};

// Style indexes below 0. Texts of the axis style are the axis titles.
inline constexpr int32_t AxisStyle = -1;
inline constexpr int32_t TickStyle = -2;
inline constexpr int32_t GridStyle = -3;
// The texts that explain the figure, all in the label font and the tick colour: the names
// under the slots, the group captions with their lines (half the tick line's width), the
// legend's texts.
inline constexpr int32_t NameStyle = -4;
inline constexpr int32_t CaptionStyle = -5;
inline constexpr int32_t LegendStyle = -6;
// A group caption's line: thin beside the tick marks.
inline double CaptionLineWidth(const TPlotSettings& s) { return s.TickLineWidth / 2.0; }

// How a text stands at its anchor (X1, Y1). ByStyle is the tick labels' rule (right end at
// the anchor, vertical middle on it); the others put the start, middle or end of the text at
// the anchor, its vertical middle on it.
enum class TTextAlign : uint8_t { ByStyle = 0, Start = 1, Middle = 2, End = 3 };

struct TDrawElement {
  TDrawElementKind Kind = TDrawElementKind::dkGroupBegin;
  int32_t Index = 0;
  std::string Text;
  std::string Exponent;  // a text's raised exponent, drawn after Text
  float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  // The repeat (from 0) whose colour a symbol takes instead of its style's; -1: the style's.
  int32_t Repeat = -1;
  TTextAlign Align = TTextAlign::ByStyle;
  // Degrees, clockwise on screen, about the anchor: -90 reads upwards.
  float Angle = 0;
};

struct TDrawElements {
  std::vector<TDrawElement> Items;
  // What this drawing leaves out or cannot show as set.
  TNotices Notices;
  // The image the elements fill: the settings' Width x Height, wider by a legend right of the
  // chart. 0 for lists not made by the layout: the settings' size then.
  int32_t Width = 0, Height = 0;
  // The plot area's top and bottom edge, which the value readout maps back to values.
  double PlotTop = 0, PlotBottom = 0;

  void AddGroupBegin(int32_t index);
  void AddGroupEnd(int32_t index);
  void AddLine(int32_t index, double x1, double y1, double x2, double y2);
  void AddErrorBar(int32_t index, double x1, double y1, double x2, double y2);
  void AddSymbol(int32_t index, double x, double y, int32_t repeat = -1);
  void AddRepeatMean(int32_t index, int32_t repeat, double x, double y);
  void AddBox(int32_t index, double x1, double y1, double x2, double y2);
  void AddText(int32_t index, std::string text, double x, double y,
               TTextAlign align = TTextAlign::ByStyle, double angle = 0);
  void AddText(int32_t index, TTickLabel label, double x, double y,
               TTextAlign align = TTextAlign::ByStyle);
  void AddClipBegin(double x1, double y1, double x2, double y2);
  void AddClipEnd();
  void AddBoxFill(int32_t index, double x1, double y1, double x2, double y2);
  void AddBoxOutline(int32_t index, double x1, double y1, double x2, double y2);
};

// How a symbol element (dkSymbol, dkRepeatMean) is painted; every output draws it from this.
struct TSymbolLook {
  TSymbolShape Shape = TSymbolShape::ssCircle;
  double Radius = 0;
  uint32_t Stroke = 0;  // 0: no outline
  double StrokeWidth = 0;
  uint32_t Fill = 0;  // 0: open
  bool operator==(const TSymbolLook&) const = default;
};
// False for an element that is no symbol or whose style index has no style.
bool SymbolLookOf(const TDrawElement& e, const TPlotSettings& settings, TSymbolLook& look);
// The image size of an element list drawn with settings.
int32_t ImageWidth(const TDrawElements& elements, const TPlotSettings& settings);
int32_t ImageHeight(const TDrawElements& elements, const TPlotSettings& settings);

// Appends the whole chart to elements (empty on entry) and sets its notices; a context with
// Notices set receives a copy of them.
void DataToDrawElements(const TGroupDataSets& data, const TPlotSettings& settings,
                        TDrawElements& elements, const TLayoutContext& ctx);

// The vertical mapping of one drawing.
struct TPlotFrame {
  double Lo = 0, Hi = 0, Step = 0;  // on a log scale Step counts powers per major tick
  double Margin = 0, PlotHeight = 0, Scale = 0;
  TAxisScale YScale = TAxisScale::Linear;
  // The range is wider than the largest double: distances are taken at half size.
  bool HalfSpan = false;
  // The given range could not be drawn (its ends too close to tell apart) and was replaced.
  bool RangeReplaced = false;
  double ValueToY(double v) const {
    if (YScale != TAxisScale::Linear) return LogValueToY(v);
    const double y = (HalfSpan ? (Hi / 2 - v / 2) : (Hi - v)) * Scale + Margin;
    // Far off the chart: kept finite, so that packing and output never meet an infinity.
    constexpr double far = 3.4028234663852886e38;  // the largest float
    return y > far ? far : (y < -far ? -far : y);
  }
  // A log scale: values of 0 or below lie far below the chart.
  double LogValueToY(double v) const;
  bool IsInPlot(double y) const { return Margin - 0.01 <= y && y <= Margin + PlotHeight + 0.01; }
};
// bottomBand: the height under the plot area taken by the X axis, names, captions and the X
// title.
TPlotFrame MakePlotFrame(const TPlotSettings& settings, double bottomBand = 0);
// The room an X axis takes under the plot area: 0 unless data is in the numeric-X mode with
// the axis shown.
double XAxisRoom(const TGroupDataSets& data, const TPlotSettings& settings);

// The tick values of a drawing, bottom up, as the layout walks them; empty when the step
// needs more than MaxTickCount ticks.
std::vector<double> FrameTicks(const TPlotFrame& frame);
// The unlabelled ticks between them: log scales only.
std::vector<double> FrameMinorTicks(const TPlotFrame& frame);

// Which setting the chart does not show as given, and why, in one line for the status line or
// standard error; empty when everything is drawn as set.
std::string DrawingNotice(const TPlotSettings& settings, TFormatSettings fs);
// What the data lose on the chart's scales: values of 0 or less on a log Y axis, error bars
// cut at its bottom, X positions of 0 or less on a log X axis. The layout adds them to its
// notices.
void AddScaleNotices(const TGroupDataSets& data, const TPlotSettings& settings, TNotices& notices);
// DrawingNotice and the scale notices in one line, joined by "; ".
std::string DrawingNotice(const TGroupDataSets& data, const TPlotSettings& settings,
                          TFormatSettings fs);

// The width of the image drawn for data and settings: Width, plus the legend's when it stands
// right of the chart.
int32_t ChartImageWidth(const TGroupDataSets& data, const TPlotSettings& settings,
                        const TLayoutContext& ctx);

}  // namespace pellmark
