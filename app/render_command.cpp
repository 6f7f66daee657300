// pellmark render: the chart of a data file as SVG, PNG, TIFF or JPEG, without a window.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/commands.h"
#include "core/chart/layout.h"
#include "core/data/datasets.h"
#include "core/data/input_reader.h"
#include "core/data/summary.h"
#include "core/data/text_util.h"
#include "core/files/atomic_file.h"
#include "core/files/open_input.h"
#include "core/files/save_names.h"
#include "core/files/session.h"
#include "core/panel/setting_table.h"
#include "core/panel/settings_by_name.h"

#ifdef PELLMARK_HAVE_QT
#include <QGuiApplication>
#include <QtGlobal>

#include "render/qt_text_measurer.h"
#include "render/save_chart.h"
#endif

namespace pellmark {

namespace {

constexpr const char* Usage = "usage: pellmark render INPUT -o OUTPUT [options]";

const char* const Intro = R"HELP(

Draws the chart of a data file as the window would after pasting it, and writes it to OUTPUT.

INPUT   TAB-separated text as a spreadsheet copies it: an optional row of column names
        (equal names form groups), an optional row of "X:" positions, numeric rows, and
        empty cells between repeats; ".csv" files by the CSV rules. UTF-8, UTF-16 with a
        byte-order mark, or else Windows-1252 (said on standard error). "-" reads standard
        input. INPUT may be a session file (.pellmark) too: its data, number format and
        panel are taken as the window showed them, and --set/--press apply after them.
OUTPUT  The format follows the extension (any letter case):
          .png .tif .tiff   raster at twice the chart size (or --dpi), transparent background;
                            TIFF compressed without loss (LZW)
          .jpg .jpeg        raster at twice the chart size (or --dpi), white background,
                            quality 90
          .svg              SVG vector document
          .pdf              one PDF page of the chart's size: vectors, and labels as text in
                            embedded fonts
          .pellmark         a session file: the input and every control, as reached
        Any other extension is replaced by .svg, and a name without one gets .svg appended,
        as the window's save does. The file is replaced only once it is complete; a link
        is written through, a write-protected file or the input file itself is refused.
        A device, a pipe or the command's own output (/dev/null, /dev/stdout) is written
        into as it is, in the format of --format.

Options (--opt=value and --opt value alike)
)HELP";

const char* const Rules = R"HELP(
The settings are those of the window after: start; the paste of INPUT (automatic Y range
and step, height 800, default width, names under the columns when INPUT has a name row); the
preset; every --set and --press in the order given; a font or font size change moves the width by the change of the labels' room. Each
--set changes its control as a user would and then follows the same rules as the window: a
track bar holds the value snapped to its step (GroupGap=0.333 gives 0.33, FontSize=6.5 gives
6); the axis, tick and grid line widths keep the order axis >= tick >= grid, the one set last
winning; a control set to the value it holds changes nothing.

Settings (NAME compares without regard to case; numbers use a full stop; a session file keeps
every control under the same NAME):
)HELP";

const char* const Exit = R"HELP(
Exit status: 0 on success; 2 for any problem (bad option, INPUT not readable whole, unknown
setting or button, bad value, output folder missing or not writable, summary not written,
more than 268435456 cells or 65536 columns of numbers in INPUT, not enough memory), with one
line on standard error. No output file is created or changed then. A setting that cannot be
drawn as given (a tick step that would need more than 1000 ticks) is named on standard error;
the chart is written without it (exit 0). So is a label font that is not installed (the
labels take the default font) or that cannot be embedded in a PDF (its labels are drawn as
outlines).
)HELP";

