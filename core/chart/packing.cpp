#include "core/chart/packing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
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

// Each point takes the first free place in the order 0, +1, -1, +2, -2, ... among the symbols
// of its cluster. Instead of trying places one by one, every nearby symbol contributes the run
// of places it blocks, and the free place next to the middle is found by walking those runs in
// X order outwards from 0. Symbols too far above or below for the current and every later point
// leave the set; this relies on y moving one way only, which is checked as we go.
// starts null: a cluster ends where a point fits on the middle line, and each is centred here.
// Otherwise (*starts)[j] marks the first point of each cluster and the caller centres them.
void PackWalkingRuns(const std::vector<double>& ys, double d2, int64_t maxRadius,
                     const std::vector<uint8_t>* starts, TPointFs& points) {
  const size_t n = ys.size();

  std::vector<TNeighbour> near;  // sorted by NeighbourLess
  size_t start = 0;              // first point of the current cluster
  size_t oldest = 0;             // first cluster point still in `near`
  int direction = 0;             // -1 y falls, +1 y rises, 0 not known yet
  bool oneWay = true;            // false once y turned back (or was NaN): keep the whole cluster
  double prevY = 0;

  for (size_t j = 0; j < n; ++j) {
    const double y = ys[j];
    points[j].Y = static_cast<float>(y);
    if (starts != nullptr && (*starts)[j] != 0 && j > start) {
      start = j;
      oldest = j;
      near.clear();
    }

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
      auto it = std::upper_bound(near.begin(), near.end(), TNeighbour{maxRadius, SIZE_MAX, 0, 0, 0},
                                 NeighbourLess);
      while (it != near.begin() && 1 - left < rightFree) {
        --it;
        if (it->X < left - 1 - maxRadius) break;
        if (!Blocks(Distance(left - 1, it->X), Dd(*it), d2)) continue;
        left = std::min(left, it->X - radius(*it));
      }
      if (1 - left < rightFree) k = left - 1;
    }

    if (k == 0 && starts == nullptr) {
      CentreCluster(points, start, j);
      start = j;
      oldest = j;
      near.clear();
    }
    points[j].X = static_cast<float>(k);
    const TNeighbour placed{static_cast<int64_t>(points[j].X), j, points[j].Y};
    near.insert(std::upper_bound(near.begin(), near.end(), placed, NeighbourLess), placed);
  }
  if (starts == nullptr) CentreCluster(points, start, n);
}

// Columns blocked by the symbols of the current cluster, as a count per column and a bit per
// column that is blocked at all. Above the bits sit summary levels, one bit per word below that
// is completely blocked, so the free place next to the middle is found in a few word steps
// however wide the blocked stretch around it is (a million equal values make one stretch
// millions of columns wide).
class TColumnCover {
 public:
  void Add(int64_t from, int64_t to, int delta) {
    Reserve(from, to);
    std::vector<uint64_t>& bits = levels_[0];
    for (int64_t c = from; c <= to; ++c) {
      const size_t i = Slot(c);
      const uint16_t before = counts_[i];
      counts_[i] = static_cast<uint16_t>(before + delta);
      if ((before == 0) != (counts_[i] == 0)) {
        const size_t w = i >> 6;
        const bool wasFull = bits[w] == kFull;
        bits[w] ^= uint64_t{1} << (i & 63);
        if (wasFull != (bits[w] == kFull)) Propagate(w);
      }
    }
    touchedLo_ = std::min(touchedLo_, from);
    touchedHi_ = std::max(touchedHi_, to);
  }

  void Clear() {
    if (touchedLo_ > touchedHi_) return;
    const size_t lo = Slot(touchedLo_), hi = Slot(touchedHi_);
    std::fill(counts_.begin() + static_cast<std::ptrdiff_t>(lo),
              counts_.begin() + static_cast<std::ptrdiff_t>(hi) + 1, 0);
    // Bits outside the touched columns are zero already, so whole words can be wiped.
    size_t wlo = lo >> 6, whi = hi >> 6;
    for (std::vector<uint64_t>& level : levels_) {
      std::fill(level.begin() + static_cast<std::ptrdiff_t>(wlo),
                level.begin() + static_cast<std::ptrdiff_t>(whi) + 1, 0);
      wlo >>= 6;
      whi >>= 6;
    }
    touchedLo_ = std::numeric_limits<int64_t>::max();
    touchedHi_ = std::numeric_limits<int64_t>::min();
  }

