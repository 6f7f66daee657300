#pragma once
// The one routine that opens a file for the window and the commands alike.
#include <optional>
#include <string>

#include "core/data/csv.h"
#include "core/data/format.h"
#include "core/panel/panel.h"

namespace pellmark {

// What a chart is drawn from: a data file (TAB-separated or CSV, read in the caller's number
// format), or a session file with its own input, number format and panel.
struct TOpenedInput {
  std::string Text;  // UTF-8, TAB-separated rows
  TFormatSettings Format{};
  std::optional<TPanel> Panel;  // a session's
  TCsvLines Lines;     // a CSV file's rows; ToFileLines turns a parse's rows into its lines
  std::string Notice;  // how a data file was read, when the user should know (InputNotice)
};

// A session by its extension (.pellmark), read whole and checked, or else a data file by the
// one input reader ("-" is standard input). shownName is how the notice names the file (empty:
// the name itself, "standard input" for "-"). Throws TSessionError or TInputError with the
// reason, having changed nothing.
TOpenedInput OpenInputFile(const std::string& name, TFormatSettings fs,
                           const std::string& shownName = {});

}  // namespace pellmark
