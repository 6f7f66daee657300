// Tests over repeat means in the summary: which pairs, their texts, and the cases without a
// result.
#include "core/data/repeat_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/datasets.h"
#include "core/data/sample.h"

namespace pellmark {
namespace {

// Parses the text into a fresh data set under the given separator, FullStop by default, so each
// check starts from its own parse.
TGroupDataSets Parse(const std::string& text, TFormatSettings fs = FullStop) {
  TGroupDataSets d;
  d.ParseText(text, fs);
  return d;
}

// Repeat means 12.1 14.3 13.8 against 16.2 17.9 15.4: R's t.test gives t = -3.1209,
// df = 3.9593, p-value = 0.03599 (Welch) and t = -4.0589, df = 2, p-value = 0.05568 (paired).
const char* const ThreeRepeats =
    "Ctrl\tDrug\n"
    "12.0\t16.2\n"
    "12.2\t\n"
    "\t17.8\n"
    "14.3\t18.0\n"
    "\t\n"
    "13.7\t15.4\n"
    "13.9\t\n";

// An empty cell ends that column's repeat, so Ctrl reads as 12.0 12.2 | 14.3 | 13.7 13.9 with
// means 12.1, 14.3 and 13.8. Drug reads as 16.2 | 17.8 18.0 | 15.4 with means 16.2, 17.9 and 15.4,
// which are the figures in the R note.
TEST(RepeatTests, MeansOfTheRepeatsNotOfThePoints) {
  const TGroupDataSets d = Parse(ThreeRepeats);
  ASSERT_EQ(d.Subgroups.size(), 2u);
  const std::vector<double> ctrl = RepeatMeans(d.Subgroups[0]);
  ASSERT_EQ(ctrl.size(), 3u);
  EXPECT_DOUBLE_EQ(ctrl[0], 12.1);
  EXPECT_DOUBLE_EQ(ctrl[1], 14.3);
  EXPECT_DOUBLE_EQ(ctrl[2], 13.8);
}

// Each case gives the input, whether the paired test is asked, the decimal separator and the exact
// lines expected. "unequal repeat counts" has 2 repeats in A (1 | 2) against 3 in B (2 | 4 5 | 7),
// so Welch runs but paired is refused. In "a kind in one group only", B has no partner, so it gets
// its own closing line after the pairs.
TEST(RepeatTests, SectionTextsAgreeWithR) {
  struct TCase {
    const char* Name;
    std::string Input;
    bool Paired;
    char Separator;
    std::vector<std::string> Want;
  };
  const TCase cases[] = {
      {"Welch only",
       ThreeRepeats,
       false,
       '.',
       {"Tests over repeat means (N), two-sided, Welch:", "#1 Ctrl vs #2 Drug:",
        "  Welch t = -3.121, df = 3.96, p = 0.0360"}},
      {"Welch and paired, decimal comma",
       ThreeRepeats,
       true,
       ',',
       {"Tests over repeat means (N), two-sided, Welch and paired:", "#1 Ctrl vs #2 Drug:",
        "  Welch t = -3,121, df = 3,96, p = 0,0360", "  paired t = -4,059, df = 2, p = 0,0557"}},
      {"one repeat each",
       "A\tB\n1\t2\n3\t5\n",
       true,
       '.',
       {"Tests over repeat means (N), two-sided, Welch and paired:", "#1 A vs #2 B:",
        "  Welch: needs 2 or more repeats", "  paired: needs 2 or more repeats"}},
      {"repeats of one point, identical means",
       "A\tB\n2\t2\n\t\n2\t2\n",
       false,
       '.',
       {"Tests over repeat means (N), two-sided, Welch:", "#1 A vs #2 B:",
        "  Welch: t undefined: the repeat means do not vary"}},
      {"unequal repeat counts, paired",
       "A\tB\n1\t2\n\t\n2\t4\n\t5\n\t\n\t7\n",
       true,
       '.',
       {"Tests over repeat means (N), two-sided, Welch and paired:", "#1 A vs #2 B:",
        "  Welch t = -1.964, df = 2.44, p = 0.165",
        "  paired: needs the same number of repeats on both sides"}},
      {"a kind in one group only",
       "A\tB\tA\n1\t2\t3\n\t\t\n2\t4\t3\n",
       false,
       '.',
       {"Tests over repeat means (N), two-sided, Welch:", "#1 A vs #3 A:",
        "  Welch t = -3.000, df = 1.00, p = 0.205", "#1 A vs #2 B:",
        "  Welch t = -1.342, df = 1.47, p = 0.350", "#2 B: no second subgroup of its kind"}},
      {"a single subgroup",
       "A\n1\n\n2\n",
       false,
       '.',
       {"Tests over repeat means (N), two-sided, Welch:", "  no two subgroups to compare"}},
      {"no data",
       "",
       false,
       '.',
       {"Tests over repeat means (N), two-sided, Welch:", "  no two subgroups to compare"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string input = c.Input;
    // Under a decimal comma every full stop in the input becomes a comma, so the same numbers are
    // read; the R results then print with commas, such as -3,121.
    if (c.Separator == ',')
      for (char& ch : input)
        if (ch == '.') ch = ',';
    const TFormatSettings fs{c.Separator};
    // Compares the whole list of lines, so order, header and every text case must match exactly.
    EXPECT_EQ(WriteRepeatTests(Parse(input, fs), c.Paired, fs), c.Want);
  }
}

TEST(RepeatTests, PairsOfOneKindAcrossGroupsThenWithinGroups) {
  // Two groups of Nucleus and Centrosome: the two kinds across the groups, then each group's
  // Nucleus against its Centrosome.
  const TGroupDataSets d =
      Parse("Nucleus\tCentrosome\tNucleus\tCentrosome\n1\t2\t3\t4\n\t\t\t\n2\t3\t5\t6\n");
  // The limit of 100 is far above the 4 pairs, so every pair is listed and Total equals the count
  // of Items.
  const TRepeatComparisons c = CompareRepeats(d, false, 100);
  ASSERT_EQ(c.Total, 4u);
  ASSERT_EQ(c.Items.size(), 4u);
  // Same-kind pairs across the groups come first (0 and 2 Nucleus, 1 and 3 Centrosome), then each
  // group's own pair (0 and 1, 2 and 3); SameKind marks which.
  const std::pair<int, int> want[] = {{0, 2}, {1, 3}, {0, 1}, {2, 3}};
  const bool sameKind[] = {true, true, false, false};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(c.Items[i].A, want[i].first) << i;
    EXPECT_EQ(c.Items[i].B, want[i].second) << i;
    EXPECT_EQ(c.Items[i].SameKind, sameKind[i]) << i;
    // PairedAsked follows the false passed to CompareRepeats.
    EXPECT_FALSE(c.Items[i].PairedAsked);
  }
}

TEST(RepeatTests, ManyColumnsAreCountedNotAllTested) {
  // 600 unnamed columns in one row: each becomes a group of its own (one kind), so there are
  // 600 * 599 / 2 pairs; only the first ones are tested and listed.
  std::string row;
  // Builds "0\t1\t...\t599" with no leading tab.
  for (int i = 0; i < 600; ++i) row += (i ? "\t" : "") + std::to_string(i);
  // The row twice around an empty line gives each column two repeats.
  const TGroupDataSets d = Parse(row + "\n\n" + row + "\n");
  const TRepeatComparisons c = CompareRepeats(d, true, MaxListedComparisons);
  // 600 * 599 / 2 = 179700 pairs are counted, though only MaxListedComparisons of them are built.
  EXPECT_EQ(c.Total, 600u * 599u / 2);
  EXPECT_EQ(c.Items.size(), MaxListedComparisons);
  const std::vector<std::string> lines = WriteRepeatTests(d, false, FullStop);
  // 179700 counted minus 179500 untested leaves the 200 listed, the same number as
  // MaxListedComparisons.
  EXPECT_EQ(lines.back(), "and 179500 more pairs, not tested (the first 200 are listed)");
}

TEST(RepeatTests, SampleHasNoUndefinedNumbers) {
  for (bool paired : {false, true}) {
    const TGroupDataSets d = Parse(std::string(SampleText()));
    // One header line plus, for each of the 9 pairs, a heading and one line per test: 1 + 9 * 2 =
    // 19 without paired, 1 + 9 * 3 = 28 with it.
    const std::vector<std::string> lines = WriteRepeatTests(d, paired, FullStop);
    // 3 groups of 2 kinds: 3 pairs per kind across the groups, 1 within each group.
    EXPECT_EQ(lines.size(), 1u + 9u * (paired ? 3u : 2u));
    for (const std::string& line : lines) {
      // These substrings catch a non-finite value printed as a number, so every sample pair must
      // give a finite t, df and p.
      EXPECT_EQ(line.find("nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("inf"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace pellmark
