#include "packing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace pellmark {
namespace {

// Beyond this squared distance (D above 2^30 image units) no chart makes sense; capping it keeps
// every place a symbol can take well inside int64 and exact in double.
constexpr double kMaxD2 = 1152921504606846976.0;  // 2^60

// The one test that decides whether an earlier symbol blocks a place. dx is the whole-number
// horizontal distance, dd the squared vertical distance. Every decision below goes through it,
// so the packing stays identical to trying each place against each symbol.
inline bool Blocks(double dx, double dd, double d2) { return dx * dx + dd < d2; }

// Largest m >= 0 with Blocks(m, dd) (capped at maxRadius), or -1 when nothing is blocked.
// Blocks is monotone in |dx| because rounding is monotone, so the places one symbol blocks
// are exactly the run X - m .. X + m.
int64_t BlockedRadius(double dd, double d2, int64_t maxRadius) {
  if (!Blocks(0.0, dd, d2)) return -1;
  const double guess = std::floor(std::sqrt(d2 - dd));
  int64_t m = guess >= static_cast<double>(maxRadius) ? maxRadius : static_cast<int64_t>(guess);
  if (m < 0) m = 0;
  while (m < maxRadius && Blocks(static_cast<double>(m + 1), dd, d2)) ++m;
  while (m > 0 && !Blocks(static_cast<double>(m), dd, d2)) --m;
  return m;
}

// Whole-number distance between a place and a symbol's column.
inline double Distance(int64_t place, int64_t x) {
  return static_cast<double>(place > x ? place - x : x - place);
}

// The radius at zero vertical distance bounds every other radius.
int64_t MaxBlockedRadius(double d2) {
  if (!Blocks(0.0, 0.0, d2)) return -1;
  int64_t m = static_cast<int64_t>(std::floor(std::sqrt(d2)));
  while (Blocks(static_cast<double>(m + 1), 0.0, d2)) ++m;
  while (m > 0 && !Blocks(static_cast<double>(m), 0.0, d2)) --m;
  return m;
}

// Shifts a finished cluster so that its offsets average to zero.
void CentreCluster(TPointFs& points, size_t from, size_t to) {
  if (to <= from) return;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += points[i].X;
  const double mean = sum / static_cast<double>(to - from);
  for (size_t i = from; i < to; ++i)
    points[i].X = static_cast<float>(static_cast<double>(points[i].X) - mean);
}

// A symbol of the current cluster that may still block places, kept sorted by (X, Index).
struct TNeighbour {
  int64_t X;
  size_t Index;
  double Y;
  double RadiusFor = std::numeric_limits<double>::quiet_NaN();  // y that Radius belongs to
  int64_t Radius = -1;
};

bool NeighbourLess(const TNeighbour& a, const TNeighbour& b) {
  return a.X != b.X ? a.X < b.X : a.Index < b.Index;
}

}  // namespace

