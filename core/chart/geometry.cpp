/*
 * Builds closed symbol outlines by stepping evenly around a circle; a vertex count of zero or less
 * gives no points.
 */
#include "core/chart/geometry.h"

#include <cmath>
#include <numbers>

namespace pellmark {

TPointFs GetSymbolPolygon(int vertexCount, float x, float y, float radius) {
  TPointFs points;
  if (vertexCount <= 0) return points;
  const double step = 2 * std::numbers::pi / vertexCount;
  points.reserve(static_cast<size_t>(vertexCount) + 1);
  for (int i = 0; i <= vertexCount; ++i) {
    const double angle = i * step;
    // Angle 0 gives (x, y - r), above the centre since screen y grows downwards.
    points.push_back({static_cast<float>(x + static_cast<double>(radius) * std::sin(angle)),
                      static_cast<float>(y - static_cast<double>(radius) * std::cos(angle))});
  }
  return points;
}

}  // namespace pellmark