std::vector<TOptionDecl> RenderOptions() {
  std::string buttons = "press one of the panel's buttons; repeatable:";
  for (int i = 0; i < ButtonCount; ++i)
    buttons += std::string(" ") + ButtonName(static_cast<TButton>(i));
  return {
      {{"o", "output"}, "FILE", "the output file (required)"},
      {{"format"},
       "FORMAT",
       "svg (default), png, tif, jpg, pdf or pellmark: the format written into a device or "
       "pipe; a file's format follows its extension, and a --format that disagrees with it is "
       "refused"},
      {{"decimal-separator"},
       ". | ,",
       "decimal separator of INPUT and of the tick labels "
       "(default .)"},
      {{"preset"},
       "wembrel | ziru",
       "press a preset button right after the paste: its style and a Y range chosen from the "
       "data; size, font and the three check boxes stay"},
      {{"set"},
       "NAME=VALUE",
       "set one control of the settings panel (see Settings below); "
       "repeatable"},
      {{"press"},
       "BUTTON",
       buttons + " (autosize: \"✷\" beside the size, the default width and height 800; "
                 "autorange: \"✷\" beside the Y range, automatic range and step; width- and "
                 "width+: the width one rounded step down or up; step- and step+: the tick "
                 "step finer or coarser; wembrel and ziru: the preset buttons)"},
      {{"dpi"},
       "N",
       "resolution of a PNG, TIFF or JPEG file in dots per inch, a whole number from 72 to "
       "2400: the file is Width x Height x N/96 pixels and says N dpi, so that it prints at "
       "the chart's size (default: twice the chart size, 192 dpi)"},
      {{"summary"}, "", "also print the statistics summary to standard output"},
      {{"quiet"},
       "",
       "no notice on standard error (rows the parser left out, a text encoding other than "
       "UTF-8, a CSV quote never closed, points outside the Y range, columns cut, swarms "
       "wider than their column, tick labels thinned out)"},
      {{"h", "help"}, "", "this text"},
  };
}

void PrintHelp(const TCommandLine& line) {
  std::cout << Usage << Intro << line.OptionsHelp() << Rules << SettingsHelp() << Exit;
}

struct TRenderArgs {
  std::string Input;
  std::string Output;
  std::string FormatName;  // as given with --format; empty when not given
  TFormatSettings Format{};
  std::vector<TPanelAction> Actions;  // a --preset first, then --set and --press in order
  int Dpi = 0;                        // 0: not given
  bool Summary = false;
  bool Quiet = false;
};

// A resolution: a whole number of dots per inch that raster files can be written at.
int ParseDpi(const std::string& value) {
  int dpi = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, ec] = std::from_chars(value.data(), end, dpi);
  if (value.empty() || ec != std::errc() || ptr != end || dpi < MinRasterDpi || dpi > MaxRasterDpi)
    throw TCommandError("invalid resolution \"" + value + "\" for --dpi: expected a whole number " +
                        "from " + std::to_string(MinRasterDpi) + " to " +
                        std::to_string(MaxRasterDpi));
  return dpi;
}

TRenderArgs ParseArgs(const TCommandLine& line) {
  TRenderArgs args;
  for (const auto& [option, value] : line.InOrder()) {
    if (option == "o") {
      if (value.empty()) throw TCommandError("the output file name is empty");
      args.Output = value;
    } else if (option == "dpi") {
      args.Dpi = ParseDpi(value);
    } else if (option == "format") {
      TImageFormat format{};
      if (!FormatByName(value, format))
        throw TCommandError("unknown format \"" + value +
                            "\": expected svg, png, tif, jpg, pdf or pellmark");
      args.FormatName = value;
    } else if (option == "decimal-separator") {
      if (value != "." && value != ",")
        throw TCommandError("invalid decimal separator \"" + value + "\": expected . or ,");
      args.Format.DecimalSeparator = value[0];
    } else if (option == "preset") {
      TPanelAction press;
      press.IsPress = true;
      press.Button = ParsePreset(value);
      args.Actions.insert(args.Actions.begin(), press);
    } else if (option == "set") {
      TPanelAction set;
      set.Assignment = ParseAssignment(value);
      args.Actions.push_back(set);
    } else if (option == "press") {
      TPanelAction press;
      press.IsPress = true;
      press.Button = ParseButton(value);
      args.Actions.push_back(press);
    } else if (option == "summary") {
      args.Summary = true;
    } else if (option == "quiet") {
      args.Quiet = true;
    }
  }
  const std::vector<std::string> inputs = line.Positional();
  if (inputs.size() > 1) throw TCommandError("more than one input file: \"" + inputs[1] + "\"");
  if (inputs.empty()) throw TCommandError(std::string("no input file; ") + Usage);
  args.Input = inputs.front();
  if (args.Output.empty()) throw TCommandError(std::string("no output file (-o); ") + Usage);
  return args;
}

