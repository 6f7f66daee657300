#pragma once
// The small decisions of the raster painter, kept apart so that they can be checked directly.
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <cstdint>

#include "core/chart/layout.h"

namespace pellmark {

// The index and kind of the element that last set the pen and brush. The start value matches
// no element, so the first drawn element always sets the style.
struct TStyleKey {
  int32_t Index = -9999999;
  TDrawElementKind Kind = TDrawElementKind::dkLine;
  int32_t Repeat = -1;  // a repeat's colour in place of the style's
};

// True when e must set the style before it is drawn; the key then becomes e's. Group markers
// draw nothing and leave the key alone, so they never force a style change.
bool NeedsStyle(TStyleKey& key, const TDrawElement& e);

// A subgroup line shortened at each end by half the pen width (drawn with flat caps it stops
// half a stroke short of its end points); a zero-length line is returned unchanged.
QLineF InsetLine(const QLineF& line, double penWidth);

// Where a label's baseline starts, for the label's width and font (fontSize is the setting's,
// before any scale); every output that draws labels places them here.
QPointF LabelOrigin(const TDrawElement& e, double fontSize, double width,
                    const QFontMetricsF& metrics);

// Paints elements in list order on a painter already set up (transform, render hints); labels
// at FontSize * fontScale.
void PaintDrawElements(QPainter& painter, const TDrawElements& elements,
                       const TPlotSettings& settings, double fontScale);

// One symbol centred at (x, y) with the painter's pen and brush, as the chart draws it; the
// symbol lists of the settings panel show their items with it.
void PaintSymbol(QPainter& painter, TSymbolShape shape, float x, float y, double radius);

// Pixels for a length in image units: halves round to the even neighbour.
int ScaledPixels(int32_t units, double scale);

}  // namespace pellmark
