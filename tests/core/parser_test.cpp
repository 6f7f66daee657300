// The parser: rows become groups, subgroups and repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/data/datasets.h"
#include "core/data/text_util.h"

using namespace pellmark;

namespace {

// Builds input text from rows written as cells separated by '/', '.' standing for an empty
// cell, the way spreadsheet rows are shown in the worked examples.
std::string Rows(std::initializer_list<const char*> rows) {
  // Each row is split on '/', each cell trimmed, "." cleared, and the cells joined with tabs, one
  // line per row. For example, "1/./2" becomes "1\t\t2\n".
  std::string text;
  for (const char* row : rows) {
    std::string line;
    for (const auto& cell : SplitText(row, '/')) {
      std::string c(Trim(cell));
      if (c == ".") c.clear();
      line += c + "\t";
    }
    // SplitText always returns at least one cell, so there is always a trailing tab to drop.
    line.pop_back();
    text += line + "\n";
  }
  return text;
}

// The parser's full-stop locale is the default, as most cases use it.
TGroupDataSets Parse(const std::string& text, TFormatSettings fs = FullStop) {
  TGroupDataSets d;
  d.ParseText(text, fs);
  return d;
}

// ValuesOf gives a span into the subgroup's values; it is copied so whole repeats can be compared
// with ==.
std::vector<std::vector<double>> RepeatValues(const TSubgroupDataSets& s) {
  std::vector<std::vector<double>> out;
  for (const auto& r : s.Repeats) {
    const std::span<const double> values = s.ValuesOf(r);
    out.emplace_back(values.begin(), values.end());
  }
  return out;
}

using Groups = std::vector<std::vector<int32_t>>;

}  // namespace

// groups lists, for each group, the subgroup index at each slot, with -1 where a slot has no
// subgroup. slots is the slot of each subgroup in parse order.
struct GroupingCase {
  const char* name;
  std::string text;
  Groups groups;
  int slotCount;
  std::vector<int> slots;
};

// gtest prints this name in place of the case's bytes when a test fails.
void PrintTo(const GroupingCase& c, std::ostream* os) { *os << c.name; }

class ParserGrouping : public testing::TestWithParam<GroupingCase> {};

TEST_P(ParserGrouping, FormsGroupsAndSlots) {
  const auto& c = GetParam();
  const auto d = Parse(c.text);
  EXPECT_EQ(d.Groups, c.groups);
  EXPECT_EQ(d.SlotCount, c.slotCount);
  std::vector<int> slots;
  for (const auto& s : d.Subgroups) slots.push_back(s.Slot);
  EXPECT_EQ(slots, c.slots);
}

// In MissingNameLeavesHole, A and B take slots 0 and 1. The second A starts a new group, and C is
// a new name in slot 2, so the second group has a hole at slot 1. Names match without regard to
// ASCII case, so nucleus and Nucleus repeat one name and split the columns into two groups. At
// most six slots exist, so a seventh name goes back to slot 0 in a new group. Text-only or empty
// input gives no groups and no slots.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParserGrouping,
    testing::Values(
        GroupingCase{"NamedTwoGroups",
                     Rows({"Nucleus/Centrosome/Nucleus/Centrosome", "1/2/3/4", "5/6/7/8", "././.",
                           "9/10/11/12"}),
                     {{0, 1}, {2, 3}},
                     2,
                     {0, 1, 0, 1}},
        GroupingCase{"MissingNameLeavesHole",
                     Rows({"A/B/A/C", "1/2/3/4"}),
                     {{0, 1}, {2, -1, 3}},
                     3,
                     {0, 1, 0, 2}},
        GroupingCase{"NoHeaderSingleGroupSplit", Rows({"1/2", "3/4"}), {{0}, {1}}, 1, {0, 0}},
        GroupingCase{"EmptyColumnSeparatesGroups",
                     Rows({"1/./2/3", "4/./5/6"}),
                     {{0}, {1, 2}},
                     2,
                     {0, 0, 1}},
        GroupingCase{
            "NamesIgnoreAsciiCase", Rows({"nucleus/Nucleus", "1/2"}), {{0}, {1}}, 1, {0, 0}},
        GroupingCase{"SeventhNameSharesFirstSlot",
                     Rows({"A/B/C/D/E/F/G", "1/2/3/4/5/6/7"}),
                     {{0, 1, 2, 3, 4, 5}, {6}},
                     6,
                     {0, 1, 2, 3, 4, 5, 0}},
        GroupingCase{"HeaderWithoutNumbersColumnDisappears",
                     Rows({"A/B/C", "1/./3"}),
                     {{0}, {1}},
                     1,
                     {0, 0}},
        GroupingCase{"EmptyFirstHeaderCellFallsBackToUnnamed",
                     Rows({"/B/B", "1/2/3"}),
                     {{0}, {1}, {2}},
                     1,
                     {0, 0, 0}},
        // More than six unnamed columns in one of several groups continue in a new group.
        GroupingCase{"LongUnnamedRunWrapsAfterSix",
                     Rows({"1/2/3/4/5/6/7/8/./9"}),
                     {{0, 1, 2, 3, 4, 5}, {6, 7}, {8}},
                     6,
                     {0, 1, 2, 3, 4, 5, 0, 1, 0}},
        GroupingCase{"TextOnly", Rows({"a/b", "c/d"}), {}, 0, {}},
        GroupingCase{"Empty", "", {}, 0, {}}),
    [](const auto& param) { return std::string(param.param.name); });

