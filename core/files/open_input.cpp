/*
 * Opens a chart input by name. A session file yields its stored text, number format and panel. Any
 * other name is read as data in the caller's format, with a notice that names the file.
 */
#include "core/files/open_input.h"

#include "core/data/input_reader.h"
#include "core/files/session.h"

namespace pellmark {

TOpenedInput OpenInputFile(const std::string& name, TFormatSettings fs,
                           const std::string& shownName) {
  TOpenedInput in;
  if (!IsSessionFileName(name)) {
    TDataInput data = ReadDataInput(name, fs);
    const std::string shown = !shownName.empty() ? shownName
                              : name == "-"      ? "standard input"
                                                 : name;
    in.Notice = InputNotice(data, shown);
    in.Text = std::move(data.Text);
    in.Lines = std::move(data.Lines);
    in.Format = fs;
    return in;
  }
  // A session's own number format replaces the caller's fs, and Lines and Notice stay empty here.
  TSession s = ReadSessionFile(name);
  in.Text = std::move(s.Input);
  in.Format = s.Format;
  in.Panel = std::move(s.Panel);
  return in;
}

}  // namespace pellmark
