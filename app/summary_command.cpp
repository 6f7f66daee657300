#include <cstring>
#include <iostream>
#include <string>

#include "commands.h"
#include "datasets.h"
#include "input_file.h"
#include "sample.h"
#include "summary.h"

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
    "  --quiet                  no notice on standard error about rows the parser left out\n"
    "  -h, --help               show this help\n";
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
      if (i + 1 >= argc || !ParseDecimalSeparator(argv[i + 1], fs)) {
        std::cerr << "pellmark summary: --decimal-separator takes '.' or ','\n";
        return 2;
      }
      ++i;
    } else if (arg == "--quiet") {
      quiet = true;
    } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
      std::cerr << "pellmark summary: unknown option " << arg << "\n";
      return 2;
    } else if (haveInput) {
      std::cerr << "pellmark summary: more than one input given\n";
      return 2;
    } else {
      input = arg;
      haveInput = true;
    }
  }

  std::string text;
  if (haveInput) {
    std::string error;
    if (!ReadInputText(input, text, error)) {
      std::cerr << "pellmark summary: " << error << "\n";
      return 2;
    }
  } else {
    text = SampleText();
  }
  TGroupDataSets data;
  data.ParseText(text, fs);
  for (const auto& line : WriteSummary(data, fs)) std::cout << line << "\n";
  if (const std::string notice = ParseReportMessage(data.Report); !quiet && !notice.empty())
    std::cerr << "pellmark summary: " << notice << "\n";
  return 0;
}

}  // namespace pellmark
