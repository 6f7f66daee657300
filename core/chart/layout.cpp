#include "core/chart/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>

#include "core/chart/annotations.h"
#include "core/chart/axis.h"
#include "core/chart/brackets.h"
#include "core/chart/log_axis.h"
#include "core/chart/pack_cache.h"
#include "core/chart/packing.h"
#include "core/chart/parallel.h"
#include "core/data/format.h"
#include "core/data/stats.h"

namespace pellmark {

namespace {

// Coordinates far outside the chart (unclipped connecting lines) must still convert to a
// float without overflow; they are clamped to the largest finite float.
float ToFloat(double v) {
  constexpr double big = std::numeric_limits<float>::max();
  if (v > big) return std::numeric_limits<float>::max();
  if (v < -big) return -std::numeric_limits<float>::max();
  return static_cast<float>(v);
}

TDrawElement& Append(TDrawElements& e, TDrawElementKind kind, int32_t index) {
  TDrawElement& el = e.Items.emplace_back();
  el.Kind = kind;
  el.Index = index;
  return el;
}

void SetPoints(TDrawElement& el, double x1, double y1, double x2, double y2) {
  el.X1 = ToFloat(x1);
  el.Y1 = ToFloat(y1);
  el.X2 = ToFloat(x2);
  el.Y2 = ToFloat(y2);
}

}  // namespace

void TDrawElements::AddGroupBegin(int32_t index) {
  Append(*this, TDrawElementKind::dkGroupBegin, index);
}

void TDrawElements::AddGroupEnd(int32_t index) {
  Append(*this, TDrawElementKind::dkGroupEnd, index);
}

void TDrawElements::AddLine(int32_t index, double x1, double y1, double x2, double y2) {
  SetPoints(Append(*this, TDrawElementKind::dkLine, index), x1, y1, x2, y2);
}

void TDrawElements::AddErrorBar(int32_t index, double x1, double y1, double x2, double y2) {
  SetPoints(Append(*this, TDrawElementKind::dkErrorBar, index), x1, y1, x2, y2);
}

void TDrawElements::AddSymbol(int32_t index, double x, double y, int32_t repeat) {
  TDrawElement& el = Append(*this, TDrawElementKind::dkSymbol, index);
  el.X1 = ToFloat(x);
  el.Y1 = ToFloat(y);
  el.Repeat = repeat;
}

void TDrawElements::AddRepeatMean(int32_t index, int32_t repeat, double x, double y) {
  TDrawElement& el = Append(*this, TDrawElementKind::dkRepeatMean, index);
  el.X1 = ToFloat(x);
  el.Y1 = ToFloat(y);
  el.Repeat = repeat;
}

bool SymbolLookOf(const TDrawElement& e, const TPlotSettings& settings, TSymbolLook& look) {
  if (e.Index < 0 || static_cast<size_t>(e.Index) >= settings.SubgroupStyles.size()) return false;
  const TSubgroupDataSetsStyle& style = settings.SubgroupStyles[static_cast<size_t>(e.Index)];
  look.Shape = style.Symbol;
  switch (e.Kind) {
    case TDrawElementKind::dkSymbol:
      look.Radius = style.Size / 2.0;
      look.StrokeWidth = settings.SymbolLineWidth;
      if (e.Repeat < 0) {
        look.Stroke = style.Color;
        look.Fill = style.FillColor;
      } else {
        // The repeat's colour in place of the row's; a filled symbol keeps its fill's opacity.
        const uint32_t c = RepeatColor(e.Repeat);
        look.Stroke = c;
        look.Fill = style.FillColor == 0 ? 0 : (c & 0xFFFFFFu) | (style.FillColor & 0xFF000000u);
      }
      return true;
    case TDrawElementKind::dkRepeatMean:
      look.Radius = style.Size;
      look.StrokeWidth = RepeatMeanOutlineWidth;
      look.Stroke = RepeatMeanOutlineColor;
      look.Fill = RepeatColor(e.Repeat);
      return true;
    default:
      return false;
  }
}

void TDrawElements::AddBox(int32_t index, double x1, double y1, double x2, double y2) {
  SetPoints(Append(*this, TDrawElementKind::dkBox, index), x1, y1, x2, y2);
}

void TDrawElements::AddText(int32_t index, std::string text, double x, double y, TTextAlign align,
                            double angle) {
  TDrawElement& el = Append(*this, TDrawElementKind::dkText, index);
  el.Text = std::move(text);
  el.X1 = ToFloat(x);
  el.Y1 = ToFloat(y);
  el.Align = align;
  el.Angle = static_cast<float>(angle);
}

void TDrawElements::AddText(int32_t index, TTickLabel label, double x, double y, TTextAlign align) {
  AddText(index, std::move(label.Text), x, y, align);
  Items.back().Exponent = std::move(label.Exponent);
}

double TPlotFrame::LogValueToY(double v) const {
  constexpr double far = 3.4028234663852886e38;  // the largest float
  const double f = AxisFraction(v, Lo, Hi, YScale);
  if (std::isnan(f)) return far;  // 0 or below: no place, under the chart
  const double y = Margin + PlotHeight * (1 - f);
  return y > far ? far : (y < -far ? -far : y);
}

double XAxisRoom(const TGroupDataSets& data, const TPlotSettings& settings) {
  if (!settings.XAxis || !data.IsXMode()) return 0;
  double room = settings.TickLength;
  // Labels are centred on a line about 1.2 label sizes high.
  if (LabelsEnabled(settings))
    room += settings.LabelGap / 2 + 1.2 * LabelFontFactor * settings.FontSize;
  return room;
}

void TDrawElements::AddClipBegin(double x1, double y1, double x2, double y2) {
  SetPoints(Append(*this, TDrawElementKind::dkClipBegin, 0), x1, y1, x2, y2);
}

void TDrawElements::AddClipEnd() { Append(*this, TDrawElementKind::dkClipEnd, 0); }

void TDrawElements::AddBoxFill(int32_t index, double x1, double y1, double x2, double y2) {
  SetPoints(Append(*this, TDrawElementKind::dkBoxFill, index), x1, y1, x2, y2);
}

void TDrawElements::AddBoxOutline(int32_t index, double x1, double y1, double x2, double y2) {
  SetPoints(Append(*this, TDrawElementKind::dkBoxOutline, index), x1, y1, x2, y2);
}

int32_t ImageWidth(const TDrawElements& elements, const TPlotSettings& settings) {
  return elements.Width > 0 ? elements.Width : settings.Width;
}

int32_t ImageHeight(const TDrawElements& elements, const TPlotSettings& settings) {
  return elements.Height > 0 ? elements.Height : settings.Height;
}

TPlotFrame MakePlotFrame(const TPlotSettings& settings, double bottomBand) {
  TPlotFrame f;
  f.Margin = settings.Margin;
  f.PlotHeight = settings.Height - 2.0 * settings.Margin - bottomBand;
  if (settings.YScale != TAxisScale::Linear) {
    const TEffectiveRange r =
        EffectiveLogRange(settings.LowY, settings.HighY, settings.YStep, settings.YScale);
    f.Lo = r.Lo;
    f.Hi = r.Hi;
    f.Step = r.Step;
    f.YScale = settings.YScale;
    return f;
  }
  const TEffectiveRange r = EffectiveRange(settings);
  f.Lo = r.Lo;
  f.Hi = r.Hi;
  f.Step = r.Step;
  f.HalfSpan = !std::isfinite(f.Hi - f.Lo);
  f.Scale = f.PlotHeight / (f.HalfSpan ? f.Hi / 2 - f.Lo / 2 : f.Hi - f.Lo);
  if (!std::isfinite(f.Scale)) {
    // Ends a few smallest doubles apart: no picture can tell them apart. The range of data
    // that are all 0 is shown around their middle instead.
    const double mid = f.Lo / 2 + f.Hi / 2;
    f.Lo = mid - 1;
    f.Hi = mid + 1;
    f.Step = 0.5;
    f.HalfSpan = false;
    f.RangeReplaced = true;
    f.Scale = f.PlotHeight / (f.Hi - f.Lo);
  }
  return f;
}

std::vector<double> FrameTicks(const TPlotFrame& frame) {
  if (frame.YScale != TAxisScale::Linear)
    return LogTicks(frame.Lo, frame.Hi, frame.Step, frame.YScale).Major;
  // The walk goes on while a tick is at most 0.01 above the top edge: repeated addition can
  // leave the tick at hi a hair above it (0.1 + 0.1 + 0.1 > 0.3), and it must still be drawn.
  const double topLimit = frame.Margin - 0.01;
  return TickValues(frame.Lo, frame.Hi, frame.Step,
                    [&](double t) { return frame.ValueToY(t) >= topLimit; });
}

std::vector<double> FrameMinorTicks(const TPlotFrame& frame) {
  if (frame.YScale == TAxisScale::Linear) return {};
  return LogTicks(frame.Lo, frame.Hi, frame.Step, frame.YScale).Minor;
}

std::string DrawingNotice(const TPlotSettings& settings, TFormatSettings fs) {
  if (settings.YScale != TAxisScale::Linear) return {};
  const TPlotFrame frame = MakePlotFrame(settings);
  if (frame.RangeReplaced)
    return "Y range " + FormatGeneral15(settings.LowY, fs) + " to " +
           FormatGeneral15(settings.HighY, fs) + " not drawn: its ends are too close together; " +
           FormatGeneral15(frame.Lo, fs) + " to " + FormatGeneral15(frame.Hi, fs) + " is shown";
  if (FrameTicks(frame).empty())
    return "Tick step " + FormatGeneral15(frame.Step, fs) + " not drawn: from " +
           FormatGeneral15(frame.Lo, fs) + " to " + FormatGeneral15(frame.Hi, fs) +
           " it would need more than " + FormatInt(MaxTickCount) + " ticks";
  return {};
}

namespace {

// The error bar type a subgroup is drawn with: none for a single value, the statistic over all
// points where one repeat has no spread over repeats.
TErrorBarType SubgroupErrorBarType(const TSubgroupDataSets& sg, TErrorBarType t, size_t values) {
  if (sg.PointCount <= 1 || values <= 1) return TErrorBarType::ebNone;
  if (sg.RepeatCount <= 1) {
    if (t == TErrorBarType::ebMeanRepeats) return TErrorBarType::ebMeanAll;
    if (t == TErrorBarType::ebSDRepeats) return TErrorBarType::ebSDAll;
    if (t == TErrorBarType::ebSEMRepeats) return TErrorBarType::ebSEAll;
  }
  return t;
}

// The half length of a subgroup's error bar; 0 for the types that show the mean only.
double ErrorBarSpread(const TSubgroupDataSets& sg, TErrorBarType t) {
  switch (t) {
    case TErrorBarType::ebSDRepeats:
      return sg.SDRepeats();
    case TErrorBarType::ebSEMRepeats:
      return sg.SEMRepeats();
    case TErrorBarType::ebSDAll:
      return sg.SDAll();
    case TErrorBarType::ebSEAll:
      return sg.SEMAll();
    default:
      return 0;
  }
}

std::string CountText(int64_t n, const char* one, const char* many) {
  return FormatInt(n) + " " + (n == 1 ? one : many);
}

// The middle line of every subgroup in group mode, NaN for those not drawn; the same
// geometry as DrawGroup.
std::vector<double> GroupModeMids(const TGroupDataSets& data, const TPlotSettings& s,
                                  double plotLeft, double plotWidth) {
  std::vector<double> mids(data.Subgroups.size(), std::numeric_limits<double>::quiet_NaN());
  const int groups = static_cast<int>(data.Groups.size());
  const int v = VisibleCount(s, data.SlotCount);
  if (groups == 0 || v == 0 || data.IsXMode()) return mids;
  const double gw = plotWidth / groups;
  const double width = (1.0 - s.GroupGap) * gw;
  const double sw = width / (v + (v - 1) * static_cast<double>(s.SubgroupGap));
  const double gapW = sw * s.SubgroupGap;
  for (int g = 0; g < groups; ++g) {
    const double left = plotLeft + g * gw + gw * s.GroupGap / 2.0;
    const std::vector<int32_t>& slots = data.Groups[static_cast<size_t>(g)];
    for (int c = 0; c < static_cast<int>(slots.size()); ++c) {
      const int p = VisiblePosition(s, c);
      const int i = slots[static_cast<size_t>(c)];
      if (p >= 0 && i >= 0 && i < static_cast<int>(mids.size()))
        mids[static_cast<size_t>(i)] = left + p * (sw + gapW) + sw / 2;
    }
  }
  return mids;
}

// The plot area without the band at its top.
void TakeTopBand(TPlotFrame& f, double band) {
  if (!(band > 0)) return;
  f.Margin += band;
  f.PlotHeight -= band;
  f.Scale = f.PlotHeight / (f.HalfSpan ? f.Hi / 2 - f.Lo / 2 : f.Hi - f.Lo);
}

// Spacing of the texts that explain the figure, in line heights of the label font.
constexpr double NameGap = 0.5;         // least room between two names side by side, in ems
constexpr double BlockGap = 0.25;       // between the blocks under the plot area
constexpr double TitleGap = 0.25;       // between the Y title and the tick labels
constexpr double LegendTextGap = 0.3;   // between a legend's symbol and its text
constexpr double LegendPad = 0.25;      // between an inside legend and the plot's edges
constexpr double LegendGapRight = 0.5;  // between the plot area and a legend right of it
constexpr double MinKeyWidth = 0.6;     // the legend's symbol column at least
constexpr double Sin45 = 0.70710678118654752;

// Texts are drawn in the label font; "None" draws none of them.
bool TextsDrawn(const TPlotSettings& s) {
  return LabelsEnabled(s) && s.FontSize > 0 && std::isfinite(s.FontSize);
}

// A legend's rows and size, its texts already cut to the room they may take.
struct TLegendPlan {
  std::vector<TLegendEntry> Entries;
  std::vector<double> TextWidths;
  double Key = 0, RowHeight = 0, TextGap = 0, BoxWidth = 0, BoxHeight = 0;
  bool Empty() const { return Entries.empty(); }
};

TLegendPlan PlanLegend(const TGroupDataSets& data, const TPlotSettings& s, const TTextFit& fit,
                       double lh, double textRoom) {
  TLegendPlan p;
  p.Entries = LegendEntries(data, s);
  if (p.Entries.empty()) return p;
  double symbols = 0, widest = 0;
  for (TLegendEntry& e : p.Entries) {
    if (e.Style >= 0) {  // a row of text alone has no symbol
      const TSubgroupDataSetsStyle& style = s.SubgroupStyles[static_cast<size_t>(e.Style)];
      const double extent = static_cast<double>(style.Size) + s.SymbolLineWidth;
      if (std::isfinite(extent)) symbols = std::max(symbols, extent);
    }
    e.Text = fit.Shorten(e.Text, textRoom);
    p.TextWidths.push_back(fit.Width(e.Text));
    widest = std::max(widest, p.TextWidths.back());
  }
  p.Key = std::max(symbols, MinKeyWidth * lh);
  p.RowHeight = std::max(lh, symbols);
  p.TextGap = LegendTextGap * lh;
  p.BoxWidth = p.Key + p.TextGap + widest;
  p.BoxHeight = static_cast<double>(p.Entries.size()) * p.RowHeight;
  return p;
}

// Whether a box element and the rectangle (x, y, w, h) share area.
bool RectsMeet(const TDrawElement& e, double x, double y, double w, double h) {
  return std::max(e.X1, e.X2) > x && std::min(e.X1, e.X2) < x + w && std::max(e.Y1, e.Y2) > y &&
         std::min(e.Y1, e.Y2) < y + h;
}

// Whether a line element passes through the rectangle (x, y, w, h): the part of the segment
// inside each pair of edges, narrowed edge by edge.
bool SegmentMeetsRect(const TDrawElement& e, double x, double y, double w, double h) {
  const double dx = double(e.X2) - e.X1, dy = double(e.Y2) - e.Y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {e.X1 - x, x + w - e.X1, e.Y1 - y, y + h - e.Y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

// The image units a legend right of the chart adds to its width.
int32_t RightLegendWidth(const TLegendPlan& plan, double lh) {
  const double w = std::ceil(LegendGapRight * lh + plan.BoxWidth);
  return w > 0 ? static_cast<int32_t>(std::min(w, 1e6)) : 0;
}

int32_t WidenedWidth(int32_t width, int32_t extra) {
  const int64_t w = static_cast<int64_t>(width) + extra;
  return static_cast<int32_t>(std::min<int64_t>(w, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void AddScaleNotices(const TGroupDataSets& data, const TPlotSettings& settings, TNotices& notices) {
  if (settings.YScale != TAxisScale::Linear) {
    const TPositiveExtent extent = PositiveExtent(data);
    if (extent.NonPositive > 0)
      notices.Add(
          TNoticeKind::NotOnLogScale,
          CountText(extent.NonPositive, "value of 0 or less cannot", "values of 0 or less cannot") +
              " be shown on a log scale");
    int64_t cut = 0;
    if (!IsBoxPlot(settings.ErrorBarType)) {
      for (const TSubgroupDataSets& sg : data.Subgroups) {
        const int style = StyleIndexOfSlot(sg.Slot);
        if (style < 0 || style >= static_cast<int>(settings.SubgroupStyles.size()) ||
            settings.SubgroupStyles[static_cast<size_t>(style)].Hidden)
          continue;
        const TErrorBarType t = SubgroupErrorBarType(
            sg, settings.ErrorBarType, static_cast<size_t>(std::max(sg.PointCount, 0)));
        const double m = IsAllPointsType(t) ? sg.MeanAll() : sg.MeanRepeats();
        const double e = ErrorBarSpread(sg, t);
        if (e > 0 && m > 0 && !(m - e > 0)) ++cut;
      }
    }
    if (cut > 0)
      notices.Add(TNoticeKind::ErrorBarsCut,
                  CountText(cut, "error bar reaches 0 or less and is cut",
                            "error bars reach 0 or less and are cut") +
                      " at the bottom of the log scale");
  }
  if (data.IsXMode() && settings.XScale != TAxisScale::Linear) {
    int64_t hidden = 0;
    for (const TSubgroupDataSets& sg : data.Subgroups)
      if (!(sg.X > 0)) ++hidden;
    if (hidden > 0)
      notices.Add(TNoticeKind::NotOnLogScale, CountText(hidden, "X position of 0 or less cannot",
                                                        "X positions of 0 or less cannot") +
                                                  " be shown on a log X scale");
  }
}

std::string DrawingNotice(const TGroupDataSets& data, const TPlotSettings& settings,
                          TFormatSettings fs) {
  std::string notice = DrawingNotice(settings, fs);
  TNotices scale;
  AddScaleNotices(data, settings, scale);
  for (const std::string& text : scale.Texts()) {
    if (!notice.empty()) notice += "; ";
    notice += text;
  }
  return notice;
}

int32_t ChartImageWidth(const TGroupDataSets& data, const TPlotSettings& settings,
                        const TLayoutContext& ctx) {
  if (settings.Legend != TLegendPlace::Right || !TextsDrawn(settings)) return settings.Width;
  const TTextFit fit(ctx.Measurer, settings.FontName, LabelFontFactor * settings.FontSize);
  const double lh = fit.LineHeight();
  if (!(lh > 0) || !std::isfinite(lh)) return settings.Width;
  const TLegendPlan plan = PlanLegend(data, settings, fit, lh, settings.Width);
  return plan.Empty() ? settings.Width : WidenedWidth(settings.Width, RightLegendWidth(plan, lh));
}

namespace {

// One drawing: the state that the group, series and subgroup routines share.
class TLayout {
 public:
  TLayout(const TGroupDataSets& data, const TPlotSettings& settings, TDrawElements& elements,
          const TLayoutContext& ctx, TPackCache& packs)
      : data_(data),
        s_(settings),
        e_(&elements),
        ctx_(ctx),
        packs_(packs),
        xAxis_(settings.XAxis && data.IsXMode()),
        frame_(MakePlotFrame(settings, XAxisRoom(data, settings))) {}

  void Run();

 private:
  // A subgroup whose symbols are not packed yet under the key this drawing needs.
  struct TPackJob {
    size_t Subgroup;
    TPackKey Key;
    size_t Size;
  };

  // Which of a subgroup's marks a call draws: all of them (under the symbols), or, for marks
  // over the symbols, the fills of columns and boxes (under) or everything else (over).
  enum class TMarks { All, Fills, Strokes };
  // A swarm wider than its column, for the notice.
  struct TWideSwarm {
    size_t Subgroup = 0;
    int Group = -1;  // -1: not known yet (X mode)
    double Ratio = 0;
    double Mid = 0, HalfWidth = 0;  // its column
    size_t Swarm = 0;               // in swarms_
    bool Covers = false;            // its symbols lie over another swarm's
    bool RunsOut = false;           // its symbols reach past the plot area's side
  };
  // The symbols of one swarm: a run of elements, and their size.
  struct TSwarmSymbols {
    size_t First = 0, End = 0;
    double Radius = 0;
    double MinX = 0, MaxX = 0;  // the centres' extent across
  };

  void DrawSubgroups();
  // The texts under and beside the plot area are planned before anything is drawn: they
  // take their room from the plot area.
  void PlanTexts();
  void PlanNames(double room);
  void PlanCaptions(double room);
  void DrawTexts();
  void DrawLegend();
  // f(group, subgroup index, slot left, slot width) for every subgroup drawn in group mode,
  // left to right.
  template <class F>
  void ForEachSlot(F&& f) const;
  template <class F>
  void ForEachSlotOfGroup(int g, double left, double width, F&& f) const;
  void PackAll();
  void ClipToPlotArea(size_t first);
  double SymbolReach(int32_t s) const;
  void FindSpillingSwarms();
  void AddNotices();
  void DrawFrame(const std::vector<double>& ticks);
  void DrawLabels(const std::vector<double>& ticks);
  double ExponentOverhang() const;
  void PlaceSeries();
  void DrawXAxis();
  // Where position x of the numeric-X mode lies, from 0 (first position) to 1 (last); NaN
  // for a position that has no place on the X scale.
  double XFraction(double x) const;
  void DrawGroup(int g, double left, double width);
  void DrawSeries(int slot, double x0, double xw);
  void DrawSubgroup(const TSubgroupDataSets& sg, int group, double left, double width);
  void DrawBoxPlot(int32_t s, TErrorBarType t, size_t index, int group,
                   const std::vector<double>& sorted, double left, double width, double d2);
  void DrawColumnAndBars(int32_t s, TErrorBarType t, const TSubgroupDataSets& sg, size_t index,
                         int group, const std::vector<double>& sorted, double left, double width,
                         double d2);
  // The marks as one group, or, over the points, their fills before and the rest after the
  // symbols, each in a group of its own.
  template <typename Marks, typename Symbols>
  void MarksAndSymbols(int32_t s, const Marks& marks, const Symbols& symbols);
  void AddBox(TMarks pass, int32_t s, double x1, double y1, double x2, double y2);
  void CountColumn(double m);
  void DrawSymbols(int32_t s, size_t subgroup, int group, const TPackKey& key,
                   const std::vector<double>& sorted, double left, double width);
  std::vector<int32_t> RepeatsOfPoints(size_t subgroup, const TPackKey& key);
  void DrawRepeatMeans(int32_t s, const TSubgroupDataSets& sg, double mid);
  size_t IndexOf(const TSubgroupDataSets& sg) const {
    return static_cast<size_t>(&sg - data_.Subgroups.data());
  }
  TPackKey KeyFor(double d2) const {
    TPackKey key;
    key.Mode = s_.Packing;
    key.D2 = d2;
    key.Hi = frame_.Hi;
    key.Scale = frame_.Scale;
    key.Margin = frame_.Margin;
    key.HalfSpan = frame_.HalfSpan;
    key.YScale = frame_.YScale;
    if (frame_.YScale != TAxisScale::Linear) {
      key.Lo = frame_.Lo;
      key.PlotHeight = frame_.PlotHeight;
    }
    return key;
  }

  double Y(double v) const { return frame_.ValueToY(v); }
  double Top() const { return frame_.Margin; }
  double Bottom() const { return frame_.Margin + frame_.PlotHeight; }
  // Style s exists and is shown.
  bool StyleVisible(int s) const {
    return s >= 0 && s < static_cast<int>(s_.SubgroupStyles.size()) &&
           !s_.SubgroupStyles[static_cast<size_t>(s)].Hidden;
  }

  const TGroupDataSets& data_;
  const TPlotSettings& s_;
  TDrawElements* e_;
  const TLayoutContext& ctx_;
  TPackCache& packs_;
  const bool xAxis_;  // the numeric-X mode with its axis drawn
  TPlotFrame frame_;
  // The numeric-X mode: the X range the positions span (on a log X scale the positive ones),
  // where the first and last position lie, and each subgroup's offset from its position's
  // x, so that series at one position stand side by side.
  double xLo_ = 0, xHi_ = 0, x0_ = 0, xw_ = 0;
  std::vector<double> dodge_;
  // The first walk over the subgroups only collects what must be packed, so that all of it
  // can be packed at once on every core; the second walk draws.
  bool collecting_ = false;
  std::vector<TPackJob> jobs_;
  double plotLeft_ = 0;
  double plotWidth_ = 0;

  // Counted while drawing, for the notices.
  int64_t pointsShown_ = 0, pointsOutside_ = 0;
  int columnsStartBelow_ = 0, columnsStartAbove_ = 0, columnsEndBeyond_ = 0, columnsOutside_ = 0;
  std::vector<TWideSwarm> wideSwarms_;
  std::vector<TSwarmSymbols> swarms_;
  // The planned texts. Offsets are below the plot area's bottom edge.
  struct TNamePlace {
    double Centre = 0;
    std::string Text;
    std::vector<std::string> Lines;
  };
  struct TCaptionPlace {
    double Left = 0, Right = 0;
    std::vector<std::string> Lines;
  };
  bool texts_ = false;
  std::optional<TTextFit> fit_;
  double lh_ = 0;
  std::string yTitle_, xTitle_;
  std::vector<TNamePlace> names_;
  double nameAngle_ = 0;  // 0: level, in lines; else each name one turned line
  double namesHeight_ = 0;
  std::vector<TCaptionPlace> captions_;
  int captionLines_ = 0;
  double bottomBand_ = 0;
  double namesTop_ = 0, captionLine_ = 0, captionsTop_ = 0, xTitleTop_ = 0;
  TLegendPlan legend_;
};

void TLayout::Run() {
  const int32_t labelWidth = LabelWidth(s_, LabelDecimals(s_), ctx_);
  plotLeft_ = static_cast<float>(labelWidth) + s_.Margin + s_.TickLength;
  plotWidth_ = static_cast<float>(s_.Width) - s_.Margin - plotLeft_;
  e_->Width = s_.Width;
  e_->Height = s_.Height;
  PlanTexts();
  if (bottomBand_ > 0) frame_ = MakePlotFrame(s_, bottomBand_);
  // Brackets of the tests take their room from the top of the plot area.
  const TBracketPlan brackets =
      s_.ShowPValues
          ? PlanBrackets(data_, s_, ctx_, GroupModeMids(data_, s_, plotLeft_, plotWidth_),
                         frame_.PlotHeight)
          : TBracketPlan{};
  TakeTopBand(frame_, brackets.Band);
  if (brackets.Band <= 0) TakeTopBand(frame_, ExponentOverhang());
  e_->PlotTop = Top();
  e_->PlotBottom = Bottom();

  const std::vector<double> ticks = FrameTicks(frame_);
  if (std::string notice = DrawingNotice(s_, ctx_.Format); !notice.empty())
    e_->Notices.Add(TNoticeKind::SettingNotDrawn, std::move(notice));
  AddScaleNotices(data_, s_, e_->Notices);

  DrawFrame(ticks);
  if (LabelsEnabled(s_)) DrawLabels(ticks);
  if (data_.IsXMode()) PlaceSeries();
  if (xAxis_) DrawXAxis();
  DrawTexts();

  if (!data_.Groups.empty()) {
    packs_.Prepare(data_, ctx_.PackThreads);
    PackAll();
    const size_t first = e_->Items.size();
    DrawSubgroups();
    FindSpillingSwarms();
    ClipToPlotArea(first);
  }
  AddBrackets(brackets, Top(), *e_);
  if (brackets.LeftOut > 0)
    e_->Notices.Add(TNoticeKind::BracketsLeftOut,
                    FormatInt(static_cast<int64_t>(brackets.LeftOut)) + " of " +
                        FormatInt(static_cast<int64_t>(brackets.Wanted)) +
                        " brackets with p-values not drawn: the plot keeps at least half its "
                        "height (and at most " +
                        FormatInt(static_cast<int64_t>(MaxBrackets)) + " are drawn)");
  DrawLegend();
  AddNotices();
}

double TLayout::SymbolReach(int32_t s) const {
  if (s < 0 || static_cast<size_t>(s) >= s_.SubgroupStyles.size()) return 0;
  // A mitred corner reaches one pen width beyond the outline (the triangle's), every other
  // shape less.
  const double r = s_.SubgroupStyles[static_cast<size_t>(s)].Size / 2.0 + s_.SymbolLineWidth;
  return std::isfinite(r) && r > 0 ? r : 0;
}

void TLayout::ClipToPlotArea(size_t first) {
  // The plot area, from the value axis to the image's right edge. Above and below it marks may
  // reach out as far as a symbol centred on the edge does, or half the widest line: the layout
  // puts symbols on the edge and cuts columns and bars there, and none of that is a spill.
  double reach = 0;
  const size_t styles =
      std::min(s_.SubgroupStyles.size(), static_cast<size_t>(std::max(data_.SlotCount, 0)));
  for (size_t s = 0; s < styles; ++s)
    if (!s_.SubgroupStyles[s].Hidden) reach = std::max(reach, SymbolReach(static_cast<int32_t>(s)));
  for (const float w :
       {s_.SymbolLineWidth, s_.ErrorBarLineWidth, s_.ColumnLineWidth, s_.GridLineWidth})
    if (std::isfinite(w) && w > 0) reach = std::max(reach, w / 2.0);
  reach += 1;
  // A label column wider than the chart leaves no plot area: an empty clip, never an
  // inverted one.
  const double left = plotLeft_, right = std::max(static_cast<double>(s_.Width), left);
  const double top = std::max(0.0, Top() - reach);
  const double bottom = std::max(std::min(static_cast<double>(s_.Height), Bottom() + reach), top);
  constexpr double tolerance = 0.01;
  const double l = left - tolerance, r = right + tolerance, t = top - tolerance,
               b = bottom + tolerance;

  // Symbols wholly outside could never be seen: they are left out. Everything else that
  // crosses the edge makes the clip.
  std::vector<TDrawElement>& items = e_->Items;
  // Each style's reach once, not once a symbol.
  std::vector<double> reachOf(s_.SubgroupStyles.size());
  for (size_t s = 0; s < reachOf.size(); ++s) reachOf[s] = SymbolReach(static_cast<int32_t>(s));
  // A swarm whose centres' extent lies inside by more than rounding keeps every symbol and
  // crosses nothing: taken whole, not symbol by symbol. The extent across is the one the
  // placement measured; up and down, the plot area's, which every drawn symbol lies in.
  auto inside = [&](const TSwarmSymbols& w) {
    const int32_t s = items[w.First].Index;
    const double q =
        s >= 0 && static_cast<size_t>(s) < reachOf.size() ? reachOf[static_cast<size_t>(s)] : 0;
    const double slack = 0.001 + 1e-6 * std::max(std::fabs(w.MinX), std::fabs(w.MaxX));
    const double x1 = w.MinX - slack, x2 = w.MaxX + slack;
    const double y1 = Top() - 0.01, y2 = Bottom() + 0.01;
    return x1 + q > left && x2 - q < right && y1 + q > top && y2 - q < bottom && x1 - q >= l &&
           x2 + q <= r && y1 - q >= t && y2 + q <= b;
  };
  bool crossing = false;
  size_t kept = first, swarm = 0;
  for (size_t i = first; i < items.size(); ++i) {
    while (swarm < swarms_.size() && swarms_[swarm].First < i) ++swarm;
    if (swarm < swarms_.size() && swarms_[swarm].First == i && swarms_[swarm].End > i &&
        inside(swarms_[swarm])) {
      const size_t end = swarms_[swarm].End;
      if (kept != i)
        std::move(items.begin() + static_cast<std::ptrdiff_t>(i),
                  items.begin() + static_cast<std::ptrdiff_t>(end),
                  items.begin() + static_cast<std::ptrdiff_t>(kept));
      kept += end - i;
      i = end - 1;
      continue;
    }
    TDrawElement& e = items[i];
    switch (e.Kind) {
      case TDrawElementKind::dkSymbol:
      case TDrawElementKind::dkRepeatMean: {
        double q = e.Index >= 0 && static_cast<size_t>(e.Index) < reachOf.size()
                       ? reachOf[static_cast<size_t>(e.Index)]
                       : 0;
        // A repeat's mean: twice the size, with its own thin outline.
        if (e.Kind == TDrawElementKind::dkRepeatMean && q > 0)
          q = 2 * (q - s_.SymbolLineWidth) + RepeatMeanOutlineWidth;
        const double x = e.X1, y = e.Y1;
        if (x + q <= left || x - q >= right || y + q <= top || y - q >= bottom) continue;
        if (x - q < l || x + q > r || y - q < t || y + q > b) crossing = true;
        break;
      }
      case TDrawElementKind::dkLine:
      case TDrawElementKind::dkErrorBar:
      case TDrawElementKind::dkBox:
      case TDrawElementKind::dkBoxFill:
      case TDrawElementKind::dkBoxOutline:
        // NaN compares false both ways: such an element is not a spill to clip.
        if (std::min(e.X1, e.X2) < l || std::max(e.X1, e.X2) > r || std::min(e.Y1, e.Y2) < t ||
            std::max(e.Y1, e.Y2) > b)
          crossing = true;
        break;
      default:
        break;
    }
    if (kept != i) items[kept] = std::move(e);
    ++kept;
  }
  items.resize(kept);
  if (!crossing) return;
  TDrawElements clip;
  clip.AddClipBegin(left, top, right, bottom);
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(first), clip.Items.front());
  e_->AddClipEnd();
}

// A swarm wider than its column is worth a word only where it does harm: where one of its
// symbols and one of another swarm's lie so close that a centre is under the other symbol, or
// where its symbols reach past the side of the plot area and are cut. A swarm a little wider
// than its column that spreads into the gap beside it, its symbols at most touching those of
// the neighbour, is not.
void TLayout::FindSpillingSwarms() {
  if (wideSwarms_.empty()) return;
  const std::vector<TDrawElement>& items = e_->Items;
  // The centres of a swarm from top to bottom, packed tight for the walks below: packed in
  // the order of their values they are in order already, bottom up or top down.
  struct TCentre {
    float Y, X;
  };
  std::vector<std::vector<TCentre>> byY(swarms_.size());
  auto centres = [&](size_t k) -> const std::vector<TCentre>& {
    std::vector<TCentre>& c = byY[k];
    const TSwarmSymbols& w = swarms_[k];
    if (!c.empty() || w.First == w.End) return c;
    c.reserve(w.End - w.First);
    for (size_t i = w.First; i < w.End; ++i) c.push_back({items[i].Y1, items[i].X1});
    auto above = [](const TCentre& a, const TCentre& b) { return a.Y < b.Y; };
    if (std::is_sorted(c.begin(), c.end(), above)) return c;
    std::reverse(c.begin(), c.end());
    if (!std::is_sorted(c.begin(), c.end(), above)) std::sort(c.begin(), c.end(), above);
    return c;
  };

  const double left = plotLeft_, right = std::max(static_cast<double>(s_.Width), left);
  for (TWideSwarm& w : wideSwarms_) {
    const TSwarmSymbols& own = swarms_[w.Swarm];
    // Only a symbol beyond its column's edge can lie over another column's symbols.
    const double inLeft = w.Mid - w.HalfWidth + own.Radius;
    const double inRight = w.Mid + w.HalfWidth - own.Radius;
    w.RunsOut = own.MinX - own.Radius < left || own.MaxX + own.Radius > right;
    // Against every other swarm within reach across: both walked from top to bottom, each
    // symbol of this one meets the other's symbols of about its height.
    for (size_t k = 0; k < swarms_.size() && !w.Covers; ++k) {
      const TSwarmSymbols& other = swarms_[k];
      const double reach = std::max(own.Radius, other.Radius);
      if (k == w.Swarm || other.First == other.End || !(reach > 0)) continue;
      if (other.MinX - reach > own.MaxX || other.MaxX + reach < own.MinX) continue;
      const std::vector<TCentre>& a = centres(w.Swarm);
      const std::vector<TCentre>& b = centres(k);
      const float r = static_cast<float>(reach), r2 = r * r;
      size_t from = 0;
      for (const TCentre& p : a) {
        while (from < b.size() && b[from].Y <= p.Y - r) ++from;
        if (p.X >= inLeft && p.X <= inRight) continue;
        for (size_t j = from; j < b.size() && b[j].Y < p.Y + r; ++j) {
          // Covered: one symbol's centre under the other. Symbols that only touch, as those
          // of one swarm do at a gap below 1, hide nothing.
          const float ex = p.X - b[j].X, ey = p.Y - b[j].Y;
          if (ex * ex + ey * ey < r2) {
            w.Covers = true;
            break;
          }
        }
        if (w.Covers) break;
      }
    }
  }
  std::erase_if(wideSwarms_, [](const TWideSwarm& w) { return !w.Covers && !w.RunsOut; });
}

void TLayout::AddNotices() {
  TNotices& notices = e_->Notices;
  const TFormatSettings fs = ctx_.Format;
  if (pointsOutside_ > 0) {
    const bool one = pointsOutside_ == 1;
    notices.Add(TNoticeKind::PointsOutsideRange,
                FormatInt(pointsOutside_) + " of " + FormatInt(pointsShown_ + pointsOutside_) +
                    " points " + (one ? "lies" : "lie") + " outside the Y range " +
                    FormatGeneral15(frame_.Lo, fs) + ".." + FormatGeneral15(frame_.Hi, fs) +
                    " and " + (one ? "is" : "are") + " not drawn");
  }
  auto columns = [&](int n, const char* one, const char* many) {
    if (n > 0) notices.Add(TNoticeKind::ColumnsCut, FormatInt(n) + (n == 1 ? one : many));
  };
  columns(columnsStartBelow_, " column starts below the Y range: its bar is cut",
          " columns start below the Y range: their bars are cut");
  columns(columnsStartAbove_, " column starts above the Y range: its bar is cut",
          " columns start above the Y range: their bars are cut");
  columns(columnsEndBeyond_, " column ends beyond the Y range: its end is cut",
          " columns end beyond the Y range: their ends are cut");
  columns(columnsOutside_, " column lies wholly outside the Y range and is not drawn",
          " columns lie wholly outside the Y range and are not drawn");

  if (!wideSwarms_.empty()) {
    const TWideSwarm& w = *std::max_element(
        wideSwarms_.begin(), wideSwarms_.end(),
        [](const TWideSwarm& a, const TWideSwarm& b) { return a.Ratio < b.Ratio; });
    const TSubgroupDataSets& sg = data_.Subgroups[w.Subgroup];
    int group = w.Group;
    for (size_t g = 0; group < 0 && g < data_.Groups.size(); ++g)
      for (int32_t i : data_.Groups[g])
        if (i == static_cast<int32_t>(w.Subgroup)) group = static_cast<int>(g);
    const std::string name =
        sg.Name.empty() ? "subgroup " + FormatInt(sg.Slot + 1) : "\"" + sg.Name + "\"";
    std::string text = "The swarm of " + name;
    if (group >= 0) text += " in group " + FormatInt(group + 1);
    // Never "1.0 times wider" for a swarm that is wider all the same.
    text += w.Ratio < 1.05
                ? std::string(" is a little wider than its column")
                : " is " + FormatFixed(w.Ratio, 1, 0, fs) + " times wider than its column";
    text += w.Covers ? ": its symbols cover the neighbours (smaller symbols, a smaller gap or "
                       "\"fit to column\" keep them apart)"
                     : ": its symbols run past the side of the chart (smaller symbols, a "
                       "smaller gap or \"fit to column\" keep them inside)";
    notices.Add(TNoticeKind::SwarmTooWide, text);
    const int64_t others = static_cast<int64_t>(wideSwarms_.size()) - 1;
    if (others > 0)
      notices.Add(TNoticeKind::SwarmTooWide,
                  FormatInt(others) + (others == 1 ? " more swarm is" : " more swarms are") +
                      " wider than " + (others == 1 ? "its column" : "their columns"),
                  NoticeImportance(TNoticeKind::SwarmTooWide) - 1);
  }
}

void TLayout::PlanTexts() {
  texts_ = TextsDrawn(s_);
  if (!texts_) return;
  fit_.emplace(ctx_.Measurer, s_.FontName, LabelFontFactor * s_.FontSize);
  lh_ = fit_->LineHeight();
  if (!(lh_ > 0) || !std::isfinite(lh_)) {
    texts_ = false;
    return;
  }

  // The Y title stands left of the tick labels, which move right for it, as long as the plot
  // keeps half its width.
  std::string title = DisplayText(Trim(s_.YTitle));
  const double titleRoom = (1 + TitleGap) * lh_;
  if (!title.empty() && titleRoom <= plotWidth_ / 2) {
    plotLeft_ += titleRoom;
    plotWidth_ = static_cast<float>(s_.Width) - s_.Margin - plotLeft_;
    yTitle_ = std::move(title);  // shortened to the plot's height once that is known
  }

  if (s_.Legend == TLegendPlace::Right) {
    legend_ = PlanLegend(data_, s_, *fit_, lh_, s_.Width);
    if (!legend_.Empty()) e_->Width = WidenedWidth(s_.Width, RightLegendWidth(legend_, lh_));
  }

  // Under the plot area, clear of the lowest tick label (or under the X axis and its labels):
  // names, captions, the X title, each while the plot keeps half its height.
  const double axisRoom = XAxisRoom(data_, s_);
  const double top = axisRoom > 0 ? axisRoom + BlockGap * lh_ : 0.5 * lh_ + 0.5 * s_.LabelGap;
  double room = 0.5 * (s_.Height - 2.0 * s_.Margin) - top;
  double o = top;
  bool any = false;
  const bool groupMode = !data_.Groups.empty() && !data_.IsXMode();
  if (groupMode && s_.ShowNames) {
    PlanNames(room);
    if (!names_.empty()) {
      namesTop_ = o;
      o += namesHeight_;
      room -= namesHeight_;
      any = true;
    }
  }
  if (groupMode && !s_.GroupCaptions.empty()) {
    const double before = any ? BlockGap * lh_ : 0;
    PlanCaptions(room - before - BlockGap * lh_);
    if (!captions_.empty()) {
      o += before;
      captionLine_ = o;
      o += BlockGap * lh_;
      captionsTop_ = o;
      o += captionLines_ * lh_;
      room -= before + BlockGap * lh_ + captionLines_ * lh_;
      any = true;
    }
  }
  if (data_.IsXMode() && !s_.XTitle.empty()) {
    const double before = any ? BlockGap * lh_ : 0;
    const std::string x = DisplayText(Trim(s_.XTitle));
    if (!x.empty() && room - before >= lh_) {
      o += before;
      xTitleTop_ = o;
      o += lh_;
      xTitle_ = fit_->Shorten(x, plotWidth_);
      any = true;
    }
  }
  bottomBand_ = any ? o : axisRoom;
}

void TLayout::PlanNames(double room) {
  const int maxLines = static_cast<int>(std::min<double>(MaxTextLines, std::floor(room / lh_)));
  if (maxLines < 1) return;
  std::vector<TNamePlace> named;
  auto collect = [&] {
    named.clear();
    ForEachSlot([&](int, size_t i, double left, double width) {
      std::string text = DisplayText(data_.Subgroups[i].Name);
      if (!text.empty()) named.push_back({left + width / 2, std::move(text), {}});
    });
  };
  collect();
  if (named.empty()) return;
  const size_t n = named.size();

  // Names that stand apart whole, within the image, stay whole lines. Otherwise level names
  // wrap within the room between their neighbours' centres (the image's edge counting as a
  // neighbour), so that two never meet.
  const double em = LabelFontFactor * s_.FontSize;
  const double gap = NameGap * em;
  const double right = s_.Width;
  bool apart = true;
  double previousEnd = 0;
  for (size_t k = 0; k < n && apart; ++k) {
    const double c = named[k].Centre, half = fit_->Width(named[k].Text) / 2;
    apart = c - half >= (k == 0 ? 0.0 : previousEnd + gap) && c + half <= right;
    previousEnd = c + half;
  }
  if (apart) {
    for (TNamePlace& name : named) name.Lines.assign(1, name.Text);
    names_ = std::move(named);
    namesHeight_ = lh_;
    return;
  }
  bool turn = false;
  size_t lines = 1;
  for (size_t k = 0; k < n; ++k) {
    const double c = named[k].Centre;
    const double before = k == 0 ? 2 * c : c - named[k - 1].Centre;
    const double after = k + 1 == n ? 2 * (right - c) : named[k + 1].Centre - c;
    TTextFit::TWrapped wrapped = fit_->Wrap(named[k].Text, std::min(before, after) - gap, maxLines);
    if (wrapped.WordTooLong) turn = true;
    named[k].Lines = std::move(wrapped.Lines);
    lines = std::max(lines, named[k].Lines.size());
  }
  if (!turn) {
    names_ = std::move(named);
    namesHeight_ = static_cast<double>(lines) * lh_;
    return;
  }

  // A word wider than its room: every name turns, one line each, ending under its slot. At 45
  // degrees neighbours keep apart while their centres are an em (the ink of a line and a
  // little) / sin 45 apart; closer slots take the names upright.
  double pitch = std::numeric_limits<double>::infinity();
  for (size_t k = 1; k < n; ++k) pitch = std::min(pitch, named[k].Centre - named[k - 1].Centre);
  nameAngle_ = n == 1 || Sin45 * pitch >= em ? -45.0 : -90.0;
  // Extents are linear in the width for these angles: at width 0 and the change per unit.
  const TTextExtent e0 = TurnedTextExtent(0, lh_, 2, nameAngle_);
  const TTextExtent e1 = TurnedTextExtent(1, lh_, 2, nameAngle_);
  const double perUnitDown = e1.Bottom - e0.Bottom, perUnitLeft = e1.Left - e0.Left;
  const double longest = perUnitDown > 0 ? (room - (e0.Bottom - e0.Top)) / perUnitDown : 1e9;
  std::vector<double> widths(n);
  for (size_t k = 0; k < n; ++k) {
    named[k].Lines.assign(1, fit_->Shorten(named[k].Text, std::max(longest, 0.0)));
    widths[k] = fit_->Width(named[k].Lines[0]);
  }

  // Names that would cross the image's left edge move the plot area right, by at most half
  // its width: c = plotLeft + a (plotRight - plotLeft) for a fixed fraction a.
  const double plotRight = plotLeft_ + plotWidth_;
  double wantLeft = plotLeft_;
  for (size_t k = 0; k < n; ++k) {
    const double a = plotWidth_ > 0 ? (named[k].Centre - plotLeft_) / plotWidth_ : 0;
    const double reach = e0.Left + perUnitLeft * widths[k];  // <= 0
    if (named[k].Centre + reach >= 1 || a >= 1) continue;
    wantLeft = std::max(wantLeft, (1 - reach - a * plotRight) / (1 - a));
  }
  if (wantLeft > plotLeft_ && plotWidth_ > 0) {
    plotLeft_ = std::min(wantLeft, plotLeft_ + plotWidth_ / 2);
    plotWidth_ = static_cast<float>(s_.Width) - s_.Margin - plotLeft_;
    std::vector<std::vector<std::string>> kept;
    for (TNamePlace& name : named) kept.push_back(std::move(name.Lines));
    collect();
    for (size_t k = 0; k < n; ++k) named[k].Lines = std::move(kept[k]);
  }
  // What still crosses the edge is shortened.
  for (size_t k = 0; k < n; ++k) {
    const double c = named[k].Centre;
    if (perUnitLeft < 0 && c + e0.Left + perUnitLeft * widths[k] < 1 - 1e-6) {
      named[k].Lines[0] =
          fit_->Shorten(named[k].Lines[0], std::max(0.0, (c + e0.Left - 1) / -perUnitLeft));
      widths[k] = fit_->Width(named[k].Lines[0]);
    }
  }
  double height = 0;
  for (double w : widths) height = std::max(height, e0.Bottom + perUnitDown * w - e0.Top);
  names_ = std::move(named);
  namesHeight_ = height;
}

void TLayout::PlanCaptions(double room) {
  const int maxLines = static_cast<int>(std::min<double>(MaxTextLines, std::floor(room / lh_)));
  if (maxLines < 1) return;
  const std::vector<std::string> parts = SplitCaptions(s_.GroupCaptions);
  const size_t groups = data_.Groups.size();
  std::vector<std::pair<double, double>> spans(
      groups, {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
  ForEachSlot([&](int g, size_t, double left, double width) {
    auto& span = spans[static_cast<size_t>(g)];
    span.first = std::min(span.first, left);
    span.second = std::max(span.second, left + width);
  });
  // A caption keeps within its group's share of the plot's width.
  const double width =
      plotWidth_ / static_cast<double>(groups) - NameGap * LabelFontFactor * s_.FontSize;
  for (size_t g = 0; g < groups && g < parts.size(); ++g) {
    const std::string text = DisplayText(parts[g]);
    if (text.empty() || !(spans[g].first <= spans[g].second)) continue;
    TTextFit::TWrapped wrapped = fit_->Wrap(text, width, maxLines);
    if (wrapped.Lines.empty()) continue;
    captionLines_ = std::max(captionLines_, static_cast<int>(wrapped.Lines.size()));
    captions_.push_back({spans[g].first, spans[g].second, std::move(wrapped.Lines)});
  }
}

void TLayout::DrawTexts() {
  if (!texts_) return;
  const double bottom = Bottom();
  if (!yTitle_.empty()) {
    e_->AddGroupBegin(AxisStyle);
    e_->AddText(AxisStyle, fit_->Shorten(yTitle_, frame_.PlotHeight), s_.Margin + lh_ / 2,
                Top() + frame_.PlotHeight / 2, TTextAlign::Middle, -90);
    e_->AddGroupEnd(AxisStyle);
  }
  if (!names_.empty()) {
    e_->AddGroupBegin(NameStyle);
    if (nameAngle_ != 0) {
      // The end of each name under its slot's centre, the turned text's top on the band's.
      const double y = bottom + namesTop_ - TurnedTextExtent(0, lh_, 2, nameAngle_).Top;
      for (const TNamePlace& name : names_)
        e_->AddText(NameStyle, name.Lines[0], name.Centre, y, TTextAlign::End, nameAngle_);
    } else {
      for (const TNamePlace& name : names_)
        for (size_t k = 0; k < name.Lines.size(); ++k)
          e_->AddText(NameStyle, name.Lines[k], name.Centre,
                      bottom + namesTop_ + (static_cast<double>(k) + 0.5) * lh_,
                      TTextAlign::Middle);
    }
    e_->AddGroupEnd(NameStyle);
  }
  if (!captions_.empty()) {
    e_->AddGroupBegin(CaptionStyle);
    for (const TCaptionPlace& caption : captions_) {
      const double y = bottom + captionLine_;
      e_->AddLine(CaptionStyle, caption.Left, y, caption.Right, y);
      for (size_t k = 0; k < caption.Lines.size(); ++k)
        e_->AddText(CaptionStyle, caption.Lines[k], (caption.Left + caption.Right) / 2,
                    bottom + captionsTop_ + (static_cast<double>(k) + 0.5) * lh_,
                    TTextAlign::Middle);
    }
    e_->AddGroupEnd(CaptionStyle);
  }
  if (!xTitle_.empty()) {
    e_->AddGroupBegin(AxisStyle);
    e_->AddText(AxisStyle, xTitle_, plotLeft_ + plotWidth_ / 2, bottom + xTitleTop_ + 0.5 * lh_,
                TTextAlign::Middle);
    e_->AddGroupEnd(AxisStyle);
  }
}

void TLayout::DrawLegend() {
  if (!texts_ || s_.Legend == TLegendPlace::None) return;
  if (s_.Legend == TLegendPlace::Inside)
    legend_ = PlanLegend(data_, s_, *fit_, lh_, std::max(0.0, plotWidth_ / 2));
  if (legend_.Empty()) return;
  const double w = legend_.BoxWidth, h = legend_.BoxHeight;
  double left = 0, top = 0;
  if (s_.Legend == TLegendPlace::Right) {
    left = static_cast<double>(s_.Width) - s_.Margin + LegendGapRight * lh_;
    top = std::max<double>(s_.Margin, Top() + (frame_.PlotHeight - h) / 2);
  } else {
    // The first corner whose legend covers no mark at all, else the first that covers no
    // symbol, in the order top right, top left, bottom right, bottom left; top right when
    // every corner covers symbols.
    const double pad = LegendPad * lh_;
    const double plotRight = plotLeft_ + plotWidth_;
    const std::pair<double, double> corners[] = {{plotRight - pad - w, Top() + pad},
                                                 {plotLeft_ + pad, Top() + pad},
                                                 {plotRight - pad - w, Bottom() - pad - h},
                                                 {plotLeft_ + pad, Bottom() - pad - h}};
    auto covers = [&](double x, double y, bool symbolsOnly) {
      for (const TDrawElement& e : e_->Items) {
        if (e.Index < 0 || static_cast<size_t>(e.Index) >= s_.SubgroupStyles.size()) continue;
        if (e.Kind == TDrawElementKind::dkSymbol || e.Kind == TDrawElementKind::dkRepeatMean) {
          TSymbolLook look;
          SymbolLookOf(e, s_, look);
          const double r = look.Radius + look.StrokeWidth / 2.0;
          if (e.X1 + r > x && e.X1 - r < x + w && e.Y1 + r > y && e.Y1 - r < y + h) return true;
        } else if (!symbolsOnly &&
                   (e.Kind == TDrawElementKind::dkBox || e.Kind == TDrawElementKind::dkErrorBar ||
                    e.Kind == TDrawElementKind::dkLine)) {
          const bool box = e.Kind == TDrawElementKind::dkBox;
          if (box ? RectsMeet(e, x, y, w, h) : SegmentMeetsRect(e, x, y, w, h)) return true;
        }
      }
      return false;
    };
    std::tie(left, top) = corners[0];
    bool found = false;
    for (bool symbolsOnly : {false, true}) {
      for (const auto& [x, y] : corners) {
        if (!found && !covers(x, y, symbolsOnly)) {
          std::tie(left, top) = std::tie(x, y);
          found = true;
        }
      }
    }
  }
  e_->AddGroupBegin(LegendStyle);
  for (size_t k = 0; k < legend_.Entries.size(); ++k) {
    const double y = top + (static_cast<double>(k) + 0.5) * legend_.RowHeight;
    if (legend_.Entries[k].Style >= 0)
      e_->AddSymbol(legend_.Entries[k].Style, left + legend_.Key / 2, y, legend_.Entries[k].Repeat);
    e_->AddText(LegendStyle, legend_.Entries[k].Text, left + legend_.Key + legend_.TextGap, y,
                TTextAlign::Start);
  }
  e_->AddGroupEnd(LegendStyle);
}

void TLayout::PackAll() {
  TDrawElements scratch;
  TDrawElements* const out = e_;
  e_ = &scratch;
  collecting_ = true;
  jobs_.clear();
  DrawSubgroups();
  collecting_ = false;
  e_ = out;
  if (jobs_.empty()) return;

  // A subgroup listed twice in the groups would otherwise be packed by two threads at once.
  std::sort(jobs_.begin(), jobs_.end(), [](const TPackJob& a, const TPackJob& b) {
    return a.Subgroup != b.Subgroup ? a.Subgroup < b.Subgroup
                                    : a.Key.OutliersOnly < b.Key.OutliersOnly;
  });
  jobs_.erase(std::unique(jobs_.begin(), jobs_.end(),
                          [](const TPackJob& a, const TPackJob& b) {
                            return a.Subgroup == b.Subgroup &&
                                   a.Key.OutliersOnly == b.Key.OutliersOnly;
                          }),
              jobs_.end());
  // Longest first, so that the threads finish together.
  std::stable_sort(jobs_.begin(), jobs_.end(),
                   [](const TPackJob& a, const TPackJob& b) { return a.Size > b.Size; });
  size_t total = 0;
  for (const TPackJob& j : jobs_) total += j.Size;
  // Starting threads costs more than packing a few thousand points.
  const int threads = total < 20000 ? 1 : ctx_.PackThreads;
  ParallelFor(jobs_.size(), threads,
              [this](size_t k) { packs_.Pack(jobs_[k].Subgroup, jobs_[k].Key); });
}

void TLayout::DrawSubgroups() {
  const int groups = static_cast<int>(data_.Groups.size());
  const double gw = plotWidth_ / groups;
  if (data_.IsXMode()) {
    for (int slot = 0; slot < data_.SlotCount; ++slot) DrawSeries(slot, x0_, xw_);
  } else {
    for (int g = 0; g < groups; ++g)
      DrawGroup(g, plotLeft_ + g * gw + gw * s_.GroupGap / 2.0, (1.0 - s_.GroupGap) * gw);
  }
}

void TLayout::DrawFrame(const std::vector<double>& ticks) {
  const double right = static_cast<double>(s_.Width) - s_.Margin;
  const bool log = frame_.YScale != TAxisScale::Linear;
  e_->AddGroupBegin(AxisStyle);
  for (double t : ticks) {
    const double y = Y(t);
    if (!frame_.IsInPlot(y)) continue;
    // No grid line at 0, where the zero line lies.
    if (s_.DrawGrid && (log || std::fabs(t) > frame_.Step / 100))
      e_->AddLine(GridStyle, plotLeft_, y, right, y);
    e_->AddLine(TickStyle, plotLeft_ - s_.TickLength, y, plotLeft_, y);
  }
  for (double t : FrameMinorTicks(frame_)) {
    const double y = Y(t);
    if (frame_.IsInPlot(y)) e_->AddLine(TickStyle, plotLeft_ - s_.TickLength / 2, y, plotLeft_, y);
  }
  e_->AddLine(AxisStyle, plotLeft_, Top(), plotLeft_, Bottom());
  // A log scale has no 0: its bottom edge is the X axis when one is drawn.
  const double y0 = log ? Bottom() : Y(0);
  if (frame_.IsInPlot(y0) && (!log || xAxis_)) e_->AddLine(AxisStyle, plotLeft_, y0, right, y0);
  e_->AddGroupEnd(AxisStyle);
}

// Labels closer (centre to centre) than their digits' ink is high, and a little, run into
// each other; labels with a sliver of space between them read well and stay.
constexpr double LabelClearance = 2;  // image units between the inks of two labels

// A raised exponent on the top tick's label reaches above the label's digits, and at the
// plot's top edge out of the picture: the room it lacks, else 0. Only powers-of-ten labels
// carry exponents, so every chart without them keeps its plot area.
double TLayout::ExponentOverhang() const {
  if (!ctx_.Measurer || !LabelsEnabled(s_) || !(s_.FontSize > 0)) return 0;
  double top = -std::numeric_limits<double>::infinity();
  for (double t : FrameTicks(frame_))
    if (frame_.IsInPlot(Y(t))) top = std::max(top, t);
  if (!std::isfinite(top)) return 0;
  const std::vector<TTickLabel> labels = YTickLabels(s_, {top}, ctx_.Format);
  if (labels.empty() || labels[0].Exponent.empty()) return 0;
  const double size = static_cast<double>(s_.FontSize) * LabelFontFactor;
  const double digits = ctx_.Measurer->DigitHeight(s_.FontName, size);
  // The label's digits stand centred on the tick; the exponent's baseline is raised from
  // theirs, its digits smaller.
  const double inkTop = Y(top) + digits / 2 - ExponentRise * size - ExponentSizeFactor * digits;
  // The exponent keeps the gap to the picture's edge that plain digits at the top keep, at
  // most half a digit's height: a wide margin has room for it already.
  const double clearance = std::max(1.0, std::min(s_.Margin - digits / 2, digits / 2));
  const double lack = clearance - inkTop;
  // Whole units, so that lines keep their place on the pixel grid.
  return std::isfinite(lack) && lack > 0 ? std::min(std::ceil(lack), frame_.PlotHeight / 2) : 0;
}

void TLayout::DrawLabels(const std::vector<double>& ticks) {
  const double x = plotLeft_ - s_.TickLength - s_.LabelGap;
  std::vector<double> shown;
  for (double t : ticks)
    if (frame_.IsInPlot(Y(t))) shown.push_back(t);
  std::vector<TTickLabel> texts = YTickLabels(s_, shown, ctx_.Format);

  // Labels that would overlap: only every k-th tick keeps its label, the smallest k that
  // keeps them apart.
  size_t every = 1;
  if (ctx_.Measurer && shown.size() >= 2) {
    double spacing = std::numeric_limits<double>::infinity();
    for (size_t i = 1; i < shown.size(); ++i)
      spacing = std::min(spacing, std::fabs(Y(shown[i]) - Y(shown[i - 1])));
    const double need = ctx_.Measurer->DigitHeight(
                            s_.FontName, static_cast<double>(s_.FontSize) * LabelFontFactor) +
                        LabelClearance;
    if (std::isfinite(need) && spacing < need) {
      every = shown.size();
      for (size_t k = 2; k < shown.size(); ++k) {
        if (static_cast<double>(k) * spacing >= need) {
          every = k;
          break;
        }
      }
    }
  }
  // The labelled ticks are the multiples of every x step, so that 0 keeps its label; ticks too
  // far from 0 to count in steps are counted from the lowest.
  auto labelled = [&](size_t i) {
    if (every == 1) return true;
    // A log scale counts its labelled powers from the lowest.
    if (frame_.YScale != TAxisScale::Linear) return i % every == 0;
    const double n = std::round(shown[i] / frame_.Step);
    if (std::fabs(n) < 9007199254740992.0)
      return static_cast<int64_t>(n) % static_cast<int64_t>(every) == 0;
    return i % every == 0;
  };
  e_->AddGroupBegin(AxisStyle);
  for (size_t i = 0; i < shown.size(); ++i)
    if (labelled(i)) e_->AddText(TickStyle, std::move(texts[i]), x, Y(shown[i]));
  e_->AddGroupEnd(AxisStyle);
  if (every > 1)
    e_->Notices.Add(TNoticeKind::TickLabelsThinned,
                    every >= shown.size()
                        ? std::string("Tick labels would overlap: only one is labelled")
                        : "Tick labels would overlap: every " +
                              Ordinal(static_cast<int64_t>(every)) + " is labelled");
}

double TLayout::XFraction(double x) const {
  if (s_.XScale == TAxisScale::Linear) {
    const double spanX = xHi_ - xLo_;
    if (std::isfinite(spanX)) return (x - xLo_) / spanX;
    // Positions beyond the double span: the fraction of the way is taken at half size.
    return (x / 2 - xLo_ / 2) / (xHi_ / 2 - xLo_ / 2);
  }
  if (!(x > 0)) return std::numeric_limits<double>::quiet_NaN();
  if (xLo_ == xHi_) return 0.5;  // a single position with a place: in the middle
  return AxisFraction(x, xLo_, xHi_, s_.XScale);
}

void TLayout::PlaceSeries() {
  const double gw = plotWidth_ / static_cast<double>(data_.Groups.size());
  x0_ = plotLeft_ + gw * (s_.GroupGap / 2.0 + 0.25);
  xw_ = plotWidth_ - gw * (0.5 + s_.GroupGap);
  xLo_ = data_.MinX;
  xHi_ = data_.MaxX;
  if (s_.XScale != TAxisScale::Linear) {
    xLo_ = MaxDouble;
    xHi_ = 0;
    for (const TSubgroupDataSets& sg : data_.Subgroups) {
      if (!(sg.X > 0)) continue;
      xLo_ = std::min(xLo_, sg.X);
      xHi_ = std::max(xHi_, sg.X);
    }
  }
  // Series at the same position stand side by side in subgroup order, each in a band as wide
  // as it is drawn (at least one symbol distance), so that none covers another: only with the
  // axis, which leaves figures drawn without it as they were.
  dodge_.assign(data_.Subgroups.size(), 0.0);
  if (!xAxis_) return;
  double distance = 0;
  for (int i = 0; i < StyleCount && i < static_cast<int>(s_.SubgroupStyles.size()); ++i)
    if (StyleVisible(i))
      distance = std::max(
          distance,
          2.0 * (s_.SymbolLineWidth / 2.0 + s_.SubgroupStyles[static_cast<size_t>(i)].Size) *
              s_.SymbolGap);
  const int visible = std::max(VisibleCount(s_, data_.SlotCount), 1);
  const double f = std::max(1.0 - s_.SubgroupGap, 0.05);
  const double sw = xw_ / static_cast<double>(data_.Groups.size()) / visible * f;
  const double band = std::max(distance, sw * (1 + static_cast<double>(s_.SubgroupGap)));
  std::vector<size_t> order;
  for (size_t i = 0; i < data_.Subgroups.size(); ++i)
    if (StyleVisible(StyleIndexOfSlot(data_.Subgroups[i].Slot)) &&
        data_.Subgroups[i].PointCount > 0)
      order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const TSubgroupDataSets &p = data_.Subgroups[a], &q = data_.Subgroups[b];
    return p.X != q.X ? p.X < q.X : p.Slot < q.Slot;
  });
  for (size_t k = 0; k < order.size();) {
    size_t n = 1;
    while (k + n < order.size() && data_.Subgroups[order[k + n]].X == data_.Subgroups[order[k]].X)
      ++n;
    for (size_t j = 0; j < n; ++j)
      dodge_[order[k + j]] = (static_cast<double>(j) - static_cast<double>(n - 1) / 2) * band;
    k += n;
  }
}

void TLayout::DrawXAxis() {
  const double right = plotLeft_ + plotWidth_;
  const double axisY = Bottom();
  // The values at the ends of the plot area, where the axis starts and ends.
  const double f0 = (plotLeft_ - x0_) / xw_, f1 = (right - x0_) / xw_;
  std::vector<double> ticks, minor;
  std::vector<TTickLabel> labels;
  if (s_.XScale == TAxisScale::Linear) {
    const double lo = AxisValue(f0, xLo_, xHi_, TAxisScale::Linear);
    const double hi = AxisValue(f1, xLo_, xHi_, TAxisScale::Linear);
    double span = xHi_ - xLo_;
    if (!std::isfinite(span)) span = xHi_ / 2 - xLo_ / 2;
    const double step = NiceStep(span / 4, 1.3);
    const double top = hi + step * 1e-6;
    ticks = TickValues(lo, hi, step, [top](double t) { return t <= top; });
    std::erase_if(ticks, [lo, step](double t) { return t < lo - step * 1e-6; });
    // Every tick is a multiple of the step: its digits are the step's.
    const int32_t d = LowestDigitExponent(step);
    labels = LinearTickLabels(ticks, d, s_.TickLabels, ctx_.Format);
  } else if (xLo_ <= xHi_) {
    double lo = xLo_ / 10, hi = xHi_ * 10;
    if (xLo_ != xHi_) {
      lo = AxisValue(f0, xLo_, xHi_, s_.XScale);
      hi = AxisValue(f1, xLo_, xHi_, s_.XScale);
    }
    const TLogTicks t = LogTicks(lo, hi, 1, s_.XScale);
    ticks = t.Major;
    minor = t.Minor;
    for (double v : ticks) labels.push_back(LogTickLabel(v, s_.XScale, ctx_.Format));
  }
  auto xAt = [&](double v) {
    if (s_.XScale != TAxisScale::Linear && xLo_ == xHi_)
      return x0_ + xw_ * (0.5 + (std::log10(v) - std::log10(xLo_)) / 2);
    return x0_ + XFraction(v) * xw_;
  };
  e_->AddGroupBegin(AxisStyle);
  e_->AddLine(AxisStyle, plotLeft_, axisY, right, axisY);
  for (double v : ticks) {
    const double x = xAt(v);
    if (x >= plotLeft_ - 0.01 && x <= right + 0.01)
      e_->AddLine(TickStyle, x, axisY, x, axisY + s_.TickLength);
  }
  for (double v : minor) {
    const double x = xAt(v);
    if (x >= plotLeft_ - 0.01 && x <= right + 0.01)
      e_->AddLine(TickStyle, x, axisY, x, axisY + s_.TickLength / 2);
  }
  e_->AddGroupEnd(AxisStyle);
  if (!LabelsEnabled(s_)) return;
  const double labelY =
      axisY + s_.TickLength + s_.LabelGap / 2 + 0.6 * LabelFontFactor * s_.FontSize;
  e_->AddGroupBegin(AxisStyle);
  for (size_t i = 0; i < ticks.size() && i < labels.size(); ++i) {
    const double x = xAt(ticks[i]);
    if (x >= plotLeft_ - 0.01 && x <= right + 0.01)
      e_->AddText(TickStyle, std::move(labels[i]), x, labelY, TTextAlign::Middle);
  }
  e_->AddGroupEnd(AxisStyle);
}

template <class F>
void TLayout::ForEachSlotOfGroup(int g, double left, double width, F&& f) const {
  const int v = VisibleCount(s_, data_.SlotCount);
  if (v == 0) return;
  const double sw = width / (v + (v - 1) * static_cast<double>(s_.SubgroupGap));
  const double gapW = sw * s_.SubgroupGap;
  const std::vector<int32_t>& slots = data_.Groups[static_cast<size_t>(g)];
  const int subgroupCount = static_cast<int>(data_.Subgroups.size());
  for (int c = 0; c < static_cast<int>(slots.size()); ++c) {
    // Slots beyond the styles have no position: VisiblePosition gives -1 for them.
    const int p = VisiblePosition(s_, c);
    const int i = slots[static_cast<size_t>(c)];
    if (p >= 0 && i >= 0 && i < subgroupCount)
      f(static_cast<size_t>(i), left + p * (sw + gapW), sw);
  }
}

template <class F>
void TLayout::ForEachSlot(F&& f) const {
  const int groups = static_cast<int>(data_.Groups.size());
  const double gw = plotWidth_ / groups;
  for (int g = 0; g < groups; ++g)
    ForEachSlotOfGroup(g, plotLeft_ + g * gw + gw * s_.GroupGap / 2.0, (1.0 - s_.GroupGap) * gw,
                       [&](size_t i, double left, double width) { f(g, i, left, width); });
}

void TLayout::DrawGroup(int g, double left, double width) {
  ForEachSlotOfGroup(g, left, width, [this, g](size_t i, double l, double w) {
    DrawSubgroup(data_.Subgroups[i], g, l, w);
  });
}

void TLayout::DrawSeries(int slot, double x0, double xw) {
  const double spanX = xHi_ - xLo_;
  const bool linear = s_.XScale == TAxisScale::Linear;
  auto xOf = [&](const TSubgroupDataSets& sg) {
    const double shift = dodge_[IndexOf(sg)];
    if (!linear) return x0 + XFraction(sg.X) * xw + shift;
    if (std::isfinite(spanX)) return x0 + (sg.X - xLo_) * xw / spanX + shift;
    // Positions beyond the double span: the fraction of the way is taken at half size.
    return x0 + (sg.X / 2 - xLo_ / 2) / (xHi_ / 2 - xLo_ / 2) * xw + shift;
  };
  const int32_t style = StyleIndexOfSlot(slot);

  // The connecting line follows the chosen centre without the per-subgroup fallback and is
  // not clipped, so that it leaves the plot in the direction of its data.
  bool havePrevious = false;
  double px = 0, py = 0;
  for (const TSubgroupDataSets& sg : data_.Subgroups) {
    if (sg.Slot != slot || sg.PointCount <= 0) continue;
    if (!linear && !(sg.X > 0)) continue;  // no place on a log X scale
    double c;
    if (IsBoxPlot(s_.ErrorBarType))
      c = Percentile(packs_.Sorted(IndexOf(sg)), 0.5);
    else if (IsAllPointsType(s_.ErrorBarType))
      c = sg.MeanAll();
    else
      c = sg.MeanRepeats();
    const double x = xOf(sg), y = Y(c);
    if (havePrevious) e_->AddLine(style, px, py, x, y);
    px = x;
    py = y;
    havePrevious = true;
  }

  if (!StyleVisible(style)) return;
  const int v = VisibleCount(s_, data_.SlotCount);
  if (v == 0) return;
  const double f = std::max(1.0 - s_.SubgroupGap, 0.05);
  const double sw = xw / static_cast<double>(data_.Groups.size()) / v * f;
  for (const TSubgroupDataSets& sg : data_.Subgroups)
    if (sg.Slot == slot && (linear || sg.X > 0)) DrawSubgroup(sg, -1, xOf(sg) - sw / 2, sw);
}

void TLayout::DrawSubgroup(const TSubgroupDataSets& sg, int group, double left, double width) {
  const int32_t s = StyleIndexOfSlot(sg.Slot);
  if (s < 0 || s >= static_cast<int>(s_.SubgroupStyles.size())) return;
  const TSubgroupDataSetsStyle& style = s_.SubgroupStyles[static_cast<size_t>(s)];
  const double mid = left + width / 2;

  const size_t index = IndexOf(sg);
  const std::vector<double>& sorted = packs_.Sorted(index);
  const double d = (s_.SymbolLineWidth / 2.0 + style.Size) * s_.SymbolGap;
  const double d2 = d * d;

  const TErrorBarType t = SubgroupErrorBarType(sg, s_.ErrorBarType, sorted.size());

  if (s_.ShowMidlines) e_->AddLine(GridStyle, mid, Top(), mid, Bottom());
  e_->AddGroupBegin(s);
  if (IsBoxPlot(t))
    DrawBoxPlot(s, t, index, group, sorted, left, width, d2);
  else
    DrawColumnAndBars(s, t, sg, index, group, sorted, left, width, d2);
  e_->AddGroupEnd(s);
}

template <typename Marks, typename Symbols>
void TLayout::MarksAndSymbols(int32_t s, const Marks& marks, const Symbols& symbols) {
  if (!s_.MarksOverPoints) {
    e_->AddGroupBegin(s);
    marks(TMarks::All);
    e_->AddGroupEnd(s);
    e_->AddGroupBegin(s);
    symbols();
    e_->AddGroupEnd(s);
    return;
  }
  // A group of fills only where there is a column or a box.
  const size_t before = e_->Items.size();
  e_->AddGroupBegin(s);
  marks(TMarks::Fills);
  if (e_->Items.size() == before + 1)
    e_->Items.pop_back();
  else
    e_->AddGroupEnd(s);
  e_->AddGroupBegin(s);
  symbols();
  e_->AddGroupEnd(s);
  e_->AddGroupBegin(s);
  marks(TMarks::Strokes);
  e_->AddGroupEnd(s);
}

void TLayout::AddBox(TMarks pass, int32_t s, double x1, double y1, double x2, double y2) {
  switch (pass) {
    case TMarks::All:
      e_->AddBox(s, x1, y1, x2, y2);
      break;
    case TMarks::Fills:
      e_->AddBoxFill(s, x1, y1, x2, y2);
      break;
    case TMarks::Strokes:
      e_->AddBoxOutline(s, x1, y1, x2, y2);
      break;
  }
}

void TLayout::DrawBoxPlot(int32_t s, TErrorBarType t, size_t index, int group,
                          const std::vector<double>& sorted, double left, double width, double d2) {
  const double lo = frame_.Lo, hi = frame_.Hi, top = Top(), bottom = Bottom();
  const double mid = left + width / 2;
  const bool minMax = t == TErrorBarType::ebBoxMinMax;

  const double median = Percentile(sorted, 0.5);
  const double q1 = Percentile(sorted, 0.25);
  const double q3 = Percentile(sorted, 0.75);
  const double lower = q1 - 1.5 * (q3 - q1);
  const double upper = q3 + 1.5 * (q3 - q1);

  auto marks = [&](TMarks pass) {
    if (q3 > lo && q1 <= hi)
      AddBox(pass, s, left, std::min(Y(q1), bottom), left + width, std::max(Y(q3), top));
    if (pass == TMarks::Fills) return;
    if (lo < median && median <= hi) e_->AddErrorBar(s, left, Y(median), left + width, Y(median));

    const double wl = minMax ? sorted.front() : lower;
    if (q1 >= lo && wl <= hi)
      e_->AddErrorBar(s, mid, std::min(Y(wl), bottom), mid, std::max(Y(q1), top));
    if (minMax && lo < wl && wl <= hi)
      e_->AddErrorBar(s, left + width / 4, Y(wl), left + 3 * width / 4, Y(wl));

    const double wu = minMax ? sorted.back() : upper;
    if (wu >= lo && q3 <= hi)
      e_->AddErrorBar(s, mid, std::min(Y(q3), bottom), mid, std::max(Y(wu), top));
    if (minMax && lo < wu && wu <= hi)
      e_->AddErrorBar(s, left + width / 4, Y(wu), left + 3 * width / 4, Y(wu));
  };
  auto symbols = [&] {
    TPackKey key = KeyFor(d2);
    if (t == TErrorBarType::ebBoxIQR && !s_.ShowAllPoints) {
      key.OutliersOnly = true;
      key.Lower = lower;
      key.Upper = upper;
    }
    DrawSymbols(s, index, group, key, sorted, left, width);
  };
  MarksAndSymbols(s, marks, symbols);
  DrawRepeatMeans(s, data_.Subgroups[index], left + width / 2);
}

void TLayout::CountColumn(double m) {
  const double lo = frame_.Lo, hi = frame_.Hi;
  if (frame_.YScale != TAxisScale::Linear) {
    // A log scale's columns rise from its bottom by design; a mean at or below it has no bar.
    if (!(m > lo))
      ++columnsOutside_;
    else if (m > hi)
      ++columnsEndBeyond_;
    return;
  }
  // A bar on an axis that ends at 0 on its side has no height left to show.
  if (m > 0) {
    if (m > lo && hi > 0) {
      if (lo > 0) ++columnsStartBelow_;
      if (m > hi) ++columnsEndBeyond_;
    } else {
      ++columnsOutside_;
    }
  } else if (m < 0) {
    if (lo < 0 && hi > m) {
      if (hi < 0) ++columnsStartAbove_;
      if (m < lo) ++columnsEndBeyond_;
    } else {
      ++columnsOutside_;
    }
  }
}

void TLayout::DrawColumnAndBars(int32_t s, TErrorBarType t, const TSubgroupDataSets& sg,
                                size_t index, int group, const std::vector<double>& sorted,
                                double left, double width, double d2) {
  const double lo = frame_.Lo, hi = frame_.Hi, top = Top(), bottom = Bottom();
  const double mid = left + width / 2;
  const bool allPoints = IsAllPointsType(t);
  const double m = allPoints ? sg.MeanAll() : sg.MeanRepeats();
  const bool column = s_.ShowColumn && sg.PointCount > 0;
  if (column && !collecting_) CountColumn(m);

  auto marks = [&](TMarks pass) {
    if (column && frame_.YScale != TAxisScale::Linear) {
      // A log scale has no 0: columns rise from the bottom of the axis.
      if (m > lo) AddBox(pass, s, left, bottom, left + width, std::max(Y(m), top));
    } else if (column) {
      if (m >= 0) {
        if (m > lo && hi >= 0)
          AddBox(pass, s, left, std::min(Y(0), bottom), left + width, std::max(Y(m), top));
      } else if (lo <= 0 && hi > m) {
        AddBox(pass, s, left, std::max(Y(0), top), left + width, std::min(Y(m), bottom));
      }
    }
    if (pass == TMarks::Fills || t == TErrorBarType::ebNone) return;
    const double e = ErrorBarSpread(sg, t);
    // With a column its top edge already marks the mean.
    if (!s_.ShowColumn && lo <= m && m <= hi) e_->AddErrorBar(s, left, Y(m), left + width, Y(m));
    if (t != TErrorBarType::ebMeanRepeats && t != TErrorBarType::ebMeanAll) {
      const double up = m + e, down = m - e;
      if (lo <= up && up <= hi)
        e_->AddErrorBar(s, left + width / 6, Y(up), left + 5 * width / 6, Y(up));
      if (lo <= down && down <= hi)
        e_->AddErrorBar(s, left + width / 6, Y(down), left + 5 * width / 6, Y(down));
      if (up >= lo && down <= hi)
        e_->AddErrorBar(s, mid, std::min(Y(down), bottom), mid, std::max(Y(up), top));
    }
  };
  auto symbols = [&] { DrawSymbols(s, index, group, KeyFor(d2), sorted, left, width); };
  MarksAndSymbols(s, marks, symbols);
  DrawRepeatMeans(s, sg, left + width / 2);
}

void TLayout::DrawSymbols(int32_t s, size_t subgroup, int group, const TPackKey& key,
                          const std::vector<double>& sorted, double left, double width) {
  const TPointFs* points = packs_.Find(subgroup, key);
  if (collecting_) {
    if (!points) jobs_.push_back({subgroup, key, sorted.size()});
    return;
  }
  if (!points) points = &packs_.Pack(subgroup, key);
  const double mid = left + width / 2;
  const double size = s_.SubgroupStyles[static_cast<size_t>(s)].Size;

  // The swarm as drawn: only symbols inside the Y range count. Fitted to its column it is
  // measured first; spread, while its symbols are drawn.
  const bool fit = s_.WideSwarms == TWideSwarms::Fit;
  float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
  auto extend = [&](const TPointF& p) {
    minX = std::min(minX, p.X);
    maxX = std::max(maxX, p.X);
  };
  if (fit)
    for (const TPointF& p : *points)
      if (frame_.IsInPlot(p.Y)) extend(p);
  // Fit to the column: offsets scaled so that the outermost centre lies half a symbol inside
  // the column's edge, the swarm keeping its shape.
  double scale = 1;
  if (fit && minX <= maxX) {
    const double outermost = std::max(std::fabs(double(minX)), std::fabs(double(maxX)));
    const double room = width / 2 - size / 2;
    if (outermost > room) scale = room > 0 ? room / outermost : 0;
  }

  // Coloured by repeat, each point names the repeat it comes from.
  const std::vector<int32_t> repeats =
      s_.ColorBy == TColorBy::Repeat ? RepeatsOfPoints(subgroup, key) : std::vector<int32_t>();
  const size_t first = e_->Items.size();
  for (size_t k = 0; k < points->size(); ++k) {
    const TPointF& p = (*points)[k];
    if (!frame_.IsInPlot(p.Y)) continue;
    const int32_t repeat = k < repeats.size() ? repeats[k] : -1;
    if (!fit) extend(p);
    // One call for both: an offset scaled by 1 is exactly itself.
    e_->AddSymbol(s, mid + p.X * scale, p.Y, repeat);
  }
  const auto shown = static_cast<int64_t>(e_->Items.size() - first);
  pointsShown_ += shown;
  pointsOutside_ += static_cast<int64_t>(points->size()) - shown;
  if (key.OutliersOnly) {
    // The values inside the whiskers have no symbols, but a range that cuts them hides data
    // all the same.
    for (double v : sorted)
      // Values of 0 or less on a log scale are named by their own notice.
      if (!(v < key.Lower || v > key.Upper) && (frame_.YScale == TAxisScale::Linear || v > 0))
        ++(frame_.IsInPlot(Y(v)) ? pointsShown_ : pointsOutside_);
  }

  if (shown > 0) {
    const double spread = (double(maxX) - double(minX)) * scale;
    const double ratio = (spread + size) / width;
    if (spread > 0 && width > 0 && ratio > 1 + 1e-9) {
      TWideSwarm w;
      w.Subgroup = subgroup;
      w.Group = group;
      w.Ratio = ratio;
      w.Mid = mid;
      w.HalfWidth = width / 2;
      w.Swarm = swarms_.size();
      wideSwarms_.push_back(w);
    }
  }
  swarms_.push_back({first, e_->Items.size(), std::isfinite(size) && size > 0 ? size / 2 : 0,
                     mid + minX * scale, mid + maxX * scale});
}

// The repeat of every packed point, in the order of the packed points.
std::vector<int32_t> TLayout::RepeatsOfPoints(size_t subgroup, const TPackKey& key) {
  const TSubgroupDataSets& sg = data_.Subgroups[subgroup];
  std::vector<int32_t> byInput(sg.Values.size(), 0);
  for (size_t r = 0; r < sg.Repeats.size(); ++r) {
    const TExpDataSet& rep = sg.Repeats[r];
    for (int32_t j = rep.First; j < rep.First + rep.Count; ++j)
      if (j >= 0 && static_cast<size_t>(j) < byInput.size())
        byInput[static_cast<size_t>(j)] = static_cast<int32_t>(r);
  }
  const std::vector<int32_t>& order = packs_.SortedOrder(subgroup);
  std::vector<int32_t> out;
  out.reserve(order.size());
  if (!key.OutliersOnly) {
    for (int32_t i : order) out.push_back(byInput[static_cast<size_t>(i)]);
    return out;
  }
  // The packed points are the outliers of the sorted values, in the same order.
  const std::vector<double>& sorted = packs_.Sorted(subgroup);
  const auto outside = IsOutlier(key.Lower, key.Upper);
  for (size_t k = 0; k < sorted.size() && k < order.size(); ++k)
    if (outside(sorted[k])) out.push_back(byInput[static_cast<size_t>(order[k])]);
  return out;
}

void TLayout::DrawRepeatMeans(int32_t s, const TSubgroupDataSets& sg, double mid) {
  if (!s_.ShowRepeatMeans || collecting_ || sg.Repeats.empty()) return;
  std::vector<std::pair<double, int32_t>> means;
  means.reserve(sg.Repeats.size());
  for (size_t r = 0; r < sg.Repeats.size(); ++r)
    if (sg.Repeats[r].Count > 0)
      means.emplace_back(sg.MeanOf(sg.Repeats[r]), static_cast<int32_t>(r));
  std::stable_sort(means.begin(), means.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<double> values;
  values.reserve(means.size());
  for (const auto& m : means) values.push_back(m.first);
  // Packed like the points, at the distance of two of them side by side with their outlines:
  // means close in value move apart sideways instead of covering each other.
  const TSubgroupDataSetsStyle& style = s_.SubgroupStyles[static_cast<size_t>(s)];
  const double d = 2.0 * style.Size + RepeatMeanOutlineWidth;
  const TPointFs placed = PackSymbols(values, d * d, [this](double v) { return Y(v); });
  e_->AddGroupBegin(s);
  for (size_t k = 0; k < placed.size(); ++k)
    if (frame_.IsInPlot(placed[k].Y))
      e_->AddRepeatMean(s, means[k].second, mid + placed[k].X, placed[k].Y);
  e_->AddGroupEnd(s);
}

}  // namespace

void DataToDrawElements(const TGroupDataSets& data, const TPlotSettings& settings,
                        TDrawElements& elements, const TLayoutContext& ctx) {
  if (ctx.Packs) {
    TLayout(data, settings, elements, ctx, *ctx.Packs).Run();
  } else {
    TPackCache packs;
    TLayout(data, settings, elements, ctx, packs).Run();
  }
  if (ctx.Notices) *ctx.Notices = elements.Notices;
}

}  // namespace pellmark