std::string Reason(int error) { return std::error_code(error, std::generic_category()).message(); }

// Writing the chart over its own data would lose the data, also when the data come through
// standard input.
[[maybe_unused]] void CheckNotTheInput(const std::string& output, const std::string& input) {
  struct stat in {
  }, out{};
  const int read = input == "-" ? ::fstat(STDIN_FILENO, &in) : ::stat(input.c_str(), &in);
  if (read != 0 || !S_ISREG(in.st_mode) || ::stat(output.c_str(), &out) != 0) return;
  if (in.st_dev == out.st_dev && in.st_ino == out.st_ino)
    throw TCommandError("cannot write \"" + output + "\": it is the input file");
}

[[maybe_unused]] void CheckOutputFolder(const std::string& fileName) {
  const std::string folder = DirectoryOf(fileName);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0)
    throw TCommandError("cannot write \"" + fileName + "\": folder \"" + folder +
                        "\": " + Reason(errno));
  if (!S_ISDIR(st.st_mode))
    throw TCommandError("cannot write \"" + fileName + "\": \"" + folder + "\" is not a folder");
  if (::access(folder.c_str(), W_OK) != 0)
    throw TCommandError("cannot write \"" + fileName + "\": folder \"" + folder +
                        "\": " + Reason(errno));
  if (::stat(fileName.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw TCommandError("cannot write \"" + fileName + "\": " + Reason(EISDIR));
}

#ifdef PELLMARK_HAVE_QT
// Standard error carries the command's own messages only; Qt's notes about the environment
// (no runtime folder, no display) would bury them. Critical messages still get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::cerr << "pellmark render: " << TerminalSafe(message.toStdString()) << '\n';
}

