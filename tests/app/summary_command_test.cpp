// pellmark summary called as a function: its output, its errors and its exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"

namespace pellmark {
namespace {

namespace fs = std::filesystem;

// The exit code and everything written to std::cout and std::cerr during one RunSummary call.
struct TRun {
  int code = 0;
  std::string out, err;
};

// Prepends "summary" as argv[0]. argv points into the strings of args, which live until this
// function returns. The standard streams are redirected into string streams for the call and
// restored before reading them.
TRun Summary(std::vector<std::string> args) {
  args.insert(args.begin(), "summary");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
  std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
  TRun run;
  run.code = RunSummary(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(oldOut);
  std::cerr.rdbuf(oldErr);
  run.out = out.str();
  run.err = err.str();
  return run;
}

TEST(SummaryCommand, ByteOrderMarkIsNoPartOfTheNames) {
  const fs::path dir =
      fs::temp_directory_path() / ("pellmark_summary_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string text = "Ctrl\tDrug\n1\t4\n3\t6\n";
  std::ofstream(dir / "plain.txt", std::ios::binary) << text;
  std::ofstream(dir / "bom.txt", std::ios::binary) << "\xEF\xBB\xBF" << text;
  const TRun plain = Summary({(dir / "plain.txt").string()});
  const TRun bom = Summary({(dir / "bom.txt").string()});
  fs::remove_all(dir);
  EXPECT_EQ(plain.code, 0);
  EXPECT_EQ(bom.code, 0);
  // The file with a byte-order mark must give the same output as the plain one, so the mark does
  // not end up in the first name, "Ctrl".
  EXPECT_EQ(bom.out, plain.out);
  // "Groups: 2\n" is 10 characters, hence substr(0, 10).
  EXPECT_EQ(bom.out.substr(0, 10), "Groups: 2\n");
  EXPECT_NE(bom.out.find("Ctrl"), std::string::npos) << bom.out;
}

TEST(SummaryCommand, ErrorsAreOneLineAndExitCode2) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"/nonexistent/x.txt"},
       "pellmark summary: cannot read /nonexistent/x.txt: No such file or directory\n"},
      {{"/"}, "pellmark summary: cannot read /: it is a folder\n"},
      {{"--decimal-separator", ";"}, "pellmark summary: --decimal-separator takes '.' or ','\n"},
      // Worded as render words it: the two commands share their parser.
      {{"--bogus"}, "pellmark summary: unknown option \"--bogus\"\n"},
      {{"--decimal-separator"}, "pellmark summary: --decimal-separator needs a value\n"},
      {{"a", "b"}, "pellmark summary: more than one input given\n"},
  };
  for (const Case& c : cases) {
    const TRun run = Summary(c.args);
    // Every bad call exits with 2 and writes a single line prefixed "pellmark summary: " to
    // standard error and nothing to standard output.
    EXPECT_EQ(run.code, 2) << c.args[0];
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace pellmark
