#pragma once
// The syntax of a PDF file: numbered objects, streams, the cross-reference table, and the
// number and string forms every part of a document writes.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/format.h"  // AppendInt

namespace pellmark {

// Each value as AppendFixed3 writes it, followed by a blank.
void AppendNumbers(std::string& s, std::initializer_list<double> values);
// Four upper-case hexadecimal digits.
void AppendHex4(std::string& s, unsigned v);
// A string literal of the PDF syntax: the delimiters escaped, anything outside printable ASCII
// dropped (the names written with it are ASCII).
std::string PdfString(std::string_view text);
// A hexadecimal string of UTF-16 text with its byte-order mark, as text strings take any
// character: <FEFF...>.
std::string PdfTextString(std::u16string_view text);
// zlib's deflate, as /FlateDecode reads it; throws std::runtime_error when it fails.
std::string Deflate(std::string_view data);

// The file's objects, numbered from 1 in the order they are reserved or added.
class TPdfObjects {
 public:
  int Reserve();
  void Set(int number, std::string body);
  int Add(std::string body);
  // A stream, compressed unless told otherwise; dictionary holds the entries besides Length
  // and Filter.
  int AddStream(std::string_view dictionary, std::string_view data, bool compress = true);

  // The whole file, headed by the version 1.minorVersion.
  std::string File(int catalog, int info, int minorVersion) const;

 private:
  std::vector<std::string> objects_;
};

}  // namespace pellmark