  // First unblocked column at or right of 0.
  int64_t FreeRight() const {
    if (levels_.empty()) return 0;
    return static_cast<int64_t>(NextZero(0, Slot(0))) - offset_;
  }

  // Last unblocked column at or left of 0.
  int64_t FreeLeft() const {
    if (levels_.empty()) return 0;
    return PrevZero(0, static_cast<int64_t>(Slot(0))) - offset_;
  }

 private:
  static constexpr uint64_t kFull = ~uint64_t{0};

  size_t Slot(int64_t c) const { return static_cast<size_t>(c + offset_); }

  // Word w of level k changed between full and not full: flip its bit one level up, and so on.
  void Propagate(size_t w) {
    for (size_t k = 1; k < levels_.size(); ++k) {
      std::vector<uint64_t>& up = levels_[k];
      const size_t u = w >> 6;
      const bool wasFull = up[u] == kFull;
      up[u] ^= uint64_t{1} << (w & 63);
      if (wasFull == (up[u] == kFull)) return;
      w = u;
    }
  }

  // First zero bit of level k at or after bit p; the level's size in bits when there is none.
  size_t NextZero(size_t k, size_t p) const {
    const std::vector<uint64_t>& level = levels_[k];
    size_t w = p >> 6;
    if (w >= level.size()) return level.size() * 64;
    uint64_t word = level[w] | ((uint64_t{1} << (p & 63)) - 1);
    while (word == kFull) {
      if (k + 1 < levels_.size()) {
        w = NextZero(k + 1, w + 1);  // the next word that is not full
      } else {
        ++w;
      }
      if (w >= level.size()) return level.size() * 64;
      word = level[w];
    }
    return w * 64 + static_cast<size_t>(std::countr_one(word));
  }

  // Last zero bit of level k at or before bit p; -1 when there is none.
  int64_t PrevZero(size_t k, int64_t p) const {
    if (p < 0) return -1;
    const std::vector<uint64_t>& level = levels_[k];
    int64_t w = p >> 6;
    if (w >= static_cast<int64_t>(level.size())) return p;
    const unsigned shift = 63 - static_cast<unsigned>(p & 63);
    uint64_t word = level[static_cast<size_t>(w)] | (shift == 0 ? 0 : kFull << (64 - shift));
    while (word == kFull) {
      if (k + 1 < levels_.size()) {
        w = PrevZero(k + 1, w - 1);
      } else {
        --w;
      }
      if (w < 0) return -1;
      word = level[static_cast<size_t>(w)];
    }
    return w * 64 + 63 - static_cast<int64_t>(std::countl_one(word));
  }

  // Storage covers columns -offset_ .. size - 1 - offset_; it grows on both sides in whole
  // words so that a column keeps its bit position relative to the word grid.
  void Reserve(int64_t from, int64_t to) {
    const int64_t size = static_cast<int64_t>(counts_.size());
    if (from + offset_ >= 0 && to + offset_ < size) return;
    int64_t lo = -offset_, hi = size - 1 - offset_;
    if (size == 0) lo = hi = 0;
    const int64_t span = std::max<int64_t>(hi - lo + 1, 64);
    while (from < lo) lo -= span;
    while (to > hi) hi += span;
    const int64_t growLeft = ((-offset_ - lo) + 63) / 64 * 64;
    const int64_t newOffset = offset_ + growLeft;
    const int64_t newSize = ((hi + newOffset + 1) + 63) / 64 * 64;
    std::vector<uint16_t> counts(static_cast<size_t>(newSize), 0);
    std::copy(counts_.begin(), counts_.end(), counts.begin() + growLeft);
    std::vector<uint64_t> bits(static_cast<size_t>(newSize / 64), 0);
    if (!levels_.empty())
      std::copy(levels_[0].begin(), levels_[0].end(), bits.begin() + growLeft / 64);
    counts_.swap(counts);
    offset_ = newOffset;
    // The summary levels shift by a part of a word: build them again (growth is rare).
    levels_.clear();
    levels_.push_back(std::move(bits));
    while (levels_.back().size() > 1) {
      const std::vector<uint64_t>& below = levels_.back();
      std::vector<uint64_t> up((below.size() + 63) / 64, 0);
      for (size_t w = 0; w < below.size(); ++w)
        if (below[w] == kFull) up[w >> 6] |= uint64_t{1} << (w & 63);
      levels_.push_back(std::move(up));
    }
  }

