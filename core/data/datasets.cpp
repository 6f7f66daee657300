// The records of the parsed data (groups, subgroups, repeats) and the statistics of a
// subgroup; the parser that fills them is in parser.cpp.
#include "core/data/datasets.h"

#include <algorithm>
#include <cmath>

#include "core/data/stats.h"

namespace pellmark {

namespace {

// Mean, sample standard deviation and standard error of values whose plain sums overflow:
// every value is divided by the largest magnitude first, so that no partial sum can leave
// the double range for finite inputs. A spread beyond the range reads as MaxDouble.
template <class Each>
double ScaledMean(const Each& each, int32_t count) {
  // Mean of values whose plain sum overflowed: every value is divided by the largest magnitude
  // first, so each partial sum stays in range. All zeros or an infinite magnitude give 0.
  double big = 0;
  each([&](double v) { big = std::max(big, std::fabs(v)); });
  if (!(big > 0) || !std::isfinite(big)) return 0;
  double sum = 0;
  each([&](double v) { sum += v / big; });
  // Dividing by count before multiplying by big keeps the result within big: values 1e308 and
  // 1e308 give sum 2, then 1, then 1e308.
  return sum / count * big;
}

template <class Each>
double ScaledSpread(const Each& each, int32_t count, bool standardError) {
  double big = 0;
  each([&](double v) { big = std::max(big, std::fabs(v)); });
  if (!(big > 0) || !std::isfinite(big)) return 0;
  double sum = 0;
  each([&](double v) { sum += v / big; });
  const double mean = sum / count;
  double squares = 0;
  each([&](double v) {
    const double d = v / big - mean;
    squares += d * d;
  });
  // Callers pass count of at least 2; Spread handles 0 and 1 first.
  double var = squares / (count - 1);
  if (standardError) var /= count;
  const double spread = std::sqrt(var) * big;
  // Only the final scaling can overflow: 1.7e308 and -1.7e308 give d = ±1, var 2 and sqrt(2) *
  // 1.7e308, which is infinite, so MaxDouble is returned.
  return std::isfinite(spread) ? spread : MaxDouble;
}

// Sample spread from cached sums; a variance term that rounding made negative gives 0. Sums
// that overflowed are replaced by the scaled computation over the values themselves.
template <class Each>
double Spread(double sum, double sumSq, int32_t count, bool standardError, const Each& each) {
  if (count == 0) return 0;
  // One value has no sample spread, since count - 1 would be zero; -1 is returned instead.
  if (count == 1) return -1;
  const double squareOfSum = sum * sum;
  // The square of the sum can overflow even when sumSq did not.
  if (!std::isfinite(sumSq) || !std::isfinite(squareOfSum))
    return ScaledSpread(each, count, standardError);
  // For 1, 2, 3: (14 - 36 / 3) / 2 = 1, so SD 1. For the standard error, 1 / 3 gives about 0.577.
  double var = (sumSq - squareOfSum / count) / (count - 1);
  if (standardError) var /= count;
  // Rounding can leave var slightly below zero; that reads as 0.
  return var > 0 ? std::sqrt(var) : 0.0;
}

}  // namespace

// ---- TSubgroupDataSets ----

void TSubgroupDataSets::NewRepeat() {
  // A new repeat opens only after a repeat with values, so repeated calls add no empty repeats.
  // Its First is the current end of Values, so repeats are consecutive slices of Values.
  if (!Repeats.empty() && Repeats.back().Count > 0)
    Repeats.push_back({static_cast<int32_t>(Values.size()), 0, 0, 0});
}

void TSubgroupDataSets::DropEmptyRepeat() {
  if (!Repeats.empty() && Repeats.back().Count == 0) Repeats.pop_back();
}

void TSubgroupDataSets::AddValue(double v) {
  // The first repeat is created here, because NewRepeat does nothing while Repeats is empty.
  if (Repeats.empty()) Repeats.push_back({static_cast<int32_t>(Values.size()), 0, 0, 0});
  Values.push_back(v);
  ++Repeats.back().Count;
}

std::span<const double> TSubgroupDataSets::ValuesOf(const TExpDataSet& repeat) const {
  // Negative First or Count counts as 0, and the slice is cut at the end of Values.
  const size_t first = static_cast<size_t>(std::max(repeat.First, 0));
  const size_t count = static_cast<size_t>(std::max(repeat.Count, 0));
  if (first >= Values.size()) return {};
  return std::span<const double>(Values).subspan(first, std::min(count, Values.size() - first));
}

double TSubgroupDataSets::MeanOf(const TExpDataSet& repeat) const {
  if (repeat.Count == 0) return 0.0;
  // repeat.Sum is only valid after Calc; an overflowed sum falls back to the scaled mean over the
  // values.
  if (std::isfinite(repeat.Sum)) return repeat.Sum / repeat.Count;
  return ScaledMean(
      [&](auto f) {
        for (double v : ValuesOf(repeat)) f(v);
      },
      repeat.Count);
}

void TSubgroupDataSets::Calc() {
  // The trailing empty repeat is dropped first, so it is not counted in RepeatCount.
  DropEmptyRepeat();
  RepeatCount = static_cast<int32_t>(Repeats.size());
  PointCount = 0;
  Sum = 0;
  SumSq = 0;
  MeanSum = 0;
  MeanSumSq = 0;
  for (auto& r : Repeats) {
    r.Sum = 0;
    r.SumSq = 0;
    for (double v : ValuesOf(r)) {
      r.Sum += v;
      r.SumSq += v * v;
    }
    PointCount += r.Count;
    Sum += r.Sum;
    SumSq += r.SumSq;
  }
  // The second pass sums the repeat means for the repeat-level statistics.
  for (const auto& r : Repeats) {
    const double m = MeanOf(r);
    MeanSum += m;
    MeanSumSq += m * m;
  }
}

double TSubgroupDataSets::GetValue(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= Values.size()) return 0;
  return Values[static_cast<size_t>(index)];
}

