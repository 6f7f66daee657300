#include "core/data/csv.h"

namespace pellmark {

std::string CsvToTabText(std::string_view csv, char separator) {
  std::string out;
  out.reserve(csv.size());
  bool quoted = false;     // inside a quoted field
  bool fieldStart = true;  // nothing of the current field read yet
  const size_t n = csv.size();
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
        if (!(c == '\r' && i + 1 < n && csv[i + 1] == '\n')) out += ' ';
      } else {
        out += c;
      }
      continue;
    }
    if (c == '"' && fieldStart) {
      quoted = true;
      fieldStart = false;
    } else if (c == separator) {
      out += '\t';
      fieldStart = true;
    } else if (c == '\r' || c == '\n') {
      out += '\n';
      if (c == '\r' && i + 1 < n && csv[i + 1] == '\n') ++i;
      fieldStart = true;
    } else if (c == '\t') {
      out += ' ';  // a TAB in a plain field would split the cell
      fieldStart = false;
    } else {
      out += c;
      // Blanks before an opening quote still let the quote open the field.
      if (c != ' ') fieldStart = false;
    }
  }
  return out;
}

bool IsCsvFileName(std::string_view fileName) {
  const size_t slash = fileName.find_last_of('/');
  const std::string_view base =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  if (base.size() < 4) return false;
  const std::string_view ext = base.substr(base.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 's' &&
         (ext[3] | 0x20) == 'v';
}

}  // namespace pellmark