int Render(const TRenderArgs& args) {
  std::string output = args.Output;
  // A device or pipe keeps its name and takes the format asked for; a file's name decides.
  const bool stream = IsStreamOutput(output);
  TImageFormat asked = TImageFormat::Svg;
  if (!args.FormatName.empty()) FormatByName(args.FormatName, asked);
  const TImageFormat kind = stream ? asked : FormatForFileName(output);
  if (!stream && !args.FormatName.empty() && kind != asked)
    throw TCommandError("--format " + args.FormatName + " does not match the output \"" + output +
                        "\": a file's format follows its extension");
  const bool raster =
      kind == TImageFormat::Png || kind == TImageFormat::Tiff || kind == TImageFormat::Jpeg;
  if (args.Dpi != 0 && !raster)
    throw TCommandError("--dpi applies to PNG, TIFF and JPEG files only, not to \"" + output +
                        "\"");
  const int dpi = args.Dpi != 0 ? args.Dpi : DefaultRasterDpi;
  if (!stream) CheckOutputFolder(output);
  CheckNotTheInput(output, args.Input);
  // A session brings its own input, number format and panel.
  const TOpenedInput input = OpenInputFile(args.Input, args.Format);
  TGroupDataSets data;
  data.ParseText(input.Text, input.Format);
  ToFileLines(data.Report, input.Lines);

  // No display is needed: fonts and images work on the offscreen platform, whatever platform
  // the environment names (one that cannot start here would abort the command).
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietQtMessages);
  static int qtArgc = 1;
  static char qtName[] = "pellmark";
  static char* qtArgv[] = {qtName, nullptr};
  QGuiApplication app(qtArgc, qtArgv);
  QtTextMeasurer measurer;
  TLayoutContext ctx;
  ctx.Measurer = &measurer;
  ctx.ScreenScale = 1;  // files do not depend on the display the command runs on
  ctx.Format = input.Format;

  const TPanelModel model = input.Panel ? BuildSessionModel(*input.Panel, data, args.Actions, ctx)
                                        : BuildRenderModel(data, args.Actions, ctx);
  const TPlotSettings& settings = model.Settings;
  const std::string drawingNotice = DrawingNotice(settings, input.Format);
  if (!drawingNotice.empty())
    std::cerr << "pellmark render: " << TerminalSafe(drawingNotice) << '\n';
  // A session may name a font this machine does not have; the chart is drawn all the same.
  if (kind != TImageFormat::Session && LabelsEnabled(settings))
    if (const std::string notice = MissingFontNotice(settings.FontName); !notice.empty())
      std::cerr << "pellmark render: " << TerminalSafe(notice) << '\n';
  // The summary first: when it cannot be written, no file is created either.
  if (args.Summary) {
    for (const std::string& line :
         WriteSummary(data, input.Format, settings.RepeatTests, settings.PairedRepeats))
      std::cout << TerminalSafe(line) << '\n';
    errno = 0;
    std::cout.flush();
    if (!std::cout)
      throw TCommandError(std::string("cannot write the summary to standard output") +
                          (errno != 0 ? std::string(": ") + std::strerror(errno) : std::string()));
  }
  // The state reached, for the window to open or for later renders (a copy of the input only
  // when a session is written).
  std::optional<TSession> session;
  if (kind == TImageFormat::Session) session = TSession{input.Text, input.Format, model.Panel};
  // What the drawing leaves out or spills over, from the layout that draws it (a session file
  // draws nothing and says nothing).
  TNotices notices;
  ctx.Notices = &notices;
  TChartJob job{data, settings, ctx};
  job.Dpi = dpi;
  job.Session = session ? &*session : nullptr;
  // File names are bytes: the name given is the file written, UTF-8 or not. A label drawn as
  // outlines still looks right; the user hears why it is not text.
  const std::vector<std::string> pdfNotices =
      SaveChart(output, kind, job, stream ? TSaveTarget::Stream : TSaveTarget::File);
  for (const std::string& notice : pdfNotices)
    std::cerr << "pellmark render: " << TerminalSafe(notice) << '\n';
  if (!args.Quiet) {
    for (const std::string& notice : {input.Notice, ParseReportMessage(data.Report)})
      if (!notice.empty()) std::cerr << "pellmark render: " << TerminalSafe(notice) << '\n';
    // A setting that cannot be drawn was said above, --quiet or not.
    for (const TNotice& notice : notices.Items())
      if (notice.Kind != TNoticeKind::SettingNotDrawn)
        std::cerr << "pellmark render: " << TerminalSafe(notice.Text) << '\n';
  }
  return 0;
}
#endif

}  // namespace

int RunRender(int argc, char** argv) {
  try {
    TCommandLine line(RenderOptions());
    line.Parse(argc, argv);
    if (line.IsSet("help")) {
      PrintHelp(line);
      return 0;
    }
    const TRenderArgs args = ParseArgs(line);
#ifdef PELLMARK_HAVE_QT
    return Render(args);
#else
    std::cerr << "pellmark render: this build has no Qt; rendering needs the Qt build\n";
    return 2;
#endif
  } catch (const std::bad_alloc&) {
    std::cerr << "pellmark render: not enough memory for this input\n";
    return 2;
  } catch (const std::exception& e) {
    // Names and values in messages come from the user's files: nothing of them may drive the
    // terminal.
    std::cerr << "pellmark render: " << TerminalSafe(e.what()) << '\n';
    return 2;
  }
}

}  // namespace pellmark
