// The summary report and the shared number formats.
#include "core/data/summary.h"

#include <gtest/gtest.h>

#include "core/data/datasets.h"
#include "core/data/format.h"
#include "core/data/sample.h"

using namespace pellmark;

namespace {
// Parses with the given separator and writes the report with the same one; FullStop is the
// default.
std::vector<std::string> SummaryOf(const std::string& text, TFormatSettings fs = FullStop) {
  TGroupDataSets d;
  d.ParseText(text, fs);
  return WriteSummary(d, fs);
}
}  // namespace

TEST(Summary, SampleBeginsWithTheKnownReport) {
  // Each pass parses and prints with one separator, so the expected lines differ only in '.'
  // becoming ','.
  for (char sep : {'.', ','}) {
    TGroupDataSets d;
    d.ParseText(SampleText(), TFormatSettings{sep});
    const auto lines = WriteSummary(d, TFormatSettings{sep});
    ASSERT_EQ(lines.size(), 19u);
    // Only the first eight of the 19 lines are compared.
    std::vector<std::string> head(lines.begin(), lines.begin() + 8);
    std::vector<std::string> want = {
        "Groups: 6",
        "Group 0 - Nucleus:",
        "  N = 3: -20.831 \u00B1 1.635",
        "  n = 96: -20.714 \u00B1 1.827",
        "Group 1 - Centrosome:",
        "  N = 3: -1.610 \u00B1 0.578",
        "  n = 96: -1.652 \u00B1 1.229",
        "Group 0 - Nucleus:",
    };
    if (sep == ',')
      for (auto& w : want)
        for (auto& c : w)
          if (c == '.') c = ',';
    EXPECT_EQ(head, want) << "separator " << sep;
  }
}

TEST(Summary, HeadingsMarkersAndWidths) {
  // Text without numbers yields only the count line.
  EXPECT_EQ(SummaryOf("text only\n"), (std::vector<std::string>{"Groups: 0"}));
  // No header: one group per column, every heading shows slot 0; a single value and a single
  // repeat print the -1 marker.
  EXPECT_EQ(
      SummaryOf("5\t1000\n\t\n\t2000\n"),
      (std::vector<std::string>{
          "Groups: 2", "Group 0:", "  N = 1: 5.000 \u00B1 -1.000", "  n = 1: 5.000 \u00B1 -1.000",
          "Group 0:", "  N = 2: 1500.000 \u00B1 500.000", "  n = 2: 1500.000 \u00B1 500.000"}));
  // Headings sit every third line after the count line; after the empty column, the third heading
  // shows 0 again.
  const auto slots = SummaryOf("1\t2\t\t3\n");
  EXPECT_EQ(slots[1], "Group 0:");
  EXPECT_EQ(slots[4], "Group 1:");
  EXPECT_EQ(slots[7], "Group 0:");
  const std::string longName(300, 'n');
  // A 300-character name appears whole in its heading.
  EXPECT_EQ(SummaryOf(longName + "\n1\n")[1], "Group 0 - " + longName + ":");
}
