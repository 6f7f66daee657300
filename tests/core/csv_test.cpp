// CSV files become the TAB-separated rows the parser takes from the clipboard.
#include "core/data/csv.h"

#include <gtest/gtest.h>

#include "core/data/datasets.h"

using namespace pellmark;

struct CsvCase {
  const char* name;
  std::string csv;
  char separator;
  std::string tab;
};

class Csv : public ::testing::TestWithParam<CsvCase> {};

TEST_P(Csv, BecomesTabSeparatedRows) {
  EXPECT_EQ(CsvToTabText(GetParam().csv, GetParam().separator), GetParam().tab);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Csv,
    ::testing::Values(
        CsvCase{"Plain", "A,B\n1,2\n", ',', "A\tB\n1\t2\n"},
        CsvCase{"CrLf", "A,B\r\n1,2\r\n,\r\n3,4", ',', "A\tB\n1\t2\n\t\n3\t4"},
        CsvCase{"CrOnly", "A,B\r1,2\r", ',', "A\tB\n1\t2\n"},
        CsvCase{"QuotedSeparatorAndDoubledQuote", "\"Dose, mg\",\"say \"\"hi\"\"\"\n1,2\n", ',',
                "Dose, mg\tsay \"hi\"\n1\t2\n"},
        CsvCase{"LineEndInsideQuotes", "\"Cell\r\nline 2\",B\n1,2\n", ',',
                "Cell line 2\tB\n1\t2\n"},
        CsvCase{"TabInsideAField", "\"a\tb\",c\td\n", ',', "a b\tc d\n"},
        CsvCase{"SemicolonWithDecimalCommas", "A;B\n1,5;2,25\n", ';', "A\tB\n1,5\t2,25\n"},
        CsvCase{"QuoteInsideAPlainField", "5\",6\n", ',', "5\"\t6\n"},
        CsvCase{"UnclosedQuoteRunsToTheEnd", "\"a,b\n1,2", ',', "a,b 1,2"},
        CsvCase{"EmptyFieldsAndEmptyQuotes", ",\"\",x\n", ',', "\t\tx\n"}),
    [](const ::testing::TestParamInfo<CsvCase>& param) { return std::string(param.param.name); });

TEST(Csv, SeparatorFollowsTheDecimalSeparatorAndReachesTheSameData) {
  EXPECT_EQ(CsvSeparator(TFormatSettings{'.'}), ',');
  EXPECT_EQ(CsvSeparator(TFormatSettings{','}), ';');
  const TFormatSettings comma{','};
  TGroupDataSets fromCsv, fromTab;
  fromCsv.ParseText(CsvToTabText("\"A\";\"B\"\r\n1,5;2\r\n;\r\n3;4,75\r\n", CsvSeparator(comma)),
                    comma);
  fromTab.ParseText("A\tB\n1,5\t2\n\t\n3\t4,75\n", comma);
  ASSERT_EQ(fromCsv.Subgroups.size(), 2u);
  EXPECT_EQ(fromCsv.Subgroups[1].Name, "B");
  EXPECT_EQ(fromCsv.Subgroups[0].RepeatCount, 2);
  EXPECT_EQ(fromCsv.Subgroups[1].Sum, fromTab.Subgroups[1].Sum);
  EXPECT_EQ(fromCsv.Groups, fromTab.Groups);
}

TEST(Csv, FileNamesByExtension) {
  for (const char* yes : {"a.csv", "/x/y/DATA.CSV", "b.Csv", ".csv"})
    EXPECT_TRUE(IsCsvFileName(yes)) << yes;
  for (const char* no : {"a.tsv", "csv", "a.csv.txt", "/x.csv/data", "a.cs"})
    EXPECT_FALSE(IsCsvFileName(no)) << no;
}