  // Symbols in one column keep D apart vertically, so at most three of a column reach the
  // current y and no count exceeds 3 * (2 * 1024 + 1).
  std::vector<uint16_t> counts_;
  std::vector<std::vector<uint64_t>> levels_;  // [0] a bit per column, then the summaries
  int64_t offset_ = 0;
  int64_t touchedLo_ = std::numeric_limits<int64_t>::max();
  int64_t touchedHi_ = std::numeric_limits<int64_t>::min();
};

// For y that never turns back. Moving on can only take a symbol of the cluster further away,
// so its run of blocked places only shrinks, one place at each end at a time. Runs are kept as
// counts per column; each symbol is looked at again exactly at the point where its run changes,
// found by a search over the y to come. A symbol's run changes at most D + 1 times (D the
// distance in whole units), each costing a search of log n steps, and the free place next to
// the middle is found through the summary bits: O(n (D + 1) log n) in all.
// starts as for PackWalkingRuns.
void PackByColumns(const std::vector<double>& ys, double d2, int64_t maxRadius, double sign,
                   const std::vector<uint8_t>* starts, TPointFs& points) {
  const size_t n = ys.size();
  TColumnCover cover;
  std::vector<int64_t> column(n);
  std::vector<int64_t> radius(n, -1);
  // Symbols due at point k form a list: due[k] is its first, next[i] the one after i. Every
  // symbol waits in at most one list, and the point it waits for is found by a search over
  // the y still to come, which moves one way.
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> due(n + 1, kNone), next(n, kNone);
  size_t start = 0;

  auto wait = [&](size_t i, size_t k) {
    next[i] = due[k];
    due[k] = static_cast<uint32_t>(i);
  };
  // Lets symbol i wait for the first point after j at which stop(k) holds; stop must hold
  // for every point after that one too. Symbols mostly fall due a few points on, so the
  // search gallops from j before it halves.
  auto waitUntil = [&](size_t i, size_t j, const auto& stop) {
    size_t lo = j + 1;
    if (lo >= n) return n;
    if (stop(lo)) {
      wait(i, lo);
      return lo;
    }
    size_t hi = lo + 1, step = 1;
    while (hi < n && !stop(hi)) {
      lo = hi;
      step *= 2;
      hi = lo + step;
    }
    hi = std::min(hi, n);
    while (hi - lo > 1) {
      const size_t mid = lo + (hi - lo) / 2;
      if (stop(mid))
        hi = mid;
      else
        lo = mid;
    }
    if (hi < n) wait(i, hi);
    return hi;
  };

  // Equal values come in runs: their symbols share y, radius and due point, so the last of
  // each is kept.
  double lastDd = std::numeric_limits<double>::quiet_NaN();
  int64_t lastRadius = -1;
  float dueY = std::numeric_limits<float>::quiet_NaN();
  int64_t dueRadius = -2;
  size_t dueAt = 0;

  // The symbol's exact run at point j; then the point at which the run changes next, found
  // with the same test that decides the run, so no point is looked at in vain.
  auto update = [&](size_t i, size_t j, double y) {
    const double yi = static_cast<double>(points[i].Y);
    const double dy = yi - y;
    const double dd = dy * dy;
    if (!(dd == lastDd)) {
      lastRadius = BlockedRadius(dd, d2, maxRadius);
      lastDd = dd;
    }
    const int64_t r = lastRadius;
    const int64_t old = radius[i];
    const int64_t c = column[i];
    if (r != old) {
      if (old < 0) {
        cover.Add(c - r, c + r, 1);
      } else if (r < 0) {
        cover.Add(c - old, c + old, -1);
      } else if (r < old) {
        cover.Add(c - old, c - r - 1, -1);
        cover.Add(c + r + 1, c + old, -1);
      } else {
        cover.Add(c - r, c - old - 1, 1);
        cover.Add(c + old + 1, c + r, 1);
      }
      radius[i] = r;
    }
    const bool ahead = sign * dy > 0;
    if (!ahead && r < 0) return;  // out of reach for good
    if (points[i].Y == dueY && r == dueRadius && dueAt > j) {
      if (dueAt < n) wait(i, dueAt);
      return;
    }
    const double rd = static_cast<double>(r);
    auto ddAt = [&](size_t k) {
      const double d = yi - ys[k];
      return d * d;
    };
    if (ahead) {
      // Still on the near side (the symbol's single-precision y lies beyond the current y):
      // the distance shrinks until y passes it, so the run can only grow till then. Runs of
      // equal values sit here for as long as the run lasts, so looking at them every step
      // would cost the run's length squared.
      dueAt = waitUntil(
          i, j, [&](size_t k) { return sign * ys[k] >= sign * yi || Blocks(rd + 1, ddAt(k), d2); });
    } else {
      // Moving away the distance only grows: the run shrinks where it stops blocking at r.
      dueAt = waitUntil(i, j, [&](size_t k) { return !Blocks(rd, ddAt(k), d2); });
    }
    dueY = points[i].Y;
    dueRadius = r;
  };

  for (size_t j = 0; j < n; ++j) {
    const double y = ys[j];
    points[j].Y = static_cast<float>(y);
    if (starts != nullptr && (*starts)[j] != 0 && j > start) {
      start = j;
      cover.Clear();
    }

    for (uint32_t i = due[j]; i != kNone;) {
      const uint32_t after = next[i];
      if (i >= start) update(i, j, y);  // closed clusters are never looked at again
      i = after;
    }

    const int64_t right = cover.FreeRight();
    int64_t k = right;
    if (right > 0) {
      const int64_t left = cover.FreeLeft();
      if (-left < right) k = left;
    }

    if (k == 0 && starts == nullptr) {
      CentreCluster(points, start, j);
      start = j;
      cover.Clear();
    }
    points[j].X = static_cast<float>(k);
    column[j] = static_cast<int64_t>(points[j].X);
    radius[j] = -1;
    if (j + 1 < n) wait(j, j + 1);  // its run counts from the next point on
  }
  if (starts == nullptr) CentreCluster(points, start, n);
}

