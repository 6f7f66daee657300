#include "core/data/csv.h"

#include <algorithm>

#include "core/data/file_kinds.h"

namespace pellmark {

int64_t TCsvLines::FileLine(int64_t row) const {
  // The last shift that starts at or before row.
  const auto after = std::upper_bound(
      Shifts.begin(), Shifts.end(), row,
      [](int64_t r, const std::pair<int64_t, int64_t>& shift) { return r < shift.first; });
  return after == Shifts.begin() ? row : row + std::prev(after)->second;
}

TCsvText ReadCsv(std::string_view csv, char separator) {
  TCsvText result;
  std::string& out = result.Text;
  TCsvLines& lines = result.Lines;
  out.reserve(csv.size());
  const size_t n = csv.size();
  bool quoted = false;     // inside a quoted field
  bool fieldStart = true;  // nothing of the current field read yet
  bool recovering = false;
  int64_t row = 1, line = 1;  // of the record being read: its row out, the file's line now
  int64_t extra = 0;          // line - row at the start of the record being read
  // The state at the opening quote of the current quoted field, to go back to when the
  // quote turns out never to close.
  struct TOpen {
    size_t In = 0, Out = 0, Shifts = 0;
    int64_t Row = 0, Line = 0, Extra = 0;
  } open;

  auto endRecord = [&] {
    out += '\n';
    ++row;
    ++line;
    if (line - row != extra) {
      extra = line - row;
      lines.Shifts.emplace_back(row, extra);
    }
    fieldStart = true;
  };

  for (size_t i = 0; i < n; ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < n && csv[i + 1] == '"') {
          out += '"';
          ++i;
        } else {
          quoted = false;
        }
      } else if (c == '\t' || c == '\r' || c == '\n') {
        // A CR LF inside quotes is one line break, so one blank.
        if (c == '\r' && i + 1 < n && csv[i + 1] == '\n') continue;
        out += ' ';
        if (c != '\t') ++line;
      } else {
        out += c;
      }
      if (quoted && i + 1 == n && !recovering) {
        // The quote never closes: its field ends with its line and reading goes on after it.
        // Every quote after it comes in pairs (a single one would have closed this field),
        // so no later field can run away: this happens at most once.
        lines.UnclosedQuoteLine = open.Line;
        out.resize(open.Out);
        lines.Shifts.resize(open.Shifts);
        row = open.Row;
        line = open.Line;
        extra = open.Extra;
        size_t j = open.In + 1;
        for (; j < n && csv[j] != '\r' && csv[j] != '\n'; ++j) {
          if (csv[j] == '"' && j + 1 < n && csv[j + 1] == '"') ++j;
          out += csv[j] == '\t' ? ' ' : csv[j];
        }
        quoted = false;
        recovering = true;
        fieldStart = false;
        i = j - 1;  // the line end, if any, is read next as one
      }
      continue;
    }
    if (c == '"' && fieldStart) {
      quoted = true;
      fieldStart = false;
      open = {i, out.size(), lines.Shifts.size(), row, line, extra};
      if (i + 1 == n && !recovering) {
        // A quote as the very last byte: an empty field.
        lines.UnclosedQuoteLine = line;
        quoted = false;
      }
    } else if (c == separator) {
      out += '\t';
      fieldStart = true;
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < n && csv[i + 1] == '\n') ++i;
      endRecord();
    } else if (c == '\t') {
      out += ' ';  // a TAB in a plain field would split the cell
      fieldStart = false;
    } else {
      out += c;
      // Blanks before an opening quote still let the quote open the field.
      if (c != ' ') fieldStart = false;
    }
  }
  return result;
}

void ToFileLines(TParseReport& report, const TCsvLines& lines) {
  if (lines.Shifts.empty()) return;
  for (TParseReport::TRow& r : report.Dropped) r.Row = lines.FileLine(r.Row);
  if (report.ReplacedCount > 0) {
    report.FirstReplacedRow = lines.FileLine(report.FirstReplacedRow);
    report.NamesRow = lines.FileLine(report.NamesRow);
  }
}

bool IsCsvFileName(std::string_view fileName) { return FileKindOf(fileName) == TFileKind::Csv; }

}  // namespace pellmark