// The blank row splits column 0 into the repeats {1, 5} and {9}. The sums are 15 and 1 + 25 + 81 =
// 107. The repeat means are 3 and 9, so MeanSum is 12 and MeanSumSq is 9 + 81 = 90. GetValue
// counts across repeats, and index 3 is past the three points, giving 0.
TEST(Parser, RepeatsAndCachedSums) {
  const auto d = Parse(
      Rows({"Nucleus/Centrosome/Nucleus/Centrosome", "1/2/3/4", "5/6/7/8", "././.", "9/10/11/12"}));
  ASSERT_EQ(d.Subgroups.size(), 4u);
  const auto& s = d.Subgroups[0];
  EXPECT_EQ(s.Name, "Nucleus");
  EXPECT_EQ(RepeatValues(s), (std::vector<std::vector<double>>{{1, 5}, {9}}));
  EXPECT_EQ(s.RepeatCount, 2);
  EXPECT_EQ(s.PointCount, 3);
  EXPECT_EQ(s.Sum, 15);
  EXPECT_EQ(s.SumSq, 107);
  EXPECT_EQ(s.MeanSum, 12);
  EXPECT_EQ(s.MeanSumSq, 90);
  EXPECT_EQ(s.GetAllValues(), (std::vector<double>{1, 5, 9}));
  EXPECT_EQ(s.GetValue(2), 9);
  EXPECT_EQ(s.GetValue(3), 0);
  EXPECT_EQ(d.MaxPointCount(), 3);
}

TEST(Parser, EmptyRowsStartRepeatsOnlyWhereTheyHaveCells) {
  // An entirely empty line is one empty cell: only the first column gets a new repeat; two empty
  // rows act as one; empty cells before a column's first number create no repeat.
  const auto d = Parse("1\t.5\n\n\n2\t3\n\t\n4\t5\n");
  ASSERT_EQ(d.Subgroups.size(), 2u);
  // Column 0 takes 1, then the two empty lines as one break, then 2, then the row of two empty
  // cells as a break in both columns, then 4. Column 1 had no cell on the empty lines, so 0.5 and
  // 3 stay in one repeat.
  EXPECT_EQ(RepeatValues(d.Subgroups[0]), (std::vector<std::vector<double>>{{1}, {2}, {4}}));
  EXPECT_EQ(RepeatValues(d.Subgroups[1]), (std::vector<std::vector<double>>{{0.5, 3}, {5}}));

  // Column 0 is empty until the third row, so its only repeat starts with 3.
  const auto late = Parse("\t1\n\t2\n3\t4\n");
  EXPECT_EQ(RepeatValues(late.Subgroups[0]), (std::vector<std::vector<double>>{{3}}));
}

// The row "4" has one cell, so only column 0 takes a value; column 2 gets 3 and 7 in one repeat,
// with no break.
TEST(Parser, ShorterNumericRowTouchesOnlyItsColumns) {
  const auto d = Parse("1\t2\t3\n4\n5\t6\t7\n");
  EXPECT_EQ(RepeatValues(d.Subgroups[0]), (std::vector<std::vector<double>>{{1, 4, 5}}));
  EXPECT_EQ(RepeatValues(d.Subgroups[2]), (std::vector<std::vector<double>>{{3, 7}}));
}

