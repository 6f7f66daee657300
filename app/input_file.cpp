/*
 * Reads the whole input text from a named file or from standard input, and reports on failure a
 * message naming the file and the reason. Also checks the decimal-separator argument.
 */
#include "input_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace pellmark {

bool ReadInputText(const std::string& path, std::string& text, std::string& error) {
  if (path == "-") {
    std::ostringstream buffer;
    buffer << std::cin.rdbuf();
    text = buffer.str();
    return true;
  }
  // stat comes first so that a folder gets its own message rather than a stream failure.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "cannot read " + path + ": it is a folder";
    return false;
  }
  // Binary mode keeps the bytes unchanged, line ends included.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Only bad() counts as a failure; reaching the end of the file sets the other flags normally.
  if (in.bad()) {
    error = "cannot read " + path + ": read error";
    return false;
  }
  return true;
}

bool ParseDecimalSeparator(const std::string& arg, TFormatSettings& fs) {
  // The argument must be exactly one of the two characters, so arg[0] is that character.
  if (arg != "." && arg != ",") return false;
  fs.DecimalSeparator = arg[0];
  return true;
}

}  // namespace pellmark
