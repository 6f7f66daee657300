#pragma once
// Brackets over pairs of subgroups of one kind with the result of their test over repeat
// means, stacked in levels above the plot area so that neither brackets nor texts overlap.
#include <cstdint>
#include <string>
#include <vector>

#include "core/chart/labels.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

struct TDrawElements;

struct TBracket {
  int32_t A = 0, B = 0;   // subgroup indexes
  double X1 = 0, X2 = 0;  // the middle lines of the two subgroups, X1 < X2
  int32_t Level = 0;      // 0 next to the plot area, upwards from there
  std::string Text;       // "p = 0.0255" or asterisks
  double TextWidth = 0;
};

struct TBracketPlan {
  std::vector<TBracket> Items;
  double Band = 0;  // the height taken from the top of the plot area
  // Brackets there are (pairs with a result, both drawn) and those left out for want of room
  // or beyond MaxBrackets.
  size_t Wanted = 0, LeftOut = 0;
  double LevelHeight = 0, TextHeight = 0, Tick = 0, Gap = 0;
};

// At most this many brackets are drawn (the summary lists every test).
inline constexpr size_t MaxBrackets = 30;

// The brackets for ShowPValues: one per pair of subgroups of one kind in different groups
// whose test (paired where PairedRepeats asks and the test has a result, else Welch) has a
// result, both subgroups drawn (mids[i] finite). Nothing without labels (no font to write the
// result in), with ShowPValues off, or in X mode. Levels that would take more than half of
// plotHeight are left out.
TBracketPlan PlanBrackets(const TGroupDataSets& data, const TPlotSettings& settings,
                          const TLayoutContext& ctx, const std::vector<double>& mids,
                          double plotHeight);

// The brackets' lines (axis style) and texts (tick-label style, right end at the anchor) above
// plotTop, the top of the shrunken plot area.
void AddBrackets(const TBracketPlan& plan, double plotTop, TDrawElements& elements);

}  // namespace pellmark
