#pragma once
// Packed symbol positions kept from one drawing to the next. Packing a large subgroup is by
// far the dearest part of a drawing, and most settings (colours, line widths, columns, error
// bars, grid, fonts, widths and gaps) cannot move a symbol relative to its middle line, so a
// redraw for them finds every subgroup already packed. Whoever draws owns one and passes it in
// the layout context; a drawing without one packs afresh.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/chart/packing.h"
#include "core/chart/settings.h"
#include "core/data/datasets.h"

namespace pellmark {

// Everything the packing of one subgroup depends on besides its values.
struct TPackKey {
  // Only the values outside the whisker limits Lower and Upper (1.5 IQR box plot).
  bool OutliersOnly = false;
  double Lower = 0, Upper = 0;
  double D2 = 0;  // squared minimal distance of the symbols
  // The y mapping: y = (Hi - v) * Scale + Margin (at half size with HalfSpan).
  double Hi = 0, Scale = 0, Margin = 0;
  bool HalfSpan = false;  // distances taken at half size for ranges wider than a double
  TPackMode Mode = TPackMode::Clusters;
  // A log scale: y = Margin + PlotHeight * (1 - AxisFraction(v, Lo, Hi, YScale)); only the
  // values above 0 are packed.
  TAxisScale YScale = TAxisScale::Linear;
  double Lo = 0, PlotHeight = 0;
};
// Bit for bit, so that a NaN or a signed zero never passes for another value.
bool SameKey(const TPackKey& a, const TPackKey& b);

class TPackCache {
 public:
  // Makes the sorted values of every subgroup of data current, sorting (on up to `threads`
  // threads, 0: one per core) only those whose values changed since the last call.
  void Prepare(const TGroupDataSets& data, int threads);

  // Sorted values of subgroup i, as of the last Prepare.
  const TDoubles& Sorted(size_t i) const { return entries_[i].Sorted; }

  // Where each of subgroup i's sorted values stands in its input order (equal values keep
  // their input order, as the sort does). Made on first use after the values changed; not to
  // be called for one subgroup from two threads at once.
  const std::vector<int32_t>& SortedOrder(size_t i);

  // Packed points of subgroup i under key, or null when they must be packed first.
  const TPointFs* Find(size_t i, const TPackKey& key) const;
  // Packs subgroup i under key unless it is packed already; returns the points. Calls for
  // different subgroups may run at the same time.
  const TPointFs& Pack(size_t i, const TPackKey& key);

  // How many subgroups were packed and sorted since this cache was made.
  int64_t PackCount() const { return packCount_; }
  int64_t SortCount() const { return sortCount_; }

 private:
  struct TPacked {
    bool Valid = false;
    TPackKey Key;
    TPointFs Points;
  };
  struct TEntry {
    TDoubles Raw;                // the values in input order, to see whether they changed
    TDoubles Sorted;             // the same, ascending
    std::vector<int32_t> Order;  // input positions of Sorted, once asked for
    bool OrderReady = false;
    TPacked Packed[2];  // all values, outliers only
  };
  std::vector<TEntry> entries_;
  std::atomic_int64_t packCount_{0};
  int64_t sortCount_ = 0;
};

}  // namespace pellmark
