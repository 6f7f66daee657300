#include "core/chart/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/chart/axis.h"
#include "core/chart/brackets.h"
#include "core/chart/pack_cache.h"
#include "core/chart/packing.h"
#include "core/chart/parallel.h"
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

void TDrawElements::AddText(int32_t index, std::string text, double x, double y) {
  TDrawElement& el = Append(*this, TDrawElementKind::dkText, index);
  el.Text = std::move(text);
  el.X1 = ToFloat(x);
  el.Y1 = ToFloat(y);
}

TPlotFrame MakePlotFrame(const TPlotSettings& settings) {
  const TEffectiveRange r = EffectiveRange(settings);
  TPlotFrame f;
  f.Lo = r.Lo;
  f.Hi = r.Hi;
  f.Step = r.Step;
  f.Margin = settings.Margin;
  f.PlotHeight = settings.Height - 2.0 * settings.Margin;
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
  // The walk goes on while a tick is at most 0.01 above the top edge: repeated addition can
  // leave the tick at hi a hair above it (0.1 + 0.1 + 0.1 > 0.3), and it must still be drawn.
  const double topLimit = frame.Margin - 0.01;
  return TickValues(frame.Lo, frame.Hi, frame.Step,
                    [&](double t) { return frame.ValueToY(t) >= topLimit; });
}

std::string DrawingNotice(const TPlotSettings& settings, TFormatSettings fs) {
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

TBracketPlan BracketPlanFor(const TGroupDataSets& data, const TPlotSettings& s,
                            const TLayoutContext& ctx, const TPlotFrame& frame) {
  if (!s.ShowPValues) return {};
  const int32_t labelWidth = LabelWidth(s, LabelDecimals(s), ctx);
  const double plotLeft = static_cast<float>(labelWidth) + s.Margin + s.TickLength;
  const double plotWidth = static_cast<float>(s.Width) - s.Margin - plotLeft;
  return PlanBrackets(data, s, ctx, GroupModeMids(data, s, plotLeft, plotWidth), frame.PlotHeight);
}

// The plot area without the band at its top.
void TakeTopBand(TPlotFrame& f, double band) {
  if (!(band > 0)) return;
  f.Margin += band;
  f.PlotHeight -= band;
  f.Scale = f.PlotHeight / (f.HalfSpan ? f.Hi / 2 - f.Lo / 2 : f.Hi - f.Lo);
}

}  // namespace

double PlotTopBand(const TGroupDataSets& data, const TPlotSettings& settings,
                   const TLayoutContext& ctx) {
  return BracketPlanFor(data, settings, ctx, MakePlotFrame(settings)).Band;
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
        frame_(MakePlotFrame(settings)) {}

  void Run();

 private:
  // A subgroup whose symbols are not packed yet under the key this drawing needs.
  struct TPackJob {
    size_t Subgroup;
    TPackKey Key;
    size_t Size;
  };

  void DrawSubgroups();
  void PackAll();
  void DrawFrame(const std::vector<double>& ticks);
  void DrawLabels(const std::vector<double>& ticks);
  void DrawGroup(int g, double left, double width);
  void DrawSeries(int slot, double x0, double xw);
  void DrawSubgroup(const TSubgroupDataSets& sg, double left, double width);
  void DrawBoxPlot(int32_t s, TErrorBarType t, size_t index, const std::vector<double>& sorted,
                   double left, double width, double d2);
  void DrawColumnAndBars(int32_t s, TErrorBarType t, const TSubgroupDataSets& sg, size_t index,
                         const std::vector<double>& sorted, double left, double width, double d2);
  void DrawSymbols(int32_t s, size_t subgroup, const TPackKey& key, size_t count, double mid);
  std::vector<int32_t> RepeatsOfPoints(size_t subgroup, const TPackKey& key);
  void DrawRepeatMeans(int32_t s, const TSubgroupDataSets& sg, double mid);
  size_t IndexOf(const TSubgroupDataSets& sg) const {
    return static_cast<size_t>(&sg - data_.Subgroups.data());
  }
  TPackKey KeyFor(double d2) const {
    TPackKey key;
    key.D2 = d2;
    key.Hi = frame_.Hi;
    key.Scale = frame_.Scale;
    key.Margin = frame_.Margin;
    key.HalfSpan = frame_.HalfSpan;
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
  TPlotFrame frame_;
  // The first walk over the subgroups only collects what must be packed, so that all of it
  // can be packed at once on every core; the second walk draws.
  bool collecting_ = false;
  std::vector<TPackJob> jobs_;
  double plotLeft_ = 0;
  double plotWidth_ = 0;
};

void TLayout::Run() {
  const int32_t labelWidth = LabelWidth(s_, LabelDecimals(s_), ctx_);
  plotLeft_ = static_cast<float>(labelWidth) + s_.Margin + s_.TickLength;
  plotWidth_ = static_cast<float>(s_.Width) - s_.Margin - plotLeft_;

  const TBracketPlan brackets = BracketPlanFor(data_, s_, ctx_, frame_);
  TakeTopBand(frame_, brackets.Band);
  const std::vector<double> ticks = FrameTicks(frame_);

  DrawFrame(ticks);
  if (LabelsEnabled(s_)) DrawLabels(ticks);

  if (data_.Groups.empty()) return;
  packs_.Prepare(data_, ctx_.PackThreads);
  PackAll();
  DrawSubgroups();
  AddBrackets(brackets, Top(), *e_);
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
    for (int slot = 0; slot < data_.SlotCount; ++slot)
      DrawSeries(slot, plotLeft_ + gw * (s_.GroupGap / 2.0 + 0.25),
                 plotWidth_ - gw * (0.5 + s_.GroupGap));
  } else {
    for (int g = 0; g < groups; ++g)
      DrawGroup(g, plotLeft_ + g * gw + gw * s_.GroupGap / 2.0, (1.0 - s_.GroupGap) * gw);
  }
}

