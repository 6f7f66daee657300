#pragma once
// Geometry shared by the packing, the layout and both renderers.
#include <vector>

namespace pellmark {

struct TPointF {
  float X = 0;
  float Y = 0;
};
using TPointFs = std::vector<TPointF>;

// Half the side of the square symbol of radius r: the side is 0.8 of the symbol size, so that
// the square looks as heavy as the circle.
inline double SquareHalfSide(double radius) { return 0.8 * radius; }

// The outline of the diamond (4) and triangle (3) symbols: n + 1 vertices around (x, y) at
// radius r, the first straight above, clockwise on screen, the last equal to the first.
// Coordinates are singles computed in double, so that both renderers draw the same points.
TPointFs GetSymbolPolygon(int vertexCount, float x, float y, float radius);

}  // namespace pellmark