// Each point takes the first free place in the order 0, +1, -1, +2, -2, ... among the symbols
// of its cluster. Instead of trying places one by one, every nearby symbol contributes the run
// of places it blocks, and the free place next to the middle is found by walking those runs in
// X order outwards from 0. Symbols too far above or below for the current and every later point
// leave the set; this relies on y moving one way only, which is checked as we go.
TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY) {
  const size_t n = values.size();
  TPointFs points(n);
  if (n == 0) return points;
  if (d2 > kMaxD2) d2 = kMaxD2;
  const int64_t maxRadius = MaxBlockedRadius(d2);

  std::vector<TNeighbour> near;  // sorted by NeighbourLess
  size_t start = 0;              // first point of the current cluster
  size_t oldest = 0;             // first cluster point still in `near`
  int direction = 0;             // -1 y falls, +1 y rises, 0 not known yet
  bool oneWay = true;            // false once y turned back (or was NaN): keep the whole cluster
  double prevY = 0;

  for (size_t j = 0; j < n; ++j) {
    const double y = valueToY(values[j]);
    points[j].Y = static_cast<float>(y);

    if (j > 0 && oneWay) {
      bool turned = false;
      if (y < prevY) {
        turned = direction > 0;
        direction = -1;
      } else if (y > prevY) {
        turned = direction < 0;
        direction = 1;
      } else if (!(y == prevY)) {
        turned = true;
      }
      if (turned) {
        // Symbols dropped earlier may block again: fall back to the whole cluster.
        oneWay = false;
        near.clear();
        for (size_t i = start; i < j; ++i)
          near.push_back({static_cast<int64_t>(points[i].X), i, points[i].Y});
        std::sort(near.begin(), near.end(), NeighbourLess);
        oldest = start;
      }
    }
    prevY = y;

    // While y keeps moving one way, the distance to a symbol left behind only grows for later
    // points (rounding is monotone): once its square reaches d2 it can never block again.
    if (oneWay && direction != 0) {
      while (oldest < j) {
        const double dy = static_cast<double>(points[oldest].Y) - y;
        const bool away = direction < 0 ? dy >= 0 : dy <= 0;
        if (!(away && dy * dy >= d2)) break;
        const TNeighbour key{static_cast<int64_t>(points[oldest].X), oldest, 0, 0, 0};
        near.erase(std::lower_bound(near.begin(), near.end(), key, NeighbourLess));
        ++oldest;
      }
    }

    // The squared vertical distance of a symbol, computed as the one-by-one test does.
    auto Dd = [&](const TNeighbour& p) {
      const double dy = p.Y - y;
      return dy * dy;
    };
    // Equal values come in runs with the same y, so a symbol's radius is kept for reuse.
    auto radius = [&](TNeighbour& p) {
      if (!(p.RadiusFor == y)) {
        p.Radius = BlockedRadius(Dd(p), d2, maxRadius);
        p.RadiusFor = y;
      }
      return p.Radius;
    };

    // Rightwards: every place 0..right is blocked. Runs are visited by centre; one that starts
    // beyond right + 1 now is covered by a later, wider run if that run reaches it, so a single
    // pass suffices, and nothing centred beyond right + 1 + maxRadius can reach back.
    int64_t right = -1;
    if (maxRadius >= 0) {
      auto it = std::lower_bound(near.begin(), near.end(), TNeighbour{-maxRadius, 0, 0, 0, 0},
                                 NeighbourLess);
      for (; it != near.end() && it->X <= right + 1 + maxRadius; ++it) {
        // The run reaches place right + 1 exactly when the symbol blocks at that distance, so
        // the radius (a square root) is needed only for the runs that move the edge.
        if (!Blocks(Distance(right + 1, it->X), Dd(*it), d2)) continue;
        right = std::max(right, it->X + radius(*it));
      }
    }
    const int64_t rightFree = right + 1;

    int64_t k = rightFree;
    if (rightFree > 0) {
      // Leftwards the same way: every place left..0 is blocked. Stop once the left free place
      // cannot be nearer than the right one (a tie goes right).
      int64_t left = 1;
      auto it = std::upper_bound(near.begin(), near.end(),
                                 TNeighbour{maxRadius, SIZE_MAX, 0, 0, 0}, NeighbourLess);
      while (it != near.begin() && 1 - left < rightFree) {
        --it;
        if (it->X < left - 1 - maxRadius) break;
        if (!Blocks(Distance(left - 1, it->X), Dd(*it), d2)) continue;
        left = std::min(left, it->X - radius(*it));
      }
      if (1 - left < rightFree) k = left - 1;
    }

    if (k == 0) {
      CentreCluster(points, start, j);
      start = j;
      oldest = j;
      near.clear();
    }
    points[j].X = static_cast<float>(k);
    const TNeighbour placed{static_cast<int64_t>(points[j].X), j, points[j].Y};
    near.insert(std::upper_bound(near.begin(), near.end(), placed, NeighbourLess), placed);
  }
  CentreCluster(points, start, n);
  return points;
}

std::function<bool(double)> IsOutlier(double lower, double upper) {
  return [lower, upper](double v) { return v < lower || v > upper; };
}

}  // namespace pellmark
