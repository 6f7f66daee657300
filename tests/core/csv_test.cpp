// CSV files become the TAB-separated rows the parser takes from the clipboard.
#include "core/data/csv.h"

#include <gtest/gtest.h>

#include "core/data/datasets.h"

using namespace pellmark;

// One conversion case: its test name, the CSV input, the field separator, and the TAB text
// expected.
struct CsvCase {
  const char* name;
  std::string csv;
  char separator;
  std::string tab;
};

class Csv : public ::testing::TestWithParam<CsvCase> {};

// The output must match exactly, with line ends turned into LF and fields joined by TAB.
TEST_P(Csv, BecomesTabSeparatedRows) {
  EXPECT_EQ(CsvToTabText(GetParam().csv, GetParam().separator), GetParam().tab);
}

// CR LF and a lone CR both become LF, and a line end or TAB inside a field becomes one space. A
// doubled quote inside quotes becomes one, and a quote inside an unquoted field is kept. The last
// lambda names each instantiated case by its name field.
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
        CsvCase{"UnclosedQuoteEndsWithItsLine", "\"a,b\n1,2", ',', "a,b\n1\t2"},
        CsvCase{"UnclosedQuoteLaterInTheLine", "A,\"b\"\"c\td\r\n1,2\r\nx,\"\"\n,3", ',',
                "A\tb\"c d\n1\t2\nx\t\n\t3"},
        CsvCase{"ClosedByAQuoteLinesLater", "\"a\n1,\"2\n", ',', "a 1,2\n"},
        CsvCase{"UnclosedQuoteAsTheLastByte", "A,B\n1,\"", ',', "A\tB\n1\t"},
        CsvCase{"EmptyFieldsAndEmptyQuotes", ",\"\",x\n", ',', "\t\tx\n"}),
    [](const ::testing::TestParamInfo<CsvCase>& param) { return std::string(param.param.name); });

// CsvSeparator picks ',' when decimals use a full stop and ';' when they use a comma. A semicolon
// CSV with quoted names and CR LF ends must then parse to the same subgroups and groups as the
// matching TAB text.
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

// Only a final .csv extension counts, in any letter case, and a name that is just ".csv"
// qualifies.
TEST(Csv, FileNamesByExtension) {
  for (const char* yes : {"a.csv", "/x/y/DATA.CSV", "b.Csv", ".csv"})
    EXPECT_TRUE(IsCsvFileName(yes)) << yes;
  for (const char* no : {"a.tsv", "csv", "a.csv.txt", "/x.csv/data", "a.cs"})
    EXPECT_FALSE(IsCsvFileName(no)) << no;
}

// A quote that is never closed loses its own row at most; every row after it is read, and
// rows after a quoted field with line breaks are named by the file's own line numbers.
TEST(Csv, RowsLeftOutAreNamedByTheirLinesInTheFile) {
  std::string csv = "A,B\n1,2\n";
  csv += "\"note\r\nwith two\nline breaks\",5\n";  // lines 3 to 5: one row of text
  csv += "3,4\n";                                  // line 6
  csv += "n.d.,7\n";                               // line 7
  csv += "5,\"open quote, 8\n";                    // line 8: never closed
  for (int i = 0; i < 9990; ++i) csv += std::to_string(i) + "," + std::to_string(i) + "\n";
  const TCsvText converted = ReadCsv(csv, ',');
  EXPECT_EQ(converted.Lines.UnclosedQuoteLine, 8);
  EXPECT_EQ(converted.Lines.Shifts, (std::vector<std::pair<int64_t, int64_t>>{{4, 2}}));
  TGroupDataSets d;
  d.ParseText(converted.Text);
  // ToFileLines turns the report's row numbers into file lines, so the note, the "n.d." row and
  // the open-quote row read 3, 7 and 8.
  ToFileLines(d.Report, converted.Lines);
  ASSERT_EQ(d.Subgroups.size(), 2u);
  // Rows 1,2 and 3,4 and all 9990 generated rows after the unclosed quote are read.
  EXPECT_EQ(d.Subgroups[0].PointCount, 1 + 1 + 9990);
  EXPECT_EQ(d.Report.DroppedCount, 3);
  ASSERT_EQ(d.Report.Dropped.size(), 3u);
  EXPECT_EQ(d.Report.Dropped[0].Row, 3);
  EXPECT_EQ(d.Report.Dropped[1].Row, 7);
  EXPECT_EQ(d.Report.Dropped[2].Row, 8);
  // The open-quote row keeps the rest of its line, comma included, as one field.
  EXPECT_EQ(d.Report.Dropped[2].Text, "open quote, 8");

  // Name rows replaced by later text rows are counted in lines too.
  const TCsvText names = ReadCsv("\"a\nb\",x\nC,D\n1,2\n", ',');
  TGroupDataSets n;
  n.ParseText(names.Text);
  ToFileLines(n.Report, names.Lines);
  EXPECT_EQ(n.Report.FirstReplacedRow, 1);
  EXPECT_EQ(n.Report.NamesRow, 3);
}
