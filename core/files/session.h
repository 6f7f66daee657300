#pragma once
// Session files (.pellmark): the input text exactly as pasted or opened and every control of
// the settings panel, so that a figure can be made again exactly, in the window or headless.
//
// The format is JSON, versioned by the "version" member:
//   { "format": "pellmark-session", "version": 2,
//     "decimalSeparator": ".",            the separator of the input and of the edit texts
//     "input": "A\tB\n1\t2\n",            the input text, unchanged
//     "panel": { "Width": "960", "GroupGap": 0.35, "Subgroup1.Symbol": 0, ... },
//     "labelAllowance": 65 }              the room last given to the tick labels
// "panel" holds every control under its one name, the name of `--set` (SettingTable in
// core/panel/setting_table.h): edits and the font as text, bars as numbers, check boxes as
// true/false, colours as "#AARRGGBB", the other lists as item indexes. A control that a file
// does not name takes its default, so that a control added later leaves every saved figure
// as it was; a name this version does not know is refused. Version 1 named the controls
// otherwise (bars by their widgets, rows in an array); it is read, never written.
// Every later version of Pellmark reads every earlier version: tests/data/sessions keeps the
// files of each version with the SVG they drew.
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/data/format.h"
#include "core/panel/panel.h"

namespace pellmark {

inline constexpr int SessionVersion = 2;
inline constexpr const char* SessionExtension = ".pellmark";
// Larger files are refused before they are parsed.
inline constexpr size_t MaxSessionBytes = size_t{1} << 30;

// A file that is no session, broken, or of a newer version: the message says which.
class TSessionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TSession {
  std::string Input;
  TFormatSettings Format{};
  TPanel Panel = DefaultPanel();
  bool operator==(const TSession& o) const {
    return Input == o.Input && Format.DecimalSeparator == o.Format.DecimalSeparator &&
           Panel == o.Panel;
  }
};

// Throws TSessionError for an input that is not UTF-8 text.
std::string WriteSession(const TSession& session);
// Throws TSessionError; never returns a half-read session. Every panel value passes the checks
// of `--set` (CheckPanel). A file that is not UTF-8 (an earlier version kept a Windows-1252
// input as it was) is read as Windows-1252.
TSession ReadSession(std::string_view text);
// The file's size is checked before it is read; the message names the file.
TSession ReadSessionFile(const std::string& name);

// True for a file name ending in ".pellmark" (letter case ignored).
bool IsSessionFileName(std::string_view fileName);

}  // namespace pellmark
