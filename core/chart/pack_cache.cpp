/*
 * Caches, per subgroup, its values sorted once and the symbol positions packed from them, so a
 * redraw with the same data and frame reuses earlier work. Prepare must run first for each data
 * set. It compares each stored subgroup bit for bit and re-sorts only the changed ones, in
 * parallel when they hold many points, clearing their packs and order. Pack keeps one result for
 * all values and one for outliers only, each tagged with its key. Find only looks up and never
 * packs.
 */
#include "core/chart/pack_cache.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/chart/layout.h"
#include "core/chart/parallel.h"
#include "core/data/stats.h"

namespace pellmark {

namespace {

// Compares representations, not values. A NaN matches an identical NaN and 0.0 differs from -0.0,
// so a key holding NaN still finds its entry.
bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// The subgroup's values are those stored, bit for bit and in the same order.
bool SameValues(const TSubgroupDataSets& sg, const TDoubles& raw) {
  return sg.Values.size() == raw.size() &&
         (raw.empty() ||
          std::memcmp(sg.Values.data(), raw.data(), raw.size() * sizeof(double)) == 0);
}

}  // namespace

bool SameKey(const TPackKey& a, const TPackKey& b) {
  if (a.OutliersOnly != b.OutliersOnly) return false;
  // The outlier bounds matter only for outlier packs; a pack of all values ignores them.
  if (a.OutliersOnly && !(SameBits(a.Lower, b.Lower) && SameBits(a.Upper, b.Upper))) return false;
  return a.HalfSpan == b.HalfSpan && a.Mode == b.Mode && SameBits(a.D2, b.D2) &&
         SameBits(a.Hi, b.Hi) && SameBits(a.Scale, b.Scale) && SameBits(a.Margin, b.Margin) &&
         a.YScale == b.YScale && SameBits(a.Lo, b.Lo) && SameBits(a.PlotHeight, b.PlotHeight);
}

void TPackCache::Prepare(const TGroupDataSets& data, int threads) {
  const size_t n = data.Subgroups.size();
  // Growing keeps existing entries. A new entry's empty Raw matches only an empty subgroup, which
  // then needs no sort.
  entries_.resize(n);
  std::vector<size_t> stale;
  for (size_t i = 0; i < n; ++i)
    if (!SameValues(data.Subgroups[i], entries_[i].Raw)) stale.push_back(i);
  if (stale.empty()) return;
  sortCount_ += static_cast<int64_t>(stale.size());
  size_t total = 0;
  for (size_t i : stale) total += static_cast<size_t>(std::max(data.Subgroups[i].PointCount, 0));
  // Starting threads costs more than sorting a few thousand values.
  ParallelFor(stale.size(), total < 20000 ? 1 : threads, [&](size_t k) {
    TEntry& e = entries_[stale[k]];
    e.Raw = data.Subgroups[stale[k]].GetAllValues();
    e.Sorted = SortValues(e.Raw);
    // The new values invalidate both packs and the order; each is rebuilt on its next request.
    e.Packed[0].Valid = e.Packed[1].Valid = false;
    e.Order.clear();
    e.OrderReady = false;
  });
}

const std::vector<int32_t>& TPackCache::SortedOrder(size_t i) {
  TEntry& e = entries_[i];
  if (!e.OrderReady) {
    e.Order.resize(e.Raw.size());
    for (size_t k = 0; k < e.Order.size(); ++k) e.Order[k] = static_cast<int32_t>(k);
    // The same stable sort as the values': equal values in input order.
    std::stable_sort(e.Order.begin(), e.Order.end(), [&](int32_t a, int32_t b) {
      return e.Raw[static_cast<size_t>(a)] < e.Raw[static_cast<size_t>(b)];
    });
    e.OrderReady = true;
  }
  return e.Order;
}

const TPointFs* TPackCache::Find(size_t i, const TPackKey& key) const {
  const TPacked& p = entries_[i].Packed[key.OutliersOnly ? 1 : 0];
  return p.Valid && SameKey(p.Key, key) ? &p.Points : nullptr;
}

const TPointFs& TPackCache::Pack(size_t i, const TPackKey& key) {
  TEntry& e = entries_[i];
  TPacked& p = e.Packed[key.OutliersOnly ? 1 : 0];
  if (p.Valid && SameKey(p.Key, key)) return p.Points;
  // Only the key's fields are set. The frame's other fields stay at their defaults, which the
  // linear path of ValueToY does not read.
  TPlotFrame frame;
  frame.Hi = key.Hi;
  frame.Scale = key.Scale;
  frame.Margin = key.Margin;
  frame.HalfSpan = key.HalfSpan;
  frame.YScale = key.YScale;
  frame.Lo = key.Lo;
  frame.PlotHeight = key.PlotHeight;
  const auto toY = [frame](double v) { return frame.ValueToY(v); };
  if (key.YScale != TAxisScale::Linear) {
    // Values of 0 or below have no place on a log scale; the sorted values end with the others.
    const auto positive = std::upper_bound(e.Sorted.begin(), e.Sorted.end(), 0.0);
    TDoubles values(positive, e.Sorted.end());
    if (key.OutliersOnly) values = FilterValues(values, IsOutlier(key.Lower, key.Upper));
    p.Points = PackSymbols(values, key.D2, toY);
  } else if (key.OutliersOnly) {
    const TDoubles outside = FilterValues(e.Sorted, IsOutlier(key.Lower, key.Upper));
    p.Points = PackSymbols(outside, key.D2, toY, key.Mode);
  } else {
    p.Points = PackSymbols(e.Sorted, key.D2, toY, key.Mode);
  }
  p.Key = key;
  p.Valid = true;
  ++packCount_;
  return p.Points;
}

}  // namespace pellmark
