// pellmark summary: the statistics summary of a data file, without a window.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "core/data/datasets.h"
#include "core/data/input_reader.h"
#include "core/data/sample.h"
#include "core/data/summary.h"
#include "core/data/text_util.h"
#include "core/files/open_input.h"
#include "core/panel/settings_by_name.h"

namespace pellmark {

namespace {
// Printed for --help as Usage, Intro, the options part and Exit, in that order.
constexpr const char* Usage = "Usage: pellmark summary [INPUT] [options]";

const char* const Intro = R"HELP(

Prints the number of subgroups and, for each, its mean with standard error over the
repeats (N) and over all points (n). With --set RepeatTests=true it adds t-tests on the
repeat means of every pair of subgroups of one kind in different groups and of every pair
within a group (Welch; with --set PairedRepeats=true also the paired test).

INPUT   TAB-separated text as copied from a spreadsheet, or a .csv file by the CSV rules;
        "-" reads standard input; a session file (.pellmark) brings its own input and
        number format; without INPUT the built-in sample is used

Options (--opt=value and --opt value alike)
)HELP";

const char* const Exit = R"HELP(
Exit status: 0 on success; 2 for a bad option, or when the input cannot be read whole or the
summary cannot be written, with one line on standard error.
)HELP";

// The help option's first name is "h", but IsSet("help") still finds it through its alias.
std::vector<TOptionDecl> SummaryOptions() {
  return {
      {{"decimal-separator"},
       ". | ,",
       "'.' (default) or ',' for numbers in the input and the report"},
      {{"set"},
       "NAME=VALUE",
       "set one control of the settings panel as `pellmark render --set` does; the summary "
       "reads RepeatTests and PairedRepeats (see `pellmark render --help`); may be repeated"},
      {{"quiet"},
       "",
       "no notice on standard error (rows the parser left out, a text encoding other than "
       "UTF-8, a CSV quote never closed)"},
      {{"h", "help"}, "", "show this help"},
  };
}

// Names and notices come from the data: escaped, so that no byte of it drives the terminal.
int Fail(const std::string& message) {
  // Always returns 2, so each caller can return its result directly.
  std::cerr << "pellmark summary: " << TerminalSafe(message) << "\n";
  return 2;
}
}  // namespace

int RunSummary(int argc, char** argv) {
  // Declared before the try so that the reading phase below can use what the options set.
  std::string input;
  bool haveInput = false;
  TFormatSettings fs;
  bool quiet = false;
  std::vector<TPanelAction> actions;
  // Every option problem, including a bad NAME=VALUE from ParseAssignment, ends here with exit 2
  // before any input is read.
  try {
    TCommandLine line(SummaryOptions());
    line.Parse(argc, argv);
    if (line.IsSet("help")) {
      std::cout << Usage << Intro << line.OptionsHelp() << Exit;
      return 0;
    }
    // Value gives the last one given, so with a repeated --decimal-separator the last one decides.
    if (line.IsSet("decimal-separator")) {
      const std::string sep = line.Value("decimal-separator");
      if (sep != "." && sep != ",") return Fail("--decimal-separator takes '.' or ','");
      fs.DecimalSeparator = sep[0];
    }
    quiet = line.IsSet("quiet");
    // Only --set is collected here, kept in the order given; the other options were read above.
    for (const auto& [option, value] : line.InOrder())
      if (option == "set") {
        TPanelAction set;
        set.Assignment = ParseAssignment(value);
        actions.push_back(set);
      }
    const std::vector<std::string> inputs = line.Positional();
    // No input is allowed and means the built-in sample; two or more inputs are refused.
    if (inputs.size() > 1) return Fail("more than one input given");
    haveInput = !inputs.empty();
    if (haveInput) input = inputs.front();
  } catch (const std::exception& e) {
    return Fail(e.what());
  }

  TGroupDataSets data;
  std::string readNotice;
  try {
    std::optional<TPanel> panel;
    if (haveInput) {
      // A session brings its own input, number format and panel.
      const TOpenedInput in = OpenInputFile(input, fs);
      // The opened input's format replaces the command-line one, because a session may bring its
      // own.
      fs = in.Format;
      data.ParseText(in.Text, fs);
      ToFileLines(data.Report, in.Lines);
      readNotice = in.Notice;
      panel = in.Panel;
    } else {
      data.ParseText(std::string(SampleText()), fs);
    }
    // The panel as render builds it, for the controls the summary reads.
    TLayoutContext ctx;
    // The summary reads only RepeatTests and PairedRepeats from the model built here.
    ctx.Format = fs;
    const TPanelModel model = panel ? BuildSessionModel(*panel, data, actions, ctx)
                                    : BuildRenderModel(data, actions, ctx);
    for (const auto& line :
         WriteSummary(data, fs, model.Settings.RepeatTests, model.Settings.PairedRepeats))
      std::cout << TerminalSafe(line) << "\n";
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught before std::exception, which it derives from, so memory exhaustion gets
    // its own message.
    return Fail("not enough memory for this input");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // A full disk or a closed pipe must not pass for a printed summary.
  errno = 0;
  // The summary is flushed and checked before any notice, so a write failure exits 2 even with
  // --quiet.
  std::cout.flush();
  if (!std::cout)
    return Fail(std::string("cannot write to standard output") +
                (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
  if (quiet) return 0;
  // Notices go to standard error after the summary, and only those that are not empty.
  for (const std::string& notice : {readNotice, ParseReportMessage(data.Report)})
    if (!notice.empty()) std::cerr << "pellmark summary: " << TerminalSafe(notice) << "\n";
  return 0;
}

}  // namespace pellmark
