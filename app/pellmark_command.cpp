// pellmark: without arguments the window; `pellmark summary` and `pellmark render` run headless
// on the same engine.
#include <unistd.h>

#include <iostream>
#include <string>

#include "app/commands.h"
#include "core/data/text_util.h"
#include "core/version.h"

namespace pellmark {

namespace {

const char* const kHelp =
    "Usage: pellmark [COMMAND] [OPTIONS]\n"
    "       pellmark [FILE]\n"
    "\n"
    "Grouped dot charts from columns of measurements.\n"
    "\n"
    "Commands:\n"
    "  (none)     open the window\n"
    "  FILE       open the window with FILE: data (TAB-separated text or .csv) or a\n"
    "             session (.pellmark: the data and every control of the panel)\n"
    "  summary    print the statistics summary of a data or session file\n"
    "  render     write a chart as SVG, PDF, PNG, TIFF or JPEG, or a session file,\n"
    "             without a window\n"
    "\n"
    "  pellmark COMMAND --help   help on a command\n"
    "  pellmark --version        the version\n";

}  // namespace

int RunPellmark(int argc, char** argv) {
  if (argc >= 2) {
    const std::string cmd = argv[1];
    if (cmd == "--help" || cmd == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (cmd == "--version") {
      std::cout << "pellmark " << Version << "\n";
      return 0;
    }
    if (cmd == "summary") return RunSummary(argc - 1, argv + 1);
    if (cmd == "render") return RunRender(argc - 1, argv + 1);
    // A data file for the window, as a file manager passes it: a name that exists or looks
    // like a path. A bare unknown word is more likely a mistyped command.
    const bool file =
        !cmd.empty() && cmd[0] != '-' && argc == 2 &&
        (::access(cmd.c_str(), F_OK) == 0 || cmd.find_first_of("./") != std::string::npos);
    if (!file) {
      std::cerr << "pellmark: unknown command " << TerminalSafe(cmd) << " (see pellmark --help)\n";
      return 2;
    }
  }
  return RunWindow(argc, argv);
}

}  // namespace pellmark