void TLayout::DrawFrame(const std::vector<double>& ticks) {
  const double right = static_cast<double>(s_.Width) - s_.Margin;
  e_->AddGroupBegin(AxisStyle);
  for (double t : ticks) {
    const double y = Y(t);
    if (!frame_.IsInPlot(y)) continue;
    // No grid line at 0, where the zero line lies.
    if (s_.DrawGrid && std::fabs(t) > frame_.Step / 100)
      e_->AddLine(GridStyle, plotLeft_, y, right, y);
    e_->AddLine(TickStyle, plotLeft_ - s_.TickLength, y, plotLeft_, y);
  }
  e_->AddLine(AxisStyle, plotLeft_, Top(), plotLeft_, Bottom());
  const double y0 = Y(0);
  if (frame_.IsInPlot(y0)) e_->AddLine(AxisStyle, plotLeft_, y0, right, y0);
  e_->AddGroupEnd(AxisStyle);
}

void TLayout::DrawLabels(const std::vector<double>& ticks) {
  const double x = plotLeft_ - s_.TickLength - s_.LabelGap;
  std::vector<double> shown;
  for (double t : ticks)
    if (frame_.IsInPlot(Y(t))) shown.push_back(t);
  std::vector<std::string> texts = TickLabelTexts(shown, LabelDecimals(s_), ctx_.Format);
  e_->AddGroupBegin(AxisStyle);
  for (size_t i = 0; i < shown.size(); ++i)
    e_->AddText(TickStyle, std::move(texts[i]), x, Y(shown[i]));
  e_->AddGroupEnd(AxisStyle);
}

void TLayout::DrawGroup(int g, double left, double width) {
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
      DrawSubgroup(data_.Subgroups[static_cast<size_t>(i)], left + p * (sw + gapW), sw);
  }
}