namespace {

// Feeds each repeat's mean to the callback, for the scaled fallbacks.
struct TEachRepeatMean {
  const TSubgroupDataSets& S;
  template <class F>
  void operator()(F&& f) const {
    for (const auto& r : S.Repeats) f(S.MeanOf(r));
  }
};

struct TEachValue {
  const TSubgroupDataSets& S;
  template <class F>
  void operator()(F&& f) const {
    for (double v : S.Values) f(v);
  }
};

}  // namespace

// The mean of the repeat means weights every repeat equally. For repeats {1,2,3} and {10} this
// gives (2 + 10) / 2 = 6, whereas MeanAll gives 16 / 4 = 4.
double TSubgroupDataSets::MeanRepeats() const {
  if (RepeatCount == 0) return 0.0;
  if (std::isfinite(MeanSum)) return MeanSum / RepeatCount;
  return ScaledMean(TEachRepeatMean{*this}, RepeatCount);
}
double TSubgroupDataSets::SDRepeats() const {
  return Spread(MeanSum, MeanSumSq, RepeatCount, false, TEachRepeatMean{*this});
}
double TSubgroupDataSets::SEMRepeats() const {
  return Spread(MeanSum, MeanSumSq, RepeatCount, true, TEachRepeatMean{*this});
}
double TSubgroupDataSets::MeanAll() const {
  if (PointCount == 0) return 0.0;
  if (std::isfinite(Sum)) return Sum / PointCount;
  return ScaledMean(TEachValue{*this}, PointCount);
}
double TSubgroupDataSets::SDAll() const {
  return Spread(Sum, SumSq, PointCount, false, TEachValue{*this});
}
double TSubgroupDataSets::SEMAll() const {
  return Spread(Sum, SumSq, PointCount, true, TEachValue{*this});
}

double TSubgroupDataSets::MinValue() const {
  // With no values this returns MaxDouble, and MaxValue returns -MaxDouble.
  double m = MaxDouble;
  for (double v : Values) m = std::min(m, v);
  return m;
}

double TSubgroupDataSets::MaxValue() const {
  double m = -MaxDouble;
  for (double v : Values) m = std::max(m, v);
  return m;
}

TDoubles TSubgroupDataSets::SortedValues() const { return SortValues(Values); }

// ---- TGroupDataSets ----

bool TGroupDataSets::HasNames() const {
  return std::any_of(Subgroups.begin(), Subgroups.end(),
                     [](const TSubgroupDataSets& sg) { return !sg.Name.empty(); });
}

int TGroupDataSets::MaxPointCount() const {
  // Relies on PointCount, which is set by Calc.
  int m = 0;
  for (const auto& s : Subgroups) m = std::max(m, static_cast<int>(s.PointCount));
  return m;
}

void TGroupDataSets::NewGroup() {
  // A new group is added only after a nonempty one; SetSlot creates the first group.
  if (!Groups.empty() && !Groups.back().empty()) Groups.emplace_back();
}

void TGroupDataSets::DropEmptyGroup() {
  if (!Groups.empty() && Groups.back().empty()) Groups.pop_back();
}

bool TGroupDataSets::SlotTaken(int slot) const {
  // Only the last group is checked. A slot holds a subgroup index, or -1 when it is free.
  if (Groups.empty() || slot < 0) return false;
  const auto& g = Groups.back();
  return static_cast<int>(g.size()) > slot && g[static_cast<size_t>(slot)] >= 0;
}

void TGroupDataSets::SetSlot(int subgroupIndex, int slot) {
  if (Groups.empty()) Groups.emplace_back();
  auto& g = Groups.back();
  // Missing slots are padded with -1: slot 3 in an empty group gives {-1, -1, -1, index}.
  if (static_cast<int>(g.size()) < slot + 1) g.resize(static_cast<size_t>(slot) + 1, -1);
  g[static_cast<size_t>(slot)] = subgroupIndex;
}

void TGroupDataSets::RemoveLeadingEmptySubgroups() {
  // Only the run of empty subgroups at the front is removed; RemoveEmptySubgroups removes every
  // empty one.
  size_t first = 0;
  while (first < Subgroups.size() && Subgroups[first].Repeats.empty()) ++first;
  Subgroups.erase(Subgroups.begin(), Subgroups.begin() + static_cast<std::ptrdiff_t>(first));
}

void TGroupDataSets::RemoveEmptySubgroups() {
  std::erase_if(Subgroups, [](const TSubgroupDataSets& s) { return s.Repeats.empty(); });
}

double TGroupDataSets::MinValue() const {
  double m = MaxDouble;
  // An empty subgroup gives MaxDouble here, so it never lowers the minimum.
  for (const auto& s : Subgroups) m = std::min(m, s.MinValue());
  return m;
}

double TGroupDataSets::MaxValue() const {
  double m = -MaxDouble;
  for (const auto& s : Subgroups) m = std::max(m, s.MaxValue());
  return m;
}

}  // namespace pellmark
