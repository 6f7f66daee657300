#pragma once
// Comma- or semicolon-separated files, as spreadsheets save them, turned into the TAB-separated
// rows that the parser takes from the clipboard.
#include <string>
#include <string_view>

#include "core/data/format.h"

namespace pellmark {

// The field separator a spreadsheet writes for the user's number format: a semicolon where
// the decimal separator is a comma, a comma otherwise.
inline char CsvSeparator(TFormatSettings fs) { return fs.DecimalSeparator == ',' ? ';' : ','; }

// Reads CSV by the usual rules: fields separated by `separator`, a field in double quotes may
// hold separators, line ends and doubled quotes (""), and lines end with LF, CR LF or CR.
// Each record becomes one line of TAB-separated cells. A TAB, CR or LF inside a quoted field
// becomes a blank so that the cell stays one cell; a quote that is not at the start of a field
// is kept as text, as spreadsheets read it. An unclosed quote runs to the end of the text.
std::string CsvToTabText(std::string_view csv, char separator);

// True for a file name whose extension (letter case ignored) is ".csv".
bool IsCsvFileName(std::string_view fileName);

}  // namespace pellmark
