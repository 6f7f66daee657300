// The built-in sample: its exact shape, and what the parser makes of it.
#include "core/data/sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/data/datasets.h"
#include "core/data/text_util.h"

using namespace pellmark;

namespace {

// Three groups, each with one Nucleus and one Centrosome column.
constexpr int kColumns = 6;
// The two tab-only rows split the sample into three blocks, so each column has three repeats.
constexpr int kSeparatorLines[] = {36, 71};  // 0-based; the header is line 0

// Values are written as a spreadsheet shows them: an optional minus, digits and at most two
// decimals without trailing zeros ("2.9", never "2.90" or "2.").
bool IsShortTwoDecimalNumber(std::string_view s) {
  // The minus is taken off first, so "-" alone leaves an empty whole part and is refused.
  if (!s.empty() && s.front() == '-') s.remove_prefix(1);
  const size_t dot = s.find('.');
  const std::string_view whole = s.substr(0, dot);
  // An empty whole part refuses ".5" and "".
  if (whole.empty() ||
      !std::all_of(whole.begin(), whole.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  // A plain integer such as "12" needs no decimals.
  if (dot == std::string_view::npos) return true;
  const std::string_view frac = s.substr(dot + 1);
  // "2." fails as empty, "2.90" on its trailing zero and "2.905" on its length.
  return !frac.empty() && frac.size() <= 2 && frac.back() != '0' &&
         std::all_of(frac.begin(), frac.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// lines_ is split from text_ when it is initialised, so text_ must stay declared first.
class SampleTest : public testing::Test {
 protected:
  std::string_view text_ = SampleText();
  TStringViews lines_ = SplitLines(text_);
};

}  // namespace

TEST_F(SampleTest, LinesAreLfTerminatedWithHeaderAndBlockSeparators) {
  ASSERT_FALSE(text_.empty());
  EXPECT_EQ(text_.back(), '\n');
  EXPECT_EQ(text_.find('\r'), std::string_view::npos);
  // With no "\n\n" the block separators must be tab-only rows, and the text has no blank line at
  // its end.
  EXPECT_EQ(text_.find("\n\n"), std::string_view::npos) << "no empty line, not even at the end";

  // 106 lines: the header, the two separator rows and 103 data rows.
  ASSERT_EQ(lines_.size(), 106u);
  EXPECT_EQ(lines_[0], "Nucleus\tCentrosome\tNucleus\tCentrosome\tNucleus\tCentrosome");
  EXPECT_EQ(lines_[1], "-30.01\t2.9\t6.61\t3.53\t-44.43\t11.59");
  EXPECT_EQ(lines_[2], "-16.15\t-12.74\t-18.21\t3.11\t-5.04\t-25.2");
  for (int i : kSeparatorLines)
    EXPECT_EQ(lines_[static_cast<size_t>(i)], "\t\t\t\t\t") << "line " << i + 1;
}

TEST_F(SampleTest, DataRowsHoldSixCellsOf584ShortNumbersFromMinus61_2To42_88) {
  ASSERT_EQ(lines_.size(), 106u);
  int count = 0;
  double lo = MaxDouble, hi = -MaxDouble;
  // Reset at each separator, because a column may end early in one block and start again in the
  // next.
  bool ended[kColumns] = {};  // the column's values in this block are over
  for (size_t i = 1; i < lines_.size(); ++i) {
    const TStringViews cells = SplitText(lines_[i], '\t');
    // Separator rows are five tabs, so they also split into six cells.
    ASSERT_EQ(cells.size(), static_cast<size_t>(kColumns)) << "line " << i + 1;
    if (std::find(std::begin(kSeparatorLines), std::end(kSeparatorLines), static_cast<int>(i)) !=
        std::end(kSeparatorLines)) {
      std::fill(std::begin(ended), std::end(ended), false);
      continue;
    }
    EXPECT_FALSE(AllEmpty(cells)) << "empty row inside a block at line " << i + 1;
    for (int c = 0; c < kColumns; ++c) {
      const std::string_view cell = cells[static_cast<size_t>(c)];
      if (cell.empty()) {
        ended[c] = true;
        continue;
      }
      // An empty cell inside a block would split the column into an extra repeat.
      EXPECT_FALSE(ended[c]) << "value after a gap at line " << i + 1 << ", column " << c;
      EXPECT_TRUE(IsShortTwoDecimalNumber(cell)) << "line " << i + 1 << ": " << cell;
      double v = 0;
      ASSERT_TRUE(TryParseNumber(cell, v)) << cell;
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      ++count;
    }
  }
  // 584 equals the sum of pointCounts in the parse test: 4 * 96 + 2 * 100.
  EXPECT_EQ(count, 584);
  EXPECT_EQ(lo, -61.2);
  EXPECT_EQ(hi, 42.88);
}

TEST_F(SampleTest, ParsesIntoThreeGroupsOfThreeRepeatsPerColumn) {
  TGroupDataSets data;
  data.ParseText(text_);
  ASSERT_EQ(data.Subgroups.size(), static_cast<size_t>(kColumns));
  // Each inner list holds the subgroup indexes of one group, here consecutive column pairs.
  const std::vector<std::vector<int32_t>> groups = {{0, 1}, {2, 3}, {4, 5}};
  EXPECT_EQ(data.Groups, groups);
  // Two slots for the two kinds; the loop below checks that each column's slot is its index mod 2.
  EXPECT_EQ(data.SlotCount, 2);

  // Values per repeat (block) of each column: shorter columns end early in their block.
  const int perRepeat[kColumns][3] = {{32, 30, 34}, {32, 30, 34}, {34, 31, 31},
                                      {34, 31, 31}, {35, 34, 31}, {35, 34, 31}};
  // Each entry is its row of perRepeat summed, such as 32 + 30 + 34 = 96 and 35 + 34 + 31 = 100.
  const int32_t pointCounts[kColumns] = {96, 96, 96, 96, 100, 100};
  for (int c = 0; c < kColumns; ++c) {
    const TSubgroupDataSets& s = data.Subgroups[static_cast<size_t>(c)];
    SCOPED_TRACE("column " + std::to_string(c));
    EXPECT_EQ(s.Name, c % 2 == 0 ? "Nucleus" : "Centrosome");
    EXPECT_EQ(s.Slot, c % 2);
    EXPECT_EQ(s.RepeatCount, 3);
    EXPECT_EQ(s.PointCount, pointCounts[c]);
    ASSERT_EQ(s.Repeats.size(), 3u);
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(s.Repeats[static_cast<size_t>(r)].Count, perRepeat[c][r]) << "repeat " << r;
  }
  EXPECT_EQ(data.MinValue(), -61.2);
  EXPECT_EQ(data.MaxValue(), 42.88);
}