void TLayout::DrawSeries(int slot, double x0, double xw) {
  const double spanX = data_.MaxX - data_.MinX;
  auto xOf = [&](const TSubgroupDataSets& sg) {
    if (std::isfinite(spanX)) return x0 + (sg.X - data_.MinX) * xw / spanX;
    // Positions beyond the double span: the fraction of the way is taken at half size.
    return x0 + (sg.X / 2 - data_.MinX / 2) / (data_.MaxX / 2 - data_.MinX / 2) * xw;
  };
  const int32_t style = StyleIndexOfSlot(slot);

  // The connecting line follows the chosen centre without the per-subgroup fallback and is
  // not clipped, so that it leaves the plot in the direction of its data.
  bool havePrevious = false;
  double px = 0, py = 0;
  for (const TSubgroupDataSets& sg : data_.Subgroups) {
    if (sg.Slot != slot || sg.PointCount <= 0) continue;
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
    if (sg.Slot == slot) DrawSubgroup(sg, xOf(sg) - sw / 2, sw);
}

void TLayout::DrawSubgroup(const TSubgroupDataSets& sg, double left, double width) {
  const int32_t s = StyleIndexOfSlot(sg.Slot);
  if (s < 0 || s >= static_cast<int>(s_.SubgroupStyles.size())) return;
  const TSubgroupDataSetsStyle& style = s_.SubgroupStyles[static_cast<size_t>(s)];
  const double mid = left + width / 2;

  const size_t index = IndexOf(sg);
  const std::vector<double>& sorted = packs_.Sorted(index);
  const double d = (s_.SymbolLineWidth / 2.0 + style.Size) * s_.SymbolGap;
  const double d2 = d * d;

  TErrorBarType t = s_.ErrorBarType;
  if (sg.PointCount <= 1 || sorted.size() <= 1) {
    t = TErrorBarType::ebNone;
  } else if (sg.RepeatCount <= 1) {
    // One repeat has no spread over repeats: show the statistic over all points instead.
    if (t == TErrorBarType::ebMeanRepeats) t = TErrorBarType::ebMeanAll;
    if (t == TErrorBarType::ebSDRepeats) t = TErrorBarType::ebSDAll;
    if (t == TErrorBarType::ebSEMRepeats) t = TErrorBarType::ebSEAll;
  }

  if (s_.ShowMidlines) e_->AddLine(GridStyle, mid, Top(), mid, Bottom());
  e_->AddGroupBegin(s);
  if (IsBoxPlot(t))
    DrawBoxPlot(s, t, index, sorted, left, width, d2);
  else
    DrawColumnAndBars(s, t, sg, index, sorted, left, width, d2);
  e_->AddGroupEnd(s);
}

void TLayout::DrawBoxPlot(int32_t s, TErrorBarType t, size_t index,
                          const std::vector<double>& sorted, double left, double width, double d2) {
  const double lo = frame_.Lo, hi = frame_.Hi, top = Top(), bottom = Bottom();
  const double mid = left + width / 2;
  const bool minMax = t == TErrorBarType::ebBoxMinMax;

  e_->AddGroupBegin(s);
  const double median = Percentile(sorted, 0.5);
  const double q1 = Percentile(sorted, 0.25);
  const double q3 = Percentile(sorted, 0.75);
  const double lower = q1 - 1.5 * (q3 - q1);
  const double upper = q3 + 1.5 * (q3 - q1);

  if (q3 > lo && q1 <= hi)
    e_->AddBox(s, left, std::min(Y(q1), bottom), left + width, std::max(Y(q3), top));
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
  e_->AddGroupEnd(s);

  e_->AddGroupBegin(s);
  TPackKey key = KeyFor(d2);
  if (t == TErrorBarType::ebBoxIQR && !s_.ShowAllPoints) {
    key.OutliersOnly = true;
    key.Lower = lower;
    key.Upper = upper;
  }
  DrawSymbols(s, index, key, sorted.size(), mid);
  e_->AddGroupEnd(s);
  DrawRepeatMeans(s, data_.Subgroups[index], mid);
}

void TLayout::DrawColumnAndBars(int32_t s, TErrorBarType t, const TSubgroupDataSets& sg,
                                size_t index, const std::vector<double>& sorted, double left,
                                double width, double d2) {
  const double lo = frame_.Lo, hi = frame_.Hi, top = Top(), bottom = Bottom();
  const double mid = left + width / 2;
  const bool allPoints = IsAllPointsType(t);
  const double m = allPoints ? sg.MeanAll() : sg.MeanRepeats();

  e_->AddGroupBegin(s);
  if (s_.ShowColumn && sg.PointCount > 0) {
    if (m >= 0) {
      if (m > lo && hi >= 0)
        e_->AddBox(s, left, std::min(Y(0), bottom), left + width, std::max(Y(m), top));
    } else if (lo <= 0 && hi > m) {
      e_->AddBox(s, left, std::max(Y(0), top), left + width, std::min(Y(m), bottom));
    }
  }
  if (t != TErrorBarType::ebNone) {
    double e = 0;
    switch (t) {
      case TErrorBarType::ebSDRepeats:
        e = sg.SDRepeats();
        break;
      case TErrorBarType::ebSEMRepeats:
        e = sg.SEMRepeats();
        break;
      case TErrorBarType::ebSDAll:
        e = sg.SDAll();
        break;
      case TErrorBarType::ebSEAll:
        e = sg.SEMAll();
        break;
      default:
        break;
    }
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
  }
  e_->AddGroupEnd(s);

  e_->AddGroupBegin(s);
  DrawSymbols(s, index, KeyFor(d2), sorted.size(), mid);
  e_->AddGroupEnd(s);
  DrawRepeatMeans(s, sg, mid);
}

void TLayout::DrawSymbols(int32_t s, size_t subgroup, const TPackKey& key, size_t count,
                          double mid) {
  const TPointFs* points = packs_.Find(subgroup, key);
  if (collecting_) {
    if (!points) jobs_.push_back({subgroup, key, count});
    return;
  }
  if (!points) points = &packs_.Pack(subgroup, key);
  if (s_.ColorBy != TColorBy::Repeat) {
    for (const TPointF& p : *points)
      if (frame_.IsInPlot(p.Y)) e_->AddSymbol(s, mid + p.X, p.Y);
    return;
  }
  const std::vector<int32_t> repeats = RepeatsOfPoints(subgroup, key);
  for (size_t k = 0; k < points->size(); ++k) {
    const TPointF& p = (*points)[k];
    if (frame_.IsInPlot(p.Y)) e_->AddSymbol(s, mid + p.X, p.Y, k < repeats.size() ? repeats[k] : 0);
  }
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
}

}  // namespace pellmark
