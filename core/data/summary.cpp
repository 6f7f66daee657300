/*
 * Builds the plain-text summary: a count line, then for each subgroup a heading and its mean ±
 * standard error over repeats (N) and over all points (n). The longer overload appends the
 * repeat-test lines when asked.
 */
#include "core/data/summary.h"

#include "core/data/repeat_tests.h"

namespace pellmark {

std::vector<std::string> WriteSummary(const TGroupDataSets& data, TFormatSettings fs) {
  std::vector<std::string> lines;
  // One count line plus three lines per subgroup, which is the exact size before any tests are
  // appended.
  lines.reserve(1 + 3 * data.Subgroups.size());
  lines.push_back("Groups: " + FormatInt(static_cast<int64_t>(data.Subgroups.size())));
  for (const auto& sg : data.Subgroups) {
    // The heading shows the subgroup's Slot rather than its place in Subgroups, so it need not
    // match the "#k" numbering that the tests use.
    std::string head = "Group " + FormatInt(sg.Slot);
    if (!sg.Name.empty()) head += " - " + sg.Name;
    lines.push_back(head + ":");
    lines.push_back("  N = " + FormatInt(sg.RepeatCount) + ": " + Format53(sg.MeanRepeats(), fs) +
                    " \u00B1 " + Format53(sg.SEMRepeats(), fs));
    lines.push_back("  n = " + FormatInt(sg.PointCount) + ": " + Format53(sg.MeanAll(), fs) +
                    " \u00B1 " + Format53(sg.SEMAll(), fs));
  }
  return lines;
}

std::vector<std::string> WriteSummary(const TGroupDataSets& data, TFormatSettings fs, bool tests,
                                      bool paired) {
  std::vector<std::string> lines = WriteSummary(data, fs);
  if (tests) {
    const std::vector<std::string> more = WriteRepeatTests(data, paired, fs);
    lines.insert(lines.end(), more.begin(), more.end());
  }
  return lines;
}

}  // namespace pellmark