// "note/here" after numbers is left out and splits nothing, so A keeps 1 and 3 in one repeat.
// "5/x" holds a non-number, so its 5 is left out as well.
TEST(Parser, TextAfterNumbersIsIgnored) {
  const auto d = Parse(Rows({"A/B", "1/2", "note/here", "3/4", "5/x"}));
  EXPECT_EQ(RepeatValues(d.Subgroups[0]), (std::vector<std::vector<double>>{{1, 3}}));
  EXPECT_EQ(d.Subgroups[0].Name, "A");
}

TEST(Parser, LeadingEmptyRowsAndColumns) {
  // Empty rows are numeric rows: a name row after them is text after numbers and is ignored.
  // The empty first column has no repeat and is dropped.
  const auto d = Parse("\n\t\n\tA\n\t1\n\t2\n");
  ASSERT_EQ(d.Subgroups.size(), 1u);
  EXPECT_EQ(d.Subgroups[0].Name, "");
  EXPECT_EQ(d.Subgroups[0].PointCount, 2);
  EXPECT_EQ(d.Groups, (Groups{{0}}));

  // Without the leading empty rows, "A" comes before any numbers and names the column.
  const auto named = Parse("\tA\n\t1\n\t2\n");
  ASSERT_EQ(named.Subgroups.size(), 1u);
  EXPECT_EQ(named.Subgroups[0].Name, "A");
}

TEST(Parser, LineEndsAsATextBoxSplitsThem) {
  // LF, CRLF, CR and mixed line ends all give the same two points in one repeat, even without a
  // final line end.
  for (const char* text : {"A\n1\n2\n", "A\r\n1\r\n2\r\n", "A\r1\r2\r", "A\n1\r\n2"}) {
    const auto d = Parse(text);
    ASSERT_EQ(d.Subgroups.size(), 1u) << text;
    EXPECT_EQ(d.Subgroups[0].PointCount, 2) << text;
    EXPECT_EQ(d.Subgroups[0].RepeatCount, 1) << text;
  }
  // A trailing line end adds no line, but a second one adds an empty line; empty text has no lines
  // at all.
  EXPECT_EQ(SplitLines("a\n").size(), 1u);
  EXPECT_EQ(SplitLines("a\n\n").size(), 2u);
  EXPECT_EQ(SplitLines("").size(), 0u);
}

// xs is the X of each subgroup in parse order. MinX and MaxX are the range, and xMode is what
// IsXMode reports.
struct XCase {
  const char* name;
  std::string text;
  std::vector<double> xs;
  double minX, maxX;
  bool xMode;
};

void PrintTo(const XCase& c, std::ostream* os) { *os << c.name; }

class ParserX : public testing::TestWithParam<XCase> {};

TEST_P(ParserX, Positions) {
  const auto& c = GetParam();
  const auto d = Parse(c.text);
  std::vector<double> xs;
  for (const auto& s : d.Subgroups) xs.push_back(s.X);
  EXPECT_EQ(xs, c.xs);
  EXPECT_EQ(d.MinX, c.minX);
  EXPECT_EQ(d.MaxX, c.maxX);
  EXPECT_EQ(d.IsXMode(), c.xMode);
}

