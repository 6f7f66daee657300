// A data file as the reader takes it: any bytes decode to UTF-8, the CSV rules keep it UTF-8
// and never lengthen it, and every row of the result lies at a line of the file that exists,
// in order.
#include <algorithm>
#include <string>

#include "core/data/csv.h"
#include "core/data/input_reader.h"
#include "core/data/text_util.h"
#include "fuzz/fuzz_input.h"

using namespace pellmark;
using pellmark::fuzz::Check;

namespace {

// Lines as the CSV reader counts them: LF, CR LF and CR each end one.
int64_t LineCount(std::string_view t) {
  int64_t lines = 1;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    if (t[i] == '\r' || t[i] == '\n') ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const TDecodedText decoded = DecodeText(std::string(reinterpret_cast<const char*>(bytes), size));
  Check(IsValidUtf8(decoded.Text), "decoded text is UTF-8");
  const int64_t fileLines = LineCount(decoded.Text);
  for (char separator : {',', ';'}) {
    const TCsvText csv = ReadCsv(decoded.Text, separator);
    Check(csv.Text.size() <= decoded.Text.size(), "the rows are no longer than the file");
    Check(IsValidUtf8(csv.Text), "the rows are UTF-8");
    Check(csv.Text.find('\r') == std::string::npos, "rows end with LF only");
    const TCsvLines& lines = csv.Lines;
    Check(lines.UnclosedQuoteLine >= 0 && lines.UnclosedQuoteLine <= fileLines,
          "an unclosed quote lies on a line of the file");
    const int64_t rows = 1 + std::count(csv.Text.begin(), csv.Text.end(), '\n');
    int64_t lastRow = 0, lastExtra = 0;
    for (const auto& [row, extra] : lines.Shifts) {
      Check(row > lastRow && extra > lastExtra, "shifts grow in rows and lines");
      lastRow = row;
      lastExtra = extra;
    }
    Check(rows == 0 || lines.FileLine(rows) <= fileLines, "the last row lies in the file");

    TGroupDataSets d;
    try {
      d.ParseText(csv.Text, TFormatSettings{separator == ';' ? ',' : '.'});
    } catch (const TDataLimitError&) {
      continue;
    }
    ToFileLines(d.Report, lines);
    int64_t previous = 0;
    for (const TParseReport::TRow& r : d.Report.Dropped) {
      Check(r.Row > previous && r.Row <= fileLines, "rows left out in order, within the file");
      previous = r.Row;
    }
  }
  return 0;
}