// Places the points of ys with the engine that suits them; starts as for PackWalkingRuns.
void PackYs(const std::vector<double>& ys, double d2, TPackMethod method,
            const std::vector<uint8_t>* starts, TPointFs& points) {
  const size_t n = ys.size();
  const int64_t maxRadius = MaxBlockedRadius(d2);
  bool falling = true, rising = true;
  for (size_t j = 0; j < n; ++j) {
    if (std::isnan(ys[j])) falling = rising = false;
    if (j > 0) {
      if (ys[j] > ys[j - 1]) falling = false;
      if (ys[j] < ys[j - 1]) rising = false;
    }
  }
  // Column counts need memory in proportion to the width of the widest cluster, and work in
  // proportion to the distance in whole units; distances beyond any the settings allow (or y
  // going both ways) take the walk over the neighbourhood instead. Below a few thousand points
  // the walk is quicker: its neighbourhoods stay small.
  const bool wanted = method == TPackMethod::Columns || (method == TPackMethod::Auto && n >= 2000);
  const bool byColumns =
      wanted && (falling || rising) && maxRadius >= 0 && maxRadius <= 1024 && n < UINT32_MAX;
  if (byColumns) {
    // Equal values go either way; take the way on which their single-precision y is behind.
    const bool fall =
        falling && (!rising || static_cast<double>(static_cast<float>(ys[0])) >= ys[0]);
    PackByColumns(ys, d2, maxRadius, fall ? -1.0 : 1.0, starts, points);
  } else
    PackWalkingRuns(ys, d2, maxRadius, starts, points);
}