// An X row is a line right after the header whose cells begin with "X:" in either case. An empty
// cell in it takes the position of the column to its left. Positions read before the header are
// not used, and a column with "X:" but no number both stay at -MaxDouble, and then X mode is off.
// Without a header every position is 0 and X mode is off.
INSTANTIATE_TEST_SUITE_P(
    Examples, ParserX,
    testing::Values(
        XCase{
            "XRowAfterHeader", "Day\tDay\tDay\nX: 0\tX: 2\tx:7\n1\t2\t3\n", {0, 2, 7}, 0, 7, true},
        XCase{"UnsetInheritsLeft", "A\tB\tC\nX:1\t\tX:5\n1\t2\t3\n", {1, 1, 5}, 1, 5, true},
        XCase{"XRowBeforeHeaderHasNoEffect",
              "X:1\tX:2\nA\tB\n1\t2\n",
              {-MaxDouble, -MaxDouble},
              -MaxDouble,
              -MaxDouble,
              false},
        XCase{"FirstColumnWithoutPosition",
              "A\tB\nX:\tX:2\n1\t2\n",
              {-MaxDouble, 2},
              -MaxDouble,
              2,
              false},
        XCase{"NoHeaderMeansZero", "1\t2\n", {0, 0}, 0, 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

struct NumberCase {
  const char* text;
  char separator;
  bool ok;
  double value;
};

// Spaces around a number, a sign, an exponent, a dot at either end and a trailing % with or
// without a space are all accepted. An underflow reads as 0 while an overflow, inf, nan, hex and
// inner spaces are refused. Under a comma separator a full stop is read too, but not both in one
// number.
TEST(TryParseNumber, Syntax) {
  const NumberCase cases[] = {
      {"12.5", '.', true, 12.5}, {"12.5%", '.', true, 12.5},
      {"7 %", '.', true, 7},     {" 7 ", '.', true, 7},
      {"-3", '.', true, -3},     {"+3", '.', true, 3},
      {"1e3", '.', true, 1000},  {"1E-2", '.', true, 0.01},
      {".5", '.', true, 0.5},    {"5.", '.', true, 5},
      {"1e-400", '.', true, 0},  {"1,5", '.', false, 0},
      {"1,5", ',', true, 1.5},   {"12.5", ',', true, 12.5},
      {"1.2.3", '.', false, 0},  {"1.2,3", ',', false, 0},
      {"1e400", '.', false, 0},  {"-1e400", '.', false, 0},
      {"inf", '.', false, 0},    {"nan", '.', false, 0},
      {"0x10", '.', false, 0},   {"", '.', false, 0},
      {"%", '.', false, 0},      {"1 000", '.', false, 0},
      {"abc", '.', false, 0},    {"1e", '.', false, 0},
      {"-", '.', false, 0},      {"1.7976931348623157e308", '.', true, MaxDouble},
  };
  for (const auto& c : cases) {
    // v starts at -999 so a success that leaves it unwritten shows up; after a failure it is not
    // checked.
    double v = -999;
    EXPECT_EQ(TryParseNumber(c.text, v, TFormatSettings{c.separator}), c.ok)
        << '"' << c.text << "\" with " << c.separator;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(Parser, PercentAndCommaLineDependsOnLocale) {
  // Before numbers a line with a cell that is no number is a header; under a comma locale the
  // same line is numeric, a full stop being read as a separator too.
  const std::string text = "12.5%\t1,5\n1\t2\n";
  // Under a full stop "1,5" is no number, so the first line is the header and each column keeps
  // the single point 1 or 2.
  const auto point = Parse(text);
  EXPECT_EQ(point.Subgroups[0].Name, "12.5%");
  EXPECT_EQ(point.Subgroups[1].Name, "1,5");
  EXPECT_EQ(point.Subgroups[0].PointCount, 1);

  const auto comma = Parse(text, TFormatSettings{','});
  EXPECT_EQ(comma.Subgroups[0].GetAllValues(), (std::vector<double>{12.5, 1}));
  EXPECT_EQ(comma.Subgroups[1].GetAllValues(), (std::vector<double>{1.5, 2}));

  // Once numbers have begun the same line is text among numbers and is left out whole, so column 1
  // keeps 2 and 4.
  const auto after = Parse("1\t2\n12.5%\t1,5\n3\t4\n");
  EXPECT_EQ(after.Subgroups[1].GetAllValues(), (std::vector<double>{2, 4}));
}

// 1e400 overflows and is no number, so its line is the header and only 3 is a point.
TEST(Parser, OutOfRangeValueMakesRowText) {
  const auto d = Parse("1e400\t2\n3\t4\n");
  EXPECT_EQ(d.Subgroups[0].Name, "1e400");
  EXPECT_EQ(d.Subgroups[0].PointCount, 1);
}

// After a parse that finds no numbers the lowest and highest value fall back to MaxDouble and
// -MaxDouble, the values of an empty set.
TEST(Parser, ReparseStartsFromScratch) {
  TGroupDataSets d;
  d.ParseText("A\tB\nX:1\tX:3\n1\t2\n");
  d.ParseText("text only\n");
  EXPECT_TRUE(d.Subgroups.empty());
  EXPECT_TRUE(d.Groups.empty());
  EXPECT_EQ(d.SlotCount, 0);
  EXPECT_EQ(d.MinValue(), MaxDouble);
  EXPECT_EQ(d.MaxValue(), -MaxDouble);
}

// An empty text is one empty cell, a trailing tab leaves an empty last cell, and quotes do not
// join cells. TrimAll strips spaces, tabs and control characters from both ends. The three
// AllStartWith calls fit the third argument admitting empty cells and the fourth ignoring case.
// AppendPart returns the new name's index, and IndexOfText matches whole names without regard to
// case. AllNumbers takes empty cells and percentages as numbers.
TEST(StringHelpers, SplitTrimAndMatch) {
  EXPECT_EQ(SplitText("", '\t').size(), 1u);
  EXPECT_EQ(SplitText("a\t", '\t'), (TStringViews{"a", ""}));
  EXPECT_EQ(SplitText("\"a\tb\"", '\t').size(), 2u);  // quotes mean nothing
  TStringViews parts{" a\x01", "\tb ", ""};
  TrimAll(parts);
  EXPECT_EQ(parts, (TStringViews{"a", "b", ""}));
  EXPECT_TRUE(AllStartWith({"x:1", "", "X:2"}, "X:", true, true));
  EXPECT_FALSE(AllStartWith({"x:1", "", "X:2"}, "X:", false, true));
  EXPECT_FALSE(AllStartWith({"x:1"}, "X:", true, false));
  std::vector<std::string> names;
  EXPECT_EQ(AppendPart(names, "Nucleus"), 0);
  EXPECT_EQ(IndexOfText(names, "NUCLEUS"), 0);
  EXPECT_EQ(IndexOfText(names, "Nucleu"), -1);
  EXPECT_TRUE(AllNumbers({"1", "", "2%"}));
  EXPECT_FALSE(AllNumbers({"1", "a"}));
  EXPECT_TRUE(AllEmpty({"", ""}));
}

// Whatever the text, the parsed record keeps its promises: every subgroup has repeats with
// values and consistent sums, and sits in exactly one group at its slot, below six.
TEST(Parser, InvariantsHoldForAnyText) {
  // A fixed seed makes any failing text reproducible from the message.
  std::mt19937 rng(7);
  // Tabs and line ends appear more than once so random texts often form rows and columns.
  const std::string alphabet = "0123456789.,-+eE%X:x \t\t\t\n\n\r\nAbc";
  for (int c = 0; c < 3000; ++c) {
    // Texts run from 0 to 119 characters, so the empty text is among them.
    std::string text(rng() % 120, ' ');
    for (char& ch : text) ch = alphabet[rng() % alphabet.size()];
    for (char sep : {'.', ','}) {
      TGroupDataSets d;
      d.ParseText(text, TFormatSettings{sep});
      std::vector<int> seen(d.Subgroups.size(), 0);
      int32_t longest = 0;
      for (const auto& g : d.Groups) {
        ASSERT_FALSE(g.empty());
        ASSERT_LE(g.size(), 6u);
        longest = std::max(longest, static_cast<int32_t>(g.size()));
        for (size_t slot = 0; slot < g.size(); ++slot) {
          // A -1 is a hole at that slot and holds no subgroup.
          if (g[slot] < 0) continue;
          ASSERT_LT(static_cast<size_t>(g[slot]), d.Subgroups.size());
          ++seen[static_cast<size_t>(g[slot])];
          ASSERT_EQ(d.Subgroups[static_cast<size_t>(g[slot])].Slot, static_cast<int>(slot));
        }
      }
      // SlotCount is the length of the longest group.
      ASSERT_EQ(d.SlotCount, longest);
      for (size_t i = 0; i < d.Subgroups.size(); ++i) {
        const auto& s = d.Subgroups[i];
        ASSERT_EQ(seen[i], 1) << "subgroup " << i << " of " << text;
        ASSERT_GE(s.RepeatCount, 1);
        ASSERT_EQ(s.RepeatCount, static_cast<int32_t>(s.Repeats.size()));
        int32_t points = 0;
        for (const auto& r : s.Repeats) {
          ASSERT_GE(r.Count, 1);
          // Each repeat starts where the one before ended, so together the repeats cover all
          // values once and in order.
          ASSERT_EQ(r.First, points) << "repeats tile the values in order";
          points += r.Count;
        }
        ASSERT_EQ(s.PointCount, points);
        ASSERT_EQ(s.Values.size(), static_cast<size_t>(points));
        for (double v : s.GetAllValues()) {
          ASSERT_TRUE(std::isfinite(v));
        }
      }
      if (d.Subgroups.empty()) {
        ASSERT_TRUE(d.Groups.empty());
      }
    }
  }
}

// What the parser left out is reported next to an unchanged result.
struct ReportCase {
  const char* name;
  const char* text;
  int64_t dropped;
  std::vector<TParseReport::TRow> firstDropped;
  int64_t replaced, firstReplaced, namesRow;
  const char* message;
};

class ParserReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ParserReport, ListsWhatWasLeftOut) {
  const ReportCase& c = GetParam();
  TGroupDataSets d;
  d.ParseText(c.text, FullStop);
  EXPECT_EQ(d.Report.DroppedCount, c.dropped);
  EXPECT_EQ(d.Report.Dropped, c.firstDropped);
  EXPECT_EQ(d.Report.ReplacedCount, c.replaced);
  EXPECT_EQ(d.Report.FirstReplacedRow, c.firstReplaced);
  EXPECT_EQ(d.Report.NamesRow, c.namesRow);
  EXPECT_EQ(ParseReportMessage(d.Report), c.message);
}

// In TitleAboveTheNames, row 1 is a title and row 2 gives the names. Under a full stop "1,234.5"
// is no number, so in ThousandsSeparatorInFirstDataRow row 2 again gives the names in place of row
// 1. An X row and a blank row are reported nowhere, and text with no numbers reports nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParserReport,
    ::testing::Values(
        ReportCase{"ErrorValueInOneColumn",
                   "A\tB\n1\t2\n3\t#N/A\n5\t6\n7\tn.d.\n",
                   2,
                   {{3, "#N/A"}, {5, "n.d."}},
                   0,
                   0,
                   0,
                   "2 rows with text among the numbers were left out (first: row 3, \"#N/A\")"},
        ReportCase{"TextRowBetweenRepeats",
                   "A\tB\n1\t2\n\t\nsecond day\t\n3\t4\n",
                   1,
                   {{4, "second day"}},
                   0,
                   0,
                   0,
                   "1 row with text among the numbers was left out (row 4, \"second day\")"},
        ReportCase{"TitleAboveTheNames",
                   "My experiment\nA\tB\n1\t2\n",
                   0,
                   {},
                   1,
                   1,
                   2,
                   "Row 2 gave the column names in place of row 1"},
        ReportCase{"ThousandsSeparatorInFirstDataRow",
                   "A\tB\n1,234.5\t2\n3\t4\n",
                   0,
                   {},
                   1,
                   1,
                   2,
                   "Row 2 gave the column names in place of row 1"},
        ReportCase{"SeveralRowsAboveTheNames",
                   "Title\nDate\nA\tB\n1\t2\nend\n",
                   1,
                   {{5, "end"}},
                   2,
                   1,
                   3,
                   "1 row with text among the numbers was left out (row 5, \"end\"); row 3 gave "
                   "the column names in place of 2 text rows above it (first: row 1)"},
        ReportCase{"NothingToReport", "A\tB\nX: 1\tX: 2\n1\t2\n\n3\t4\n", 0, {}, 0, 0, 0, ""},
        ReportCase{"TextOnly", "Title\nA\tB\nnotes\n", 0, {}, 0, 0, 0, ""}),
    [](const ::testing::TestParamInfo<ReportCase>& param) {
      return std::string(param.param.name);
    });

TEST(Parser, ReportCutsLongTextAtACharacterBoundary) {
  std::string umlauts;
  // The dropped row's kept text is cut to 40 bytes and ends in "...".
  for (int i = 0; i < 21; ++i) umlauts += "\xC3\xA4";  // 42 bytes; byte 40 begins the 21st
  TGroupDataSets d;
  d.ParseText("1\n" + umlauts + "x\n", FullStop);
  ASSERT_EQ(d.Report.Dropped.size(), 1u);
  EXPECT_EQ(d.Report.Dropped[0].Text, umlauts.substr(0, 40) + "...");
  std::string ascii(41, 'a');  // one byte over: cut at 40
  // The same data sets object is reused, and its report holds only this parse's row.
  d.ParseText("1\n" + ascii + "\n", FullStop);
  EXPECT_EQ(d.Report.Dropped[0].Text, std::string(40, 'a') + "...");
}

// Row 1 is "A" and row 2 is "1", so the 250 text rows are rows 3 to 252 and the hundred kept end
// at row 102.
TEST(Parser, ReportKeepsTheFirstHundredRowsAndCountsAll) {
  std::string text = "A\n1\n";
  for (int i = 0; i < 250; ++i) text += "n/a\n";
  TGroupDataSets d;
  d.ParseText(text, FullStop);
  EXPECT_EQ(d.Report.DroppedCount, 250);
  ASSERT_EQ(d.Report.Dropped.size(), TParseReport::MaxRowsKept);
  EXPECT_EQ(d.Report.Dropped.back().Row, 102);
  // A new parse clears the old report.
  d.ParseText("A\n1\n", FullStop);  // a new parse forgets the old report
  EXPECT_TRUE(d.Report.Empty());
}
