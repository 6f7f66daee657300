#pragma once
// Tests of differences between subgroups over their repeats: each independent experiment
// counts once, by its mean, however many points it holds (counting points as independent
// makes false positives common). Compared are the subgroups of one kind in different groups
// (the same marker under control and treatment) and the subgroups within one group.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/datasets.h"
#include "core/data/format.h"
#include "core/data/ttest.h"

namespace pellmark {

// The means of a subgroup's repeats, in input order.
std::vector<double> RepeatMeans(const TSubgroupDataSets& sg);

struct TRepeatComparison {
  int32_t A = 0, B = 0;   // subgroup indexes, A before B in the data
  bool SameKind = false;  // the same slot in two groups; otherwise two slots of one group
  TTTestResult Welch;
  bool PairedAsked = false;
  TTTestResult Paired;  // only when PairedAsked
};

struct TRepeatComparisons {
  std::vector<TRepeatComparison> Items;  // at most the limit asked for
  size_t Total = 0;                      // every pair there is, listed or not
};

// Every pair: first, kind by kind, the subgroups of one kind in different groups (groups in
// order), then, group by group, the pairs within a group (slots in order). Only the first
// `limit` pairs are tested; Total counts them all. paired adds the paired test to each.
TRepeatComparisons CompareRepeats(const TGroupDataSets& data, bool paired, size_t limit);

// Pairs the summary lists at most; beyond them one line says how many were left out.
inline constexpr size_t MaxListedComparisons = 200;

// The summary's section of tests: a heading and one line per test, no NaN or infinity ever
// printed; subgroups are named "#k Name" by their place k (from 1) in the summary above.
std::vector<std::string> WriteRepeatTests(const TGroupDataSets& data, bool paired,
                                          TFormatSettings fs);

// What the summary says for a test that has no result (status other than Ok).
std::string TestFailureText(TTTestStatus status);

}  // namespace pellmark