// Marks where a strict cluster begins: where every point before lies at least D above or at
// least D below every point from there on, so that no point of one cluster can come within D
// of a point of another, wherever either is shifted sideways. For y moving one way this is
// wherever two neighbours are D or more apart. Rounding is monotone, so comparing the nearest
// ends decides for every pair.
std::vector<uint8_t> StrictClusterStarts(const std::vector<double>& ys, double d2) {
  const size_t n = ys.size();
  std::vector<uint8_t> starts(n, 0);
  if (n == 0) return starts;
  std::vector<float> sufMin(n), sufMax(n);
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  for (size_t j = n; j-- > 0;) {
    lo = std::min(lo, static_cast<float>(ys[j]));
    hi = std::max(hi, static_cast<float>(ys[j]));
    sufMin[j] = lo;
    sufMax[j] = hi;
  }
  auto apart = [d2](double below, double above) {
    const double gap = above - below;
    return gap >= 0 && gap * gap >= d2;
  };
  starts[0] = 1;
  double preMin = ys[0], preMax = ys[0];
  for (size_t j = 1; j < n; ++j) {
    if (apart(preMax, sufMin[j]) || apart(sufMax[j], preMin)) starts[j] = 1;
    preMin = std::min(preMin, ys[j]);
    preMax = std::max(preMax, ys[j]);
  }
  return starts;
}

// Shifts a strict cluster (whole-number offsets) so that its offsets average to zero. The
// shift is rounded to a multiple of 2^-e with e at most 10 and small enough that every shifted
// offset is exact in single precision: then the distances between the returned points are
// exactly those the placing checked. Clusters wider than 2^24 units cannot keep that.
void CentreClusterExactly(TPointFs& points, size_t from, size_t to) {
  if (to <= from) return;
  double sum = 0;
  float lo = points[from].X, hi = points[from].X;
  for (size_t i = from; i < to; ++i) {
    sum += points[i].X;
    lo = std::min(lo, points[i].X);
    hi = std::max(hi, points[i].X);
  }
  const double mean = sum / static_cast<double>(to - from);
  // The shift lies between lo and hi, so no offset moves further than the width.
  const double width = static_cast<double>(hi) - static_cast<double>(lo);
  int e = 10;
  while (e > 0 && std::ldexp(width, e) >= 16777216.0) --e;
  const double shift = std::ldexp(std::round(std::ldexp(mean, e)), -e);
  for (size_t i = from; i < to; ++i)
    points[i].X = static_cast<float>(static_cast<double>(points[i].X) - shift);
}

TPointFs PackStrict(const std::vector<double>& values, double d2,
                    const std::function<double(double)>& valueToY, TPackMethod method) {
  const size_t n = values.size();
  TPointFs out(n);
  if (n == 0) return out;
  if (d2 > kMaxD2) d2 = kMaxD2;

  // Every distance is measured between the single-precision points returned; a point whose y
  // is not finite there is never drawn and takes no part.
  std::vector<double> ys;
  ys.reserve(n);
  for (size_t j = 0; j < n; ++j) {
    out[j].Y = static_cast<float>(valueToY(values[j]));
    if (std::isfinite(out[j].Y)) ys.push_back(out[j].Y);
  }
  const std::vector<uint8_t> starts = StrictClusterStarts(ys, d2);
  const bool all = ys.size() == n;
  TPointFs placedOnly;
  if (!all) placedOnly.resize(ys.size());
  TPointFs& points = all ? out : placedOnly;
  PackYs(ys, d2, method, &starts, points);
  size_t from = 0;
  for (size_t j = 1; j <= ys.size(); ++j) {
    if (j == ys.size() || starts[j] != 0) {
      CentreClusterExactly(points, from, j);
      from = j;
    }
  }
  if (!all) {
    size_t k = 0;
    for (TPointF& p : out)
      if (std::isfinite(p.Y)) p.X = placedOnly[k++].X;
  }
  return out;
}

}  // namespace

TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY) {
  return PackSymbols(values, d2, valueToY, TPackMethod::Auto);
}

TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY, TPackMethod method) {
  const size_t n = values.size();
  TPointFs points(n);
  if (n == 0) return points;
  if (d2 > kMaxD2) d2 = kMaxD2;
  std::vector<double> ys(n);
  for (size_t j = 0; j < n; ++j) ys[j] = valueToY(values[j]);
  PackYs(ys, d2, method, nullptr, points);
  return points;
}

TPointFs PackSymbols(const std::vector<double>& values, double d2,
                     const std::function<double(double)>& valueToY, TPackMode mode,
                     TPackMethod method) {
  if (mode == TPackMode::Strict) return PackStrict(values, d2, valueToY, method);
  return PackSymbols(values, d2, valueToY, method);
}

std::function<bool(double)> IsOutlier(double lower, double upper) {
  return [lower, upper](double v) { return v < lower || v > upper; };
}

}  // namespace pellmark
