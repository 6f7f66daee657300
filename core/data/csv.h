#pragma once
// Comma- or semicolon-separated files, as spreadsheets save them, turned into the TAB-separated
// rows that the parser takes from the clipboard.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/data/datasets.h"
#include "core/data/format.h"

namespace pellmark {

// The field separator a spreadsheet writes for the user's number format: a semicolon where
// the decimal separator is a comma, a comma otherwise.
inline char CsvSeparator(TFormatSettings fs) { return fs.DecimalSeparator == ',' ? ';' : ','; }

// Where the rows of the converted text lie in the CSV file: a quoted field with line breaks
// makes one row of several lines, so the rows after it start further down the file.
struct TCsvLines {
  // (row, extra): from this 1-based row of the converted text on, the file's line is
  // row + extra. Only where the difference changes.
  std::vector<std::pair<int64_t, int64_t>> Shifts;
  // The file's line of a quote that is never closed, 0 when there is none.
  int64_t UnclosedQuoteLine = 0;

  int64_t FileLine(int64_t row) const;
  bool operator==(const TCsvLines&) const = default;
};

struct TCsvText {
  std::string Text;  // TAB-separated rows
  TCsvLines Lines;
};

// Reads CSV by the usual rules: fields separated by `separator`, a field in double quotes may
// hold separators, line ends and doubled quotes (""), and lines end with LF, CR LF or CR.
// Each record becomes one line of TAB-separated cells. A TAB, CR or LF inside a quoted field
// becomes a blank so that the cell stays one cell; a quote that is not at the start of a field
// is kept as text, as spreadsheets read it. A quote that is never closed ends its field at the
// end of its line, so that it takes no other rows with it.
TCsvText ReadCsv(std::string_view csv, char separator);
inline std::string CsvToTabText(std::string_view csv, char separator) {
  return ReadCsv(csv, separator).Text;
}

// The row numbers of a parse of the converted text as the file's line numbers.
void ToFileLines(TParseReport& report, const TCsvLines& lines);

// True for a file name whose extension (letter case ignored) is ".csv".
bool IsCsvFileName(std::string_view fileName);

}  // namespace pellmark
