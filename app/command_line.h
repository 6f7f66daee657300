#pragma once
// The options of `pellmark render` and `pellmark summary` on QCommandLineParser: both
// "--opt=value" and "--opt value", the refusals worded alike, the options part of the help
// made from the same list that parses them.
#include <QCommandLineParser>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace pellmark {

// A bad option or output name: the message says which.
class TCommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TOptionDecl {
  std::vector<std::string> Names;  // "o", "output": one letter is -o, longer is --output
  std::string ValueName;           // empty for a flag
  std::string Help;                // the help text, wrapped on output
};

class TCommandLine {
 public:
  explicit TCommandLine(std::vector<TOptionDecl> options);

  // argv[0] is the command's name. Arguments are bytes: values and file names come back
  // exactly as given, UTF-8 or not. Throws TCommandError for an unknown option, a missing
  // value or a value given to a flag.
  void Parse(int argc, char** argv);

  bool IsSet(const std::string& name) const;
  // The last value given, or empty.
  std::string Value(const std::string& name) const;
  // Every option given, by its first name, with its value, in the order given.
  std::vector<std::pair<std::string, std::string>> InOrder() const;
  std::vector<std::string> Positional() const;

  // The options part of the help: each option, its value and its text, wrapped.
  std::string OptionsHelp() const;

 private:
  std::vector<TOptionDecl> options_;
  QCommandLineParser parser_;
  QStringList arguments_;
};

}  // namespace pellmark
