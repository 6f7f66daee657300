#pragma once
// The one reader of input text, for the command-line tools and the window: a file, or
// standard input.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/data/csv.h"
#include "core/data/format.h"

namespace pellmark {

// The input could not be read whole: the message names the input and the reason.
class TInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The input is larger than the caller takes; nothing beyond the limit was read.
class TInputTooLarge : public TInputError {
 public:
  using TInputError::TInputError;
};

// Reads the whole file, or standard input for "-". A leading UTF-8 byte-order mark, which
// editors write and spreadsheets never paste, is dropped. Throws TInputError when the input
// is missing, a folder, unreadable or larger than the memory available: never a part of it;
// TInputTooLarge when it holds more than maxBytes (a file's size is checked before reading).
// A file is read into a buffer of its exact size.
std::string ReadInput(const std::string& name,
                      size_t maxBytes = std::numeric_limits<size_t>::max());

// The same for an open descriptor; name is how messages call the input.
std::string ReadInputFrom(int fd, const std::string& name,
                          size_t maxBytes = std::numeric_limits<size_t>::max());

// The text encodings a data file is read in. Spreadsheets write "Unicode text" as UTF-16 with
// a byte-order mark, and plain text on Windows in Windows-1252.
enum class TTextEncoding { Utf8, Utf16Le, Utf16Be, Windows1252 };

struct TDecodedText {
  std::string Text;  // UTF-8
  TTextEncoding Encoding = TTextEncoding::Utf8;
};
// Bytes as UTF-8 text: UTF-16 LE or BE with its byte-order mark (and an even number of
// bytes); UTF-8 as it is (a leading byte-order mark dropped); anything else, which is not
// UTF-8, as Windows-1252 (Latin-1 with the printable characters of 0x80..0x9F), so that a name
// like "Größe µm" survives. Unpaired UTF-16 surrogates become U+FFFD.
TDecodedText DecodeText(std::string bytes);

// A data file as the parser takes it.
struct TDataInput {
  std::string Text;  // UTF-8, TAB-separated rows
  TTextEncoding Encoding = TTextEncoding::Utf8;
  TCsvLines Lines;  // where the rows of a CSV file start in it
};

// The input as the parser takes it, TAB-separated rows: a file named ".csv" is read by the CSV
// rules, with the field separator a spreadsheet writes for the decimal separator fs.
TDataInput ReadDataInput(const std::string& name, TFormatSettings fs);

// What the user should know about how the input was read (an encoding other than UTF-8, a
// quote in a CSV file that is never closed), one line naming the input; empty when nothing.
std::string InputNotice(const TDataInput& input, const std::string& name);

}  // namespace pellmark
