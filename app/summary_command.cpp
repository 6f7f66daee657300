// pellmark summary: the statistics summary of a data file, without a window.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/commands.h"
#include "core/data/datasets.h"
#include "core/data/input_reader.h"
#include "core/data/sample.h"
#include "core/data/summary.h"
#include "core/data/text_util.h"
#include "core/files/session.h"

namespace pellmark {

namespace {
const char* const kSummaryHelp =
    "Usage: pellmark summary [INPUT] [--decimal-separator SEP] [--quiet]\n"
    "\n"
    "Prints the number of subgroups and, for each, its mean with standard error over the\n"
    "repeats (N) and over all points (n).\n"
    "\n"
    "  INPUT                    TAB-separated text as copied from a spreadsheet; '-' reads\n"
    "                           standard input; without INPUT the built-in sample is used\n"
    "  --decimal-separator SEP  '.' (default) or ',' for numbers in the input and the report\n"
    "  --quiet                  no notice on standard error (rows the parser left out, a\n"
    "                           text encoding other than UTF-8, a CSV quote never closed)\n"
    "  -h, --help               show this help\n"
    "\n"
    "Exit status: 0 on success; 2 when the input cannot be read whole or the summary cannot\n"
    "be written, with one line on standard error.\n";

// Names and notices come from the data: escaped, so that no byte of it drives the terminal.
int Fail(const std::string& message) {
  std::cerr << "pellmark summary: " << TerminalSafe(message) << "\n";
  return 2;
}
}  // namespace

int RunSummary(int argc, char** argv) {
  std::string input;
  bool haveInput = false;
  TFormatSettings fs;
  bool quiet = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::cout << kSummaryHelp;
      return 0;
    }
    if (arg == "--decimal-separator") {
      const std::string sep = i + 1 < argc ? argv[i + 1] : "";
      if (sep != "." && sep != ",") return Fail("--decimal-separator takes '.' or ','");
      fs.DecimalSeparator = sep[0];
      ++i;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      return Fail("unknown option " + arg);
    } else if (haveInput) {
      return Fail("more than one input given");
    } else {
      input = arg;
      haveInput = true;
    }
  }

  TGroupDataSets data;
  std::string readNotice;
  try {
    if (haveInput) {
      // A session brings its own input and number format.
      const TLoadedInput in = ReadDataOrSession(input, fs);
      fs = in.Format;
      data.ParseText(in.Text, fs);
      ToFileLines(data.Report, in.Lines);
      readNotice = in.Notice;
    } else {
      data.ParseText(std::string(SampleText()), fs);
    }
    for (const auto& line : WriteSummary(data, fs)) std::cout << TerminalSafe(line) << "\n";
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory for this input");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // A full disk or a closed pipe must not pass for a printed summary.
  errno = 0;
  std::cout.flush();
  if (!std::cout)
    return Fail(std::string("cannot write to standard output") +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
  if (quiet) return 0;
  for (const std::string& notice : {readNotice, ParseReportMessage(data.Report)})
    if (!notice.empty()) std::cerr << "pellmark summary: " << TerminalSafe(notice) << "\n";
  return 0;
}

}  // namespace pellmark
