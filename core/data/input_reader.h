#pragma once
// The one reader of input text, for the command-line tools and the window: a file, or
// standard input.
#include <stdexcept>
#include <string>

#include "core/data/format.h"

namespace pellmark {

// The input could not be read whole: the message names the input and the reason.
class TInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the whole file, or standard input for "-". A leading UTF-8 byte-order mark, which
// editors write and spreadsheets never paste, is dropped. Throws TInputError when the input
// is missing, a folder, unreadable or larger than the memory available: never a part of it.
std::string ReadInput(const std::string& name);

// The same for an open descriptor; name is how messages call the input.
std::string ReadInputFrom(int fd, const std::string& name);

// The input as the parser takes it, TAB-separated rows: a file named ".csv" is read by the CSV
// rules, with the field separator a spreadsheet writes for the decimal separator fs.
std::string ReadDataInput(const std::string& name, TFormatSettings fs);

}  // namespace pellmark
