/*
 * Wraps QCommandLineParser around a list of TOptionDecl, so one declaration both registers an
 * option and writes its help line. The constructor registers each declaration, and Parse feeds
 * argv to the parser byte for byte. Parse also turns every parser refusal into a TCommandError.
 * IsSet, Value, InOrder and Positional read the parser's state, so they are meaningful only after
 * a Parse that returned. OptionsHelp needs no parsing and formats the same options_ list.
 */
#include "app/command_line.h"

#include <map>

#include "core/data/text_util.h"

namespace pellmark {

namespace {

// Latin-1 maps every byte to one character and back, so that a file name that is not UTF-8
// passes the parser unchanged.
QString FromBytes(const std::string& s) {
  return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
std::string ToBytes(const QString& s) { return s.toLatin1().toStdString(); }

// One letter gets a single dash and anything longer gets two, e.g. "o" gives "-o" and "output"
// gives "--output".
std::string Dashed(const std::string& name) { return (name.size() == 1 ? "-" : "--") + name; }

}  // namespace

TCommandLine::TCommandLine(std::vector<TOptionDecl> options) : options_(std::move(options)) {
  // "-qh" is read as -q and -h, which is why Parse looks for an unknown letter inside single-dash
  // arguments.
  parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  for (const TOptionDecl& decl : options_) {
    QStringList names;
    for (const std::string& n : decl.Names) names << FromBytes(n);
    QCommandLineOption option(names);
    // A value name makes the option take a value; without one it is a flag, and giving it a value
    // is refused.
    if (!decl.ValueName.empty()) option.setValueName(FromBytes(decl.ValueName));
    parser_.addOption(option);
  }
}

void TCommandLine::Parse(int argc, char** argv) {
  // Cleared so that a second Parse does not add to the arguments of the first.
  arguments_.clear();
  for (int i = 0; i < argc; ++i) arguments_ << QString::fromLatin1(argv[i]);
  // On success the results stay in parser_ for the query methods; only failures continue below.
  if (parser_.parse(arguments_)) return;
  const QStringList unknown = parser_.unknownOptionNames();
  if (!unknown.isEmpty()) {
    // Named as typed: "--bogus", or the argument that held an unknown letter.
    const QString name = unknown.constFirst();
    // The parser reports the bare name, so the argument is looked up to quote it as typed.
    // Everything after "--" is positional and is not searched.
    for (const QString& arg : arguments_.mid(1)) {
      if (arg == QStringLiteral("--")) break;
      const QString dashed = QStringLiteral("--") + name;
      // "--bogus=3" is reported as "--bogus", the part before '='.
      if (arg == dashed || arg.startsWith(dashed + QLatin1Char('=')))
        throw TCommandError("unknown option \"" + ToBytes(arg.section(QLatin1Char('='), 0, 0)) +
                            "\"");
      // A single-letter name is reported as the whole compacted argument, e.g. "-xq" when x is
      // unknown.
      if (arg.startsWith(QLatin1Char('-')) && !arg.startsWith(QStringLiteral("--")) &&
          name.size() == 1 && arg.contains(name))
        throw TCommandError("unknown option \"" + ToBytes(arg) + "\"");
    }
    // If no argument matches, the name is dashed as a declared one would be.
    throw TCommandError("unknown option \"" + Dashed(ToBytes(name)) + "\"");
  }
  // The parser's own words name the option in quotes; the commands say it their way.
  const std::string error = ToBytes(parser_.errorText());
  // The option name is taken from between the first and last apostrophes. Without such a pair,
  // option is empty and the message starts with " needs a value".
  const size_t open = error.find('\''), close = error.rfind('\'');
  const std::string option =
      open != std::string::npos && close > open ? error.substr(open + 1, close - open - 1) : "";
  if (error.rfind("Missing value", 0) == 0) throw TCommandError(option + " needs a value");
  if (error.rfind("Unexpected value", 0) == 0) throw TCommandError(option + " takes no value");
  throw TCommandError(error);
}

bool TCommandLine::IsSet(const std::string& name) const { return parser_.isSet(FromBytes(name)); }

// A repeated option keeps only its last value: "-o a -o b" gives "b".
std::string TCommandLine::Value(const std::string& name) const {
  const QStringList values = parser_.values(FromBytes(name));
  return values.isEmpty() ? std::string() : ToBytes(values.constLast());
}

// optionNames lists each occurrence under the name typed, and taken counts, per first name, how
// many values were already used. So "-o a --output b" gives (o,a) then (o,b). Flags get an empty
// value.
std::vector<std::pair<std::string, std::string>> TCommandLine::InOrder() const {
  // The parser lists the names in order and the values per option: walked side by side.
  std::map<std::string, int> taken;
  std::vector<std::pair<std::string, std::string>> out;
  for (const QString& found : parser_.optionNames()) {
    const std::string name = ToBytes(found);
    for (const TOptionDecl& decl : options_) {
      bool match = false;
      for (const std::string& n : decl.Names) match = match || n == name;
      if (!match) continue;
      const std::string& first = decl.Names.front();
      std::string value;
      if (!decl.ValueName.empty()) {
        const QStringList values = parser_.values(FromBytes(first));
        // The lookup goes through the first name so that values typed under either alias share one
        // counter.
        const int at = taken[first]++;
        if (at < values.size()) value = ToBytes(values[at]);
      }
      out.emplace_back(first, value);
      break;
    }
  }
  return out;
}

std::vector<std::string> TCommandLine::Positional() const {
  std::vector<std::string> out;
  for (const QString& arg : parser_.positionalArguments()) out.push_back(ToBytes(arg));
  return out;
}

std::string TCommandLine::OptionsHelp() const {
  // Help text starts at column 29 for every option.
  constexpr size_t indent = 29;
  std::string out;
  for (const TOptionDecl& decl : options_) {
    std::string head = "  ";
    for (size_t i = 0; i < decl.Names.size(); ++i)
      head += (i > 0 ? ", " : "") + Dashed(decl.Names[i]);
    if (!decl.ValueName.empty()) head += " " + decl.ValueName;
    out += head;
    // A head of 28 or more characters would leave no gap, so the text moves to the next line. "
    // --decimal-separator . | ," is 27 characters, so it gets 2 spaces of padding.
    if (head.size() + 1 >= indent) {
      out += '\n';
      out.append(indent, ' ');
    } else {
      out.append(indent - head.size(), ' ');
    }
    AppendWrapped(out, decl.Help, indent, indent);
  }
  return out;
}

}  // namespace pellmark
