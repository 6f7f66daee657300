#pragma once
// The reference packing shared by the packing tests and benchmark: every place 0, +1, -1, +2,
// -2, ... tried in turn against every symbol of the current cluster. Slow, but plainly right;
// the real one must match it bit for bit.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/chart/packing.h"

namespace pellmark::test {

inline TPointFs PackPlaceByPlace(const std::vector<double>& values, double d2,
                                 const std::function<double(double)>& valueToY) {
  const size_t n = values.size();
  TPointFs p(n);
  size_t start = 0;
  auto centre = [&](size_t from, size_t to) {
    if (to <= from) return;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += p[i].X;
    const double mean = sum / static_cast<double>(to - from);
    for (size_t i = from; i < to; ++i) p[i].X = static_cast<float>(p[i].X - mean);
  };
  for (size_t j = 0; j < n; ++j) {
    const double y = valueToY(values[j]);
    p[j].Y = static_cast<float>(y);
    auto isFree = [&](double x) {
      for (size_t i = start; i < j; ++i) {
        const double dx = p[i].X - x, dy = p[i].Y - y;
        if (dx * dx + dy * dy < d2) return false;
      }
      return true;
    };
    for (int64_t k = 0;; ++k) {
      if (isFree(static_cast<double>(k))) {
        p[j].X = static_cast<float>(k);
        if (k == 0) {
          centre(start, j);
          start = j;
        }
        break;
      }
      if (k > 0 && isFree(-static_cast<double>(k))) {
        p[j].X = static_cast<float>(-k);
        break;
      }
    }
  }
  centre(start, n);
  return p;
}

}  // namespace pellmark::test
