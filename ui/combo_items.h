#pragma once
// How the panel's lists show their items: symbols as the chart draws them, and long item
// texts whole.
#include <QComboBox>

namespace pellmark {

// The eight items of a subgroup's symbol list (open and filled circle, square, diamond,
// triangle) drawn by the chart's own symbol painter at the chart's default symbol size. The
// item texts stay for screen readers and tooltips.
void ShowSymbolsAsDrawn(QComboBox* box);

// The open list is as wide as its longest item, and the tooltip ends with the current item,
// so that a text cut off in the closed box can still be read whole.
void ShowWholeItems(QComboBox* box);

}  // namespace pellmark
