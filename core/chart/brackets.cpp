/*
 * Plans p-value brackets and then draws them. PlanBrackets collects one bracket per tested pair,
 * stacks the brackets in levels and drops levels beyond half the plot height. AddBrackets turns
 * the plan into lines and texts above plotTop. Every height comes from the label pixel size, so
 * Band is the room the caller takes from the plot area.
 */
#include "core/chart/brackets.h"

#include <algorithm>
#include <cmath>

#include "core/chart/layout.h"
#include "core/data/repeat_tests.h"

namespace pellmark {

TBracketPlan PlanBrackets(const TGroupDataSets& data, const TPlotSettings& settings,
                          const TLayoutContext& ctx, const std::vector<double>& mids,
                          double plotHeight) {
  TBracketPlan plan;
  if (!settings.ShowPValues || data.Groups.empty() || data.IsXMode() || !LabelsEnabled(settings))
    return plan;
  const double pixelSize = static_cast<double>(settings.FontSize) * LabelFontFactor;
  // This also catches NaN and a font size of 0; without a size no level has a height.
  if (!(pixelSize > 0)) return plan;
  plan.TextHeight = pixelSize;
  plan.Tick = 0.3 * pixelSize;
  plan.Gap = 0.2 * pixelSize;
  // With FontSize 10: pixel size 20, tick 6, gap 4, level height 20 + 6 + 8 = 34.
  plan.LevelHeight = plan.TextHeight + plan.Tick + 2 * plan.Gap;

  // The pairs of one kind come first in the comparisons; the rest is not needed.
  const TRepeatComparisons tests =
      CompareRepeats(data, settings.PairedRepeats, std::max<size_t>(MaxBrackets, 1) * 64);
  const auto drawn = [&](int32_t i) {
    return i >= 0 && static_cast<size_t>(i) < mids.size() &&
           std::isfinite(mids[static_cast<size_t>(i)]);
  };
  for (const TRepeatComparison& c : tests.Items) {
    // Comparisons of one kind lead the list, so the first other kind ends the walk.
    if (!c.SameKind) break;
    if (!drawn(c.A) || !drawn(c.B)) continue;
    const TTTestResult& r =
        c.PairedAsked && c.Paired.Status == TTTestStatus::Ok ? c.Paired : c.Welch;
    if (r.Status != TTTestStatus::Ok) continue;
    // Counted before the MaxBrackets cut, so LeftOut includes the pairs beyond it.
    ++plan.Wanted;
    if (plan.Items.size() >= MaxBrackets) continue;
    TBracket b;
    b.A = c.A;
    b.B = c.B;
    b.X1 = std::min(mids[static_cast<size_t>(c.A)], mids[static_cast<size_t>(c.B)]);
    b.X2 = std::max(mids[static_cast<size_t>(c.A)], mids[static_cast<size_t>(c.B)]);
    b.Text = settings.PValueLabel == TPValueLabel::Stars ? PValueStars(r.P)
                                                         : FormatPValue(r.P, ctx.Format);
    // Without a measurer the text takes no width, and only the bracket claims its span.
    b.TextWidth = ctx.Measurer ? ctx.Measurer->TextWidth(settings.FontName, pixelSize, b.Text) : 0;
    plan.Items.push_back(std::move(b));
  }

  // Short brackets first, each on the lowest level where it and its text touch nothing.
  std::vector<size_t> order(plan.Items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Stable, so brackets of equal width keep the comparisons' order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return plan.Items[a].X2 - plan.Items[a].X1 < plan.Items[b].X2 - plan.Items[b].X1;
  });
  struct TSpan {
    double Left, Right;
  };
  std::vector<std::vector<TSpan>> levels;
  const double pad = plan.Gap;
  for (size_t i : order) {
    TBracket& b = plan.Items[i];
    const double centre = (b.X1 + b.X2) / 2;
    // The span covers the bracket or its centred text, whichever is wider, plus a gap on each
    // side.
    const TSpan span{std::min(b.X1, centre - b.TextWidth / 2) - pad,
                     std::max(b.X2, centre + b.TextWidth / 2) + pad};
    size_t level = 0;
    for (; level < levels.size(); ++level) {
      bool free = true;
      for (const TSpan& s : levels[level])
        if (span.Left < s.Right && s.Left < span.Right) free = false;
      if (free) break;
    }
    if (level == levels.size()) levels.emplace_back();
    levels[level].push_back(span);
    b.Level = static_cast<int32_t>(level);
  }
  // The plot keeps at least half its height.
  const auto fitting = static_cast<int32_t>(std::floor(plotHeight / 2 / plan.LevelHeight));
  std::erase_if(plan.Items, [&](const TBracket& b) { return b.Level >= fitting; });
  plan.LeftOut = plan.Wanted - plan.Items.size();
  int32_t used = 0;
  for (const TBracket& b : plan.Items) used = std::max(used, b.Level + 1);
  // The band reaches the highest kept level, which may sit above empty lower ones.
  plan.Band = used * plan.LevelHeight;
  return plan;
}

void AddBrackets(const TBracketPlan& plan, double plotTop, TDrawElements& elements) {
  if (plan.Items.empty()) return;
  elements.AddGroupBegin(AxisStyle);
  for (const TBracket& b : plan.Items) {
    // Level 0's bar sits Gap + Tick above plotTop and its legs reach down by Tick; the text's top
    // lands at plotTop - LevelHeight, the level's upper edge.
    const double y = plotTop - plan.Gap - plan.Tick - b.Level * plan.LevelHeight;
    elements.AddLine(AxisStyle, b.X1, y + plan.Tick, b.X1, y);
    elements.AddLine(AxisStyle, b.X1, y, b.X2, y);
    elements.AddLine(AxisStyle, b.X2, y, b.X2, y + plan.Tick);
    const double centre = (b.X1 + b.X2) / 2;
    // The x given is the text's right end, which centres the text on the bracket.
    elements.AddText(TickStyle, b.Text, centre + b.TextWidth / 2,
                     y - plan.Gap - plan.TextHeight / 2);
  }
  elements.AddGroupEnd(AxisStyle);
}

}  // namespace pellmark
