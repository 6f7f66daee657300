#pragma once
// The plain-text report of the parsed data: per subgroup its mean with standard error over the
// repeats (N) and over all points (n).
#include <string>
#include <vector>

#include "core/data/datasets.h"
#include "core/data/format.h"

namespace pellmark {

std::vector<std::string> WriteSummary(const TGroupDataSets& data, TFormatSettings fs);

// The report, followed, when tests is set, by the tests over repeat means (WriteRepeatTests in
// core/data/repeat_tests.h), with the paired test when paired is set.
std::vector<std::string> WriteSummary(const TGroupDataSets& data, TFormatSettings fs, bool tests,
                                      bool paired);

}  // namespace pellmark
