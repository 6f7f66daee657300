/*
 * Runs two-sided t-tests between subgroups on one mean per repeat and turns the results into
 * summary lines. CountPairs gets the total number of pairs by arithmetic. ForEachPair walks the
 * same pairs in the listed order, so CompareRepeats can stop at its limit. Each subgroup's repeat
 * means are computed on first use and cached, so a subgroup that appears in many pairs is averaged
 * once. WriteRepeatTests asks for at most MaxListedComparisons results, then notes kinds that only
 * one group has and how many pairs went untested.
 */
#include "core/data/repeat_tests.h"

#include <algorithm>
#include <cmath>

namespace pellmark {

std::vector<double> RepeatMeans(const TSubgroupDataSets& sg) {
  std::vector<double> means;
  means.reserve(sg.Repeats.size());
  // Repeats with a Count of 0 add no mean, so the result can be shorter than Repeats: three
  // repeats with counts 4, 0 and 5 give two means.
  for (const TExpDataSet& r : sg.Repeats)
    if (r.Count > 0) means.push_back(sg.MeanOf(r));
  return means;
}

namespace {

// Walks the pairs in the listed order; visit(a, b, sameKind) returns false to stop.
template <class Visit>
void ForEachPair(const TGroupDataSets& data, Visit visit) {
  // Gives -1 when the group has fewer slots than asked, when the slot holds a negative entry, or
  // when the entry lies past Subgroups, so every later check only needs to test for a negative
  // value.
  const auto subgroupAt = [&](size_t g, int32_t slot) -> int32_t {
    const std::vector<int32_t>& slots = data.Groups[g];
    if (slot >= static_cast<int32_t>(slots.size())) return -1;
    const int32_t i = slots[static_cast<size_t>(slot)];
    return i >= 0 && i < static_cast<int32_t>(data.Subgroups.size()) ? i : -1;
  };
  const size_t groups = data.Groups.size();
  // First pass, slot by slot: every pair of groups that both fill the slot, g1 before g2. Three
  // groups filling slot 0 give (0,1), (0,2), (1,2).
  for (int32_t slot = 0; slot < data.SlotCount; ++slot)
    for (size_t g1 = 0; g1 < groups; ++g1) {
      const int32_t a = subgroupAt(g1, slot);
      if (a < 0) continue;
      for (size_t g2 = g1 + 1; g2 < groups; ++g2) {
        const int32_t b = subgroupAt(g2, slot);
        // Returning as soon as visit declines ends both passes, so the second pass is skipped once
        // the limit is reached.
        if (b >= 0 && !visit(a, b, true)) return;
      }
    }
  // Second pass, group by group: every pair of filled slots s1 < s2, reported with sameKind false.
  for (size_t g = 0; g < groups; ++g)
    for (int32_t s1 = 0; s1 < data.SlotCount; ++s1) {
      const int32_t a = subgroupAt(g, s1);
      if (a < 0) continue;
      for (int32_t s2 = s1 + 1; s2 < data.SlotCount; ++s2) {
        const int32_t b = subgroupAt(g, s2);
        if (b >= 0 && !visit(a, b, false)) return;
      }
    }
}

// Pairs without walking them: tens of thousands of columns make billions of pairs.
size_t CountPairs(const TGroupDataSets& data) {
  size_t total = 0;
  // perSlot counts how many groups fill each slot; a negative SlotCount gives no slots at all.
  std::vector<size_t> perSlot(static_cast<size_t>(std::max(data.SlotCount, 0)), 0);
  for (const std::vector<int32_t>& slots : data.Groups) {
    size_t inGroup = 0;
    for (size_t s = 0; s < slots.size() && s < perSlot.size(); ++s)
      if (slots[s] >= 0) ++perSlot[s], ++inGroup;
    // k(k-1)/2 pairs among the group's k filled slots, so 3 give 3 and 4 give 6. The guard keeps k
    // - 1 from wrapping around when k is 0.
    total += inGroup * (inGroup - (inGroup > 0 ? 1 : 0)) / 2;
  }
  // The same count across groups for each slot.
  for (size_t k : perSlot) total += k * (k - (k > 0 ? 1 : 0)) / 2;
  return total;
}

std::string Name(const TGroupDataSets& data, int32_t i) {
  // Places count from 1, so index 0 prints as "#1", followed by a space and the name when there is
  // one.
  std::string s = "#" + FormatInt(static_cast<int64_t>(i) + 1);
  const std::string& name = data.Subgroups[static_cast<size_t>(i)].Name;
  if (!name.empty()) s += " " + name;
  return s;
}

std::string ResultText(const char* test, const TTTestResult& r, bool wholeDF, TFormatSettings fs) {
  // A failed test shows only its reason. Otherwise t is shown with three decimals, df either
  // rounded to a whole number (wholeDF) or with two decimals, and then the p-value.
  if (r.Status != TTTestStatus::Ok) return std::string(test) + ": " + TestFailureText(r.Status);
  return std::string(test) + " t = " + FormatFixed(r.T, 3, 0, fs) + ", df = " +
         (wholeDF ? FormatGeneral15(std::round(r.DF), fs) : FormatFixed(r.DF, 2, 0, fs)) + ", " +
         FormatPValue(r.P, fs);
}

}  // namespace

TRepeatComparisons CompareRepeats(const TGroupDataSets& data, bool paired, size_t limit) {
  TRepeatComparisons out;
  // Total is computed before any testing, so it covers every pair even when limit cuts the list
  // short; limit 0 returns only this count.
  out.Total = CountPairs(data);
  if (limit == 0) return out;
  // The means of each subgroup once, however many pairs it is in.
  std::vector<std::vector<double>> means(data.Subgroups.size());
  // ready is kept separately because an empty vector is itself a valid, cached result.
  std::vector<bool> ready(data.Subgroups.size(), false);
  const auto meansOf = [&](int32_t i) -> const std::vector<double>& {
    const size_t k = static_cast<size_t>(i);
    if (!ready[k]) means[k] = RepeatMeans(data.Subgroups[k]), ready[k] = true;
    return means[k];
  };
  ForEachPair(data, [&](int32_t a, int32_t b, bool sameKind) {
    TRepeatComparison c;
    c.A = a;
    c.B = b;
    c.SameKind = sameKind;
    c.Welch = WelchTTest(meansOf(a), meansOf(b));
    c.PairedAsked = paired;
    if (paired) c.Paired = PairedTTest(meansOf(a), meansOf(b));
    out.Items.push_back(c);
    // Returning false once the list holds limit items stops ForEachPair, so limit 200 tests
    // exactly the first 200 pairs.
    return out.Items.size() < limit;
  });
  return out;
}

std::string TestFailureText(TTTestStatus status) {
  switch (status) {
    case TTTestStatus::TooFewValues:
      return "needs 2 or more repeats";
    case TTTestStatus::UnequalCounts:
      return "needs the same number of repeats on both sides";
    case TTTestStatus::NoVariance:
      return "t undefined: the repeat means do not vary";
    case TTTestStatus::NotFinite:
      return "t undefined: the values exceed the number range";
    case TTTestStatus::Ok:
      break;
  }
  // Ok has no failure text, so it falls through to an empty string.
  return {};
}

std::vector<std::string> WriteRepeatTests(const TGroupDataSets& data, bool paired,
                                          TFormatSettings fs) {
  std::vector<std::string> lines;
  lines.push_back(paired ? "Tests over repeat means (N), two-sided, Welch and paired:"
                         : "Tests over repeat means (N), two-sided, Welch:");
  const TRepeatComparisons c = CompareRepeats(data, paired, MaxListedComparisons);
  // Total 0 means no pair exists at all, so this note alone follows the heading.
  if (c.Total == 0) {
    lines.push_back("  no two subgroups to compare");
    return lines;
  }
  for (const TRepeatComparison& r : c.Items) {
    lines.push_back(Name(data, r.A) + " vs " + Name(data, r.B) + ":");
    lines.push_back("  " + ResultText("Welch", r.Welch, false, fs));
    if (r.PairedAsked) lines.push_back("  " + ResultText("paired", r.Paired, true, fs));
  }
  // A kind that only one group has: said once, so that its missing comparison is no riddle.
  if (data.Groups.size() >= 2)
    for (int32_t slot = 0; slot < data.SlotCount; ++slot) {
      // Counts the groups whose entry for this slot points at a real subgroup. When exactly one
      // does, that subgroup had no partner in the first pass.
      int32_t only = -1, count = 0;
      for (const std::vector<int32_t>& slots : data.Groups)
        if (static_cast<size_t>(slot) < slots.size() && slots[static_cast<size_t>(slot)] >= 0 &&
            slots[static_cast<size_t>(slot)] < static_cast<int32_t>(data.Subgroups.size()))
          only = slots[static_cast<size_t>(slot)], ++count;
      if (count == 1) lines.push_back(Name(data, only) + ": no second subgroup of its kind");
    }
  // Items never exceeds Total, so this appears only when the limit cut the list: Total 250 gives
  // "and 50 more pairs".
  if (c.Total > c.Items.size())
    lines.push_back("and " + FormatInt(static_cast<int64_t>(c.Total - c.Items.size())) +
                    " more pairs, not tested (the first " +
                    FormatInt(static_cast<int64_t>(MaxListedComparisons)) + " are listed)");
  return lines;
}

}  // namespace pellmark
