// The parser with the summary, the statistics and the automatic range: the record's structure
// holds and every number a user sees is finite, for any text and either decimal separator.
#include <cmath>

#include "core/chart/axis.h"
#include "core/data/stats.h"
#include "core/data/summary.h"
#include "fuzz/fuzz_input.h"

using namespace pellmark;
using pellmark::fuzz::Check;

namespace {

// Checks a parsed record's structure: that groups and subgroups name each other consistently, that
// repeats tile the values, that values and statistics are finite, and that AutoRange covers the
// data. The first failure aborts.
void CheckRecord(const TGroupDataSets& d) {
  const size_t n = d.Subgroups.size();
  Check(n <= static_cast<size_t>(MaxDataColumns), "subgroup count within the limit");
  Check(d.SlotCount >= 0 && d.SlotCount <= StyleCount, "slot count 0..6");
  Check((n == 0) == d.Groups.empty(), "groups exactly when there are subgroups");
  // Counts how many group slots name each subgroup; each count must end at exactly 1.
  std::vector<int> seen(n, 0);
  int32_t longest = 0;
  for (const auto& g : d.Groups) {
    Check(!g.empty(), "no empty group");
    longest = std::max(longest, static_cast<int32_t>(g.size()));
    for (size_t slot = 0; slot < g.size(); ++slot) {
      // Entries below zero name no subgroup and are skipped.
      if (g[slot] < 0) continue;
      Check(static_cast<size_t>(g[slot]) < n, "group entry names a subgroup");
      ++seen[static_cast<size_t>(g[slot])];
      Check(d.Subgroups[static_cast<size_t>(g[slot])].Slot == static_cast<int32_t>(slot),
            "subgroup slot matches its place");
    }
  }
  // With no groups, longest stays 0, so SlotCount must then be 0.
  Check(longest == d.SlotCount, "slot count is the longest group");
  for (size_t i = 0; i < n; ++i) {
    const TSubgroupDataSets& s = d.Subgroups[i];
    Check(seen[i] == 1, "every subgroup in exactly one group");
    Check(s.RepeatCount == static_cast<int32_t>(s.Repeats.size()) && s.RepeatCount > 0,
          "repeats counted");
    int64_t points = 0;
    for (const auto& r : s.Repeats) {
      // Repeats tile the subgroup's values, in order and without gaps.
      Check(r.Count > 0 && r.First == points, "repeat counted and in place");
      points += r.Count;
    }
    for (double v : s.Values) Check(std::isfinite(v), "values finite");
    Check(points == s.PointCount && points == static_cast<int64_t>(s.Values.size()),
          "points counted");
    for (double v :
         {s.MeanAll(), s.MeanRepeats(), s.SDAll(), s.SEMAll(), s.SDRepeats(), s.SEMRepeats()})
      Check(std::isfinite(v), "statistic finite");
    const TDoubles sorted = s.SortedValues();
    // Fractions 0 to 1 give the minimum, the quartiles and the maximum of the sorted values.
    for (double p : {0.0, 0.25, 0.5, 0.75, 1.0})
      Check(std::isfinite(Percentile(sorted, p)), "quartile finite");
  }
  double lo = 0, hi = 0, step = 0;
  if (AutoRange(d, lo, hi, step)) {
    Check(std::isfinite(lo) && std::isfinite(hi) && std::isfinite(step), "range finite");
    Check(lo < hi && step > 0, "range ordered with a positive step");
    // A range clipped to -AxisLimit or AxisLimit passes even when it cannot reach the data's
    // extreme.
    Check(lo <= d.MinValue() || lo == -AxisLimit, "range covers the lowest value");
    Check(hi >= d.MaxValue() || hi == AxisLimit, "range covers the highest value");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  // The same bytes are parsed once with each decimal separator, each time into a fresh record.
  for (char separator : {'.', ','}) {
    const TFormatSettings fs{separator};
    TGroupDataSets d;
    d.ParseText(text, fs);
    CheckRecord(d);
    for (const std::string& line : WriteSummary(d, fs)) {
      // Only the count lines are checked, because other lines can repeat column names from the
      // input, which may spell "nan" or "inf".
      if (line.rfind("  N = ", 0) != 0 && line.rfind("  n = ", 0) != 0) continue;  // names
      Check(line.find("nan") == std::string::npos && line.find("inf") == std::string::npos,
            "summary statistics without nan or inf");
    }
    // The same lines as a list parse the same.
    TGroupDataSets again;
    // Only the subgroup count and the group layout are compared, not the values.
    again.ParseLines(SplitLines(text), fs);
    Check(again.Subgroups.size() == d.Subgroups.size() && again.Groups == d.Groups,
          "lines and text parse alike");
  }
  return 0;
}
