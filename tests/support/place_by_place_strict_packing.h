#pragma once
// The reference strict packing shared by its tests and benchmark: cluster ends found by
// comparing all points before with all points after, and every place 0, +1, -1, +2, -2, ...
// tried in turn against every earlier symbol of the cluster. Slow, but plainly right; the real
// one must match it bit for bit.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "core/chart/packing.h"

namespace pellmark::test {

inline TPointFs PackPlaceByPlaceStrict(const std::vector<double>& values, double d2,
                                       const std::function<double(double)>& valueToY) {
  const size_t n = values.size();
  TPointFs p(n);
  std::vector<size_t> placed;  // points with a finite y, in input order
  for (size_t j = 0; j < n; ++j) {
    p[j].Y = static_cast<float>(valueToY(values[j]));
    if (std::isfinite(p[j].Y)) placed.push_back(j);
  }
  auto y = [&](size_t q) { return static_cast<double>(p[placed[q]].Y); };
  // True when the points before q lie all at least D below, or all at least D above, those
  // from q on. Comparing the nearest two decides for every pair, since rounding is monotone
  // (and the distances themselves are checked on the result by the tests).
  auto apart = [&](size_t q) {
    double loBefore = y(0), hiBefore = y(0), loAfter = y(q), hiAfter = y(q);
    for (size_t a = 0; a < q; ++a) {
      loBefore = std::min(loBefore, y(a));
      hiBefore = std::max(hiBefore, y(a));
    }
    for (size_t b = q; b < placed.size(); ++b) {
      loAfter = std::min(loAfter, y(b));
      hiAfter = std::max(hiAfter, y(b));
    }
    const double up = loAfter - hiBefore, down = loBefore - hiAfter;
    return (up >= 0 && up * up >= d2) || (down >= 0 && down * down >= d2);
  };
  auto centre = [&](size_t from, size_t to) {
    if (to <= from) return;
    double sum = 0, lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (size_t q = from; q < to; ++q) {
      const double x = p[placed[q]].X;
      sum += x;
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    // A shift on a grid of 2^-e that leaves every offset exact in single precision.
    int e = 10;
    while (e > 0 && (hi - lo) * std::pow(2.0, e) >= 16777216.0) --e;
    const double scale = std::pow(2.0, e);
    const double shift = std::round(sum / static_cast<double>(to - from) * scale) / scale;
    for (size_t q = from; q < to; ++q) {
      TPointF& point = p[placed[q]];
      point.X = static_cast<float>(static_cast<double>(point.X) - shift);
    }
  };

  size_t start = 0;
  for (size_t q = 0; q < placed.size(); ++q) {
    if (q > 0 && apart(q)) {
      centre(start, q);
      start = q;
    }
    // A point D or more away vertically cannot block any place (dx * dx only adds to it).
    std::vector<size_t> near;
    for (size_t i = start; i < q; ++i) {
      const double dy = y(i) - y(q);
      if (!(dy * dy >= d2)) near.push_back(i);
    }
    auto isFree = [&](double x) {
      for (size_t i : near) {
        const double dx = p[placed[i]].X - x, dy = y(i) - y(q);
        if (dx * dx + dy * dy < d2) return false;
      }
      return true;
    };
    for (int64_t k = 0;; ++k) {
      if (isFree(static_cast<double>(k))) {
        p[placed[q]].X = static_cast<float>(k);
        break;
      }
      if (k > 0 && isFree(-static_cast<double>(k))) {
        p[placed[q]].X = static_cast<float>(-k);
        break;
      }
    }
  }
  centre(start, placed.size());
  return p;
}

}  // namespace pellmark::test
